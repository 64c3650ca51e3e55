// The scans of the roof-plane table that placing, reading back and grouping
// the tile objects make. Each visits its records in the table's order (planes
// by index, edges by index within a plane), which the end conditions depend
// on. Behind them two indexes, built for one pass over a table whose vertices
// and groups stand still: a grid over every edge record's plan box, and the
// planes of each group. While none is built, or the table is no longer the
// one it was built for, the scans walk the whole table.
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

void BuildTableEdgeIndex();
void FreeTableEdgeIndex();

struct TableEdgeRef {
    UInt32 plane;
    UInt32 edge;
};

// Edge records in table order; null refs: no index, walk the table.
struct TableEdges {
    const TableEdgeRef* refs;
    UInt32 count;
};

// The edge records with an end that may lie within 0.01 of point, valid
// until the next call; a superset, which the scans test exactly.
TableEdges TableEdgesNear(const Point3& point);

// visit(plane, edge) for every edge record that may have an end near point,
// in table order. A visit must not start another scan.
template <class Visit> void ForEachTableEdgeNear(const Point3& point, Visit&& visit) {
    const TableEdges near = TableEdgesNear(point);
    if (near.refs != nullptr) {
        for (UInt32 n = 0; n < near.count; ++n)
            visit(near.refs[n].plane, near.refs[n].edge);
        return;
    }
    for (UInt32 j = 0; j < roofPlaneCount; ++j) {
        const UInt32 edgeCount = ScannedEdgeCount(RoofPlaneAt(j));
        for (UInt32 v = 0; v < edgeCount; ++v)
            visit(j, v);
    }
}

// Every edge record of every plane with S or T at point, but the edge e of
// plane p itself and its copies.
template <class Visit> void ForEachEdgeTouching(UInt32 p, UInt32 e, const Point3& point, Visit&& visit) {
    ForEachTableEdgeNear(point, [&](UInt32 j, UInt32 v) {
        const EdgeRecord record = EdgeRecordAt(j, v);
        if (!PointsCoincide(record.start, point) && !PointsCoincide(record.end, point)) return;
        if (RoofEdgesMatch(p, e, j, v)) return;
        visit(record);
    });
}

// Every edge of a plane other than p that runs between a and b, either way.
template <class Visit> void ForEachCopyOfEdge(UInt32 p, const Point3& a, const Point3& b, Visit&& visit) {
    ForEachTableEdgeNear(a, [&](UInt32 j, UInt32 v) {
        if (j == p) return;
        const EdgeRecord record = EdgeRecordAt(j, v);
        if ((PointsCoincide(record.start, a) && PointsCoincide(record.end, b)) ||
            (PointsCoincide(record.start, b) && PointsCoincide(record.end, a)))
            visit(record);
    });
}

void BuildGroupPlaneIndex();
void FreeGroupPlaneIndex();

// The planes of group g in table order; null planes: no index.
struct GroupPlanes {
    const UInt32* planes;
    UInt32 count;
};
GroupPlanes PlanesOfGroup(UInt32 group);
