/*
 * Checks the geometry functions on which the edge tests rest: comparison, directions, normals,
 * planes, dihedral angles and crossings of segments. The functions are called directly and share
 * no state, so the tests need no set-up. Many cases come in pairs just inside and just outside a
 * tolerance; changing one of those tolerances turns such a pair over.
 */
#include "Geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kDegree = kPi / 180.0;

// A horizontal unit vector, turned counter-clockwise from the x axis.
Point3 Dir(double degrees) {
    return Point3{std::cos(degrees * kDegree), std::sin(degrees * kDegree), 0.0};
}

// The limit itself still counts as equal, and it is absolute, not relative to the size of the
// numbers. A comparison with NaN is false, so NaN equals nothing.
TEST(Geometry, EqIsAtMostOneThousandth) {
    EXPECT_TRUE(Eq(1.0, 1.001));
    EXPECT_TRUE(Eq(-2.0005, -2.0));
    EXPECT_FALSE(Eq(1.0, 1.0011));
    EXPECT_FALSE(Eq(std::numeric_limits<double>::quiet_NaN(), 1.0));
}

// Only x and y count. In the first case both differ by less than 0.001, so the points coincide in
// plan and the angle is 0 despite a height of 5. Directions below the x axis are moved up by 2 pi:
// (10, -0.001) gives -0.0001 and so 2 pi - 0.0001.
TEST(Geometry, DirAngleLiesInZeroToTwoPi) {
    struct Case {
        Point3 to;
        double expected;
    };
    const Case cases[] = {
        {{0.0009, -0.0009, 5}, 0.0}, {{0, -3, 0}, 3 * kPi / 2},           {{-2, 0, 0}, kPi},
        {{1, 1, 0}, kPi / 4},        {{10, -0.001, 0}, 2 * kPi - 0.0001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DirAngle(Point3{}, c.to), c.expected, 1e-9) << c.to.x << "," << c.to.y;
    // Just below the x axis the sum rounds up to 2 pi itself.
    EXPECT_LT(DirAngle(Point3{}, Point3{10, -5.551115123125783e-17, 0}), 2 * kPi);
}

TEST(Geometry, NormaliseZeroesVectorsShorterThanOneHundredth) {
    // The length is about 0.0092, below the limit of 0.01, so the vector becomes zero instead of
    // being scaled up. A length of exactly 0.01 is still normalised.
    Point3 shortVector{0.006, 0, 0.007};
    Normalize3(shortVector);
    EXPECT_EQ(shortVector.x, 0.0);
    EXPECT_EQ(shortVector.z, 0.0);
    Point3 boundary{0.01, 0, 0};
    Normalize3(boundary);
    EXPECT_DOUBLE_EQ(boundary.x, 1.0);
    Point3 longer{0, 3, 4};
    Normalize3(longer);
    EXPECT_DOUBLE_EQ(longer.y, 0.6);
    EXPECT_DOUBLE_EQ(longer.z, 0.8);
}

// Close to 0 and pi the arc cosine magnifies small errors, so cosines within 1e-5 of 1 or -1 give
// exactly 0 or pi. The cosine of 0.25 degrees is about 1 - 0.0000095 and snaps; that of 0.26 is
// about 1 - 0.0000103 and does not. A vector of almost no length gives 0, whatever the other one
// is.
TEST(Geometry, AngleBetweenSnapsNearlyParallelVectors) {
    struct Case {
        Point3 u, v;
        double expected;
    };
    const Case cases[] = {
        {Dir(0), Dir(0.1), 0.0},
        {Dir(0), Dir(0.25), 0.0},            // cosine within 1e-5 of 1
        {Dir(0), Dir(0.26), 0.26 * kDegree}, // just beyond the snapping
        {Dir(0), Dir(180), kPi},
        {Dir(0), Dir(179.8), kPi},
        {Dir(0), Dir(90), kPi / 2},
        {Point3{}, Dir(30), 0.0},
        {Point3{0.000009, 0, 0}, Dir(90), 0.0},
    };
    for (const Case& c : cases) {
        const double angle = AngleBetween(c.u, c.v);
        // Snapped results must be exact, so that callers can compare them with ==; the others
        // carry rounding errors.
        if (c.expected == 0.0 || c.expected == kPi)
            EXPECT_EQ(angle, c.expected) << c.v.x << "," << c.v.y;
        else
            EXPECT_NEAR(angle, c.expected, 1e-9);
    }
}

TEST(Geometry, PlaneFromPointNormalTurnsTheNormalUpWithoutNormalising) {
    PlaneRecord plane;
    // A value that neither call below would give, so that a normal left unwritten shows.
    plane.upNormal = Point3{5, 5, 5};
    PlaneFromPointNormal(plane, Point3{1, 2, 3}, Point3{1, 0, 2});
    EXPECT_EQ(plane.point.z, 3.0);
    EXPECT_EQ(plane.normal.z, 2.0);
    // The upward normal is divided by its own height: (1, 0, 2) becomes (0.5, 0, 1). The plain
    // normal keeps its length.
    EXPECT_EQ(plane.upNormal.x, 0.5);
    EXPECT_EQ(plane.upNormal.z, 1.0);
    // A height of 0.000001 counts as vertical, and dividing by it would give a huge vector; the
    // upward normal becomes zero instead.
    PlaneFromPointNormal(plane, Point3{}, Point3{1, 0, 0.000001});
    EXPECT_EQ(plane.upNormal.x, 0.0);
    EXPECT_EQ(plane.upNormal.z, 0.0);
}

TEST(Geometry, PlaneFrom3PointsKeepsTheUpNormalOfVerticalAndCollinearTriples) {
    PlaneRecord plane;
    // The edges (1,0,0) and (0,1,1) have the cross product (0,-1,1), and dividing it by the square
    // root of 2 gives the values below.
    ASSERT_TRUE(PlaneFrom3Points(plane, Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{0, 1, 1}));
    EXPECT_GT(plane.normal.z, 0.0); // counter-clockwise from above
    EXPECT_NEAR(plane.upNormal.y, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(plane.upNormal.z, std::sqrt(0.5), 1e-12);
    const Point3 kept = plane.upNormal;

    // A vertical plane is still a plane, so the call succeeds, but it has no upward side: the
    // upward normal of the call before must remain.
    EXPECT_TRUE(PlaneFrom3Points(plane, Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{1, 0, 1})); // vertical
    EXPECT_NEAR(std::hypot(plane.normal.x, plane.normal.y), 1.0, 1e-12);
    EXPECT_EQ(plane.normal.z, 0.0);
    EXPECT_DOUBLE_EQ(plane.upNormal.y, kept.y);

    // Length 2 shows what happens on failure: the point is set and the upward normal is brought to
    // length 1, but its direction stays.
    plane.upNormal = Point3{0, 0, 2};
    EXPECT_FALSE(PlaneFrom3Points(plane, Point3{7, 1, 0}, Point3{8, 1, 0}, Point3{9, 1, 0}));
    EXPECT_EQ(plane.normal.z, 0.0);
    EXPECT_EQ(plane.point.x, 7.0);
    EXPECT_EQ(plane.upNormal.z, 1.0); // normalised, else as it was
    // A cross product just under 0.01 long spans no plane.
    EXPECT_FALSE(PlaneFrom3Points(plane, Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{0, 0.0099, 0}));
    EXPECT_TRUE(PlaneFrom3Points(plane, Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{0, 0.0101, 0}));
}

// Parallel normals have no cross product to tell ridge from valley, so the result is pi whatever
// the edge, even one without length.
TEST(Geometry, DihedralAngleOfParallelNormalsIsPi) {
    const Point3 n{0, -0.5, 1};
    EXPECT_EQ(DihedralAngle(n, n, Point3{0, 0, 0}, Point3{5, 0, 0}), kPi);
    EXPECT_EQ(DihedralAngle(n, n, Point3{3, 3, 3}, Point3{3, 3, 3}), kPi);
}

// A crossing must lie more than one hundredth of the length away from both ends of each segment; s
// and t are the fractions along P and Q. On a P of length 100 a crossing at 1 gives s = 0.01 and
// is refused, one at 1.01 gives 0.0101 and counts. Segments that pass each other count only when
// the gap is small: 0.009 does, 0.011 does not.
TEST(Geometry, SegmentsCrossOnlyInTheirInteriors) {
    struct Case {
        Segment3 p, q;
        bool crosses;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, {{5, -5, 0}, {5, 5, 0}}, true},
        {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 5, 0}}, false},          // common end point
        {{{0, 0, 0}, {10, 0, 0}}, {{10, -5, 0}, {10, 5, 0}}, false},       // P's end on Q
        {{{0, 0, 0}, {10, 0, 0}}, {{2, 0, 0}, {6, 0, 0}}, false},          // collinear
        {{{0, 0, 0}, {10, 0, 0}}, {{5, -5, 0.011}, {5, 5, 0.011}}, false}, // passing above
        {{{0, 0, 0}, {10, 0, 0}}, {{5, -5, 0.009}, {5, 5, 0.009}}, true},
        {{{0, 0, 0}, {100, 0, 0}}, {{1, -5, 0}, {1, 5, 0}}, false}, // s = 0.01
        {{{0, 0, 0}, {100, 0, 0}}, {{1.01, -5, 0}, {1.01, 5, 0}}, true},
        {{{0, 0, 0}, {100, 0, 0}}, {{99, -5, 0}, {99, 5, 0}}, false}, // s = 0.99
        {{{0, 0, 0}, {10, 0, 0}}, {{5, -1, 0}, {5, 99, 0}}, false},   // t = 0.01
        {{{0, 0, 0}, {10, 0, 0}}, {{5, -1.01, 0}, {5, 98.99, 0}}, true},
        {{{0, 0, 0}, {10, 0, 0}}, {{5, 0, 0}, {5.009, 0.009, 0.009}}, false}, // Q nearly a point
    };
    for (const Case& c : cases) {
        // No case crosses at x = -1, so a value still there means that the point was not written.
        Point3 crossing{-1, -1, -1};
        EXPECT_EQ(SegmentsCross(c.p, c.q, &crossing), c.crosses) << c.q.start.x << "," << c.q.start.y;
        // The point is optional, and leaving it out must not change the answer.
        EXPECT_EQ(SegmentsCross(c.p, c.q, nullptr), c.crosses);
        // The crossing point is written only on a crossing.
        EXPECT_EQ(crossing.x == -1.0, !c.crosses);
    }
    Point3 crossing;
    // Both segments are sloped or raised here, so the height is tested too: they meet halfway
    // along each, at (5, 5, 5).
    ASSERT_TRUE(SegmentsCross({{0, 0, 0}, {10, 10, 10}}, {{10, 0, 5}, {0, 10, 5}}, &crossing));
    EXPECT_NEAR(crossing.x, 5.0, 1e-9);
    EXPECT_NEAR(crossing.z, 5.0, 1e-9);
}

} // namespace
