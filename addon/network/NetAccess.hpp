// Access to the network's handles and the small tests that the network's
// scans share. Internal to the network.
#pragma once

#include "PolyNetwork.hpp"

#include <cmath>

inline bool HasPolygons(const PolyNetwork& net) {
    return net.polys != nullptr && net.polyCount > 0;
}

inline NetPolygon& PolyAt(const PolyNetwork& net, UInt32 poly) {
    return (*net.polys)[poly];
}

inline NetVertex* VerticesOf(const NetPolygon& poly) {
    return poly.vertices != nullptr ? *poly.vertices : nullptr;
}

inline NetVertex& VertexAt(const PolyNetwork& net, UInt32 poly, UInt32 vertex) {
    return VerticesOf(PolyAt(net, poly))[vertex];
}

// A ring ends at a vertex marked as its end; the array's last vertex closes
// a last ring that the caller left open.
inline bool EndsRing(const NetPolygon& poly, UInt32 vertex) {
    return VerticesOf(poly)[vertex].ringEnd != 0 || vertex + 1 == poly.vertexCount;
}

// Within 0.01 in each coordinate.
inline bool PointsCoincide(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01 && std::fabs(a.z - b.z) < 0.01;
}

inline Point3 Minus(const Point3& a, const Point3& b) {
    return Point3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline double Dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Point3 Cross(const Point3& a, const Point3& b) {
    return Point3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length3(const Point3& v);

constexpr double kHundredthDegree = 0.00017453292519943296;

// Logs a text with up to two numbers in it (the network's own formats).
void LogNetError(PolyNetwork& net, const char* format, UInt32 first, UInt32 second = 0);
