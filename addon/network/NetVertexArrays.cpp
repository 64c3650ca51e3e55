/*
 * Adds, removes, swaps and clears single vertex records in a polygon's handle-held array, and
 * frees a whole network. Insertion and removal both go through ResizePoly, which changes the
 * handle's size and vertexCount together: the array grows before records shift up, and shrinks
 * after they have shifted down. A resize may move the array, so pointers and references to its
 * records must be fetched again afterwards.
 */
#include "NetAccess.hpp"
#include "PolyNetwork.hpp"

#include <cstdio>
#include <cstring>

void ClearNetVertex(PolyNetwork& net, UInt32 poly, UInt32 vertex) {
    NetVertex& record = VertexAt(net, poly, vertex);
    record = NetVertex();
    // Zero is a valid index, so having no neighbour needs a value of its own.
    record.neigPolyIndex = kNoNeighbour;
    record.neigEdgeIndex = kNoNeighbour;
}

bool SwapNetVertices(PolyNetwork& net, UInt32 poly, UInt32 first, UInt32 second) {
    NetVertex& a = VertexAt(net, poly, first);
    NetVertex& b = VertexAt(net, poly, second);
    // The ring end marks belong to the positions, not to the vertices, so they stay put while the
    // other fields change places.
    const UInt8 ringEndA = a.ringEnd;
    const UInt8 ringEndB = b.ringEnd;
    const NetVertex kept = a;
    a = b;
    b = kept;
    a.ringEnd = ringEndA;
    b.ringEnd = ringEndB;
    return true;
}

bool ResizePoly(PolyNetwork& net, UInt32 poly, bool shrink) {
    if (!HasPolygons(net)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "%s polygon:%i by one record", shrink ? "Shrinking" : "Growing",
                  static_cast<int>(poly));
    NetMessage(line);
    NetPolygon& polygon = PolyAt(net, poly);
    if (polygon.vertices == nullptr) return false;
    const UInt32 count = shrink ? polygon.vertexCount - 1 : polygon.vertexCount + 1;
    GSHandle resized =
        BMReallocHandle(reinterpret_cast<GSHandle>(polygon.vertices),
                        static_cast<GSSize>(count) * static_cast<GSSize>(sizeof(NetVertex)), 0);
    // On failure the polygon keeps its old handle and count.
    if (resized == nullptr) {
        AddNetError(net, "Memory full error!");
        return false;
    }
    polygon.vertices = reinterpret_cast<NetVertex**>(resized);
    polygon.vertexCount = count;
    return true;
}

bool RemoveNetVertex(PolyNetwork& net, UInt32 poly, UInt32 vertex) {
    if (!HasPolygons(net)) return false;
    NetPolygon& polygon = PolyAt(net, poly);
    NetVertex* records = VerticesOf(polygon);
    const UInt32 count = polygon.vertexCount;
    const NetVertex removed = records[vertex];
    if (vertex + 1 < count)
        std::memmove(&records[vertex], &records[vertex + 1], (count - 1 - vertex) * sizeof(NetVertex));
    ClearNetVertex(net, poly, count - 1);
    if (ResizePoly(net, poly, true)) return true;
    // The array could not shrink: put the polygon back as it was, so that the
    // removal fails as a whole instead of leaving a cleared vertex counted.
    records = VerticesOf(polygon);
    if (vertex + 1 < count)
        std::memmove(&records[vertex + 1], &records[vertex], (count - 1 - vertex) * sizeof(NetVertex));
    records[vertex] = removed;
    return false;
}

bool InsertNetVertex(PolyNetwork& net, UInt32 poly, UInt32 vertex, const Point3& point) {
    if (!ResizePoly(net, poly, false)) return false;
    NetPolygon& polygon = PolyAt(net, poly);
    NetVertex* records = VerticesOf(polygon);
    const UInt32 count = polygon.vertexCount;
    // Inserting after A in A B C (vertex 0, count now 4) moves B and C, 4 - 2 - 0 = 2 records,
    // from index 1 to index 2. Inserting after the last vertex moves nothing.
    if (vertex + 2 < count)
        std::memmove(&records[vertex + 2], &records[vertex + 1], (count - 2 - vertex) * sizeof(NetVertex));
    ClearNetVertex(net, poly, vertex + 1);
    records[vertex + 1].pos = point;
    return true;
}

void FreeNetwork(PolyNetwork& net) {
    if (net.polys != nullptr) {
        for (UInt32 i = 0; i < net.polyCount; ++i) {
            GSHandle vertices = reinterpret_cast<GSHandle>(PolyAt(net, i).vertices);
            BMKillHandle(&vertices);
        }
        GSHandle polys = reinterpret_cast<GSHandle>(net.polys);
        BMKillHandle(&polys);
    }
    BMKillPtr(&net.errorText);
    // Leaves no freed handle behind in the network.
    net = PolyNetwork();
}
