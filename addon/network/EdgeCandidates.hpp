// The one way the pair scans reach the edges that they compare with an edge.
// Candidates come in the scans' order (polygon by polygon, edge by edge); an
// edge that can neither cross the query edge nor hold one of its end points
// is passed over, so the scans' results are those of a full scan.
#pragma once

#include "PolyNetwork.hpp"

enum class CandidateEdges {
    OuterRings, // every polygon's edges up to its first ring end
    AllRings,   // every edge of every polygon with more than one vertex
};

struct EdgeCandidateScan {
    const PolyNetwork* net;
    CandidateEdges edges;
    Point3 low; // the query edge's box
    Point3 high;
    UInt32 poly;
    UInt32 vertex;
};

void StartCandidateScan(EdgeCandidateScan& scan, const PolyNetwork& net, CandidateEdges edges,
                        const Point3& a, const Point3& b);
// The next candidate edge, from vertex to vertex + 1 of poly; false at the end.
bool NextCandidateEdge(EdgeCandidateScan& scan, UInt32& poly, UInt32& vertex);
