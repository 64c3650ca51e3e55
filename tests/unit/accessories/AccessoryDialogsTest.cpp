// The selection check and what the two accessory dialogs offer and leave.
#include "AccessoryCommand.hpp"
#include "AccessoryDialog.hpp"
#include "AccessoryFixture.hpp"
#include "AccessorySelection.hpp"
#include "AccessoryState.hpp"
#include "DeleteAccessoriesDialog.hpp"

#include <algorithm>
#include <cstring>

namespace accessories_test {
namespace {

using AccessoryDialogsTest = AccessoryTest;

// Dialog items count from 1 and the recorded vector from 0, so item 5 is read at index 4. An item
// the dialog doesn't have throws through at() instead of reading past the end.
const standin::ItemState& Item(const standin::DialogRecord& dialog, Int16 item) {
    return dialog.items.at(static_cast<size_t>(item - 1));
}

struct EnablingCase {
    const char* what;
    Int16 row;
    bool multiply;              // "Multiply" set
    bool byTwoPoints;           // item 8 ticked
    std::vector<Int16> enabled; // of items 6 to 12
};

TEST_F(AccessoryDialogsTest, EachAccessoryEnablesWhatItAllows) {
    // The rows follow the catalogue's order for T1. Its first flag of an accessory decides
    // "Multiply", its second whether pieces are counted: "guard" has 1,1 and gets all seven items,
    // "gline" has 1,0 and gets no pieces, "vent" has 0,0 and gets none of them.
    const EnablingCase cases[] = {
        {"neither multiplying nor counting", 1, false, true, {}},
        {"multiplying and counting", 2, true, false, {6, 7, 8, 9, 10, 11, 12}},
        {"multiplying without counting", 3, true, true, {6, 7, 8, 11, 12}},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        ASSERT_TRUE(Select({"T1"}));
        // Cancelling ends the command without a point input, so no click has to be queued; the
        // record still holds the items as they stood.
        QueueDialog(kAccessoryDialogId, {SelectRow(kAccessoryList, c.row), ClickItem(kAccessoryCancel)});
        EXPECT_EQ(Run(kAccessoryPlace), NoError);
        const standin::DialogRecord& dialog = standin::DialogHistory().back();
        ASSERT_EQ(Item(dialog, kAccessoryList).rows,
                  (std::vector<std::string>{"Vent", "Guard row", "Guard line"}));
        EXPECT_EQ(Item(dialog, kAccessoryList).rowImages, (std::vector<GSResID>{430, 431, 432}));
        EXPECT_EQ(Item(dialog, kIndividualRadio).value, c.multiply ? 0 : 1);
        EXPECT_EQ(Item(dialog, kMultiplyRadio).value, c.multiply ? 1 : 0);
        EXPECT_EQ(Item(dialog, kByTwoPointsCheck).value, c.byTwoPoints ? 1 : 0);
        // The loop relies on the items from kIndividualRadio to kTileStepText having consecutive
        // numbers.
        for (Int16 item = kIndividualRadio; item <= kTileStepText; ++item)
            EXPECT_EQ(Item(dialog, item).enabled,
                      std::find(c.enabled.begin(), c.enabled.end(), item) != c.enabled.end())
                << "item " << item;
        StopAddOn();
    }
}

TEST_F(AccessoryDialogsTest, UntickingTheRowOfTwoPointsEnablesThePieces) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    // Row 3 is "gline", which comes up with the box ticked and the pieces disabled, so the enabled
    // pieces below can only come from the unticking.
    QueueDialog(kAccessoryDialogId,
                {SelectRow(kAccessoryList, 3), SetValue(kByTwoPointsCheck, 0), ClickItem(kAccessoryCancel)});
    Run(kAccessoryPlace);
    const standin::DialogRecord& dialog = standin::DialogHistory().back();
    EXPECT_TRUE(Item(dialog, kPiecesEdit).enabled);
    EXPECT_TRUE(Item(dialog, kPiecesText).enabled);
}

TEST_F(AccessoryDialogsTest, IndividualOnARowAccessoryPlacesOnePiece) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    // "gline" proposes "Multiply"; setting the other radio button has to clear it and disable the
    // items from the two points box on.
    QueueDialog(kAccessoryDialogId,
                {SelectRow(kAccessoryList, 3), SetValue(kIndividualRadio, 1), ClickItem(kAccessoryOk)});
    QueueClick(3, 5);
    EXPECT_EQ(Run(kAccessoryPlace), NoError);
    const standin::DialogRecord& dialog = standin::DialogHistory().back();
    EXPECT_EQ(Item(dialog, kMultiplyRadio).value, 0);
    for (Int16 item = kByTwoPointsCheck; item <= kTileStepText; ++item)
        EXPECT_FALSE(Item(dialog, item).enabled) << "item " << item;
    // One point asked, not two, though "gline" is a row by two points.
    EXPECT_EQ(standin::PointInputHistory().size(), 1u);
    // An accessory takes six values: kind, start x and y, end x and y, tile step. Kind 1 is a
    // single piece, whose end and step stay 0.
    const std::vector<double> row = Reals("T1", "acces");
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[kRowKind], 1);
    EXPECT_EQ(row[kRowEndX], 0);
    EXPECT_EQ(row[kRowTileStep], 0);
}

TEST_F(AccessoryDialogsTest, OkWithoutAnAccessoryPlacesNothing) {
    // An empty tile type finds the first slot past the catalogue's: no accessories.
    ObjectSpec spec;
    spec.params = R"("fam": "", "alpha": 0)";
    Start({spec});
    ASSERT_TRUE(Select({"T1"}));
    // What an earlier command chose must not land on this object.
    placeNewAccessory = 1;
    accessoryIndividual = 1;
    CHCopyC("vent", accessoryCode, sizeof accessoryCode);
    QueueDialog(kAccessoryDialogId, {ClickItem(kAccessoryOk)});
    EXPECT_EQ(Run(kAccessoryPlace), NoError);
    EXPECT_TRUE(Item(standin::DialogHistory().back(), kAccessoryList).rows.empty());
    EXPECT_TRUE(standin::PointInputHistory().empty());
    EXPECT_EQ(Param("T1", "num_acc").real, 0);
    EXPECT_EQ(ScriptRuns("T1"), 0);
}

TEST_F(AccessoryDialogsTest, TheDeleteDialogShowsEveryAccessoryWithItsKeepIcon) {
    ObjectSpec spec;
    // "nosuch" is in no catalogue section, so the second accessory has a row in the list but no
    // name to show.
    spec.params =
        WithAccessories({{{1, 0, 0, 0, 0, 0}, "guard", "gblack"}, {{1, 0, 0, 0, 0, 0}, "nosuch", "m"}});
    Start({spec});
    ASSERT_TRUE(Select({"T1"}));
    // The click at x 5 falls on the first row's icon and turns it from keep to delete; the second
    // row isn't touched and shows the icon it started with.
    QueueDialog(kDeleteAccessoriesDialogId, {ListClick(kKeepList, 1, 5, 1), ClickItem(kDeleteCancel)});
    EXPECT_EQ(Run(kAccessoryDelete), NoError);
    const standin::ItemState& list = Item(standin::DialogHistory().back(), kKeepList);
    ASSERT_EQ(list.rowTabTexts.size(), 2u);
    EXPECT_EQ(list.rowTabTexts[0].at(2), "Guard row");
    // A tab that was never given a text and one given an empty text both count as blank here.
    EXPECT_EQ(list.rowTabTexts[1].count(2) == 0 ? "" : list.rowTabTexts[1].at(2), "");
    EXPECT_EQ(list.rowTabIcons[0].at(1), DG::Icon(DG_OWN_RESMODULE, kDeleteIcon));
    EXPECT_EQ(list.rowTabIcons[1].at(1), DG::Icon(DG_OWN_RESMODULE, kKeepIcon));
    ASSERT_EQ(list.tabs.size(), 2u);
    EXPECT_EQ(list.tabs[0].justFlag, 0x100);
    EXPECT_EQ(list.tabs[1].begPos, 24);
    EXPECT_EQ(list.rowHeight, 15);
    const std::vector<std::string>& debug = standin::DebugLines();
    EXPECT_NE(std::find(debug.begin(), debug.end(), "DialKieg_Handler: listitem=1, iconid=-3 "), debug.end());
    // Cancel keeps every accessory.
    EXPECT_EQ(Param("T1", "num_acc").real, 2);
    EXPECT_EQ(ScriptRuns("T1"), 0);
}

TEST_F(AccessoryDialogsTest, CatalogueFieldsWithoutTheirNulStayWithinTheirWidth) {
    Start();
    // The entry is changed in the loaded table, after Start, because text read from the catalogue
    // file would not fill both fields to their last byte.
    AccessoryEntry& vent = tileTypes[0].accessories[0];
    std::memset(vent.name, 'n', sizeof vent.name);
    std::memset(vent.code, 'c', sizeof vent.code);
    ASSERT_TRUE(Select({"T1"}));
    QueueDialog(kAccessoryDialogId, {SelectRow(kAccessoryList, 1), ClickItem(kAccessoryOk)});
    QueueClick(3, 5);
    EXPECT_EQ(Run(kAccessoryPlace), NoError);
    EXPECT_EQ(Item(standin::DialogHistory().back(), kAccessoryList).rows.at(0),
              std::string(sizeof vent.name, 'n'));
    // The list shows the name at its full width, while the stored code is one character shorter
    // than its field.
    EXPECT_EQ(Texts("T1", "cod_acc"), std::vector<std::string>{std::string(sizeof vent.code - 1, 'c')});
}

struct SelectionCase {
    const char* what;
    std::vector<std::string> selected;
    bool proper;
};

TEST_F(AccessoryDialogsTest, OnlyOneSelectedRooftileObjectIsAProperSelection) {
    ObjectSpec second;
    second.id = "T2";
    ObjectSpec ridge;
    ridge.id = "R1";
    ridge.libpart = kTopRidgeGuid;
    ridge.params = R"("fam": "T1")";
    Start({ObjectSpec(), second, ridge});
    // The first case puts the ridge ahead of the rooftile object, so the check has to look past
    // the first element. The cases share one project and one add-on run, and the order matters for
    // the last expectation.
    const SelectionCase cases[] = {
        {"one rooftile object and a top ridge", {"R1", "T1"}, true},
        {"two rooftile objects", {"T1", "T2"}, false},
        {"a top ridge only", {"R1"}, false},
        {"nothing", {}, false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Select(c.selected), c.proper);
    }
    // A refused selection still names the last rooftile object it met.
    EXPECT_EQ(accessoryRoofGuid, Object("T2").element.header.guid);
}

TEST_F(AccessoryDialogsTest, AnUnreadableSelectionIsShownWithMessage41) {
    Start();
    // The fault is set after Start and before Select, so it meets the read of the selection inside
    // ProperSelection.
    standin::FailCall("ACAPI_Selection_Get", APIERR_GENERAL);
    EXPECT_FALSE(Select({"T1"}));
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_NE(standin::Alerts()[0].largeText.find("ProperSelection: error in ACAPI_Selection_Init"),
              std::string::npos);
    ExpectNothingLeaked();
}

} // namespace
} // namespace accessories_test
