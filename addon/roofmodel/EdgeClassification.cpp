// ClassifyRoofEdges: the planes of the tiling under way go through the polygon
// network, whose vertices and edge flags come back as statuses.
#include "EdgeClassification.hpp"
#include "HostArrays.hpp"
#include "PolyNetwork.hpp"
#include "RoofPlanes.hpp"

#include <cmath>

namespace {

constexpr double kRingEndTolerance = 0.001;

// Compares z as well, so a vertex straight above the ring's first one doesn't close the ring.
bool NearFirst(const Point3& a, const Point3& first) {
    return std::fabs(a.x - first.x) <= kRingEndTolerance && std::fabs(a.y - first.y) <= kRingEndTolerance &&
           std::fabs(a.z - first.z) <= kRingEndTolerance;
}

NetPolygon& PolygonAt(const PolyNetwork& net, UInt32 p) {
    return (*net.polys)[p];
}
NetVertex& NetVertexAt(const PolyNetwork& net, UInt32 p, UInt32 v) {
    return (*PolygonAt(net, p).vertices)[v];
}

// Fills polygon p's vertices from the plane: positions, plane coordinates and
// the ring ends (a return to the ring's first vertex, within 0.001).
bool FillPolygon(PolyNetwork& net, UInt32 p, const RoofPlane& plane) {
    NetPolygon& polygon = PolygonAt(net, p);
    polygon.tag = 1;
    polygon.vertexCount = plane.vertexCount;
    // The network owns the array from here on, so FreeNetwork releases it even if a later polygon
    // fails.
    polygon.vertices = AllocateArray<NetVertex>(plane.vertexCount);
    if (polygon.vertices == nullptr) return false;
    bool startsRing = true;
    Point3 ringFirst{};
    for (UInt32 v = 0; v < plane.vertexCount; ++v) {
        ClearNetVertex(net, p, v);
        NetVertex& vertex = NetVertexAt(net, p, v);
        vertex.pos = (*plane.vertices)[v];
        vertex.uv = Point3{(*plane.planeCoords)[v].u, (*plane.planeCoords)[v].v, 0.0};
        // For the vertices A B C A D E F D, entries 3 and 7 become ring ends, and D at entry 4 is
        // the first vertex of the second ring.
        if (startsRing) {
            ringFirst = vertex.pos;
            startsRing = false;
        } else if (NearFirst(vertex.pos, ringFirst)) {
            vertex.ringEnd = 1;
            startsRing = true;
        }
    }
    return true;
}

// The planes of the run, in table order, as the network's polygons.
bool BuildInput(PolyNetwork& net) {
    UInt32 count = 0;
    for (UInt32 i = 0; i < roofPlaneCount; ++i)
        if (RoofPlaneAt(i).inWork == 1) ++count;
    // Cleared before the first allocation, so that the caller can pass the network to FreeNetwork
    // whatever fails here.
    net = PolyNetwork{};
    net.polys = AllocateArray<NetPolygon>(count);
    if (net.polys == nullptr) return false;
    net.polyCount = count;
    UInt32 p = 0;
    for (UInt32 i = 0; i < roofPlaneCount; ++i) {
        if (RoofPlaneAt(i).inWork != 1) continue;
        if (!FillPolygon(net, p++, RoofPlaneAt(i))) return false;
    }
    return true;
}

int Sign(double value) {
    return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}

// The two planes slope the same way across their horizontal edge.
bool BreakTest(const Point3& o, const Point3& m) {
    // Adds k times m to o so that z nearly cancels, and compares how the remaining horizontal
    // vector lies to each normal. With o = (0.6, 0, 0.8) and m = (0.8, 0, 0.6), k is about -1.33
    // and wx about -0.46, negative against both: a break. With m.x = -0.8, wx is about 1.66 and
    // the signs differ. The 0.001 keeps the divisor from 0 when m.z is 0.
    const double k = -o.z / (m.z + 0.001);
    const double wx = m.x * k + o.x;
    const double wy = m.y * k + o.y;
    return Sign(wx * m.x + wy * m.y) == Sign(wx * o.x + wy * o.y);
}

struct EdgeCode {
    UInt16 status;
    UInt16 subKind;
};

bool Horizontal(UInt32 slopeClass) {
    return slopeClass == 1 || slopeClass == 2;
}
bool Sloped(UInt32 slopeClass) {
    return slopeClass == 3 || slopeClass == 4 || slopeClass == 5;
}

// The rules in their order; a later rule that applies overwrites an earlier one.
EdgeCode EdgeCodeOf(const PolyNetwork& net, UInt32 p, const NetVertex& e) {
    // An edge that no rule below matches keeps this code.
    EdgeCode code{kStatusFreeStanding, kSubKindNone};
    auto set = [&code](UInt16 status, UInt16 subKind) { code = EdgeCode{status, subKind}; };
    const Point3& o = PolygonAt(net, p).upNormal;
    // kNoNeighbour is the largest UInt32 and fails this test, so the polygon array is not read
    // past its end and m stays zero.
    const bool hasNeighbour = e.neigPolyIndex < net.polyCount;
    const Point3 m = hasNeighbour ? PolygonAt(net, e.neigPolyIndex).upNormal : Point3{};
    const double foldAngle = e.angle * kDegreesPerRadian;
    const bool nearStraight = foldAngle > 170.0 && foldAngle < 190.0;

    // Changes the status alone; the sub-kind stays kSubKindNone.
    if (e.conn == 0 && e.ringEnd == 1) code.status = kStatusNoEdge;
    if (e.conn == 1 && Horizontal(e.slopeClass) && e.side == 2) set(kStatusEaves, kSubKindFreeLower);
    if (e.conn == 1 && Horizontal(e.slopeClass) && e.side == 4) set(kStatusShedRidge, kSubKindFreeUpper);
    if (e.conn == 1 && (e.slopeClass == 3 || e.slopeClass == 4)) set(kStatusGable, kSubKindFreeFallLine);
    if (e.conn == 1 && e.slopeClass == 5) set(kStatusFreeSloped, kSubKindFreeSloped);
    if (e.conn == 2 && Horizontal(e.slopeClass)) {
        if (e.fold == 3) set(kStatusRidge, kSubKindSharedConvexHorizontal);
        if (hasNeighbour && BreakTest(o, m)) set(kStatusBreak, kSubKindSharedHorizontalBreak);
        // The horizontal parts of the two normals point to the same half: 0.6 and 0.8 along x give
        // 0.48, 0.6 and -0.8 give -0.48.
        const bool sameFacing = hasNeighbour && o.x * m.x + o.y * m.y > 0.0;
        // Each fold has a limit on one side only: fold 4 needs more than 170 degrees, fold 3 less
        // than 190. A fold 3 edge of 175 degrees between planes facing the same way ends here even
        // if it was a ridge or a break above. The sub-kind is that of kStatusBreak, so the status
        // alone tells the two apart.
        if (sameFacing && e.fold == 4 && foldAngle > 170.0)
            set(kStatusFlatBreak, kSubKindSharedHorizontalBreak);
        if (sameFacing && e.fold == 3 && foldAngle < 190.0)
            set(kStatusFlatBreak, kSubKindSharedHorizontalBreak);
    }
    if (e.conn == 2 && Sloped(e.slopeClass)) {
        if (e.fold == 3) set(kStatusHip, kSubKindSharedConvexSloped);
        if (e.fold == 4) set(kStatusValley, kSubKindSharedConcaveSloped);
        // A nearly coplanar fold is a break whichever way it turns: a concave
        // one has an angle near 0, not near 180.
        if (nearStraight || e.fold == 2) set(kStatusSlopedBreak, kSubKindSharedSlopedBreak);
    }
    // The hole rules come last and replace the codes of an outer edge: a free horizontal edge with
    // side 2 is first an eaves, then a lower hole edge. A horizontal hole edge whose side is
    // neither 2 nor 4 keeps its earlier code.
    if (e.hole == 1 && e.conn == 1) {
        if (Horizontal(e.slopeClass) && e.side == 2) set(kStatusHoleLower, kSubKindHoleLower);
        if (Horizontal(e.slopeClass) && e.side == 4) set(kStatusHoleUpper, kSubKindHoleUpper);
        if (Sloped(e.slopeClass)) set(kStatusHoleSloped, kSubKindHoleSloped);
    }
    // These share their sub-kinds with the free hole edges above; only the status shows that the
    // edge has a neighbour.
    if (e.hole == 1 && e.conn == 2) {
        if (Horizontal(e.slopeClass) && e.side == 2) set(kStatusSharedHoleLower, kSubKindHoleLower);
        if (Horizontal(e.slopeClass) && e.side == 4) set(kStatusSharedHoleUpper, kSubKindHoleUpper);
        if (Sloped(e.slopeClass)) set(kStatusSharedHoleSloped, kSubKindHoleSloped);
    }
    return code;
}

// Plane coordinates from the reference line and the pitch.
PlaneCoord PlaneCoordOf(const RoofPlane& plane, const Point3& p) {
    const RefLine& line = plane.refLine;
    const double dx = line.x1 - line.x0;
    const double dy = line.y1 - line.y0;
    double theta = 0.0;
    // A reference line without length in plan leaves theta at 0, which avoids a division by zero
    // and keeps u along x.
    if (std::fabs(dx) > 0.001 || std::fabs(dy) > 0.001) {
        const double length = std::sqrt(dx * dx + dy * dy);
        const double a = dy / length;
        const double b = dx / length;
        // asin covers only the half circle with b >= 0, so the other half is mirrored: the
        // direction (-0.6, 0.8) gives pi - 0.927 = 2.214.
        theta = b >= 0.0 ? std::asin(a) : kPi - std::asin(a);
    }
    const double t = -theta;
    const double x = p.x - line.x0;
    const double y = p.y - line.y0;
    // Turning by -theta lays the reference line on the u axis. The distance across it is then
    // stretched from plan to slope length: at a pitch of 60 degrees, 2 in plan become 4.
    return PlaneCoord{std::cos(t) * x - std::sin(t) * y,
                      (std::sin(t) * x + std::cos(t) * y) / std::cos(plane.pitch)};
}

bool WriteBack(const PolyNetwork& net, UInt32 p, UInt32 plane) {
    const NetPolygon& polygon = PolygonAt(net, p);
    // The loop writes each array up to the polygon's count, so the plane is brought to that count
    // first.
    if (!ResizeRoofPlane(plane, polygon.vertexCount)) return false;
    RoofPlane& record = RoofPlaneAt(plane);
    for (UInt32 v = 0; v < polygon.vertexCount; ++v) {
        const NetVertex& vertex = NetVertexAt(net, p, v);
        (*record.vertices)[v] = vertex.pos;
        (*record.planeCoords)[v] = PlaneCoordOf(record, vertex.pos);
        const EdgeCode code = EdgeCodeOf(net, p, vertex);
        (*record.edgeStatus)[v] = code.status;
        (*record.edgeSubKind)[v] = code.subKind;
    }
    return true;
}

} // namespace

bool ClassifyRoofEdges() {
    ConnectRoofPlanes();
    return ClassifyConnectedRoofEdges();
}

bool ClassifyConnectedRoofEdges() {
    PolyNetwork net;
    bool classified = BuildInput(net) && BuildNetwork(net) && FlagEdges(net);
    // Counts the planes in work in the order BuildInput took them, which is what pairs polygon p
    // with plane i. A failed write stops the loop, and the planes before it keep their new data.
    UInt32 p = 0;
    for (UInt32 i = 0; classified && i < roofPlaneCount; ++i)
        if (RoofPlaneAt(i).inWork == 1) classified = WriteBack(net, p++, i);
    FreeNetwork(net);
    return classified;
}
