// Roof-model tests: projects built in code, the add-on started in-process,
// and the roof-plane table read back.
#pragma once

#include "AddOnTest.hpp"
#include "Geometry.hpp"
#include "RoofPlanes.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace roofmodel_test {

using Json = nlohmann::json;
using Contour = std::vector<Point3>;

// A project file's content, element by element.
struct ProjectBuilder {
    Json root = Json::object();

    ProjectBuilder();
    // One plane per entry: its contours, the outer one first.
    Json& Roof(const std::string& id, const std::vector<std::vector<Contour>>& planes);
    Json& Wall(const std::string& id, const std::vector<std::vector<Point3>>& outline, double bottomOffset,
               double height);
    Json& Fill(const std::string& id, const std::vector<std::vector<Point3>>& outline);
    std::string Text() const { return root.dump(); }
};

// A single plane from one contour.
std::vector<Contour> OnePlane(const Contour& outer, const std::vector<Contour>& holes = {});

class RoofModelTest : public testing_support::AddOnTest {
protected:
    // Loads the project into the host and starts the add-on.
    void Load(const ProjectBuilder& project);
    void Load(const std::string& projectText);
    API_Guid Guid(const std::string& id);
    // Selects the elements, or every roof, wall and fill.
    void Select(const std::vector<std::string>& ids = {});
    // The tiling's reading of the selection and the classification.
    bool ReadAndClassify();
    // GetRoofPlanes for one roof.
    GSErrCode ReadRoof(const std::string& id);

    const RoofPlane& Plane(UInt32 index) const { return RoofPlaneAt(index); }
    std::vector<Point3> Vertices(UInt32 plane) const;
    std::vector<UInt16> Statuses(UInt32 plane) const;
    std::vector<UInt16> SubKinds(UInt32 plane) const;
    // The index of the edge from a to b of the plane (within 0.001), or -1.
    int EdgeIndex(UInt32 plane, const Point3& a, const Point3& b) const;
    UInt16 StatusOf(UInt32 plane, const Point3& a, const Point3& b) const;
    UInt16 SubKindOf(UInt32 plane, const Point3& a, const Point3& b) const;
    // How many edges of all planes have the status.
    int CountStatus(UInt16 status) const;
};

} // namespace roofmodel_test
