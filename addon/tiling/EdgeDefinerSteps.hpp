// What placing, reading back and deleting edge definers share: recognising a
// definer, its parameters by name, and the scans over the roof-plane table.
// The scans meet their records in the table's order, with or without the
// indexes behind them.
#pragma once

#include "EdgeDefiners.hpp"
#include "PointCells.hpp"
#include "RoofPlanes.hpp"
#include "TileObjectScans.hpp"

// Message numbers of the edge definers.
constexpr Int16 kMsgNotEnoughMemory = 17;
constexpr Int16 kMsgDeleteElementGet = 52;
constexpr Int16 kMsgDeleteElementDelete = 53;
constexpr Int16 kMsgDeleteLibPartGet = 54;
constexpr Int16 kMsgFinalizeElementGet = 56;
constexpr Int16 kMsgFinalizeElementDelete = 57;
constexpr Int16 kMsgFinalizeLibPartGet = 58;
constexpr Int16 kMsgFinalizeGetMemo = 59;
constexpr Int16 kMsgPlaceElementCreate = 60;
constexpr Int16 kMsgPlaceLibPartSearch = 61;
constexpr Int16 kMsgPlaceGetDefaults = 62;
constexpr Int16 kMsgPlaceGetStory = 63;
constexpr Int16 kMsgFinalizeGetStory = 64;

// Two points within 0.001 of each other in space.
bool NearPoint(const Point3& a, const Point3& b);
// The segment a-b is the edge p1-p2, run either way.
bool SameEdge(const Point3& a, const Point3& b, const Point3& p1, const Point3& p2);

// The first 38 characters of the unique ID are the definer's main GUID.
bool IsEdgeDefinerPart(const char* uniqueId);

enum ObjectKind { kObjectFailed, kObjectOther, kObjectDefiner };
// Reads the object and its library part. A part the host can't read makes
// it another object; any other failure is shown with the message and the
// host's code.
ObjectKind ReadObject(const API_Guid& guid, API_Element* element, Int16 elementGetMessage,
                      Int16 libPartGetMessage);

// Parameters of a memo's list, matched by exact name; null when missing.
UInt32 ParameterCount(API_AddParType** params);
API_AddParType* FindParameter(API_AddParType** params, const char* name);
// How many doubles an array parameter holds, within its handle.
Int64 ArrayValueCount(const API_AddParType& par);

// Calls visit(plane) for every plane of the group, in table order, while it
// answers true; false when a visit stopped the walk.
template <class Visit> bool ForEachPlaneOfGroup(UInt32 group, Visit visit) {
    const GroupPlanes indexed = PlanesOfGroup(group);
    if (indexed.planes != nullptr) {
        for (UInt32 n = 0; n < indexed.count; ++n)
            if (!visit(indexed.planes[n])) return false;
        return true;
    }
    for (UInt32 plane = 0; plane < roofPlaneCount; ++plane)
        if (RoofPlaneAt(plane).groupId == group && !visit(plane)) return false;
    return true;
}

// Calls visit(plane, j) for every edge j (from vertex j to j + 1) of the
// group's planes that has an end within 0.001 of p, in table order.
template <class Visit> void ForEachGroupEdgeNear(UInt32 group, const Point3& p, Visit visit) {
    ForEachTableEdgeNear(p, [&](UInt32 plane, UInt32 j) {
        const RoofPlane& record = RoofPlaneAt(plane);
        if (record.groupId != group) return;
        const Point3* vertices = *record.vertices;
        if (NearPoint(vertices[j], p) || NearPoint(vertices[j + 1], p)) visit(plane, j);
    });
}

// The edges a definer collects, filed by the cells of their ends.
constexpr double kCollectedCellSize = 0.01;
constexpr double kCollectedMargin = 0.002;

// True when visit(edge) answers true for one of the collected edges with an
// end within 0.001 of p, which it sees in list order.
template <class Visit>
bool AnyCollectedEdgeNear(const DummyEdge* edges, PointCells& cells, const Point3& p, Visit visit) {
    const PointCandidates near = QueryPointCells(cells, p.x, p.y, kCollectedMargin);
    for (UInt32 n = 0; n < near.count; ++n) {
        const DummyEdge& edge = edges[near.ids != nullptr ? near.ids[n] : n];
        if ((NearPoint(edge.p1, p) || NearPoint(edge.p2, p)) && visit(edge)) return true;
    }
    return false;
}
