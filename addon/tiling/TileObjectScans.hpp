// The scans of the roof-plane table that placing top ridges makes. Each
// visits its records in the table's order (planes by index, edges by index
// within a plane), which the end conditions depend on; a spatial index behind
// them has to keep that order.
#pragma once

#include "Geometry.hpp"
#include "RoofPlanes.hpp"

// One edge v of plane j: from vertex v to vertex v + 1.
struct EdgeRecord {
    UInt32 plane;
    UInt32 edge;
    Point3 start;
    Point3 end;
    UInt16 status;
};

// Each coordinate differs by less than 0.01.
bool PointsCoincide(const Point3& a, const Point3& b);

// The edges of a plane that the scans see: none when it has fewer than two
// vertices, else every edge but the one from the last vertex to the first.
UInt32 ScannedEdgeCount(const RoofPlane& plane);
EdgeRecord EdgeRecordAt(UInt32 plane, UInt32 edge);

// Every edge record of every plane with S or T at point, but the edge e of
// plane p itself and its copies.
template <class Visit> void ForEachEdgeTouching(UInt32 p, UInt32 e, const Point3& point, Visit&& visit) {
    for (UInt32 j = 0; j < roofPlaneCount; ++j) {
        const UInt32 edgeCount = ScannedEdgeCount(RoofPlaneAt(j));
        for (UInt32 v = 0; v < edgeCount; ++v) {
            const EdgeRecord record = EdgeRecordAt(j, v);
            if (!PointsCoincide(record.start, point) && !PointsCoincide(record.end, point)) continue;
            if (RoofEdgesMatch(p, e, j, v)) continue;
            visit(record);
        }
    }
}

// Every edge of a plane other than p that runs between a and b, either way.
template <class Visit> void ForEachCopyOfEdge(UInt32 p, const Point3& a, const Point3& b, Visit&& visit) {
    for (UInt32 j = 0; j < roofPlaneCount; ++j) {
        if (j == p) continue;
        const UInt32 edgeCount = ScannedEdgeCount(RoofPlaneAt(j));
        for (UInt32 v = 0; v < edgeCount; ++v) {
            const EdgeRecord record = EdgeRecordAt(j, v);
            if ((PointsCoincide(record.start, a) && PointsCoincide(record.end, b)) ||
                (PointsCoincide(record.start, b) && PointsCoincide(record.end, a)))
                visit(record);
        }
    }
}
