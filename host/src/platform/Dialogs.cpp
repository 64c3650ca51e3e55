// The dialog manager: dialogs built from resource modules, driven by the
// session's scripted user actions, and alerts answered from a queue.
#include "Accounting.hpp"
#include "DG.h"
#include "Resources.hpp"
#include "ScriptErrors.hpp"
#include "Standin.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <sstream>

namespace standin {

namespace {

// One line of a popup, list view or list box. The row's own icon is kept apart from the icons of
// its tabs.
struct Row {
    std::map<Int16, GS::UniString> tabTexts; // tab 0 is the row's whole text
    std::map<Int16, DG::Icon> tabIcons;
    DG::Icon icon;
    DG::Image image;
};

// The live state of one dialog item. Build copies the definition and replaces the wide default
// limits with the resource's own.
struct Item {
    DialogItemDef def;
    GS::UniString text;
    double value = 0.0;
    double minValue = -1e300;
    double maxValue = 1e300;
    bool enabled = true;
    bool visible = true;
    bool modified = false;
    DG::Icon icon;
    DG::Image image;
    std::vector<Row> rows;
    Int16 selected = 0; // row from 1, 0 for none
    std::vector<DGListTabData> tabs;
    Int16 rowHeight = 0;
    std::string controlKind; // set when the host made the user control its own
    std::vector<Int32> controlValues;
};

// A dialog from Build until Retire. It can be closed and still be in the manager's map: closed
// only says that its result stands and that the close message has been sent.
struct OpenDialog {
    Int16 id = 0;
    // Points into the resource module's dialog map, so that entry must outlive the dialog.
    const DialogDef* def = nullptr;
    bool modal = true;
    DGDialCallBack handler = nullptr;
    DGUserData userData = 0;
    std::vector<Item> items; // item n is items[n - 1]
    bool closed = false;
    Int16 result = 0;
};

// The state shared by all functions here: the open dialogs by id, the queued user input and the
// records of what happened. Scripts and alert answers are taken from the front, in the order they
// were queued.
struct DialogManager {
    std::map<Int16, std::unique_ptr<OpenDialog>> open;
    Int16 nextId = 1;
    std::deque<DialogScript> scripts;
    std::vector<DialogRecord> history;
    std::deque<Int16> alertAnswers;
    std::vector<AlertRecord> alerts;
    std::vector<std::string> scriptErrors;
};

// A scripted action that the dialog can't take. Caught where the dialog
// manager hands control back, so it never unwinds through the add-on.
class ActionRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

DialogManager& Manager() {
    static DialogManager manager;
    return manager;
}

std::string Describe(const OpenDialog& dialog) {
    return "dialog " + std::to_string(dialog.def->id) + " \"" +
           GS::UniString(dialog.def->title.c_str()).ToUtf8() + "\"";
}

// Also finds a dialog that is closed but not yet retired, so callers that care must test closed
// themselves.
OpenDialog* FindDialog(Int16 dialId) {
    auto it = Manager().open.find(dialId);
    return it == Manager().open.end() ? nullptr : it->second.get();
}

// Item numbers start at 1; an unknown dialog or a number outside the list gives null. The pointer
// is good only until the dialog is retired.
Item* FindItem(Int16 dialId, Int16 item) {
    OpenDialog* dialog = FindDialog(dialId);
    if (dialog == nullptr || item < 1 || static_cast<size_t>(item) > dialog->items.size()) return nullptr;
    return &dialog->items[static_cast<size_t>(item - 1)];
}

// DG_LIST_BOTTOM names the last row.
Row* FindRow(Int16 dialId, Int16 item, Int16 pos) {
    Item* found = FindItem(dialId, item);
    // In an empty list the bottom becomes 0, which the range check below turns into null.
    if (found != nullptr && pos == DG_LIST_BOTTOM) pos = static_cast<Int16>(found->rows.size());
    if (found == nullptr || pos < 1 || static_cast<size_t>(pos) > found->rows.size()) return nullptr;
    return &found->rows[static_cast<size_t>(pos - 1)];
}

void InsertRow(Int16 dialId, Int16 item, Int16 pos) {
    Item* found = FindItem(dialId, item);
    if (found == nullptr) return;
    // A position outside the existing rows appends instead of failing, so the first insertion into
    // an empty list works with any position.
    if (pos == DG_LIST_BOTTOM || pos < 1 || static_cast<size_t>(pos) > found->rows.size()) {
        found->rows.emplace_back();
    } else {
        found->rows.insert(found->rows.begin() + (pos - 1), Row());
        // The selection stays with its row, not its number: with row 2 selected, inserting at 2
        // makes it row 3. No selection (0) is below every valid position and stays 0.
        if (found->selected >= pos) ++found->selected;
    }
}

void DeleteRow(Int16 dialId, Int16 item, Int16 pos) {
    Item* found = FindItem(dialId, item);
    if (found == nullptr) return;
    // Must come before the range check, since this special value stands for the whole list and not
    // for a row.
    if (pos == DG_ALL_ITEMS) {
        found->rows.clear();
        found->selected = 0;
        return;
    }
    if (pos < 1 || static_cast<size_t>(pos) > found->rows.size()) return;
    found->rows.erase(found->rows.begin() + (pos - 1));
    // Deleting the selected row leaves nothing selected. A selection further down moves up with
    // its row: with 3 selected, deleting 1 leaves 2.
    if (found->selected == pos)
        found->selected = 0;
    else if (found->selected > pos)
        --found->selected;
}

// Position 0 clears the selection and any other position without a row leaves it as it was. The
// handler gets no message, unlike a selection made by a script through Perform.
void SelectRow(Int16 dialId, Int16 item, Int16 pos) {
    Item* found = FindItem(dialId, item);
    if (found == nullptr) return;
    if (pos >= 1 && static_cast<size_t>(pos) <= found->rows.size())
        found->selected = pos;
    else if (pos == 0)
        found->selected = 0;
}

// A list has at most one selected row, so a caller that loops by passing the last result back as
// afterPos gets the row once and then 0.
Int16 Selected(Int16 dialId, Int16 item, Int16 afterPos) {
    Item* found = FindItem(dialId, item);
    if (found == nullptr) return 0;
    return found->selected > afterPos ? found->selected : 0;
}

Int16 RowCount(Int16 dialId, Int16 item) {
    Item* found = FindItem(dialId, item);
    return found == nullptr ? 0 : static_cast<Int16>(found->rows.size());
}

GS::UniString RowText(Int16 dialId, Int16 item, Int16 pos, Int16 tab) {
    Row* row = FindRow(dialId, item, pos);
    if (row == nullptr) return GS::UniString();
    auto it = row->tabTexts.find(tab);
    return it == row->tabTexts.end() ? GS::UniString() : it->second;
}

void SetRowText(Int16 dialId, Int16 item, Int16 pos, Int16 tab, const GS::UniString& text) {
    // Writing to a tab without a text creates its entry; a row that does not exist is ignored.
    if (Row* row = FindRow(dialId, item, pos)) row->tabTexts[tab] = text;
}

// The stream drops trailing zeros, so an error message says "3" where std::to_string would say
// "3.000000".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

bool IsButton(const Item& item) {
    return item.def.kind == "button" || item.def.kind == "iconbutton";
}
bool HasRows(const Item& item) {
    return item.def.kind == "popup" || item.def.kind == "listview" || item.def.kind == "listbox";
}

// Ids are taken again once their dialogs close, as a host's are: a long
// session opens more dialogs than an Int16 counts.
Int16 TakeDialogId(DialogManager& manager) {
    // One full round over 1 to 32767. The id 0 is never handed out, because it means failure to
    // Build and to the callers of DGModelessInit.
    for (int tries = 0; tries < 32767; ++tries) {
        const Int16 id = manager.nextId;
        manager.nextId = id == 32767 ? 1 : static_cast<Int16>(id + 1);
        if (manager.open.count(id) == 0) return id;
    }
    return 0;
}

// Makes the dialog but does not register it: the caller must put it into the manager's map and
// count it. Returns null when the module, the dialog definition or a free id is lacking.
std::unique_ptr<OpenDialog> Build(GSResModule dialModule, GSResID dialId, bool modal, DGDialCallBack handler,
                                  DGUserData userData) {
    const ResourceModule* module = FindResourceModule(dialModule);
    if (module == nullptr) return nullptr;
    auto def = module->dialogs.find(dialId);
    if (def == module->dialogs.end()) return nullptr;
    const Int16 id = TakeDialogId(Manager());
    if (id == 0) return nullptr;
    auto dialog = std::make_unique<OpenDialog>();
    dialog->id = id;
    dialog->def = &def->second;
    dialog->modal = modal;
    dialog->handler = handler;
    dialog->userData = userData;
    // Items are added in resource order, which is what makes item n lie at index n - 1.
    for (const DialogItemDef& itemDef : def->second.items) {
        Item item;
        item.def = itemDef;
        item.text = GS::UniString(itemDef.text.c_str());
        item.minValue = itemDef.minValue;
        item.maxValue = itemDef.maxValue;
        if (itemDef.iconId != 0) item.icon = DG::Icon(dialModule, itemDef.iconId);
        dialog->items.push_back(item);
    }
    return dialog;
}

Int16 Send(OpenDialog& dialog, Int16 message, Int16 item, DGMessageData data = 0) {
    // Without a handler the answer is 0, which Click takes as a wish to stay open.
    if (dialog.handler == nullptr) return 0;
    return dialog.handler(message, dialog.id, item, dialog.userData, data);
}

// Copies everything into plain values, since the record stays in the history after the dialog is
// destroyed.
DialogRecord Snapshot(const OpenDialog& dialog) {
    DialogRecord record;
    record.dialogId = dialog.def->id;
    record.title = GS::UniString(dialog.def->title.c_str()).ToUtf8();
    record.result = dialog.result;
    Int16 number = 1;
    for (const Item& item : dialog.items) {
        ItemState state;
        state.number = number++;
        state.kind = item.def.kind;
        state.text = item.text.ToUtf8();
        state.value = item.value;
        state.enabled = item.enabled;
        state.visible = item.visible;
        for (const Row& row : item.rows) {
            auto text = row.tabTexts.find(0);
            // One entry is pushed for each row even when its text is missing, so that rows, icons,
            // images and tab data keep the same index.
            state.rows.push_back(text == row.tabTexts.end() ? std::string() : text->second.ToUtf8());
            state.rowIcons.push_back(row.icon.GetId());
            state.rowImages.push_back(row.image.GetId());
            std::map<Int16, std::string> tabTexts;
            // Tab 0 is left out here because it is already in state.rows.
            for (const auto& [tab, tabText] : row.tabTexts)
                if (tab != 0) tabTexts[tab] = tabText.ToUtf8();
            state.rowTabTexts.push_back(std::move(tabTexts));
            state.rowTabIcons.push_back(row.tabIcons);
        }
        state.tabs = item.tabs;
        state.rowHeight = item.rowHeight;
        state.selectedRow = item.selected;
        state.controlKind = item.controlKind;
        record.items.push_back(state);
    }
    return record;
}

// Closed before the message goes out, so a handler that closes the palette
// itself while it closes gets no second close message.
void Close(OpenDialog& dialog, Int16 result) {
    // The first result wins; closing again changes nothing and sends nothing.
    if (dialog.closed) return;
    dialog.closed = true;
    dialog.result = result;
    Send(dialog, DG_MSG_CLOSE, result);
}

// What a host does with a dialog the user walks away from: a modal dialog
// is cancelled, a palette closed by its close box.
void EndAsCancelled(OpenDialog& dialog) {
    Close(dialog, dialog.modal ? DG_CANCEL : DG_CLOSEBOX);
}

// Gives the item that an action aims at, and refuses what a user could not do either: using an
// item that is absent, hidden or disabled.
Item& ActionItem(OpenDialog& dialog, const DialogAction& action) {
    if (action.item < 1 || static_cast<size_t>(action.item) > dialog.items.size())
        throw ActionRefused(Describe(dialog) + " has no item " + std::to_string(action.item));
    Item& item = dialog.items[static_cast<size_t>(action.item - 1)];
    if (!item.enabled || !item.visible)
        throw ActionRefused(Describe(dialog) + ": item " + std::to_string(action.item) + " is " +
                            (item.enabled ? "hidden" : "disabled"));
    return item;
}

void Click(OpenDialog& dialog, Int16 itemNumber, DGMessageData data = 0) {
    const Int16 answer = Send(dialog, DG_MSG_CLICK, itemNumber, data);
    // The close box is tested first so that its number is never used as an index into the items.
    const bool closes =
        itemNumber == DG_CLOSEBOX || IsButton(dialog.items[static_cast<size_t>(itemNumber - 1)]);
    // The handler's answer to a button becomes the dialog's result, and 0 keeps the dialog open.
    // Answers to clicks on other items, such as list rows, never close it.
    if (answer != 0 && closes) Close(dialog, answer);
}

// A user control takes a value only as the host control it was made into.
void CheckControlValue(const Item& item, double value, const std::string& where) {
    if (item.controlKind.empty())
        throw ActionRefused(where + " is a user control that the host has not registered");
    // The match is exact, so a value such as 2.5 is refused whatever whole numbers the control
    // accepts.
    const bool accepted = std::any_of(item.controlValues.begin(), item.controlValues.end(),
                                      [&](Int32 v) { return static_cast<double>(v) == value; });
    if (!accepted)
        throw ActionRefused(where + " (" + item.controlKind + " control) has no value " + Number(value));
}

// A dialog's radio buttons form one group: choosing one clears the others,
// by the user or by the add-on.
void ClearOtherRadioButtons(OpenDialog& dialog) {
    for (Item& other : dialog.items)
        if (other.def.kind == "radiobutton") other.value = 0.0;
}

// A list box's handler always gets the click's place in the row, a
// selection by script included (at the row's top left corner).
void ClickInRow(OpenDialog& dialog, Int16 itemNumber, DGListClickData click) {
    Item& item = dialog.items[static_cast<size_t>(itemNumber - 1)];
    // Set before the message goes out, so a handler that asks for the selected row already gets
    // the new one.
    item.selected = click.row;
    item.modified = true;
    // The handler gets a pointer to this function's own copy of the click, valid only during the
    // call.
    Click(dialog, itemNumber, reinterpret_cast<DGMessageData>(&click));
}

// The place must lie inside an existing row: within the item's width and,
// once the add-on set one, the row height.
DGListClickData ListClickAt(const Item& item, const DialogAction& action, const std::string& where) {
    // Checks the kind, the row and the place in turn and returns the click only if all fit;
    // otherwise it throws, before anything in the dialog has changed.
    if (item.def.kind != "listbox")
        throw ActionRefused(where + " (" + item.def.kind + ") takes no click inside a list row");
    if (action.row < 1 || static_cast<size_t>(action.row) > item.rows.size())
        throw ActionRefused(where + " has no row " + std::to_string(action.row));
    const int width = item.def.rect[2];
    // A width of 0 or less sets no upper bound. With a width of 200, x may run from 0 to 199.
    const bool insideX = action.x >= 0 && (width <= 0 || action.x < width);
    const bool insideY = action.y >= 0 && (item.rowHeight <= 0 || action.y < item.rowHeight);
    if (!insideX || !insideY)
        throw ActionRefused(where + ": (" + std::to_string(action.x) + ", " + std::to_string(action.y) +
                            ") lies outside row " + std::to_string(action.row));
    return DGListClickData{action.row, action.x, action.y};
}

// Carries out one scripted user action: it checks that the item can take it, stores the new state
// and then sends the messages that belong to it. An action that does not fit throws ActionRefused,
// which RunOrEnd catches.
void Perform(OpenDialog& dialog, const DialogAction& action) {
    // Handled before ActionItem, because closing aims at no item and would be refused there.
    if (action.kind == DialogAction::Close) {
        // A modal dialog's close box is its Cancel button; a palette reports item -1.
        const bool cancelButton = dialog.modal && dialog.items.size() >= 2 && IsButton(dialog.items[1]);
        if (cancelButton) {
            Click(dialog, 2);
        } else {
            Click(dialog, DG_CLOSEBOX);
        }
        // The close box ends the dialog even when the handler answers 0; the result is then
        // DG_CLOSEBOX.
        if (!dialog.closed) Close(dialog, DG_CLOSEBOX);
        return;
    }
    Item& item = ActionItem(dialog, action);
    const std::string where = Describe(dialog) + ": item " + std::to_string(action.item);
    switch (action.kind) {
    case DialogAction::Click:
        Click(dialog, action.item);
        break;
    case DialogAction::SetValue: {
        const std::string& kind = item.def.kind;
        if (kind != "intedit" && kind != "realedit" && kind != "checkbox" && kind != "usercontrol" &&
            kind != "radiobutton")
            throw ActionRefused(where + " (" + kind + ") takes no value");
        double value = action.value;
        if (kind == "usercontrol") CheckControlValue(item, value, where);
        // Any value but 0 means checked.
        if (kind == "checkbox" || kind == "radiobutton") value = value != 0.0 ? 1.0 : 0.0;
        // Must run before the new value is stored, since it clears this button as well.
        if (kind == "radiobutton" && value != 0.0) ClearOtherRadioButtons(dialog);
        // Limits come before the cut to a whole number: with limits 0 and 10, 12.9 becomes 10 and
        // 3.7 becomes 3. Cutting goes towards zero, so -3.7 becomes -3 where the limits allow it.
        value = std::clamp(value, item.minValue, item.maxValue);
        if (kind == "intedit") value = static_cast<double>(static_cast<Int32>(value));
        item.value = value;
        item.modified = true;
        // A user control's handler gets the track message first and then the change message that
        // the other kinds get too.
        if (kind == "usercontrol") Send(dialog, DG_MSG_TRACK, action.item);
        Send(dialog, DG_MSG_CHANGE, action.item);
        break;
    }
    case DialogAction::SetText:
        if (item.def.kind != "textedit")
            throw ActionRefused(where + " (" + item.def.kind + ") takes no text");
        item.text = GS::UniString::FromUtf8(action.text);
        item.modified = true;
        Send(dialog, DG_MSG_CHANGE, action.item);
        break;
    case DialogAction::SelectRow:
        if (!HasRows(item)) throw ActionRefused(where + " (" + item.def.kind + ") has no rows");
        if (action.row < 1 || static_cast<size_t>(action.row) > item.rows.size())
            throw ActionRefused(where + " has no row " + std::to_string(action.row));
        item.selected = action.row;
        item.modified = true;
        // Each kind reports a selection in its own way: a popup as a change, a list box as a click
        // with a place in the row, a list view as a plain click.
        if (item.def.kind == "popup")
            Send(dialog, DG_MSG_CHANGE, action.item);
        else if (item.def.kind == "listbox")
            ClickInRow(dialog, action.item, DGListClickData{action.row, 0, 0});
        else
            Click(dialog, action.item);
        break;
    case DialogAction::ListClick:
        // ListClickAt runs before ClickInRow is entered, so a refused click leaves the selection
        // untouched.
        ClickInRow(dialog, action.item, ListClickAt(item, action, where));
        break;
    // Already dealt with at the top; the case only completes the switch.
    case DialogAction::Close:
        break;
    }
}

// By id: a palette's handler may close and retire it during an action.
void RunActions(Int16 dialId, const std::vector<DialogAction>& actions) {
    for (const DialogAction& action : actions) {
        OpenDialog* dialog = FindDialog(dialId);
        // An action that closes the dialog must be the last one: after a click on a closing
        // button, a further SetText is refused here.
        if (dialog == nullptr || dialog->closed)
            throw ActionRefused((dialog != nullptr ? Describe(*dialog) : std::string("the palette")) +
                                " closed before all its scripted actions were taken");
        Perform(*dialog, action);
    }
}

// Runs the actions; an action refused is recorded and ends the dialog.
void RunOrEnd(Int16 dialId, const std::vector<DialogAction>& actions) {
    // Refusals stop here, so the code that called the dialog sees an ordinary cancelled dialog and
    // no exception.
    try {
        RunActions(dialId, actions);
    } catch (const ActionRefused& e) {
        RecordScriptError(e.what());
        // Looked up again because an earlier action may have retired the dialog. On one that is
        // already closed, EndAsCancelled does nothing.
        if (OpenDialog* dialog = FindDialog(dialId)) EndAsCancelled(*dialog);
    }
}

void Retire(Int16 dialId) {
    auto it = Manager().open.find(dialId);
    if (it == Manager().open.end()) return;
    // The snapshot must be taken before the erase, which destroys the dialog and ends every
    // pointer or reference to it.
    Manager().history.push_back(Snapshot(*it->second));
    Manager().open.erase(it);
    // Balances the increment made when the dialog was registered. The early return above keeps an
    // unknown id from lowering the count.
    --MutableLive().openDialogs;
}

} // namespace

void RecordScriptError(const std::string& what) {
    Manager().scriptErrors.push_back(what);
}

// Each modal dialog that opens takes one script from this queue; palettes take none and are driven
// by RunPaletteScript.
void QueueDialogScript(DialogScript script) {
    Manager().scripts.push_back(std::move(script));
}
void ClearDialogScripts() {
    Manager().scripts.clear();
}
size_t PendingDialogScripts() {
    return Manager().scripts.size();
}
// A reference to the live list: retiring a dialog adds to it and ClearDialogHistory empties it, so
// copy what must be kept.
const std::vector<DialogRecord>& DialogHistory() {
    return Manager().history;
}
void ClearDialogHistory() {
    Manager().history.clear();
}

// Turns a user control into a host control that accepts the given values; scripts can't set it
// before that. The kind must not be empty, since CheckControlValue takes an empty one as not
// registered.
bool RegisterUserControl(Int16 dialId, Int16 item, const std::string& kind,
                         std::vector<Int32> acceptedValues) {
    Item* found = FindItem(dialId, item);
    if (found == nullptr || found->def.kind != "usercontrol") return false;
    found->controlKind = kind;
    found->controlValues = std::move(acceptedValues);
    return true;
}

// Plays actions on an open palette, which stays open afterwards for further scripts unless one of
// the actions closed it.
void RunPaletteScript(Int16 dialId, const std::vector<DialogAction>& actions) {
    OpenDialog* dialog = FindDialog(dialId);
    if (dialog == nullptr || dialog->modal) {
        RecordScriptError("no palette is open");
        return;
    }
    RunOrEnd(dialId, actions);
    // The old pointer can't be used after the actions, since the handler may have retired the
    // palette.
    dialog = FindDialog(dialId);
    if (dialog != nullptr && dialog->closed) Retire(dialId);
}

Int16 OpenPaletteId() {
    // The map is ordered by id, so with several palettes open the lowest id is returned.
    for (const auto& [id, dialog] : Manager().open)
        if (!dialog->modal && !dialog->closed) return id;
    return 0;
}

// Returns the oldest error and drops the rest, so one call leaves the list empty for the next
// step.
std::optional<std::string> TakeScriptError() {
    std::vector<std::string>& errors = Manager().scriptErrors;
    if (errors.empty()) return std::nullopt;
    // Must be a copy, because clear destroys the string in the list.
    std::string first = errors.front();
    errors.clear();
    return first;
}

const std::vector<AlertRecord>& Alerts() {
    return Manager().alerts;
}
void ClearAlerts() {
    Manager().alerts.clear();
}
void QueueAlertAnswer(Int16 button) {
    Manager().alertAnswers.push_back(button);
}
void ClearAlertAnswers() {
    Manager().alertAnswers.clear();
}

// Returns the platform to a state without dialogs, queued input or records. Dialogs still open are
// dropped without a close message or a history entry, so this must not run while a modal dialog is
// being played. The id counter goes on from where it was.
void ResetPlatform() {
    ClearFaults();
    ClearDebugLines();
    DialogManager& manager = Manager();
    // Clearing the map bypasses Retire, so the count is corrected here, while the map still has
    // its size.
    MutableLive().openDialogs -= static_cast<long>(manager.open.size());
    manager.open.clear();
    manager.scripts.clear();
    manager.history.clear();
    manager.alertAnswers.clear();
    manager.alerts.clear();
    manager.scriptErrors.clear();
    ClearPointInputs();
    ClearPointInputHistory();
}

} // namespace standin

using standin::FindItem;

// Plays a whole modal dialog within the call: build, register, init message, scripted actions,
// close, retire. It returns the result, or 0 when the dialog could not be opened.
Int16 DGModalDialog(GSResModule dialModule, GSResID dialId, GSResModule /*iconModule*/,
                    DGDialCallBack handler, DGUserData userData) {
    // A forced failure comes before the queue is touched, so the script stays there for the next
    // dialog.
    if (standin::ShouldFail("DGModalDialog") != 0) return 0;
    auto& manager = standin::Manager();
    auto dialog = standin::Build(dialModule, dialId, true, handler, userData);
    if (dialog == nullptr) return 0;
    // With no script left the user accepts what the dialog offers.
    standin::DialogScript script{0, {standin::DialogAction(standin::DialogAction::Click, DG_OK)}};
    if (!manager.scripts.empty()) {
        // Taken off the queue before any handler runs, so a dialog opened from inside this one
        // gets the next script. Scripts must therefore be queued in the order in which the dialogs
        // open.
        script = std::move(manager.scripts.front());
        manager.scripts.pop_front();
    }
    const Int16 id = dialog->id;
    standin::OpenDialog& open = *dialog;
    // Registered before the init message, because the handler reaches its items by dialog id.
    // Moving the pointer does not move the dialog, so the reference open stays good.
    manager.open[id] = std::move(dialog);
    ++standin::MutableLive().openDialogs;
    standin::Send(open, DG_MSG_INIT, 0);
    // The script is used up even when it was meant for another dialog. None of its actions run,
    // and the dialog is cancelled after its init message.
    if (script.dialogId != 0 && script.dialogId != dialId) {
        standin::RecordScriptError(standin::Describe(open) + " opened where the session expected dialog " +
                                   std::to_string(script.dialogId));
        standin::EndAsCancelled(open);
    } else {
        standin::RunOrEnd(id, script.actions);
    }
    // Reached with the dialog open only if all actions were taken and none closed it; a refused
    // action has already cancelled it.
    if (!open.closed) {
        standin::RecordScriptError(standin::Describe(open) + " is still open after its scripted actions");
        standin::EndAsCancelled(open);
    }
    // Read before Retire, which destroys the dialog.
    const Int16 result = open.result;
    standin::Retire(id);
    return result;
}

// Opens a palette and returns at once with its id, or 0 on failure. It stays registered until
// DGModelessClose or a script closes it.
Int16 DGModelessInit(GSResModule dialModule, GSResID dialId, GSResModule /*iconModule*/,
                     DGDialCallBack handler, DGUserData userData) {
    if (standin::ShouldFail("DGModelessInit") != 0) return 0;
    auto dialog = standin::Build(dialModule, dialId, false, handler, userData);
    if (dialog == nullptr) return 0;
    const Int16 id = dialog->id;
    standin::OpenDialog& open = *dialog;
    standin::Manager().open[id] = std::move(dialog);
    ++standin::MutableLive().openDialogs;
    standin::Send(open, DG_MSG_INIT, 0);
    return id;
}

void DGModelessClose(Int16 dialId) {
    standin::OpenDialog* dialog = standin::FindDialog(dialId);
    // Modal dialogs are left alone, because DGModalDialog still refers to them and retires them
    // itself.
    if (dialog == nullptr || dialog->modal) return;
    // When the handler calls this from its own close message, closed is already set and no second
    // message goes out. The inner call retires the palette, and the outer Retire then finds
    // nothing to do.
    if (!dialog->closed) standin::Close(*dialog, 0);
    standin::Retire(dialId);
}

// True until the dialog is retired, so also while its handler is dealing with the close message.
bool DGIsDialogOpen(Int16 dialId) {
    return standin::FindDialog(dialId) != nullptr;
}

// Changes made through these setters send no message and do not mark the item as modified; only
// scripted user actions do.
void DGSetItemText(Int16 dialId, Int16 item, const GS::UniString& text) {
    if (auto* found = FindItem(dialId, item)) found->text = text;
}

GS::UniString DGGetItemText(Int16 dialId, Int16 item) {
    auto* found = FindItem(dialId, item);
    return found == nullptr ? GS::UniString() : found->text;
}

void DGSetItemValLong(Int16 dialId, Int16 item, Int32 value) {
    // A double holds every Int32 exactly, so both kinds of edit can share one stored value.
    DGSetItemValDouble(dialId, item, value);
}

Int32 DGGetItemValLong(Int16 dialId, Int16 item) {
    // Cuts towards zero: a stored 2.9 reads as 2.
    return static_cast<Int32>(DGGetItemValDouble(dialId, item));
}

void DGSetItemValDouble(Int16 dialId, Int16 item, double value) {
    auto* found = FindItem(dialId, item);
    if (found == nullptr) return;
    if (found->def.kind == "radiobutton" && value != 0.0) {
        // FindItem succeeded, so the dialog exists and the lookup can't give null. The other
        // buttons are cleared first because this one is cleared with them.
        standin::ClearOtherRadioButtons(*standin::FindDialog(dialId));
        value = 1.0;
    }
    // Out-of-range values are pulled to the nearest limit: with 0 to 10 set, 25 is stored as 10.
    found->value = std::clamp(value, found->minValue, found->maxValue);
}

double DGGetItemValDouble(Int16 dialId, Int16 item) {
    auto* found = FindItem(dialId, item);
    return found == nullptr ? 0.0 : found->value;
}

void DGSetItemMinDouble(Int16 dialId, Int16 item, double value) {
    // A new limit does not touch the value already stored; it applies the next time a value is
    // set. The minimum must not lie above the maximum then, as std::clamp requires.
    if (auto* found = FindItem(dialId, item)) found->minValue = value;
}
void DGSetItemMaxDouble(Int16 dialId, Int16 item, double value) {
    if (auto* found = FindItem(dialId, item)) found->maxValue = value;
}
void DGSetItemMinLong(Int16 dialId, Int16 item, Int32 value) {
    DGSetItemMinDouble(dialId, item, value);
}
void DGSetItemMaxLong(Int16 dialId, Int16 item, Int32 value) {
    DGSetItemMaxDouble(dialId, item, value);
}

// Enabling and showing also decide what scripts can do: ActionItem refuses an item that is
// disabled or hidden.
void DGEnableItem(Int16 dialId, Int16 item) {
    if (auto* found = FindItem(dialId, item)) found->enabled = true;
}
void DGDisableItem(Int16 dialId, Int16 item) {
    if (auto* found = FindItem(dialId, item)) found->enabled = false;
}
bool DGIsItemEnabled(Int16 dialId, Int16 item) {
    auto* found = FindItem(dialId, item);
    // An unknown dialog or item counts as disabled.
    return found != nullptr && found->enabled;
}
void DGShowItem(Int16 dialId, Int16 item) {
    if (auto* found = FindItem(dialId, item)) found->visible = true;
}
void DGHideItem(Int16 dialId, Int16 item) {
    if (auto* found = FindItem(dialId, item)) found->visible = false;
}
void DGSetItemIcon(Int16 dialId, Int16 item, const DG::Icon& icon) {
    if (auto* found = FindItem(dialId, item)) found->icon = icon;
}
void DGSetItemImage(Int16 dialId, Int16 item, const DG::Image& image) {
    if (auto* found = FindItem(dialId, item)) found->image = image;
}
bool DGModified(Int16 dialId, Int16 item) {
    auto* found = FindItem(dialId, item);
    return found != nullptr && found->modified;
}
void DGResetModified(Int16 dialId, Int16 item) {
    if (auto* found = FindItem(dialId, item)) found->modified = false;
}

// Popups, list views and list boxes share the same row functions, so positions, selection and
// missing rows behave alike in all three.
void DGPopUpInsertItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::InsertRow(dialId, item, pos);
}
void DGPopUpSetItemText(Int16 dialId, Int16 item, Int16 pos, const GS::UniString& text) {
    standin::SetRowText(dialId, item, pos, 0, text);
}
GS::UniString DGPopUpGetItemText(Int16 dialId, Int16 item, Int16 pos) {
    return standin::RowText(dialId, item, pos, 0);
}
void DGPopUpSetItemIcon(Int16 dialId, Int16 item, Int16 pos, const DG::Icon& icon) {
    if (auto* row = standin::FindRow(dialId, item, pos)) row->icon = icon;
}
void DGPopUpSelectItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::SelectRow(dialId, item, pos);
}
Int16 DGPopUpGetSelected(Int16 dialId, Int16 item) {
    // Rows count from 1, so 0 as the starting point lets any selected row through.
    return standin::Selected(dialId, item, 0);
}
Int16 DGPopUpGetItemCount(Int16 dialId, Int16 item) {
    return standin::RowCount(dialId, item);
}
void DGPopUpDeleteItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::DeleteRow(dialId, item, pos);
}

void DGListViewInsertItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::InsertRow(dialId, item, pos);
}
void DGListViewSetItemText(Int16 dialId, Int16 item, Int16 pos, const GS::UniString& text) {
    // Text without a tab number is stored as tab 0, which is what Snapshot reports as the row's
    // text.
    standin::SetRowText(dialId, item, pos, 0, text);
}
GS::UniString DGListViewGetItemText(Int16 dialId, Int16 item, Int16 pos) {
    return standin::RowText(dialId, item, pos, 0);
}
void DGListViewSetItemImage(Int16 dialId, Int16 item, Int16 pos, const DG::Image& image) {
    if (auto* row = standin::FindRow(dialId, item, pos)) row->image = image;
}
void DGListViewSelectItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::SelectRow(dialId, item, pos);
}
Int16 DGListViewGetSelected(Int16 dialId, Int16 item, Int16 afterPos) {
    return standin::Selected(dialId, item, afterPos);
}
Int16 DGListViewGetItemCount(Int16 dialId, Int16 item) {
    return standin::RowCount(dialId, item);
}
void DGListViewDeleteItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::DeleteRow(dialId, item, pos);
}

void DGListInsertItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::InsertRow(dialId, item, pos);
}
void DGListSetItemText(Int16 dialId, Int16 item, Int16 pos, const GS::UniString& text) {
    standin::SetRowText(dialId, item, pos, 0, text);
}
void DGListSetTabItemText(Int16 dialId, Int16 item, Int16 pos, Int16 tab, const GS::UniString& text) {
    // Tab 0 here is the same text that DGListSetItemText sets.
    standin::SetRowText(dialId, item, pos, tab, text);
}
GS::UniString DGListGetTabItemText(Int16 dialId, Int16 item, Int16 pos, Int16 tab) {
    return standin::RowText(dialId, item, pos, tab);
}
void DGListSetTabData(Int16 dialId, Int16 item, Int16 tabCount, const DGListTabData* tabs) {
    auto* found = FindItem(dialId, item);
    if (found == nullptr || tabs == nullptr || tabCount < 0) return;
    // The tab data is copied, so the caller's array need not outlive the call. A count of 0 with a
    // valid pointer removes all tabs.
    found->tabs.assign(tabs, tabs + tabCount);
}
void DGListSetTabItemIcon(Int16 dialId, Int16 item, Int16 pos, Int16 tab, const DG::Icon& icon) {
    if (auto* row = standin::FindRow(dialId, item, pos)) row->tabIcons[tab] = icon;
}
DG::Icon DGListGetTabItemIcon(Int16 dialId, Int16 item, Int16 pos, Int16 tab) {
    auto* row = standin::FindRow(dialId, item, pos);
    if (row == nullptr) return DG::Icon();
    auto it = row->tabIcons.find(tab);
    return it == row->tabIcons.end() ? DG::Icon() : it->second;
}
void DGListSetItemHeight(Int16 dialId, Int16 item, Int16 height) {
    // Heights of 0 or less are ignored. The height set here limits how far down in a row
    // ListClickAt accepts a click.
    if (auto* found = FindItem(dialId, item); found != nullptr && height > 0) found->rowHeight = height;
}
void DGListSelectItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::SelectRow(dialId, item, pos);
}
Int16 DGListGetSelected(Int16 dialId, Int16 item, Int16 afterPos) {
    return standin::Selected(dialId, item, afterPos);
}
Int16 DGListGetItemCount(Int16 dialId, Int16 item) {
    return standin::RowCount(dialId, item);
}
void DGListDeleteItem(Int16 dialId, Int16 item, Int16 pos) {
    standin::DeleteRow(dialId, item, pos);
}

// Answers an alert without showing it: the next queued answer is used, or else the last button
// that has a text. Every alert is recorded together with the answer given.
Int16 DGAlert(Int16 kind, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1, const GS::UniString& button2,
              const GS::UniString& button3) {
    auto& manager = standin::Manager();
    standin::AlertRecord record;
    record.kind = kind;
    record.title = title.ToUtf8();
    record.largeText = largeText.ToUtf8();
    record.smallText = smallText.ToUtf8();
    record.buttons[0] = button1.ToUtf8();
    record.buttons[1] = button2.ToUtf8();
    record.buttons[2] = button3.ToUtf8();
    Int16 lastWithText = 1;
    // With the texts "Yes", "No" and an empty third, the answer by default is 2.
    for (Int16 button = 1; button <= 3; ++button)
        if (!record.buttons[button - 1].empty()) lastWithText = button;
    Int16 answer = lastWithText;
    if (!manager.alertAnswers.empty()) {
        answer = manager.alertAnswers.front();
        manager.alertAnswers.pop_front();
    }
    // An answer that names no labelled button is reported as a script error and replaced by the
    // default. It has been taken off the queue all the same, so the next alert gets the next
    // answer.
    if (answer < 1 || answer > 3 || record.buttons[answer - 1].empty()) {
        standin::RecordScriptError("alert \"" + record.title + "\" has no button " + std::to_string(answer));
        answer = lastWithText;
    }
    // Records the answer really returned, which may differ from the queued one.
    record.answer = answer;
    manager.alerts.push_back(record);
    return answer;
}
