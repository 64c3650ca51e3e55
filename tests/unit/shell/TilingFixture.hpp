// The add-on started in-process beside the sample catalogue and library, on
// a project given as JSON, with its menu commands and palette at hand.
#pragma once

#include "AddOnTest.hpp"

#include <string>
#include <vector>

namespace shell_test {

constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";
constexpr const char* kDefinerGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";

// A gable roof R1: two planes meeting at a ridge along x at y 4.
extern const char* const kGableProject;

class TilingFixture : public testing_support::AddOnTest {
protected:
    // Loads the project (its "selection" member selects), puts the sample
    // catalogue and library beside the add-on and starts it.
    void Start(const std::string& projectJson);

    // Runs a menu command as the host does; the Rooftile dialog closes with OK.
    GSErrCode Menu(GSResID menuId);
    // Place Rooftile on the selection.
    void PlaceRooftile() { Menu(32500); }
    void Finalize();
    void ClosePalette();
    bool PaletteOpen() const;

    // The objects of the project whose library part has this main GUID.
    std::vector<const host::ElementRecord*> ObjectsOf(const std::string& mainGuid) const;
    const host::Parameter* Param(const host::ElementRecord& object, const std::string& name) const;
    std::string MessageText(Int16 n) const;
    void SelectAll();
};

} // namespace shell_test
