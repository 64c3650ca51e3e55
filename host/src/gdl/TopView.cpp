// The top view of a 3D model: the plan (x, y) of every line, polygon, text
// and hotspot.
#include "GdlRuntime.hpp"

#include <cmath>

namespace gdl {

namespace {

Point2 Plan(const Point3& p) {
    return {p.x, p.y};
}

} // namespace

Drawing2D TopView(const Model3D& model) {
    Drawing2D view;
    int order = 0;
    for (const Line3& line : model.lines) {
        Line2 out;
        out.from = Plan(line.from);
        out.to = Plan(line.to);
        out.pen = line.pen;
        out.order = ++order;
        view.lines.push_back(out);
    }
    for (const Polygon3& polygon : model.polygons) {
        Polygon2 out;
        std::vector<Point2> contour;
        for (const Point3& p : polygon.points)
            contour.push_back(Plan(p));
        out.contours.push_back(std::move(contour));
        out.edgeVisible.push_back(polygon.edgeVisible);
        out.pen = polygon.pen;
        out.order = ++order;
        view.polygons.push_back(std::move(out));
    }
    for (const Text3& text : model.texts) {
        // A text in an upright plane is seen edge-on from above: it has no top view.
        if (std::fabs(text.xAxis.x * text.yAxis.y - text.xAxis.y * text.yAxis.x) < 1e-9) continue;
        Text2 out;
        out.at = Plan(text.at);
        out.text = text.text;
        out.style = text.style;
        out.modelSize = true;
        out.angleDegrees = std::atan2(text.xAxis.y, text.xAxis.x) * 180.0 / M_PI;
        out.pen = text.pen;
        out.order = ++order;
        view.texts.push_back(std::move(out));
    }
    for (const Hotspot3& hotspot : model.hotspots) {
        Hotspot2 out;
        out.at = Plan(hotspot.at);
        out.id = hotspot.id;
        out.role = hotspot.role;
        out.hidden = hotspot.hidden;
        out.parameter = hotspot.parameter;
        out.row = hotspot.row;
        out.column = hotspot.column;
        out.order = ++order;
        view.hotspots.push_back(std::move(out));
    }
    view.messages = model.messages;
    view.error = model.error;
    return view;
}

} // namespace gdl
