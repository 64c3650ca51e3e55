// Walls and fills of a project file: plan outlines with their arcs.
#include "ProjectParts.hpp"

namespace host {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The arc that "arcs": true gives: the first edge of the first contour.
constexpr double kDefaultArcAngle = 0.5;

// Exact comparison on purpose of the closing rule: points that differ by the smallest amount stay
// two separate points.
bool SamePoint(const API_Coord& a, const API_Coord& b) {
    return a.x == b.x && a.y == b.y;
}

// A contour's points as given; an exact repeat of the first at the end is
// taken for the closing point.
std::vector<API_Coord> ReadContour(const JsonInput& value) {
    std::vector<API_Coord> points;
    for (const JsonInput& point : value.Items())
        points.push_back(point.PlanPoint());
    // The repeat is dropped before the count is checked, so A, B, C, A counts as three points and
    // passes, while A, B, A counts as two and fails.
    if (points.size() > 1 && SamePoint(points.front(), points.back())) points.pop_back();
    if (points.size() < 3) value.Fail("expected a contour of at least three points");
    return points;
}

// Whether memo points from and to (from 1) are consecutive points of one contour.
bool IsContourEdge(const ElementRecord& record, Int32 from, Int32 to) {
    // An edge runs forward between neighbours. With a square and a triangle, pends is {0, 5, 9}: 4
    // to 5 is the square's closing edge and passes, but 5 to 6 would join the two contours and
    // fits neither range.
    if (to != from + 1) return false;
    for (size_t k = 1; k < record.pends.size(); ++k)
        if (from > record.pends[k - 1] && to <= record.pends[k]) return true;
    return false;
}

API_PolyArc ReadArc(const JsonInput& item, const ElementRecord& record) {
    item.ExpectOnly({"from", "to", "angle"});
    API_PolyArc arc;
    // The indices count memo points, closing repeats included, so the last valid index is the size
    // of coords.
    const Int32 last = static_cast<Int32>(record.coords.size());
    arc.begIndex = item["from"].Integer(1, last);
    arc.endIndex = item["to"].Integer(1, last);
    arc.arcAngle = item["angle"].Number();
    // The range check alone would let through pairs such as 1 and 3, which have no edge between
    // them.
    if (!IsContourEdge(record, arc.begIndex, arc.endIndex))
        item.Fail("\"from\" and \"to\" are not the two ends of one edge of a contour");
    if (arc.arcAngle == 0.0) item["angle"].Fail("expected an angle other than 0");
    return arc;
}

// Needs coords and pends already filled, since each arc is checked against them. "arcs" may be
// absent, a boolean or a list; absent and false both leave the outline straight.
void ReadArcs(const JsonInput& element, ElementRecord& record) {
    record.arcs.clear();
    if (!element.Has("arcs")) return;
    const JsonInput arcs = element["arcs"];
    if (arcs.IsBoolean()) {
        // Points 1 and 2 are an edge in any outline that ReadOutline accepts, as a contour has at
        // least three points, so this arc skips the check.
        if (arcs.Boolean()) record.arcs.push_back(API_PolyArc{1, 2, kDefaultArcAngle});
        return;
    }
    for (const JsonInput& item : arcs.Items())
        record.arcs.push_back(ReadArc(item, record));
}

} // namespace

void ReadOutline(const JsonInput& element, ElementRecord& record) {
    const JsonInput outline = element["outline"];
    record.coords.clear();
    // The leading 0 lets contour k (from 1) cover memo points pends[k - 1] + 1 to pends[k] without
    // a special case for the first one.
    record.pends = {0};
    for (const JsonInput& contour : outline.Items()) {
        const std::vector<API_Coord> points = ReadContour(contour);
        record.coords.insert(record.coords.end(), points.begin(), points.end());
        // ReadContour has removed any closing repeat, so exactly one is added here. A square takes
        // 5 memo points, and a triangle after it ends at 9.
        record.coords.push_back(points.front());
        record.pends.push_back(static_cast<Int32>(record.coords.size()));
    }
    // With no contours, pends still holds only its leading 0.
    if (record.pends.size() < 2) outline.Fail("expected at least one contour");
    // Comes last because the arcs refer to the memo points built above.
    ReadArcs(element, record);
}

// Writes the form that ReadOutline reads. Arcs go out as an explicit list, so a file that said
// "arcs": true comes back with the indices and angle spelled out.
void WriteOutline(const ElementRecord& record, OrderedJson& element) {
    OrderedJson outline = OrderedJson::array();
    for (size_t k = 1; k < record.pends.size(); ++k) {
        OrderedJson contour = OrderedJson::array();
        // Memo point i (from 1) is coords[i - 1]; the closing repeat is implied.
        for (Int32 i = record.pends[k - 1] + 1; i < record.pends[k]; ++i)
            contour.push_back(PlanPointToJson(record.coords[static_cast<size_t>(i - 1)]));
        outline.push_back(contour);
    }
    element["outline"] = outline;
    if (record.arcs.empty()) return;
    OrderedJson arcs = OrderedJson::array();
    for (const API_PolyArc& arc : record.arcs)
        arcs.push_back(OrderedJson{{"from", arc.begIndex}, {"to", arc.endIndex}, {"angle", arc.arcAngle}});
    element["arcs"] = arcs;
}

void ReadWall(const JsonInput& element, const Project& /*project*/, ElementRecord& record) {
    element.ExpectOnly(ElementKeys({"outline", "arcs", "bottomOffset", "height"}));
    ReadOutline(element, record);
    record.element.wall.bottomOffset = element.Coordinate("bottomOffset", 0.0);
    record.element.wall.height = element.Coordinate("height", 3.0);
    // The default of 3.0 passes, so this fails only when the file itself gives a height.
    if (record.element.wall.height <= 0.0) element["height"].Fail("expected a height above 0");
}

void WriteWall(const ElementRecord& record, OrderedJson& element) {
    WriteOutline(record, element);
    element["bottomOffset"] = record.element.wall.bottomOffset;
    element["height"] = record.element.wall.height;
}

void ReadFill(const JsonInput& element, const Project& /*project*/, ElementRecord& record) {
    // A fill has no members beyond its outline and arcs; a wall's "height" here is refused as an
    // unknown member.
    element.ExpectOnly(ElementKeys({"outline", "arcs"}));
    ReadOutline(element, record);
}

void WriteFill(const ElementRecord& record, OrderedJson& element) {
    WriteOutline(record, element);
}

void ReadHotspot(const JsonInput& element, const Project& /*project*/, ElementRecord& record) {
    element.ExpectOnly(ElementKeys({"position", "height", "pen"}));
    API_HotspotType& hotspot = record.element.hotspot;
    hotspot.pos = element["position"].PlanPoint();
    hotspot.height = element.Coordinate("height", 0.0);
    // The range of 1 to 255 is checked before the cast, so narrowing to Int16 loses nothing.
    // Without a pen the hotspot gets pen 1.
    hotspot.pen = static_cast<Int16>(element.Integer("pen", 1, 255, 1));
}

void WriteHotspot(const ElementRecord& record, OrderedJson& element) {
    const API_HotspotType& hotspot = record.element.hotspot;
    element["position"] = PlanPointToJson(hotspot.pos);
    element["height"] = hotspot.height;
    element["pen"] = hotspot.pen;
}

const std::vector<std::string>& CommonElementKeys() {
    // Built on the first call and kept for the whole run, which keeps the returned reference
    // valid.
    static const std::vector<std::string> keys{"id", "type", "story", "layer", "elementId"};
    return keys;
}

// Takes the list by value, so each reader can pass a temporary and get it back extended. A member
// that a reader handles must be in its list, or ExpectOnly rejects the file that uses it.
std::vector<std::string> ElementKeys(std::vector<std::string> own) {
    own.insert(own.end(), CommonElementKeys().begin(), CommonElementKeys().end());
    return own;
}

} // namespace host
