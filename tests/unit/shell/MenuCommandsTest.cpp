// The menu handler: its two guards, the starting values of a load, the
// suspension rules and the undo step of each command.
#include "MenuCommands.hpp"
#include "CatalogueTables.hpp"
#include "EdgePalette.hpp"
#include "ShellState.hpp"
#include "TileSettings.hpp"
#include "TilingFixture.hpp"

namespace shell_test {
namespace {

using A = standin::DialogAction;

// The commands that share the two guards; the guard tests run through all of them.
const GSResID kAllMenus[] = {kPlaceRooftileMenu, kPlaceAccessoriesMenu, kDeleteAccessoriesMenu,
                             kCuttingLossMenu};

class MenuCommandsTest : public TilingFixture {
protected:
    // Each test begins with the gable roof loaded and selected and the starting values still
    // pending.
    void SetUp() override { Start(kGableProject); }
};

TEST_F(MenuCommandsTest, WhileThePaletteIsOpenEveryCommandIsRefusedWithMessage67) {
    PlaceRooftile();
    ASSERT_TRUE(PaletteOpen());
    for (GSResID menu : kAllMenus) {
        Host().reportWindow().clear();
        // Place Rooftile has already run, so the flag is cleared by hand; that it stays false
        // shows that a refused command does not set it.
        Host().addOn().keepInMemory = false;
        const size_t dialogs = standin::DialogHistory().size();
        const size_t steps = Host().UndoStepCount();
        EXPECT_EQ(Menu(menu), NoError);
        // The window was emptied at the start of the round, so this means exactly one message per
        // command.
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{MessageText(67)}) << menu;
        EXPECT_EQ(standin::DialogHistory().size(), dialogs) << menu;
        EXPECT_EQ(Host().UndoStepCount(), steps) << menu;
        EXPECT_FALSE(Host().addOn().keepInMemory) << menu;
    }
    ClosePalette();
    EXPECT_FALSE(edgesBeingDefined);
}

TEST_F(MenuCommandsTest, AMissingLibraryRefusesEveryCommandBeforeTheStartingValuesAreSet) {
    // Given without a count, the fault lasts through the whole loop and refuses each command in
    // turn.
    standin::FailCall("APIEnv_AddLibrariesID", APIERR_NOLIB);
    // A marker that differs from the starting value of 2.0, so that setting the starting values
    // would show.
    cuttingLoss = 1.5;
    for (GSResID menu : kAllMenus) {
        standin::ClearAlerts();
        EXPECT_EQ(Menu(menu), APIERR_NOLIB) << menu;
        ASSERT_EQ(standin::Alerts().size(), 1u) << menu;
        EXPECT_NE(standin::Alerts()[0].largeText.find(MessageText(9)), std::string::npos);
        EXPECT_FALSE(Host().addOn().keepInMemory);
    }
    EXPECT_EQ(cuttingLoss, 1.5);
    // Still pending, so the first command that gets past the guards will set the starting values.
    EXPECT_EQ(defaultsPending, 1);
}

TEST_F(MenuCommandsTest, TheFirstCommandSetsTheStartingValuesOfTheLoadOnce) {
    // Both values differ from the starting ones, 2.0 and 0, so that the change made by the first
    // command can be seen.
    cuttingLoss = 1.5;
    cuttingLossAuto = 1;
    // This click leaves the cutting loss as the dialog found it, as the second run with 1.7 shows.
    // The 2.0 below therefore comes from the starting values and not from the dialog.
    standin::QueueDialogScript({32505, {A(A::Click, 2)}});
    Menu(kCuttingLossMenu);
    EXPECT_EQ(cuttingLoss, 2.0);
    EXPECT_EQ(cuttingLossAuto, 0);
    EXPECT_STREQ(tileSettings.folia, foils[0].code);
    EXPECT_STREQ(tileSettings.hofogas, snowGuards[0].code);
    // A second command must not bring back 2.0: the starting values are set once per load.
    cuttingLoss = 1.7;
    standin::QueueDialogScript({32505, {A(A::Click, 2)}});
    Menu(kCuttingLossMenu);
    EXPECT_EQ(cuttingLoss, 1.7);
    EXPECT_EQ(Host().UndoStepCount(), 0u);
    EXPECT_TRUE(Host().addOn().keepInMemory);
}

// Place Rooftile and Place Accessories put suspension back; Delete
// Accessories leaves it on.
TEST_F(MenuCommandsTest, SuspensionIsSwitchedOnAndBackAsEachCommandSays) {
    // The selection is the roof without any tile objects, so the two accessory commands end with
    // message 10 before changing anything. Only Place Rooftile gets as far as its dialog, which is
    // cancelled.
    const struct {
        GSResID menu;
        bool cancelDialog;
        std::vector<Int16> messages;
        bool suspendedAfter;
    } cases[] = {
        {kPlaceRooftileMenu, true, {}, false},
        {kPlaceAccessoriesMenu, false, {10}, false},
        {kDeleteAccessoriesMenu, false, {10}, true},
    };
    for (const auto& c : cases) {
        Project().groupsSuspended = false;
        Host().reportWindow().clear();
        // Menu queues an OK script of its own only when none is pending, so queueing the cancel
        // first takes its place.
        if (c.cancelDialog) standin::QueueDialogScript({32504, {A(A::Click, 2)}});
        Menu(c.menu);
        std::vector<std::string> expected;
        for (Int16 n : c.messages)
            expected.push_back(MessageText(n));
        EXPECT_EQ(ReportTexts(), expected) << c.menu;
        EXPECT_EQ(Project().groupsSuspended, c.suspendedAfter) << c.menu;
        // None of the three runs changes the model, so none may leave an undo step, not even the
        // one that leaves suspension on.
        EXPECT_EQ(Host().UndoStepCount(), 0u) << c.menu;
        EXPECT_TRUE(Host().addOn().keepInMemory);
    }
}

TEST_F(MenuCommandsTest, SwitchingSuspensionOnFailsWithMessage18) {
    standin::FailCall("ACAPI_Element_Tool", APIERR_GENERAL, 1);
    Menu(kPlaceRooftileMenu);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{MessageText(18)});
    // The failure comes before the dialog: the script queued by Menu is never played.
    EXPECT_TRUE(standin::DialogHistory().empty());
    EXPECT_TRUE(Host().addOn().keepInMemory);
}

TEST_F(MenuCommandsTest, AFailedStoryQueryEndsPlaceRooftileWithMessage66AndSuspensionLeftOn) {
    standin::FailCall("APIEnv_GetStorySettingsID", APIERR_GENERAL, 1);
    Menu(kPlaceRooftileMenu);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{MessageText(66)});
    // Suspension was switched on before the story query, and this exit does not switch it back.
    EXPECT_TRUE(Project().groupsSuspended);
    EXPECT_TRUE(standin::DialogHistory().empty());
}

TEST_F(MenuCommandsTest, PlaceRooftileClearsEveryModifiedFlag) {
    // All nine flags start at 1, so one that is left out of the clearing shows in the sum below.
    // The dialog is cancelled, so the clearing does not depend on OK.
    tileSettings.modified = TileSettingsModified{1, 1, 1, 1, 1, 1, 1, 1, 1};
    standin::QueueDialogScript({32504, {A(A::Click, 2)}});
    Menu(kPlaceRooftileMenu);
    const TileSettingsModified& m = tileSettings.modified;
    EXPECT_EQ(m.fam + m.color + m.pen1 + m.typ + m.gcstyp + m.gcolor + m.mat_pan + m.pan + m.ratart, 0);
}

TEST_F(MenuCommandsTest, PlaceRooftileTakesTheCurrentStory) {
    // The current story is moved to 1, since a result of 0 could not be told from the story the
    // project starts with.
    Project().stories.push_back(host::Story{1, 3.0, "First"});
    Project().currentStory = 1;
    standin::QueueDialogScript({32504, {A(A::Click, 2)}});
    Menu(kPlaceRooftileMenu);
    EXPECT_EQ(activeStory, 1);
}

// On selected tile objects Place Rooftile changes them in one undo step and
// opens no palette; Delete Accessories then leaves suspension on.
TEST_F(MenuCommandsTest, CommandsOnASelectedRooftileObjectAreOneUndoStepEach) {
    PlaceRooftile();
    Finalize();
    const auto tiles = ObjectsOf(kRooftileGuid);
    ASSERT_FALSE(tiles.empty());
    const API_Guid tile = tiles[0]->element.header.guid;
    // The selection holds the tile object alone, without its roof, which sends Place Rooftile to
    // the change of existing objects.
    Project().selection = {API_Neig{APINeig_Symb, tile}};
    Project().groupsSuspended = false;
    const size_t steps = Host().UndoStepCount();
    const size_t elements = Project().elements.size();
    PlaceRooftile();
    EXPECT_FALSE(PaletteOpen());
    // The same number of elements with one more undo step: the object is changed in place and
    // nothing is added.
    EXPECT_EQ(Project().elements.size(), elements);
    EXPECT_EQ(Host().UndoStepCount(), steps + 1);
    EXPECT_FALSE(Project().groupsSuspended);
    standin::QueueDialogScript({32503, {A(A::Click, 1)}});
    Menu(kDeleteAccessoriesMenu);
    // Counted from before both commands, so one step for Place Rooftile and one for Delete
    // Accessories.
    EXPECT_EQ(Host().UndoStepCount(), steps + 2);
    EXPECT_TRUE(Project().groupsSuspended);
    EXPECT_TRUE(ReportTexts().empty());
}

} // namespace
} // namespace shell_test
