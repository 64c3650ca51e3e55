// The dialog manager: dialogs from resources driven by scripted actions.
#include "AddOnTest.hpp"
#include "DG.h"
#include "Standin.hpp"

namespace {

// Opens dialogs, a palette and alerts from a small JSON resource, plays scripted actions on them,
// and checks what the handlers were told, what the closed dialog recorded and which script error
// was left. A modal dialog's script is queued before it opens, while a palette's runs on the
// palette already open. Handler and PaletteHandler write each message into the fixture's log
// through gLog, and ListHandler collects list clicks in gListClicks. Items are numbered from 1 in
// the order of the resource, whereas the recorded items are indexed from 0.
const char* kResources = R"({"dialogs": {"500": {"kind": "modal", "title": "Test", "items": [
    {"kind": "button", "text": "OK"}, {"kind": "button", "text": "Cancel"},
    {"kind": "intedit", "min": 1, "max": 255}, {"kind": "popup"}, {"kind": "checkbox"}]},
  "600": {"kind": "palette", "title": "Palette", "items": [{"kind": "button", "text": "Finalize"},
    {"kind": "text", "text": "Check the edges"}]},
  "700": {"kind": "modal", "title": "Lists", "items": [
    {"kind": "button", "text": "OK"}, {"kind": "button", "text": "Cancel"},
    {"kind": "listbox", "rect": [10, 35, 250, 95]}, {"kind": "listview", "rect": [10, 140, 250, 95]}]}},
  "images": {"401": "a snow guard"}})";

struct Log {
    std::vector<std::string> events;
};

// The handlers are plain functions with no access to the fixture, so they reach its log through
// this pointer. They use it unchecked: it must be set before a dialog with Handler or
// PaletteHandler opens.
Log* gLog = nullptr;

// Logs each message as "message:item". In the logs checked below 1 is the opening, 6 a changed
// item, 4 a click and 3 the close. Returning the clicked item's number closes the dialog with that
// result, and 0 leaves it open.
Int16 Handler(Int16 message, Int16 dialId, Int16 item, DGUserData, DGMessageData) {
    gLog->events.push_back(std::to_string(message) + ":" + std::to_string(item));
    if (message == DG_MSG_INIT) {
        // Gives the refused-action test a disabled item to click on.
        DGDisableItem(dialId, 5);
        for (const char* text : {"a", "b"}) {
            DGPopUpInsertItem(dialId, 4, DG_LIST_BOTTOM);
            // Rows count from 1, so right after an insert at the bottom the item count is the
            // number of the new row.
            DGPopUpSetItemText(dialId, 4, DGPopUpGetItemCount(dialId, 4), GS::UniString(text));
        }
        DGPopUpSelectItem(dialId, 4, 1);
    }
    if (message == DG_MSG_CLICK && (item == 1 || item == 2)) return item;
    return 0;
}

// As the Delete Accessories list works: a keep icon in tab 1 that a click
// on it toggles, a name in tab 2; the list view shows pictures.
std::vector<DGListClickData> gListClicks;

// The user data carries the resource module, and for a click in the list the message data carries
// the address of a DGListClickData.
Int16 ListHandler(Int16 message, Int16 dialId, Int16 item, DGUserData userData, DGMessageData msgData) {
    if (message == DG_MSG_INIT) {
        const DGListTabData tabs[2] = {{0, 23, 0x100, 0x1000, false, false},
                                       {24, 250, 0, 0x1000, false, false}};
        DGListSetTabData(dialId, 3, 2, tabs);
        // The row height also bounds the clicks a script may make: with 15, y runs from 0 to 14.
        DGListSetItemHeight(dialId, 3, 15);
        for (const char* name : {"Vent", "Snow guard"}) {
            DGListInsertItem(dialId, 3, DG_LIST_BOTTOM);
            // After the insert DG_LIST_BOTTOM addresses the last row, which is the one just added,
            // so no row number has to be tracked.
            DGListSetTabItemIcon(dialId, 3, DG_LIST_BOTTOM, 1, DG::Icon(DG_OWN_RESMODULE, DG_ICON_TICK));
            DGListSetTabItemText(dialId, 3, DG_LIST_BOTTOM, 2, GS::UniString(name));
        }
        DGListViewInsertItem(dialId, 4, DG_LIST_BOTTOM);
        DGListViewSetItemText(dialId, 4, 1, GS::UniString("Snow guard"));
        // Picture 401 belongs to the test's own resource, so its module has to be named; it
        // arrives as the user data.
        DGListViewSetItemImage(dialId, 4, 1, DG::Image(static_cast<GSResModule>(userData), 401));
    }
    // The data is tested for zero before the cast because a click may come without a position.
    if (message == DG_MSG_CLICK && item == 3 && msgData != 0) {
        // Copied by value, since the record is kept in gListClicks after this call has returned.
        const DGListClickData click = *reinterpret_cast<const DGListClickData*>(msgData);
        gListClicks.push_back(click);
        // The part of the row that counts as the icon. A click at x 10 toggles it; clicks at 100
        // or at 0 are recorded but change nothing.
        if (click.x >= 5 && click.x <= 17) {
            // The icon itself is the state: what is shown decides what it changes to, and no
            // separate flag has to be kept in step.
            const bool kept = DGListGetTabItemIcon(dialId, 3, click.row, 1).GetId() == DG_ICON_TICK;
            DGListSetTabItemIcon(dialId, 3, click.row, 1,
                                 DG::Icon(DG_OWN_RESMODULE, kept ? DG_ICON_NOTICK : DG_ICON_TICK));
        }
    }
    return message == DG_MSG_CLICK ? item : 0; // a list stays open whatever the answer
}

bool gBodyRan = false;

GSErrCode UndoableBody() {
    gBodyRan = true;
    return NoError;
}

// As the edge palette answers: the close box with -1, the button after its
// undoable command with 1.
Int16 PaletteHandler(Int16 message, Int16 /*dialId*/, Int16 item, DGUserData, DGMessageData) {
    // Logged before any return, so a click that leaves the palette open shows up as well.
    gLog->events.push_back(std::to_string(message) + ":" + std::to_string(item));
    if (message != DG_MSG_CLICK) return 0;
    if (item == DG_CLOSEBOX) return DG_CLOSEBOX;
    // The answer 1 closes the palette, and it is given only if the command succeeded. After a
    // failure the 0 below keeps the palette open.
    if (item == 1 && ACAPI_CallUndoableCommand(GS::UniString(""), UndoableBody) == NoError) return 1;
    return 0;
}

class DialogManagerTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        // Must come before any dialog opens, since the dialogs are looked up in this module.
        module = standin::RegisterResourceModule(kResources, "test dialogs");
        gLog = &log;
    }
    void TearDown() override {
        standin::UnregisterResourceModule(module);
        gLog = nullptr;
    }
    // Queues the actions for dialog 500 and opens it. The call returns once the dialog has closed,
    // so its result, log and history can be checked straight away.
    Int16 Run(std::vector<standin::DialogAction> actions) {
        standin::QueueDialogScript({500, std::move(actions)});
        return DGModalDialog(module, 500, module, Handler, 0);
    }
    GSResModule module = 0;
    Log log;
};

TEST_F(DialogManagerTest, ActionsReachTheHandlerAndAButtonClosesTheDialog) {
    using A = standin::DialogAction;
    // The value 300 is above the item's maximum of 255 and is cut to it. Row 2 replaces the row 1
    // chosen at opening, and the click on item 1 closes the dialog with 1.
    const Int16 result = Run({{A::SetValue, 3, 300.0}, {A::SelectRow, 4, 0, "", 2}, {A::Click, 1}});
    EXPECT_EQ(result, 1);
    // Setting a value and selecting a row each send one change message, and the click is followed
    // by a close carrying the same item.
    EXPECT_EQ(log.events, (std::vector<std::string>{"1:0", "6:3", "6:4", "4:1", "3:1"}));
    // The history keeps a dialog's final state after it has closed; back() is the latest one.
    const standin::DialogRecord& record = standin::DialogHistory().back();
    EXPECT_EQ(record.items[2].value, 255.0); // kept in range
    EXPECT_EQ(record.items[3].rows, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record.items[3].selectedRow, 2);
    ExpectNothingLeaked();
}

TEST_F(DialogManagerTest, TheCloseBoxOfAModalDialogIsItsCancelButton) {
    // The handler sees an ordinary click on item 2 and returns it, so closing the box and pressing
    // Cancel give the same result.
    EXPECT_EQ(Run({{standin::DialogAction::Close}}), 2);
}

TEST_F(DialogManagerTest, AnActionTheDialogCannotTakeCancelsItAndIsRecorded) {
    using A = standin::DialogAction;
    struct Case {
        std::vector<A> actions;
        const char* error;
        Int16 result; // the close the handler saw last
    };
    // The first three actions can't be carried out, and the fourth works but leaves the dialog
    // open, so these four end in a cancel. In the last case the first click has already closed the
    // dialog with OK; the second is left over, which is an error but no longer changes the result.
    const Case cases[] = {
        {{{A::Click, 5}}, "dialog 500 \"Test\": item 5 is disabled", DG_CANCEL},
        {{{A::Click, 9}}, "dialog 500 \"Test\" has no item 9", DG_CANCEL},
        {{{A::SelectRow, 4, 0, "", 3}}, "dialog 500 \"Test\": item 4 has no row 3", DG_CANCEL},
        {{{A::SetValue, 3, 5.0}}, "dialog 500 \"Test\" is still open after its scripted actions", DG_CANCEL},
        {{{A::Click, 1}, {A::Click, 2}},
         "dialog 500 \"Test\" closed before all its scripted actions were taken",
         DG_OK},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that the last event checked below is this dialog's close.
        log.events.clear();
        EXPECT_EQ(Run(c.actions), c.result) << c.error;
        EXPECT_EQ(standin::TakeScriptError().value_or(""), c.error);
        // Taking the error also clears it, so one case can't pass on the message of the case
        // before.
        EXPECT_EQ(standin::TakeScriptError(), std::nullopt); // taken once
        EXPECT_EQ(log.events.back(), "3:" + std::to_string(c.result)) << c.error;
    }
    ExpectNothingLeaked(); // every dialog closed again
}

TEST_F(DialogManagerTest, WithNoScriptLeftTheUserAcceptsWhatIsOffered) {
    EXPECT_EQ(DGModalDialog(module, 500, module, Handler, 0), DG_OK);
    // Without a script the default is an ordinary click on OK, so the handler sees the same
    // messages as from a scripted one.
    EXPECT_EQ(log.events, (std::vector<std::string>{"1:0", "4:1", "3:1"}));
    EXPECT_EQ(standin::TakeScriptError(), std::nullopt);
    const auto alert = [](const char* b1, const char* b2) {
        return DGAlert(DG_QUESTION, GS::UniString("T"), GS::UniString("L"), GS::UniString(""),
                       GS::UniString(b1), GS::UniString(b2), GS::UniString(""));
    };
    EXPECT_EQ(alert("No", "Yes"), 2); // the last button that has a text
    EXPECT_EQ(alert("OK", ""), 1);
}

// A long session opens more dialogs than an Int16 counts: every one gets an
// id that names it alone, never 0, which means "not opened".
TEST_F(DialogManagerTest, DialogsOpenFarMoreOftenThanAnIdCounts) {
    // An Int16 ends at 32,767, so 70,000 openings go past it more than twice and ids have to be
    // used again.
    for (int k = 0; k < 70'000; ++k) {
        const Int16 palette = DGModelessInit(module, 600, module, PaletteHandler, 0);
        // Greater than 0, not just different from it: a counter that wrapped round would turn
        // negative.
        ASSERT_GT(palette, 0) << "palette " << k;
        ASSERT_EQ(standin::OpenPaletteId(), palette);
        DGModelessClose(palette);
        // Every opening adds to the log, so it is emptied now and then to stay small.
        if (k % 1000 == 0) log.events.clear();
    }
    ExpectNothingLeaked();
}

TEST_F(DialogManagerTest, AnotherDialogThanTheScriptedOneIsCancelled) {
    // The script waits for 501 while 500 is opened. The click isn't applied to the wrong dialog,
    // although 500 has an item 1 too.
    standin::QueueDialogScript({501, {{standin::DialogAction::Click, 1}}});
    EXPECT_EQ(DGModalDialog(module, 500, module, Handler, 0), DG_CANCEL);
    EXPECT_EQ(standin::TakeScriptError().value_or(""),
              "dialog 500 \"Test\" opened where the session expected dialog 501");
}

TEST_F(DialogManagerTest, APalettesCloseBoxIsAClickOnItemMinusOneThenItsClose) {
    using A = standin::DialogAction;
    EXPECT_EQ(standin::OpenPaletteId(), 0);
    const Int16 palette = DGModelessInit(module, 600, module, PaletteHandler, 0);
    ASSERT_NE(palette, 0);
    EXPECT_EQ(standin::OpenPaletteId(), palette);
    // Works on the palette that is already open and returns after the script; nothing is queued
    // for a later dialog.
    standin::RunPaletteScript(palette, {{A::Close}});
    EXPECT_EQ(standin::OpenPaletteId(), 0);
    // Unlike a modal dialog, which turns its close box into Cancel, a palette passes -1 both as
    // the clicked item and as the closing one.
    EXPECT_EQ(log.events, (std::vector<std::string>{"1:0", "4:-1", "3:-1"}));
    EXPECT_FALSE(DGIsDialogOpen(palette));
    EXPECT_EQ(standin::TakeScriptError(), std::nullopt);
    ExpectNothingLeaked();
}

TEST_F(DialogManagerTest, APaletteButtonRunsAnUndoableCommandOutsideAnyMenuCommand) {
    using A = standin::DialogAction;
    StartAddOn();
    // The flag is global to these tests, so a value left by an earlier run has to be cleared.
    gBodyRan = false;
    const Int16 palette = DGModelessInit(module, 600, module, PaletteHandler, 0);
    const size_t steps = Host().UndoStepCount();
    standin::RunPaletteScript(palette, {{A::Click, 1}});
    EXPECT_TRUE(gBodyRan);
    // One click makes one undo step, although no menu command is running.
    EXPECT_EQ(Host().UndoStepCount(), steps + 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"1:0", "4:1", "3:1"}));
    EXPECT_FALSE(DGIsDialogOpen(palette));
}

TEST_F(DialogManagerTest, APaletteActionItCannotTakeClosesItByItsCloseBox) {
    using A = standin::DialogAction;
    const Int16 palette = DGModelessInit(module, 600, module, PaletteHandler, 0);
    // The palette has two items. The refused action ends it through the close box, so the handler
    // still gets its close message.
    standin::RunPaletteScript(palette, {{A::Click, 7}});
    EXPECT_EQ(standin::TakeScriptError().value_or(""), "dialog 600 \"Palette\" has no item 7");
    EXPECT_EQ(log.events.back(), "3:-1");
    EXPECT_FALSE(DGIsDialogOpen(palette));
    // The id now belongs to a closed palette, and the script reports that instead of reaching the
    // handler again.
    standin::RunPaletteScript(palette, {{A::Click, 1}});
    EXPECT_EQ(standin::TakeScriptError().value_or(""), "no palette is open");
}

TEST_F(DialogManagerTest, AListClickCarriesTheRowAndThePlaceWithinIt) {
    using A = standin::DialogAction;
    gListClicks.clear();
    // The last three numbers of a list click are the row, x and y. The first click, at x 10 in row
    // 2, turns that row's tick off. The second, at x 100, misses the icon. The row selection
    // arrives as a click at x 0, which misses it too, so row 1 keeps its tick.
    standin::QueueDialogScript({700,
                                {{A::ListClick, 3, 0, "", 2, 10, 7},
                                 {A::ListClick, 3, 0, "", 1, 100, 7},
                                 {A::SelectRow, 3, 0, "", 1},
                                 {A::Click, 1}}});
    EXPECT_EQ(DGModalDialog(module, 700, module, ListHandler, module), DG_OK);
    ASSERT_EQ(gListClicks.size(), 3u);
    EXPECT_EQ(gListClicks[0].row, 2);
    EXPECT_EQ(gListClicks[0].x, 10);
    EXPECT_EQ(gListClicks[0].y, 7);
    EXPECT_EQ(gListClicks[1].x, 100);
    // A plain row selection clicks the row's top left corner.
    EXPECT_EQ(gListClicks[2].row, 1);
    EXPECT_EQ(gListClicks[2].x, 0);

    // Item 3 as it was when the dialog closed. Its rows are indexed from 0, but the icons and
    // texts within a row are keyed by the tab number, from 1.
    const standin::ItemState& list = standin::DialogHistory().back().items[2];
    EXPECT_EQ(list.rowHeight, 15);
    ASSERT_EQ(list.tabs.size(), 2u);
    EXPECT_EQ(list.tabs[1].begPos, 24);
    EXPECT_EQ(list.tabs[0].justFlag, 0x100);
    ASSERT_EQ(list.rowTabIcons.size(), 2u);
    EXPECT_EQ(list.rowTabIcons[0].at(1), DG::Icon(DG_OWN_RESMODULE, DG_ICON_TICK));
    EXPECT_EQ(list.rowTabIcons[1].at(1), DG::Icon(DG_OWN_RESMODULE, DG_ICON_NOTICK)); // toggled
    EXPECT_EQ(list.rowTabTexts[1].at(2), "Snow guard");
    EXPECT_EQ(list.selectedRow, 1);
    const standin::ItemState& view = standin::DialogHistory().back().items[3];
    EXPECT_EQ(view.rows, std::vector<std::string>{"Snow guard"});
    EXPECT_EQ(view.rowImages, std::vector<GSResID>{401});
    EXPECT_EQ(standin::TakeScriptError(), std::nullopt);
    ExpectNothingLeaked();
}

TEST_F(DialogManagerTest, AListClickOutsideAnyRowIsAScriptError) {
    using A = standin::DialogAction;
    // The list has two rows, each 250 wide and 15 high, so x goes from 0 to 249 and y from 0 to
    // 14. Both upper limits are tried at the first value outside, x also just below 0, and the
    // last case aims at a list view.
    const struct {
        A action;
        const char* error;
    } cases[] = {
        {{A::ListClick, 3, 0, "", 3, 10, 7}, "dialog 700 \"Lists\": item 3 has no row 3"},
        {{A::ListClick, 3, 0, "", 1, 10, 15}, "dialog 700 \"Lists\": item 3: (10, 15) lies outside row 1"},
        {{A::ListClick, 3, 0, "", 1, 250, 0}, "dialog 700 \"Lists\": item 3: (250, 0) lies outside row 1"},
        {{A::ListClick, 3, 0, "", 1, -1, 0}, "dialog 700 \"Lists\": item 3: (-1, 0) lies outside row 1"},
        {{A::ListClick, 4, 0, "", 1, 10, 7},
         "dialog 700 \"Lists\": item 4 (listview) takes no click inside a list row"},
    };
    for (const auto& c : cases) {
        gListClicks.clear();
        // The click on OK would close the dialog normally; DG_CANCEL below shows that the script
        // stopped at the bad action before it.
        standin::QueueDialogScript({700, {c.action, {A::Click, 1}}});
        EXPECT_EQ(DGModalDialog(module, 700, module, ListHandler, module), DG_CANCEL) << c.error;
        EXPECT_EQ(standin::TakeScriptError().value_or(""), c.error);
        // The action is refused before the handler is called, so no click is recorded.
        EXPECT_TRUE(gListClicks.empty()) << c.error;
    }
    ExpectNothingLeaked();
}

TEST_F(DialogManagerTest, AlertsTakeTheirScriptedAnswers) {
    // Answer 1 picks "No", whereas an alert without a scripted answer would end by its last
    // button, "Yes".
    standin::QueueAlertAnswer(1);
    EXPECT_EQ(DGAlert(DG_QUESTION, GS::UniString("T"), GS::UniString("L"), GS::UniString(""),
                      GS::UniString("No"), GS::UniString("Yes"), GS::UniString("")),
              1);
    // A button the alert lacks: recorded, and the alert ends by its last button.
    standin::QueueAlertAnswer(2);
    EXPECT_EQ(DGAlert(DG_ERROR, GS::UniString("T"), GS::UniString("L"), GS::UniString(""),
                      GS::UniString("OK"), GS::UniString(""), GS::UniString("")),
              1);
    EXPECT_EQ(standin::TakeScriptError().value_or(""), "alert \"T\" has no button 2");
    // The alert with the unusable answer is recorded like the other.
    EXPECT_EQ(standin::Alerts().size(), 2u);
}

} // namespace
