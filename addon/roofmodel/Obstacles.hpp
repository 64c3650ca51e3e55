// Roof edges along walls and fills: cut where the obstacle's outline and
// height range begin and end, and the pieces along it marked as flashings.
#pragma once

#include "Geometry.hpp"
#include "ObstacleSegments.hpp"

void ApplyWalls();
void InsertWallPoints(UInt32 plane, UInt32 vertex);
void SplitAtWallHeights(UInt32 plane, UInt32 vertex);

void ApplyFills();
void InsertFillPoints(UInt32 plane, UInt32 vertex);
void MarkFillFlashing(UInt32 plane, UInt32 vertex);

// Shared by both sides.
// The seven statuses that can become flashings.
bool IsFreeStatus(UInt16 status);
// Runs pass over every edge of every plane whose status is free when the walk reaches it.
void WalkFreeEdges(void (*pass)(UInt32 plane, UInt32 vertex));
// Inserts a point into edge i behind vertex i, z and plane coordinates by its
// plan distance along the edge; false when the plane can't grow.
bool InsertEdgePoint(UInt32 plane, UInt32 i, double x, double y);
// Inserts at x, y with the given height; plane coordinates by plan distance.
bool InsertEdgePointAt(UInt32 plane, UInt32 i, const Point3& point);
// Cuts edge i at the obstacle segment's ends that lie inside it (relations 5 to 10).
void InsertSegmentEnds(UInt32 plane, UInt32 i, const ObstacleSegment& segment, int relation);
// The flashing code of a horizontal status (eaves, shed ridge, hole edges), or the status itself.
UInt16 HorizontalFlashing(UInt16 status);
// Edge i's flashing code for its current status against the segment, or the status itself.
UInt16 FlashingStatus(UInt32 plane, UInt32 i, const ObstacleSegment& segment);
// The sloped-edge decision: true for 142 (242), false for 141 (241).
bool FallsTowardsObstacle(UInt32 plane, UInt32 i, const ObstacleSegment& segment);
