// The roof-plane table: one record for every planar piece of the top surface
// of the roofs that a tiling works on, with a code for every edge.
#pragma once

#include "ACAPinc.h"
#include "Geometry.hpp"

// roofEdgeStatus codes; the rooftile object receives them.
constexpr UInt16 kStatusUnclassified = 0;
constexpr UInt16 kStatusEaves = 11;
constexpr UInt16 kStatusShedRidge = 12;
constexpr UInt16 kStatusShedRidgeWithoutElement = 13;
constexpr UInt16 kStatusGable = 21;
constexpr UInt16 kStatusFreeSloped = 22;
constexpr UInt16 kStatusRidge = 31;
constexpr UInt16 kStatusBreak = 32;
constexpr UInt16 kStatusFlatBreak = 33;
constexpr UInt16 kStatusHip = 41;
constexpr UInt16 kStatusValley = 42;
constexpr UInt16 kStatusSlopedBreak = 43;
constexpr UInt16 kStatusHoleLower = 51;
constexpr UInt16 kStatusHoleUpper = 52;
constexpr UInt16 kStatusHoleSloped = 53;
constexpr UInt16 kStatusSharedHoleLower = 54;
constexpr UInt16 kStatusSharedHoleUpper = 55;
constexpr UInt16 kStatusSharedHoleSloped = 56;
constexpr UInt16 kStatusFreeStanding = 111;
constexpr UInt16 kStatusEavesFlashing = 131;
constexpr UInt16 kStatusShedRidgeFlashing = 132;
constexpr UInt16 kStatusSlopedFlashing = 141;
constexpr UInt16 kStatusSlopedFlashingFalling = 142;
constexpr UInt16 kStatusHoleLowerFlashing = 231;
constexpr UInt16 kStatusHoleUpperFlashing = 232;
constexpr UInt16 kStatusHoleSlopedFlashing = 241;
constexpr UInt16 kStatusHoleSlopedFlashingFalling = 242;
constexpr UInt16 kStatusNoEdge = 65535;

// edgeSubKind codes: the rule that gave an edge its status.
constexpr UInt16 kSubKindNone = 0;
constexpr UInt16 kSubKindFreeUpper = 1;
constexpr UInt16 kSubKindFreeLower = 2;
constexpr UInt16 kSubKindFreeFallLine = 3;
constexpr UInt16 kSubKindFreeSloped = 4;
constexpr UInt16 kSubKindSharedConvexHorizontal = 10;
constexpr UInt16 kSubKindSharedHorizontalBreak = 11;
constexpr UInt16 kSubKindSharedConvexSloped = 12;
constexpr UInt16 kSubKindSharedConcaveSloped = 13;
constexpr UInt16 kSubKindSharedSlopedBreak = 14;
constexpr UInt16 kSubKindHoleUpper = 20;
constexpr UInt16 kSubKindHoleLower = 21;
constexpr UInt16 kSubKindHoleSloped = 22;

struct PlaneCoord {
    double u;
    double v;
};

// The horizontal reference line of a plane in plan.
struct RefLine {
    double x0;
    double y0;
    double x1;
    double y1;
};

// Entry i of every per-vertex array belongs to vertex i and to the edge from
// vertex i to vertex i + 1; each ring ends with a repeat of its first vertex.
struct RoofPlane {
    API_Guid roofGuid;
    API_Guid tileObjectGuid;
    UInt16 inWork;
    UInt32 vertexCount;
    Point3** vertices;
    UInt16** edgeStatus;
    double pitch;
    double direction;
    UInt8 pitchNegated;
    PlaneCoord** planeCoords;
    double originX;
    double originY;
    double tileLevel;
    API_Guid** ridgeGuids;
    double area;
    double ridgeBaseLevel;
    RefLine refLine;
    UInt32 groupId;
    UInt16** edgeSubKind;
};

extern RoofPlane** roofPlanes;
extern UInt32 roofPlaneCount;
extern UInt32 selectedRoofCount;
extern UInt32 roofGroupCount;

void FreeRoofPlanes();
// Opens a vertex at slot in every per-vertex array of the plane; the entry at
// the slot keeps a copy of its old content. False, with the plane unchanged,
// when an array can't grow.
bool InsertRoofVertex(UInt32 plane, UInt32 slot);
bool RoofEdgesMatch(UInt32 planeA, UInt32 edgeA, UInt32 planeB, UInt32 edgeB);
// Puts point behind vertex i as a piece of edge i: its plane coordinates at
// ratio along the edge, its status, sub-kind and ridge entry those of vertex
// i. False, with the plane unchanged, when it can't grow.
bool InsertEdgeVertex(UInt32 plane, UInt32 i, const Point3& point, double ratio);

// Helpers of the table's users.
RoofPlane& RoofPlaneAt(UInt32 plane);
// Gives the record's per-vertex arrays vertexCount zeroed entries.
bool AllocateRoofPlaneArrays(RoofPlane& record);
void FreeRoofPlaneArrays(RoofPlane& record);
// Resizes every per-vertex array of the plane; entries added at the end are zero.
bool ResizeRoofPlane(UInt32 plane, UInt32 vertexCount);
// Appends the record, which then belongs to the table; false when the table can't grow.
bool AppendRoofPlane(const RoofPlane& record);
