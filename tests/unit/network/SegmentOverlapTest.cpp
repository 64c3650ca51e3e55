/*
 * Checks the code that SegmentOverlap2D gives for pairs of segments a and b. Both tests run a
 * table of end points with expected codes. One keeps mostly to the x axis, the other tilts the
 * segments slightly so that their direction angles lie on either side of zero.
 */
#include "Geometry.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    Point3 a0, a1, b0, b1;
    int code;
};

Point3 X(double x) {
    return Point3{x, 0.0, 0.0};
}

TEST(SegmentOverlap, CodesOnTheXAxisFollowTheTablesOrder) {
    // Codes 1, 3, 5, 7 and 8 have b running as a does, 2, 4, 6, 9 and 10 against it. Segments that
    // only touch, as 0>5 and 5>10, give 0, while ends 0.0009 apart still count as equal.
    const Case cases[] = {
        {X(0), X(10), X(0), X(10), 1},
        {X(0), X(10), X(10), X(0), 2},
        {X(0), X(10), X(2), X(5), 3},
        {X(0), X(10), X(5), X(2), 4},
        {X(0), X(10), X(0), X(5), 3},
        {X(0), X(10), X(5), X(0), 4},
        {X(2), X(5), X(0), X(10), 5},
        {X(2), X(5), X(10), X(0), 6},
        {X(0), X(6), X(4), X(10), 7},
        {X(4), X(10), X(0), X(6), 8},
        {X(0), X(6), X(10), X(4), 9},
        {X(4), X(10), X(6), X(0), 10},
        {X(0), X(5), X(5), X(10), 0},
        {X(0), X(5), X(6), X(10), 0},
        {X(10), X(5), X(5), X(0), 0},
        {X(0), X(5), X(0.0005), X(5.0009), 1},
        {X(0), X(10), X(0), Point3{10, 0.0005, 0}, 1},
        {X(0), X(10), Point3{5, -5, 0}, Point3{5, 5, 0}, 0},
        {X(0), X(10), Point3{2, 0.1, 0}, Point3{5, 0.1, 0}, 0}, // parallel beside
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentOverlap2D(c.a0, c.a1, c.b0, c.b1), c.code)
            << c.a0.x << ">" << c.a1.x << " " << c.b0.x << ">" << c.b1.x;
}

// Directions just above and just below +x are one direction around the circle.
TEST(SegmentOverlap, DirectionsStraddlingZeroAreTheSame) {
    const Point3 a0{0, 0, 0};
    const Point3 a1{10, 0.001, 0}; // 0.0001 rad
    const Point3 b0{2, 0.0005, 0};
    const Point3 b1{5, 0.0002, 0}; // 2 pi - 0.0001 rad
    // b falls by 0.0003 over 3, so its angle is about 6.2831; this confirms that the rows really
    // cross zero.
    ASSERT_GT(DirAngle(b0, b1), 6.28);
    const Case cases[] = {
        {a0, a1, b0, b1, 3},
        {a0, a1, b1, b0, 4},
        {b0, b1, a0, a1, 5},
        {b0, b1, a1, a0, 6},
        {a0, Point3{6, 0.0006, 0}, Point3{4, 0.0006, 0}, Point3{10, 0.0003, 0}, 7},
        {Point3{4, 0.0006, 0}, Point3{10, 0.0003, 0}, a0, Point3{6, 0.0006, 0}, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentOverlap2D(c.a0, c.a1, c.b0, c.b1), c.code);
}

} // namespace
