/*
 * Finds where the end points of one outer edge lie on another polygon edge and adds them there as
 * vertices, so that touching polygons share nodes. InsertNodes first scans with FindInsPoints and
 * only collects the matches, because the scan index and the vertex indices hold only while the
 * arrays stay unchanged. InsertCollected then applies the list in order, and each insertion
 * corrects the indices of the records still to come. CompareEdges decides which points go where;
 * EdgeMatch carries its result from the scan to the insertion.
 */
#include "EdgeCandidates.hpp"
#include "NetAccess.hpp"
#include "PolyNetwork.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

bool PointOnSegment(const Point3& p, const Point3& s0, const Point3& s1) {
    // Near an end the vector from that end is almost zero and has no useful direction, so ends are
    // settled before angles.
    if (PointsCoincide(p, s0) || PointsCoincide(p, s1)) return true;
    const Point3 along = Minus(s0, s1);
    // Inside the segment, p lies against the direction s0 - s1 as seen from s0 and along it as
    // seen from s1. For s0 at x = 0, s1 at 10 and p at 4 the angles are pi and 0. For p at 12 both
    // are pi, so it is outside.
    const double alpha = AngleBetween(Minus(p, s0), along);
    const double beta = AngleBetween(Minus(p, s1), along);
    return std::fabs(alpha - kPi) < kHundredthDegree && std::fabs(beta) < kHundredthDegree;
}

namespace {

bool AtAnEnd(const Point3& p, const Point3& b0, const Point3& b1) {
    return PointsCoincide(p, b0) || PointsCoincide(p, b1);
}

void InsertOne(EdgeMatch& match, const Point3& point) {
    match.matchCode = 5;
    match.insPointn = 1;
    match.point1 = point;
}

} // namespace

namespace {

enum class Sense { Same, Opposite, Crosswise };

// AngleBetween in degrees within 0.01 of 0 or of 180. Its cosine snaps to 1
// or -1 within 1e-5, which is about 0.256 degrees, and any angle that is not
// snapped lies farther than 0.01 degrees from both: the snapping alone
// decides, and the arc cosine need not be taken. A zero vector is the same.
Sense SenseOf(const Point3& u, const Point3& v) {
    const double lengthU = Length3(u);
    const double lengthV = Length3(v);
    if (lengthU < 1e-5 || lengthV < 1e-5) return Sense::Same;
    const double k = Dot(u, v) / (lengthU * lengthV);
    if (std::fabs(k - (-1.0)) < 1e-5) return Sense::Opposite;
    if (std::fabs(k - 1.0) < 1e-5) return Sense::Same;
    return Sense::Crosswise;
}

} // namespace

// Tells how edge a lies on edge b and which ends of a must become vertices of b. Codes 2 and 3 are
// equal edges, run oppositely or alike; 4 asks for two points and 5 for one. Other outcomes leave
// match as it came in, so the caller has to reset it first.
void CompareEdges(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1, EdgeMatch& match) {
    Point3 dA = Minus(a0, a1);
    Point3 dB = Minus(b0, b1);
    Normalize3(dA);
    Normalize3(dB);
    const Sense sense = SenseOf(dA, dB);
    if (sense == Sense::Crosswise) return;
    const bool sameDirection = sense == Sense::Same;
    if (PointsCoincide(a0, b1) && PointsCoincide(a1, b0)) {
        match.matchCode = 2;
        return;
    }
    if (PointsCoincide(a0, b0) && PointsCoincide(a1, b1)) {
        match.matchCode = 3;
        return;
    }
    // If b lies wholly inside a longer a, neither test holds and nothing is set; that pair yields
    // points when the edges swap roles.
    const bool a0In = PointOnSegment(a0, b0, b1);
    const bool a1In = PointOnSegment(a1, b0, b1);
    if (a0In && a1In) {
        // The end of a that meets an end of b is a vertex there already, so just the other one is
        // inserted.
        if (AtAnEnd(a0, b0, b1)) {
            InsertOne(match, a1);
        } else if (AtAnEnd(a1, b0, b1)) {
            InsertOne(match, a0);
        } else {
            match.matchCode = 4;
            match.insPointn = 2;
            // The two points are put in b's order. With b from x = 0 to 10, an a from 2 to 5 gives
            // 2 then 5, and so does an a from 5 to 2.
            match.point1 = sameDirection ? a0 : a1;
            match.point2 = sameDirection ? a1 : a0;
        }
    } else if (a0In) {
        if (!AtAnEnd(a0, b0, b1)) InsertOne(match, a0);
    } else if (a1In) {
        if (!AtAnEnd(a1, b0, b1)) InsertOne(match, a1);
    }
}

namespace {

bool AtOrigin(const Point3& p) {
    return std::fabs(p.x) < 1e-5 && std::fabs(p.y) < 1e-5 && std::fabs(p.z) < 1e-5;
}

void ReportOriginMatch(const char* format, const EdgeMatch& match, UInt32 sourceVertex) {
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<int>(match.srcPoly), static_cast<int>(sourceVertex),
                  static_cast<int>(match.actPoly), static_cast<int>(match.actVert),
                  static_cast<int>(match.insPointn));
    // The flag asks for a dialog as well as the report line.
    ACAPI_WriteReport(GS::UniString(text, CC_Default), true);
    DBPrintf("%s\n", text);
}

} // namespace

// Builds an index for this one call; a caller with many edges should build it once and use the
// overload below.
bool FindInsPoints(PolyNetwork& net, UInt32 poly, UInt32 vertex, EdgeMatch& match) {
    CandidateIndex index;
    BuildCandidateIndex(index, net, CandidateEdges::OuterRings);
    return FindInsPoints(net, index, poly, vertex, match);
}

// Stops at the first candidate that asks for an insertion and describes it in match. It returns
// true when nothing was found too, so callers must look at insPointn; false means the network has
// no polygons. The vertex must have another after it in the array.
bool FindInsPoints(PolyNetwork& net, const CandidateIndex& index, UInt32 poly, UInt32 vertex,
                   EdgeMatch& match) {
    if (!HasPolygons(net)) return false;
    const NetVertex* source = &VertexAt(net, poly, vertex);
    const Segment3 s{source[0].pos, source[1].pos};
    match = EdgeMatch();
    EdgeCandidateScan scan;
    StartCandidateScan(scan, index, s.start, s.end);
    UInt32 j = 0;
    UInt32 k = 0;
    UInt32 comparedPoly = kNoNeighbour;
    UInt32 comparedVertex = kNoNeighbour;
    bool found = false;
    while (!found && NextCandidateEdge(scan, j, k)) {
        if (j == poly && k == vertex) continue;
        comparedPoly = j;
        comparedVertex = k;
        const NetVertex* target = &VertexAt(net, j, k);
        const Segment3 t{target[0].pos, target[1].pos};
        // Cleared for each candidate, so that no code or point of an earlier one is carried over.
        match = EdgeMatch();
        Point3 crossing;
        if (SegmentsCross(s, t, &crossing)) {
            // A crossing is marked and passed over: it stops no insertion.
            match.matchCode = 6;
            match.point1 = crossing;
            PlaceDebugHotspot(crossing, 10);
        } else {
            CompareEdges(s.start, s.end, t.start, t.end, match);
        }
        found = match.insPointn > 0;
    }
    if (!found) {
        UInt32 lastPoly = 0;
        // Without an insertion, match holds the outcome of the last edge compared, unless the
        // index reports that a later edge was passed over; then it is cleared.
        if (PassedOverLastEdge(index, ScanExclusion{poly, vertex, vertex}, comparedPoly, comparedVertex,
                               lastPoly))
            match = EdgeMatch();
        return true;
    }
    match.srcPoly = poly;
    match.actPoly = j;
    match.actVert = k;
    const bool fromOrigin = AtOrigin(s.start);
    if (fromOrigin)
        ReportOriginMatch("AOrigo in srcPoly:%i, srcVert:%i, actPoly:%i, actVert:%i, insPointn:%i", match,
                          vertex);
    PlaceDebugHotspot(match.point1, 4);
    if (match.insPointn == 2) {
        PlaceDebugHotspot(match.point2, 4);
        if (fromOrigin)
            ReportOriginMatch("BOrigo in srcPoly:%i, srcVert:%i, actPoly:%i, actVert:%i, insPointn:%i", match,
                              vertex);
    }
    return true;
}

namespace {

// A pending insertion with the current index of its target edge's start;
// match.actVert is the index of the vertex just before the edge's end.
struct PendingInsertion {
    // Both indices start out equal. Each point put into this edge raises match.actVert, while
    // edgeStart moves only when a vertex is inserted before it.
    EdgeMatch match;
    UInt32 edgeStart;
};

// Squares keep the order of distances, so no root is needed.
double SquaredDistance(const Point3& a, const Point3& b) {
    const Point3 d = Minus(a, b);
    return Dot(d, d);
}

// The scan adds at most one record per source edge, and a polygon has fewer such edges than
// vertices, so the vertex count bounds the list.
UInt32 ListCapacity(const PolyNetwork& net) {
    UInt32 vertices = 0;
    for (UInt32 i = 0; i < net.polyCount; ++i)
        vertices += PolyAt(net, i).vertexCount;
    return std::max(net.vertexTotal, vertices);
}

// Puts the point into its target edge among the nodes that earlier records
// put there, by distance from the edge's start (after equal ones), and keeps
// every later record's indices on its own edge.
// nextOnPoly[i] is the next record after i with the same target polygon
// (count: none); empty, every later record is looked at.
bool InsertPending(PolyNetwork& net, PendingInsertion* list, UInt32 count,
                   const std::vector<UInt32>& nextOnPoly, UInt32 index, const Point3& point) {
    PendingInsertion& record = list[index];
    const UInt32 poly = record.match.actPoly;
    const NetVertex* vertices = VerticesOf(PolyAt(net, poly));
    const Point3 start = vertices[record.edgeStart].pos;
    const double reach = SquaredDistance(start, point);
    UInt32 after = record.edgeStart;
    // Takes an edge from vertex 2 to 3 that already got a node at distance 4, now vertex 3. A
    // point at distance 7 passes it, since 16 <= 49, and becomes vertex 4. A point at distance 3
    // stops at once, since 16 > 9, and becomes vertex 3.
    while (after < record.match.actVert && SquaredDistance(start, vertices[after + 1].pos) <= reach)
        ++after;
    if (!InsertNetVertex(net, poly, after, point)) return false;
    const bool chained = nextOnPoly.size() == count;
    // Starts with the record itself, so that its second point sees the first one as part of the
    // edge.
    for (UInt32 i = index; i < count; i = chained ? nextOnPoly[i] : i + 1) {
        PendingInsertion& later = list[i];
        if (later.match.actPoly != poly) continue;
        // The new vertex sits at after + 1. An edge that starts at after keeps its start but gains
        // a vertex; one that starts beyond it moves up by one at both indices.
        if (later.match.actVert >= after) ++later.match.actVert;
        if (later.edgeStart > after) ++later.edgeStart;
    }
    return true;
}

// Empty with the plain scans or without the memory.
std::vector<UInt32> ChainByPolygon(const PendingInsertion* list, UInt32 count, UInt32 polyCount) {
    std::vector<UInt32> next;
    if (PlainScans()) return next;
    try {
        next.assign(count, count);
        std::vector<UInt32> later(polyCount, count);
        // Walks backwards, with later[poly] holding the nearest following record on that polygon.
        // Targets 2, 0, 2 give next = 2, 3, 3, where 3 is the count and ends a chain.
        for (UInt32 i = count; i-- > 0;) {
            const UInt32 poly = list[i].match.actPoly;
            if (poly >= polyCount) return std::vector<UInt32>();
            next[i] = later[poly];
            later[poly] = i;
        }
    } catch (const std::bad_alloc&) {
        next.clear();
    }
    return next;
}

// Goes through the records in list order and stops at the first failure; points inserted up to
// then stay in the polygons.
bool InsertCollected(PolyNetwork& net, PendingInsertion* list, UInt32 count) {
    const std::vector<UInt32> nextOnPoly = ChainByPolygon(list, count, net.polyCount);
    for (UInt32 i = 0; i < count; ++i) {
        const EdgeMatch& match = list[i].match;
        const Point3 second = match.point2;
        if (match.insPointn >= 1 && !InsertPending(net, list, count, nextOnPoly, i, match.point1))
            return false;
        if (match.insPointn == 2 && !InsertPending(net, list, count, nextOnPoly, i, second)) return false;
    }
    return true;
}

} // namespace

bool InsertNodes(PolyNetwork& net) {
    if (!HasPolygons(net)) return false;
    GSHandle listHandle = nullptr;
    UInt32 listed = 0;
    const UInt32 capacity = ListCapacity(net);
    CandidateIndex index;
    BuildCandidateIndex(index, net, CandidateEdges::OuterRings);
    for (UInt32 p = 0; p < net.polyCount; ++p) {
        const NetVertex* vertices = VerticesOf(PolyAt(net, p));
        // Source edges come from the outer ring alone: the loop ends at the first ring end. The
        // test on v + 1 keeps the edge's end inside an array whose ring was left open.
        for (UInt32 v = 0;
             vertices != nullptr && v + 1 < PolyAt(net, p).vertexCount && vertices[v].ringEnd == 0; ++v) {
            EdgeMatch match = EdgeMatch();
            if (!FindInsPoints(net, index, p, v, match)) {
                BMKillHandle(&listHandle);
                return false;
            }
            if (match.insPointn <= 0) continue;
            // Allocated at the first match and at full size, so it never has to grow; a network
            // without matches needs no list and counts as a success.
            if (listHandle == nullptr) {
                listHandle = BMAllocateHandle(
                    static_cast<GSSize>(capacity) * static_cast<GSSize>(sizeof(PendingInsertion)), ALLCL);
                if (listHandle == nullptr) {
                    AddNetError(net, "Memory full error: can't allocate insPoints!");
                    return false;
                }
            }
            reinterpret_cast<PendingInsertion*>(*listHandle)[listed++] =
                PendingInsertion{match, match.actVert};
        }
    }
    const bool inserted = listHandle == nullptr ||
                          InsertCollected(net, reinterpret_cast<PendingInsertion*>(*listHandle), listed);
    BMKillHandle(&listHandle);
    return inserted;
}
