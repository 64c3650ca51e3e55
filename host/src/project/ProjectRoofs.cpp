// Roof elements of a project file: explicit planes, or one plane given in plan.
#include "ProjectParts.hpp"
#include "RoofModel3D.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace host {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Radians in one degree: multiplying converts from the file's degrees, dividing converts back to
// them.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A shorter pivot line gives the plane no direction to rise in (the tolerance
// of lengths).
constexpr double kMinPivotLength = 0.01;

struct StructureName {
    const char* name;
    API_ModelElemStructureType type;
};

// Read in both directions, name to type when loading and type to name when saving, so a structure
// added here is known to both.
const StructureName kStructures[] = {
    {"basic", API_BasicStructure},
    {"composite", API_CompositeStructure},
    {"profile", API_ProfileStructure},
};

API_ModelElemStructureType ReadStructure(const JsonInput& value) {
    const std::string name = value.Text();
    for (const StructureName& structure : kStructures)
        if (name == structure.name) return structure.type;
    // Fail has to leave the function by throwing, since there is no value to return after it.
    value.Fail("expected \"basic\", \"composite\" or \"profile\"");
}

const char* StructureNameOf(API_ModelElemStructureType type) {
    for (const StructureName& structure : kStructures)
        if (type == structure.type) return structure.name;
    // A type that isn't in the table is written as a basic structure, which keeps the file
    // readable.
    return "basic";
}

// Unlike the plan outlines of walls and fills, these points carry their own heights and are kept
// exactly as listed.
Contour3D ReadContour(const JsonInput& value) {
    Contour3D contour;
    for (const JsonInput& point : value.Items())
        contour.push_back(point.Point());
    if (contour.size() < 3) value.Fail("expected a contour of at least three points");
    return contour;
}

// Each plane is a list of contours. The emptiness checks matter later: DerivedSlopeAngles takes
// the first contour of every plane without looking whether there is one.
std::vector<RoofPlaneGeometry> ReadPlanes(const JsonInput& value) {
    std::vector<RoofPlaneGeometry> planes;
    for (const JsonInput& item : value.Items()) {
        item.ExpectOnly({"contours"});
        RoofPlaneGeometry plane;
        const JsonInput contours = item["contours"];
        for (const JsonInput& contour : contours.Items())
            plane.push_back(ReadContour(contour));
        if (plane.empty()) contours.Fail("expected at least one contour");
        planes.push_back(plane);
    }
    if (planes.empty()) value.Fail("expected at least one plane");
    return planes;
}

// Collects the flat description only; Lifted turns it into a plane in space. The values stay in
// the file's own units, the slope in degrees, so that PlanRoofToJson can write them back
// unchanged.
PlanRoof ReadPlanRoof(const JsonInput& element) {
    PlanRoof plan;
    for (const JsonInput& contour : element["polygon"].Items()) {
        std::vector<API_Coord> points;
        for (const JsonInput& point : contour.Items())
            points.push_back(point.PlanPoint());
        if (points.size() < 3) contour.Fail("expected a contour of at least three points");
        plan.contours.push_back(points);
    }
    if (plan.contours.empty()) element["polygon"].Fail("expected at least one contour");
    const JsonInput pivot = element["pivot"];
    const std::vector<JsonInput> ends = pivot.Items();
    if (ends.size() != 2) pivot.Fail("expected the pivot line's two points [[x, y], [x, y]]");
    plan.pivotBegin = ends[0].PlanPoint();
    plan.pivotEnd = ends[1].PlanPoint();
    // Lifted divides by this length, so a pivot line whose two points coincide must be stopped
    // here.
    if (std::hypot(plan.pivotEnd.x - plan.pivotBegin.x, plan.pivotEnd.y - plan.pivotBegin.y) <
        kMinPivotLength)
        pivot.Fail("expected a pivot line of at least 0.01 m");
    const JsonInput slope = element["slope"];
    plan.slopeDegrees = slope.Number();
    // 90 degrees itself is excluded: the tangent that Lifted uses grows without bound towards it.
    // 0 is allowed and gives a flat roof at the level.
    if (plan.slopeDegrees < 0.0 || plan.slopeDegrees >= 90.0)
        slope.Fail("expected a slope from 0 up to 90 degrees");
    plan.level = element["level"].Coordinate();
    return plan;
}

// The plane rises from the pivot line to its left.
RoofPlaneGeometry Lifted(const PlanRoof& plan) {
    // The cross product of the pivot's direction and the vector to a point, divided by the pivot's
    // length, is the point's signed distance to the left of the line. Each metre of it adds
    // tan(slope) to the height. With a pivot from (0, 0) to (2, 0), level 2 and 45 degrees, the
    // point (1, 3) has left = (2 * 3 - 0 * 1) / 2 = 3 and z = 2 + 3 * 1 = 5. Points right of the
    // line come out below the level.
    const double dx = plan.pivotEnd.x - plan.pivotBegin.x;
    const double dy = plan.pivotEnd.y - plan.pivotBegin.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double rise = std::tan(plan.slopeDegrees * kDegree);
    RoofPlaneGeometry plane;
    for (const std::vector<API_Coord>& contour : plan.contours) {
        Contour3D lifted;
        for (const API_Coord& p : contour) {
            const double left = (dx * (p.y - plan.pivotBegin.y) - dy * (p.x - plan.pivotBegin.x)) / length;
            lifted.push_back(API_Coord3D{p.x, p.y, plan.level + left * rise});
        }
        plane.push_back(lifted);
    }
    return plane;
}

// A steep slope far from the pivot line lifts the plane out of every building.
void ExpectWithinExtent(const JsonInput& slope, const RoofPlaneGeometry& plane) {
    for (const Contour3D& contour : plane)
        for (const API_Coord3D& p : contour)
            if (!(std::fabs(p.z) <= kMaxCoordinate))
                slope.Fail("at this slope the plane rises beyond 10000000 m, any building's extent");
}

void ExpectMaterial(const Project& project, const JsonInput& value, API_AttributeIndex index) {
    if (project.attributes.FindMaterial(index) == nullptr)
        value.Fail("no material has the index " + std::to_string(index));
}

// Index 0 stands for no material. It is accepted as long as the surface doesn't override; any
// other index must exist in the project even when the override is off.
API_OverriddenAttribute ReadSurface(const JsonInput& value, const Project& project) {
    value.ExpectOnly({"override", "material"});
    API_OverriddenAttribute surface;
    surface.overridden = value.Boolean("override", false);
    surface.attributeIndex = value.Integer("material", 0, kMaxAttributeIndex, 0);
    if (surface.overridden && surface.attributeIndex == 0)
        value.Fail("an overriding surface needs a material");
    if (surface.attributeIndex != 0) ExpectMaterial(project, value, surface.attributeIndex);
    return surface;
}

// Without surface settings the top shows a material that no other surface uses.
void ReadSurfaces(const JsonInput& element, const Project& project, API_RoofType& roof) {
    // One surface setting is enough to switch the default off. A roof with only "sideSurface"
    // keeps the initial values of API_RoofType for its top and bottom.
    const bool any = element.Has("topSurface") || element.Has("sideSurface") || element.Has("bottomSurface");
    if (!any) {
        roof.topMat = API_OverriddenAttribute{true, 2};
        // The default is checked like a given index, so a project whose material list has no index
        // 2 must state its roof surfaces.
        if (project.attributes.FindMaterial(2) == nullptr)
            element.Fail("no material has the index 2, the default top surface of a roof");
        return;
    }
    if (element.Has("topSurface")) roof.topMat = ReadSurface(element["topSurface"], project);
    if (element.Has("sideSurface")) roof.sidMat = ReadSurface(element["sideSurface"], project);
    if (element.Has("bottomSurface")) roof.botMat = ReadSurface(element["bottomSurface"], project);
}

// A roof has either a composite or a building material. Members of the other kind are refused
// instead of ignored, and each index must be found among the project's attributes, which therefore
// have to be read before the elements.
void ReadStructure(const JsonInput& element, const Project& project, API_RoofType& roof) {
    roof.modelElemStructureType =
        element.Has("structure") ? ReadStructure(element["structure"]) : API_BasicStructure;
    if (roof.modelElemStructureType == API_CompositeStructure) {
        if (element.Has("buildingMaterial"))
            element["buildingMaterial"].Fail("a composite roof has no building material of its own");
        const JsonInput composite = element["composite"];
        roof.composite = composite.Integer(1, kMaxAttributeIndex);
        if (project.attributes.FindComposite(roof.composite) == nullptr)
            composite.Fail("no composite has the index " + std::to_string(roof.composite));
        return;
    }
    // Reached by basic and profile roofs alike; both take a building material from here on.
    if (element.Has("composite"))
        element["composite"].Fail("only a roof of \"structure\": \"composite\" has a composite");
    if (!element.Has("buildingMaterial")) {
        roof.buildingMaterial = 1;
        if (project.attributes.FindBuildingMaterial(1) == nullptr)
            element.Fail("no building material has the index 1, the default of a roof");
        return;
    }
    const JsonInput material = element["buildingMaterial"];
    roof.buildingMaterial = material.Integer(1, kMaxAttributeIndex);
    if (project.attributes.FindBuildingMaterial(roof.buildingMaterial) == nullptr)
        material.Fail("no building material has the index " + std::to_string(roof.buildingMaterial));
}

// One slope per plane of its own pitch, in plane order: the roof's levels.
API_RoofSlopeAngles DerivedSlopeAngles(const RoofGeometry& geometry) {
    // A plane's pitch is the angle between its upward normal and the vertical, so a level plane
    // gives acos(1) = 0. Only the first contour counts, as further contours lie in the same plane.
    API_RoofSlopeAngles slopes;
    const Int32 capacity = static_cast<Int32>(std::size(slopes.angles));
    for (const RoofPlaneGeometry& plane : geometry.planes) {
        // Rounding can leave the z of a unit normal slightly above 1, where acos would give NaN.
        const double slope = std::acos(std::min(1.0, UpwardContourNormal(plane.front()).z));
        bool known = false;
        for (Int32 i = 0; i < slopes.count; ++i)
            known = known || std::fabs(slopes.angles[i] - slope) < 1e-9;
        // Once the host's fixed array is full, further pitches are dropped, so count never exceeds
        // its size.
        if (!known && slopes.count < capacity) slopes.angles[slopes.count++] = slope;
    }
    return slopes;
}

API_RoofSlopeAngles ReadSlopeAngles(const JsonInput& value) {
    API_RoofSlopeAngles slopes;
    const std::vector<JsonInput> items = value.Items();
    // Checked before the loop, which writes into the fixed array without a test of its own.
    if (items.empty() || items.size() > std::size(slopes.angles))
        value.Fail("expected from 1 to " + std::to_string(std::size(slopes.angles)) + " slope angles");
    for (const JsonInput& item : items) {
        const double degrees = item.Number();
        if (degrees < 0.0 || degrees >= 90.0) item.Fail("expected a slope from 0 up to 90 degrees");
        // Given angles are stored in the file's order, repeats included, unlike the derived ones.
        slopes.angles[slopes.count++] = degrees * kDegree;
    }
    return slopes;
}

// Exact comparison is enough: slopes derived twice from the same planes go through the same
// calculation and come out identical.
bool SameSlopes(const API_RoofSlopeAngles& a, const API_RoofSlopeAngles& b) {
    if (a.count != b.count) return false;
    for (Int32 i = 0; i < a.count; ++i)
        if (a.angles[i] != b.angles[i]) return false;
    return true;
}

OrderedJson SurfaceToJson(const API_OverriddenAttribute& surface) {
    return OrderedJson{{"override", surface.overridden}, {"material", surface.attributeIndex}};
}

// Fills the element passed in, which is what WriteRoof uses; it ignores the returned value.
OrderedJson PlanRoofToJson(const PlanRoof& plan, OrderedJson& element) {
    OrderedJson polygon = OrderedJson::array();
    for (const std::vector<API_Coord>& contour : plan.contours) {
        OrderedJson points = OrderedJson::array();
        for (const API_Coord& p : contour)
            points.push_back(PlanPointToJson(p));
        polygon.push_back(points);
    }
    element["polygon"] = polygon;
    element["pivot"] = OrderedJson::array({PlanPointToJson(plan.pivotBegin), PlanPointToJson(plan.pivotEnd)});
    element["slope"] = plan.slopeDegrees;
    element["level"] = plan.level;
    return element;
}

// A roof is given by its planes or as one plane in plan, never by parts of both.
void ExpectOneForm(const JsonInput& element) {
    // Must run before ReadRoof chooses a form. ReadRoof looks for "polygon" first, so without this
    // check a roof with both would lose its "planes" silently.
    if (!element.Has("planes")) return;
    for (const char* key : {"polygon", "pivot", "slope", "level"})
        if (element.Has(key))
            element[key].Fail(std::string("a roof given by \"planes\" has no \"") + key +
                              "\"; that belongs to a single plane given in plan");
}

} // namespace

void ReadRoof(const JsonInput& element, const Project& project, ElementRecord& record) {
    element.ExpectOnly(ElementKeys({"planes", "polygon", "pivot", "slope", "level", "thickness", "structure",
                                    "buildingMaterial", "composite", "topSurface", "sideSurface",
                                    "bottomSurface", "linkSurfaces", "deletedBodies", "slopeAngles"}));
    // The order matters in three places: the form is checked before it is read, the planes exist
    // before slopes are derived from them, and every problem leaves through Fail before the record
    // is complete.
    API_RoofType& roof = record.element.roof;
    ExpectOneForm(element);
    if (element.Has("polygon")) {
        roof.roofClass = API_PlaneRoofID;
        record.roof.plan = ReadPlanRoof(element);
        // Both descriptions are kept: the lifted plane is the geometry that the slopes are derived
        // from, and the plan is what WriteRoof writes back.
        record.roof.planes = {Lifted(*record.roof.plan)};
        ExpectWithinExtent(element["slope"], record.roof.planes.front());
    } else {
        roof.roofClass = API_PolyRoofID;
        record.roof.planes = ReadPlanes(element["planes"]);
    }
    roof.thickness = element.Coordinate("thickness", 0.3);
    // The default of 0.3 passes, so the member exists in the file whenever this fails.
    if (roof.thickness < 0.0) element["thickness"].Fail("expected a thickness of 0 or more");
    ReadStructure(element, project, roof);
    ReadSurfaces(element, project, roof);
    roof.materialsChained = element.Boolean("linkSurfaces", false);
    record.roof.deletedBodies = element.Integer("deletedBodies", 0, 1000, 0);
    // Angles given in the file win over the geometry and are not compared with it.
    roof.slopeAngles = element.Has("slopeAngles") ? ReadSlopeAngles(element["slopeAngles"])
                                                  : DerivedSlopeAngles(record.roof);
}

void WriteRoof(const ElementRecord& record, OrderedJson& element) {
    const API_RoofType& roof = record.element.roof;
    // The plan goes first, because a roof read from a plan also has planes. Writing those as well
    // would produce a file that ExpectOneForm refuses.
    if (record.roof.plan) {
        PlanRoofToJson(*record.roof.plan, element);
    } else {
        OrderedJson planes = OrderedJson::array();
        for (const RoofPlaneGeometry& plane : record.roof.planes) {
            OrderedJson contours = OrderedJson::array();
            for (const Contour3D& contour : plane) {
                OrderedJson points = OrderedJson::array();
                for (const API_Coord3D& p : contour)
                    points.push_back(PointToJson(p));
                contours.push_back(points);
            }
            planes.push_back(OrderedJson{{"contours", contours}});
        }
        element["planes"] = planes;
    }
    element["thickness"] = roof.thickness;
    element["structure"] = StructureNameOf(roof.modelElemStructureType);
    // Only the member that fits the structure is written, since ReadStructure fails on the other
    // one.
    if (roof.modelElemStructureType == API_CompositeStructure)
        element["composite"] = roof.composite;
    else
        element["buildingMaterial"] = roof.buildingMaterial;
    // All three surfaces are written out, including a default top, so reading the file again
    // doesn't depend on the default of ReadSurfaces.
    element["topSurface"] = SurfaceToJson(roof.topMat);
    element["sideSurface"] = SurfaceToJson(roof.sidMat);
    element["bottomSurface"] = SurfaceToJson(roof.botMat);
    element["linkSurfaces"] = roof.materialsChained;
    // 0 is what ReadRoof assumes for a missing member, so it needs no entry.
    if (record.roof.deletedBodies > 0) element["deletedBodies"] = record.roof.deletedBodies;
    // Angles that follow from the planes are left out and derived again on reading. A list is
    // written only if it says something the geometry doesn't.
    if (!SameSlopes(roof.slopeAngles, DerivedSlopeAngles(record.roof))) {
        OrderedJson slopes = OrderedJson::array();
        for (Int32 i = 0;
             i < roof.slopeAngles.count && i < static_cast<Int32>(std::size(roof.slopeAngles.angles)); ++i)
            slopes.push_back(roof.slopeAngles.angles[i] / kDegree);
        element["slopeAngles"] = slopes;
    }
}

// Shared by the writers of this folder. The order x, y, z is the order in which a point stands in
// the file.
OrderedJson PointToJson(const API_Coord3D& point) {
    return OrderedJson::array({point.x, point.y, point.z});
}
OrderedJson PlanPointToJson(const API_Coord& point) {
    return OrderedJson::array({point.x, point.y});
}

} // namespace host
