// ConnectRoofPlane: groups of planes joined by shared edges, and the
// neighbours' corners inserted into a plane's edges (T-junctions).
#include "EdgeClassification.hpp"
#include "Geometry.hpp"
#include "HostArrays.hpp"
#include "PlanGrid.hpp"
#include "RoofPlanes.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr double kUnitZero = 0.001;
constexpr double kAgree = 0.01;

Point3 Minus(const Point3& a, const Point3& b) {
    return Point3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 Negated(const Point3& v) {
    return Point3{-v.x, -v.y, -v.z};
}
double Length(const Point3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Point3 Unit(const Point3& v) {
    const double length = Length(v);
    if (length <= kUnitZero) return Point3{};
    return Point3{v.x / length, v.y / length, v.z / length};
}

// Vectors agree and points coincide when each component differs by less than 0.01.
bool Agree(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < kAgree && std::fabs(a.y - b.y) < kAgree && std::fabs(a.z - b.z) < kAgree;
}

bool AgreeEitherWay(const Point3& a, const Point3& dir) {
    return Agree(a, dir) || Agree(a, Negated(dir));
}

// A plane's extent in plan; a pair of vertices far from an edge can give
// neither a shared edge nor an insertion, so the scan passes such planes over.
struct PlanBox {
    double minX, minY, maxX, maxY;
};

PlanBox BoxOfPlane(const RoofPlane& plane) {
    PlanBox box{1e300, 1e300, -1e300, -1e300};
    for (UInt32 k = 0; k < plane.vertexCount; ++k) {
        const Point3& p = (*plane.vertices)[k];
        box = PlanBox{std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x),
                      std::max(box.maxY, p.y)};
    }
    return box;
}

// The edge's plan extent, widened beyond every tolerance of the comparison.
PlanBox BoxOfEdge(const Point3& s, const Point3& e) {
    const double margin = 0.05 + 0.1 * Length(Minus(e, s));
    return PlanBox{std::min(s.x, e.x) - margin, std::min(s.y, e.y) - margin, std::max(s.x, e.x) + margin,
                   std::max(s.y, e.y) + margin};
}

bool Overlap(const PlanBox& a, const PlanBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// What comparing an edge with one pair of another plane's vertices found.
enum class PairResult { Nothing, Shared, Insert };

PairResult ComparePair(const Point3& s, const Point3& e, const Point3& dir, const Point3& p, const Point3& q,
                       Point3* insert) {
    if ((Agree(s, p) && Agree(e, q)) || (Agree(s, q) && Agree(e, p))) return PairResult::Shared;
    const Point3 dk = Unit(Minus(q, p));
    if (!AgreeEitherWay(dk, dir)) return PairResult::Nothing;
    const bool along = Agree(dk, dir);
    const Point3& p1 = along ? p : q;
    const Point3& p2 = along ? q : p;
    const Point3 u1 = Unit(Minus(p1, s));
    const Point3 u2 = Unit(Minus(p1, e));
    const Point3 u3 = Unit(Minus(p2, s));
    const Point3 u4 = Unit(Minus(p2, e));
    if (!AgreeEitherWay(u3, dir) && !AgreeEitherWay(u2, dir)) return PairResult::Nothing;
    if (!Agree(u3, u4) && Agree(u3, Negated(u4))) {
        *insert = p2;
        return PairResult::Insert;
    }
    if (!Agree(u1, u2) && Agree(u1, Negated(u2))) {
        *insert = p1;
        return PairResult::Insert;
    }
    return SegmentOverlap2D(s, e, p1, p2) != 0 ? PairResult::Shared : PairResult::Nothing;
}

// X goes in after vertex i as a piece of the same edge, by its 3D distance
// along it; false when the plane can't grow.
bool InsertCorner(UInt32 plane, UInt32 i, const Point3& x) {
    const Point3 s = (*RoofPlaneAt(plane).vertices)[i];
    const Point3 e = (*RoofPlaneAt(plane).vertices)[i + 1];
    const double length = Length(Minus(e, s));
    return InsertEdgeVertex(plane, i, x, length > 0.0 ? Length(Minus(x, s)) / length : 0.0);
}

// The other planes' boxes and a grid over them, kept while the planes of a
// tiling are connected one after the other. Only the plane being connected
// changes; its box is brought up to date after it, and a plane whose box grew
// out of its place in the grid is handed to every query besides.
struct ConnectionIndex {
    std::vector<PlanBox> boxes;
    PlanGrid grid;
    std::vector<PlanRect> indexed;
    std::vector<UInt32> escaped;
    std::vector<UInt32> candidates;
    // The planes of each group, so that a merge renumbers only the planes it
    // moves; empty when a group can't be kept, and every plane is looked at.
    std::vector<std::vector<UInt32>> members;
};

void DropMembers(ConnectionIndex& index) {
    index.members.clear();
    index.members.shrink_to_fit();
}

bool KeepsMembers(const ConnectionIndex& index, UInt32 group) {
    return group != 0 && group < index.members.size();
}

void BuildMembers(ConnectionIndex& index) {
    index.members.resize(static_cast<size_t>(roofGroupCount) + 1);
    for (UInt32 k = 0; k < roofPlaneCount; ++k) {
        const UInt32 group = RoofPlaneAt(k).groupId;
        if (group > roofGroupCount) {
            DropMembers(index);
            return;
        }
        if (group != 0) index.members[group].push_back(k);
    }
}

void JoinGroup(ConnectionIndex& index, UInt32 plane, UInt32 group) {
    RoofPlaneAt(plane).groupId = group;
    if (index.members.empty()) return;
    try {
        if (group == index.members.size()) index.members.emplace_back();
        if (!KeepsMembers(index, group)) {
            DropMembers(index);
            return;
        }
        index.members[group].push_back(plane);
    } catch (const std::bad_alloc&) {
        DropMembers(index);
    }
}

void RenumberGroup(ConnectionIndex& index, UInt32 from, UInt32 to) {
    if (!KeepsMembers(index, from) || !KeepsMembers(index, to)) {
        DropMembers(index);
        for (UInt32 k = 0; k < roofPlaneCount; ++k)
            if (RoofPlaneAt(k).groupId == from) RoofPlaneAt(k).groupId = to;
        return;
    }
    std::vector<UInt32> moved;
    moved.swap(index.members[from]);
    for (UInt32 k : moved)
        RoofPlaneAt(k).groupId = to;
    try {
        index.members[to].insert(index.members[to].end(), moved.begin(), moved.end());
    } catch (const std::bad_alloc&) {
        DropMembers(index);
    }
}

void MergeGroups(UInt32 planeA, UInt32 planeB, UInt32 noted, ConnectionIndex& index) {
    if (noted == 0) return;
    const UInt32 groupA = RoofPlaneAt(planeA).groupId;
    RoofPlane& b = RoofPlaneAt(planeB);
    if (b.groupId == 0)
        JoinGroup(index, planeB, groupA);
    else if (b.groupId != groupA)
        RenumberGroup(index, noted, b.groupId);
}

PlanRect RectOf(const PlanBox& box) {
    return PlanRect{box.minX, box.minY, box.maxX, box.maxY};
}

void BuildConnectionIndex(ConnectionIndex& index) {
    index = ConnectionIndex();
    if (PlainScans()) return;
    try {
        index.boxes.reserve(roofPlaneCount);
        index.indexed.reserve(roofPlaneCount);
        index.candidates.reserve(2 * static_cast<size_t>(roofPlaneCount));
        BuildMembers(index);
        for (UInt32 b = 0; b < roofPlaneCount; ++b) {
            index.boxes.push_back(BoxOfPlane(RoofPlaneAt(b)));
            index.indexed.push_back(RectOf(index.boxes.back()));
        }
        BuildPlanGrid(index.grid, index.indexed.data(), roofPlaneCount);
    } catch (const std::bad_alloc&) {
        index = ConnectionIndex();
    }
}

bool IsIndexed(const ConnectionIndex& index) {
    return index.boxes.size() == roofPlaneCount;
}

void UpdatePlaneBox(ConnectionIndex& index, UInt32 plane) {
    if (!IsIndexed(index)) return;
    index.boxes[plane] = BoxOfPlane(RoofPlaneAt(plane));
    const PlanRect now = RectOf(index.boxes[plane]);
    if (RectWithin(now, index.indexed[plane])) return;
    index.indexed[plane] = now;
    try {
        if (std::find(index.escaped.begin(), index.escaped.end(), plane) == index.escaped.end())
            index.escaped.push_back(plane);
    } catch (const std::bad_alloc&) {
        index = ConnectionIndex(); // every plane is compared from here on
    }
}

// The planes whose box meets the edge's, in table order; every plane
// without an index.
template <class Visit> void ForEachPlaneNear(ConnectionIndex& index, const PlanBox& edgeBox, Visit visit) {
    if (!IsIndexed(index)) {
        for (UInt32 b = 0; b < roofPlaneCount; ++b)
            visit(b);
        return;
    }
    const GridCandidates found = QueryPlanGrid(index.grid, RectOf(edgeBox));
    std::vector<UInt32>& planes = index.candidates;
    planes.clear();
    for (UInt32 n = 0; n < found.count; ++n)
        planes.push_back(CandidateAt(found, n));
    if (!index.escaped.empty()) {
        const size_t indexedCount = planes.size();
        for (UInt32 b : index.escaped)
            if (planes.size() < planes.capacity()) planes.push_back(b);
        std::inplace_merge(planes.begin(), planes.begin() + indexedCount, planes.end());
        planes.erase(std::unique(planes.begin(), planes.end()), planes.end());
    }
    for (UInt32 b : planes)
        if (Overlap(edgeBox, index.boxes[b])) visit(b);
}

// Compares edge i of plane a with every other plane; true when a corner was
// inserted into it, which ends the comparison of the edge.
bool CompareWithPlanes(UInt32 a, UInt32 i, ConnectionIndex& index) {
    const Point3 s = (*RoofPlaneAt(a).vertices)[i];
    const Point3 e = (*RoofPlaneAt(a).vertices)[i + 1];
    const Point3 dir = Unit(Minus(e, s));
    const PlanBox edgeBox = BoxOfEdge(s, e);
    bool inserted = false;
    bool done = false;
    ForEachPlaneNear(index, edgeBox, [&](UInt32 b) {
        if (done || b == a) return;
        UInt32 noted = 0;
        for (UInt32 k = 0; k + 1 < RoofPlaneAt(b).vertexCount; ++k) {
            const RoofPlane& other = RoofPlaneAt(b);
            Point3 corner;
            const PairResult result =
                ComparePair(s, e, dir, (*other.vertices)[k], (*other.vertices)[k + 1], &corner);
            if (result == PairResult::Shared) noted = RoofPlaneAt(a).groupId;
            if (result == PairResult::Insert) {
                MergeGroups(a, b, noted, index);
                inserted = InsertCorner(a, i, corner);
                done = true;
                return;
            }
        }
        MergeGroups(a, b, noted, index);
    });
    return inserted;
}

void Connect(UInt32 plane, ConnectionIndex& index) {
    if (RoofPlaneAt(plane).groupId == 0) JoinGroup(index, plane, ++roofGroupCount);
    if (RoofPlaneAt(plane).vertexCount <= 1) return;
    bool nextStartsRing = true;
    Point3 ringFirst{};
    for (UInt32 i = 0; i + 1 < RoofPlaneAt(plane).vertexCount;) {
        const bool startsRing = nextStartsRing;
        nextStartsRing = false;
        const Point3 s = (*RoofPlaneAt(plane).vertices)[i];
        if (startsRing) {
            ringFirst = s;
        } else if (Agree(s, ringFirst)) {
            // The closing vertex: the step from it leads to the next ring.
            nextStartsRing = true;
            ++i;
            continue;
        }
        if (CompareWithPlanes(plane, i, index)) {
            // The shortened edge is examined again in its place in the ring.
            nextStartsRing = startsRing;
            continue;
        }
        ++i;
    }
    UpdatePlaneBox(index, plane);
}

} // namespace

void ConnectRoofPlane(UInt32 plane) {
    ConnectionIndex index;
    if (RoofPlaneAt(plane).vertexCount > 1) BuildConnectionIndex(index);
    Connect(plane, index);
}

void ConnectRoofPlanes() {
    ConnectionIndex index;
    BuildConnectionIndex(index);
    for (UInt32 i = 0; i < roofPlaneCount; ++i)
        if (RoofPlaneAt(i).inWork == 1) Connect(i, index);
}
