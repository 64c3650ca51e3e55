// The sloped-edge decision: does the plane fall towards the obstacle along
// which its sloped edge runs (142, 242) or not (141, 241)?
#include "Obstacles.hpp"
#include "RoofPlanes.hpp"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTurnTolerance = 0.01;
constexpr double kSameFall = 0.2;
// Below these the crossing point is rounding noise: no plan normal, or a
// fall line parallel to the obstacle.
constexpr double kRelativeZero = 1e-6;

double PlanDirection(double x, double y) {
    return DirAngle(Point3{}, Point3{x, y, 0.0});
}

// The first vertex after B whose direction seen from B turns off the edge's.
bool TurningVertex(const RoofPlane& plane, UInt32 i, double edgeAngle, Point3* c) {
    const UInt32 n = plane.vertexCount;
    const Point3& b = (*plane.vertices)[i + 1];
    for (UInt32 step = 0; step + 1 < n; ++step) {
        const Point3& candidate = (*plane.vertices)[(i + 2 + step) % n];
        if (std::fabs(DirAngle(b, candidate) - edgeAngle) >= kTurnTolerance) {
            *c = candidate;
            return true;
        }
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

    const Point3 ab{b.x - a.x, b.y - a.y, b.z - a.z};
    const Point3 ac{c.x - a.x, c.y - a.y, c.z - a.z};
    Point3 n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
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
