#include "EdgeCandidates.hpp"
#include "NetAccess.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The widening of an edge's box beyond which nothing relates to the edge. A
// crossing needs the two edges within 0.01 of each other; an end point of the
// query edge counts as on the edge when it coincides with an end (0.01) or is
// seen from both ends within about 0.256 degrees of the edge, which keeps it
// within 0.0023 times the edge's length of the edge's box. The margin covers
// both with room to spare (the sum of a box's sides is at least its diagonal).
double MarginOf(const Point3& low, const Point3& high) {
    return 0.02 + 0.005 * ((high.x - low.x) + (high.y - low.y) + (high.z - low.z));
}

bool BoxesApart(const Point3& lowA, const Point3& highA, const Point3& lowB, const Point3& highB) {
    const bool apartX = (lowA.x > highB.x) | (highA.x < lowB.x);
    const bool apartY = (lowA.y > highB.y) | (highA.y < lowB.y);
    const bool apartZ = (lowA.z > highB.z) | (highA.z < lowB.z);
    return apartX | apartY | apartZ;
}

// A NaN coordinate makes no comparison true, so it never passes an edge over.
inline bool MayRelate(const Point3& low, const Point3& high, const Point3& p, const Point3& q) {
    const Point3 edgeLow{std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)};
    const Point3 edgeHigh{std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)};
    const double margin = 0.02 + 0.005 * (std::fabs(q.x - p.x) + std::fabs(q.y - p.y) + std::fabs(q.z - p.z));
    const Point3 wideLow{edgeLow.x - margin, edgeLow.y - margin, edgeLow.z - margin};
    const Point3 wideHigh{edgeHigh.x + margin, edgeHigh.y + margin, edgeHigh.z + margin};
    return !BoxesApart(wideLow, wideHigh, low, high);
}

bool IsNumber(const Point3& p) {
    return p.x == p.x && p.y == p.y && p.z == p.z;
}

void Widen(Point3& low, Point3& high, const Point3& p) {
    low = Point3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = Point3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

void BoundBlock(CandidateIndex& index, UInt32 block) {
    const PolyNetwork& net = *index.net;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    Point3 low{kInfinity, kInfinity, kInfinity};
    Point3 high{-kInfinity, -kInfinity, -kInfinity};
    bool unbounded = false;
    const UInt32 first = block * index.polysPerBlock;
    const UInt32 end = std::min(net.polyCount, first + index.polysPerBlock);
    for (UInt32 j = first; j < end; ++j) {
        const NetPolygon& polygon = PolyAt(net, j);
        const NetVertex* vertices = VerticesOf(polygon);
        for (UInt32 k = 0; vertices != nullptr && k < polygon.vertexCount; ++k) {
            unbounded = unbounded || !IsNumber(vertices[k].pos);
            Widen(low, high, vertices[k].pos);
        }
    }
    const bool empty = low.x > high.x;
    const double margin = empty ? 0.0 : MarginOf(low, high);
    index.low[block] = Point3{low.x - margin, low.y - margin, low.z - margin};
    index.high[block] = Point3{high.x + margin, high.y + margin, high.z + margin};
    index.unbounded[block] = unbounded;
}

} // namespace

void BuildCandidateIndex(CandidateIndex& index, const PolyNetwork& net, CandidateEdges edges) {
    index.net = &net;
    index.edges = edges;
    const UInt32 polys = net.polys != nullptr ? net.polyCount : 0;
    index.polysPerBlock = std::max<UInt32>(1, (polys + kCandidateBlocks - 1) / kCandidateBlocks);
    index.blockCount = (polys + index.polysPerBlock - 1) / index.polysPerBlock;
    for (UInt32 block = 0; block < index.blockCount; ++block)
        BoundBlock(index, block);
}

void StartCandidateScan(EdgeCandidateScan& scan, const CandidateIndex& index, const Point3& a,
                        const Point3& b) {
    scan.index = &index;
    scan.low = Point3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    scan.high = Point3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    if (!IsNumber(a) || !IsNumber(b)) {
        // Every edge stays a candidate of an edge that is not made of numbers.
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        scan.low = Point3{-kInfinity, -kInfinity, -kInfinity};
        scan.high = Point3{kInfinity, kInfinity, kInfinity};
    }
    scan.block = 0;
    scan.poly = 0;
    scan.vertex = 0;
}

namespace {

bool BlockMayRelate(const EdgeCandidateScan& scan, UInt32 block) {
    const CandidateIndex& index = *scan.index;
    return index.unbounded[block] || !BoxesApart(index.low[block], index.high[block], scan.low, scan.high);
}

} // namespace

bool NextCandidateEdge(EdgeCandidateScan& scan, UInt32& poly, UInt32& vertex) {
    const CandidateIndex& index = *scan.index;
    const PolyNetwork& net = *index.net;
    const bool outerRingsOnly = index.edges == CandidateEdges::OuterRings;
    UInt32 j = scan.poly;
    UInt32 k = scan.vertex;
    for (UInt32 block = scan.block; block < index.blockCount; ++block) {
        const UInt32 blockEnd = std::min(net.polyCount, (block + 1) * index.polysPerBlock);
        const bool enteringBlock = j == block * index.polysPerBlock && k == 0;
        if (enteringBlock && !BlockMayRelate(scan, block)) {
            j = blockEnd;
            continue;
        }
        for (; j < blockEnd; ++j, k = 0) {
            const NetPolygon& polygon = PolyAt(net, j);
            const NetVertex* vertices = VerticesOf(polygon);
            for (; vertices != nullptr && k + 1 < polygon.vertexCount; ++k) {
                if (vertices[k].ringEnd != 0) {
                    if (outerRingsOnly) break;
                    continue;
                }
                if (!MayRelate(scan.low, scan.high, vertices[k].pos, vertices[k + 1].pos)) continue;
                scan.block = block;
                scan.poly = j;
                scan.vertex = k + 1;
                poly = j;
                vertex = k;
                return true;
            }
        }
    }
    scan.block = index.blockCount;
    return false;
}

namespace {

// The end of the edges that a scan visits in a polygon: edges start below it.
UInt32 EdgesEnd(const NetPolygon& polygon, bool outerRingsOnly) {
    const NetVertex* vertices = VerticesOf(polygon);
    if (vertices == nullptr || polygon.vertexCount < 2) return 0;
    const UInt32 end = polygon.vertexCount - 1;
    if (!outerRingsOnly) return end;
    for (UInt32 k = 0; k < end; ++k)
        if (vertices[k].ringEnd != 0) return k;
    return end;
}

} // namespace

bool PassedOverLastEdge(const CandidateIndex& index, const ScanExclusion& excluded, UInt32 comparedPoly,
                        UInt32 comparedVertex, UInt32& lastPoly) {
    const PolyNetwork& net = *index.net;
    if (net.polys == nullptr) return false;
    const bool outerRingsOnly = index.edges == CandidateEdges::OuterRings;
    for (UInt32 j = net.polyCount; j-- > 0;) {
        const NetPolygon& polygon = PolyAt(net, j);
        const NetVertex* vertices = VerticesOf(polygon);
        for (UInt32 k = EdgesEnd(polygon, outerRingsOnly); k-- > 0;) {
            if (vertices[k].ringEnd != 0) continue;
            if (j == excluded.poly && k >= excluded.first && k <= excluded.last) continue;
            lastPoly = j;
            return j != comparedPoly || k != comparedVertex;
        }
    }
    return false;
}
