// A session file (*.session.json): the project, the host version and the
// user's actions one after the other (docs/session.md).
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace session {

// A malformed or impossible session: one line naming the file, the step and
// what is wrong.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parameter value as a session gives it: a number, a text, or rows.
struct ParamValue {
    std::variant<double, std::string> scalar;
    bool isArray = false;
    std::vector<std::vector<std::variant<double, std::string>>> rows;
};

// An element named by its id, or by a query that must match exactly one.
struct ElementRef {
    std::string id;      // empty for a query
    std::string libpart; // main GUID text of the query
    std::map<std::string, ParamValue> params;
};

struct DialogActionStep {
    enum Kind { Click, Set, SetText, Select, ListClick, Close } kind = Click;
    int item = 0;
    double value = 0.0;
    std::string text;
    int row = 0;
    int x = 0; // listClick: the place in the row, from its top left corner
    int y = 0;
};

struct DialogStep {
    int dialogId = 0;
    std::vector<DialogActionStep> actions;
};

struct PointStep {
    std::vector<std::pair<double, double>> moves;
    std::optional<std::pair<double, double>> click;
    bool cancel = false;
};

struct MenuStep {
    std::string command; // "Place Rooftile", ...
    int menuId = 0;
    std::vector<DialogStep> dialogs;
    std::vector<int> alerts;
    std::vector<PointStep> points;
};

struct SelectStep {
    bool all = false;
    std::vector<ElementRef> elements;
};

struct PaletteStep {
    bool finalize = false; // else close by the close box
};

struct MoveStep {
    ElementRef element;
    double dx = 0.0, dy = 0.0, dz = 0.0;
};

struct RotateStep {
    ElementRef element;
    double radians = 0.0;
};

struct MirrorStep {
    ElementRef element;
};

struct DeleteStep {
    ElementRef element;
};

struct CopyStep {
    ElementRef element;
};

struct SetParameterStep {
    ElementRef element;
    std::string name;
    std::vector<int> index; // from 1: empty, [row] or [row, column]
    ParamValue value;
};

struct CurrentStoryStep {
    int index = 0;
};

struct UndoStep {
    int count = 1;
};

struct FailStep {
    std::string call;
    int nth = 0;
    int code = 0;
};

struct ClearFaultStep {};

struct PlaceStep {
    std::string libpart; // main GUID text
    double x = 0.0, y = 0.0;
    double level = 0.0;
    double angle = 0.0;
    std::map<std::string, ParamValue> params;
};

struct RemoveLibraryStep {
    std::string name; // the library file's name, e.g. "VardelTmp.lib"
};

// A drag of an object's editable hotspot: named by the edge definer's edge
// and handle, or by the moving hotspot's identifier. It ends at a distance
// from its base point along its reference direction, or at a plan point.
struct DragStep {
    enum Handle { Palette, Choice, ById } handle = ById;
    ElementRef element;
    int edge = 0; // from 1; Palette and Choice
    int hotspotId = 0;
    std::optional<double> distance;
    std::optional<std::pair<double, double>> point;
};

// What the user does in an object's settings dialog. Fields are named by
// their parameter, buttons by their identifier or their text.
struct SettingsActionStep {
    enum Kind { ClickId, ClickText, Set, SetText, Select, Close } kind = ClickId;
    int buttonId = 0;
    std::string name; // the parameter, or the button's text
    double value = 0.0;
    std::string text;
    int row = 0;
};

// The plan as it stands at this step, written as <name>.svg beside plan.svg.
struct SnapshotStep {
    std::string name; // letters, digits, '-' and '_'
};

struct SettingsStep {
    ElementRef element;
    std::vector<SettingsActionStep> actions;
};

using StepAction =
    std::variant<SelectStep, MenuStep, PaletteStep, MoveStep, RotateStep, MirrorStep, DeleteStep, CopyStep,
                 SetParameterStep, CurrentStoryStep, UndoStep, FailStep, ClearFaultStep, PlaceStep,
                 RemoveLibraryStep, DragStep, SettingsStep, SnapshotStep>;

struct Step {
    int number = 0;   // from 1
    std::string kind; // the step's key, as errors name it
    StepAction action;
};

struct Session {
    std::string file;        // the session file as given
    std::string projectPath; // resolved against the session file's folder
    int hostVersion = 22;
    std::optional<std::string> addOnFolder; // resolved likewise
    std::vector<Step> steps;
};

// The menu commands by their menu string-list id.
int MenuIdOf(const std::string& command); // 0 when unknown

// Reads a session; throws SessionError naming the file, the step and what is
// wrong. Paths are resolved against the session file's folder.
Session ParseSession(const std::string& text, const std::string& fileName);
Session LoadSessionFile(const std::string& path);

// "session.json: step 3 (menu): what".
std::string StepPlace(const std::string& file, const Step& step);

} // namespace session
