// Rooftile objects of a project given as JSON, a small catalogue of their
// accessories, the sample library beside the add-on, and the accessory
// command run on them with scripted dialogs and point inputs.
#pragma once

#include "AddOnTest.hpp"

#include <string>
#include <vector>

namespace accessories_test {

constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";

// Tile type T1 (0.3 x 0.4) with "vent" (one piece only), "guard" (rows by
// count, 3 pieces) and "gline" (rows by two points, 4 pieces); T2 (0.25 x
// 0.4) with "hook" (rows by count, 4 pieces). Accessory types vent and guard
// give the materials "vred" and "gblack".
extern const char* const kCatalogue;

// One object of the project: "T1" by default, a fresh rooftile object at
// (2, 3), not turned, on a flat plane, of tile type T1.
struct ObjectSpec {
    std::string id = "T1";
    std::string libpart = kRooftileGuid;
    double x = 2.0;
    double y = 3.0;
    double angle = 0.0;
    std::string params = R"("fam": "T1", "alpha": 0)";
};

// An accessory row of six values with its code and material.
struct Accessory {
    std::vector<double> row;
    std::string code;
    std::string material;
};
// The params text of an object of tile type T1 holding these accessories.
std::string WithAccessories(const std::vector<Accessory>& accessories);

class AccessoryTest : public testing_support::AddOnTest {
protected:
    // Loads the objects into a project and starts the add-on beside the
    // catalogue and the sample library, with its accessory state fresh.
    void Start(const std::vector<ObjectSpec>& objects = {ObjectSpec()});

    // Selects the elements and has ProperSelection look at them.
    bool Select(const std::vector<std::string>& ids);
    GSErrCode Run(Int32 mode);

    static void QueueDialog(GSResID dialogId, std::vector<standin::DialogAction> actions);
    static void QueueClick(double x, double y, std::vector<standin::PlanCoord> moves = {});
    static void QueueCancelledInput();

    host::ElementRecord& Object(const std::string& id);
    const host::Parameter& Param(const std::string& id, const std::string& name);
    std::vector<double> Reals(const std::string& id, const std::string& name);
    std::vector<std::string> Texts(const std::string& id, const std::string& name);
    // How often the add-on had the object's parameter script run.
    int ScriptRuns(const std::string& id);
};

standin::DialogAction ClickItem(Int16 item);
standin::DialogAction SelectRow(Int16 item, Int16 row);
standin::DialogAction SetValue(Int16 item, double value);
standin::DialogAction ListClick(Int16 item, Int16 row, Int16 x, Int16 y);

} // namespace accessories_test
