// The top-ridge object of one ridge or hip edge: its placement along the
// edge from the lower end, and an end condition at each end from the ridges
// and hips that meet there.
#include "Messages.hpp"
#include "RoofPlanes.hpp"
#include "TileObjectPlacement.hpp"
#include "TileObjectScans.hpp"
#include "TileObjects.hpp"
#include "TileSettings.hpp"

#include <cmath>

namespace {

constexpr const char* kTopRidgeUniqueId =
    "{A1816764-A796-4FAC-8BF1-3D8799665D9C}-{00000000-0000-0000-0000-000000000000}";
constexpr TilePlacementMessages kRidgeMessages = {27, 28};
constexpr Int16 kMsgCreateFailed = 29;
constexpr Int16 kMsgTopRidgeId = 48;

constexpr double kShortEdge = 0.001;
constexpr double kAngleTolerance = 10.0;

// End conditions that the top-ridge part draws at an end.
constexpr Int32 kEndJoined = 0;
constexpr Int32 kEndFree = 1;
constexpr Int32 kEndHipFoot = 2;
constexpr Int32 kEndHipsMeet = 3;

// The edge laid from its lower end A to its upper end B.
struct RidgeEdge {
    Point3 a;
    Point3 b;
    double dx;
    double dy;
    double dz;
};

RidgeEdge LowerEndFirst(const RoofPlane& plane, UInt32 e) {
    const Point3& first = (*plane.vertices)[e];
    const Point3& second = (*plane.vertices)[(e + 1) % plane.vertexCount];
    RidgeEdge edge;
    edge.a = first.z > second.z ? second : first;
    edge.b = first.z > second.z ? first : second;
    edge.dx = edge.b.x - edge.a.x;
    edge.dy = edge.b.y - edge.a.y;
    edge.dz = edge.b.z - edge.a.z;
    return edge;
}

// The angle of (along, across) from the x axis, with along = dx: in
// [-pi/2, 3pi/2); 0 when both are within 0.001 of 0.
double AngleFromX(double along, double across) {
    if (std::fabs(along) <= kShortEdge && std::fabs(across) <= kShortEdge) return 0.0;
    const double length = std::sqrt(along * along + across * across);
    const double angle = std::asin(across / length);
    return along >= 0.0 ? angle : kPi - angle;
}

bool IsRidgeOrHip(UInt16 status) {
    return status == kStatusRidge || status == kStatusHip;
}

// A hip's upper end always joins; its foot is free unless a ridge, hip or
// shed ridge meets it there.
Int32 HipFootCondition(UInt32 p, UInt32 e, const Point3& foot) {
    bool joined = false;
    ForEachEdgeTouching(p, e, foot, [&](const EdgeRecord& record) {
        if (record.status == kStatusShedRidge || IsRidgeOrHip(record.status)) joined = true;
    });
    return joined ? kEndJoined : kEndHipFoot;
}

struct Slot {
    Point3 start;
    Point3 end;
};

bool SlotHolds(const Slot& slot, const EdgeRecord& record) {
    return (PointsCoincide(slot.start, record.start) && PointsCoincide(slot.end, record.end)) ||
           (PointsCoincide(slot.start, record.end) && PointsCoincide(slot.end, record.start));
}

// The ridges and hips at an end: how many records, and two of them kept in
// the two slots, a record's copy in its own plane not kept twice.
struct RidgeJoin {
    UInt32 count;
    Slot slots[2];
};

RidgeJoin CollectRidgeJoin(UInt32 p, UInt32 e, const Point3& point) {
    RidgeJoin join{};
    UInt32 f = 0;
    UInt32 plane = roofPlaneCount;
    ForEachEdgeTouching(p, e, point, [&](const EdgeRecord& record) {
        if (!IsRidgeOrHip(record.status)) return;
        if (record.plane != plane) {
            plane = record.plane;
            f = 0;
        }
        ++join.count;
        if (SlotHolds(join.slots[(f + join.count - 1) % 2], record)) {
            f = 1;
            return;
        }
        join.slots[(f + join.count) % 2] = Slot{record.start, record.end};
    });
    return join;
}

bool NoEndAbove(const RidgeJoin& join, const Point3& point) {
    for (const Slot& slot : join.slots)
        for (const Point3& end : {slot.start, slot.end})
            if (!PointsCoincide(end, point) && end.z > point.z) return false;
    return true;
}

// The slot's plan direction away from point.
Point3 AwayFrom(const Slot& slot, const Point3& point) {
    const bool startsThere = PointsCoincide(slot.start, point);
    const Point3& from = startsThere ? slot.start : slot.end;
    const Point3& to = startsThere ? slot.end : slot.start;
    return Point3{to.x - from.x, to.y - from.y, 0.0};
}

bool NearDegrees(const Point3& u, const Point3& v, double degrees) {
    return std::fabs(AngleBetween(u, v) * kDegreesPerRadian - degrees) < kAngleTolerance;
}

// Two hips leave at right angles to each other, each at 135 degrees to the ridge.
bool HipsSpreadEvenly(const RidgeJoin& join, const Point3& point, const Point3& other) {
    const Point3 d1 = AwayFrom(join.slots[0], point);
    const Point3 d2 = AwayFrom(join.slots[1], point);
    const Point3 r{other.x - point.x, other.y - point.y, 0.0};
    return NearDegrees(d1, d2, 90.0) && NearDegrees(d1, r, 135.0) && NearDegrees(r, d2, 135.0);
}

Int32 RidgeEndCondition(UInt32 p, UInt32 e, const Point3& point, const Point3& other) {
    const RidgeJoin join = CollectRidgeJoin(p, e, point);
    if (join.count == 0) return kEndFree;
    // Two hips, each shared by two planes.
    const bool twoHips = join.count == 4;
    return twoHips && NoEndAbove(join, point) && HipsSpreadEvenly(join, point, other) ? kEndHipsMeet
                                                                                      : kEndJoined;
}

struct RidgeValues {
    double slope;
    Int32 stat1;
    Int32 stat2;
    double rise;
};

void WriteRidgeParameters(API_ElementMemo& memo, const RidgeValues& values) {
    const GSSize count = ParameterCount(memo);
    for (GSSize i = 0; i < count; ++i) {
        API_AddParType& par = (*memo.params)[i];
        if (ParameterNameIs(par, "alpha"))
            WriteNumber(par, values.slope);
        else if (ParameterNameIs(par, "gcstyp"))
            WriteText(par, tileSettings.gcstyp, sizeof tileSettings.gcstyp);
        else if (ParameterNameIs(par, "fam"))
            WriteText(par, tileSettings.fam, sizeof tileSettings.fam);
        else if (ParameterNameIs(par, "gcolor"))
            WriteText(par, tileSettings.gcolor, sizeof tileSettings.gcolor);
        else if (ParameterNameIs(par, "ratart"))
            WriteNumber(par, tileSettings.ratart);
        else if (ParameterNameIs(par, "stat1"))
            WriteNumber(par, values.stat1);
        else if (ParameterNameIs(par, "stat2"))
            WriteNumber(par, values.stat2);
        else if (ParameterNameIs(par, "pen1"))
            WriteNumber(par, tileSettings.pen1);
        else if (ParameterNameIs(par, "ZZYZX"))
            WriteNumber(par, values.rise);
        else if (ParameterNameIs(par, "typ"))
            WriteText(par, tileSettings.typ, sizeof tileSettings.typ);
    }
}

// The new object stands on every copy of the edge, across roofs too.
void RecordRidgeGuid(UInt32 p, UInt32 e, const RidgeEdge& edge, const API_Guid& guid) {
    (*RoofPlaneAt(p).ridgeGuids)[e] = guid;
    ForEachCopyOfEdge(p, edge.a, edge.b, [&](const EdgeRecord& copy) {
        (*RoofPlaneAt(copy.plane).ridgeGuids)[copy.edge] = guid;
    });
}

} // namespace

void Ridge(UInt32 planeIndex, UInt32 edgeIndex, double baseLevel) {
    if (planeIndex >= roofPlaneCount) return;
    const RoofPlane& plane = RoofPlaneAt(planeIndex);
    if (plane.vertexCount < 2 || edgeIndex >= plane.vertexCount) return;
    if ((*plane.ridgeGuids)[edgeIndex] != GS::NULLGuid) return;
    const UInt16 status = (*plane.edgeStatus)[edgeIndex];
    if (!IsRidgeOrHip(status)) return;

    const RidgeEdge edge = LowerEndFirst(plane, edgeIndex);
    const double planAngle = AngleFromX(edge.dx, edge.dy);
    RidgeValues values;
    values.slope = AngleFromX(edge.dx, edge.dz);
    values.rise = edge.dz;
    if (status == kStatusHip) {
        values.stat1 = HipFootCondition(planeIndex, edgeIndex, edge.a);
        values.stat2 = kEndJoined;
    } else {
        values.stat1 = RidgeEndCondition(planeIndex, edgeIndex, edge.a, edge.b);
        values.stat2 = RidgeEndCondition(planeIndex, edgeIndex, edge.b, edge.a);
    }

    API_Element element{};
    API_ElementMemo memo{};
    if (!PrepareTileObject(kTopRidgeUniqueId, kRidgeMessages, element, memo)) return;
    SetTileObjectPlacement(element, edge.a.x, edge.a.y, edge.a.z - baseLevel, planAngle);
    element.object.xRatio = std::sqrt(edge.dx * edge.dx + edge.dy * edge.dy);
    WriteRidgeParameters(memo, values);
    const GSErrCode err = CreateTileObject(element, memo, GetMessageText(kMsgTopRidgeId));
    if (err != NoError)
        AlertError(GetMessageText(kMsgCreateFailed), err);
    else
        RecordRidgeGuid(planeIndex, edgeIndex, edge, element.header.guid);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err == NoError) RunParameterScript(element.header.guid);
}
