// The sloped-edge decision: does the plane fall towards the obstacle along
// which its sloped edge runs (142, 242) or not (141, 241)?
#include "Obstacles.hpp"
#include "RoofPlanes.hpp"

#include <cmath>

namespace {

constexpr double kTurnTolerance = 0.01;
constexpr double kOnEdgeLine = 0.001;
constexpr double kSameFall = 0.2;
// Below these the crossing point is rounding noise: no plan normal, or a
// fall line parallel to the obstacle.
constexpr double kRelativeZero = 1e-6;

double PlanDirection(double x, double y) {
    return DirAngle(Point3{}, Point3{x, y, 0.0});
}

Point3 Difference(const Point3& a, const Point3& b) {
    return Point3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3 CrossProduct(const Point3& u, const Point3& v) {
    return Point3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

double Length(const Point3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Within 0.001 of the 3D line through a and b (of a, when they coincide).
// The ring's closing repeat of B and spikes back along the edge lie there:
// they turn off the edge's direction only by rounding, and span no plane.
bool OnEdgeLine(const Point3& p, const Point3& a, const Point3& b) {
    const Point3 ab = Difference(b, a);
    const Point3 ap = Difference(p, a);
    const double length = Length(ab);
    if (length == 0.0) return Length(ap) <= kOnEdgeLine;
    return Length(CrossProduct(ap, ab)) <= kOnEdgeLine * length;
}

// The first vertex after B whose direction seen from B turns off the edge's
// and that lies off the edge's line.
bool TurningVertex(const RoofPlane& plane, UInt32 i, double edgeAngle, Point3* c) {
    const UInt32 n = plane.vertexCount;
    const Point3& a = (*plane.vertices)[i];
    const Point3& b = (*plane.vertices)[i + 1];
    for (UInt32 step = 0; step + 1 < n; ++step) {
        const Point3& candidate = (*plane.vertices)[(i + 2 + step) % n];
        if (std::fabs(DirAngle(b, candidate) - edgeAngle) < kTurnTolerance) continue;
        if (OnEdgeLine(candidate, a, b)) continue;
        *c = candidate;
        return true;
    }
    return false;
}

double TurnAngle(double towardsC, double edgeAngle) {
    double turn = kPi - towardsC + edgeAngle;
    while (turn < 0.0)
        turn += kTwoPi;
    while (turn > kTwoPi)
        turn -= kTwoPi;
    return turn;
}

} // namespace

// The open cases (no turning vertex, no plan normal, a fall line parallel to
// the obstacle, an obstacle segment of no length) give 141 or 241.
bool FallsTowardsObstacle(UInt32 planeIndex, UInt32 i, const ObstacleSegment& segment) {
    const RoofPlane& plane = RoofPlaneAt(planeIndex);
    const Point3 a = (*plane.vertices)[i];
    const Point3 b = (*plane.vertices)[i + 1];
    const double edgeAngle = DirAngle(a, b);
    Point3 c;
    if (!TurningVertex(plane, i, edgeAngle, &c)) return false;
    const Point3 r = TurnAngle(DirAngle(b, c), edgeAngle) <= kPi ? c : a;

    Point3 n = CrossProduct(Difference(b, a), Difference(c, a));
    if (n.z < 0.0) n = Point3{-n.x, -n.y, -n.z};
    const double planLength = std::hypot(n.x, n.y);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0 || planLength < kRelativeZero * length) return false;

    const double dx = segment.x1 - segment.x0;
    const double dy = segment.y1 - segment.y0;
    const double segmentLength = std::hypot(dx, dy);
    if (segmentLength == 0.0) return false;
    const double cross = n.x * dy - n.y * dx;
    if (std::fabs(cross) < kRelativeZero * planLength * segmentLength) return false;

    // X = R + t n lies on the segment's line.
    const double t = ((segment.x0 - r.x) * dy - (segment.y0 - r.y) * dx) / cross;
    const Point3 x{r.x + t * n.x, r.y + t * n.y, 0.0};
    const double fall = PlanDirection(n.x, n.y);
    const double crossing = DirAngle(Point3{r.x, r.y, 0.0}, x);
    return std::fabs(fall - crossing) < kSameFall;
}
