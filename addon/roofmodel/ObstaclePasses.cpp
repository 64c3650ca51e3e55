// What the wall and fill passes share: the free statuses, the walk, inserting
// points into an edge and the flashing codes.
#include "Obstacles.hpp"
#include "RoofPlanes.hpp"

#include <cmath>

namespace {

constexpr double kEndTolerance = 0.001;

double PlanDistance(const Point3& a, double x, double y) {
    return std::hypot(x - a.x, y - a.y);
}

// Within 0.001 (at most) in both x and y.
bool NearInPlan(double x, double y, const Point3& p) {
    return std::fabs(x - p.x) <= kEndTolerance && std::fabs(y - p.y) <= kEndTolerance;
}

} // namespace

// The flashing statuses are not among these, so an edge that has become a flashing is passed over
// by later walks.
bool IsFreeStatus(UInt16 status) {
    switch (status) {
    case kStatusEaves:
    case kStatusShedRidge:
    case kStatusGable:
    case kStatusFreeSloped:
    case kStatusHoleLower:
    case kStatusHoleUpper:
    case kStatusHoleSloped:
        return true;
    default:
        return false;
    }
}

// The array's last entry starts no edge and is never visited.
void WalkFreeEdges(void (*pass)(UInt32 plane, UInt32 vertex)) {
    for (UInt32 p = 0; p < roofPlaneCount; ++p)
        for (UInt32 v = 0; v + 1 < RoofPlaneAt(p).vertexCount; ++v)
            if (IsFreeStatus((*RoofPlaneAt(p).edgeStatus)[v])) pass(p, v);
}

bool InsertEdgePointAt(UInt32 plane, UInt32 i, const Point3& point) {
    const Point3 s = (*RoofPlaneAt(plane).vertices)[i];
    const Point3 e = (*RoofPlaneAt(plane).vertices)[i + 1];
    const double length = PlanDistance(s, e.x, e.y);
    // The position along the edge is a share of its plan length; an edge without plan length takes
    // 0 instead of dividing by zero.
    return InsertEdgeVertex(plane, i, point, length > 0.0 ? PlanDistance(s, point.x, point.y) / length : 0.0);
}

bool InsertEdgePoint(UInt32 plane, UInt32 i, double x, double y) {
    const RoofPlane& record = RoofPlaneAt(plane);
    const Point3 s = (*record.vertices)[i];
    const Point3 e = (*record.vertices)[i + 1];
    const double length = PlanDistance(s, e.x, e.y);
    const double r = length > 0.0 ? PlanDistance(s, x, y) / length : 0.0;
    // Height follows the edge in proportion: from z 2 to z 4 over a length of 10, a point 2.5
    // along gets z 2.5.
    return InsertEdgePointAt(plane, i, Point3{x, y, s.z + r * (e.z - s.z)});
}

void InsertSegmentEnds(UInt32 plane, UInt32 i, const ObstacleSegment& segment, int relation) {
    const Point3 e0 = (*RoofPlaneAt(plane).vertices)[i];
    const Point3 e1 = (*RoofPlaneAt(plane).vertices)[i + 1];
    // Relation 5 runs along the edge, 6 against it; the later point goes in first.
    const bool along = relation == 5;
    // On an edge from 0 to 10, a segment from 3 to 7 puts in 7 first; edge i then runs from 0 to 7
    // and still contains 3. The other way round, edge i would end at 3 and 7 would lie outside it.
    const double firstX = along ? segment.x1 : segment.x0;
    const double firstY = along ? segment.y1 : segment.y0;
    const double secondX = along ? segment.x0 : segment.x1;
    const double secondY = along ? segment.y0 : segment.y1;
    switch (relation) {
    case 5:
    case 6: {
        bool firstInserted = false;
        // A corner at an end of the edge needs no vertex and would leave a piece of almost no
        // length.
        if (!NearInPlan(firstX, firstY, e0) && !NearInPlan(firstX, firstY, e1))
            firstInserted = InsertEdgePoint(plane, i, firstX, firstY);
        // After the first cut, edge i ends at the new point, so the second corner is compared with
        // that and not with e1.
        const Point3 end = (*RoofPlaneAt(plane).vertices)[i + 1];
        if (!NearInPlan(secondX, secondY, e0) && !NearInPlan(secondX, secondY, firstInserted ? end : e1))
            InsertEdgePoint(plane, i, secondX, secondY);
        break;
    }
    // In 7 and 9 the segment's second end lies on the edge, in 8 and 10 its first: a segment from
    // -4 to 6 over an edge from 0 to 10 has relation 7 and cuts at 6.
    case 7:
    case 9:
        InsertEdgePoint(plane, i, segment.x1, segment.y1);
        break;
    case 8:
    case 10:
        InsertEdgePoint(plane, i, segment.x0, segment.y0);
        break;
    default:
        break;
    }
}

UInt16 HorizontalFlashing(UInt16 status) {
    switch (status) {
    case kStatusEaves:
        return kStatusEavesFlashing;
    case kStatusShedRidge:
        return kStatusShedRidgeFlashing;
    case kStatusHoleLower:
        return kStatusHoleLowerFlashing;
    case kStatusHoleUpper:
        return kStatusHoleUpperFlashing;
    // A status without a horizontal flashing passes through, so applying this twice changes
    // nothing more.
    default:
        return status;
    }
}

UInt16 FlashingStatus(UInt32 plane, UInt32 i, const ObstacleSegment& segment) {
    const UInt16 status = (*RoofPlaneAt(plane).edgeStatus)[i];
    switch (status) {
    case kStatusGable:
    case kStatusFreeSloped:
        // Only sloped edges depend on which way the plane falls; the horizontal ones have one
        // flashing code each.
        return FallsTowardsObstacle(plane, i, segment) ? kStatusSlopedFlashingFalling : kStatusSlopedFlashing;
    case kStatusHoleSloped:
        return FallsTowardsObstacle(plane, i, segment) ? kStatusHoleSlopedFlashingFalling
                                                       : kStatusHoleSlopedFlashing;
    default:
        return HorizontalFlashing(status);
    }
}
