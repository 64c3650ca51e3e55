/*
 * Turns the JSON text of a session into a Session and stops with a SessionError at the first thing
 * it can't accept. Control goes from loading to parsing to ReadSession, which finds each step's
 * kind and has ReadStepAction pass the step to the reader for that kind. A Place goes down with
 * the values and grows by a member name at each level, so the reader that fails can tell the whole
 * way to the value. Objects are checked for unknown members, so a misspelt optional member is an
 * error and not silently a default.
 */
#include "Session.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace session {

namespace {

using Json = nlohmann::json;

struct MenuCommand {
    const char* name;
    int menuId;
};

// MenuIdOf searches this table by exact name, case included. No entry may have the id 0, which
// stands for an unknown command.
constexpr MenuCommand kMenuCommands[] = {
    {"Place Rooftile", 32500},
    {"Place Accessories", 32501},
    {"Delete Accessories", 32502},
    {"Cutting Loss", 32503},
};

// Where a value stands, for the one error line.
class Place {
public:
    explicit Place(std::string prefix) : prefix(std::move(prefix)) {}
    // Because this never returns, readers can end on a failure without a return value, as
    // ReadPalette and ReadStepAction do.
    [[noreturn]] void Fail(const std::string& what) const { throw SessionError(prefix + what); }
    // Gives a new Place and leaves this one as it is, so one Place serves all members of an
    // object. From "a.json: step 2 (move): " the member "by" gives "a.json: step 2 (move): by: ".
    Place In(const std::string& member) const { return Place(prefix + member + ": "); }

private:
    // Ends with ": " already, so Fail can add its text directly.
    std::string prefix;
};

// The result refers into the parsed document and is valid only as long as that document lives;
// ParseSession keeps it until reading is done. A member that is present but null counts as found
// and is left to the type check of the caller.
const Json& Member(const Json& object, const char* key, const Place& at) {
    if (!object.is_object()) at.Fail("expected an object");
    auto it = object.find(key);
    if (it == object.end()) at.Fail(std::string("missing \"") + key + "\"");
    return *it;
}

// Refuses extra members only; a required one that is absent is found by Member. It also makes sure
// that the value is an object, which the readers rely on when they look up members afterwards.
void ExpectOnly(const Json& object, std::initializer_list<const char*> keys, const Place& at) {
    if (!object.is_object()) at.Fail("expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys)
            known = known || it.key() == key;
        if (!known) at.Fail("unknown member \"" + it.key() + "\"");
    }
}

// Whole numbers are taken too and become doubles. Text such as "5" is refused, not converted.
double Number(const Json& value, const Place& at) {
    if (!value.is_number()) at.Fail("expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number)) at.Fail("expected a finite number");
    return number;
}

// Both bounds are inclusive. They must fit an int, as the result is cast to one, and max must not
// be negative, as it is compared as an unsigned number. A number written as 3.0 is refused,
// because JSON reads it as floating point.
int Integer(const Json& value, long long min, long long max, const Place& at) {
    if (!value.is_number_integer()) at.Fail("expected a whole number");
    long long number = 0;
    // Large unsigned values are compared before the conversion to a signed type. Otherwise
    // 18446744073709551615 would turn into -1, which a dialog's "click" accepts as an item.
    if (value.is_number_unsigned()) {
        const unsigned long long u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(max))
            at.Fail("expected a number up to " + std::to_string(max));
        number = static_cast<long long>(u);
    } else {
        number = value.get<long long>();
    }
    if (number < min || number > max)
        at.Fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(number);
}

std::string Text(const Json& value, const Place& at) {
    if (!value.is_string()) at.Fail("expected a text");
    return value.get<std::string>();
}

const Json& Array(const Json& value, const Place& at) {
    if (!value.is_array()) at.Fail("expected a list");
    return value;
}

// The coordinates share the Place of the point, so an error names the point and not which of the
// two numbers is wrong.
std::pair<double, double> PlanPoint(const Json& value, const Place& at) {
    if (!value.is_array() || value.size() != 2) at.Fail("expected a point [x, y]");
    return {Number(value[0], at), Number(value[1], at)};
}

// Booleans become 1.0 or 0.0, since a parameter value holds only numbers and texts. Null, lists
// and objects end in Number, which refuses them.
std::variant<double, std::string> ScalarValue(const Json& value, const Place& at) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    return Number(value, at);
}

// A list must hold rows, even for a single row or column: [[1, 2]] is one row of two and [[1],
// [2]] two rows of one, while [1, 2] is refused. Texts and numbers may be mixed among the cells.
ParamValue ReadParamValue(const Json& value, const Place& at) {
    ParamValue param;
    if (!value.is_array()) {
        param.scalar = ScalarValue(value, at);
        return param;
    }
    param.isArray = true;
    if (value.empty()) at.Fail("expected at least one row");
    for (const Json& row : value) {
        if (!row.is_array() || row.empty()) at.Fail("expected rows: a list of non-empty lists");
        // The first row sets the length, and the list is known not to be empty here. [[1, 2], [3]]
        // therefore fails at its second row, and a finished array is always rectangular.
        if (row.size() != value[0].size()) at.Fail("rows of different lengths");
        std::vector<std::variant<double, std::string>> cells;
        for (const Json& cell : row)
            cells.push_back(ScalarValue(cell, at));
        param.rows.push_back(std::move(cells));
    }
    return param;
}

// The parameter's own name is added to the Place, so an error in one of many values tells which it
// is.
std::map<std::string, ParamValue> ReadParams(const Json& value, const Place& at) {
    if (!value.is_object()) at.Fail("expected an object of parameter values");
    std::map<std::string, ParamValue> params;
    for (auto it = value.begin(); it != value.end(); ++it)
        params[it.key()] = ReadParamValue(it.value(), at.In(it.key()));
    return params;
}

// A string gives an id, an object gives a query, so exactly one of id and libpart is filled on
// return. Whether the element exists, or the query matches just one, can't be known here, as no
// project is loaded.
ElementRef ReadElementRef(const Json& value, const Place& at) {
    ElementRef ref;
    if (value.is_string()) {
        ref.id = value.get<std::string>();
        if (ref.id.empty()) at.Fail("expected a non-empty element id");
        return ref;
    }
    if (!value.is_object()) at.Fail("expected an element id or a query {\"libpart\": ..., \"params\": ...}");
    ExpectOnly(value, {"libpart", "params"}, at);
    ref.libpart = Text(Member(value, "libpart", at), at.In("libpart"));
    if (ref.libpart.empty()) at.Fail("expected a library part's main GUID");
    // The const lookup by key requires that the key exists, so an optional member is always tested
    // with contains first. Without "params" the query has the library part alone.
    if (value.contains("params")) ref.params = ReadParams(value["params"], at.In("params"));
    return ref;
}

ElementRef ElementOf(const Json& body, const Place& at) {
    return ReadElementRef(Member(body, "element", at), at.In("element"));
}

// An empty list is accepted: it gives a step with no elements and all left false.
SelectStep ReadSelect(const Json& value, const Place& at) {
    SelectStep step;
    if (value.is_string()) {
        if (value.get<std::string>() != "all") at.Fail("expected \"all\" or a list of elements");
        step.all = true;
        return step;
    }
    for (const Json& item : Array(value, at))
        step.elements.push_back(ReadElementRef(item, at));
    return step;
}

// The first known key decides the kind, and ExpectOnly then refuses whatever doesn't belong to it.
// So {"click": 1, "close": true} fails at "close" instead of losing one of the two actions.
DialogActionStep ReadDialogAction(const Json& value, const Place& at) {
    DialogActionStep action;
    if (!value.is_object()) at.Fail("expected a dialog action");
    if (value.contains("click")) {
        ExpectOnly(value, {"click"}, at);
        action.kind = DialogActionStep::Click;
        // The only item number here that may go below 1: a click takes -1 and 0 as well.
        action.item = Integer(value["click"], -1, 32767, at.In("click"));
    } else if (value.contains("set")) {
        ExpectOnly(value, {"set", "value"}, at);
        action.item = Integer(value["set"], 1, 32767, at.In("set"));
        const Json& v = Member(value, "value", at);
        // The JSON type of the value picks the kind: "5" sets a text, 5 a number, and true the
        // number 1.
        if (v.is_string()) {
            action.kind = DialogActionStep::SetText;
            action.text = v.get<std::string>();
        } else {
            action.kind = DialogActionStep::Set;
            action.value = v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : Number(v, at.In("value"));
        }
    } else if (value.contains("select")) {
        ExpectOnly(value, {"select", "row"}, at);
        action.kind = DialogActionStep::Select;
        action.item = Integer(value["select"], 1, 32767, at.In("select"));
        action.row = Integer(Member(value, "row", at), 1, 32767, at.In("row"));
    } else if (value.contains("listClick")) {
        ExpectOnly(value, {"listClick", "row", "x", "y"}, at);
        action.kind = DialogActionStep::ListClick;
        action.item = Integer(value["listClick"], 1, 32767, at.In("listClick"));
        action.row = Integer(Member(value, "row", at), 1, 32767, at.In("row"));
        // The place in the row is signed, so it may lie to the left of the row's corner or above
        // it.
        action.x = Integer(Member(value, "x", at), -32768, 32767, at.In("x"));
        action.y = Integer(Member(value, "y", at), -32768, 32767, at.In("y"));
    } else if (value.contains("close")) {
        ExpectOnly(value, {"close"}, at);
        // Only the JSON value true is equal to true here; 1 and "true" are refused.
        if (value["close"] != true) at.Fail("expected \"close\": true");
        action.kind = DialogActionStep::Close;
    } else {
        at.Fail("unknown dialog action (known: click, set, select, listClick, close)");
    }
    return action;
}

// The actions are optional: without them the dialog is recorded with an empty list.
DialogStep ReadDialog(const Json& value, const Place& at) {
    ExpectOnly(value, {"dialog", "actions"}, at);
    DialogStep dialog;
    dialog.dialogId = Integer(Member(value, "dialog", at), 1, 32767, at.In("dialog"));
    // The dialog's id goes into the Place because a menu step can hold several dialogs. A wrong
    // item then reads "dialogs: dialog 500: click: ...".
    const Place actionsAt = at.In("dialog " + std::to_string(dialog.dialogId));
    if (value.contains("actions"))
        for (const Json& action : Array(value["actions"], actionsAt))
            dialog.actions.push_back(ReadDialogAction(action, actionsAt));
    return dialog;
}

// A point input either cancels or clicks. Moves are optional and keep their order, but they can't
// stand without a click, and they are refused beside "cancel".
PointStep ReadPoint(const Json& value, const Place& at) {
    PointStep point;
    if (!value.is_object()) at.Fail("expected a point input");
    if (value.contains("cancel")) {
        ExpectOnly(value, {"cancel"}, at);
        if (value["cancel"] != true) at.Fail("expected \"cancel\": true");
        point.cancel = true;
        return point;
    }
    ExpectOnly(value, {"moves", "click"}, at);
    if (value.contains("moves"))
        for (const Json& move : Array(value["moves"], at.In("moves")))
            point.moves.push_back(PlanPoint(move, at.In("moves")));
    point.click = PlanPoint(Member(value, "click", at), at.In("click"));
    return point;
}

// Takes the whole step and not just the value of "menu", because the dialogs, alerts and points
// are members beside that key. StepKind has already found the key, so it can be looked up without
// a test.
MenuStep ReadMenu(const Json& step, const Place& at) {
    ExpectOnly(step, {"menu", "dialogs", "alerts", "points"}, at);
    MenuStep menu;
    menu.command = Text(step["menu"], at);
    menu.menuId = MenuIdOf(menu.command);
    // An unknown command is refused while reading, so a misspelt name stops the session before any
    // step is run.
    if (menu.menuId == 0) at.Fail("unknown menu command \"" + menu.command + "\"");
    if (step.contains("dialogs"))
        for (const Json& dialog : Array(step["dialogs"], at.In("dialogs")))
            menu.dialogs.push_back(ReadDialog(dialog, at.In("dialogs")));
    if (step.contains("alerts"))
        for (const Json& answer : Array(step["alerts"], at.In("alerts")))
            menu.alerts.push_back(Integer(answer, 1, 3, at.In("alerts")));
    if (step.contains("points"))
        for (const Json& point : Array(step["points"], at.In("points")))
            menu.points.push_back(ReadPoint(point, at.In("points")));
    return menu;
}

// The flag in the result is true for "finalize" and false for the close box.
PaletteStep ReadPalette(const Json& value, const Place& at) {
    const std::string what = Text(value, at);
    if (what == "finalize") return PaletteStep{true};
    if (what == "close") return PaletteStep{false};
    at.Fail("expected \"finalize\" or \"close\"");
}

// With two numbers the height stays at its default: [1, 2] moves by 1, 2 and 0.
MoveStep ReadMove(const Json& body, const Place& at) {
    ExpectOnly(body, {"element", "by"}, at);
    MoveStep move;
    move.element = ElementOf(body, at);
    const Json& by = Member(body, "by", at);
    if (!by.is_array() || (by.size() != 2 && by.size() != 3))
        at.In("by").Fail("expected [dx, dy] or [dx, dy, dz]");
    move.dx = Number(by[0], at.In("by"));
    move.dy = Number(by[1], at.In("by"));
    if (by.size() == 3) move.dz = Number(by[2], at.In("by"));
    return move;
}

RotateStep ReadRotate(const Json& body, const Place& at) {
    ExpectOnly(body, {"element", "by"}, at);
    // The angle is kept as given, in radians, with no conversion and no reduction to one turn. The
    // braces evaluate in order, so a wrong element is reported before a wrong angle.
    return RotateStep{ElementOf(body, at), Number(Member(body, "by", at), at.In("by"))};
}

// An absent index leaves the list empty, which means the parameter as a whole. An empty list in
// the file is an error, so the two can't be confused.
SetParameterStep ReadSetParameter(const Json& body, const Place& at) {
    ExpectOnly(body, {"element", "name", "index", "value"}, at);
    SetParameterStep set;
    set.element = ElementOf(body, at);
    set.name = Text(Member(body, "name", at), at.In("name"));
    if (set.name.empty()) at.In("name").Fail("expected a parameter name");
    if (body.contains("index")) {
        const Json& index = Array(body["index"], at.In("index"));
        if (index.empty() || index.size() > 2) at.In("index").Fail("expected [row] or [row, column]");
        for (const Json& i : index)
            set.index.push_back(Integer(i, 1, std::numeric_limits<int>::max(), at.In("index")));
    }
    set.value = ReadParamValue(Member(body, "value", at), at.In("value"));
    // An index names a single entry, so rows can't be stored there. Rows are allowed only when the
    // index is left out.
    if (!set.index.empty() && set.value.isArray) at.In("value").Fail("an indexed entry takes one value");
    return set;
}

FailStep ReadFail(const Json& body, const Place& at) {
    ExpectOnly(body, {"call", "nth", "code"}, at);
    FailStep fail;
    fail.call = Text(Member(body, "call", at), at.In("call"));
    if (fail.call.empty()) at.In("call").Fail("expected a host call's name");
    // The default here is 1, not the 0 that the struct starts with. A 0 must be written out to be
    // used.
    fail.nth = body.contains("nth") ? Integer(body["nth"], 0, 1000000, at.In("nth")) : 1;
    fail.code = Integer(Member(body, "code", at), std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), at.In("code"));
    // The code may be negative or positive over the whole int range, but a missing or zero one is
    // refused.
    if (fail.code == 0) at.In("code").Fail("expected a non-zero error code");
    return fail;
}

// Here the library part is a plain text and no element reference, because the element doesn't
// exist yet. Only it and the position are required; level and angle stay 0 and the parameters
// empty when left out.
PlaceStep ReadPlace(const Json& body, const Place& at) {
    ExpectOnly(body, {"libpart", "position", "level", "angle", "params"}, at);
    PlaceStep place;
    place.libpart = Text(Member(body, "libpart", at), at.In("libpart"));
    if (place.libpart.empty()) at.In("libpart").Fail("expected a library part's main GUID");
    std::tie(place.x, place.y) = PlanPoint(Member(body, "position", at), at.In("position"));
    if (body.contains("level")) place.level = Number(body["level"], at.In("level"));
    if (body.contains("angle")) place.angle = Number(body["angle"], at.In("angle"));
    if (body.contains("params")) place.params = ReadParams(body["params"], at.In("params"));
    return place;
}

// The type of "hotspot" decides how the handle is named. A text is one of two handles and needs an
// edge counted from 1; a number is an identifier and must come without an edge.
DragStep ReadDrag(const Json& body, const Place& at) {
    ExpectOnly(body, {"element", "edge", "hotspot", "to"}, at);
    DragStep drag;
    drag.element = ElementOf(body, at);
    const Json& hotspot = Member(body, "hotspot", at);
    if (hotspot.is_string()) {
        const std::string handle = hotspot.get<std::string>();
        if (handle == "palette")
            drag.handle = DragStep::Palette;
        else if (handle == "choice")
            drag.handle = DragStep::Choice;
        else
            at.In("hotspot").Fail("expected \"palette\", \"choice\" or a hotspot's identifier");
        drag.edge = Integer(Member(body, "edge", at), 1, std::numeric_limits<int>::max(), at.In("edge"));
    } else {
        if (body.contains("edge")) at.In("edge").Fail("a hotspot named by its identifier takes no edge");
        drag.handle = DragStep::ById;
        drag.hotspotId = Integer(hotspot, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                 at.In("hotspot"));
    }
    const Json& to = Member(body, "to", at);
    // Exactly one of the two ends is set: [3, 4] gives a plan point, while 3 gives a distance,
    // which may be negative.
    if (to.is_array())
        drag.point = PlanPoint(to, at.In("to"));
    else
        drag.distance = Number(to, at.In("to"));
    return drag;
}

// Works like ReadDialogAction, with the first known key deciding the kind, but fields are named by
// text here and not by an item number.
SettingsActionStep ReadSettingsAction(const Json& value, const Place& at) {
    SettingsActionStep action;
    if (!value.is_object()) at.Fail("expected a settings dialog action");
    if (value.contains("click")) {
        ExpectOnly(value, {"click"}, at);
        const Json& click = value["click"];
        // The type tells how the button is named: "12" is a button's text, 12 an identifier.
        // Identifiers may be any int, 0 and negative ones included.
        if (click.is_string()) {
            action.kind = SettingsActionStep::ClickText;
            action.name = click.get<std::string>();
            if (action.name.empty()) at.In("click").Fail("expected a button's text");
        } else {
            action.kind = SettingsActionStep::ClickId;
            action.buttonId = Integer(click, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                      at.In("click"));
        }
    } else if (value.contains("set")) {
        ExpectOnly(value, {"set", "value"}, at);
        action.name = Text(value["set"], at.In("set"));
        const Json& v = Member(value, "value", at);
        if (v.is_string()) {
            action.kind = SettingsActionStep::SetText;
            action.text = v.get<std::string>();
        } else {
            action.kind = SettingsActionStep::Set;
            action.value = v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : Number(v, at.In("value"));
        }
    } else if (value.contains("select")) {
        ExpectOnly(value, {"select", "row"}, at);
        action.kind = SettingsActionStep::Select;
        action.name = Text(value["select"], at.In("select"));
        action.row = Integer(Member(value, "row", at), 1, 32767, at.In("row"));
    } else if (value.contains("close")) {
        ExpectOnly(value, {"close"}, at);
        if (value["close"] != true) at.Fail("expected \"close\": true");
        action.kind = SettingsActionStep::Close;
    } else {
        at.Fail("unknown settings dialog action (known: click, set, select, close)");
    }
    // The three kinds that name a parameter share this check after the branches. The others are
    // left out because a close and a click by identifier rightly have no name.
    if ((action.kind == SettingsActionStep::Set || action.kind == SettingsActionStep::SetText ||
         action.kind == SettingsActionStep::Select) &&
        action.name.empty())
        at.Fail("expected a parameter's name");
    return action;
}

// The list of actions is required here, unlike in a menu's dialog, though it may be empty.
SettingsStep ReadSettings(const Json& body, const Place& at) {
    ExpectOnly(body, {"element", "actions"}, at);
    SettingsStep settings;
    settings.element = ElementOf(body, at);
    for (const Json& action : Array(Member(body, "actions", at), at.In("actions")))
        settings.actions.push_back(ReadSettingsAction(action, at.In("actions")));
    return settings;
}

// A file name of its own: no paths, and not one of the written files.
SnapshotStep ReadSnapshot(const Json& body, const Place& at) {
    SnapshotStep snapshot{Text(body, at)};
    const bool plain = !snapshot.name.empty() && snapshot.name.size() <= 64 &&
                       std::all_of(snapshot.name.begin(), snapshot.name.end(), [](char c) {
                           // The cast is needed because isalnum is undefined for negative values,
                           // which a plain char can have for bytes outside ASCII.
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                       });
    if (!plain) at.Fail("expected a name of 1 to 64 letters, digits, '-' or '_'");
    // WriteSessionOutput adds ".svg" to the name, so a snapshot called "plan" would overwrite the
    // final drawing. Names such as "report" are free, as that file has another extension.
    if (snapshot.name == "plan") at.Fail("\"plan\" is the final plan's name");
    return snapshot;
}

// The step's one key names its kind; "menu" steps carry more members.
std::string StepKind(const Json& step, const Place& at) {
    if (!step.is_object() || step.empty()) at.Fail("expected a step object");
    // Tested before the count, since a menu step may have up to four members. A second step's key
    // beside "menu" is refused later by ReadMenu.
    if (step.contains("menu")) return "menu";
    // One key per entry keeps the order of the steps clear, as the members of a JSON object have
    // no order to rely on. Whether the key is a known kind is checked in ReadStepAction.
    if (step.size() != 1) at.Fail("expected one step per entry");
    return step.begin().key();
}

// The kind must come from StepKind for the same step, because the const lookup requires that the
// key exists. A new kind needs a struct in StepAction, a branch here and its name in the last
// error text.
StepAction ReadStepAction(const std::string& kind, const Json& step, const Place& at) {
    const Json& body = step[kind];
    if (kind == "select") return ReadSelect(body, at);
    if (kind == "menu") return ReadMenu(step, at);
    if (kind == "palette") return ReadPalette(body, at);
    if (kind == "move") return ReadMove(body, at);
    if (kind == "rotate") return ReadRotate(body, at);
    if (kind == "mirror") {
        ExpectOnly(body, {"element"}, at);
        return MirrorStep{ElementOf(body, at)};
    }
    if (kind == "delete") {
        ExpectOnly(body, {"element"}, at);
        return DeleteStep{ElementOf(body, at)};
    }
    if (kind == "copy") {
        ExpectOnly(body, {"element"}, at);
        return CopyStep{ElementOf(body, at)};
    }
    if (kind == "setParameter") return ReadSetParameter(body, at);
    // Story indexes may be negative.
    if (kind == "currentStory") return CurrentStoryStep{Integer(body, -32768, 32767, at)};
    if (kind == "undo") return UndoStep{Integer(body, 1, 1000000, at)};
    if (kind == "fail") return ReadFail(body, at);
    if (kind == "clearFault") {
        // The step carries no data, so its value must be true; false is an error and not a way to
        // skip the step.
        if (body != true) at.Fail("expected \"clearFault\": true");
        return ClearFaultStep{};
    }
    if (kind == "place") return ReadPlace(body, at);
    if (kind == "removeLibrary") {
        RemoveLibraryStep remove{Text(body, at)};
        if (remove.name.empty()) at.Fail("expected a library file's name");
        return remove;
    }
    if (kind == "drag") return ReadDrag(body, at);
    if (kind == "settings") return ReadSettings(body, at);
    if (kind == "snapshot") return ReadSnapshot(body, at);
    at.Fail("unknown step (known: select, menu, palette, move, rotate, mirror, delete, copy, setParameter, "
            "currentStory, undo, fail, clearFault, place, removeLibrary, drag, settings, snapshot)");
}

// Works on the text of the path alone, so it doesn't check that the target exists. For
// "runs/a.json" the path "../p/x.json" gives "p/x.json". The result stays relative when the
// session file's own path is relative.
std::string Resolved(const std::string& path, const std::string& sessionFile) {
    const std::filesystem::path given(path);
    if (given.is_absolute()) return given.lexically_normal().string();
    return (std::filesystem::path(sessionFile).parent_path() / given).lexically_normal().string();
}

// The description is allowed but not kept. The host version stays 22 when it is left out, and an
// empty list of steps is accepted.
Session ReadSession(const Json& root, const std::string& fileName) {
    const Place at(fileName + ": ");
    ExpectOnly(root, {"description", "project", "hostVersion", "addOnFolder", "steps"}, at);
    Session session;
    session.file = fileName;
    const std::string project = Text(Member(root, "project", at), at.In("project"));
    if (project.empty()) at.In("project").Fail("expected a project file's path");
    session.projectPath = Resolved(project, fileName);
    if (root.contains("hostVersion"))
        session.hostVersion = Integer(root["hostVersion"], 18, 22, at.In("hostVersion"));
    if (root.contains("addOnFolder")) {
        const std::string folder = Text(root["addOnFolder"], at.In("addOnFolder"));
        if (folder.empty()) at.In("addOnFolder").Fail("expected a folder's path");
        session.addOnFolder = Resolved(folder, fileName);
    }
    int number = 0;
    for (const Json& entry : Array(Member(root, "steps", at), at.In("steps"))) {
        ++number;
        // The kind isn't known until StepKind has run, so errors up to there name the number
        // alone. From then on kindAt adds the kind, in the same form as StepPlace.
        const Place stepAt(fileName + ": step " + std::to_string(number) + ": ");
        Step step;
        step.number = number;
        step.kind = StepKind(entry, stepAt);
        const Place kindAt(fileName + ": step " + std::to_string(number) + " (" + step.kind + "): ");
        step.action = ReadStepAction(step.kind, entry, kindAt);
        session.steps.push_back(std::move(step));
    }
    return session;
}

} // namespace

int MenuIdOf(const std::string& command) {
    for (const MenuCommand& menu : kMenuCommands)
        if (command == menu.name) return menu.menuId;
    return 0;
}

// Ends without a colon, so the caller adds ": " and its own message.
std::string StepPlace(const std::string& file, const Step& step) {
    return file + ": step " + std::to_string(step.number) + " (" + step.kind + ")";
}

Session ParseSession(const std::string& text, const std::string& fileName) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        // A number too large for a double is out_of_range, not a parse error.
        throw SessionError(fileName + ": not JSON: " + e.what());
    }
    // Outside the try block, as errors from here on are about the content and already have their
    // place. The document outlives the call, which the references from Member need, and the
    // Session holds copies.
    return ReadSession(document, fileName);
}

// The path serves twice: it starts each error line and gives the folder that relative paths are
// resolved against. An empty file is passed on as empty text and reported as not being JSON.
Session LoadSessionFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SessionError(path + ": can't read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSession(text.str(), path);
}

} // namespace session
