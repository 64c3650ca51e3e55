// Rooftile and top-ridge tests: roof-plane tables built in code, the sample
// library beside the add-on, and the objects the add-on placed read back.
#pragma once

#include "AddOnTest.hpp"
#include "RoofPlanes.hpp"

#include <string>
#include <vector>

namespace tileobjects_test {

constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";

// One plane of a table: its vertices with every ring's closing repeat and one
// status per vertex. Plane coordinates default to the vertices' x and y.
struct PlaneSpec {
    std::vector<Point3> vertices;
    std::vector<UInt16> statuses;
    std::vector<PlaneCoord> planeCoords;
    UInt8 pitchNegated = 1;
    double pitch = 0.6;
    double direction = 0.25;
    double area = 12.5;
    double originX = 1.5;
    double originY = 2.5;
    double tileLevel = 0.75;
    double ridgeBaseLevel = -0.001;
};

// A gable roof: two planes sharing the ridge from (10, 4, 3) to (0, 4, 3).
std::vector<PlaneSpec> GableRoof();
// A hipped roof over 0..10 x 0..6: the ridge from (7, 3, 3) to (3, 3, 3) and
// four hips at 45 degrees in plan, each shared by two planes.
std::vector<PlaneSpec> HippedRoof();

class TileObjectTest : public testing_support::AddOnTest {
protected:
    // Layers 1 to 5, stories 0 and 1, the sample library active, tile settings set.
    void SetUp() override;
    void TearDown() override;

    UInt32 AddPlane(const PlaneSpec& spec);
    void AddPlanes(const std::vector<PlaneSpec>& specs);
    const RoofPlane& Plane(UInt32 index) const { return RoofPlaneAt(index); }
    API_Guid RidgeGuid(UInt32 plane, UInt32 edge) const { return (*Plane(plane).ridgeGuids)[edge]; }

    // The placed objects of a library part (its main GUID), in creation order.
    std::vector<const host::ElementRecord*> Objects(const char* mainGuid);
    const host::ElementRecord& Object(const API_Guid& guid);
    // A library part of the sample library, by main GUID.
    host::LibPartRecord& Part(const char* mainGuid);

    // The alerts' large texts, in order.
    std::vector<std::string> AlertTexts() const;
    // The objects whose parameter script the add-on asked for as placed ones.
    std::vector<API_Guid> PlacedScriptRuns();
};

const host::Parameter* FindParameter(const host::ElementRecord& object, const std::string& name);
double Number(const host::ElementRecord& object, const std::string& name);
std::string Text(const host::ElementRecord& object, const std::string& name);

} // namespace tileobjects_test
