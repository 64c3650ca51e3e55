/*
 * Computes lengths, directions, planes, angles and crossings on plain values. Normalize3 turns
 * very short vectors into zero vectors, and the plane and dihedral functions use that to recognise
 * degenerate input.
 */
#include "Geometry.hpp"
#include "NetAccess.hpp"

#include <cmath>

namespace {

constexpr double kVectorTolerance = 1e-5;
constexpr double kShortestNormalised = 0.01;

} // namespace

double Length3(const Point3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool Eq(double a, double b) {
    return std::fabs(a - b) <= 0.001;
}

double DirAngle(const Point3& p0, const Point3& p1) {
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    if (std::fabs(dx) < 0.001 && std::fabs(dy) < 0.001) return 0.0;
    double angle = std::atan2(dy, dx);
    // Moves atan2's result into 0 up to but excluding 2 pi: straight down the y axis, -pi/2
    // becomes 3 pi/2.
    if (angle < 0.0) angle += kTwoPi;
    // A direction a hair below the x axis would round up to 2 pi itself.
    if (angle >= kTwoPi) angle = std::nextafter(kTwoPi, 0.0);
    return angle;
}

void Normalize3(Point3& v) {
    const double length = Length3(v);
    // Below 0.01 the result is the zero vector, not a unit vector, so callers must allow for both.
    if (length < kShortestNormalised) {
        v = Point3();
        return;
    }
    v.x /= length;
    v.y /= length;
    v.z /= length;
}

PlaneRecord& PlaneFromPointNormal(PlaneRecord& plane, const Point3& p, const Point3& n) {
    plane = PlaneRecord();
    plane.point = p;
    plane.normal = n;
    // Scaled to z = 1, not to unit length: (0, -0.6, 0.8) gives (0, -0.75, 1). A vertical plane
    // keeps the zero vector from the reset.
    if (std::fabs(n.z) >= kVectorTolerance) plane.upNormal = Point3{n.x / n.z, n.y / n.z, 1.0};
    return plane;
}

bool PlaneFrom3Points(PlaneRecord& plane, const Point3& a, const Point3& b, const Point3& c) {
    plane.normal = Cross(Minus(a, b), Minus(a, c));
    Normalize3(plane.normal);
    plane.point = a;
    // A vertical or degenerate triple keeps the upward normal of the one before.
    if (std::fabs(plane.normal.z) >= kVectorTolerance)
        plane.upNormal = Point3{plane.normal.x / plane.normal.z, plane.normal.y / plane.normal.z, 1.0};
    Normalize3(plane.upNormal);
    // False when the cross product was shorter than 0.01, that is for a triangle of area below
    // 0.005. The record has been changed even then.
    return Length3(plane.normal) >= kVectorTolerance;
}

double AngleBetween(const Point3& u, const Point3& v) {
    const double lengthU = Length3(u);
    const double lengthV = Length3(v);
    if (lengthU < kVectorTolerance || lengthV < kVectorTolerance) return 0.0;
    double k = Dot(u, v) / (lengthU * lengthV);
    // Rounding can push k slightly past -1 or 1, where acos gives NaN; snapping prevents that.
    if (std::fabs(k - (-1.0)) < kVectorTolerance) k = -1.0;
    if (std::fabs(k - 1.0) < kVectorTolerance) k = 1.0;
    return std::acos(k);
}

double DihedralAngle(const Point3& nA, const Point3& nB, const Point3& a, const Point3& b) {
    Point3 e = Minus(a, b);
    Normalize3(e);
    Point3 c = Cross(nA, nB);
    Normalize3(c);
    // Parallel or opposite normals have no usable cross product. For unit normals this applies
    // below about 0.57 degrees.
    if (Length3(c) < kShortestNormalised) return kPi;
    const double t = AngleBetween(nA, nB);
    const double s = Dot(c, e);
    if (std::fabs(s - (-1.0)) < kHundredthDegree) return t + kPi;
    if (std::fabs(s - 1.0) < kHundredthDegree) return t;
    return kTwoPi - t;
}

namespace {

bool NearlyPoint(const Point3& d) {
    return std::fabs(d.x) < 0.01 && std::fabs(d.y) < 0.01 && std::fabs(d.z) < 0.01;
}

} // namespace

bool SegmentsCross(const Segment3& p, const Segment3& q, Point3* crossing) {
    const Point3 dP = Minus(p.end, p.start);
    const Point3 dQ = Minus(q.end, q.start);
    if (NearlyPoint(dQ) || NearlyPoint(dP)) return false;
    const Point3 w = Minus(p.start, q.start);
    const double pp = Dot(dP, dP);
    const double qq = Dot(dQ, dQ);
    const double pq = Dot(dP, dQ);
    const double den = pp * qq - pq * pq;
    // Near-parallel segments have no single nearest pair of points, and den divides below.
    if (std::fabs(den) < 0.01) return false;
    const double qw = Dot(dQ, w);
    const double s = (pq * qw - Dot(dP, w) * qq) / den;
    const double t = (pq * s + qw) / qq;
    const Point3 x{p.start.x + s * dP.x, p.start.y + s * dP.y, p.start.z + s * dP.z};
    const Point3 y{q.start.x + t * dQ.x, q.start.y + t * dQ.y, q.start.z + t * dQ.z};
    // Touching near an end is no crossing: on a length of 10, the first and last 0.1 are excluded.
    // The negated form also rejects NaN.
    if (!(Length3(Minus(x, y)) < 0.01 && 0.01 < s && s < 0.99 && 0.01 < t && t < 0.99)) return false;
    if (crossing != nullptr) *crossing = x;
    return true;
}
