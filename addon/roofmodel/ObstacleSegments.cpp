/*
 * Keeps the wall and fill segments in two growable arrays, each paired with its count;
 * FreeTilingTables empties both along with the roof planes.
 */
#include "ObstacleSegments.hpp"

#include "HostArrays.hpp"
#include "RoofPlanes.hpp"

ObstacleSegment** wallSegments = nullptr;
UInt32 wallSegmentCount = 0;
ObstacleSegment** fillSegments = nullptr;
UInt32 fillSegmentCount = 0;

bool AppendObstacleSegment(ObstacleSegment**& list, UInt32& count, const ObstacleSegment& segment) {
    // The count rises only after the resize succeeds, so a failed append leaves it unchanged.
    if (!ResizeArray(list, count + 1)) return false;
    (*list)[count++] = segment;
    return true;
}

void FreeObstacleSegments(ObstacleSegment**& list, UInt32& count) {
    if (list != nullptr) FreeArray(list);
    list = nullptr;
    count = 0;
}

void FreeTilingTables() {
    FreeRoofPlanes();
    FreeObstacleSegments(wallSegments, wallSegmentCount);
    FreeObstacleSegments(fillSegments, fillSegmentCount);
}
