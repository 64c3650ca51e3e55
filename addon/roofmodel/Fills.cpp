// ApplyFills: free roof edges along a fill's outline become flashings at any
// height; edges are cut at the outline's corners.
#include "ObstacleIndex.hpp"
#include "Obstacles.hpp"
#include "RoofPlanes.hpp"

namespace {

// With the fill passed first, these are the relations in which it covers the whole edge; 5 to 10
// cover only a part.
bool AlongInPlan(int relation) {
    return relation >= 1 && relation <= 4;
}

// The order of the arguments matters: with the edge first, 3 and 4 would become 5 and 6.
int RelationOf(const ObstacleSegment& fill, const Point3& e0, const Point3& e1) {
    return SegmentOverlap2D(Point3{fill.x0, fill.y0, 0.0}, Point3{fill.x1, fill.y1, 0.0}, e0, e1);
}

// The fills' index while ApplyFills runs; the passes alone scan every fill.
ObstacleIndex* fillIndex = nullptr;

} // namespace

void ApplyFills() {
    ObstacleIndex index;
    BuildObstacleIndex(index, fillSegments, fillSegmentCount);
    fillIndex = &index;
    // Cutting comes first: MarkFillFlashing takes only edges that a fill covers end to end, so a
    // partly covered edge must be split by then.
    WalkFreeEdges(InsertFillPoints);
    WalkFreeEdges(MarkFillFlashing);
    fillIndex = nullptr;
    FreeObstacleIndex(index);
}

void InsertFillPoints(UInt32 plane, UInt32 i) {
    ForEachObstacleNearEdge(fillIndex, fillSegmentCount, plane, i, [&](UInt32 f) {
        // The edge's ends are read anew on each visit, because an earlier cut can have moved its
        // end.
        const ObstacleSegment fill = (*fillSegments)[f];
        const int relation =
            RelationOf(fill, (*RoofPlaneAt(plane).vertices)[i], (*RoofPlaneAt(plane).vertices)[i + 1]);
        if (AlongInPlan(relation)) {
            // Gables and sloped edges come back unchanged here and get their code in
            // MarkFillFlashing.
            UInt16& status = (*RoofPlaneAt(plane).edgeStatus)[i];
            status = HorizontalFlashing(status);
        } else {
            InsertSegmentEnds(plane, i, fill, relation);
        }
    });
}

void MarkFillFlashing(UInt32 plane, UInt32 i) {
    const Point3 e0 = (*RoofPlaneAt(plane).vertices)[i];
    const Point3 e1 = (*RoofPlaneAt(plane).vertices)[i + 1];
    ForEachObstacleNear(fillIndex, fillSegmentCount, e0, e1, [&](UInt32 f) {
        const ObstacleSegment fill = (*fillSegments)[f];
        if (AlongInPlan(RelationOf(fill, e0, e1)))
            (*RoofPlaneAt(plane).edgeStatus)[i] = FlashingStatus(plane, i, fill);
    });
}
