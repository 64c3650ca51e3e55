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
constexpr EdgeKind kOtherKind = {"other", "#000000"};

struct Bounds {
    double minX = std::numeric_limits<double>::max(), minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest(), maxY = std::numeric_limits<double>::lowest();
    void Add(const PlanPoint& p) {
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
    if (bounds.Empty()) bounds = Bounds{0.0, 0.0, 1.0, 1.0};
    return bounds;
}

std::string Number(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    return out == "-0.00" ? "0.00" : out;
}

std::string Escaped(const std::string& text) {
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

// Plan metres to picture pixels, y up.
class View {
public:
    explicit View(const Bounds& bounds) : bounds(bounds) {
        const double extent = std::max({bounds.maxX - bounds.minX, bounds.maxY - bounds.minY, 1e-6});
        scale = kDrawingSize / extent;
    }
    double X(double x) const { return kMargin + (x - bounds.minX) * scale; }
    double Y(double y) const { return kMargin + (bounds.maxY - y) * scale; }
    std::string At(const PlanPoint& p) const { return Number(X(p.x)) + "," + Number(Y(p.y)); }
    double Scale() const { return scale; }
    double Width() const { return 2.0 * kMargin + (bounds.maxX - bounds.minX) * scale; }
    double Height() const { return 2.0 * kMargin + (bounds.maxY - bounds.minY) * scale; }

private:
    Bounds bounds;
    double scale = 1.0;
};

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
    for (const PlanEdge& edge : content.edges) {
        if (edge.definerStatus == 0) continue;
        const double x = view.X((edge.from.x + edge.to.x) / 2.0), y = view.Y((edge.from.y + edge.to.y) / 2.0);
        svg << "<circle cx=\"" << Number(x) << "\" cy=\"" << Number(y) << "\" r=\"" << Number(kMarkRadius)
            << "\" fill=\"#ffffff\" stroke=\"" << EdgeKindOf(edge.status).colour << "\"/>"
            << "<text x=\"" << Number(x) << "\" y=\"" << Number(y + 3.0) << "\">" << edge.definerStatus
            << "</text>\n";
    }
    svg << "</g>\n";
}

void DrawRidges(std::ostream& svg, const PlanContent& content, const View& view) {
    svg << "<g id=\"top-ridges\" font-family=\"sans-serif\" font-size=\"9\" text-anchor=\"middle\">\n";
    for (const PlanRidge& ridge : content.ridges) {
        svg << "<line x1=\"" << Number(view.X(ridge.from.x)) << "\" y1=\"" << Number(view.Y(ridge.from.y))
            << "\" x2=\"" << Number(view.X(ridge.to.x)) << "\" y2=\"" << Number(view.Y(ridge.to.y))
            << "\" stroke=\"#5a1010\" stroke-width=\"7\" stroke-opacity=\"0.6\" stroke-linecap=\"butt\"/>\n";
        svg << "<text x=\"" << Number(view.X(ridge.from.x)) << "\" y=\"" << Number(view.Y(ridge.from.y) - 6.0)
            << "\">" << ridge.stat1 << "</text><text x=\"" << Number(view.X(ridge.to.x)) << "\" y=\""
            << Number(view.Y(ridge.to.y) - 6.0) << "\">" << ridge.stat2 << "</text>\n";
    }
    svg << "</g>\n<g id=\"rooftile-labels\" font-family=\"sans-serif\" font-size=\"11\" "
           "text-anchor=\"middle\">\n";
    for (const PlanLabel& label : content.tileLabels)
        svg << "<text x=\"" << Number(view.X(label.at.x)) << "\" y=\"" << Number(view.Y(label.at.y)) << "\">"
            << Escaped(label.text) << "</text>\n";
    svg << "</g>\n";
}

// The largest of 1, 2 or 5 times a power of ten within a fifth of the drawing.
double ScaleBarLength(double metres) {
    const double target = std::max(metres / 5.0, 1e-6);
    const double base = std::pow(10.0, std::floor(std::log10(target)));
    double length = base;
    for (double step : {2.0, 5.0})
        if (base * step <= target) length = base * step;
    return length;
}

void DrawScaleBar(std::ostream& svg, const View& view, double top) {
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
    std::set<const char*> names;
    for (const PlanEdge& edge : content.edges)
        names.insert(EdgeKindOf(edge.status).name);
    std::vector<EdgeKind> kinds;
    for (const KindRange& range : kKinds)
        if (names.count(range.kind.name) > 0) kinds.push_back(range.kind);
    if (names.count(kOtherKind.name) > 0) kinds.push_back(kOtherKind);
    return kinds;
}

void DrawLegend(std::ostream& svg, const std::vector<EdgeKind>& kinds, double top) {
    svg << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"11\">\n";
    double y = top;
    for (const EdgeKind& kind : kinds) {
        svg << "<line x1=\"" << Number(kMargin) << "\" y1=\"" << Number(y) << "\" x2=\""
            << Number(kMargin + 30.0) << "\" y2=\"" << Number(y) << "\" stroke=\"" << kind.colour
            << "\" stroke-width=\"3\"/><text x=\"" << Number(kMargin + 38.0) << "\" y=\"" << Number(y + 4.0)
            << "\">" << Escaped(kind.name) << "</text>\n";
        y += kLegendRow;
    }
    svg << "<line x1=\"" << Number(kMargin) << "\" y1=\"" << Number(y) << "\" x2=\"" << Number(kMargin + 30.0)
        << "\" y2=\"" << Number(y)
        << "\" stroke=\"#5a1010\" stroke-width=\"7\" stroke-opacity=\"0.6\"/><text x=\""
        << Number(kMargin + 38.0) << "\" y=\"" << Number(y + 4.0)
        << "\">top-ridge object, end conditions stat1 / stat2 at its ends</text>\n";
    y += kLegendRow;
    svg << "<circle cx=\"" << Number(kMargin + 15.0) << "\" cy=\"" << Number(y) << "\" r=\""
        << Number(kMarkRadius) << "\" fill=\"#ffffff\" stroke=\"#000000\"/><text x=\""
        << Number(kMargin + 38.0) << "\" y=\"" << Number(y + 4.0)
        << "\">edge-definer edge with its status number (1-14)</text>\n</g>\n";
}

} // namespace

EdgeKind EdgeKindOf(int roofEdgeStatus) {
    for (const KindRange& range : kKinds)
        if (roofEdgeStatus >= range.first && roofEdgeStatus <= range.last) return range.kind;
    return kOtherKind;
}

std::string PlanSvg(const PlanContent& content) {
    const View view(BoundsOf(content));
    const std::vector<EdgeKind> kinds = KindsShown(content);
    const double scaleTop = view.Height();
    const double legendTop = scaleTop + 36.0;
    const double height = legendTop + kLegendRow * static_cast<double>(kinds.size() + 2) + kMargin / 2.0;
    const double width = std::max(view.Width(), 420.0);
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        << Number(width) << "\" height=\"" << Number(height) << "\" viewBox=\"0 0 " << Number(width) << " "
        << Number(height) << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    DrawAreas(svg, content, view);
    DrawEdges(svg, content, view);
    DrawRidges(svg, content, view);
    DrawScaleBar(svg, view, scaleTop);
    DrawLegend(svg, kinds, legendTop);
    svg << "</svg>\n";
    return svg.str();
}

} // namespace session
