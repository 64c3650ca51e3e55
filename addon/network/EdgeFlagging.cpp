/*
 * Classifies the edges of a polygon network by slope and side, links each to a neighbouring edge
 * where it finds one, and derives the fold between the two polygons. FlagEdges drives this: it
 * builds one candidate index, runs FindNeighbourEdge on the examined edges and, once that pass has
 * succeeded, sets the folds of edges with conn 2. Results are stored in the vertex that starts the
 * edge. EdgeMatch carries the last comparison back, and its matchCode tells FlagEdges whether to
 * stop.
 */
#include "EdgeCandidates.hpp"
#include "NetAccess.hpp"
#include "PolyNetwork.hpp"

#include <cmath>

namespace {

constexpr double kFoldTolerance = kHundredthDegree;
constexpr double kNearlyCoplanar = 0.03490658503988659; // 2 degrees

// The edges examined: every vertex but the last of a polygon with more than
// one vertex that is not a ring end starts one.
bool IsExaminedEdge(const NetPolygon& polygon, UInt32 vertex) {
    return VerticesOf(polygon) != nullptr && vertex + 1 < polygon.vertexCount &&
           VerticesOf(polygon)[vertex].ringEnd == 0;
}

void SetNoNeighbour(NetVertex& edge) {
    edge.neigTag = 0;
    edge.neigPolyIndex = kNoNeighbour;
    edge.neigEdgeIndex = kNoNeighbour;
}

void ClassifySlope(PolyNetwork& net, const Point3& a, const Point3& b, UInt32 poly, UInt32 vertex) {
    NetVertex& edge = VertexAt(net, poly, vertex);
    edge.slopeClass = 5;
    const double rise = std::fabs(a.z - b.z);
    const double length = Length3(Minus(a, b));
    // Class 2 allows a rise of 2.5 percent of the length plus 0.01: with length 4, a rise of 0.1
    // is class 2 and a rise of 0.2 stays 5. CheckFallLine may still replace the result by 3.
    if (rise < 0.01)
        edge.slopeClass = 1;
    else if (rise - 0.025 * length < 0.01)
        edge.slopeClass = 2;
    if (edge.slopeClass == 1 || edge.slopeClass == 2) SetEdgeSide(net, poly, vertex);
    CheckFallLine(net, poly, vertex);
}

// Edges of the own polygon: only earlier ones that don't touch it by index.
bool SkipsOwnEdge(UInt32 poly, UInt32 vertex, UInt32 candidatePoly, UInt32 candidate) {
    // For edge 5 this skips 4, 5 and everything later, leaving 0 to 3. A pair of own edges is thus
    // compared once, when the later edge has its turn.
    return candidatePoly == poly && (candidate >= vertex || candidate + 1 == vertex);
}

// Sorts the angle by its distance from pi, the value DihedralAngle gives for parallel normals. 1
// is flat, 2 is within two degrees of flat, 4 lies below pi and 3 above: 181 degrees gives 2, 170
// gives 4, 200 gives 3. The order matters, as the last two tests would also accept nearly flat
// angles.
UInt32 FoldOf(double angle) {
    const double d1 = std::fabs(angle - kPi);
    const double d0 = std::fabs(angle);
    if (d1 < kFoldTolerance || d0 < kFoldTolerance) return 1;
    if (d1 - kNearlyCoplanar < -kFoldTolerance || std::fabs(d1 - kNearlyCoplanar) < kFoldTolerance ||
        d0 - kNearlyCoplanar < -kFoldTolerance || std::fabs(d0 - kNearlyCoplanar) < kFoldTolerance)
        return 2;
    if (angle - kPi < -kFoldTolerance) return 4;
    if (angle - kPi > kFoldTolerance) return 3;
    return 0;
}

void SetFold(PolyNetwork& net, UInt32 poly, UInt32 vertex) {
    NetVertex* vertices = VerticesOf(PolyAt(net, poly));
    NetVertex& edge = vertices[vertex];
    // Checked before the index reaches PolyAt; such an edge keeps its old angle and fold.
    if (edge.neigPolyIndex >= net.polyCount) {
        LogNetError(net, "FlagEdges: ivalid neigPolyIndex for poly:%i, edge:%i", poly, vertex);
        return;
    }
    edge.angle = DihedralAngle(PolyAt(net, poly).upNormal, PolyAt(net, edge.neigPolyIndex).upNormal, edge.pos,
                               vertices[vertex + 1].pos);
    edge.fold = FoldOf(edge.angle);
}

} // namespace

// Crosses the polygon's normal with the reversed edge and looks whether the result points upwards.
// With normal (0, -0.6, 0.8) and an edge from (0, 0, 0) to (4, 0, 0) it is (0, -0.8, -0.6), so the
// side is 2, or 4 if hole is 1. Level results and edges too short to normalise count as not upper.
bool SetEdgeSide(PolyNetwork& net, UInt32 poly, UInt32 vertex) {
    if (!HasPolygons(net)) return false;
    NetVertex* vertices = VerticesOf(PolyAt(net, poly));
    NetVertex& edge = vertices[vertex];
    edge.side = 0;
    Point3 up = PolyAt(net, poly).upNormal;
    Point3 against = Minus(edge.pos, vertices[vertex + 1].pos);
    Normalize3(up);
    Normalize3(against);
    const Point3 w = Cross(up, against);
    const double length = Length3(w);
    const bool upper = length >= 0.01 && w.z / length > 0.01;
    if (upper)
        edge.side = edge.hole == 1 ? 2 : 4;
    else
        edge.side = edge.hole == 1 ? 4 : 2;
    return true;
}

bool CheckFallLine(PolyNetwork& net, UInt32 poly, UInt32 vertex) {
    if (!HasPolygons(net)) return false;
    NetVertex* vertices = VerticesOf(PolyAt(net, poly));
    NetVertex& edge = vertices[vertex];
    Point3 plan = Minus(edge.pos, vertices[vertex + 1].pos);
    Normalize3(plan);
    plan.z = 0.0;
    const Point3& up = PolyAt(net, poly).upNormal;
    const Point3 fall{up.x, up.y, 0.0};
    // The horizontal part of the upward normal points down the slope, so 0 and 180 degrees both
    // mean an edge along the fall line. AngleBetween snaps angles within about 0.256 degrees of
    // either, which makes that the effective tolerance. It also returns 0 for a vector of almost
    // no length.
    const double degrees = AngleBetween(plan, fall) * kDegreesPerRadian;
    if (std::fabs(degrees) < 0.01 || std::fabs(degrees - 180.0) < 0.01) edge.slopeClass = 3;
    return true;
}

void FindNeighbourEdge(PolyNetwork& net, const Point3& a, const Point3& b, UInt32 poly, UInt32 vertex,
                       EdgeMatch& match) {
    // This index serves a single search; a pass over many edges should build one and use the other
    // overload.
    CandidateIndex index;
    BuildCandidateIndex(index, net, CandidateEdges::AllRings);
    FindNeighbourEdge(net, index, a, b, poly, vertex, match);
}

void FindNeighbourEdge(PolyNetwork& net, const CandidateIndex& index, const Point3& a, const Point3& b,
                       UInt32 poly, UInt32 vertex, EdgeMatch& match) {
    // The classification comes before every comparison of the scan, which
    // always holds the edge itself.
    ClassifySlope(net, a, b, poly, vertex);
    const Segment3 edgeSegment{a, b};
    bool found = false;
    EdgeCandidateScan scan;
    StartCandidateScan(scan, index, a, b);
    UInt32 j = 0;
    UInt32 k = 0;
    UInt32 comparedPoly = kNoNeighbour;
    UInt32 comparedVertex = kNoNeighbour;
    while (NextCandidateEdge(scan, j, k)) {
        if (SkipsOwnEdge(poly, vertex, j, k)) continue;
        comparedPoly = j;
        comparedVertex = k;
        match = EdgeMatch();
        match.srcPoly = poly;
        match.actPoly = j;
        const NetVertex* other = &VertexAt(net, j, k);
        const Segment3 otherSegment{other[0].pos, other[1].pos};
        Point3 crossing;
        if (SegmentsCross(edgeSegment, otherSegment, &crossing)) {
            match.matchCode = 6;
            match.point1 = crossing;
            PlaceDebugHotspot(crossing, 10);
        } else {
            CompareEdges(a, b, otherSegment.start, otherSegment.end, match);
        }
        // These codes end the search at once and bypass the closing steps, so conn stays as it is
        // at this point.
        if (match.matchCode == 4 || match.matchCode == 5 || match.matchCode == 6) return;
        if (match.matchCode != 2 && match.matchCode != 3) continue;
        NetVertex& edge = VertexAt(net, poly, vertex);
        // conn must not be 2 when the search starts, since 2 here means that a neighbour has
        // already been found.
        if (edge.conn != 2) {
            edge.conn = 2;
            edge.neigTag = PolyAt(net, j).tag;
            edge.neigPolyIndex = j;
            edge.neigEdgeIndex = k;
            // Tells the two halves of a shared edge apart: starting from clear bits, the half
            // handled first gets 1, and the other then sees that bit and gets 2.
            edge.pairBits |= (VertexAt(net, j, k).pairBits & 1) != 0 ? 2 : 1;
            found = true;
        } else {
            edge.conn = 3;
            SetNoNeighbour(edge);
            match.matchCode = 7;
            return;
        }
    }
    UInt32 lastPoly = 0;
    // Must cover the same own edges as SkipsOwnEdge: from vertex - 1 to the polygon's end. Vertex
    // 0 is held at 0 because the unsigned subtraction would wrap.
    const ScanExclusion ownEdges{poly, vertex > 0 ? vertex - 1 : 0, kNoNeighbour};
    if (PassedOverLastEdge(index, ownEdges, comparedPoly, comparedVertex, lastPoly)) {
        match = EdgeMatch();
        match.srcPoly = poly;
        match.actPoly = lastPoly;
    }
    if (!found) {
        NetVertex& edge = VertexAt(net, poly, vertex);
        edge.conn = 1;
        SetNoNeighbour(edge);
    }
}

bool FlagEdges(PolyNetwork& net) {
    if (net.polyCount > 0 && net.polys == nullptr) return false;
    CandidateIndex index;
    BuildCandidateIndex(index, net, CandidateEdges::AllRings);
    for (UInt32 p = 0; p < net.polyCount; ++p) {
        const UInt32 count = PolyAt(net, p).vertexCount;
        // Adding to v instead of subtracting from count keeps an empty polygon from wrapping round
        // to a huge limit.
        for (UInt32 v = 0; v + 1 < count; ++v) {
            if (!IsExaminedEdge(PolyAt(net, p), v)) continue;
            const NetVertex* vertices = VerticesOf(PolyAt(net, p));
            const Point3 a = vertices[v].pos;
            const Point3 b = vertices[v + 1].pos;
            EdgeMatch match = EdgeMatch();
            FindNeighbourEdge(net, index, a, b, p, v, match);
            if (match.matchCode == 7) {
                LogNetError(net,
                            "Multiple (morer than 2) connecting polygon edges found at polygon %i, edge %i",
                            p, v);
                return false;
            }
            // Only a crossing within one polygon stops the pass; a crossing with another polygon's
            // edge is let through.
            if (match.matchCode == 6 && match.srcPoly == match.actPoly) {
                LogNetError(net, "Intersecting polygon edges found at polygon %i, edge %i", p, v);
                return false;
            }
        }
    }
    for (UInt32 p = 0; p < net.polyCount; ++p) {
        const UInt32 count = PolyAt(net, p).vertexCount;
        for (UInt32 v = 0; v + 1 < count; ++v)
            if (IsExaminedEdge(PolyAt(net, p), v) && VerticesOf(PolyAt(net, p))[v].conn == 2)
                SetFold(net, p, v);
    }
    return true;
}
