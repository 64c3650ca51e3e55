/*
 * Reduces a project to flat shapes in plan coordinates, ready to be drawn. CollectPlanContent
 * walks the elements once and sends each to the helper for its type or main GUID, and the helpers
 * append to one shared PlanContent. Objects store their geometry in their own frame, so their
 * points go through ObjectToPlan, while roofs, walls and fills are copied as they are. Array
 * values are read through Cell, whose NaN for a missing entry tells the helpers to skip or stop.
 * The footprint comes from the point inputs and not from the project, so LastFootprint gathers it
 * separately.
 */
#include "PlanContent.hpp"

#include "ElementQuery.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace session {

namespace {

// These are compared letter for letter with the result of MainGuidOf, so they must stay in upper
// case and keep their braces.
constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";
constexpr const char* kEdgeDefinerGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";
constexpr int kNoEdge = -1;
constexpr int kAccessoryRowValues = 6;
constexpr int kAccessoryRowKind = 2;
constexpr int kMaxTicksPerRow = 1000; // a tiny tile width must not flood the drawing

// A stored number as a whole number; values out of range count as none.
int WholeNumber(double value) {
    // The range test comes before the cast because converting a double that int can't hold is
    // undefined. The cast drops the fraction: 2.9 becomes 2 and -1.5 becomes -1.
    if (!std::isfinite(value) || value < -1e9 || value > 1e9) return 0;
    return static_cast<int>(value);
}

const host::Parameter* Param(const host::ElementRecord& record, const char* name) {
    for (const host::Parameter& param : record.params)
        if (param.name == name) return &param;
    return nullptr;
}

double Scalar(const host::ElementRecord& record, const char* name, double fallback) {
    const host::Parameter* param = Param(record, name);
    // An array parameter under this name counts as missing, and the caller gets its fallback.
    return param != nullptr && !param->isArray ? param->real : fallback;
}

// Entry (row, column) from 0 of a numeric array, NaN when it is missing.
double Cell(const host::Parameter* param, Int32 row, Int32 column) {
    if (param == nullptr || !param->isArray || row < 0 || column < 0 || row >= param->dim1 ||
        column >= param->dim2)
        return std::nan("");
    const size_t at =
        static_cast<size_t>(row) * static_cast<size_t>(param->dim2) + static_cast<size_t>(column);
    // dim1 and dim2 may promise more cells than reals holds, so the flat index is checked as well.
    return at < param->reals.size() ? param->reals[at] : std::nan("");
}

// A point of the object's own plane coordinates in plan: mirrored, then
// turned by its angle about its position.
PlanPoint ObjectToPlan(const API_ObjectType& object, double x, double y) {
    // Mirroring has to come before the turn. With position (10, 5), an angle of 90 degrees and
    // reflected set, the point (2, 0) becomes (-2, 0) and lands at (10, 3); turned first, it would
    // land at (10, 7).
    if (object.reflected) x = -x;
    const double c = std::cos(object.angle), s = std::sin(object.angle);
    return PlanPoint{object.pos.x + c * x - s * y, object.pos.y + s * x + c * y};
}

bool IsPart(const host::Project& project, const host::ElementRecord& record, const char* mainGuid) {
    return MainGuidOf(project, record) == mainGuid;
}

// nodes are plane coordinates measured on the slope: across the reference
// line they shrink by cos(alpha) in plan.
void AddRooftile(const host::ElementRecord& record, PlanContent& content) {
    const host::Parameter* nodes = Param(record, "nodes");
    const host::Parameter* stat = Param(record, "stat");
    if (nodes == nullptr || !nodes->isArray || nodes->dim2 < 2) return;
    // alpha is in radians. At a slope of 60 degrees the factor is 0.5, so 4 m measured up the
    // slope cover 2 m in plan.
    const double across = std::cos(Scalar(record, "alpha", 0.0));
    std::vector<PlanPoint> points;
    for (Int32 k = 0; k < nodes->dim1; ++k) {
        const double u = Cell(nodes, k, 0), v = Cell(nodes, k, 1);
        // Nothing has been added to content yet, so an object with an incomplete node list leaves
        // neither edges nor a label.
        if (std::isnan(u) || std::isnan(v)) return;
        points.push_back(ObjectToPlan(record.element.object, u, v * across));
    }
    // Row k of stat belongs to the edge from node k to node k + 1. No edge is added from the last
    // node back to the first, so an outline closes only if its last row repeats the first.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const double status = Cell(stat, static_cast<Int32>(k), 0);
        // A missing status or kNoEdge leaves a gap in the chain, and the next edge starts afresh
        // from its own node. Without any stat array the object still gets its label.
        if (std::isnan(status) || WholeNumber(status) == kNoEdge) continue;
        content.edges.push_back(PlanEdge{points[k], points[k + 1], WholeNumber(status), 0});
    }
    if (points.empty()) return;
    // The label goes to the mean of the node rows, not to the centre of the area; a node listed
    // twice counts twice.
    PlanPoint centre;
    for (const PlanPoint& p : points) {
        centre.x += p.x / static_cast<double>(points.size());
        centre.y += p.y / static_cast<double>(points.size());
    }
    content.tileLabels.push_back(PlanLabel{centre, record.elementIdText});
}

PlanPoint AxisOf(const API_ObjectType& object) {
    // Subtracting the mapped origin cancels the position and leaves the direction alone. Turning
    // and mirroring keep lengths, so the result has length 1; mirrored at angle 0 it is (-1, 0).
    const PlanPoint origin = ObjectToPlan(object, 0.0, 0.0), ahead = ObjectToPlan(object, 1.0, 0.0);
    return PlanPoint{ahead.x - origin.x, ahead.y - origin.y};
}

// The positions along the row where a piece goes: every tile step from the
// start, up to the end, in the row's direction.
std::vector<double> TickPositions(double startX, double endX, double step) {
    std::vector<double> ticks;
    // Written as a negated test so that NaN is refused too. The row then simply has no ticks.
    if (!(step > 0.0) || !std::isfinite(step)) return ticks;
    const double length = std::fabs(endX - startX), direction = endX < startX ? -1.0 : 1.0;
    // The small allowance keeps a tick that rounding would push just past the end. From 1.0 to 0.0
    // with step 0.4 the ticks are 1.0, 0.6 and 0.2, as the next would lie 1.2 from the start.
    // Equal ends give a single tick.
    for (int k = 0; k < kMaxTicksPerRow && k * step <= length + 1e-9; ++k)
        ticks.push_back(startX + direction * k * step);
    return ticks;
}

// The acces rows map back to plan as the add-on wrote them: along the x
// axis from the position, across it measured up the slope (so shortened by
// cos(alpha) in plan).
void AddAccessories(const host::ElementRecord& record, PlanContent& content) {
    const host::Parameter* rows = Param(record, "acces");
    if (rows == nullptr || !rows->isArray || rows->dim2 < kAccessoryRowValues) return;
    // num_acc says how many rows are in use, and dim1 caps it so that a larger number can't run
    // past the array. Zero or a negative number adds nothing.
    const int count = std::min(WholeNumber(Scalar(record, "num_acc", 0.0)), static_cast<int>(rows->dim1));
    const double across = std::cos(Scalar(record, "alpha", 0.0));
    const double tileWidth = Scalar(record, "tile_x", 0.0);
    const API_ObjectType& object = record.element.object;
    for (Int32 i = 0; i < count; ++i) {
        // As used below: 0 is the kind, 1 and 2 the start, 3 and 4 the end, and 5 the number of
        // tile widths between ticks. Each must be finite even for a single piece, which has no use
        // for the last three.
        double value[kAccessoryRowValues];
        for (Int32 k = 0; k < kAccessoryRowValues; ++k)
            value[k] = Cell(rows, i, k);
        if (std::any_of(std::begin(value), std::end(value), [](double v) { return !std::isfinite(v); }))
            continue;
        PlanAccessory accessory;
        accessory.start = ObjectToPlan(object, value[1], value[2] * across);
        accessory.axis = AxisOf(object);
        accessory.isRow = WholeNumber(value[0]) == kAccessoryRowKind;
        if (accessory.isRow) {
            accessory.end = ObjectToPlan(object, value[3], value[4] * across);
            // With tile_x 0.3 and value[5] 2 the ticks stand 0.6 apart. They are all placed at the
            // start's height value[2], whatever value[4] says. Without tile_x the step is 0 and
            // the row is kept without ticks.
            for (double x : TickPositions(value[1], value[3], tileWidth * value[5]))
                accessory.ticks.push_back(ObjectToPlan(object, x, value[2] * across));
        }
        content.accessories.push_back(std::move(accessory));
    }
}

void AddTopRidge(const host::ElementRecord& record, PlanContent& content) {
    const API_ObjectType& object = record.element.object;
    // The ridge runs from the object's position along its own x axis for xRatio; stat1 belongs to
    // the start and stat2 to the far end, an order that the labels rely on.
    content.ridges.push_back(
        PlanRidge{ObjectToPlan(object, 0.0, 0.0), ObjectToPlan(object, object.xRatio, 0.0),
                  WholeNumber(Scalar(record, "stat1", 0.0)), WholeNumber(Scalar(record, "stat2", 0.0))});
}

// A definer whose part has scripts is drawn by its 2D script; its edges keep
// their status colours under the drawing, without the plain mark.
bool AddScriptDrawing(const host::Project& project, const host::ElementRecord& record, PlanContent& content) {
    const host::LibPartRecord* part = host::PartOf(project, record);
    // False means that no drawing was added, and the caller then gives the definer's edges their
    // plain marks.
    if (part == nullptr || !host::HasScripts(*part) || part->scripts.twoD.empty()) return false;
    const gdl::Drawing2D drawing = host::Draw2D(project, record);
    // A failing script doesn't stop the collection: its message is kept under the element's id,
    // and the definer falls back to plain marks.
    if (drawing.error) {
        content.scriptErrors.push_back(record.sessionId + ": " + drawing.error->Text());
        return false;
    }
    // The drawing is in the object's frame, so it is placed here; the scale is needed only for the
    // size of texts.
    PlanDrawing planDrawing = DrawingInPlan(drawing, record.element.object, gdl::Globals().scale);
    planDrawing.element = record.sessionId;
    content.drawings.push_back(std::move(planDrawing));
    return true;
}

void AddEdgeDefiner(const host::ElementRecord& record, bool drawn, PlanContent& content) {
    const host::Parameter* coords = Param(record, "edgeCoords");
    const host::Parameter* statuses = Param(record, "iEdgeStatus");
    const int count = WholeNumber(Scalar(record, "nEdge", 0.0));
    const API_ObjectType& object = record.element.object;
    // nEdge may ask for more edges than the array has rows, so both limits apply. Columns 0 and 1
    // are the start and 3 and 4 the end; column 2 isn't used.
    for (Int32 k = 0; k < count && coords != nullptr && k < coords->dim1; ++k) {
        const double x0 = Cell(coords, k, 0), y0 = Cell(coords, k, 1), x1 = Cell(coords, k, 3),
                     y1 = Cell(coords, k, 4);
        // A row vector holds one value per edge, in either orientation.
        double status = Cell(statuses, k, 0);
        // With statuses stored as 1 row by n columns, edge 0 is found at (0, 0) either way, but
        // edge 1 fails at (1, 0) and is then read from (0, 1).
        if (std::isnan(status)) status = Cell(statuses, 0, k);
        // The first incomplete row ends the list; edges added before it stay.
        if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1) || std::isnan(status))
            return;
        const int definerStatus = WholeNumber(status);
        // The converted status picks the colour and the definer's own number goes into the mark.
        // For a definer already drawn by its script that number is set to 0, which suppresses the
        // mark.
        content.edges.push_back(PlanEdge{ObjectToPlan(object, x0, y0), ObjectToPlan(object, x1, y1),
                                         RoofStatusOfDefinerStatus(definerStatus),
                                         drawn ? 0 : definerStatus});
    }
}

std::vector<PlanContour> OutlineContours(const host::ElementRecord& record) {
    std::vector<PlanContour> contours;
    // pends[k - 1] and pends[k] enclose contour k, so fewer than two entries give no contours at
    // all.
    for (size_t k = 1; k < record.pends.size(); ++k) {
        PlanContour contour;
        // Indices count from 1 while coords starts at 0, and the point at pends[k] itself is left
        // out because the drawn path closes by itself. With pends {0, 5}, i runs from 1 to 4 and
        // takes coords[0] to coords[3].
        for (Int32 i = record.pends[k - 1] + 1; i < record.pends[k]; ++i)
            if (i >= 1 && static_cast<size_t>(i) <= record.coords.size())
                contour.push_back(PlanPoint{record.coords[static_cast<size_t>(i - 1)].x,
                                            record.coords[static_cast<size_t>(i - 1)].y});
        if (!contour.empty()) contours.push_back(std::move(contour));
    }
    return contours;
}

void AddRoof(const host::ElementRecord& record, PlanContent& content) {
    // A roof with a plan outline gives one area from it, and its planes are then ignored so that
    // the roof isn't drawn twice.
    if (record.roof.plan) {
        std::vector<PlanContour> plane;
        for (const auto& contour : record.roof.plan->contours) {
            PlanContour points;
            for (const API_Coord& p : contour)
                points.push_back(PlanPoint{p.x, p.y});
            plane.push_back(std::move(points));
        }
        content.roofPlanes.push_back(std::move(plane));
        return;
    }
    // Each plane becomes its own area, seen from above by dropping z.
    for (const host::RoofPlaneGeometry& geometry : record.roof.planes) {
        std::vector<PlanContour> plane;
        for (const host::Contour3D& contour : geometry) {
            PlanContour points;
            for (const API_Coord3D& v : contour)
                points.push_back(PlanPoint{v.x, v.y});
            plane.push_back(std::move(points));
        }
        content.roofPlanes.push_back(std::move(plane));
    }
}

PlanPoint InPlan(const API_ObjectType& object, const gdl::Point2& p) {
    return ObjectToPlan(object, p.x, p.y);
}

// A direction of the object's frame in plan, in degrees.
double AngleInPlan(const API_ObjectType& object, double degrees) {
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    // Mirroring x turns a direction d into 180 - d, and the object's own angle is added after
    // that. Mirrored and placed at 90 degrees, 30 becomes 150 + 90 = 240. The result isn't brought
    // back into 0 to 360.
    return (object.reflected ? 180.0 - degrees : degrees) + object.angle * kDegrees;
}

} // namespace

PlanDrawing DrawingInPlan(const gdl::Drawing2D& drawing, const API_ObjectType& object, double scale) {
    // The drawing keeps each kind of shape in its own list. This pairs every converted shape with
    // its sort keys, so that the lists can be merged into one painting order.
    struct Ordered {
        int drawIndex, order;
        PlanPrimitive primitive;
    };
    std::vector<Ordered> ordered;
    for (const gdl::Polygon2& polygon : drawing.polygons) {
        PlanPrimitive p;
        p.kind = PlanPrimitive::Polygon;
        for (const auto& contour : polygon.contours) {
            std::vector<PlanPoint> points;
            for (const gdl::Point2& v : contour)
                points.push_back(InPlan(object, v));
            p.contours.push_back(std::move(points));
        }
        p.pen = polygon.pen;
        // 0 stands for unfilled in a PlanPrimitive, so an unfilled polygon and a negative fill pen
        // both end as 0.
        p.fillPen = polygon.filled ? std::max(polygon.fillPen, 0) : 0;
        p.contour = polygon.contour;
        ordered.push_back({polygon.drawIndex, polygon.order, std::move(p)});
    }
    for (const gdl::Line2& line : drawing.lines) {
        if (line.hot) continue; // only the cursor sees hot lines
        PlanPrimitive p;
        p.kind = PlanPrimitive::Line;
        p.from = InPlan(object, line.from);
        p.to = InPlan(object, line.to);
        p.pen = line.pen;
        ordered.push_back({line.drawIndex, line.order, std::move(p)});
    }
    // Mirroring turns an arc's sweep round: it runs between the mirrored ends the other way.
    for (const gdl::Arc2& arc : drawing.arcs) {
        PlanPrimitive p;
        p.kind = PlanPrimitive::Arc;
        p.centre = InPlan(object, arc.center);
        p.radius = arc.radius;
        // Since mirroring reverses the sense, the old end becomes the new start. An arc from 0 to
        // 90 degrees, mirrored at angle 0, runs from 180 - 90 = 90 to 180 - 0 = 180 and is still
        // counter-clockwise.
        p.fromDegrees = AngleInPlan(object, object.reflected ? arc.toDegrees : arc.fromDegrees);
        p.toDegrees = AngleInPlan(object, object.reflected ? arc.fromDegrees : arc.toDegrees);
        // More than a full turn is cut down to exactly one.
        if (arc.toDegrees - arc.fromDegrees >= 360.0) p.toDegrees = p.fromDegrees + 360.0;
        p.pen = arc.pen;
        ordered.push_back({arc.drawIndex, arc.order, std::move(p)});
    }
    // A mirrored object's texts stay readable: only their direction is mirrored.
    for (const gdl::Text2& text : drawing.texts) {
        PlanPrimitive p;
        p.kind = PlanPrimitive::Text;
        p.at = InPlan(object, text.at);
        p.text = text.text;
        // Paper millimetres times the scale, over 1000, give metres: 2.5 mm at 1:100 become 0.25
        // m. A text with modelSize set skips the scale.
        p.height = text.style.size * (text.modelSize ? 1.0 : scale) / 1000.0;
        p.anchor = text.style.anchor;
        // Taking the 180 degrees off again leaves the object's angle minus the text's, so a text
        // at 30 degrees in a mirrored object at angle 0 runs at -30 and not upside down at 150.
        p.angleDegrees = AngleInPlan(object, text.angleDegrees) - (object.reflected ? 180.0 : 0.0);
        p.pen = text.pen;
        ordered.push_back({text.drawIndex, text.order, std::move(p)});
    }
    // Within one drawing index the host draws fills first, then lines and arcs, then texts.
    const auto rank = [](const PlanPrimitive& p) {
        return p.kind == PlanPrimitive::Polygon ? 0 : p.kind == PlanPrimitive::Text ? 2 : 1;
    };
    // The drawing index outweighs the kind: a text with index 1 is painted before a polygon with
    // index 2. Lines and arcs share a rank, so their order value interleaves them, and full ties
    // keep the sequence in which they were added above.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Ordered& a, const Ordered& b) {
        if (a.drawIndex != b.drawIndex) return a.drawIndex < b.drawIndex;
        if (rank(a.primitive) != rank(b.primitive)) return rank(a.primitive) < rank(b.primitive);
        return a.order < b.order;
    });
    PlanDrawing plan;
    for (Ordered& entry : ordered)
        plan.primitives.push_back(std::move(entry.primitive));
    for (const gdl::Hotspot2& hotspot : drawing.hotspots)
        if (!hotspot.hidden && hotspot.role != gdl::HotspotRole::Reference) // the host never shows these
            plan.hotspots.push_back(InPlan(object, hotspot.at));
    return plan;
}

int RoofStatusOfDefinerStatus(int definerStatus) {
    // The definer's status is itself the index: 3 gives 13 and 8 gives 11. Entry 0 only fills the
    // place before status 1 and is never read. 11 and 12 both give 32, so the original number
    // can't be recovered from the result and is carried separately.
    static const int kRoofStatus[] = {111, 33, 31, 13, 12, 43, 41, 21, 11, 42, 131, 32, 32, 53, 111};
    return definerStatus >= 1 && definerStatus <= 14 ? kRoofStatus[definerStatus] : 111;
}

PlanContent CollectPlanContent(const host::Project& project) {
    PlanContent content;
    // Shapes are appended in the order of the project's elements, which later decides what is
    // painted over what within one group.
    for (const host::ElementRecord& record : project.elements) {
        switch (record.element.header.typeID) {
        case API_RoofID:
            AddRoof(record, content);
            break;
        case API_WallID:
        case API_HatchID:
            content.outlines.push_back(OutlineContours(record));
            break;
        case API_ObjectID:
            if (IsPart(project, record, kRooftileGuid)) {
                AddRooftile(record, content);
                AddAccessories(record, content);
            } else if (IsPart(project, record, kTopRidgeGuid))
                AddTopRidge(record, content);
            else if (IsPart(project, record, kEdgeDefinerGuid))
                AddEdgeDefiner(record, AddScriptDrawing(project, record, content), content);
            break;
        default:
            break;
        }
    }
    return content;
}

std::vector<PlanSegment> LastFootprint(const std::vector<standin::PointInputRecord>& inputs) {
    std::vector<PlanSegment> footprint;
    // back() needs at least one input, so a session without point inputs yields an empty
    // footprint.
    if (inputs.empty()) return footprint;
    for (const standin::RubberLineRecord& line : standin::LastDrawnLines(inputs.back()))
        footprint.push_back(PlanSegment{{line.from.x, line.from.y}, {line.to.x, line.to.y}});
    return footprint;
}

} // namespace session
