// The tiling command from the selection to the open palette, and every exit
// of its failure table.
#include "TilingCommand.hpp"
#include "EdgeDefiners.hpp"
#include "EdgePalette.hpp"
#include "ObstacleSegments.hpp"
#include "RoofPlanes.hpp"
#include "TilingFixture.hpp"

namespace shell_test {
namespace {

// The gable roof, a wall under it and a fill, all selected.
const char* const kRoofWallFill = R"({
 "stories": [{"index": 0, "level": 0.0}],
 "elements": [
  {"id": "R1", "type": "roof", "planes": [
   {"contours": [[[0, 0, 3], [10, 0, 3], [10, 4, 5], [0, 4, 5]]]},
   {"contours": [[[0, 8, 3], [0, 4, 5], [10, 4, 5], [10, 8, 3]]]}]},
  {"id": "W1", "type": "wall", "outline": [[[0, 0], [10, 0], [10, 0.3], [0, 0.3]]], "height": 3},
  {"id": "F1", "type": "fill", "outline": [[[4, 5], [5, 5], [5, 6], [4, 6]]]}
 ],
 "selection": ["R1", "W1", "F1"]
})";

// Checks what the tiling command leaves behind: the tables, the selection, the groups and the
// suspension state.
class TilingCommandTest : public TilingFixture {
protected:
    // The state after any exit without a palette: no edges being defined, and no plane, wall or
    // fill tables. The dummy records are not covered.
    void ExpectIdle() {
        EXPECT_FALSE(edgesBeingDefined);
        EXPECT_EQ(roofPlanes, nullptr);
        EXPECT_EQ(roofPlaneCount, 0u);
        EXPECT_EQ(wallSegments, nullptr);
        EXPECT_EQ(fillSegments, nullptr);
    }
};

TEST_F(TilingCommandTest, ASelectedRoofGetsItsDefinerAndThePaletteOpens) {
    Start(kRoofWallFill);
    PlaceRooftile();
    EXPECT_TRUE(PaletteOpen());
    EXPECT_TRUE(edgesBeingDefined);
    // One plane entry per contour of the roof, and one segment for each of the four sides of the
    // wall's and the fill's outlines.
    EXPECT_EQ(roofPlaneCount, 2u);
    EXPECT_EQ(wallSegmentCount, 4u);
    EXPECT_EQ(fillSegmentCount, 4u);
    const auto definers = ObjectsOf(kDefinerGuid);
    ASSERT_EQ(definers.size(), 1u);
    ASSERT_EQ(Project().selection.size(), 1u);
    // The definer has replaced the roof, the wall and the fill in the selection.
    EXPECT_EQ(Project().selection[0].guid, definers[0]->element.header.guid);
    EXPECT_EQ(Host().UndoStepCount(), 1u);
    ClosePalette();
    ExpectIdle();
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(TilingCommandTest, WallsAndFillsWithoutARoofGiveMessage19AndChangeNothing) {
    Start(kRoofWallFill);
    // R1 is the first entry of the selection, so the wall and the fill remain.
    Project().selection.erase(Project().selection.begin());
    const size_t elements = Project().elements.size();
    DoTiles();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{MessageText(19)});
    EXPECT_EQ(Project().elements.size(), elements);
    ExpectIdle();
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(TilingCommandTest, OldDefinersAreReplacedByNewOnes) {
    Start(kGableProject);
    PlaceRooftile();
    ClosePalette();
    // Placing left only the definer selected, and closing the palette deleted it, so the roof must
    // be selected again.
    SelectAll();
    PlaceRooftile();
    PlaceRooftile(); // refused: the palette is open
    EXPECT_EQ(ObjectsOf(kDefinerGuid).size(), 1u);
    EXPECT_EQ(ReportTexts().back(), MessageText(67));
    ClosePalette();
}

// Every exit of the command that opens no palette frees the tables and puts
// suspension back as it was.
TEST_F(TilingCommandTest, EveryFailureExitLeavesTheIdleStateWithSuspensionAsItWas) {
    // Each row fails the nth call of one host function. An empty message list means that the
    // report window stays empty. Only the palette's DGModelessInit comes after the definers are
    // placed, so only that row leaves one in the model.
    const struct {
        const char* call;
        int nth;
        std::vector<Int16> messages;
        bool definersPlaced;
    } cases[] = {
        {"ACAPI_Selection_Get", 1, {16}, false},
        {"BMAllocateHandle", 1, {17}, false},
        {"APIAny_NeigIDToElemTypeID", 1, {68}, false},
        {"ACAPI_Element_Get", 1, {68}, false},
        {"ACAPI_Element_Tool", 1, {18}, false}, // suspension off
        {"ACAPI_Element_Tool", 2, {}, false},   // ungrouping
        {"ACAPI_Automate", 1, {}, false},
        {"ACAPI_Selection_Select", 1, {}, false},
        {"DGModelessInit", 1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        standin::ResetPlatform();
        Start(kGableProject);
        Host().reportWindow().clear();
        // Suspension starts on because the command switches it off for ungrouping: an exit that
        // forgot to put it back would leave it off.
        Project().groupsSuspended = true;
        standin::FailCall(c.call, APIERR_GENERAL, c.nth);
        DoTiles();
        // The faults end here, so that the checks and the clean-up below run on a working host.
        standin::ClearFaults();
        std::vector<std::string> expected;
        for (Int16 n : c.messages)
            expected.push_back(MessageText(n));
        EXPECT_EQ(ReportTexts(), expected);
        EXPECT_TRUE(Project().groupsSuspended);
        EXPECT_FALSE(PaletteOpen());
        EXPECT_EQ(ObjectsOf(kDefinerGuid).size(), c.definersPlaced ? 1u : 0u);
        ExpectIdle();
        StopAddOn();
        // ExpectIdle does not look at the dummy records, so they are freed here before the next
        // round.
        FreeDummyRecords();
    }
}

TEST_F(TilingCommandTest, AGroupedRoofLosesItsGroupEvenWhenTheCommandFailsLater) {
    Start(kGableProject);
    // A copy, taken before the element list grows, so it does not depend on where the record is
    // stored afterwards.
    const API_Guid roof = Project().elements[0].element.header.guid;
    Project().elements.push_back(host::ElementRecord());
    host::ElementRecord& other = Project().elements.back();
    // A hotspot is enough to give the roof a partner in its group without adding anything to tile.
    other.element.header.typeID = API_HotspotID;
    other.element.header.guid = GS::Guid::Generate();
    Project().AddGroup({roof, other.element.header.guid});
    standin::FailCall("DGModelessInit", APIERR_GENERAL, 1);
    DoTiles();
    // The roof was ungrouped before the palette failed, and the failure exit does not restore the
    // group.
    EXPECT_TRUE(Project().Groups().empty());
}

TEST_F(TilingCommandTest, SuspensionIsOffWhileTheRoofsAreUngroupedAndOnAgainWithThePaletteOpen) {
    Start(kGableProject);
    Project().groupsSuspended = true;
    PlaceRooftile();
    EXPECT_TRUE(PaletteOpen());
    EXPECT_TRUE(Project().groupsSuspended);
    ClosePalette();
}

// The tables stay with the open palette, so finalising still tiles.
TEST_F(TilingCommandTest, WhenSuspensionCanNotBePutBackThePaletteKeepsItsTables) {
    Start(kGableProject);
    Project().groupsSuspended = true;
    // The calls run in this order: suspension off, ungrouping, bringing the definer to front,
    // suspension on again. The fourth is the one that fails.
    standin::FailCall("ACAPI_Element_Tool", APIERR_GENERAL, 4); // after the definer was brought to front
    DoTiles();
    standin::ClearFaults();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{MessageText(18)});
    EXPECT_EQ(roofPlaneCount, 2u);
    // Finalising works from the tables, so a tile object for each of the two planes shows that
    // they survived the error.
    Finalize();
    EXPECT_EQ(ObjectsOf(kRooftileGuid).size(), 2u);
}

} // namespace
} // namespace shell_test
