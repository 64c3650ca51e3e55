/*
 * Checks how roof edges are classified, from simple planes with known heights. A test builds a
 * project, loads and selects it, has the planes read and classified, and then looks up the status
 * and sub-kind of edges by their plane and end points. An edge shared by two planes is held once
 * in each, so its status can be checked from both sides and counts twice. Further tests cover
 * doubled vertices, crossing planes, duplicate roofs and failed allocations.
 */
#include "RoofModelFixture.hpp"

#include "EdgeClassification.hpp"
#include "TilingInput.hpp"

#include <cmath>

namespace {

using roofmodel_test::Contour;
using roofmodel_test::OnePlane;
using roofmodel_test::ProjectBuilder;
using roofmodel_test::RoofModelTest;

const std::string kMessage65 = "The selection contains doubled objects,\r\nthe roof cannot be tiled!";
const std::string kMessage66 = "The roof tiling module detected an error and quit.";

// Adds one step to the shared fixture, from a list of planes to classified edges. A test that
// calls it repeatedly stops the add-on between calls, as each call loads a new project.
class EdgeClassificationTest : public RoofModelTest {
protected:
    // One roof of these planes, read and classified.
    void Classify(const std::vector<std::vector<Contour>>& planes) {
        ProjectBuilder project;
        project.Roof("R", planes);
        Load(project);
        Select();
        // ASSERT_TRUE needs a function that returns void and leaves Classify alone; the calling
        // test goes on after a failure. The report texts are printed to show why the tiling ended.
        ASSERT_TRUE(ReadAndClassify()) << ::testing::PrintToString(ReportTexts());
    }
};

TEST_F(EdgeClassificationTest, ASinglePlaneHasItsFourKindsOfFreeEdge) {
    // Rising towards +y: z = 3 + 0.5 y.
    Classify({OnePlane({{0, 0, 3}, {10, 0, 3}, {8, 6, 6}, {0, 6, 6}})});
    // The entries follow the vertices: the low edge at y = 0, the slanted side from (10, 0) to (8,
    // 6), the high edge, then the side at x = 0, which runs straight up the slope. The fifth entry
    // is the closing vertex, where no edge starts.
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 22, 12, 21, 65535}));
    EXPECT_EQ(SubKinds(0), (std::vector<UInt16>{2, 4, 1, 3, 0}));
    EXPECT_EQ(roofGroupCount, 1u);
}

TEST_F(EdgeClassificationTest, GableRidgeHipsAndEaves) {
    // A hipped roof: ridge from (3, 3) to (7, 3) at 3, eaves at 0.
    Classify({OnePlane({{0, 0, 0}, {10, 0, 0}, {7, 3, 3}, {3, 3, 3}}),
              OnePlane({{10, 0, 0}, {10, 6, 0}, {7, 3, 3}}),
              OnePlane({{10, 6, 0}, {0, 6, 0}, {3, 3, 3}, {7, 3, 3}}),
              OnePlane({{0, 6, 0}, {0, 0, 0}, {3, 3, 3}})});
    EXPECT_EQ(CountStatus(kStatusEaves), 4);
    // Four hip lines and one ridge are each shared by two planes, hence 8 and 2; the eaves belong
    // to one plane each.
    EXPECT_EQ(CountStatus(kStatusHip), 8);
    EXPECT_EQ(CountStatus(kStatusRidge), 2);
    EXPECT_EQ(StatusOf(0, {7, 3, 3}, {3, 3, 3}), kStatusRidge);
    EXPECT_EQ(SubKindOf(0, {7, 3, 3}, {3, 3, 3}), kSubKindSharedConvexHorizontal);
    EXPECT_EQ(StatusOf(1, {10, 0, 0}, {10, 6, 0}), kStatusEaves);
    EXPECT_EQ(SubKindOf(1, {10, 6, 0}, {7, 3, 3}), kSubKindSharedConvexSloped);
    for (UInt32 p = 0; p < 4; ++p)
        EXPECT_EQ(Plane(p).groupId, 1u);
}

// Two planes through the sloped line from (0, 0, 0) to (6, 6, 3): z = 0.5 x
// below it and z = 0.5 x + c (y - x) above it; c < 0 folds convex, c > 0 concave.
std::vector<std::vector<Contour>> FoldAlongDiagonal(double c) {
    // On the diagonal y equals x, so the term with c vanishes and both planes have z = 0.5 x
    // there, whatever c is. For c = -0.5 the third corner of the upper plane, (0, 6), lies at -3.
    auto z2 = [c](double x, double y) { return 0.5 * x + c * (y - x); };
    return {OnePlane({{0, 0, 0}, {6, 0, 3}, {6, 6, 3}}), OnePlane({{0, 0, 0}, {6, 6, 3}, {0, 6, z2(0, 6)}})};
}

TEST_F(EdgeClassificationTest, SharedSlopedEdgesByTheirFold) {
    struct Case {
        const char* what;
        double c;
        UInt16 status;
        UInt16 subKind;
    };
    // The values 0.08 and -0.08 show that the limits differ: a fold of about 5 degrees is a plain
    // break when convex and still a valley when concave. At 0.02 both directions count as a break.
    const Case cases[] = {
        {"hip (convex, 27 degrees)", -0.5, kStatusHip, kSubKindSharedConvexSloped},
        {"valley (concave, 27 degrees)", 0.5, kStatusValley, kSubKindSharedConcaveSloped},
        {"convex, 5 degrees: rule 13 overwrites the hip", -0.08, kStatusSlopedBreak,
         kSubKindSharedSlopedBreak},
        {"concave, 5 degrees: a valley", 0.08, kStatusValley, kSubKindSharedConcaveSloped},
        {"coplanar", 0.0, kStatusSlopedBreak, kSubKindSharedSlopedBreak},
        {"convex, nearly coplanar", -0.02, kStatusSlopedBreak, kSubKindSharedSlopedBreak},
        {"concave, nearly coplanar: angle near 0, still a break", 0.02, kStatusSlopedBreak,
         kSubKindSharedSlopedBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Classify(FoldAlongDiagonal(c.c));
        EXPECT_EQ(StatusOf(0, {6, 6, 3}, {0, 0, 0}), c.status);
        EXPECT_EQ(SubKindOf(0, {6, 6, 3}, {0, 0, 0}), c.subKind);
        // The second plane runs along the same line in the opposite direction and must come to the
        // same status.
        EXPECT_EQ(StatusOf(1, {0, 0, 0}, {6, 6, 3}), c.status);
        StopAddOn();
    }
}

TEST_F(EdgeClassificationTest, HorizontalBreaksInPitch) {
    // A lower plane at 45 degrees and an upper one rising the same way.
    struct Case {
        const char* what;
        double upperRise; // over the upper plane's 4 metres
        UInt16 status;
    };
    // The lower plane rises 4 over 4, so 45 degrees. A rise of 1 over 4 gives about 14 degrees, a
    // fold of 31. The second case rises at 40 degrees, a fold of 5, and is flat. A rise of 6 gives
    // about 56 degrees, a fold of 11, just past the limit, so the edge is a clear break again
    // although it folds the other way.
    const Case cases[] = {
        {"a clear break", 1.0, kStatusBreak},
        {"a fold within 10 degrees of straight", 4.0 * std::tan(40.0 * kPi / 180.0), kStatusFlatBreak},
        {"steeper above", 6.0, kStatusBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double top = 4.0 + c.upperRise;
        Classify({OnePlane({{0, 0, 0}, {10, 0, 0}, {10, 4, 4}, {0, 4, 4}}),
                  OnePlane({{0, 4, 4}, {10, 4, 4}, {10, 8, top}, {0, 8, top}})});
        EXPECT_EQ(StatusOf(0, {10, 4, 4}, {0, 4, 4}), c.status);
        EXPECT_EQ(SubKindOf(0, {10, 4, 4}, {0, 4, 4}), kSubKindSharedHorizontalBreak);
        EXPECT_EQ(StatusOf(1, {0, 4, 4}, {10, 4, 4}), c.status);
        StopAddOn();
    }
}

TEST_F(EdgeClassificationTest, SkylightEdgesFreeAndShared) {
    auto z = [](double y) { return 3.0 + 0.5 * y; };
    // The hole runs opposite to the outer ring. Its lower edge, at y = 2, is the one that closes
    // the ring, from (4, 2) back to (2, 2).
    const Contour hole{{2, 2, z(2)}, {2, 3, z(3)}, {4, 3, z(3)}, {4, 2, z(2)}};
    Classify({OnePlane({{0, 0, z(0)}, {10, 0, z(0)}, {10, 6, z(6)}, {0, 6, z(6)}}, {hole})});
    EXPECT_EQ(StatusOf(0, {4, 2, z(2)}, {2, 2, z(2)}), kStatusHoleLower);
    EXPECT_EQ(SubKindOf(0, {4, 2, z(2)}, {2, 2, z(2)}), kSubKindHoleLower);
    EXPECT_EQ(StatusOf(0, {2, 3, z(3)}, {4, 3, z(3)}), kStatusHoleUpper);
    EXPECT_EQ(SubKindOf(0, {2, 3, z(3)}, {4, 3, z(3)}), kSubKindHoleUpper);
    EXPECT_EQ(CountStatus(kStatusHoleSloped), 2);
    // One entry for the closing vertex of the outer ring and one for that of the hole.
    EXPECT_EQ(CountStatus(kStatusNoEdge), 2);
    StopAddOn();

    // A second plane in the opening shares every hole edge.
    Classify({OnePlane({{0, 0, z(0)}, {10, 0, z(0)}, {10, 6, z(6)}, {0, 6, z(6)}}, {hole}),
              OnePlane({{2, 2, z(2)}, {4, 2, z(2)}, {4, 3, z(3)}, {2, 3, z(3)}})});
    EXPECT_EQ(StatusOf(0, {4, 2, z(2)}, {2, 2, z(2)}), kStatusSharedHoleLower);
    EXPECT_EQ(StatusOf(0, {2, 3, z(3)}, {4, 3, z(3)}), kStatusSharedHoleUpper);
    // Sharing changes the status but not the sub-kind, which is the same as for the free hole edge
    // above.
    EXPECT_EQ(SubKindOf(0, {2, 3, z(3)}, {4, 3, z(3)}), kSubKindHoleUpper);
    EXPECT_EQ(CountStatus(kStatusSharedHoleSloped), 2);
}

// The host's ring may start with a vertex doubled within 0.01, in the outer
// ring or in a hole; it is read once, and the ring still closes at its start.
TEST_F(EdgeClassificationTest, ARingWhoseSecondVertexDoublesItsFirstIsReadOnce) {
    auto z = [](double y) { return 3.0 + 0.5 * y; };
    const Contour outer{{0, 0, z(0)}, {10, 0, z(0)}, {10, 6, z(6)}, {0, 6, z(6)}};
    const Contour hole{{2, 2, z(2)}, {2, 3, z(3)}, {4, 3, z(3)}, {4, 2, z(2)}};
    auto doubled = [](Contour ring) {
        // The extra vertex lies 0.0005 from the first in x, well within the 0.01 that counts as
        // the same point.
        ring.insert(ring.begin() + 1, Point3{ring[0].x + 0.0005, ring[0].y, ring[0].z});
        return ring;
    };
    struct Case {
        const char* what;
        Contour outer, hole;
    };
    const Case cases[] = {{"in the outer ring", doubled(outer), hole}, {"in the hole", outer, doubled(hole)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Classify({OnePlane(c.outer, {c.hole})});
        // Four corners and a closing vertex in each of two rings make 10; with the doubled vertex
        // kept it would be 11.
        EXPECT_EQ(Plane(0).vertexCount, 10u);
        EXPECT_EQ(CountStatus(kStatusNoEdge), 2);
        EXPECT_EQ(CountStatus(kStatusHoleLower), 1);
        EXPECT_EQ(CountStatus(kStatusHoleSloped), 2);
        EXPECT_EQ(CountStatus(kStatusEaves), 1);
        StopAddOn();
    }
}

TEST_F(EdgeClassificationTest, AnEdgeWhoseScanStopsAtACrossingStaysFreeStanding) {
    // Both planes lie level at 3. The second one's sides at x = 4 and x = 6 cut the first one's
    // edge along y = 0 in its middle, at no vertex of either plane.
    Classify({OnePlane({{0, 0, 3}, {10, 0, 3}, {10, 4, 3}, {0, 4, 3}}),
              OnePlane({{4, -2, 3}, {6, -2, 3}, {6, 2, 3}, {4, 2, 3}})});
    EXPECT_EQ(StatusOf(0, {0, 0, 3}, {10, 0, 3}), kStatusFreeStanding);
    EXPECT_EQ(SubKindOf(0, {0, 0, 3}, {10, 0, 3}), kSubKindNone);
    // A crossing also leaves a visible mark in the project: a hotspot with pen 10, looked for
    // among the elements.
    bool marked = false;
    for (const host::ElementRecord& record : Project().elements)
        marked =
            marked || (record.element.header.typeID == API_HotspotID && record.element.hotspot.pen == 10);
    EXPECT_TRUE(marked);
}

TEST_F(EdgeClassificationTest, TheNetworksVerticesReplaceThePlanesWithTheirArraysAndCoordinates) {
    ProjectBuilder project;
    project.Roof("R", {OnePlane({{0, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0, 6, 6}})});
    Load(project);
    Select();
    ASSERT_EQ(ReadRoof("R"), NoError);
    // Copied by value, because classification replaces the coordinate array and a reference into
    // the old one would not outlast it.
    const PlaneCoord far = (*Plane(0).planeCoords)[2];
    // A repeated vertex, which the network drops again.
    ASSERT_TRUE(InsertRoofVertex(0, 2));
    // Four corners and the closing vertex make 5, and the inserted one makes 6. After
    // classification the count must be 5 again, with the statuses still in step with the vertices.
    ASSERT_EQ(Plane(0).vertexCount, 6u);
    ASSERT_TRUE(ClassifyRoofEdges());
    EXPECT_EQ(Plane(0).vertexCount, 5u);
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, 12, 21, 65535}));
    EXPECT_NEAR((*Plane(0).planeCoords)[2].u, far.u, 1e-9);
    EXPECT_NEAR((*Plane(0).planeCoords)[2].v, far.v, 1e-9);
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(EdgeClassificationTest, DuplicatePlanesOrLackingMemoryEndTheTiling) {
    const std::vector<Contour> plane = OnePlane({{0, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0, 6, 6}});
    ProjectBuilder project;
    project.Roof("R1", {plane});
    project.Roof("R2", {plane});
    Load(project);
    Select();
    EXPECT_FALSE(ReadAndClassify());
    // Both messages are expected, in this order: first the cause, then the notice that the module
    // quits.
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{kMessage65, kMessage66}));
    FreeRoofPlanes();

    Host().reportWindow().clear();
    // R1 alone has no duplicate, so the allocation checks below start from a selection that
    // classifies without error.
    Select({"R1"});
    API_Elem_Head** heads = nullptr;
    ASSERT_TRUE(CollectTilingSelection(&heads));
    GSHandle handle = reinterpret_cast<GSHandle>(heads);
    // The list of heads is handed to the caller, who has to free it; the classification below
    // works without it.
    BMKillHandle(&handle);
    // One plane allocates the polygon array and then, last, its vertex
    // array: the allocation that fails.
    standin::ClearFaults();
    ASSERT_TRUE(ClassifyRoofEdges());
    // Ties the 2 passed to FailCall below to what the code really does. If classification came to
    // allocate more or fewer handles, this assertion would stop the test before the failure struck
    // a different array.
    ASSERT_EQ(standin::CallCount("BMAllocateHandle"), 2);
    FreeRoofPlanes();
    // FreeRoofPlanes has dropped the planes, so they are collected again for the run that fails.
    ASSERT_TRUE(CollectTilingSelection(&heads));
    handle = reinterpret_cast<GSHandle>(heads);
    BMKillHandle(&handle);
    standin::FailCall("BMAllocateHandle", APIERR_MEMFULL, 2);
    EXPECT_FALSE(ClassifyRoofEdges());
    standin::ClearFaults();
    StopAddOn();
    // Covers the failed run too: the array that was allocated before the failing one must have
    // been released.
    ExpectNothingLeaked();
}

} // namespace
