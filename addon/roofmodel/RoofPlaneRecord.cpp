// One roof-plane record from a walked top-surface polygon and its normal.
#include "RoofExtractionSteps.hpp"
#include "RoofPlanes.hpp"
#include "StoryLevels.hpp"

#include <cmath>

namespace {

constexpr double kLevelOffset = 0.001;

// The level of the host's current story.
GSErrCode CurrentStoryLevel(double* level) {
    API_StoryInfo info;
    if (GSErrCode err = ReadStoryLevels(&info)) return err;
    const bool found = StoryLevelAt(info, info.actStory, level);
    FreeStoryLevels(&info);
    return found ? NoError : APIERR_BADINDEX;
}

// Plan angle of the reference line (ny, -nx): 0 for a horizontal plane.
double ReferenceAngle(double nx, double ny) {
    if (std::fabs(nx) <= 0.001 && std::fabs(ny) <= 0.001) return 0.0;
    const double h = std::sqrt(nx * nx + ny * ny);
    const double a = -nx / h;
    const double b = ny / h;
    // The sine alone leaves two possible angles, so the sign of the cosine b picks one: normal (0,
    // -1, 1) gives a = 0 and b = -1, hence pi and not 0.
    return b >= 0.0 ? std::asin(a) : kPi - std::asin(a);
}

// Turns the plan offsets from the first vertex by -angle, so that u runs along the reference line,
// and stretches v from plan length to slope length: at a pitch of 60 degrees a plan distance of 2
// becomes 4. Pitch, origin, vertices and the allocated arrays must be in the record before the
// call.
void FillPlaneCoords(RoofPlane& record, double angle) {
    const double t = -angle;
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double slopeFactor = std::cos(record.pitch);
    for (UInt32 k = 0; k < record.vertexCount; ++k) {
        const double dx = (*record.vertices)[k].x - record.originX;
        const double dy = (*record.vertices)[k].y - record.originY;
        (*record.planeCoords)[k] = PlaneCoord{dx * c - dy * s, (dx * s + dy * c) / slopeFactor};
    }
}

// Shoelace area in plane coordinates: the outer ring less the holes.
double PlaneArea(const RoofPlane& record, const PolygonPoints& lists) {
    double area = 0.0;
    for (UInt32 r = 0; r < lists.ringCount; ++r) {
        const UInt32 first = (*lists.ringEnds)[r];
        const UInt32 end = (*lists.ringEnds)[r + 1];
        double sum = 0.0;
        // A ring ends with a repeat of its first vertex, so the consecutive pairs already include
        // the closing edge.
        for (UInt32 k = first + 1; k < end; ++k) {
            const PlaneCoord& p = (*record.planeCoords)[k - 1];
            const PlaneCoord& q = (*record.planeCoords)[k];
            sum += p.u * q.v - q.u * p.v;
        }
        // The absolute value makes the direction of a ring irrelevant: an outer ring of 12 with a
        // hole of 1 gives 11.
        area += (r == 0 ? 1.0 : -1.0) * std::fabs(0.5 * sum);
    }
    return area;
}

} // namespace

GSErrCode AppendPlaneRecord(const API_Guid& roofGuid, const API_Guid& tileObjectGuid,
                            const PolygonPoints& lists, const Point3& normal) {
    RoofPlane record{};
    record.roofGuid = roofGuid;
    record.tileObjectGuid = tileObjectGuid;
    record.inWork = 1;
    record.vertexCount = lists.pointCount;
    const Point3& first = (*lists.points)[0];
    record.originX = first.x;
    record.originY = first.y;
    record.refLine = RefLine{first.x, first.y, first.x + normal.y, first.y - normal.x};
    const double angle = ReferenceAngle(normal.x, normal.y);
    record.direction = angle;

    double storyLevel = 0.0;
    if (GSErrCode err = CurrentStoryLevel(&storyLevel)) return err;
    // With the first vertex at 5.0 and the story at 3.0, the tile level is 2.001 and the ridge
    // base level 2.999.
    record.tileLevel = first.z + kLevelOffset - storyLevel;
    record.ridgeBaseLevel = storyLevel - kLevelOffset;

    const double h = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    record.pitch = length > 0.0 ? -std::asin(h / length) : 0.0;
    // The formula gives a sloped plane a negative pitch. It is stored as positive and the
    // direction turned by half a circle instead: normal (1, 0, 1) ends with pitch 45 degrees and
    // direction -90 + 180 = 90.
    if (record.pitch < 0.0) {
        record.pitch = -record.pitch;
        record.direction += kPi;
        record.pitchNegated = 1;
    } else {
        record.pitch = 0.0; // -asin(0) is -0
    }

    if (!AllocateRoofPlaneArrays(record)) return APIERR_MEMFULL;
    for (UInt32 k = 0; k < record.vertexCount; ++k)
        (*record.vertices)[k] = (*lists.points)[k];
    // Takes the angle from before the half turn, not record.direction, so u keeps the direction of
    // refLine.
    FillPlaneCoords(record, angle);
    record.area = PlaneArea(record, lists);
    if (!AppendRoofPlane(record)) {
        // The table takes over the arrays only when the append succeeds; until then they belong to
        // this function.
        FreeRoofPlaneArrays(record);
        return APIERR_MEMFULL;
    }
    return NoError;
}
