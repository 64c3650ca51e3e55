#include "TileObjectScans.hpp"

#include <cmath>

namespace {

constexpr double kSamePoint = 0.01;

} // namespace

bool PointsCoincide(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint &&
           std::fabs(a.z - b.z) < kSamePoint;
}

UInt32 ScannedEdgeCount(const RoofPlane& plane) {
    return plane.vertexCount < 2 ? 0 : plane.vertexCount - 1;
}

EdgeRecord EdgeRecordAt(UInt32 plane, UInt32 edge) {
    const RoofPlane& record = RoofPlaneAt(plane);
    return EdgeRecord{plane, edge, (*record.vertices)[edge], (*record.vertices)[edge + 1],
                      (*record.edgeStatus)[edge]};
}
