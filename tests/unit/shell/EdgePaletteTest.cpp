// Finalising and cancelling from the palette, and the grouping of each roof
// with the objects placed for it.
#include "EdgePalette.hpp"
#include "EdgeDefiners.hpp"
#include "RoofPlanes.hpp"
#include "TilingFixture.hpp"

#include <algorithm>
#include <set>

namespace shell_test {
namespace {

// The gable of kGableProject as two roofs, one plane each.
const char* const kTwoRoofGable = R"({
 "stories": [{"index": 0, "level": 0.0}],
 "elements": [
  {"id": "R1", "type": "roof", "planes": [{"contours": [[[0, 0, 3], [10, 0, 3], [10, 4, 5], [0, 4, 5]]]}]},
  {"id": "R2", "type": "roof", "planes": [{"contours": [[[0, 8, 3], [0, 4, 5], [10, 4, 5], [10, 8, 3]]]}]}
 ],
 "selection": ["R1", "R2"]
})";

// Looks elements up by guid, so that the members of a group can be compared with the roofs and the
// placed objects.
class EdgePaletteTest : public TilingFixture {
protected:
    // The result of the lookup is dereferenced at once, so the id must exist in the loaded
    // project.
    API_Guid GuidOf(const std::string& id) { return Project().FindBySessionId(id)->element.header.guid; }
    // A set forgets order and duplicates; a test that cares about either has to compare the lists
    // themselves.
    std::set<API_Guid> GuidsOf(const std::vector<const host::ElementRecord*>& records) {
        std::set<API_Guid> guids;
        for (const host::ElementRecord* record : records)
            guids.insert(record->element.header.guid);
        return guids;
    }
};

TEST_F(EdgePaletteTest, FinalizingPlacesTheTileObjectsAndGroupsThemWithTheirRoof) {
    Start(kGableProject);
    PlaceRooftile();
    // Taken after Place Rooftile, so that the difference is the step of finalising alone.
    const size_t steps = Host().UndoStepCount();
    Finalize();
    EXPECT_FALSE(PaletteOpen());
    EXPECT_FALSE(edgesBeingDefined);
    EXPECT_EQ(Host().UndoStepCount(), steps + 1); // the close that follows does not cancel
    EXPECT_TRUE(ObjectsOf(kDefinerGuid).empty());
    const auto tiles = ObjectsOf(kRooftileGuid);
    const auto ridges = ObjectsOf(kTopRidgeGuid);
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(ridges.size(), 1u);
    ASSERT_EQ(Project().Groups().size(), 1u);
    // Compared as a vector, so the order counts too: the roof, the first tile object, the ridge,
    // the second tile object.
    const std::vector<API_Guid> expected = {GuidOf("R1"), tiles[0]->element.header.guid,
                                            ridges[0]->element.header.guid, tiles[1]->element.header.guid};
    EXPECT_EQ(Project().Groups()[0].members, expected);
    // Checked before StopAddOn, which shows that finalising itself has freed the tables.
    EXPECT_EQ(roofPlanes, nullptr);
    EXPECT_EQ(dummyRecords, nullptr);
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(EdgePaletteTest, TheCloseBoxDeletesEveryDefinerAndPlacesNothing) {
    Start(kGableProject);
    PlaceRooftile();
    ClosePalette();
    EXPECT_FALSE(edgesBeingDefined);
    EXPECT_TRUE(ObjectsOf(kDefinerGuid).empty());
    EXPECT_TRUE(ObjectsOf(kRooftileGuid).empty());
    EXPECT_TRUE(Project().Groups().empty());
    EXPECT_EQ(roofPlanes, nullptr);
}

TEST_F(EdgePaletteTest, EveryRoofGetsOneGroupAndASharedRidgeJoinsTheFirstRoofsGroupOnly) {
    Start(kTwoRoofGable);
    PlaceRooftile();
    Finalize();
    const auto ridges = ObjectsOf(kTopRidgeGuid);
    ASSERT_EQ(ridges.size(), 1u);
    ASSERT_EQ(Project().Groups().size(), 2u);
    const auto& first = Project().Groups()[0].members;
    const auto& second = Project().Groups()[1].members;
    EXPECT_EQ(first.front(), GuidOf("R1"));
    EXPECT_EQ(second.front(), GuidOf("R2"));
    // The first group holds the roof, its tile object and the ridge, the second only its roof and
    // tile object. Both planes touch the ridge, but it is placed once and can be found in one
    // group only.
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second.size(), 2u);
    EXPECT_NE(std::find(first.begin(), first.end(), ridges[0]->element.header.guid), first.end());
}

TEST_F(EdgePaletteTest, AMultiPlaneRoofIsGroupedOnceWithEveryObjectNamedOnce) {
    // Four planes meeting in ridges and a valley, all in one roof, so that several planes have the
    // same roof to group.
    Start(R"({"elements": [{"id": "R1", "type": "roof", "planes": [
      {"contours": [[[0, 0, 3], [12, 0, 3], [12, 3, 6], [3, 3, 6]]]},
      {"contours": [[[12, 6, 3], [6, 6, 3], [3, 3, 6], [12, 3, 6]]]},
      {"contours": [[[0, 0, 3], [3, 3, 6], [3, 12, 6], [0, 12, 3]]]},
      {"contours": [[[6, 6, 3], [6, 12, 3], [3, 12, 6], [3, 3, 6]]]}]}], "selection": ["R1"]})");
    PlaceRooftile();
    Finalize();
    ASSERT_EQ(Project().Groups().size(), 1u);
    const auto& members = Project().Groups()[0].members;
    const std::set<API_Guid> unique(members.begin(), members.end());
    // Equal sizes mean that no guid was dropped as a duplicate when the set was built.
    EXPECT_EQ(unique.size(), members.size());
    std::set<API_Guid> placed = GuidsOf(ObjectsOf(kRooftileGuid));
    const std::set<API_Guid> ridges = GuidsOf(ObjectsOf(kTopRidgeGuid));
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_FALSE(ridges.empty());
    // The expected set is the four tile objects, the ridges and the roof. Equality with the
    // members rules out both a missing object and a foreign one.
    placed.insert(ridges.begin(), ridges.end());
    placed.insert(GuidOf("R1"));
    EXPECT_EQ(unique, placed);
}

TEST_F(EdgePaletteTest, AMissingLibraryAtFinalisingDeletesTheDefinersWithMessage9) {
    Start(kGableProject);
    PlaceRooftile();
    Project().activeLibraries.clear();
    // Set only after the definers are placed, since Place Rooftile needs the library as well and
    // would be refused. With the list of active libraries emptied, finalising has to add the
    // library again and meets the fault.
    standin::FailCall("APIEnv_AddLibrariesID", APIERR_NOLIB);
    Finalize();
    ASSERT_FALSE(standin::Alerts().empty());
    // The alert may hold more than the message, so it is searched for the text rather than
    // compared with it.
    EXPECT_NE(standin::Alerts().back().largeText.find(MessageText(9)), std::string::npos);
    EXPECT_TRUE(ObjectsOf(kDefinerGuid).empty());
    EXPECT_TRUE(ObjectsOf(kRooftileGuid).empty());
    EXPECT_EQ(roofPlanes, nullptr);
}

TEST_F(EdgePaletteTest, AMovedDefinerRefusesTheTilingWithMessage55) {
    Start(kGableProject);
    PlaceRooftile();
    const auto definers = ObjectsOf(kDefinerGuid);
    ASSERT_EQ(definers.size(), 1u);
    // ObjectsOf hands out const records, so the definer is looked up again by its guid to get one
    // that can be changed.
    Project().Find(definers[0]->element.header.guid)->element.object.pos.x += 1.0;
    Finalize();
    EXPECT_EQ(ReportTexts().back(), MessageText(55));
    // The refusal still removes the definer; no tile object is left either.
    EXPECT_TRUE(ObjectsOf(kDefinerGuid).empty());
    EXPECT_TRUE(ObjectsOf(kRooftileGuid).empty());
}

TEST_F(EdgePaletteTest, FinalisingPutsSuspensionBackAsItFoundIt) {
    for (bool suspended : {false, true}) {
        // Each round starts from a reset platform, so that nothing from the round before reaches
        // the second one.
        standin::ResetPlatform();
        Start(kGableProject);
        PlaceRooftile();
        // Set after Place Rooftile, so that the value found and put back is that of finalising
        // alone.
        Project().groupsSuspended = suspended;
        Finalize();
        EXPECT_EQ(Project().groupsSuspended, suspended);
        EXPECT_EQ(ObjectsOf(kRooftileGuid).size(), 2u);
        StopAddOn();
    }
}

TEST_F(EdgePaletteTest, AFailedSuspensionLeavesTheDefinersAndFreesTheTables) {
    Start(kGableProject);
    PlaceRooftile();
    Project().groupsSuspended = false;
    // The 1 picks the first tool call from here on. As suspension is off at this point, that is
    // the call to switch it on.
    standin::FailCall("ACAPI_Element_Tool", APIERR_GENERAL, 1);
    Finalize();
    EXPECT_EQ(ReportTexts().back(), MessageText(18));
    // Unlike the missing library and the moved definer, this exit keeps the definer in the model.
    EXPECT_EQ(ObjectsOf(kDefinerGuid).size(), 1u);
    EXPECT_TRUE(ObjectsOf(kRooftileGuid).empty());
    EXPECT_EQ(roofPlanes, nullptr);
    EXPECT_EQ(dummyRecords, nullptr);
    EXPECT_FALSE(edgesBeingDefined);
}

// The palette closes even when the host runs no command for it: the tables
// are freed all the same, and the definers stay in the model.
TEST_F(EdgePaletteTest, APaletteCommandThatTheHostDoesNotRunStillFreesTheTables) {
    // The call that opens an undo step depends on the host version, and the fault must name the
    // one this build uses.
    const char* const undoCall =
        VARDEL_HOST_VERSION == 18 ? "ACAPI_OpenUndoableSession" : "ACAPI_CallUndoableCommand";
    for (const bool finalize : {true, false}) {
        SCOPED_TRACE(finalize ? "finalize" : "close box");
        Start(kGableProject);
        PlaceRooftile();
        // Set after Place Rooftile, whose own undo step would otherwise use up the fault.
        standin::FailCall(undoCall, APIERR_GENERAL, 1);
        if (finalize)
            Finalize();
        else
            ClosePalette();
        EXPECT_FALSE(PaletteOpen());
        EXPECT_EQ(roofPlaneCount, 0u);
        EXPECT_EQ(roofPlanes, nullptr);
        EXPECT_EQ(dummyRecords, nullptr);
        // Deleting the definer is part of the command that did not run, so it is still there on
        // both ways out.
        EXPECT_EQ(ObjectsOf(kDefinerGuid).size(), 1u);
        StopAddOn();
    }
}

// One undo step per command, in every build; undo gives the model back.
TEST_F(EdgePaletteTest, EachCommandIsOneUndoStep) {
    Start(kGableProject);
    // Two counts are kept, before the definer and with it, so that each undo can be checked
    // against the state it should return to.
    const size_t elements = Project().elements.size();
    PlaceRooftile();
    const size_t withDefiner = Project().elements.size();
    Finalize();
    EXPECT_EQ(Host().UndoStepCount(), 2u);
    // The first undo takes back finalising and so returns the definer; the second takes back the
    // definer.
    ASSERT_TRUE(Host().Undo());
    EXPECT_EQ(Project().elements.size(), withDefiner);
    ASSERT_TRUE(Host().Undo());
    EXPECT_EQ(Project().elements.size(), elements);
}

TEST_F(EdgePaletteTest, AfterFinalisingANewTilingStartsAfresh) {
    Start(kGableProject);
    PlaceRooftile();
    Finalize();
    SelectAll();
    // SelectAll follows the order of the elements and the roof comes first in the project, so
    // cutting the selection to one entry leaves the roof.
    Project().selection.resize(1); // the roof
    PlaceRooftile();
    EXPECT_TRUE(PaletteOpen());
    // Two planes, not four: the entries of the first tiling were not kept.
    EXPECT_EQ(roofPlaneCount, 2u);
    ClosePalette();
}

} // namespace
} // namespace shell_test
