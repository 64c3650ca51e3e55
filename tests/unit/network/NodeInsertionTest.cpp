/*
 * Tests, from the geometry up, how an edge that ends inside another polygon's edge adds a node
 * there. PointOnSegment decides whether a point lies on an edge, CompareEdges classifies a pair of
 * edges by a code and up to two points, FindInsPoints scans the network for one source edge, and
 * InsertNodes puts the points found into the target polygons. Placed hotspots and report lines
 * serve as a second witness of what was done.
 */
#include "NetworkFixture.hpp"

#include <cmath>

namespace network_test {
namespace {

constexpr double kDegree = kPi / 180.0;

TEST(PointOnSegment, EndsAndPointsSeenAlongTheSegmentFromBothEnds) {
    const Point3 s0{0, 0, 0};
    const Point3 s1{10, 0, 0};
    struct Case {
        Point3 p;
        bool on;
    };
    // At the ends each coordinate is compared by itself: the first point is 0.0156 away but
    // counts, as no coordinate is off by 0.01. Between the ends the angle decides: at x = 5 an
    // offset of 0.017 is seen at 0.2 degrees and passes, while 0.026 is seen at 0.3 degrees and
    // doesn't. The point at -3 is on the line, but lies behind the start.
    const Case cases[] = {
        {{0.009, 0.009, -0.009}, true}, // coincides with the start
        {{10.0099, 0, 0}, true},
        {{10.011, 0, 0}, false}, // beyond the end
        {{4, 0, 0}, true},
        {{5, 5 * std::tan(0.2 * kDegree), 0}, true}, // snapped to the line
        {{5, 5 * std::tan(0.3 * kDegree), 0}, false},
        {{-3, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnSegment(c.p, s0, s1), c.on) << c.p.x << "," << c.p.y;
}

TEST(CompareEdges, CodesAndPointsAlongTheTarget) {
    const Point3 b0{0, 0, 0};
    const Point3 b1{10, 0, 0};
    struct Case {
        Point3 a0, a1;
        UInt32 code;
        Int16 count;
        double first, second; // x of point1 and point2
    };
    // Code 2 is the same edge run backwards, 3 the same edge run the same way, 4 an edge with both
    // ends inside the target, 5 one with a single end inside, and 0 none of these. An end that
    // coincides with an end of the target gives no point: the edge from 0 to 4 yields only x = 4.
    // Only ends of A are recorded, so the edge from -4 to 6 gives 6, and one that holds the whole
    // target gives nothing.
    const Case cases[] = {
        {{10, 0, 0}, {0, 0, 0}, 2, 0, 0, 0},
        {{0.005, 0, 0}, {10, 0.005, 0}, 3, 0, 0, 0},
        {{2, 0, 0}, {6, 0, 0}, 4, 2, 2, 6},
        {{6, 0, 0}, {2, 0, 0}, 4, 2, 2, 6}, // opposite: point1 still first along B
        {{0, 0, 0}, {4, 0, 0}, 5, 1, 4, 0},
        {{7, 0, 0}, {10, 0, 0}, 5, 1, 7, 0},
        {{10, 0, 0}, {3, 0, 0}, 5, 1, 3, 0},
        {{4, 0, 0}, {14, 0, 0}, 5, 1, 4, 0},
        {{-4, 0, 0}, {6, 0, 0}, 5, 1, 6, 0},
        {{10, 0, 0}, {14, 0, 0}, 0, 0, 0, 0},   // end to end
        {{-2, 0, 0}, {12, 0, 0}, 0, 0, 0, 0},   // holds the whole target
        {{2, 0, 0}, {6, 1, 0}, 0, 0, 0, 0},     // not parallel
        {{2, 0.5, 0}, {6, 0.5, 0}, 0, 0, 0, 0}, // parallel beside
    };
    for (const Case& c : cases) {
        // A fresh record for each pair, so that a point left by the case before can't pass for a
        // result.
        EdgeMatch match = EdgeMatch();
        CompareEdges(c.a0, c.a1, b0, b1, match);
        EXPECT_EQ(match.matchCode, c.code) << c.a0.x << ">" << c.a1.x;
        EXPECT_EQ(match.insPointn, c.count) << c.a0.x << ">" << c.a1.x;
        EXPECT_EQ(match.point1.x, c.first);
        EXPECT_EQ(match.point2.x, c.second);
    }
}

class NodeInsertionTest : public NetworkTest {};

TEST_F(NodeInsertionTest, AnEndInsideAnotherEdgeBecomesANodeOfIt) {
    Make({PolygonInput{{Ring{{0, 0, 3}, {10, 0, 3}, {10, 5, 3}, {0, 5, 3}}}},
          PolygonInput{{Ring{{4, 0, 3}, {0, 0, 3}, {0, -5, 3}, {4, -5, 3}}}}});
    // Make leaves this total alone and BuildNetwork isn't run, so the test sets it: 5 + 5 records.
    net.vertexTotal = 10;
    EdgeMatch match = EdgeMatch();
    // The long edge as source finds nothing, since neither of its ends lies inside an edge of
    // polygon 1. The short edge as source yields the point, and actPoly and actVert then name the
    // target edge, not the source.
    ASSERT_TRUE(FindInsPoints(net, 0, 0, match));
    EXPECT_EQ(match.insPointn, 0);
    ASSERT_TRUE(FindInsPoints(net, 1, 0, match));
    EXPECT_EQ(match.matchCode, 5u);
    EXPECT_EQ(match.actPoly, 0u);
    EXPECT_EQ(match.actVert, 0u);
    // Any marks from the two direct scans would spoil the count of hotspots below.
    Project().elements.clear();

    ASSERT_TRUE(InsertNodes(net));
    EXPECT_EQ(Describe(Positions(0)), "0.00,0.00,3.00 4.00,0.00,3.00 10.00,0.00,3.00 10.00,5.00,3.00 "
                                      "0.00,5.00,3.00 0.00,0.00,3.00");
    EXPECT_EQ(Poly(1).vertexCount, 5u);
    ASSERT_EQ(Hotspots().size(), 1u);
    EXPECT_EQ(Hotspots()[0].pen, 4);
    EXPECT_EQ(Describe({Hotspots()[0].pos}), "4.00,0.00,3.00");
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"Growing polygon:0 by one record"}));
}

TEST_F(NodeInsertionTest, ASourceStartingAtTheOriginIsReported) {
    // Edge 0 of polygon 1 starts at (0, 0, 0), inside the edge from -4 to 6. The message names
    // source and target and comes before the array grows.
    Make({PolygonInput{{Ring{{-4, 0, 0}, {6, 0, 0}, {6, 5, 0}, {-4, 5, 0}}}},
          PolygonInput{{Ring{{0, 0, 0}, {-4, 0, 0}, {-4, -5, 0}, {0, -5, 0}}}}});
    net.vertexTotal = 10;
    ASSERT_TRUE(InsertNodes(net));
    ASSERT_EQ(Host().reportWindow().size(), 2u);
    EXPECT_EQ(Host().reportWindow()[0].text,
              "AOrigo in srcPoly:1, srcVert:0, actPoly:0, actVert:0, insPointn:1");
    EXPECT_TRUE(Host().reportWindow()[0].withDialog);
    EXPECT_EQ(Host().reportWindow()[1].text, "Growing polygon:0 by one record");
    EXPECT_EQ(standin::DebugLines()[0], "AOrigo in srcPoly:1, srcVert:0, actPoly:0, actVert:0, insPointn:1");
}

TEST_F(NodeInsertionTest, AnEdgeInsideAnotherPutsBothEndsInItInItsDirection) {
    // The hole's edges take no part; nor does anything cross.
    const Ring outer{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
    const Ring hole{{2, 2, 0}, {2, 3, 0}, {3, 3, 0}};
    Make({PolygonInput{{outer, hole}}, PolygonInput{{Ring{{3, 0, 0}, {7, 0, 0}, {5, -2, 0}}}},
          PolygonInput{{Ring{{2, 2.5, 0}, {2, 2.7, 0}, {1, 2.6, 0}}}}});
    net.vertexTotal = 22;
    ASSERT_TRUE(InsertNodes(net));
    EXPECT_EQ(Describe(Positions(0)).substr(0, 60),
              "0.00,0.00,0.00 3.00,0.00,0.00 7.00,0.00,0.00 10.00,0.00,0.00");
    // Edge 0 of polygon 2 lies within the hole's edge from (2, 2) to (2, 3) and would add two more
    // nodes if holes took part. The count is 9 + 2, from the outer edge alone.
    EXPECT_EQ(Poly(0).vertexCount, 11u);
    EXPECT_EQ(Poly(2).vertexCount, 4u);
    EXPECT_EQ(Hotspots().size(), 2u);
}

// Two records for one target edge, the farther point first in the list: the
// nodes go in by their distance from the edge's start.
TEST_F(NodeInsertionTest, NodesOfSeveralRecordsGoInAlongTheEdge) {
    Make({PolygonInput{{Ring{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}}},
          PolygonInput{{Ring{{10, 0, 0}, {6, 0, 0}, {6, -2, 0}, {10, -2, 0}}}},
          PolygonInput{{Ring{{3, 0, 0}, {0, 0, 0}, {0, -2, 0}, {3, -2, 0}}}},
          PolygonInput{{Ring{{10, 5, 0}, {10, 4, 0}, {12, 4, 0}}}}});
    net.vertexTotal = 19;
    ASSERT_TRUE(InsertNodes(net));
    // The node at (10, 4) belongs to edge 1, whose start stands at index 3 in the result, behind
    // the two nodes of edge 0. An index not adjusted for those would put it into the wrong edge.
    EXPECT_EQ(Describe(Positions(0)), "0.00,0.00,0.00 3.00,0.00,0.00 6.00,0.00,0.00 10.00,0.00,0.00 "
                                      "10.00,4.00,0.00 10.00,5.00,0.00 0.00,5.00,0.00 0.00,0.00,0.00");
    EXPECT_EQ(ReportLinesStartingWith("Growing polygon:0"), 3u);
}

// Two nodes at the same distance from the target edge's start, 0.001 to
// either side of it: they go in in the order of their records.
TEST_F(NodeInsertionTest, NodesAtEqualDistanceKeepTheOrderOfTheirRecords) {
    const PolygonInput target{{Ring{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}}};
    const PolygonInput below{{Ring{{4, -0.001, 0}, {0, 0, 0}, {0, -5, 0}, {4, -5, 0}}}};
    const PolygonInput above{{Ring{{10, 0, 0}, {4, 0.001, 0}, {7, -3, 0}}}};
    struct Case {
        std::vector<PolygonInput> polygons;
        double firstY, secondY;
    };
    // Both points are the square root of 16.000001 from the start. Exchanging the two polygons
    // exchanges their records and with them the nodes, so the ordering by distance has to be
    // stable.
    const Case cases[] = {{{target, below, above}, -0.001, 0.001}, {{target, above, below}, 0.001, -0.001}};
    for (const Case& c : cases) {
        Make(c.polygons);
        net.vertexTotal = 20;
        ASSERT_TRUE(InsertNodes(net));
        ASSERT_EQ(Poly(0).vertexCount, 7u);
        // Compared as numbers, because an offset of 0.001 is lost in the two decimals of Describe.
        EXPECT_EQ(Vertex(0, 1).pos.y, c.firstY);
        EXPECT_EQ(Vertex(0, 2).pos.y, c.secondY);
    }
}

// Seen from both ends of a long edge within the snapping angle, a point counts
// as on the edge however far it lies from it; a nearer point seen at a wider
// angle does not.
TEST_F(NodeInsertionTest, ANodeIsFoundAsFarOffALongEdgeAsTheSnappingAllows) {
    const double off = 50 * std::tan(0.25 * kDegree);   // about 0.22
    const double nearer = 30 * std::tan(0.3 * kDegree); // about 0.16
    Make({PolygonInput{{Ring{{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {0, 30, 0}}}},
          PolygonInput{{Ring{{50, off, 0}, {45, off, 0}, {45, off + 5, 0}}}},
          PolygonInput{{Ring{{30, nearer, 0}, {25, nearer, 0}, {25, 5, 0}}}}});
    net.vertexTotal = 13;
    ASSERT_TRUE(InsertNodes(net));
    // One node only: (45, 0.22) is seen from the edge's start at about 0.28 degrees and stays out.
    // The node that goes in keeps its own position and isn't moved onto the edge.
    ASSERT_EQ(Poly(0).vertexCount, 6u);
    EXPECT_EQ(Describe({Vertex(0, 1).pos}), "50.00,0.22,0.00");
}

// A crossing is marked and stops nothing.
TEST_F(NodeInsertionTest, CrossingsAreMarkedAndInsertionGoesOn) {
    Make({PolygonInput{{Ring{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}}},
          PolygonInput{{Ring{{4, 0, 0}, {0, 0, 0}, {0, -5, 0}, {4, -5, 0}}}},
          PolygonInput{{Ring{{8, -1, 0}, {9, -1, 0}, {8, 1, 0}}}}});
    net.vertexTotal = 14;
    ASSERT_TRUE(InsertNodes(net));
    // Only the node at x = 4 adds a record; the crossings add none.
    EXPECT_EQ(Poly(0).vertexCount, 6u);
    size_t crossings = 0;
    // Two sides of the triangle cross y = 0, at x = 8.5 and x = 8. Pen 10 tells these marks from
    // those of inserted nodes, which have pen 4.
    for (const Hotspot& h : Hotspots())
        crossings += h.pen == 10 ? 1 : 0;
    EXPECT_GE(crossings, 2u);
}

// A scan that finds no target leaves the comparison with the last edge of the
// scan: a crossing met before it is cleared again.
TEST_F(NodeInsertionTest, AScanWithoutTargetLeavesTheLastEdgesComparison) {
    const PolygonInput square{{Ring{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}}};
    const PolygonInput crossing{{Ring{{8, -1, 0}, {9, -1, 0}, {8, 1, 0}}}};
    const PolygonInput far{{Ring{{100, 0, 0}, {104, 0, 0}, {104, 4, 0}}}};
    struct Case {
        std::vector<PolygonInput> polygons;
        UInt32 matchCode;
        double pointX;
    };
    // In the first case the last pair compared is the triangle's side from (8, 1) to (8, -1),
    // which crosses at x = 8 and leaves code 6. With the far triangle behind it, the last pair has
    // nothing in common, and code and point are back at 0. A matchCode other than 0 thus doesn't
    // mean that a target was found; insPointn is 0 in both cases.
    const Case cases[] = {{{square, crossing}, 6, 8}, {{square, crossing, far}, 0, 0}};
    for (const Case& c : cases) {
        Make(c.polygons);
        // Make replaces the network but not the project's elements, so the marks of the case
        // before have to go by hand.
        Project().elements.clear();
        EdgeMatch match = EdgeMatch();
        ASSERT_TRUE(FindInsPoints(net, 0, 0, match));
        EXPECT_EQ(match.insPointn, 0);
        EXPECT_EQ(match.matchCode, c.matchCode) << c.polygons.size();
        EXPECT_EQ(match.point1.x, c.pointX) << c.polygons.size();
        // The marks stay in the project even when the comparison is cleared.
        EXPECT_EQ(Hotspots().size(), 2u);
    }
}

TEST_F(NodeInsertionTest, FailuresLeaveWhatWasInsertedBefore) {
    const std::vector<PolygonInput> input{
        PolygonInput{{Ring{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}}},
        PolygonInput{{Ring{{4, 0, 0}, {0, 0, 0}, {0, -5, 0}, {4, -5, 0}}}},
        PolygonInput{{Ring{{10, 2, 0}, {12, 2, 0}, {12, 3, 0}, {10, 3, 0}}}}};
    Make(input);
    net.vertexTotal = 14;
    // Set after Make and cleared before the next one, because Make allocates with the same call.
    standin::FailCall("BMAllocateHandle", APIERR_MEMFULL);
    EXPECT_FALSE(InsertNodes(net));
    EXPECT_EQ(ErrorText(), "Memory full error: can't allocate insPoints!\n");
    EXPECT_EQ(Poly(0).vertexCount, 5u);
    standin::ClearFaults();

    Make(input);
    net.vertexTotal = 14;
    // The first growth, for the node at (4, 0), goes through; the second, for edge 1 at x = 10,
    // fails. Nothing is rolled back, so polygon 0 keeps six records and a false result can come
    // with a changed network.
    standin::FailCall("BMReallocHandle", APIERR_MEMFULL, 2);
    EXPECT_FALSE(InsertNodes(net));
    EXPECT_EQ(ErrorText(), "Memory full error!\n");
    EXPECT_EQ(Describe(Positions(0)).substr(0, 45), "0.00,0.00,0.00 4.00,0.00,0.00 10.00,0.00,0.00");
    EXPECT_EQ(Poly(0).vertexCount, 6u);

    PolyNetwork empty{};
    EXPECT_FALSE(InsertNodes(empty));
}

} // namespace
} // namespace network_test
