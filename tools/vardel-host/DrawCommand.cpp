/*
 * Draws one library part from its stored parameter values, changed by the command line's settings,
 * and writes the result twice, as JSON data and as SVG. RunDrawCommand reads the library, finds
 * the part, applies the settings to a copy of its parameters and runs the 2D or the 3D script.
 * Both writers take the same drawing: the JSON keeps model coordinates, while the SVG maps them to
 * pixels through a Frame that is measured first. Helpers report bad input by throwing, and
 * RunDrawCommand turns that into a line on stderr and exit code 1.
 */
#include "DrawCommand.hpp"

#include "GdlRuntime.hpp"
#include "LibraryFile.hpp"
#include "PlanSvg.hpp"
#include "Values.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace tools {

namespace {

using nlohmann::json;

// NAME, NAME[row], NAME[row][column] = VALUE
struct Setting {
    std::string name;
    // One-based; 0 means that the index was not given, which is why IndexValue refuses 0.
    int row = 0, column = 0;
    std::string value;
};

// Reads a one-based index and insists that the whole text is used. stoi alone would take "2x" as
// 2; here used is 1 against a size of 2, so it throws. The setting is passed only for the message.
int IndexValue(const std::string& text, const std::string& setting) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Text without a number and numbers too big for int end up here. value is still 0, so the
        // check below throws even for an empty text, where used equals the size.
        used = 0;
    }
    if (used != text.size() || value < 1)
        throw std::runtime_error("--set " + setting + ": wrong index " + text);
    return value;
}

// Splits at the first equals sign, so the value may hold further ones or be empty: A[2][3]=x=y
// gives name A, row 2, column 3 and value x=y.
Setting ParseSetting(const std::string& text) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw std::runtime_error("--set " + text + ": NAME=VALUE expected");
    Setting setting;
    setting.value = text.substr(equals + 1);
    std::string target = text.substr(0, equals);
    const size_t bracket = target.find('[');
    // Without a bracket, find returns npos and substr takes the whole target.
    setting.name = target.substr(0, bracket);
    if (bracket != std::string::npos) {
        std::string rest = target.substr(bracket);
        std::vector<int> indices;
        // Each round takes one bracket pair off the front; a third pair, a missing closing bracket
        // or text after a pair throws. rest starts with an opening bracket, so the loop runs at
        // least once and indices[0] exists below.
        while (!rest.empty()) {
            const size_t close = rest.find(']');
            if (rest[0] != '[' || close == std::string::npos || indices.size() == 2)
                throw std::runtime_error("--set " + text + ": NAME[row] or NAME[row][column] expected");
            indices.push_back(IndexValue(rest.substr(1, close - 1), text));
            rest = rest.substr(close + 1);
        }
        setting.row = indices[0];
        if (indices.size() == 2) setting.column = indices[1];
    }
    return setting;
}

// A Boolean parameter takes TRUE and FALSE as 1 and 0, and plain numbers too. Apply sends text
// parameters another way, so their type needs no case here.
double NumberValue(const Setting& setting, const host::Parameter& parameter) {
    const std::string upper = gdl::UpperCase(setting.value);
    if (parameter.type == APIParT_Boolean && (upper == "TRUE" || upper == "FALSE")) return upper == "TRUE";
    size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(setting.value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it can't use, so 1.5m leaves used at 3 against a size of
    // 4. It also reads inf and nan, hence the test for a finite value.
    if (used != setting.value.size() || !std::isfinite(value))
        throw std::runtime_error("--set " + setting.name + ": " + setting.value + " is not a number");
    return value;
}

// Finds the parameter by name, ignoring case, and changes it in place. A plain parameter refuses
// an index and an array needs one, so no entry is guessed; the column may be left out only when
// the array has a single column.
void Apply(const Setting& setting, std::vector<host::Parameter>& params) {
    const auto found = std::find_if(params.begin(), params.end(), [&](const host::Parameter& p) {
        return gdl::UpperCase(p.name) == gdl::UpperCase(setting.name);
    });
    if (found == params.end())
        throw std::runtime_error("--set " + setting.name + ": the part has no such parameter");
    host::Parameter& parameter = *found;
    const bool text = parameter.type == APIParT_CString;
    if (!parameter.isArray) {
        if (setting.row != 0) throw std::runtime_error("--set " + setting.name + ": not an array parameter");
        if (text) {
            parameter.text = gdl::ToUtf16(setting.value);
        } else {
            parameter.real = NumberValue(setting, parameter);
        }
        return;
    }
    if (setting.row == 0) throw std::runtime_error("--set " + setting.name + ": give the entry as NAME[row]");
    // A dim2 of 0 counts as one column, so the same row arithmetic also serves a simple list.
    const int columns = std::max(parameter.dim2, 1);
    const int column = setting.column == 0 ? 1 : setting.column;
    if (setting.column == 0 && columns > 1)
        throw std::runtime_error("--set " + setting.name + ": give the entry as NAME[row][column]");
    if (setting.row > parameter.dim1 || column > columns)
        throw std::runtime_error("--set " + setting.name + ": entry out of range, the array has " +
                                 std::to_string(parameter.dim1) + " x " + std::to_string(columns) +
                                 " values");
    // Entries lie row after row: with 3 columns, [2][3] gives (2 - 1) * 3 + 2 = 5, the sixth
    // value. The range check above must come first, since the index alone can't show a column that
    // runs into the next row.
    const size_t at = static_cast<size_t>(setting.row - 1) * columns + (column - 1);
    if (text) {
        // The stored values may be fewer than the declared dimensions. The vector grows just
        // enough to hold this entry, and the new ones before it get default values.
        if (parameter.texts.size() <= at) parameter.texts.resize(at + 1);
        parameter.texts[at] = gdl::ToUtf16(setting.value);
    } else {
        if (parameter.reals.size() <= at) parameter.reals.resize(at + 1);
        parameter.reals[at] = NumberValue(setting, parameter);
    }
}

// A text's height in model units at the drawing scale the part is drawn at.
double ModelHeight(const gdl::Text2& text) {
    // A text with modelSize set skips the scale, so size 250 gives 0.25; for the others a scale of
    // 50 would turn size 2.5 into 0.125. The scale comes from fresh Globals, which fits because
    // RunDrawCommand changes only the context in its own; if it ever sets a scale, that value has
    // to be passed in here.
    return text.style.size * (text.modelSize ? 1.0 : gdl::Globals{}.scale) / 1000.0;
}

json Xy(const gdl::Point2& p) {
    return json::array({p.x, p.y});
}

const char* RoleName(gdl::HotspotRole role) {
    switch (role) {
    case gdl::HotspotRole::Base:
        return "base";
    case gdl::HotspotRole::Moving:
        return "moving";
    case gdl::HotspotRole::Reference:
        return "reference";
    default:
        return "plain";
    }
}

// Writes the drawing in model units, one array for each kind of element. The arrays are created
// first, so a kind without elements shows as an empty array and not as a missing key. Hot lines
// and hidden hotspots are kept here, although DrawingSvg leaves them out.
json DrawingJson(const gdl::Drawing2D& drawing) {
    json out = {{"lines", json::array()}, {"arcs", json::array()},     {"polygons", json::array()},
                {"texts", json::array()}, {"hotspots", json::array()}, {"errors", json::array()}};
    for (const gdl::Line2& line : drawing.lines)
        out["lines"].push_back({{"from", Xy(line.from)},
                                {"to", Xy(line.to)},
                                {"pen", line.pen},
                                {"hot", line.hot},
                                {"drawIndex", line.drawIndex}});
    for (const gdl::Arc2& arc : drawing.arcs)
        out["arcs"].push_back({{"center", Xy(arc.center)},
                               {"radius", arc.radius},
                               {"from", arc.fromDegrees},
                               {"to", arc.toDegrees},
                               {"pen", arc.pen},
                               {"drawIndex", arc.drawIndex}});
    for (const gdl::Polygon2& polygon : drawing.polygons) {
        json contours = json::array();
        for (const auto& contour : polygon.contours) {
            json points = json::array();
            for (const gdl::Point2& p : contour)
                points.push_back(Xy(p));
            contours.push_back(points);
        }
        // The first contour is the outline and the rest are holes: three contours give one list of
        // points and two holes. Pen or fill is written as 0 when the outline or the filling is
        // switched off.
        out["polygons"].push_back(
            {{"points", contours.empty() ? json::array() : contours[0]},
             {"holes", contours.size() > 1 ? json(std::vector<json>(contours.begin() + 1, contours.end()))
                                           : json::array()},
             {"pen", polygon.contour ? polygon.pen : 0},
             {"fill", polygon.filled ? polygon.fillPen : 0},
             {"fillType", polygon.fillType},
             {"background", polygon.backgroundPen},
             {"drawIndex", polygon.drawIndex}});
    }
    for (const gdl::Text2& text : drawing.texts)
        out["texts"].push_back({{"pos", Xy(text.at)},
                                {"text", text.text},
                                {"style", text.style.name},
                                {"font", text.style.font},
                                {"size", text.style.size},
                                {"height", ModelHeight(text)},
                                {"anchor", text.style.anchor},
                                {"styleBits", text.style.styleBits},
                                {"angle", text.angleDegrees},
                                {"pen", text.pen},
                                {"drawIndex", text.drawIndex}});
    for (const gdl::Hotspot2& hotspot : drawing.hotspots) {
        json item = {{"pos", Xy(hotspot.at)}, {"id", hotspot.id}};
        // Role, row, column and hidden are written only for a hotspot tied to a parameter, so
        // readers of the JSON must expect them to be absent.
        if (!hotspot.parameter.empty()) {
            item["role"] = RoleName(hotspot.role);
            item["parameter"] = hotspot.parameter;
            item["row"] = hotspot.row;
            item["column"] = hotspot.column;
            item["hidden"] = hotspot.hidden;
        }
        out["hotspots"].push_back(item);
    }
    if (drawing.error) out["errors"].push_back(drawing.error->Text());
    out["messages"] = drawing.messages;
    return out;
}

// ---- SVG: y up in the model, down on the screen; 100 pixels a model unit.
struct Frame {
    // The unit square is what an empty drawing gets, so that the picture still has a size.
    double minX = 0, minY = 0, maxX = 1, maxY = 1;
    double X(double x) const { return (x - minX) * 100.0 + 20.0; }
    // Subtracting from maxY turns the axis over: with maxY 2, y 2 lands at pixel 20 and y 0 at
    // 220.
    double Y(double y) const { return (maxY - y) * 100.0 + 20.0; }
};

// Measures the drawing before any markup is made, because each pixel position depends on the
// bounds. An arc counts with the square around its full circle, even when it is a short piece, and
// a text with its anchor point alone, so letters don't widen the frame. Hot lines and hidden
// hotspots count too, though the SVG doesn't show them.
Frame FrameOf(const gdl::Drawing2D& d) {
    std::vector<gdl::Point2> points;
    for (const auto& l : d.lines)
        points.insert(points.end(), {l.from, l.to});
    for (const auto& a : d.arcs) {
        // Two opposite corners are enough to stretch the bounds over the whole circle.
        points.push_back({a.center.x - a.radius, a.center.y - a.radius});
        points.push_back({a.center.x + a.radius, a.center.y + a.radius});
    }
    for (const auto& p : d.polygons)
        for (const auto& c : p.contours)
            points.insert(points.end(), c.begin(), c.end());
    for (const auto& t : d.texts)
        points.push_back(t.at);
    for (const auto& h : d.hotspots)
        points.push_back(h.at);
    Frame frame;
    if (points.empty()) return frame;
    frame.minX = frame.maxX = points[0].x;
    frame.minY = frame.maxY = points[0].y;
    for (const auto& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        frame.minX = std::min(frame.minX, p.x);
        frame.maxX = std::max(frame.maxX, p.x);
        frame.minY = std::min(frame.minY, p.y);
        frame.maxY = std::max(frame.maxY, p.y);
    }
    return frame;
}

// Pens above 8 go round the nine colours again: pen 10 gives index 1, the same as pen 1. Pens of 0
// and below give white, and that test also keeps a negative remainder from reaching the table.
std::string Colour(int pen) {
    static const char* const colours[] = {"#000000", "#1f3fbf", "#bf1f1f", "#1f8f3f", "#8f3fbf",
                                          "#bf7f1f", "#3f3f3f", "#1f8fbf", "#7f7f7f"};
    if (pen <= 0) return "#ffffff";
    return colours[pen % 9];
}

// The anchor's column and row (1 top left ... 9 bottom right) as SVG's alignment.
std::string AnchorAttributes(int anchor) {
    // Anchor 6 gives index 5: column 5 % 3 = 2 is "end" and row 5 / 3 = 1 is "central". Clamping
    // keeps both lookups inside their tables.
    const int index = std::clamp(anchor, 1, 9) - 1;
    static const char* const horizontal[] = {"start", "middle", "end"};
    static const char* const vertical[] = {"hanging", "central", "alphabetic"};
    return std::string("text-anchor=\"") + horizontal[index % 3] + "\" dominant-baseline=\"" +
           vertical[index / 3] + "\"";
}

// Makes the markup of each element first and writes it only after sorting, since SVG paints in
// document order and later elements cover earlier ones. Hotspot squares skip the sort and come
// last, so they lie on top.
std::string DrawingSvg(const gdl::Drawing2D& d) {
    const Frame f = FrameOf(d);
    std::ostringstream svg;
    // X(maxX) already holds the left margin of 20, and the added 20 is the right one: a drawing 3
    // units wide gives 300 + 20 + 20 = 340 pixels. The height works the same way from minY, the
    // lowest point on the screen.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << f.X(f.maxX) + 20 << "\" height=\""
        << f.Y(f.minY) + 20 << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // In the host's drawing order: by drawing index, then as drawn.
    struct Item {
        int drawIndex, order;
        std::string markup;
    };
    std::vector<Item> items;
    for (const auto& l : d.lines) {
        if (l.hot) continue;
        std::ostringstream m;
        m << "<line x1=\"" << f.X(l.from.x) << "\" y1=\"" << f.Y(l.from.y) << "\" x2=\"" << f.X(l.to.x)
          << "\" y2=\"" << f.Y(l.to.y) << "\" stroke=\"" << Colour(l.pen) << "\" stroke-width=\"1\"/>";
        items.push_back({l.drawIndex, l.order, m.str()});
    }
    for (const auto& a : d.arcs) {
        std::ostringstream m;
        const double sweep = a.toDegrees - a.fromDegrees;
        // A full circle needs its own element, because an SVG arc that ends where it starts draws
        // nothing. The tolerance catches rounded sums such as 359.9999999999.
        if (sweep >= 360.0 - 1e-9) {
            m << "<circle cx=\"" << f.X(a.center.x) << "\" cy=\"" << f.Y(a.center.y) << "\" r=\""
              << a.radius * 100 << "\" fill=\"none\" stroke=\"" << Colour(a.pen) << "\"/>";
        } else {
            // The large-arc flag is 1 for sweeps over 180 degrees, so 270 takes the long way
            // round. The flag after it stays 0, counterclockwise on the screen, which is how
            // growing model angles turn once Y has flipped the axis.
            const double r0 = a.fromDegrees * M_PI / 180, r1 = a.toDegrees * M_PI / 180;
            m << "<path d=\"M " << f.X(a.center.x + a.radius * std::cos(r0)) << " "
              << f.Y(a.center.y + a.radius * std::sin(r0)) << " A " << a.radius * 100 << " " << a.radius * 100
              << " 0 " << (sweep > 180 ? 1 : 0) << " 0 " << f.X(a.center.x + a.radius * std::cos(r1)) << " "
              << f.Y(a.center.y + a.radius * std::sin(r1)) << "\" fill=\"none\" stroke=\"" << Colour(a.pen)
              << "\"/>";
        }
        items.push_back({a.drawIndex, a.order, m.str()});
    }
    for (const auto& p : d.polygons) {
        std::ostringstream m;
        // The contours share one path, so that the even-odd rule can cut out the holes whichever
        // way their points run.
        m << "<path d=\"";
        for (const auto& c : p.contours) {
            for (size_t i = 0; i < c.size(); ++i)
                m << (i == 0 ? "M " : " L ") << f.X(c[i].x) << " " << f.Y(c[i].y);
            m << " Z ";
        }
        const std::string fill = p.filled ? Colour(p.fillPen) : "none";
        m << "\" fill-rule=\"evenodd\" fill=\"" << fill << "\" fill-opacity=\"0.25\" stroke=\""
          << (p.contour ? Colour(p.pen) : "none") << "\"/>";
        items.push_back({p.drawIndex, p.order, m.str()});
    }
    for (const auto& t : d.texts) {
        std::ostringstream m;
        // A height of 0.125 model units becomes 12.5 pixels; anything below one pixel is raised to
        // 1.
        const double size = std::max(1.0, ModelHeight(t) * 100.0);
        // Font and text go through XmlText because a character such as an ampersand would break
        // the markup. The angle changes sign because SVG turns clockwise for positive values, and
        // the turn is made about the text's own anchor point.
        m << "<text x=\"" << f.X(t.at.x) << "\" y=\"" << f.Y(t.at.y) << "\" font-family=\""
          << session::XmlText(t.style.font) << "\" font-size=\"" << size << "\" "
          << AnchorAttributes(t.style.anchor) << " fill=\"" << Colour(t.pen) << "\" transform=\"rotate("
          << -t.angleDegrees << " " << f.X(t.at.x) << " " << f.Y(t.at.y) << ")\">" << session::XmlText(t.text)
          << "</text>";
        items.push_back({t.drawIndex, t.order, m.str()});
    }
    // The items were gathered kind by kind, so order has to restore the sequence across kinds: at
    // the same drawIndex, a text with order 3 goes before a line with order 7.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.drawIndex != b.drawIndex ? a.drawIndex < b.drawIndex : a.order < b.order;
    });
    for (const Item& item : items)
        svg << item.markup << "\n";
    for (const auto& h : d.hotspots) {
        if (h.hidden) continue;
        // The square is 4 pixels wide, so taking off 2 centres it on the point.
        svg << "<rect x=\"" << f.X(h.at.x) - 2 << "\" y=\"" << f.Y(h.at.y) - 2
            << "\" width=\"4\" height=\"4\" fill=\"none\" stroke=\"#d04000\"/>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

// Returns a reference into parts, so the vector must outlive its use; RunDrawCommand keeps it for
// the whole try block. The GUIDs are compared without regard to case, and the first match wins.
const host::LibPartRecord& FindPart(const std::vector<host::LibPartRecord>& parts, const std::string& guid) {
    for (const host::LibPartRecord& part : parts)
        if (gdl::UpperCase(host::MainGuidText(part.uniqueId)) == gdl::UpperCase(guid)) return part;
    throw std::runtime_error("the library has no part " + guid);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // A file that could not be opened is caught here as well, since writing to it leaves the
    // stream in a failed state.
    if (!file) throw std::runtime_error("can't write " + path.string());
}

} // namespace

int RunDrawCommand(const DrawOptions& options) {
    try {
        const std::vector<host::LibPartRecord> parts = host::ReadLibraryFile(options.library);
        const host::LibPartRecord& part = FindPart(parts, options.part);
        std::vector<host::Parameter> params = part.params;
        // The settings apply in the order given, so the last one for the same entry wins. params
        // is a copy, and the record in parts stays as it was read.
        for (const std::string& text : options.settings)
            Apply(ParseSetting(text), params);
        gdl::Globals globals;
        globals.context = options.context;
        // Only 3 selects the 3D script; other values fall to the 2D script, and main lets just 2
        // and 3 through.
        const gdl::Drawing2D drawing = options.context == 3 ? gdl::TopView(gdl::Run3D(part, params, globals))
                                                            : gdl::Run2D(part, params, globals);
        std::filesystem::create_directories(options.outFolder);
        const std::filesystem::path folder(options.outFolder);
        // Both files are written before the error is looked at, so a failing script still leaves
        // them behind, with the error text in the JSON.
        WriteFile(folder / "drawing.json", DrawingJson(drawing).dump(1) + "\n");
        WriteFile(folder / "drawing.svg", DrawingSvg(drawing));
        if (drawing.error) {
            std::cerr << "vardel-host: draw: " << drawing.error->Text() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "vardel-host: draw: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace tools
