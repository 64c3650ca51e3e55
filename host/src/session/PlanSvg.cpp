/*
 * Writes the collected plan as one SVG text. BoundsOf measures the content, View derives from it a
 * single scale for both directions and maps metres to pixels, and each Draw function then appends
 * its own group to the stream. SVG paints in document order, so the sequence of calls in PlanSvg
 * decides what covers what. Groups set shared attributes such as stroke and fill, which their
 * children inherit, so many elements are incomplete outside their group. The legend is worked out
 * before anything is written, because its length sets the height of the picture.
 */
#include "PlanSvg.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <sstream>

namespace session {

namespace {

constexpr double kDrawingSize = 800.0; // pixels for the larger side of the plan
constexpr double kMargin = 40.0;
constexpr double kLegendRow = 18.0;
constexpr double kMarkRadius = 7.0;
constexpr double kPieceHalfSize = 3.5; // an accessory piece's square, pixels
constexpr double kTickHalfLength = 4.0;
// Top ridges lie on ridge and hip edges: a translucent band under the edge's
// own colour, in a grey that no edge kind uses.
constexpr const char* kTopRidgeBand =
    "stroke=\"#303030\" stroke-width=\"9\" stroke-opacity=\"0.35\" stroke-linecap=\"butt\"";
constexpr const char* kAccessoryColour = "#0b3d91";
constexpr const char* kFootprintColour = "#ff00ff";

// Both ends belong to the range.
struct KindRange {
    int first;
    int last;
    EdgeKind kind;
};

// Fixed legend order; flashings and hole edges span their code ranges.
constexpr KindRange kKinds[] = {
    {11, 11, {"eaves (11)", "#1f77b4"}},
    {12, 13, {"shed ridge (12, 13)", "#ff7f0e"}},
    {21, 22, {"gable, free sloped edge (21, 22)", "#2ca02c"}},
    {31, 31, {"ridge (31)", "#d62728"}},
    {32, 33, {"horizontal break (32, 33)", "#9467bd"}},
    {41, 41, {"hip (41)", "#e377c2"}},
    {42, 42, {"valley (42)", "#17becf"}},
    {43, 43, {"sloped break (43)", "#8c6d31"}},
    {51, 56, {"skylight edge (51-56)", "#bcbd22"}},
    {111, 111, {"free standing (111)", "#7f7f7f"}},
    {131, 442, {"wall, fill flashing (131-442)", "#8c564b"}},
};
// For a status between the ranges, such as 14 or 60; it comes last in the legend.
constexpr EdgeKind kOtherKind = {"other", "#000000"};

struct Bounds {
    // The limits start inside out, the minimum at the largest double and the maximum at the
    // lowest, so the first point added sets all four. Until then minX exceeds maxX, which is what
    // Empty tests.
    double minX = std::numeric_limits<double>::max(), minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest(), maxY = std::numeric_limits<double>::lowest();
    void Add(const PlanPoint& p) {
        // One infinite coordinate would stretch the extent without limit and bring the scale down
        // to 0 for all the rest.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
};

Bounds BoundsOf(const PlanContent& content) {
    Bounds bounds;
    for (const auto& plane : content.roofPlanes)
        for (const PlanContour& contour : plane)
            for (const PlanPoint& p : contour)
                bounds.Add(p);
    for (const auto& outline : content.outlines)
        for (const PlanContour& contour : outline)
            for (const PlanPoint& p : contour)
                bounds.Add(p);
    for (const PlanEdge& edge : content.edges) {
        bounds.Add(edge.from);
        bounds.Add(edge.to);
    }
    for (const PlanRidge& ridge : content.ridges) {
        bounds.Add(ridge.from);
        bounds.Add(ridge.to);
    }
    for (const PlanAccessory& accessory : content.accessories) {
        bounds.Add(accessory.start);
        // A single piece leaves its end at the default (0, 0), and counting that would stretch the
        // picture to the origin.
        if (accessory.isRow) bounds.Add(accessory.end);
    }
    for (const PlanSegment& line : content.footprint) {
        bounds.Add(line.from);
        bounds.Add(line.to);
    }
    // Texts and hotspots don't count here, so they never widen the frame. Lines and arcs are
    // tested by kind because the fields of other kinds hold default points at (0, 0); contours are
    // simply empty for them.
    for (const PlanDrawing& drawing : content.drawings)
        for (const PlanPrimitive& p : drawing.primitives) {
            for (const auto& contour : p.contours)
                for (const PlanPoint& v : contour)
                    bounds.Add(v);
            if (p.kind == PlanPrimitive::Line) {
                bounds.Add(p.from);
                bounds.Add(p.to);
            }
            if (p.kind == PlanPrimitive::Arc) {
                // The box is that of the full circle, even when the arc covers only a part of it.
                bounds.Add(PlanPoint{p.centre.x - p.radius, p.centre.y - p.radius});
                bounds.Add(PlanPoint{p.centre.x + p.radius, p.centre.y + p.radius});
            }
        }
    // Without a single usable point the picture shows a blank square of 1 m, which keeps the scale
    // finite.
    if (bounds.Empty()) bounds = Bounds{0.0, 0.0, 1.0, 1.0};
    return bounds;
}

std::string Number(double value) {
    // Text such as nan or inf would make an SVG attribute invalid, so such values are written as
    // 0.
    if (!std::isfinite(value)) value = 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // A small negative such as -0.004 rounds to a zero with a minus sign; dropping the sign keeps
    // the output uniform.
    return out == "-0.00" ? "0.00" : out;
}

// Plan metres to picture pixels, y up.
class View {
public:
    explicit View(const Bounds& bounds) : bounds(bounds) {
        // The larger side sets the scale for both directions, so shapes keep their proportions. A
        // plan of 10 by 5 m gets 80 pixels per metre and a picture of 880 by 480 with its margins.
        // The lower limit prevents a division by zero when all points coincide.
        const double extent = std::max({bounds.maxX - bounds.minX, bounds.maxY - bounds.minY, 1e-6});
        scale = kDrawingSize / extent;
    }
    double X(double x) const { return kMargin + (x - bounds.minX) * scale; }
    // SVG's y runs down, so the distance is taken from maxY: the topmost point of the plan lands
    // on the margin.
    double Y(double y) const { return kMargin + (bounds.maxY - y) * scale; }
    std::string At(const PlanPoint& p) const { return Number(X(p.x)) + "," + Number(Y(p.y)); }
    double Scale() const { return scale; }
    double Width() const { return 2.0 * kMargin + (bounds.maxX - bounds.minX) * scale; }
    double Height() const { return 2.0 * kMargin + (bounds.maxY - bounds.minY) * scale; }

private:
    Bounds bounds;
    double scale = 1.0;
};

// All contours go into one path, each opened by M and closed by Z. The even-odd fill rule set by
// the caller can then leave inner contours open as holes, which separate paths couldn't do. An
// empty contour adds nothing.
std::string PathOf(const std::vector<PlanContour>& contours, const View& view) {
    std::string d;
    for (const PlanContour& contour : contours) {
        for (size_t i = 0; i < contour.size(); ++i)
            d += (i == 0 ? "M" : " L") + view.At(contour[i]);
        if (!contour.empty()) d += " Z ";
    }
    return d;
}

void DrawAreas(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"roof-planes\" fill=\"#f2e6d0\" fill-rule=\"evenodd\" stroke=\"#c8b89a\" "
           "stroke-width=\"0.5\">\n";
    for (const auto& plane : content.roofPlanes)
        svg << "<path d=\"" << PathOf(plane, view) << "\"/>\n";
    // Walls and fills are outlines only, so the roof planes under them stay visible.
    svg << "</g>\n<g id=\"walls-fills\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\">\n";
    for (const auto& outline : content.outlines)
        svg << "<path d=\"" << PathOf(outline, view) << "\"/>\n";
    svg << "</g>\n";
}

void DrawEdges(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"roof-edges\" stroke-width=\"3\" stroke-linecap=\"round\">\n";
    for (const PlanEdge& edge : content.edges)
        svg << "<line x1=\"" << Number(view.X(edge.from.x)) << "\" y1=\"" << Number(view.Y(edge.from.y))
            << "\" x2=\"" << Number(view.X(edge.to.x)) << "\" y2=\"" << Number(view.Y(edge.to.y))
            << "\" stroke=\"" << EdgeKindOf(edge.status).colour << "\"/>\n";
    svg << "</g>\n<g id=\"definer-marks\" font-family=\"sans-serif\" font-size=\"8\" "
           "text-anchor=\"middle\">\n";
    // A second pass after all the lines, so that no edge is painted across a mark.
    for (const PlanEdge& edge : content.edges) {
        // 0 covers rooftile edges and definers drawn by their own script.
        if (edge.definerStatus == 0) continue;
        const double x = view.X((edge.from.x + edge.to.x) / 2.0), y = view.Y((edge.from.y + edge.to.y) / 2.0);
        svg << "<circle cx=\"" << Number(x) << "\" cy=\"" << Number(y) << "\" r=\"" << Number(kMarkRadius)
            << "\" fill=\"#ffffff\" stroke=\"" << EdgeKindOf(edge.status).colour << "\"/>"
            << "<text x=\"" << Number(x) << "\" y=\"" << Number(y + 3.0) << "\">" << edge.definerStatus
            << "</text>\n";
    }
    svg << "</g>\n";
}

std::string LineAt(const PlanPoint& from, const PlanPoint& to, const View& view) {
    // The element is left open on purpose: the caller adds its own attributes, or none, and must
    // write the closing slash and bracket.
    return "<line x1=\"" + Number(view.X(from.x)) + "\" y1=\"" + Number(view.Y(from.y)) + "\" x2=\"" +
           Number(view.X(to.x)) + "\" y2=\"" + Number(view.Y(to.y)) + "\"";
}

// The host's pens as colours: a few that the library parts use, grey otherwise.
std::string PenColour(int pen) {
    switch (pen) {
    case 1:
    case 2:
        return "#000000";
    case 3:
        return "#c00000";
    case 4:
        return "#008000";
    case 5:
        return "#0000c0";
    case 6:
        return "#303030";
    case 19:
        return "#fff6d5";
    default:
        // Pens of 0 or less come out white and unlisted positive ones grey, so an unknown pen
        // still shows on the white ground.
        return pen <= 0 ? "#ffffff" : "#606060";
    }
}

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

PlanPoint OnArc(const PlanPrimitive& arc, double degrees) {
    return PlanPoint{arc.centre.x + arc.radius * std::cos(degrees * kDegreesToRadians),
                     arc.centre.y + arc.radius * std::sin(degrees * kDegreesToRadians)};
}

// Counter-clockwise in plan is clockwise on the picture (y runs down): sweep flag 0.
void DrawArc(std::ostream& svg, const PlanPrimitive& arc, const View& view) {
    const std::string colour = PenColour(arc.pen);
    const double span = arc.toDegrees - arc.fromDegrees;
    // The span is brought into the range above 0 and up to 360. From 350 to 10 degrees it is -340,
    // which becomes a sweep of 20. Equal angles give 360.
    double sweep = std::fmod(span, 360.0);
    if (sweep <= 0.0) sweep += 360.0;
    // An SVG arc whose two ends coincide isn't drawn at all, so a full turn needs a circle
    // element. The span is tested as well because 450 degrees would leave a sweep of only 90.
    if (span >= 360.0 || sweep >= 359.999) {
        svg << "<circle cx=\"" << Number(view.X(arc.centre.x)) << "\" cy=\"" << Number(view.Y(arc.centre.y))
            << "\" r=\"" << Number(arc.radius * view.Scale()) << "\" stroke=\"" << colour << "\"/>\n";
        return;
    }
    const PlanPoint from = OnArc(arc, arc.fromDegrees), to = OnArc(arc, arc.fromDegrees + sweep);
    const std::string r = Number(arc.radius * view.Scale());
    // Two arcs of this radius join the ends in the same sense of turning; the large-arc flag, 1
    // above 180 degrees, selects the right one. No fill is written, as the enclosing group sets it
    // to none.
    svg << "<path d=\"M" << view.At(from) << " A" << r << "," << r << " 0 " << (sweep > 180.0 ? 1 : 0)
        << ",0 " << view.At(to) << "\" stroke=\"" << colour << "\"/>\n";
}

void DrawPolygon(std::ostream& svg, const PlanPrimitive& polygon, const View& view) {
    std::string d;
    for (const auto& contour : polygon.contours) {
        for (size_t i = 0; i < contour.size(); ++i)
            d += (i == 0 ? "M" : " L") + view.At(contour[i]);
        if (!contour.empty()) d += " Z ";
    }
    // Both paints are written out every time: a fill pen of 0 leaves the inside open, and a
    // polygon without a contour gets no stroke, which would otherwise come from a pen.
    svg << "<path d=\"" << d << "\" fill-rule=\"evenodd\" fill=\""
        << (polygon.fillPen > 0 ? PenColour(polygon.fillPen) : std::string("none")) << "\" stroke=\""
        << (polygon.contour ? PenColour(polygon.pen) : std::string("none")) << "\"/>\n";
}

void DrawText(std::ostream& svg, const PlanPrimitive& text, const View& view) {
    // The height is in metres, so 0.25 at 80 pixels per metre gives 20 pixels. A text without a
    // height gets 10, and the size is later held between 1 and 200.
    const double size = text.height > 0.0 ? text.height * view.Scale() : 10.0;
    const double x = view.X(text.at.x), y = view.Y(text.at.y);
    static const char* const kAnchors[] = {"start", "middle", "end"};
    static const char* const kBaselines[] = {"alphabetic", "central", "hanging"};
    // Counted from 0, the remainder by 3 is the column and the quotient the row, from the bottom
    // up. Anchor 6 becomes 5, which gives column 2 and row 1: end and central, the middle of the
    // right side. The clamp keeps both table indices within 0 to 2.
    const int anchor = std::clamp(text.anchor, 1, 9) - 1;
    svg << "<text x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" font-size=\""
        << Number(std::clamp(size, 1.0, 200.0)) << "\" text-anchor=\"" << kAnchors[anchor % 3]
        << "\" dominant-baseline=\"" << kBaselines[anchor / 3] << "\" fill=\"" << PenColour(text.pen)
        << "\" stroke=\"none\"";
    // SVG turns clockwise for positive angles while the plan counts counter-clockwise, hence the
    // minus sign. The turn is about the anchor point, so the text stays where it was placed.
    if (std::fabs(text.angleDegrees) > 1e-9)
        svg << " transform=\"rotate(" << Number(-text.angleDegrees) << " " << Number(x) << " " << Number(y)
            << ")\"";
    svg << ">" << XmlText(text.text) << "</text>\n";
}

void DrawScriptedObjects(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"scripted-objects\" fill=\"none\" stroke-width=\"1\" font-family=\"sans-serif\">\n";
    for (const PlanDrawing& drawing : content.drawings) {
        svg << "<g data-element=\"" << XmlText(drawing.element) << "\">\n";
        // The primitives arrive already sorted for painting, so they are written strictly in
        // sequence and not grouped by kind.
        for (const PlanPrimitive& p : drawing.primitives) {
            switch (p.kind) {
            case PlanPrimitive::Polygon:
                DrawPolygon(svg, p, view);
                break;
            case PlanPrimitive::Line:
                svg << LineAt(p.from, p.to, view) << " stroke=\"" << PenColour(p.pen) << "\"/>\n";
                break;
            case PlanPrimitive::Arc:
                DrawArc(svg, p, view);
                break;
            case PlanPrimitive::Text:
                DrawText(svg, p, view);
                break;
            }
        }
        // Hotspots follow the primitives so that nothing of the same object hides them. Taking off
        // 1.5 centres the 3 pixel square on the point.
        for (const PlanPoint& hotspot : drawing.hotspots)
            svg << "<rect x=\"" << Number(view.X(hotspot.x) - 1.5) << "\" y=\""
                << Number(view.Y(hotspot.y) - 1.5)
                << "\" width=\"3.00\" height=\"3.00\" fill=\"#000000\" stroke=\"none\"/>\n";
        svg << "</g>\n";
    }
    svg << "</g>\n";
}

// Under the edges, so the ridge or hip edge's colour shows through.
void DrawRidgeBands(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"top-ridges\" " << kTopRidgeBand << ">\n";
    for (const PlanRidge& ridge : content.ridges)
        svg << LineAt(ridge.from, ridge.to, view) << "/>\n";
    svg << "</g>\n";
}

void DrawAccessories(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"accessories\" stroke=\"" << kAccessoryColour << "\" fill=\"" << kAccessoryColour
        << "\">\n";
    for (const PlanAccessory& accessory : content.accessories) {
        if (accessory.isRow) {
            svg << LineAt(accessory.start, accessory.end, view) << " stroke-width=\"2\"/>\n";
            // In pixels, y running down, (ay, ax) lies square to the axis (ax, ay).
            const double nx = accessory.axis.y * kTickHalfLength, ny = accessory.axis.x * kTickHalfLength;
            for (const PlanPoint& tick : accessory.ticks)
                svg << "<line x1=\"" << Number(view.X(tick.x) - nx) << "\" y1=\""
                    << Number(view.Y(tick.y) - ny) << "\" x2=\"" << Number(view.X(tick.x) + nx) << "\" y2=\""
                    << Number(view.Y(tick.y) + ny) << "\" stroke-width=\"1.5\"/>\n";
        }
        // Pieces and rows both get this square at the start; written last, it covers the beginning
        // of the row's line.
        svg << "<rect x=\"" << Number(view.X(accessory.start.x) - kPieceHalfSize) << "\" y=\""
            << Number(view.Y(accessory.start.y) - kPieceHalfSize) << "\" width=\""
            << Number(2.0 * kPieceHalfSize) << "\" height=\"" << Number(2.0 * kPieceHalfSize) << "\"/>\n";
    }
    svg << "</g>\n<g id=\"footprint\" stroke=\"" << kFootprintColour
        << "\" stroke-width=\"1.5\" stroke-dasharray=\"4 2\">\n";
    for (const PlanSegment& line : content.footprint)
        svg << LineAt(line.from, line.to, view) << "/>\n";
    svg << "</g>\n";
}

void DrawLabels(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"top-ridge-ends\" font-family=\"sans-serif\" font-size=\"9\" text-anchor=\"middle\">\n";
    // stat1 stands over the start and stat2 over the end, 6 pixels higher so that the numbers
    // clear the band.
    for (const PlanRidge& ridge : content.ridges)
        svg << "<text x=\"" << Number(view.X(ridge.from.x)) << "\" y=\"" << Number(view.Y(ridge.from.y) - 6.0)
            << "\">" << ridge.stat1 << "</text><text x=\"" << Number(view.X(ridge.to.x)) << "\" y=\""
            << Number(view.Y(ridge.to.y) - 6.0) << "\">" << ridge.stat2 << "</text>\n";
    svg << "</g>\n<g id=\"rooftile-labels\" font-family=\"sans-serif\" font-size=\"11\" "
           "text-anchor=\"middle\">\n";
    for (const PlanLabel& label : content.tileLabels)
        svg << "<text x=\"" << Number(view.X(label.at.x)) << "\" y=\"" << Number(view.Y(label.at.y)) << "\">"
            << XmlText(label.text) << "</text>\n";
    svg << "</g>\n";
}

// The largest of 1, 2 or 5 times a power of ten within a fifth of the drawing.
double ScaleBarLength(double metres) {
    // The lower limit keeps the logarithm finite for a plan with no width.
    const double target = std::max(metres / 5.0, 1e-6);
    // The power of ten at or below the target. For 12 m the target is 2.4 and the base 1, so the
    // bar becomes 2 m; for 30 m the target is 6 and the bar 5 m.
    const double base = std::pow(10.0, std::floor(std::log10(target)));
    double length = base;
    // The steps rise, so the last one that fits is the largest.
    for (double step : {2.0, 5.0})
        if (base * step <= target) length = base * step;
    return length;
}

void DrawScaleBar(std::ostream& svg, const View& view, double top) {
    // Taking off the margins and dividing by the scale gives back the plan's width in metres. Only
    // the width counts, so the bar fits even under a tall and narrow plan.
    const double metres = (view.Width() - 2.0 * kMargin) / view.Scale();
    const double length = ScaleBarLength(metres);
    const double x = kMargin, y = top, w = length * view.Scale();
    svg << "<g id=\"scale-bar\" font-family=\"sans-serif\" font-size=\"10\">\n"
        << "<rect x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" width=\"" << Number(w / 2.0)
        << "\" height=\"4\" fill=\"#000000\"/><rect x=\"" << Number(x + w / 2.0) << "\" y=\"" << Number(y)
        << "\" width=\"" << Number(w / 2.0) << "\" height=\"4\" fill=\"#ffffff\" stroke=\"#000000\"/>\n"
        << "<text x=\"" << Number(x) << "\" y=\"" << Number(y + 16.0) << "\">0</text><text x=\""
        << Number(x + w) << "\" y=\"" << Number(y + 16.0) << "\" text-anchor=\"middle\">" << Number(length)
        << " m</text>\n</g>\n";
}

std::vector<EdgeKind> KindsShown(const PlanContent& content) {
    // The set compares addresses, not letters. This works because EdgeKindOf returns copies of the
    // table's entries, whose name still points to the same literal; a kind built elsewhere with an
    // equal text would not be found.
    std::set<const char*> names;
    for (const PlanEdge& edge : content.edges)
        names.insert(EdgeKindOf(edge.status).name);
    std::vector<EdgeKind> kinds;
    // Walking the table instead of the edges gives the fixed order and lists each kind once,
    // however many edges have it.
    for (const KindRange& range : kKinds)
        if (names.count(range.kind.name) > 0) kinds.push_back(range.kind);
    if (names.count(kOtherKind.name) > 0) kinds.push_back(kOtherKind);
    return kinds;
}

struct LegendEntry {
    std::string symbol; // drawn with its centre line at y = 0, moved into place
    std::string text;
};

std::string LegendLine(const std::string& attributes) {
    // The sample is 30 pixels long, so the round and square symbols below, centred at the margin
    // plus 15, line up with its middle.
    return "<line x1=\"" + Number(kMargin) + "\" y1=\"0\" x2=\"" + Number(kMargin + 30.0) + "\" y2=\"0\" " +
           attributes + "/>";
}

// The edge kinds shown, the marks that every plan can show, then what this
// plan holds of accessories and point input.
std::vector<LegendEntry> LegendEntries(const PlanContent& content) {
    std::vector<LegendEntry> entries;
    for (const EdgeKind& kind : KindsShown(content))
        entries.push_back(
            {LegendLine("stroke=\"" + std::string(kind.colour) + "\" stroke-width=\"3\""), kind.name});
    // These two entries are added without a condition, so the legend is never empty.
    entries.push_back(
        {LegendLine(kTopRidgeBand),
         "top-ridge object (grey band under its edge), end conditions stat1 / stat2 at its ends"});
    entries.push_back({"<circle cx=\"" + Number(kMargin + 15.0) + "\" cy=\"0\" r=\"" + Number(kMarkRadius) +
                           "\" fill=\"#ffffff\" stroke=\"#000000\"/>",
                       "edge-definer edge with its status number (1-14)"});
    if (!content.drawings.empty())
        entries.push_back({"<circle cx=\"" + Number(kMargin + 15.0) + "\" cy=\"0\" r=\"" +
                               Number(kMarkRadius) + "\" fill=\"" + PenColour(19) + "\" stroke=\"" +
                               PenColour(6) + "\"/>",
                           "edge definer drawn by its 2D script: status signs, open palette, hotspots"});
    if (!content.accessories.empty())
        entries.push_back({"<rect x=\"" + Number(kMargin + 15.0 - kPieceHalfSize) + "\" y=\"" +
                               Number(-kPieceHalfSize) + "\" width=\"" + Number(2.0 * kPieceHalfSize) +
                               "\" height=\"" + Number(2.0 * kPieceHalfSize) + "\" fill=\"" +
                               kAccessoryColour + "\"/>",
                           "accessory piece at its start point"});
    // A plan with single pieces only leaves the row entry out, while a plan with rows has the
    // piece entry too, since each row also has a square at its start.
    const bool anyRow = std::any_of(content.accessories.begin(), content.accessories.end(),
                                    [](const PlanAccessory& accessory) { return accessory.isRow; });
    if (anyRow)
        entries.push_back({LegendLine("stroke=\"" + std::string(kAccessoryColour) + "\" stroke-width=\"2\""),
                           "accessory row to its end, a tick at every tile step"});
    if (!content.footprint.empty())
        entries.push_back({LegendLine("stroke=\"" + std::string(kFootprintColour) +
                                      "\" stroke-width=\"1.5\" stroke-dasharray=\"4 2\""),
                           "footprint drawn at the last point input"});
    return entries;
}

void DrawLegend(std::ostream& svg, const std::vector<LegendEntry>& entries, double top) {
    svg << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"11\">\n";
    double y = top;
    for (const LegendEntry& entry : entries) {
        // The shift moves the symbol and its text together, which is why symbols are drawn around
        // y = 0. The text starts 8 pixels after the line sample, its baseline 4 lower so that it
        // looks centred.
        svg << "<g transform=\"translate(0," << Number(y) << ")\">" << entry.symbol << "<text x=\""
            << Number(kMargin + 38.0) << "\" y=\"4.00\">" << XmlText(entry.text) << "</text></g>\n";
        y += kLegendRow;
    }
    svg << "</g>\n";
}

} // namespace

// One pass over the bytes, so an inserted entity is never escaped again. Double quotes are
// replaced because the result is also used inside an attribute. Line breaks are dropped with the
// other control characters, and only the tab stays. The unsigned comparison matters for UTF-8:
// where char is signed, bytes from 0x80 up would be negative and vanish.
std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML text.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

EdgeKind EdgeKindOf(int roofEdgeStatus) {
    // The ranges don't overlap, so their order affects the legend but not the result: 53 falls in
    // 51 to 56, and 200 in 131 to 442.
    for (const KindRange& range : kKinds)
        if (roofEdgeStatus >= range.first && roofEdgeStatus <= range.last) return range.kind;
    return kOtherKind;
}

std::string PlanSvg(const PlanContent& content) {
    const View view(BoundsOf(content));
    const std::vector<LegendEntry> legend = LegendEntries(content);
    const double scaleTop = view.Height();
    // The scale bar starts where the plan's lower margin ends, and 36 pixels leave room for the
    // bar and its figures.
    const double legendTop = scaleTop + 36.0;
    // For a view 480 high and five entries: 480 + 36 = 516 for the top of the legend, then 5 * 18
    // and half a margin give 626.
    const double height = legendTop + kLegendRow * static_cast<double>(legend.size()) + kMargin / 2.0;
    // The legend's texts need room even beside a narrow plan: one of 1 by 10 m would be only 160
    // pixels wide.
    const double width = std::max(view.Width(), 420.0);
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        << Number(width) << "\" height=\"" << Number(height) << "\" viewBox=\"0 0 " << Number(width) << " "
        << Number(height) << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // Areas go first because their fill would hide the rest. Ridge bands lie under the edges, and
    // labels come after every shape so that they stay readable.
    DrawAreas(svg, content, view);
    DrawRidgeBands(svg, content, view);
    DrawEdges(svg, content, view);
    DrawScriptedObjects(svg, content, view);
    DrawAccessories(svg, content, view);
    DrawLabels(svg, content, view);
    DrawScaleBar(svg, view, scaleTop);
    DrawLegend(svg, legend, legendTop);
    svg << "</svg>\n";
    return svg.str();
}

} // namespace session
