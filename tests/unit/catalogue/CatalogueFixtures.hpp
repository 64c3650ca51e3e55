// Small projects and catalogues built in code for the catalogue tests.
#pragma once

#include "AddOnTest.hpp"
#include "CatalogueReader.hpp"
#include "TileSettings.hpp"

#include <string>
#include <vector>

namespace catalogue_test {

constexpr const char* kRooftileId =
    "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{7B3E91C4-5D2A-4F60-8C17-2E9A4B6D0F85}";
constexpr const char* kTopRidgeId =
    "{A1816764-A796-4FAC-8BF1-3D8799665D9C}-{3F0C6A28-91E4-4B7D-A5D2-6C18E07B4A93}";
constexpr const char* kChairId =
    "{0E5D2C7A-1B3F-4A68-9C0D-7E2B5F8A1D46}-{00000000-0000-0000-0000-000000000000}";

host::Parameter Real(const std::string& name, double value);
host::Parameter Text(const std::string& name, const std::string& utf8);

// Reads a catalogue given as text; "\n" may stand for every line end.
void LoadCatalogue(const std::string& text);
// The bytes of every table and count, to compare whole catalogues.
std::string CatalogueBytes();

// An add-on test whose project has layers 1 to 5 and the given library parts.
class ProjectTest : public testing_support::AddOnTest {
protected:
    void SetUp() override;

    // The index (from 1) of a new library part.
    Int32 AddPart(const std::string& uniqueId, bool unreadable = false);
    API_Guid AddObject(Int32 libInd, API_AttributeIndex layer, std::vector<host::Parameter> params);
    // A roof with these slope angles in degrees: one for a single-plane roof,
    // one per level for a multi-plane roof.
    API_Guid AddRoof(std::vector<double> slopeDegrees);
    void Select(const std::vector<API_Guid>& guids);

    Int32 rooftilePart = 0;
    Int32 topRidgePart = 0;
    Int32 chairPart = 0;
};

} // namespace catalogue_test
