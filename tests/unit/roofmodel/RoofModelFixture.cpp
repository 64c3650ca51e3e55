/*
 * Builds a project as JSON in memory, passes it to the host as text, starts the add-on and copies
 * results out of the roof-plane table for comparison. A test fills a ProjectBuilder, calls Load,
 * then Select and ReadAndClassify, or ReadRoof, and reads the planes by index. Selecting and
 * looking up GUIDs work on the project set in the host, so they come after that step.
 */
#include "RoofModelFixture.hpp"

#include "MemoConversion.hpp"
#include "ProjectFile.hpp"
#include "RoofExtraction.hpp"
#include "TilingInput.hpp"

#include <cmath>

namespace roofmodel_test {

namespace {

Json PointJson(const Point3& p) {
    return Json::array({p.x, p.y, p.z});
}

// Wall and fill outlines are plan figures, so z is dropped here; roof contours go through
// PointJson, which keeps it.
Json OutlineJson(const std::vector<std::vector<Point3>>& outline) {
    Json contours = Json::array();
    for (const std::vector<Point3>& contour : outline) {
        Json points = Json::array();
        for (const Point3& p : contour)
            points.push_back(Json::array({p.x, p.y}));
        contours.push_back(points);
    }
    return contours;
}

// Compares axis by axis, not by distance: points 0.0009 apart in x, y and z at once are near,
// though about 0.0016 apart in space.
bool Near(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) <= 0.001 && std::fabs(a.y - b.y) <= 0.001 && std::fabs(a.z - b.z) <= 0.001;
}

} // namespace

ProjectBuilder::ProjectBuilder() {
    root["stories"] = Json::array({Json{{"index", 0}, {"level", 0.0}}});
    root["elements"] = Json::array();
}

// The reference returned points into the elements array, so a test can add or change fields of the
// new element. Use it before the next Roof, Wall or Fill, whose push_back may move the array and
// leave it dangling.
Json& ProjectBuilder::Roof(const std::string& id, const std::vector<std::vector<Contour>>& planes) {
    Json planeList = Json::array();
    for (const std::vector<Contour>& plane : planes) {
        Json contours = Json::array();
        for (const Contour& contour : plane) {
            Json points = Json::array();
            for (const Point3& p : contour)
                points.push_back(PointJson(p));
            contours.push_back(points);
        }
        planeList.push_back(Json{{"contours", contours}});
    }
    root["elements"].push_back(Json{{"id", id}, {"type", "roof"}, {"planes", planeList}});
    return root["elements"].back();
}

Json& ProjectBuilder::Wall(const std::string& id, const std::vector<std::vector<Point3>>& outline,
                           double bottomOffset, double height) {
    root["elements"].push_back(Json{{"id", id},
                                    {"type", "wall"},
                                    {"outline", OutlineJson(outline)},
                                    {"bottomOffset", bottomOffset},
                                    {"height", height}});
    return root["elements"].back();
}

Json& ProjectBuilder::Fill(const std::string& id, const std::vector<std::vector<Point3>>& outline) {
    root["elements"].push_back(Json{{"id", id}, {"type", "fill"}, {"outline", OutlineJson(outline)}});
    return root["elements"].back();
}

std::vector<Contour> OnePlane(const Contour& outer, const std::vector<Contour>& holes) {
    std::vector<Contour> plane{outer};
    plane.insert(plane.end(), holes.begin(), holes.end());
    return plane;
}

void RoofModelTest::Load(const ProjectBuilder& project) {
    Load(project.Text());
}

void RoofModelTest::Load(const std::string& projectText) {
    Host().SetProject(host::ParseProject(projectText, "test.project.json"));
    // Old reports and dialogs are cleared before the start, so that what the add-on reports while
    // starting is kept for the test.
    Host().reportWindow().clear();
    standin::ClearDialogHistory();
    StartAddOn();
}

API_Guid RoofModelTest::Guid(const std::string& id) {
    const host::ElementRecord* record = Project().FindBySessionId(id);
    EXPECT_NE(record, nullptr) << id;
    // An unknown id fails the test without stopping it; the null GUID avoids dereferencing the
    // missing record.
    return record != nullptr ? record->element.header.guid : GS::NULLGuid;
}

// The selection follows the project's element order, not that of ids, and an id without an element
// is passed over silently.
void RoofModelTest::Select(const std::vector<std::string>& ids) {
    Project().selection.clear();
    for (const host::ElementRecord& record : Project().elements) {
        const API_ElemTypeID type = record.element.header.typeID;
        const bool wanted = ids.empty() ? (type == API_RoofID || type == API_WallID || type == API_HatchID)
                                        : std::find(ids.begin(), ids.end(), record.sessionId) != ids.end();
        if (wanted)
            Project().selection.push_back(API_Neig{host::NeigOfType(type), record.element.header.guid});
    }
}

bool RoofModelTest::ReadAndClassify() {
    API_Elem_Head** heads = nullptr;
    const bool collected = CollectTilingSelection(&heads);
    GSHandle handle = reinterpret_cast<GSHandle>(heads);
    // The heads are released before the classification, which doesn't take them and is skipped if
    // the reading failed.
    BMKillHandle(&handle);
    return collected && ClassifyTilingRoofs();
}

GSErrCode RoofModelTest::ReadRoof(const std::string& id) {
    return GetRoofPlanes(Guid(id), GS::NULLGuid);
}

std::vector<Point3> RoofModelTest::Vertices(UInt32 plane) const {
    const RoofPlane& record = Plane(plane);
    return std::vector<Point3>(*record.vertices, *record.vertices + record.vertexCount);
}

std::vector<UInt16> RoofModelTest::Statuses(UInt32 plane) const {
    const RoofPlane& record = Plane(plane);
    return std::vector<UInt16>(*record.edgeStatus, *record.edgeStatus + record.vertexCount);
}

std::vector<UInt16> RoofModelTest::SubKinds(UInt32 plane) const {
    const RoofPlane& record = Plane(plane);
    return std::vector<UInt16>(*record.edgeSubKind, *record.edgeSubKind + record.vertexCount);
}

// Compares neighbouring entries in the direction a to b and gives the first match. A ring's last
// edge is found through its closing repeat: in a, b, c, a the edge from c to a has index 2.
// Writing i + 1 < size keeps an empty plane from wrapping the unsigned size below zero.
int RoofModelTest::EdgeIndex(UInt32 plane, const Point3& a, const Point3& b) const {
    const std::vector<Point3> vertices = Vertices(plane);
    for (size_t i = 0; i + 1 < vertices.size(); ++i)
        if (Near(vertices[i], a) && Near(vertices[i + 1], b)) return static_cast<int>(i);
    return -1;
}

UInt16 RoofModelTest::StatusOf(UInt32 plane, const Point3& a, const Point3& b) const {
    const int i = EdgeIndex(plane, a, b);
    EXPECT_GE(i, 0) << "no edge from (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y
                    << ", " << b.z << ") in plane " << plane;
    // EXPECT_GE doesn't leave the method, so -1 has to be kept from indexing the array.
    return i >= 0 ? (*Plane(plane).edgeStatus)[i] : 0;
}

UInt16 RoofModelTest::SubKindOf(UInt32 plane, const Point3& a, const Point3& b) const {
    const int i = EdgeIndex(plane, a, b);
    EXPECT_GE(i, 0);
    return i >= 0 ? (*Plane(plane).edgeSubKind)[i] : 0;
}

int RoofModelTest::CountStatus(UInt16 status) const {
    int count = 0;
    for (UInt32 p = 0; p < roofPlaneCount; ++p)
        for (UInt16 s : Statuses(p))
            count += s == status ? 1 : 0;
    return count;
}

} // namespace roofmodel_test
