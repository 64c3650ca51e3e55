/*
 * Checks how FlagEdges classes the edges of roof polygons and pairs those that two polygons share.
 * A test describes rings to Make, BuildNetwork turns them into the net, and FlagEdges then writes
 * its results into the vertex at which each edge starts; the order is fixed, as each step reads
 * what the one before it left. Results are read through Vertex(polygon, vertex), failures through
 * ErrorText, and crossings also as hotspots placed in the project. Each ring ends with a closing
 * vertex that starts no edge.
 */
#include "NetworkFixture.hpp"

#include <cmath>

namespace network_test {
namespace {

constexpr double kDegree = kPi / 180.0;

class EdgeFlaggingTest : public NetworkTest {
protected:
    // Two planes meeting along (0,0,0)-(10,0,0): the first on y < 0 with its
    // far edge at height zSouth, the second on y > 0 at height zNorth. The
    // common edge is edge 2 of both.
    void MakeTwoPlanes(double zSouth, double zNorth) {
        // Both rings run counter-clockwise seen from above, so they pass the common edge in
        // opposite directions: the first from x = 10 to 0, the second from 0 to 10.
        Make({PolygonInput{{Ring{{0, -5, zSouth}, {10, -5, zSouth}, {10, 0, 0}, {0, 0, 0}}}},
              PolygonInput{{Ring{{10, 5, zNorth}, {0, 5, zNorth}, {0, 0, 0}, {10, 0, 0}}}}});
    }
    // A failed ASSERT in here leaves only this helper; the test that called it goes on.
    void BuildAndFlag() {
        ASSERT_TRUE(BuildNetwork(net)) << ErrorText();
        ASSERT_TRUE(FlagEdges(net)) << ErrorText();
    }
    // Counts by pen, because hotspots of other pens may lie in the project too.
    size_t HotspotsWithPen(Int16 pen) {
        size_t count = 0;
        for (const Hotspot& h : Hotspots())
            count += h.pen == pen ? 1 : 0;
        return count;
    }
};

// The values expected of one edge. conn counts the polygon edges lying on it, itself included: 1
// for a free edge, 2 for a shared one. The neighbour fields hold kNoNeighbour unless there is
// exactly one partner.
struct EdgeFields {
    UInt32 conn, slopeClass, side, neigPoly, neigEdge, fold, pairBits;
};

void ExpectEdge(const NetVertex& edge, const EdgeFields& expected, const char* name) {
    EXPECT_EQ(edge.conn, expected.conn) << name;
    EXPECT_EQ(edge.slopeClass, expected.slopeClass) << name;
    EXPECT_EQ(edge.side, expected.side) << name;
    EXPECT_EQ(edge.neigPolyIndex, expected.neigPoly) << name;
    EXPECT_EQ(edge.neigEdgeIndex, expected.neigEdge) << name;
    // The tag is not a field of its own in the table, as it follows from conn: 1 for a pair, else
    // 0.
    EXPECT_EQ(edge.neigTag, expected.conn == 2 ? 1u : 0u) << name;
    EXPECT_EQ(edge.fold, expected.fold) << name;
    EXPECT_EQ(edge.pairBits, expected.pairBits) << name;
}

TEST_F(EdgeFlaggingTest, AGableRoofsRidgeEavesAndGableEdges) {
    // 5 * tan 30 degrees is about 2.89, so both planes fall by that much from the common edge at
    // height 0.
    const double drop = -5 * std::tan(30 * kDegree);
    MakeTwoPlanes(drop, drop);
    BuildAndFlag();
    const UInt32 none = kNoNeighbour;
    for (UInt32 p = 0; p < 2; ++p) {
        ExpectEdge(Vertex(p, 0), {1, 1, 2, none, none, 0, 0}, "eaves");
        ExpectEdge(Vertex(p, 1), {1, 3, 0, none, none, 0, 0}, "gable");
        // The partner of polygon p is 1 - p, and it shares its own edge 2. The two sides of a pair
        // differ only in pairBits: 1 in the first polygon, 2 in the second.
        ExpectEdge(Vertex(p, 2), {2, 1, 4, 1 - p, 2, 3, p == 0 ? 1u : 2u}, "ridge");
        ExpectEdge(Vertex(p, 3), {1, 3, 0, none, none, 0, 0}, "gable");
        ExpectEdge(Vertex(p, 4), {0, 0, 0, none, none, 0, 0}, "ring end");
        // The normals lean apart by 30 + 30 degrees, and a ridge adds this to pi, giving 240
        // degrees.
        EXPECT_NEAR(Vertex(p, 2).angle, kPi + 60 * kDegree, 1e-9);
        EXPECT_EQ(Vertex(p, 0).angle, 0.0);
    }
}

// The angle is that between the two normals for a valley, and pi more than that for a ridge;
// planes that continue each other give pi. A rise of 1 degree gives an angle of 1 degree and a
// fall of 1 degree gives 181, both with fold 2; at 3 degrees the fold becomes 4 for the valley and
// 3 for the ridge.
TEST_F(EdgeFlaggingTest, FoldsByTheAngleOfThePlanes) {
    struct Case {
        double southDegrees, northDegrees; // rise away from the common edge
        double angle;
        UInt32 fold;
    };
    const Case cases[] = {
        {30, 30, 60 * kDegree, 4}, // a valley
        {0, 0, kPi, 1},
        {0, 0.5, kPi, 1}, // normals too close for their cross product
        {0, 1, 1 * kDegree, 2},
        {0, -1, kPi + 1 * kDegree, 2},
        {0, 3, 3 * kDegree, 4},
        {0, -3, kPi + 3 * kDegree, 3},
    };
    for (const Case& c : cases) {
        // Degrees become heights at the far edges, 5 away from the common edge: 1 degree gives
        // about 0.087.
        MakeTwoPlanes(5 * std::tan(c.southDegrees * kDegree), 5 * std::tan(c.northDegrees * kDegree));
        BuildAndFlag();
        // Both polygons must hold the same angle and fold for their common edge.
        for (UInt32 p = 0; p < 2; ++p) {
            EXPECT_NEAR(Vertex(p, 2).angle, c.angle, 1e-9) << c.northDegrees;
            EXPECT_EQ(Vertex(p, 2).fold, c.fold) << c.northDegrees;
        }
    }
}

// The two gradients lie on either side of a limit. Over a length of 10 the edge rises 0.2 and
// still counts as class 2 with a side, or 0.3 and falls into class 5 with side 0.
TEST_F(EdgeFlaggingTest, SlopeClassesOfSlightlyRisingEdges) {
    struct Case {
        double gradient; // of the plane along x
        UInt32 slopeClass, side;
    };
    const Case cases[] = {{0.02, 2, 2}, {0.03, 5, 0}};
    for (const Case& c : cases) {
        const double rise = 10 * c.gradient;
        // The plane rises by 2 over a depth of 4 as well, so it is clearly sloped and the four
        // corners stay in one plane.
        Make({PolygonInput{{Ring{{0, 0, 0}, {10, 0, rise}, {10, 4, rise + 2}, {0, 4, 2}}}}});
        BuildAndFlag();
        EXPECT_EQ(Vertex(0, 0).slopeClass, c.slopeClass) << c.gradient;
        EXPECT_EQ(Vertex(0, 0).side, c.side) << c.gradient;
    }
}

// A horizontal plane has no direction of fall, yet its edges must still get a class, here 3. The
// side tells the rings apart: vertices 0 to 3 start the outer edges with side 2, vertex 4 closes
// that ring, and the edges of the hole after it have side 4.
TEST_F(EdgeFlaggingTest, EveryEdgeOfAHorizontalPlaneRunsAlongItsFallLine) {
    Make({PolygonInput{
        {Ring{{0, 0, 2}, {6, 0, 2}, {6, 6, 2}, {0, 6, 2}}, Ring{{2, 2, 2}, {3, 2, 2}, {3, 3, 2}}}}});
    BuildAndFlag();
    for (UInt32 k = 0; k < Poly(0).vertexCount; ++k) {
        // A closing vertex starts no edge, so there is nothing to compare.
        if (Vertex(0, k).ringEnd != 0) continue;
        EXPECT_EQ(Vertex(0, k).slopeClass, 3u) << k;
        EXPECT_EQ(Vertex(0, k).side, k < 4 ? 2u : 4u) << k;
        EXPECT_EQ(Vertex(0, k).conn, 1u) << k;
    }
}

// The third plane lies steeper below the first and shares its edge 2 with both others. Polygon 0
// is the first to find three edges there; conn keeps the count 3, but no neighbour is entered, as
// the choice would not be unique.
TEST_F(EdgeFlaggingTest, ThreePlanesOnOneEdgeFail) {
    Make({PolygonInput{{Ring{{0, -5, -2}, {10, -5, -2}, {10, 0, 0}, {0, 0, 0}}}},
          PolygonInput{{Ring{{10, 5, -2}, {0, 5, -2}, {0, 0, 0}, {10, 0, 0}}}},
          PolygonInput{{Ring{{0, -5, -9}, {10, -5, -9}, {10, 0, 0}, {0, 0, 0}}}}});
    ASSERT_TRUE(BuildNetwork(net));
    EXPECT_FALSE(FlagEdges(net));
    EXPECT_EQ(ErrorText(), "Multiple (morer than 2) connecting polygon edges found at polygon 0, edge 2\n");
    EXPECT_EQ(Vertex(0, 2).conn, 3u);
    EXPECT_EQ(Vertex(0, 2).neigPolyIndex, kNoNeighbour);
}

// Edge 1 runs from (6,0) to (0,4) and edge 3 from (4,4) to (0,0). On the line y = x the first
// gives x = 4 - 2x/3, so they cross at 2.4, where the hotspot must lie.
TEST_F(EdgeFlaggingTest, ARingCrossingItselfFails) {
    Make({PolygonInput{{Ring{{0, 0, 0}, {6, 0, 0}, {0, 4, 0}, {4, 4, 0}}}}});
    ASSERT_TRUE(BuildNetwork(net));
    // Removes whatever the project holds so far, so that the one hotspot counted below comes from
    // FlagEdges.
    Project().elements.clear();
    EXPECT_FALSE(FlagEdges(net));
    EXPECT_EQ(ErrorText(), "Intersecting polygon edges found at polygon 0, edge 3\n");
    ASSERT_EQ(Hotspots().size(), 1u);
    EXPECT_EQ(Hotspots()[0].pen, 10);
    EXPECT_EQ(Describe({Hotspots()[0].pos}), "2.40,2.40,0.00");
}

// A crossing with another polygon is marked by hotspots but is no failure, unlike a ring that
// crosses itself. The triangle's tip at y = 1 reaches over the common edge of the two squares, and
// its two long sides cross that edge at x = 1.75 and 1.25.
TEST_F(EdgeFlaggingTest, AnEdgeCrossedByAnotherPolygonStopsItsScan) {
    Make({PolygonInput{{Ring{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}}},
          PolygonInput{{Ring{{0, -4, 0}, {4, -4, 0}, {4, 0, 0}, {0, 0, 0}}}},
          PolygonInput{{Ring{{1, -1, 0}, {2, -1, 0}, {1.5, 1, 0}}}}});
    BuildAndFlag();
    EXPECT_EQ(Vertex(0, 0).conn, 2u); // its partner came before the crossing
    EXPECT_EQ(Vertex(1, 2).conn, 2u);
    EXPECT_EQ(Vertex(2, 1).conn, 0u); // the crossing came first
    // The triangle's base at y = -1 lies inside the second square and meets no edge, so its scan
    // counts the edge itself.
    EXPECT_EQ(Vertex(2, 0).conn, 1u);
    EXPECT_GE(HotspotsWithPen(10), 2u);
    EXPECT_EQ(ErrorText(), "");
}

// More polygons than the scans' index has blocks: partners across blocks.
TEST_F(EdgeFlaggingTest, ALongRowOfSquaresSharesEveryInnerEdge) {
    // Unit squares side by side: edge 1 of each is edge 3 of the next, and edges 0 and 2 stay
    // free.
    std::vector<PolygonInput> row;
    for (int i = 0; i < 601; ++i)
        row.push_back(
            PolygonInput{{Ring{{i * 1.0, 0, 0}, {i + 1.0, 0, 0}, {i + 1.0, 1, 0}, {i * 1.0, 1, 0}}}});
    Make(row);
    BuildAndFlag();
    for (UInt32 p = 0; p < 601; ++p) {
        // Only the two ends of the row have no partner: the right edge of square 600 and the left
        // edge of square 0.
        EXPECT_EQ(Vertex(p, 1).conn, p == 600 ? 1u : 2u) << p;
        EXPECT_EQ(Vertex(p, 3).conn, p == 0 ? 1u : 2u) << p;
        EXPECT_EQ(Vertex(p, 3).neigPolyIndex, p == 0 ? kNoNeighbour : p - 1) << p;
        EXPECT_EQ(Vertex(p, 0).conn, 1u) << p;
    }
}

// A scan that runs to its end leaves the comparison with the last edge of the
// scan, however far that edge lies from the one examined.
TEST_F(EdgeFlaggingTest, AScanThatRunsToItsEndLeavesTheLastEdgesComparison) {
    Make({PolygonInput{{Ring{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}}},
          PolygonInput{{Ring{{4, 0, 0}, {8, 0, 0}, {8, 4, 0}, {4, 4, 0}}}},
          PolygonInput{{Ring{{100, 0, 0}, {104, 0, 0}, {104, 4, 0}, {100, 4, 0}}}}});
    ASSERT_TRUE(BuildNetwork(net));
    struct Case {
        UInt32 poly, vertex;
        UInt32 conn, actPoly; // the last edge compared: the last polygon's or, for it, the one before
    };
    // Edge 1 of square 0 finds its partner in square 1, but the scan goes on to square 2. For
    // square 2 its own polygon is left out, so the scan ends with square 1.
    const Case cases[] = {{0, 1, 2, 2}, {2, 0, 1, 1}};
    for (const Case& c : cases) {
        EdgeMatch match = EdgeMatch();
        // Called directly, without FlagEdges, to see the match record itself. The edge ends at
        // vertex + 1, which holds for the last edge of a ring too, thanks to the closing vertex.
        FindNeighbourEdge(net, Vertex(c.poly, c.vertex).pos, Vertex(c.poly, c.vertex + 1).pos, c.poly,
                          c.vertex, match);
        EXPECT_EQ(Vertex(c.poly, c.vertex).conn, c.conn) << c.poly;
        // The code belongs to the last comparison, not to the whole scan: it is 0 even for the
        // edge whose conn is 2. Whether a partner was found must be read from conn.
        EXPECT_EQ(match.matchCode, 0u) << c.poly;
        EXPECT_EQ(match.srcPoly, c.poly) << c.poly;
        EXPECT_EQ(match.actPoly, c.actPoly) << c.poly;
    }
}

// The net is never filled here. Flagging nothing counts as success, while the two functions for a
// single edge refuse index 0, as no such edge exists.
TEST_F(EdgeFlaggingTest, AnEmptyNetworkHasNothingToFlag) {
    EXPECT_TRUE(FlagEdges(net));
    EXPECT_FALSE(SetEdgeSide(net, 0, 0));
    EXPECT_FALSE(CheckFallLine(net, 0, 0));
}

} // namespace
} // namespace network_test
