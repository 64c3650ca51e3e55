// The wall or fill segments that a roof edge can meet in plan, for the wall
// and fill passes: a grid over the segments' boxes, built once per pass.
#pragma once

#include "Geometry.hpp"
#include "ObstacleSegments.hpp"
#include "PlanGrid.hpp"
#include "RoofPlanes.hpp"

#include <algorithm>

// The relation of two plan segments needs an end of one within 0.001 of an
// end of the other or on it within 1e-5 of the summed distances, which keeps
// the point within sqrt(2.5e-6 length) of the segment: the reach covers both.
double PlanReach(double length);
PlanRect EdgeReach(const Point3& e0, const Point3& e1);

struct ObstacleIndex {
    UInt32 count;
    PlanGrid grid;
};

void BuildObstacleIndex(ObstacleIndex& index, ObstacleSegment** list, UInt32 count);
void FreeObstacleIndex(ObstacleIndex& index);

// Calls visit(w) in list order for every segment w that can relate in plan to
// the segment a-b; without an index, for every segment of the count.
template <class Visit>
void ForEachObstacleNear(ObstacleIndex* index, UInt32 count, const Point3& a, const Point3& b, Visit visit) {
    const GridCandidates candidates =
        index != nullptr ? QueryPlanGrid(index->grid, EdgeReach(a, b)) : GridCandidates{nullptr, count};
    for (UInt32 n = 0; n < candidates.count; ++n)
        visit(CandidateAt(candidates, n));
}

// Calls visit(w) in list order for every segment w that can relate in plan to
// edge i of the plane as the visits leave it: an edge that a visit cut and
// that left the reach asked for is looked up again. Without an index every
// segment of the count is visited.
template <class Visit>
void ForEachObstacleNearEdge(ObstacleIndex* index, UInt32 count, UInt32 plane, UInt32 i, Visit visit) {
    if (index == nullptr) {
        for (UInt32 w = 0; w < count; ++w)
            visit(w);
        return;
    }
    auto edgeReach = [&] {
        const Point3* vertices = *RoofPlaneAt(plane).vertices;
        return EdgeReach(vertices[i], vertices[i + 1]);
    };
    PlanRect reach = edgeReach();
    GridCandidates candidates = QueryPlanGrid(index->grid, reach);
    for (UInt32 n = 0; n < candidates.count; ++n) {
        const UInt32 w = CandidateAt(candidates, n);
        visit(w);
        const PlanRect now = edgeReach();
        if (RectWithin(now, reach)) continue;
        reach = now;
        candidates = QueryPlanGrid(index->grid, reach);
        n = 0;
        while (n < candidates.count && CandidateAt(candidates, n) <= w)
            ++n;
        --n; // the loop's step comes next
    }
}
