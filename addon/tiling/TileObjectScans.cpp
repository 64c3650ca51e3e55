#include "TileObjectScans.hpp"

#include "PlanGrid.hpp"

#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kSamePoint = 0.01;
// Wider than every tolerance the scans test, so rounding never loses a record.
constexpr double kNearMargin = 2.0 * kSamePoint;

// The table an index was built for: a table that changed since has another
// handle or count, and is walked plainly.
struct TableStamp {
    RoofPlane** planes = nullptr;
    UInt32 count = 0;
};

bool StampHolds(const TableStamp& stamp) {
    return stamp.planes != nullptr && stamp.planes == roofPlanes && stamp.count == roofPlaneCount;
}

struct TableEdgeIndex {
    TableStamp stamp;
    std::vector<TableEdgeRef> edges;
    PlanGrid grid;
    std::vector<TableEdgeRef> near; // the last answer
};

struct GroupPlaneIndex {
    TableStamp stamp;
    std::vector<UInt32> first; // group g's planes: planes[first[g] .. first[g + 1])
    std::vector<UInt32> planes;
};

TableEdgeIndex tableEdgeIndex;
GroupPlaneIndex groupPlaneIndex;

void IndexTableEdges(TableEdgeIndex& index) {
    std::vector<PlanRect> boxes;
    for (UInt32 j = 0; j < roofPlaneCount; ++j) {
        const UInt32 edgeCount = ScannedEdgeCount(RoofPlaneAt(j));
        for (UInt32 v = 0; v < edgeCount; ++v) {
            const EdgeRecord record = EdgeRecordAt(j, v);
            index.edges.push_back(TableEdgeRef{j, v});
            boxes.push_back(RectAround(record.start.x, record.start.y, record.end.x, record.end.y, 0.0));
        }
    }
    BuildPlanGrid(index.grid, boxes.data(), static_cast<UInt32>(boxes.size()));
    index.near.reserve(index.edges.size());
}

void IndexGroupPlanes(GroupPlaneIndex& index) {
    index.first.assign(static_cast<size_t>(roofGroupCount) + 2, 0);
    for (UInt32 j = 0; j < roofPlaneCount; ++j) {
        const UInt32 group = RoofPlaneAt(j).groupId;
        if (group <= roofGroupCount) ++index.first[group + 1];
    }
    for (size_t g = 1; g < index.first.size(); ++g)
        index.first[g] += index.first[g - 1];
    index.planes.resize(index.first.back());
    std::vector<UInt32> next(index.first.begin(), index.first.end() - 1);
    for (UInt32 j = 0; j < roofPlaneCount; ++j) {
        const UInt32 group = RoofPlaneAt(j).groupId;
        if (group <= roofGroupCount) index.planes[next[group]++] = j;
    }
}

} // namespace

bool PointsCoincide(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint &&
           std::fabs(a.z - b.z) < kSamePoint;
}

UInt32 ScannedEdgeCount(const RoofPlane& plane) {
    return plane.vertexCount < 2 ? 0 : plane.vertexCount - 1;
}

EdgeRecord EdgeRecordAt(UInt32 plane, UInt32 edge) {
    const RoofPlane& record = RoofPlaneAt(plane);
    return EdgeRecord{plane, edge, (*record.vertices)[edge], (*record.vertices)[edge + 1],
                      (*record.edgeStatus)[edge]};
}

// The index lives in the standard library's memory, not the host's: it adds
// no host call, so the host calls and the faults injected into them are the
// plain scans'. Without the memory the scans stay plain.
void BuildTableEdgeIndex() {
    FreeTableEdgeIndex();
    if (roofPlanes == nullptr) return;
    try {
        IndexTableEdges(tableEdgeIndex);
        tableEdgeIndex.stamp = TableStamp{roofPlanes, roofPlaneCount};
    } catch (const std::bad_alloc&) {
        FreeTableEdgeIndex();
    }
}

void FreeTableEdgeIndex() {
    tableEdgeIndex = TableEdgeIndex();
}

TableEdges TableEdgesNear(const Point3& point) {
    TableEdgeIndex& index = tableEdgeIndex;
    if (!StampHolds(index.stamp)) return TableEdges{nullptr, 0};
    const GridCandidates found =
        QueryPlanGrid(index.grid, RectAround(point.x, point.y, point.x, point.y, kNearMargin));
    if (found.ids == nullptr) return TableEdges{index.edges.data(), static_cast<UInt32>(index.edges.size())};
    index.near.clear();
    for (UInt32 n = 0; n < found.count; ++n)
        index.near.push_back(index.edges[found.ids[n]]);
    return TableEdges{index.near.data(), static_cast<UInt32>(index.near.size())};
}

// The plain scans walk the table for each group.
void BuildGroupPlaneIndex() {
    FreeGroupPlaneIndex();
    if (roofPlanes == nullptr || PlainScans()) return;
    try {
        IndexGroupPlanes(groupPlaneIndex);
        groupPlaneIndex.stamp = TableStamp{roofPlanes, roofPlaneCount};
    } catch (const std::bad_alloc&) {
        FreeGroupPlaneIndex();
    }
}

void FreeGroupPlaneIndex() {
    groupPlaneIndex = GroupPlaneIndex();
}

GroupPlanes PlanesOfGroup(UInt32 group) {
    const GroupPlaneIndex& index = groupPlaneIndex;
    if (!StampHolds(index.stamp)) return GroupPlanes{nullptr, 0};
    if (group >= index.first.size() - 1) return GroupPlanes{index.planes.data(), 0};
    return GroupPlanes{index.planes.data() + index.first[group], index.first[group + 1] - index.first[group]};
}
