// The one way the pair scans reach the edges that they compare with an edge.
// Candidates come in the scans' order (polygon by polygon, edge by edge); an
// edge that can neither cross the query edge nor hold one of its end points
// is passed over, so a scan's results are those of a scan over every edge.
// The index is a plan grid over every edge's widened box, built once for the
// scans of one pass while the vertices stand still, so it works inside one
// large polygon as well as between many. Without its memory, or with the
// plain scans on, a scan walks every edge.
#pragma once

#include "PlanGrid.hpp"
#include "PolyNetwork.hpp"

#include <vector>

enum class CandidateEdges {
    OuterRings, // every polygon's edges up to its first ring end
    AllRings,   // every edge of every polygon with more than one vertex
};

struct CandidateIndex {
    const PolyNetwork* net = nullptr;
    CandidateEdges edges = CandidateEdges::AllRings;
    // The edges in scan order, each from vertex edgeVertex of edgePoly; the
    // grid holds their boxes widened by their margins. Empty: no index.
    std::vector<UInt32> edgePoly;
    std::vector<UInt32> edgeVertex;
    std::vector<UInt32> edgesEnd; // per polygon, where its scanned edges end
    mutable PlanGrid grid;        // a query marks its answer in it
    bool plain = false;           // every edge compared, none passed over
};

struct EdgeCandidateScan {
    const CandidateIndex* index;
    Point3 low; // the query edge's box
    Point3 high;
    bool everyEdge; // the scan walks every edge of the network
    GridCandidates candidates;
    UInt32 next; // where the scan goes on: in candidates, or the polygon and vertex
    UInt32 poly;
    UInt32 vertex;
};

void BuildCandidateIndex(CandidateIndex& index, const PolyNetwork& net, CandidateEdges edges);
void FreeCandidateIndex(CandidateIndex& index);
void StartCandidateScan(EdgeCandidateScan& scan, const CandidateIndex& index, const Point3& a,
                        const Point3& b);
// The next candidate edge, from vertex to vertex + 1 of poly; false at the
// end. One scan of an index at a time: a scan's start ends the one before.
bool NextCandidateEdge(EdgeCandidateScan& scan, UInt32& poly, UInt32& vertex);

// The edges first to last of one polygon that a scan leaves out itself.
struct ScanExclusion {
    UInt32 poly;
    UInt32 first;
    UInt32 last;
};

// Whether a scan that ran to its end, comparing last the edge from
// comparedVertex of comparedPoly (kNoNeighbour when it compared none), passed
// over the edge that a scan over every edge would compare last. That edge's
// comparison finds nothing, and it is what such a scan's match ends with;
// lastPoly receives its polygon.
bool PassedOverLastEdge(const CandidateIndex& index, const ScanExclusion& excluded, UInt32 comparedPoly,
                        UInt32 comparedVertex, UInt32& lastPoly);

// The scans of one edge with a given index (the pass's), for node insertion
// and edge flagging.
bool FindInsPoints(PolyNetwork& net, const CandidateIndex& index, UInt32 poly, UInt32 vertex,
                   EdgeMatch& match);
void FindNeighbourEdge(PolyNetwork& net, const CandidateIndex& index, const Point3& a, const Point3& b,
                       UInt32 poly, UInt32 vertex, EdgeMatch& match);
