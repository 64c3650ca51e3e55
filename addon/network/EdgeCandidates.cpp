#include "EdgeCandidates.hpp"
#include "NetAccess.hpp"

#include <algorithm>
#include <cmath>

void StartCandidateScan(EdgeCandidateScan& scan, const PolyNetwork& net, CandidateEdges edges,
                        const Point3& a, const Point3& b) {
    scan.net = &net;
    scan.edges = edges;
    scan.low = Point3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    scan.high = Point3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    scan.poly = 0;
    scan.vertex = 0;
}

namespace {

// Whether the edge p-q can be related to the query edge at all. A crossing
// needs the two edges within 0.01 of each other; an end point of the query
// edge counts as on p-q when it coincides with an end (0.01) or is seen from
// both ends within about 0.256 degrees of the edge, which keeps it within
// 0.0023 times the edge's length of the edge's box. The margin below covers
// both with room to spare (the sum of the box's sides is at least the length).
// A NaN coordinate never passes an edge over.
bool MayRelate(const EdgeCandidateScan& scan, const Point3& p, const Point3& q) {
    const double spanX = std::fabs(q.x - p.x);
    const double spanY = std::fabs(q.y - p.y);
    const double spanZ = std::fabs(q.z - p.z);
    const double margin = 0.02 + 0.005 * (spanX + spanY + spanZ);
    const bool apart =
        std::min(p.x, q.x) - margin > scan.high.x || std::max(p.x, q.x) + margin < scan.low.x ||
        std::min(p.y, q.y) - margin > scan.high.y || std::max(p.y, q.y) + margin < scan.low.y ||
        std::min(p.z, q.z) - margin > scan.high.z || std::max(p.z, q.z) + margin < scan.low.z;
    return !apart;
}

} // namespace

bool NextCandidateEdge(EdgeCandidateScan& scan, UInt32& poly, UInt32& vertex) {
    const PolyNetwork& net = *scan.net;
    if (net.polys == nullptr) return false;
    for (; scan.poly < net.polyCount; ++scan.poly, scan.vertex = 0) {
        const NetPolygon& polygon = PolyAt(net, scan.poly);
        const NetVertex* vertices = VerticesOf(polygon);
        if (vertices == nullptr || polygon.vertexCount < 2) continue;
        while (scan.vertex + 1 < polygon.vertexCount) {
            const UInt32 k = scan.vertex++;
            if (vertices[k].ringEnd != 0) {
                if (scan.edges == CandidateEdges::OuterRings) break;
                continue;
            }
            if (!MayRelate(scan, vertices[k].pos, vertices[k + 1].pos)) continue;
            poly = scan.poly;
            vertex = k;
            return true;
        }
    }
    return false;
}
