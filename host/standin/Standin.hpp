// The stand-in's own controls, for the host program, sessions and tests:
// fault injection, accounting of what an add-on holds, the captured outputs,
// scripted answers to alerts and dialogs, and resource modules.
// The add-on never sees this header: it lies outside the add-on's include path.
#pragma once

#include "DG.h"
#include "GSRoot.hpp"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

// ---- Fault injection. Every host call asks ShouldFail with its name first.
// nth counts the call's uses from 1 after the fault was set; 0 means always.
void FailCall(const std::string& callName, GSErrCode code, int nth = 0);
void ClearFaults();
// The code to fail with on this use of the call, or 0 to go on.
GSErrCode ShouldFail(const char* callName);
// How often a call was made since the last ClearFaults (or start).
int CallCount(const std::string& callName);
// Every call made since the last ClearFaults (or start), with its count.
std::map<std::string, int> CallCounts();

// ---- Accounting of what is live.
struct LiveCounts {
    long handles = 0;
    long pointers = 0;
    long memos = 0;
    long selectionLists = 0;
    long openDialogs = 0;
    bool operator==(const LiveCounts& other) const;
    std::string ToString() const;
};
LiveCounts Live();
// Called by the host side for the kinds it hands out itself.
void CountMemo(int delta);
void CountSelectionList(int delta);

// ---- Errors of a session's script (an action a dialog can't take, a
// missing answer). They end the session with a message naming the place.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The dialog manager never throws through the add-on's frames: it ends the
// dialog as a host would and records the error here. Returns the first
// recorded error since the last call, and forgets all of them.
std::optional<std::string> TakeScriptError();

// ---- Captured output.
const std::vector<std::string>& DebugLines();
void ClearDebugLines();

struct AlertRecord {
    Int16 kind = 0;
    std::string title;
    std::string largeText;
    std::string smallText;
    std::string buttons[3];
    Int16 answer = 1;
};
const std::vector<AlertRecord>& Alerts();
void ClearAlerts();
// Answers for the next alerts, in order; with none queued the last button
// that has a text is pressed (the user accepts what is offered).
void QueueAlertAnswer(Int16 button);
// Drops the answers not used yet.
void ClearAlertAnswers();

// ---- Dialog scripts: what the user does in the next dialogs.
struct DialogAction {
    enum Kind {
        Click,     // press a button or other clickable item
        SetValue,  // type a number into an edit or set a check box
        SetText,   // type a text
        SelectRow, // pick a pop-up entry or list row (from 1)
        Close,     // close the dialog or palette with its close box
        ListClick, // click a list box's row at (x, y) within it
    };
    DialogAction(Kind kind = Click, Int16 item = 0, double value = 0.0, std::string text = {}, Int16 row = 0,
                 Int16 x = 0, Int16 y = 0)
        : kind(kind), item(item), value(value), text(std::move(text)), row(row), x(x), y(y) {}

    Kind kind;
    Int16 item;
    double value;
    std::string text;
    Int16 row;
    Int16 x; // ListClick: the place in the row, from its top left corner
    Int16 y;
};

// A modal dialog that opens with no script left is closed by a click on OK (item 1).
struct DialogScript {
    GSResID dialogId = 0; // the dialog expected; 0 takes whichever opens
    std::vector<DialogAction> actions;
};

void QueueDialogScript(DialogScript script);
void ClearDialogScripts();
size_t PendingDialogScripts();

// Every dialog that opened, with the final state of its items, for tests.
struct ItemState {
    Int16 number = 0;
    std::string kind;
    std::string text;
    double value = 0.0;
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> rows;
    std::vector<GSResID> rowIcons;                         // 0 where a row has none
    std::vector<GSResID> rowImages;                        // 0 where a row has none
    std::vector<std::map<Int16, std::string>> rowTabTexts; // per row: tab (from 1) to its text
    std::vector<std::map<Int16, DG::Icon>> rowTabIcons;    // per row: tab (from 1) to its icon
    std::vector<DGListTabData> tabs;
    Int16 rowHeight = 0; // 0 until the add-on sets one
    Int16 selectedRow = 0;
    std::string controlKind; // a user control the host made its own: "pen" or "layer"
};
struct DialogRecord {
    GSResID dialogId = 0;
    std::string title;
    Int16 result = 0;
    std::vector<ItemState> items;
};
const std::vector<DialogRecord>& DialogHistory();
void ClearDialogHistory();

// A user control of an open dialog becomes a host control of the kind that
// takes only the listed values. False when there is no such user control.
bool RegisterUserControl(Int16 dialId, Int16 item, const std::string& kind,
                         std::vector<Int32> acceptedValues);

// Sends the scripted actions to an open modeless palette (id from DGModelessInit).
void RunPaletteScript(Int16 dialId, const std::vector<DialogAction>& actions);
// The dialog id of the open palette, 0 when none is open.
Int16 OpenPaletteId();

// ---- Point input ('IPOI'): where the user moves the cursor and clicks in
// the next point inputs, and what each input showed and drew.
struct PlanCoord {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const PlanCoord& other) const { return x == other.x && y == other.y; }
};
struct PointInputScript {
    std::vector<PlanCoord> moves; // the rubber-line routine runs for each, then for the click
    PlanCoord click;
    bool cancel = false;
};
void QueuePointInput(PointInputScript script);
void ClearPointInputs();
size_t PendingPointInputs();

struct RubberLineRecord {
    PlanCoord from;
    PlanCoord to;
    Int32 lineThick = 0;
    Int32 drawMode = 0;
    size_t cursorIndex = 0; // the cursor position it was drawn at, in PointInputRecord::cursor
};
struct PointInputRecord {
    std::string prompt; // UTF-8
    bool changeFilter = false;
    std::vector<Int32> filters; // the options' cursor codes as given, zeros included
    bool cancelled = false;
    PlanCoord click;               // when not cancelled
    std::vector<PlanCoord> cursor; // where the rubber-line routine ran, in order
    std::vector<RubberLineRecord> rubberLines;
};
const std::vector<PointInputRecord>& PointInputHistory();
void ClearPointInputHistory();

// The host side of 'IPOI' and 'DRLI'. BeginPointInput records the input and
// hands out its script; with none left it records a script error and the
// input is answered as cancelled. Rubber lines go to the input that runs, at
// its last cursor position; false when none runs.
PointInputScript BeginPointInput(PointInputRecord record);
void MoveCursor(const PlanCoord& position);
void EndPointInput();
bool RecordRubberLine(RubberLineRecord line);
// The lines drawn at the last cursor position of an input: what the user
// sees when it ends.
std::vector<RubberLineRecord> LastDrawnLines(const PointInputRecord& input);

// ---- Resource modules. An add-on's resource source (JSON, see docs) is
// registered once and read by the resource and dialog calls.
GSResModule RegisterResourceModule(const std::string& source, const std::string& origin);
void UnregisterResourceModule(GSResModule module);
// The content of a file or folder resource, or nothing when the module or
// the resource is missing.
std::optional<std::string> ResourceFile(GSResModule module, GSResID id);
std::optional<std::string> ResourceFolder(GSResModule module, GSResID id);

// ---- Reset of everything above, between sessions and tests.
void ResetPlatform();

} // namespace standin
