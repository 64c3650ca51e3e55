/*
 * Runs BuildNetwork over small hand-made polygons and checks what its steps leave behind:
 * duplicates refused, repeated vertices dropped, rings turned and measured, planes and pitches
 * computed, nodes inserted. The tests create their input with Make and read the records back
 * through the fixture. Several problems are logged while the build still succeeds, so return
 * value, error text and error count are checked separately.
 */
#include "NetworkFixture.hpp"

#include <cmath>

namespace network_test {
namespace {

// Both rings start at the origin, so turning one, once closed, yields the other record for record.
const Ring kSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
const Ring kSquareClockwise{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}};

class NetworkBuildTest : public NetworkTest {};

TEST_F(NetworkBuildTest, AnEmptyNetworkIsRefused) {
    EXPECT_FALSE(BuildNetwork(net));
    EXPECT_EQ(ErrorText(), "Invalid or not enough input polygons!\n");
    EXPECT_EQ(net.errorCount, 1u);
}

TEST_F(NetworkBuildTest, DuplicatesAreRefusedWithMessage65AndNothingElseIsDone) {
    // The third ring is the first with one vertex moved by 0.009, which still counts as the same
    // place.
    const Ring repeated{{0, 0, 0}, {0.001, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    Ring shifted = repeated;
    shifted[2].x += 0.009;
    Make({PolygonInput{{repeated}}, PolygonInput{{kSquare}}, PolygonInput{{shifted}}});
    EXPECT_FALSE(BuildNetwork(net));
    EXPECT_EQ(ErrorText(), "Duplicated polygons found!\n");
    ASSERT_EQ(Host().reportWindow().size(), 1u);
    EXPECT_EQ(Host().reportWindow()[0].text,
              "The selection contains doubled objects,\r\nthe roof cannot be tiled!");
    EXPECT_TRUE(Host().reportWindow()[0].withDialog);
    // The near-double at x = 0.001 is still there and the normal still zero, so duplicates are
    // looked for before vertices are dropped and planes computed. The total is already known by
    // then: 6 + 5 + 6 = 17.
    EXPECT_EQ(Poly(0).vertexCount, 6u);
    EXPECT_EQ(Poly(0).upNormal.z, 0.0);
    EXPECT_EQ(net.vertexTotal, 17u);
}

TEST_F(NetworkBuildTest, ARingWalkedFromAnotherStartOrReversedIsNoDuplicate) {
    // Vertices are compared at equal index, so the same square begun one corner later, or walked
    // the other way, counts as different.
    Make({PolygonInput{{kSquare}}, PolygonInput{{Ring{kSquare[1], kSquare[2], kSquare[3], kSquare[0]}}},
          PolygonInput{{kSquareClockwise}}});
    EXPECT_TRUE(NoDuplicatePolys(net));
}

TEST_F(NetworkBuildTest, ANearlyRepeatedVertexGoes) {
    // Of the pair, the later vertex goes and the first keeps its place; vertexTotal follows from 5
    // to 4.
    Make({PolygonInput{{Ring{{0, 0, 0}, {0.005, 0, 0}, {4, 0, 0}, {0, 4, 0}}}}});
    ASSERT_TRUE(BuildNetwork(net));
    EXPECT_EQ(Describe(Positions(0)), "0.00,0.00,0.00 4.00,0.00,0.00 0.00,4.00,0.00 0.00,0.00,0.00");
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"Shrinking polygon:0 by one record"}));
    EXPECT_EQ(net.vertexTotal, 4u);
}

// Vertices just before a ring end and within 0.01 of it go, the ring end stays.
TEST_F(NetworkBuildTest, RepeatsOfTheRingEndGoAndTheRingStaysClosed) {
    const Ring outer{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0.003, 0, 0}, {0.006, 0.003, 0}};
    const Ring hole{{1, 1, 0}, {1, 2, 0}, {2, 1, 0}};
    // The two extra points lie 0.003 and about 0.007 from the closing record. The 7 + 4 records
    // shrink to 9, and the ring ends move from 6 and 10 to 4 and 8.
    Make({PolygonInput{{outer, hole}}});
    ASSERT_TRUE(BuildNetwork(net));
    EXPECT_EQ(Describe(Positions(0)),
              "0.00,0.00,0.00 4.00,0.00,0.00 4.00,4.00,0.00 0.00,4.00,0.00 "
              "0.00,0.00,0.00 1.00,1.00,0.00 1.00,2.00,0.00 2.00,1.00,0.00 1.00,1.00,0.00");
    EXPECT_EQ(Vertex(0, 4).ringEnd, 1);
    EXPECT_EQ(Vertex(0, 8).ringEnd, 1);
    EXPECT_EQ(Poly(0).subpolynum, 2u);
    EXPECT_EQ(ReportLinesStartingWith("Shrinking"), 2u);
}

TEST_F(NetworkBuildTest, RingsAreTurnedOuterCounterClockwiseAndHolesClockwise) {
    const Ring clockwiseTriangle{{10, 0, 0}, {10, 3, 0}, {13, 0, 0}};
    const Ring counterClockwiseHole{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
    Make({PolygonInput{{kSquareClockwise, counterClockwiseHole}}, PolygonInput{{clockwiseTriangle}}});
    ASSERT_TRUE(BuildNetwork(net));
    EXPECT_EQ(Describe(Positions(0)), "0.00,0.00,0.00 4.00,0.00,0.00 4.00,4.00,0.00 0.00,4.00,0.00 "
                                      "0.00,0.00,0.00 1.00,1.00,0.00 1.00,2.00,0.00 2.00,2.00,0.00 "
                                      "2.00,1.00,0.00 1.00,1.00,0.00");
    // Turning a closed ring leaves the same point at both ends, but the ring end must stay at the
    // last index, or the ring would be cut off at its start.
    EXPECT_EQ(Vertex(0, 0).ringEnd, 0);
    EXPECT_EQ(Vertex(0, 4).ringEnd, 1);
    // The hole is subtracted from the outer ring: 16 - 1.
    EXPECT_DOUBLE_EQ(Poly(0).area, 15.0);
    EXPECT_EQ(Poly(0).oriented, 1u);
    EXPECT_EQ(Vertex(0, 3).ring, 0u);
    EXPECT_EQ(Vertex(0, 4).hole, 0);
    EXPECT_EQ(Vertex(0, 5).ring, 1u);
    EXPECT_EQ(Vertex(0, 5).hole, 1);
    EXPECT_EQ(Vertex(0, 9).ring, 1u);
    EXPECT_GT(SubPolyArea(net, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(Poly(1).area, 4.5);
    // A ring that polygon 1 doesn't have gives area 0, and polygon index 2 is refused as there are
    // only two.
    EXPECT_EQ(SubPolyArea(net, 1, 1), 0.0);
    EXPECT_FALSE(ReverseSubPoly(net, 2, 0));
}

TEST_F(NetworkBuildTest, ADegenerateRingFailsTheBuildOnlyInTheLastPolygon) {
    // This triangle has an area of only 0.00002, too little to give it a direction.
    const Ring flat{{0, 0, 0}, {4, 0, 0}, {8, 0.00001, 0}};
    const Ring triangle{{10, 0, 0}, {13, 0, 0}, {10, 3, 0}};
    Make({PolygonInput{{flat}}, PolygonInput{{triangle}}});
    // The result follows the last polygon, so a caller that needs every ring valid has to look at
    // the error log as well.
    EXPECT_TRUE(BuildNetwork(net));
    EXPECT_EQ(ErrorText(), "Polygon no.0 vertexorder is invalid!\n");
    EXPECT_EQ(net.errorCount, 2u); // the orientation step counts one of its own

    Make({PolygonInput{{triangle}}, PolygonInput{{flat}}});
    EXPECT_FALSE(BuildNetwork(net));
    EXPECT_EQ(ErrorText(), "Polygon no.1 vertexorder is invalid!\n");
}

TEST_F(NetworkBuildTest, PlanesAndPitches) {
    // A rise of 4 over a run of 4 gives 45 degrees and the normal (0, -0.707, 0.707).
    const double rise = std::tan(kPi / 4) * 4;
    Make({PolygonInput{{kSquare}}, PolygonInput{{Ring{{10, 0, 0}, {14, 0, 0}, {14, 4, rise}, {10, 4, rise}}}},
          PolygonInput{{Ring{{20, 0, 0}, {24, 0, 0}, {24, 4, 4}, {20, 4, 3}}}}});
    EXPECT_TRUE(BuildNetwork(net));
    EXPECT_EQ(Poly(0).pitch, 0.0);
    EXPECT_EQ(Poly(0).upNormal.z, 1.0);
    EXPECT_NEAR(Poly(1).pitch, kPi / 4, 1e-12);
    EXPECT_NEAR(Poly(1).upNormal.y, -std::sqrt(0.5), 1e-12);
    // The first three corners of polygon 2 lie on z = y, which would put the fourth at height 4,
    // not 3. This is logged but doesn't fail the build, even in the last polygon.
    EXPECT_EQ(ErrorText(), "Polygon no.2 is not planar!\n");
}

// A ring that the caller left open is closed by the array's end.
TEST_F(NetworkBuildTest, AnOpenLastRingIsTakenAsClosedByTheArraysEnd) {
    Make({PolygonInput{{kSquareClockwise}, false}});
    ASSERT_TRUE(BuildNetwork(net));
    EXPECT_EQ(Poly(0).subpolynum, 1u);
    EXPECT_DOUBLE_EQ(Poly(0).area, 16.0);
    // With no repeat of the start, turning the four records moves the first point to the end. The
    // area still includes the edge from the last record back to the first.
    EXPECT_EQ(Describe(Positions(0)), "4.00,0.00,0.00 4.00,4.00,0.00 0.00,4.00,0.00 0.00,0.00,0.00");
    ASSERT_TRUE(FlagEdges(net));
    EXPECT_EQ(Vertex(0, 2).conn, 1u);
    // The last record has no successor in the array, and its conn is 0.
    EXPECT_EQ(Vertex(0, 3).conn, 0u);
}

TEST_F(NetworkBuildTest, AFailedNodeInsertionIsLoggedAndPassedOver) {
    Make({PolygonInput{{Ring{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}}},
          PolygonInput{{Ring{{4, 0, 0}, {0, 0, 0}, {0, -5, 0}, {4, -5, 0}}}}});
    // Set only after Make, which allocates with the same call.
    standin::FailCall("BMAllocateHandle", APIERR_MEMFULL);
    EXPECT_TRUE(BuildNetwork(net));
    EXPECT_EQ(ErrorText(),
              "Memory full error: can't allocate insPoints!\nError inserting nodes to input polygons!\n");
    // With the insertion working, the node at (4, 0) would be a sixth record.
    EXPECT_EQ(Poly(0).vertexCount, 5u);
}

} // namespace
} // namespace network_test
