// The walk of a top-surface polygon's edges into points and ring ends.
#include "HostArrays.hpp"
#include "RoofExtractionSteps.hpp"

#include <cmath>

namespace {

constexpr double kSamePoint = 0.01;

bool Near(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint &&
           std::fabs(a.z - b.z) < kSamePoint;
}

bool AppendPoint(PolygonPoints& lists, const Point3& point) {
    if (!ResizeArray(lists.points, lists.pointCount + 1)) return false;
    (*lists.points)[lists.pointCount++] = point;
    return true;
}

UInt32 RingStart(const PolygonPoints& lists) {
    return (*lists.ringEnds)[lists.ringCount];
}

// Every ring ends with an exact repeat of its first point: a last point near
// the first becomes it, otherwise the repeat is appended. (Dropping a closing
// point near the previous edge's end would leave the ring open.)
bool CloseRing(PolygonPoints& lists) {
    const UInt32 start = RingStart(lists);
    if (lists.pointCount == start) return true; // nothing in it: no ring
    const Point3 first = (*lists.points)[start];
    Point3& last = (*lists.points)[lists.pointCount - 1];
    if (lists.pointCount - start >= 2 && Near(last, first))
        last = first;
    else if (!AppendPoint(lists, first))
        return false;
    if (!ResizeArray(lists.ringEnds, lists.ringCount + 2)) return false;
    (*lists.ringEnds)[++lists.ringCount] = lists.pointCount;
    return true;
}

GSErrCode ReadVertex(Int32 index, Point3& point) {
    API_Component3D component;
    component.header.typeID = API_VertID;
    component.header.index = index;
    if (GSErrCode err = ACAPI_3D_GetComponent(&component)) return err;
    point = Point3{component.vert.x, component.vert.y, component.vert.z};
    return NoError;
}

// The polygon edge's signed edge index, 0 between two contours.
GSErrCode ReadPolygonEdge(Int32 index, Int32& edge) {
    API_Component3D component;
    component.header.typeID = API_PedgID;
    component.header.index = index;
    if (GSErrCode err = ACAPI_3D_GetComponent(&component)) return err;
    edge = component.pedg.pedg;
    return NoError;
}

GSErrCode ReadEdgeEnds(Int32 signedEdge, const API_BodyType& body, Point3& start, Point3& end) {
    if (!InBodyEitherSign(signedEdge, body.nEdge)) return APIERR_BADINDEX;
    API_Component3D component;
    component.header.typeID = API_EdgeID;
    component.header.index = std::abs(signedEdge);
    if (GSErrCode err = ACAPI_3D_GetComponent(&component)) return err;
    Int32 from = component.edge.vert1;
    Int32 to = component.edge.vert2;
    if (!InBody(from, body.nVert) || !InBody(to, body.nVert)) return APIERR_BADINDEX;
    if (signedEdge < 0) std::swap(from, to);
    if (GSErrCode err = ReadVertex(from, start)) return err;
    return ReadVertex(to, end);
}

} // namespace

void FreePolygonPoints(PolygonPoints& lists) {
    FreeArray(lists.points);
    FreeArray(lists.ringEnds);
    lists.pointCount = 0;
    lists.ringCount = 0;
}

GSErrCode WalkPolygonEdges(Int32 firstPedg, Int32 lastPedg, const API_BodyType& body, PolygonPoints& lists) {
    if (!InBody(firstPedg, body.nPedg) || !InBody(lastPedg, body.nPedg)) return APIERR_BADINDEX;
    lists.ringEnds = AllocateArray<UInt32>(1);
    if (lists.ringEnds == nullptr) return APIERR_MEMFULL;
    bool firstEdge = true;
    Point3 previousStart{}, previousEnd{};
    for (Int32 k = firstPedg; k <= lastPedg; ++k) {
        Int32 edge = 0;
        if (GSErrCode err = ReadPolygonEdge(k, edge)) return err;
        if (edge == 0) {
            if (!CloseRing(lists)) return APIERR_MEMFULL;
            firstEdge = true;
            continue;
        }
        Point3 start, end;
        if (GSErrCode err = ReadEdgeEnds(edge, body, start, end)) return err;
        bool appended = true;
        if (firstEdge) {
            // A ring's first edge has no previous edge in its ring, and a
            // near-duplicate second vertex would pass for the ring's end.
            appended = AppendPoint(lists, start) && (Near(end, start) || AppendPoint(lists, end));
            firstEdge = false;
        } else {
            if (!Near(start, previousStart) && !Near(start, previousEnd))
                appended = AppendPoint(lists, start);
            if (appended && !Near(end, previousStart) && !Near(end, previousEnd))
                appended = AppendPoint(lists, end);
        }
        if (!appended) return APIERR_MEMFULL;
        previousStart = start;
        previousEnd = end;
    }
    return CloseRing(lists) ? NoError : APIERR_MEMFULL;
}
