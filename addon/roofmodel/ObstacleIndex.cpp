/*
 * Puts a plan box widened by PlanReach around each segment and builds the grid over them;
 * EdgeReach widens a roof edge by the same rule for the query.
 */
#include "ObstacleIndex.hpp"

#include <cmath>
#include <new>
#include <vector>

// For a length of 9 this gives 0.002 + 0.01 = 0.012.
double PlanReach(double length) {
    return 0.002 + std::sqrt(1e-5 * (length + 1.0));
}

PlanRect EdgeReach(const Point3& e0, const Point3& e1) {
    return RectAround(e0.x, e0.y, e1.x, e1.y, PlanReach(std::hypot(e1.x - e0.x, e1.y - e0.y)));
}

void BuildObstacleIndex(ObstacleIndex& index, ObstacleSegment** list, UInt32 count) {
    index.count = count;
    std::vector<PlanRect> boxes;
    try {
        boxes.reserve(count);
    } catch (const std::bad_alloc&) {
        BuildPlanGrid(index.grid, nullptr, 0);
        // The grid was built from no boxes, so the count is set afterwards for an answer of every
        // item to reach the whole list.
        index.grid.itemCount = count;
        return;
    }
    for (UInt32 w = 0; w < count; ++w) {
        const ObstacleSegment& s = (*list)[w];
        boxes.push_back(RectAround(s.x0, s.y0, s.x1, s.y1, PlanReach(std::hypot(s.x1 - s.x0, s.y1 - s.y0))));
    }
    BuildPlanGrid(index.grid, boxes.data(), count);
}

void FreeObstacleIndex(ObstacleIndex& index) {
    FreePlanGrid(index.grid);
    index.count = 0;
}
