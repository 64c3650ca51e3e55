/*
 * Sorts the way two segments lie on each other in plan into a code: equal ends first, then one
 * segment within the other, then a partial overlap, and 0 for the rest. The first test that holds
 * decides, so the order of the tests is part of the result.
 */
#include "Geometry.hpp"
#include "NetAccess.hpp"

#include <cmath>

namespace {

bool PlanCoincide(const Point3& p, const Point3& q) {
    return std::fabs(p.x - q.x) < 0.001 && std::fabs(p.y - q.y) < 0.001;
}

double PlanDistance(const Point3& p, const Point3& q) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The detour through x may exceed the length by less than 1e-5: halfway along a segment of 10, a
// point 0.005 aside adds about 0.000005 and still counts as on it.
bool PlanOn(const Point3& x, const Point3& s0, const Point3& s1) {
    return std::fabs(PlanDistance(s0, x) + PlanDistance(x, s1) - PlanDistance(s0, s1)) < 1e-5;
}

// Directions compared around the circle: 0.0001 and 2*pi - 0.0001 are one
// direction, or collinear segments along +x would count as opposite.
bool SameDirection(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1) {
    const double difference = std::fabs(DirAngle(a0, a1) - DirAngle(b0, b1));
    return difference < 0.001 || std::fabs(difference - kTwoPi) < 0.001;
}

} // namespace

int SegmentOverlap2D(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1) {
    // Equal segments can also pass the containment tests below and would come out as 3 or 4.
    if (PlanCoincide(a0, b0) && PlanCoincide(a1, b1)) return 1;
    if (PlanCoincide(a0, b1) && PlanCoincide(a1, b0)) return 2;
    const bool same = SameDirection(a0, a1, b0, b1);
    const bool b0OnA = PlanOn(b0, a0, a1);
    const bool b1OnA = PlanOn(b1, a0, a1);
    const bool a0OnB = PlanOn(a0, b0, b1);
    const bool a1OnB = PlanOn(a1, b0, b1);
    if (same && b0OnA && b1OnA) return 3;
    if (!same && b0OnA && b1OnA) return 4;
    if (same && a0OnB && a1OnB) return 5;
    if (!same && a0OnB && a1OnB) return 6;
    // Segments that only touch end to end don't overlap: 0 to 5 and 5 to 9 on one line give 0.
    if (same && b0OnA && a1OnB && !PlanCoincide(a1, b0)) return 7;
    if (same && a0OnB && b1OnA && !PlanCoincide(a0, b1)) return 8;
    if (!same && b1OnA && a1OnB && !PlanCoincide(a1, b1)) return 9;
    if (!same && a0OnB && b0OnA && !PlanCoincide(a0, b0)) return 10;
    return 0;
}
