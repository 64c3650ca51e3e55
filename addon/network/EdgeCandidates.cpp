#include "EdgeCandidates.hpp"
#include "NetAccess.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// The widening of an edge's box beyond which nothing relates to the edge. A
// crossing needs the two edges within 0.01 of each other; an end point of the
// query edge counts as on the edge when it coincides with an end (0.01) or is
// seen from both ends within about 0.256 degrees of the edge, which keeps it
// within 0.0023 times the edge's length of the edge's box. The margin covers
// both with room to spare (the sum of a box's sides is at least its diagonal).
double MarginOf(const Point3& p, const Point3& q) {
    return 0.02 + 0.005 * (std::fabs(q.x - p.x) + std::fabs(q.y - p.y) + std::fabs(q.z - p.z));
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
    const double margin = MarginOf(p, q);
    const Point3 wideLow{edgeLow.x - margin, edgeLow.y - margin, edgeLow.z - margin};
    const Point3 wideHigh{edgeHigh.x + margin, edgeHigh.y + margin, edgeHigh.z + margin};
    return !BoxesApart(wideLow, wideHigh, low, high);
}

bool IsNumber(const Point3& p) {
    return p.x == p.x && p.y == p.y && p.z == p.z;
}

// The plan part of MayRelate's widened box of the edge p-q.
PlanRect ReachOfEdge(const Point3& p, const Point3& q) {
    return RectAround(p.x, p.y, q.x, q.y, MarginOf(p, q));
}

// Calls visit(poly, vertex) for every edge a scan meets, in its order.
template <class Visit> void ForEachScannedEdge(const PolyNetwork& net, bool outerRingsOnly, Visit visit) {
    for (UInt32 j = 0; j < net.polyCount; ++j) {
        const NetPolygon& polygon = PolyAt(net, j);
        const NetVertex* vertices = VerticesOf(polygon);
        for (UInt32 k = 0; vertices != nullptr && k + 1 < polygon.vertexCount; ++k) {
            if (vertices[k].ringEnd != 0) {
                if (outerRingsOnly) break;
                continue;
            }
            visit(j, k);
        }
    }
}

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

void IndexEdges(CandidateIndex& index) {
    const PolyNetwork& net = *index.net;
    const bool outerRingsOnly = index.edges == CandidateEdges::OuterRings;
    std::vector<PlanRect> boxes;
    ForEachScannedEdge(net, outerRingsOnly, [&](UInt32 j, UInt32 k) {
        const NetVertex* vertices = VerticesOf(PolyAt(net, j));
        index.edgePoly.push_back(j);
        index.edgeVertex.push_back(k);
        boxes.push_back(ReachOfEdge(vertices[k].pos, vertices[k + 1].pos));
    });
    index.edgesEnd.resize(net.polyCount);
    for (UInt32 j = 0; j < net.polyCount; ++j)
        index.edgesEnd[j] = EdgesEnd(PolyAt(net, j), outerRingsOnly);
    BuildPlanGrid(index.grid, boxes.data(), static_cast<UInt32>(boxes.size()));
    if (!index.grid.indexed) throw std::bad_alloc();
}

} // namespace

void BuildCandidateIndex(CandidateIndex& index, const PolyNetwork& net, CandidateEdges edges) {
    FreeCandidateIndex(index);
    index.net = &net;
    index.edges = edges;
    index.plain = PlainScans();
    if (index.plain || net.polys == nullptr) return;
    try {
        IndexEdges(index);
    } catch (const std::bad_alloc&) {
        FreeCandidateIndex(index);
        index.net = &net;
        index.edges = edges;
        index.plain = false;
    }
}

void FreeCandidateIndex(CandidateIndex& index) {
    index.edgePoly = std::vector<UInt32>();
    index.edgeVertex = std::vector<UInt32>();
    index.edgesEnd = std::vector<UInt32>();
    FreePlanGrid(index.grid);
}

void StartCandidateScan(EdgeCandidateScan& scan, const CandidateIndex& index, const Point3& a,
                        const Point3& b) {
    scan.index = &index;
    scan.low = Point3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    scan.high = Point3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    scan.everyEdge = !index.grid.indexed;
    if (!IsNumber(a) || !IsNumber(b)) {
        // Every edge stays a candidate of an edge that is not made of numbers.
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        scan.low = Point3{-kInfinity, -kInfinity, -kInfinity};
        scan.high = Point3{kInfinity, kInfinity, kInfinity};
        scan.everyEdge = true;
    }
    scan.candidates = GridCandidates{nullptr, 0};
    if (!scan.everyEdge)
        scan.candidates =
            QueryPlanGrid(index.grid, PlanRect{scan.low.x, scan.low.y, scan.high.x, scan.high.y});
    scan.next = 0;
    scan.poly = 0;
    scan.vertex = 0;
}

namespace {

// The walk over every edge, from where the scan stands.
bool NextOfEveryEdge(EdgeCandidateScan& scan, UInt32& poly, UInt32& vertex) {
    const CandidateIndex& index = *scan.index;
    const PolyNetwork& net = *index.net;
    const bool outerRingsOnly = index.edges == CandidateEdges::OuterRings;
    const bool filtered = !index.plain;
    UInt32 k = scan.vertex;
    for (UInt32 j = scan.poly; net.polys != nullptr && j < net.polyCount; ++j, k = 0) {
        const NetPolygon& polygon = PolyAt(net, j);
        const NetVertex* vertices = VerticesOf(polygon);
        for (; vertices != nullptr && k + 1 < polygon.vertexCount; ++k) {
            if (vertices[k].ringEnd != 0) {
                if (outerRingsOnly) break;
                continue;
            }
            if (filtered && !MayRelate(scan.low, scan.high, vertices[k].pos, vertices[k + 1].pos)) continue;
            scan.poly = j;
            scan.vertex = k + 1;
            poly = j;
            vertex = k;
            return true;
        }
    }
    scan.poly = net.polys != nullptr ? net.polyCount : 0;
    scan.vertex = 0;
    return false;
}

} // namespace

bool NextCandidateEdge(EdgeCandidateScan& scan, UInt32& poly, UInt32& vertex) {
    if (scan.everyEdge) return NextOfEveryEdge(scan, poly, vertex);
    const CandidateIndex& index = *scan.index;
    const PolyNetwork& net = *index.net;
    while (scan.next < scan.candidates.count) {
        const UInt32 edge = CandidateAt(scan.candidates, scan.next++);
        const UInt32 j = index.edgePoly[edge];
        const UInt32 k = index.edgeVertex[edge];
        const NetVertex* vertices = VerticesOf(PolyAt(net, j));
        if (!MayRelate(scan.low, scan.high, vertices[k].pos, vertices[k + 1].pos)) continue;
        poly = j;
        vertex = k;
        return true;
    }
    return false;
}

bool PassedOverLastEdge(const CandidateIndex& index, const ScanExclusion& excluded, UInt32 comparedPoly,
                        UInt32 comparedVertex, UInt32& lastPoly) {
    const PolyNetwork& net = *index.net;
    if (net.polys == nullptr) return false;
    const bool outerRingsOnly = index.edges == CandidateEdges::OuterRings;
    for (UInt32 j = net.polyCount; j-- > 0;) {
        const NetPolygon& polygon = PolyAt(net, j);
        const NetVertex* vertices = VerticesOf(polygon);
        // The ring end is sought from the front: a large polygon's is kept.
        const bool kept = index.edgesEnd.size() == net.polyCount;
        for (UInt32 k = kept ? index.edgesEnd[j] : EdgesEnd(polygon, outerRingsOnly); k-- > 0;) {
            if (vertices[k].ringEnd != 0) continue;
            if (j == excluded.poly && k >= excluded.first && k <= excluded.last) {
                // Past the excluded run in one step: it may span a polygon of many vertices.
                k = excluded.first;
                continue;
            }
            lastPoly = j;
            return j != comparedPoly || k != comparedVertex;
        }
    }
    return false;
}
