/*
 * Tests how the selection is turned into tables: roofs become planes, walls and fills become
 * segments, and the heads of the newly read roofs are handed to the caller, who frees them. The
 * fixture loads two roofs, a wall and a fill; each test selects some of them, collects and looks
 * at the counts. Injected failures and bad contour ends check that nothing half-read stays behind.
 */
#include "RoofModelFixture.hpp"

#include "ObstacleSegments.hpp"
#include "TilingInput.hpp"

namespace {

using roofmodel_test::Contour;
using roofmodel_test::OnePlane;
using roofmodel_test::ProjectBuilder;
using roofmodel_test::RoofModelTest;

// Rises from z = 3 at y = 0 to z = 6 at y = 6, a slope of 0.5. The ring is left open, without
// repeating its first point.
const Contour kShed{{0, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0, 6, 6}};
const std::vector<Point3> kSquare{{0, -1, 0}, {10, -1, 0}, {10, 0, 0}, {0, 0, 0}};

class TilingInputTest : public RoofModelTest {
protected:
    void SetUp() override {
        ProjectBuilder project;
        project.Roof("R1", {OnePlane(kShed)});
        project.Wall("W", {kSquare}, 0.0, 8.0);
        project.Fill("F", {kSquare});
        project.Roof("R2", {OnePlane({{20, 0, 3}, {30, 0, 3}, {30, 6, 6}, {20, 6, 6}})});
        Load(project);
    }

    // Collects, frees the heads and gives the roofs' GUIDs they held.
    bool Collect(std::vector<API_Guid>* roofs = nullptr) {
        API_Elem_Head** heads = nullptr;
        const bool collected = CollectTilingSelection(&heads);
        // Heads must be handed out exactly when the reading succeeds.
        EXPECT_EQ(collected, heads != nullptr);
        // selectedRoofCount is the number of heads, and their GUIDs have to be read before the
        // handle is killed below.
        for (UInt32 i = 0; collected && roofs != nullptr && i < selectedRoofCount; ++i)
            roofs->push_back((*heads)[i].guid);
        GSHandle handle = reinterpret_cast<GSHandle>(heads);
        BMKillHandle(&handle);
        return collected;
    }

    void ExpectEverythingFreed() {
        EXPECT_EQ(roofPlaneCount, 0u);
        EXPECT_EQ(wallSegmentCount, 0u);
        EXPECT_EQ(fillSegmentCount, 0u);
        EXPECT_EQ(wallSegments, nullptr);
        EXPECT_EQ(fillSegments, nullptr);
    }
};

TEST_F(TilingInputTest, RoofsWallsAndFillsAreReadInTheSelectionsOrder) {
    // Select puts these in project order, R1, W, F, R2, whatever order is given here. Picking
    // entries 3, 1, 2, 0 below turns that into R2, W, F, R1.
    Select({"R2", "W", "F", "R1"});
    // The selection's order, not the project's.
    Project().selection = {Project().selection[3], Project().selection[1], Project().selection[2],
                           Project().selection[0]};
    std::vector<API_Guid> roofs;
    ASSERT_TRUE(Collect(&roofs));
    EXPECT_EQ(selectedRoofCount, 2u);
    EXPECT_EQ(roofs, (std::vector<API_Guid>{Guid("R2"), Guid("R1")}));
    EXPECT_EQ(roofPlaneCount, 2u);
    EXPECT_EQ(Plane(0).roofGuid, Guid("R2"));
    EXPECT_EQ(wallSegmentCount, 4u);
    EXPECT_EQ(fillSegmentCount, 4u);
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(TilingInputTest, ARoofAlreadyInTheTableIsNotReadAgainAndEarlierPlanesLeaveTheRun) {
    Select({"R1"});
    ASSERT_TRUE(Collect());
    // R1's plane is still in the table from the first collection. It keeps index 0 with inWork set
    // to 0, while R2's plane is appended at index 1 and R2 alone is among the heads.
    Select({"R1", "R2"});
    std::vector<API_Guid> roofs;
    ASSERT_TRUE(Collect(&roofs));
    EXPECT_EQ(roofs, (std::vector<API_Guid>{Guid("R2")}));
    ASSERT_EQ(roofPlaneCount, 2u);
    EXPECT_EQ(Plane(0).inWork, 0);
    EXPECT_EQ(Plane(1).inWork, 1);
}

TEST_F(TilingInputTest, FailuresStopTheReadingFreeingEverything) {
    struct Case {
        const char* call;
        int nth;
        std::vector<std::string> report;
        std::vector<std::string> selection = {"R1", "W", "F", "R2"};
    };
    const std::string m16 = "No selection!", m17 = "Not enough memory!",
                      m68 = "Defective object in the selection.";
    // An empty report means that the reading stops without a message. The injected error code is
    // the same throughout, so the differing texts come from where the reading stopped.
    const Case cases[] = {
        {"ACAPI_Selection_Get", 1, {m16}},
        {"BMAllocateHandle", 1, {m17}},
        {"APIAny_NeigIDToElemTypeID", 2, {m68}},
        {"ACAPI_Element_Get", 3, {m68}},
        {"APIEnv_GetStorySettingsID", 2, {}}, // the wall's story
        {"ACAPI_Element_GetMemo", 1, {}},
        {"ACAPI_Element_GetMemo", 2, {}},
        {"BMReallocHandle", 1, {}, {"W"}}, // the wall's second segment
        {"ACAPI_Element_Get3DInfo", 2, {"The roof tiling module detected an error and quit."}},
    };
    // Each case must leave the tables empty, as the next one collects again under the same running
    // add-on.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        Host().reportWindow().clear();
        Select(c.selection);
        standin::FailCall(c.call, APIERR_GENERAL, c.nth);
        EXPECT_FALSE(Collect());
        standin::ClearFaults();
        EXPECT_EQ(ReportTexts(), c.report);
        ExpectEverythingFreed();
    }
    StopAddOn();
    ExpectNothingLeaked();
}

// The host's contour ends index the outline's points (from 1): a contour
// whose ends are negative, out of order or past the points gives no segment.
TEST_F(TilingInputTest, ContourEndsOutsideTheOutlineGiveNoSegments) {
    struct Case {
        const char* what;
        std::vector<Int32> ends;
        UInt32 segments;
    };
    // Two neighbouring ends s and e stand for points s + 1 to e, which give e - s - 1 segments.
    // The wall has five points, its four corners and the closing repeat: {0, 5} gives 4 segments,
    // and {0, 3, 5} gives 2 + 1 = 3. In {0, 5, -1, 3} the first contour gives 4, while 5 to -1
    // decreases and -1 to 3 starts below zero, so neither adds any.
    const Case cases[] = {
        {"as the host gives them", {0, 5}, 4},
        {"two contours", {0, 3, 5}, 3},
        {"a negative start", {-4, 5}, 0},
        {"past the last point", {0, 6}, 0},
        {"far past it", {0, 2147483647}, 0},
        {"a decreasing end after a good contour", {0, 5, 2}, 4},
        {"an end below the start", {0, 5, -1, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project().FindBySessionId("W")->pends = c.ends;
        Select({"W"});
        ASSERT_TRUE(Collect());
        // The count is exact for each case, so a collection must replace the previous wall
        // segments, not add to them.
        EXPECT_EQ(wallSegmentCount, c.segments);
    }
    FreeTilingTables();
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(TilingInputTest, NoSelectionOrAMarqueeIsNoSelection) {
    Project().selection.clear();
    EXPECT_FALSE(Collect());
    Project().marquee = API_MarqueePoly;
    EXPECT_FALSE(Collect());
    // The window isn't cleared between the two attempts, so the text is expected once for each.
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"No selection!", "No selection!"}));
}

} // namespace
