// API ready
// The stand-in's runtime for library-part scripts (GDL): runs a part's
// master script followed by one of its other scripts on a parameter list and
// the host's globals, and hands back what the script produced as plain
// values. A script error stops the run and comes back as a ScriptError; the
// runtime never throws at its callers. docs/gdl.md lists the language.
#pragma once

#include "Project.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gdl {

enum class ScriptKind { Master, TwoD, ThreeD, Parameter, Interface };

// "master", "2d", "3d", "parameter", "interface": the names a library file uses.
const char* ScriptName(ScriptKind kind);

struct ScriptError {
    std::string script; // ScriptName of the script that failed
    int line = 0;       // from 1
    std::string message;

    // "script line: message", the form of drawing.json's errors.
    std::string Text() const;
};

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A text style as DEFINE STYLE gives it.
struct TextStyle {
    std::string name;
    std::string font = "Arial";
    double size = 2.5; // on paper, millimetres
    int anchor = 1;    // 1..9 by rows from the top: 1 top left, 5 centre, 8 bottom centre
    int styleBits =
        0; // bold 1, italic 2, underline 4, outline 8, shadow 16, superscript 32, subscript 64, strikeout 128
};

// What the host tells the scripts (its global variables and request services).
struct Globals {
    int context = 2;              // GLOB_CONTEXT: editor 1, plan 2, 3D 3, section 4, settings dialog 5
    double scale = 100.0;         // GLOB_SCALE
    double objectRotation = 0;    // SYMB_ROTANGLE, degrees
    bool objectMirrored = false;  // SYMB_MIRRORED
    double viewRotation = 0;      // REQUEST("View_Rotangle")
    Point3 eye{0.0, -10.0, 10.0}; // GLOB_EYEPOS_X/Y/Z
    Point3 target{0.0, 0.0, 0.0}; // GLOB_TARGPOS_X/Y/Z
    std::string changedParameter; // GLOB_MODPAR_NAME
    int buttonId = 0;             // GLOB_UI_BUTTON_ID
    bool firstOccasion = true;    // APPLICATION_QUERY("parameter_script", "firstoccasion_in_progress")
    std::vector<std::string> fonts{"Arial", "Courier New", "Times New Roman"}; // REQUEST("FONTNAMES_LIST")
    std::string programName = "ARCHICAD";                                      // REQUEST("Name_of_program")
    // REQUEST("Height_of_style"): the height of a style's text in paper
    // millimetres; by default the style's size.
    std::function<double(const TextStyle&)> styleHeight;
    // Statements a run may take before it stops with "step limit exceeded".
    long long stepLimit = 2'000'000;
};

// ---- 2D output. Every coordinate is in the part's own model coordinates,
// after the script's transformations. `order` counts the primitives of a
// run in the order they were drawn; the host draws by (drawIndex, order).
struct Line2 {
    Point2 from, to;
    int pen = 1;
    int drawIndex = 0;
    int order = 0;
    bool hot = false; // a HOTLINE2: only the cursor snaps to it
};

struct Arc2 {
    Point2 center;
    double radius = 0.0;
    double fromDegrees = 0.0; // counter-clockwise from `fromDegrees` to `toDegrees`
    double toDegrees = 360.0; // a circle runs 0 to 360
    int pen = 1;
    int drawIndex = 0;
    int order = 0;
};

struct Polygon2 {
    std::vector<std::vector<Point2>> contours;  // outer contour first, then holes; first vertex not repeated
    std::vector<std::vector<bool>> edgeVisible; // per contour, per vertex: the edge from it to the next
    int pen = 1;                                // the contour's pen
    int fillType = 0;                           // FILL
    int fillPen = 0;
    int backgroundPen = 0; // 0 transparent, -1 the window's background
    bool contour = true;   // frame_fill bit 1
    bool filled = false;   // frame_fill bit 2
    int drawIndex = 0;
    int order = 0;
};

struct Text2 {
    Point2 at;
    std::string text; // UTF-8
    TextStyle style;
    double angleDegrees = 0.0; // on the plan, counter-clockwise
    int pen = 1;
    bool modelSize = false; // a 3D top view's text: its size is in model millimetres, not on paper
    int drawIndex = 0;
    int order = 0;
};

enum class HotspotRole { Plain, Base, Moving, Reference };

struct Hotspot2 {
    Point2 at;
    int id = 0;
    HotspotRole role = HotspotRole::Plain;
    bool hidden = false;   // flag 128
    std::string parameter; // the edited parameter, empty for a plain hotspot
    int row = 0;           // its entry from 1 (0 for a scalar)
    int column = 0;        // its column from 1 in a two-dimensional array (0 otherwise)
    int order = 0;
};

struct Drawing2D {
    std::vector<Line2> lines;
    std::vector<Arc2> arcs;
    std::vector<Polygon2> polygons;
    std::vector<Text2> texts;
    std::vector<Hotspot2> hotspots;
    std::vector<std::string> messages; // PRINT
    std::optional<ScriptError> error;
};

// ---- 3D output, in the part's own model coordinates.
struct Line3 {
    Point3 from, to;
    int pen = 1;
};

struct Polygon3 {
    std::vector<Point3> points;
    std::vector<bool> edgeVisible; // the edge from each vertex to the next
    int pen = 1;
    int material = 0;
};

struct Text3 {
    Point3 at;
    Point3 xAxis{1.0, 0.0, 0.0}; // the text's baseline direction in model space, unit length
    Point3 yAxis{0.0, 1.0, 0.0}; // its up direction
    std::string text;
    TextStyle style;
    int pen = 1;
    int material = 0;
};

struct Hotspot3 {
    Point3 at;
    int id = 0;
    HotspotRole role = HotspotRole::Plain;
    bool hidden = false;
    std::string parameter;
    int row = 0;
    int column = 0;
};

struct Model3D {
    std::vector<Line3> lines;
    std::vector<Polygon3> polygons;
    std::vector<Text3> texts;
    std::vector<Hotspot3> hotspots;
    std::vector<std::string> messages;
    std::optional<ScriptError> error;
};

// ---- The parameter script's results.
struct Value {
    bool isText = false;
    double number = 0.0;
    std::string text; // UTF-8
};

struct ValueRange {
    std::optional<double> lower, upper; // none: open on that side
    bool lowerIncluded = true;
    bool upperIncluded = true;
    double step = 0.0; // 0: any value
};

// A VALUES list of a parameter (or of one entry of an array parameter).
struct ValueList {
    std::string parameter;
    int row = 0, column = 0; // VALUES{2} of one entry; 0 for the whole parameter
    std::vector<Value> values;
    std::vector<std::string> descriptions; // VALUES{2}: one per value
    std::vector<ValueRange> ranges;
    bool custom = false; // CUSTOM: other values allowed
};

struct ParameterRun {
    std::vector<host::Parameter> params; // the input with the script's writes
    std::vector<std::string> written;    // the names written with PARAMETERS, each once, in order
    std::vector<ValueList> valueLists;   // the last list of each parameter (entry)
    std::vector<std::string> hidden;     // HIDEPARAMETER
    std::vector<std::string> locked;     // LOCK
    std::vector<std::string> messages;
    std::optional<ScriptError> error; // on an error `params` is the input unchanged
};

// ---- The interface script's dialog.
// Toggle: a push check button (UI_PICT_PUSHCHECKBUTTON, UI_PUSHCHECKBUTTON) bound to a parameter.
enum class UiKind { InField, OutField, Button, Picture, Separator, GroupBox, Toggle };
enum class UiButtonKind { Function, Next, Prev, Link };

// One image cell of a UI_INFIELD{2,3,4}: its picture index in the strip, text and value.
struct UiCell {
    int image = 0;
    std::string text;
    std::optional<Value> value; // {3} and {4}: the value it stands for; {2}: from the VALUES list
};

struct UiItem {
    UiKind kind = UiKind::OutField;
    int page = 0; // the UI_PAGE it is on; 0 before any
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    // InField: the bound parameter with its kind and entry.
    std::string parameter;
    API_AddParID parameterType = APIParT_RealNum;
    int row = 0, column = 0;
    int variant = 0;     // 0 for UI_INFIELD, 2 to 4 for UI_INFIELD{n}
    int method = 0;      // UI_INFIELD{n}'s control type (docs/gdl.md)
    std::string picture; // the picture's name, or its embedded index as text
    int images = 0, rows = 0;
    std::vector<UiCell> cells;
    std::vector<ValueList> valueList; // the parameter's VALUES, when one was given
    // OutField, Button, GroupBox: the text; OutField flags.
    std::string text;
    int flags = 0;
    UiButtonKind buttonKind = UiButtonKind::Function;
    int buttonId = 0;
    std::string tooltip;
    int styleSize = 0; // UI_STYLE in force: 0 large, 1 small, 2 extra small
    int styleBits = 0; // bold 1, italic 2, underline 4
    Point2 to;         // Separator: its end
};

struct UiPageInfo {
    int number = 0;
    int parent = -1;
    std::string title;
    std::string picture;
};

struct UiDialog {
    std::string title;
    double width = 0.0, height = 0.0;
    std::vector<UiPageInfo> pages;
    std::vector<UiItem> items; // in the order of the script
    std::vector<std::string> messages;
    std::optional<ScriptError> error;
};

// Runs the master and 2D script.
Drawing2D Run2D(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                const Globals& globals);

// Runs the master and 3D script.
Model3D Run3D(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
              const Globals& globals);

// The top view of the 3D script's model in plan (what PROJECT2 3, 270, 2
// gives): lines and polygon edges as lines, polygons with their fill,
// texts at their projected place, hotspots with their roles.
Drawing2D TopView(const Model3D& model);

// Runs the master and parameter script; `globals.changedParameter` names
// the parameter the user changed.
ParameterRun RunParameterScript(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                                const Globals& globals);

// Runs the master and interface script. `valueLists` (the parameter
// script's) fill UI_INFIELD{2} cells and tell each field its pop-up.
UiDialog RunInterfaceScript(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                            const Globals& globals, const std::vector<ValueList>& valueLists = {});

} // namespace gdl
