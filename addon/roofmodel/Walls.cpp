// ApplyWalls: free roof edges along a wall are cut at the wall's outline ends
// and height range, and the pieces within it become flashings.
#include "ObstacleIndex.hpp"
#include "Obstacles.hpp"
#include "RoofPlanes.hpp"

#include <cmath>

namespace {

constexpr double kHeightTolerance = 0.001;

enum class Height { AtBottom, AtTop, Inside, Below, Above };

Height ClassOf(double z, double bottom, double top) {
    if (std::fabs(z - bottom) <= kHeightTolerance) return Height::AtBottom;
    if (std::fabs(z - top) <= kHeightTolerance) return Height::AtTop;
    if (z > bottom && z < top) return Height::Inside;
    if (z < bottom) return Height::Below;
    return Height::Above;
}

bool AlongInPlan(int relation) {
    return relation >= 1 && relation <= 4;
}

Point3 CrossingAt(const Point3& start, const Point3& end, double h) {
    const double r = (h - start.z) / (end.z - start.z);
    return Point3{start.x + (end.x - start.x) * r, start.y + (end.y - start.y) * r, h};
}

// The crossings to insert behind the start vertex, in their order along the
// edge, and whether the edge from the start vertex lies within the range.
struct HeightCut {
    int count;
    double heights[2];
    bool marked;
};

HeightCut CutFor(Height start, Height end, double bottom, double top) {
    switch (start) {
    case Height::AtBottom:
        return end == Height::Above ? HeightCut{1, {top}, true} : HeightCut{0, {}, true};
    case Height::AtTop:
        return end == Height::Below ? HeightCut{1, {bottom}, true} : HeightCut{0, {}, true};
    case Height::Inside:
        if (end == Height::Above) return HeightCut{1, {top}, true};
        if (end == Height::Below) return HeightCut{1, {bottom}, true};
        return HeightCut{0, {}, true};
    case Height::Below:
        return end == Height::Above ? HeightCut{2, {bottom, top}, false} : HeightCut{1, {bottom}, false};
    case Height::Above:
        return end == Height::Below ? HeightCut{2, {top, bottom}, false} : HeightCut{1, {top}, false};
    }
    return HeightCut{0, {}, false};
}

// The walls' index while ApplyWalls runs; the passes alone scan every wall.
ObstacleIndex* wallIndex = nullptr;

} // namespace

void ApplyWalls() {
    ObstacleIndex index;
    BuildObstacleIndex(index, wallSegments, wallSegmentCount);
    wallIndex = &index;
    WalkFreeEdges(InsertWallPoints);
    WalkFreeEdges(SplitAtWallHeights);
    wallIndex = nullptr;
    FreeObstacleIndex(index);
}

void InsertWallPoints(UInt32 plane, UInt32 i) {
    ForEachObstacleNearEdge(wallIndex, wallSegmentCount, plane, i, [&](UInt32 w) {
        const ObstacleSegment wall = (*wallSegments)[w];
        const Point3 e0 = (*RoofPlaneAt(plane).vertices)[i];
        const Point3 e1 = (*RoofPlaneAt(plane).vertices)[i + 1];
        if (e0.z < wall.zBottom && e1.z < wall.zBottom) return;
        if (e0.z > wall.zTop && e1.z > wall.zTop) return;
        const int relation =
            SegmentOverlap2D(Point3{wall.x0, wall.y0, 0.0}, Point3{wall.x1, wall.y1, 0.0}, e0, e1);
        InsertSegmentEnds(plane, i, wall, relation);
    });
}

void SplitAtWallHeights(UInt32 plane, UInt32 i) {
    const Point3 e0 = (*RoofPlaneAt(plane).vertices)[i];
    const Point3 e1 = (*RoofPlaneAt(plane).vertices)[i + 1];
    // The relation is the edge's as it was before the cuts.
    ForEachObstacleNear(wallIndex, wallSegmentCount, e0, e1, [&](UInt32 w) {
        const ObstacleSegment wall = (*wallSegments)[w];
        const double bottom = wall.zBottom;
        const double top = wall.zTop;
        const Point3 start = (*RoofPlaneAt(plane).vertices)[i];
        const Point3 end = (*RoofPlaneAt(plane).vertices)[i + 1];
        const bool aboveBottom = start.z - bottom > kHeightTolerance || end.z - bottom > kHeightTolerance;
        const bool belowTop = top - start.z > kHeightTolerance || top - end.z > kHeightTolerance;
        if (!aboveBottom || !belowTop) return;
        if (!AlongInPlan(
                SegmentOverlap2D(Point3{wall.x0, wall.y0, 0.0}, Point3{wall.x1, wall.y1, 0.0}, e0, e1)))
            return;
        const HeightCut cut = CutFor(ClassOf(start.z, bottom, top), ClassOf(end.z, bottom, top), bottom, top);
        // The later crossing goes in first, so both end up in their order.
        for (int k = cut.count - 1; k >= 0; --k)
            InsertEdgePointAt(plane, i, CrossingAt(start, end, cut.heights[k]));
        if (cut.marked) (*RoofPlaneAt(plane).edgeStatus)[i] = FlashingStatus(plane, i, wall);
    });
}
