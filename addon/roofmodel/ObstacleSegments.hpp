// Plan segments of the selected walls and fills, with the obstacle's height
// range, along which roof edges get flashings.
#pragma once

#include "ACAPinc.h"

struct ObstacleSegment {
    double x0;
    double y0;
    double x1;
    double y1;
    double zBottom;
    double zTop;
};

// A fill stands for an obstacle of unbounded height.
constexpr double kFillBottom = -1e11;
constexpr double kFillTop = 1e11;

extern ObstacleSegment** wallSegments;
extern UInt32 wallSegmentCount;
extern ObstacleSegment** fillSegments;
extern UInt32 fillSegmentCount;

// Grows the list by one record; false when it can't grow.
bool AppendObstacleSegment(ObstacleSegment**& list, UInt32& count, const ObstacleSegment& segment);
void FreeObstacleSegments(ObstacleSegment**& list, UInt32& count);
// Frees the roof-plane table and both segment lists.
void FreeTilingTables();
