// The one way the pair scans reach the edges that they compare with an edge.
// Candidates come in the scans' order (polygon by polygon, edge by edge); an
// edge that can neither cross the query edge nor hold one of its end points
// is passed over, so a scan's results are those of a scan over every edge.
// The index holds boxes of runs of consecutive polygons, built once for the
// scans of one pass while the vertices stand still: a fixed table, nothing
// allocated.
#pragma once

#include "PolyNetwork.hpp"

enum class CandidateEdges {
    OuterRings, // every polygon's edges up to its first ring end
    AllRings,   // every edge of every polygon with more than one vertex
};

constexpr UInt32 kCandidateBlocks = 256;

struct CandidateIndex {
    const PolyNetwork* net;
    CandidateEdges edges;
    UInt32 polysPerBlock;
    UInt32 blockCount;
    // Each block's box, widened by the margin of its widest edge.
    Point3 low[kCandidateBlocks];
    Point3 high[kCandidateBlocks];
    bool unbounded[kCandidateBlocks]; // a coordinate that is not a number
};

struct EdgeCandidateScan {
    const CandidateIndex* index;
    Point3 low; // the query edge's box
    Point3 high;
    UInt32 block; // where the scan goes on
    UInt32 poly;
    UInt32 vertex;
};

void BuildCandidateIndex(CandidateIndex& index, const PolyNetwork& net, CandidateEdges edges);
void StartCandidateScan(EdgeCandidateScan& scan, const CandidateIndex& index, const Point3& a,
                        const Point3& b);
// The next candidate edge, from vertex to vertex + 1 of poly; false at the end.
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
