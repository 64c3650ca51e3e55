// Geometry primitives shared by the polygon network, the roof model and the
// tiling: tolerant comparison, plan directions, planes, angles, crossings and
// the plan relation of two segments. No state, no allocation.
#pragma once

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct PlaneRecord {
    Point3 point;
    Point3 normal;
    Point3 upNormal;
};

// A 3D segment: start x, y, z, end x, y, z.
struct Segment3 {
    Point3 start;
    Point3 end;
};

bool Eq(double a, double b);
double DirAngle(const Point3& p0, const Point3& p1);
void Normalize3(Point3& v);
PlaneRecord& PlaneFromPointNormal(PlaneRecord& plane, const Point3& p, const Point3& n);
bool PlaneFrom3Points(PlaneRecord& plane, const Point3& a, const Point3& b, const Point3& c);
double AngleBetween(const Point3& u, const Point3& v);
double DihedralAngle(const Point3& nA, const Point3& nB, const Point3& a, const Point3& b);
bool SegmentsCross(const Segment3& p, const Segment3& q, Point3* crossing);

// Relation codes 0 to 10 of two plan segments A0-A1 and B0-B1.
int SegmentOverlap2D(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1);
