/*
 * Keeps the roof planes in one growable global array whose records each own five parallel
 * per-vertex arrays. A record is filled outside the table, its arrays allocated to vertexCount,
 * and then appended; the copy in the table shares the same handles, so the table owns them from
 * then on. Later vertex insertions go through ResizeRoofPlane, which keeps the five arrays and
 * vertexCount in step. References from RoofPlaneAt point into the table and should not be held
 * while it grows.
 */
#include "RoofPlanes.hpp"

#include "HostArrays.hpp"

#include <cmath>
#include <cstring>

RoofPlane** roofPlanes = nullptr;
UInt32 roofPlaneCount = 0;
UInt32 selectedRoofCount = 0;
UInt32 roofGroupCount = 0;

namespace {

constexpr double kSameEnd = 0.01;

bool SameEnd(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < kSameEnd && std::fabs(a.y - b.y) < kSameEnd &&
           std::fabs(a.z - b.z) < kSameEnd;
}

// Copies from the back so that no entry is overwritten before it has moved: A B C with slot 1
// becomes A B B C. The array must already have room for oldCount + 1 entries.
template <class T> void OpenSlot(T** array, UInt32 slot, UInt32 oldCount) {
    for (UInt32 k = oldCount; k > slot; --k)
        (*array)[k] = (*array)[k - 1];
}

} // namespace

RoofPlane& RoofPlaneAt(UInt32 plane) {
    return (*roofPlanes)[plane];
}

void FreeRoofPlaneArrays(RoofPlane& record) {
    FreeArray(record.vertices);
    FreeArray(record.edgeStatus);
    FreeArray(record.planeCoords);
    FreeArray(record.ridgeGuids);
    FreeArray(record.edgeSubKind);
}

bool AllocateRoofPlaneArrays(RoofPlane& record) {
    const UInt32 n = record.vertexCount;
    record.vertices = AllocateArray<Point3>(n);
    record.edgeStatus = AllocateArray<UInt16>(n);
    record.planeCoords = AllocateArray<PlaneCoord>(n);
    record.ridgeGuids = AllocateArray<API_Guid>(n);
    record.edgeSubKind = AllocateArray<UInt16>(n);
    if (record.vertices != nullptr && record.edgeStatus != nullptr && record.planeCoords != nullptr &&
        record.ridgeGuids != nullptr && record.edgeSubKind != nullptr)
        return true;
    // Some of the arrays may exist although another failed; a false result leaves none behind.
    FreeRoofPlaneArrays(record);
    return false;
}

// All five arrays change size or none does.
bool ResizeRoofPlane(UInt32 plane, UInt32 vertexCount) {
    RoofPlane& record = RoofPlaneAt(plane);
    const UInt32 oldCount = record.vertexCount;
    // The chain stops at the first failure, so the arrays after that one still have their old
    // size.
    const bool grown =
        ResizeArray(record.vertices, vertexCount) && ResizeArray(record.edgeStatus, vertexCount) &&
        ResizeArray(record.planeCoords, vertexCount) && ResizeArray(record.ridgeGuids, vertexCount) &&
        ResizeArray(record.edgeSubKind, vertexCount);
    if (!grown) {
        // Shrinking back to the old size keeps the content and does not fail.
        ResizeArray(record.vertices, oldCount);
        ResizeArray(record.edgeStatus, oldCount);
        ResizeArray(record.planeCoords, oldCount);
        ResizeArray(record.ridgeGuids, oldCount);
        ResizeArray(record.edgeSubKind, oldCount);
        return false;
    }
    record.vertexCount = vertexCount;
    return true;
}

bool AppendRoofPlane(const RoofPlane& record) {
    if (!ResizeArray(roofPlanes, roofPlaneCount + 1)) return false;
    // The slot is looked up after the resize, which may have moved the table.
    RoofPlaneAt(roofPlaneCount) = record;
    ++roofPlaneCount;
    return true;
}

void FreeRoofPlanes() {
    if (roofPlaneCount == 0) return;
    // The per-vertex arrays can be reached only through the records, so they go before the table
    // itself.
    for (UInt32 i = 0; i < roofPlaneCount; ++i)
        FreeRoofPlaneArrays(RoofPlaneAt(i));
    FreeArray(roofPlanes);
    roofPlaneCount = 0;
    selectedRoofCount = 0;
    roofGroupCount = 0;
}

bool InsertRoofVertex(UInt32 plane, UInt32 slot) {
    // Read before the resize, which raises vertexCount.
    const UInt32 oldCount = RoofPlaneAt(plane).vertexCount;
    if (!ResizeRoofPlane(plane, oldCount + 1)) return false;
    RoofPlane& record = RoofPlaneAt(plane);
    OpenSlot(record.vertices, slot, oldCount);
    OpenSlot(record.edgeStatus, slot, oldCount);
    OpenSlot(record.planeCoords, slot, oldCount);
    OpenSlot(record.ridgeGuids, slot, oldCount);
    OpenSlot(record.edgeSubKind, slot, oldCount);
    return true;
}

// Edges match when both ends agree to less than 0.01 on each axis, in the same or the opposite
// direction. Edge numbers past the last vertex wrap round to the start.
bool RoofEdgesMatch(UInt32 planeA, UInt32 edgeA, UInt32 planeB, UInt32 edgeB) {
    const RoofPlane& a = RoofPlaneAt(planeA);
    const RoofPlane& b = RoofPlaneAt(planeB);
    // Also keeps the remainders below from dividing by zero.
    if (a.vertexCount == 0 || b.vertexCount == 0) return false;
    const Point3& a0 = (*a.vertices)[edgeA % a.vertexCount];
    const Point3& a1 = (*a.vertices)[(edgeA + 1) % a.vertexCount];
    const Point3& b0 = (*b.vertices)[edgeB % b.vertexCount];
    const Point3& b1 = (*b.vertices)[(edgeB + 1) % b.vertexCount];
    return (SameEnd(a0, b0) && SameEnd(a1, b1)) || (SameEnd(a0, b1) && SameEnd(a1, b0));
}

bool InsertEdgeVertex(UInt32 plane, UInt32 i, const Point3& point, double ratio) {
    // Both ends are copied first, because the insertion may move the array and shifts the far end
    // to i + 2. Vertex i + 1 must exist. With u running from 2 to 6 and a ratio of 0.25, the new u
    // is 3.
    const PlaneCoord c0 = (*RoofPlaneAt(plane).planeCoords)[i];
    const PlaneCoord c1 = (*RoofPlaneAt(plane).planeCoords)[i + 1];
    if (!InsertRoofVertex(plane, i + 1)) return false;
    RoofPlane& record = RoofPlaneAt(plane);
    (*record.vertices)[i + 1] = point;
    (*record.planeCoords)[i + 1] = PlaneCoord{c0.u + ratio * (c1.u - c0.u), c0.v + ratio * (c1.v - c0.v)};
    (*record.edgeStatus)[i + 1] = (*record.edgeStatus)[i];
    (*record.edgeSubKind)[i + 1] = (*record.edgeSubKind)[i];
    (*record.ridgeGuids)[i + 1] = (*record.ridgeGuids)[i];
    return true;
}
