// The dialog manager: dialogs from resources driven by scripted actions.
#include "AddOnTest.hpp"
#include "DG.h"
#include "Standin.hpp"

namespace {

const char* kResources = R"({"dialogs": {"500": {"kind": "modal", "title": "Test", "items": [
    {"kind": "button", "text": "OK"}, {"kind": "button", "text": "Cancel"},
    {"kind": "intedit", "min": 1, "max": 255}, {"kind": "popup"}, {"kind": "checkbox"}]}}})";

struct Log {
    std::vector<std::string> events;
};

Log* gLog = nullptr;

Int16 Handler(Int16 message, Int16 dialId, Int16 item, DGUserData, DGMessageData) {
    gLog->events.push_back(std::to_string(message) + ":" + std::to_string(item));
    if (message == DG_MSG_INIT) {
        DGDisableItem(dialId, 5);
        for (const char* text : {"a", "b"}) {
            DGPopUpInsertItem(dialId, 4, DG_LIST_BOTTOM);
            DGPopUpSetItemText(dialId, 4, DGPopUpGetItemCount(dialId, 4), GS::UniString(text));
        }
        DGPopUpSelectItem(dialId, 4, 1);
    }
    if (message == DG_MSG_CLICK && (item == 1 || item == 2)) return item;
    return 0;
}

class DialogManagerTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        module = standin::RegisterResourceModule(kResources, "test dialogs");
        gLog = &log;
    }
    void TearDown() override {
        standin::UnregisterResourceModule(module);
        gLog = nullptr;
    }
    Int16 Run(std::vector<standin::DialogAction> actions) {
        standin::QueueDialogScript({500, std::move(actions)});
        return DGModalDialog(module, 500, module, Handler, 0);
    }
    GSResModule module = 0;
    Log log;
};

TEST_F(DialogManagerTest, ActionsReachTheHandlerAndAButtonClosesTheDialog) {
    using A = standin::DialogAction;
    const Int16 result = Run({{A::SetValue, 3, 300.0}, {A::SelectRow, 4, 0, "", 2}, {A::Click, 1}});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"1:0", "6:3", "6:4", "4:1", "3:1"}));
    const standin::DialogRecord& record = standin::DialogHistory().back();
    EXPECT_EQ(record.items[2].value, 255.0); // kept in range
    EXPECT_EQ(record.items[3].rows, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record.items[3].selectedRow, 2);
    ExpectNothingLeaked();
}

TEST_F(DialogManagerTest, TheCloseBoxOfAModalDialogIsItsCancelButton) {
    EXPECT_EQ(Run({{standin::DialogAction::Close}}), 2);
}

TEST_F(DialogManagerTest, ActionsTheDialogCannotTakeAreSessionErrors) {
    using A = standin::DialogAction;
    EXPECT_THROW(Run({{A::Click, 5}}), standin::ScriptError);                           // disabled
    EXPECT_THROW(Run({{A::Click, 9}}), standin::ScriptError);                           // missing
    EXPECT_THROW(Run({{A::SelectRow, 4, 0, "", 3}}), standin::ScriptError);             // no such row
    EXPECT_THROW(Run({{A::SetValue, 3, 5.0}}), standin::ScriptError);                   // left open
    EXPECT_THROW(DGModalDialog(module, 500, module, Handler, 0), standin::ScriptError); // no script
    ExpectNothingLeaked(); // every dialog closed again
}

TEST_F(DialogManagerTest, AlertsTakeTheirScriptedAnswers) {
    standin::QueueAlertAnswer(2);
    EXPECT_EQ(DGAlert(DG_QUESTION, GS::UniString("T"), GS::UniString("L"), GS::UniString(""),
                      GS::UniString("No"), GS::UniString("Yes"), GS::UniString("")),
              2);
    EXPECT_EQ(DGAlert(DG_ERROR, GS::UniString("T"), GS::UniString("L"), GS::UniString(""),
                      GS::UniString("OK"), GS::UniString(""), GS::UniString("")),
              1);
    standin::QueueAlertAnswer(2);
    EXPECT_THROW(DGAlert(DG_ERROR, GS::UniString("T"), GS::UniString("L"), GS::UniString(""),
                         GS::UniString("OK"), GS::UniString(""), GS::UniString("")),
                 standin::ScriptError);
    EXPECT_EQ(standin::Alerts().size(), 2u);
}

} // namespace
