/*
 * Turns raw input polygons into a checked network. BuildNetwork drives the steps in a fixed order:
 * duplicates are refused, repeated vertices dropped, planes computed, nodes inserted where edges
 * touch, rings numbered, and rings turned so that outer rings have positive area and holes
 * negative. Ring areas need both the plane's up normal and the ring count, so planes and numbering
 * must come before the order check. The polygons are changed in place, and problems are gathered
 * in the network's error text.
 */
#include "Messages.hpp"
#include "NetAccess.hpp"
#include "PlanGrid.hpp"
#include "PolyNetwork.hpp"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

void CountVertices(PolyNetwork& net) {
    net.vertexTotal = 0;
    for (UInt32 i = 0; i < net.polyCount; ++i)
        net.vertexTotal += PolyAt(net, i).vertexCount;
}

// Compares vertices at equal indices, so the same outline started at another corner or run the
// other way does not count as equal. Both vertex counts must match before the call.
bool SameVertices(const NetPolygon& a, const NetPolygon& b) {
    const NetVertex* va = VerticesOf(a);
    const NetVertex* vb = VerticesOf(b);
    if (va == nullptr || vb == nullptr) return va == vb;
    for (UInt32 k = 0; k < a.vertexCount; ++k)
        if (!PointsCoincide(va[k].pos, vb[k].pos)) return false;
    return true;
}

bool ArePolysDuplicate(const NetPolygon& a, const NetPolygon& b) {
    if (a.subpolynum != b.subpolynum || a.vertexCount != b.vertexCount) return false;
    return a.vertexCount == 0 || SameVertices(a, b);
}

// The first vertex of ring r and the ring's end; false when the polygon has
// no such ring.
bool FindRing(const NetPolygon& polygon, UInt32 ring, UInt32& first, UInt32& end) {
    if (VerticesOf(polygon) == nullptr || polygon.vertexCount == 0) return false;
    UInt32 ringsPassed = 0;
    first = 0;
    for (UInt32 k = 0; k < polygon.vertexCount; ++k) {
        if (!EndsRing(polygon, k)) continue;
        if (ringsPassed == ring) {
            end = k;
            return true;
        }
        ++ringsPassed;
        first = k + 1;
    }
    return false;
}

// Within 0.01 of the vertex after it.
bool RepeatsNext(const NetPolygon& polygon, UInt32 vertex) {
    // Reads the record at vertex + 1, so the vertex must not be the last of the array.
    const NetVertex* vertices = VerticesOf(polygon);
    return Length3(Minus(vertices[vertex].pos, vertices[vertex + 1].pos)) < 0.01;
}

// A polygon's first vertex in plan; a polygon without vertices has a box
// that is not a number, which every query meets.
PlanRect FirstVertexBox(const NetPolygon& polygon) {
    const NetVertex* vertices = VerticesOf(polygon);
    if (vertices == nullptr || polygon.vertexCount == 0) return PlanRect{NAN, NAN, NAN, NAN};
    const Point3& p = vertices[0].pos;
    return PlanRect{p.x, p.y, p.x, p.y};
}

// Duplicates share their first vertex: each polygon is compared with the
// later ones whose first vertex lies near its own. False when the grid
// can't be built.
bool FindDuplicateNearby(PolyNetwork& net, bool* duplicate) {
    PlanGrid grid;
    try {
        std::vector<PlanRect> boxes(net.polyCount);
        for (UInt32 i = 0; i < net.polyCount; ++i)
            boxes[i] = FirstVertexBox(PolyAt(net, i));
        BuildPlanGrid(grid, boxes.data(), net.polyCount);
        if (!grid.indexed) return false;
        *duplicate = false;
        for (UInt32 i = 0; i < net.polyCount && !*duplicate; ++i) {
            const PlanRect& b = boxes[i];
            // The margin of 0.02 exceeds the 0.01 within which points coincide, so the query
            // misses no possible duplicate. It also returns polygon i itself and earlier ones,
            // which the test j > i drops.
            const GridCandidates near = QueryPlanGrid(grid, RectAround(b.minX, b.minY, b.maxX, b.maxY, 0.02));
            for (UInt32 n = 0; n < near.count && !*duplicate; ++n) {
                const UInt32 j = CandidateAt(near, n);
                *duplicate = j > i && ArePolysDuplicate(PolyAt(net, i), PolyAt(net, j));
            }
        }
    } catch (const std::bad_alloc&) {
        // Without memory for the grid the caller falls back to comparing the pairs directly.
        return false;
    }
    return true;
}

// Rings are counted by NumberSubPolys; a polygon whose subpolynum is still 0 has no ring here.
bool HasRing(const PolyNetwork& net, UInt32 poly, UInt32 ring) {
    return HasPolygons(net) && poly < net.polyCount && ring < PolyAt(net, poly).subpolynum;
}

} // namespace

bool NoDuplicatePolys(PolyNetwork& net) {
    bool duplicate = false;
    if (FindDuplicateNearby(net, &duplicate)) return !duplicate;
    // The relation is symmetric, so each unordered pair is looked at once.
    for (UInt32 i = 0; i < net.polyCount; ++i)
        for (UInt32 j = i + 1; j < net.polyCount; ++j)
            if (ArePolysDuplicate(PolyAt(net, i), PolyAt(net, j))) return false;
    return true;
}

bool RemoveRepeatedVertices(PolyNetwork& net) {
    if (!HasPolygons(net)) return false;
    for (UInt32 p = 0; p < net.polyCount; ++p) {
        if (VerticesOf(PolyAt(net, p)) == nullptr) continue;
        UInt32 i = 0;
        while (i < PolyAt(net, p).vertexCount) {
            const NetPolygon& polygon = PolyAt(net, p);
            // The ring end test comes first: it keeps a ring from being compared with the next
            // one, and keeps RepeatsNext inside the array.
            if (EndsRing(polygon, i) || !RepeatsNext(polygon, i)) {
                ++i;
                continue;
            }
            if (!EndsRing(polygon, i + 1)) {
                // A run of repeats shrinks to its first vertex.
                if (!RemoveNetVertex(net, p, i + 1)) ++i;
                continue;
            }
            // The ring end keeps its place: the vertex before it goes, and the
            // one before that meets the ring end next.
            const bool firstOfRing = i == 0 || EndsRing(polygon, i - 1);
            if (!RemoveNetVertex(net, p, i))
                ++i;
            else if (!firstOfRing)
                --i;
        }
    }
    return true;
}

// Compares the normals of consecutive vertex triples with the first one that spans a plane. A
// difference of 1e-5 or more in one coordinate makes the polygon not planar. Fewer than three
// vertices give false and leave the stored plane untouched.
bool ComputePolyPlane(NetPolygon& poly) {
    const UInt32 count = poly.vertexCount;
    if (count < 3 || VerticesOf(poly) == nullptr) return false;
    const NetVertex* vertices = VerticesOf(poly);
    PlaneRecord plane = PlaneRecord();
    Point3 reference;
    bool referenced = false;
    bool planar = true;
    for (UInt32 i = 0; i + 2 < count; ++i) {
        const bool spans = PlaneFrom3Points(plane, vertices[i].pos, vertices[i + 1].pos, vertices[i + 2].pos);
        if (!referenced) {
            if (spans) {
                reference = plane.upNormal;
                referenced = true;
            }
            // Leading triples that span no plane, such as three vertices in a line, can't serve as
            // the reference.
            continue;
        }
        if (std::fabs(plane.upNormal.x - reference.x) >= 1e-5 ||
            std::fabs(plane.upNormal.y - reference.y) >= 1e-5 ||
            std::fabs(plane.upNormal.z - reference.z) >= 1e-5) {
            planar = false;
            break;
        }
    }
    poly.planePoint = plane.point;
    poly.planeNormal = plane.normal;
    poly.upNormal = plane.upNormal;
    PlaneRecord vertical;
    PlaneFromPointNormal(vertical, Point3(), Point3{0.0, 0.0, 1.0});
    // The angle to a horizontal plane, in radians; SubPolyArea later uses the up normal stored
    // above.
    poly.pitch = AngleBetween(vertical.upNormal, poly.upNormal);
    return planar;
}

// Gives each vertex the index of its ring and counts the rings in subpolynum. With two closed
// rings of five vertices, indices 0 to 4 get ring 0, indices 5 to 9 get ring 1 and the hole mark,
// and subpolynum ends at 2. Inserted vertices start out cleared, so this must run after
// InsertNodes.
bool NumberSubPolys(PolyNetwork& net) {
    bool lastHasRings = true;
    for (UInt32 p = 0; p < net.polyCount; ++p) {
        NetPolygon& polygon = PolyAt(net, p);
        NetVertex* vertices = VerticesOf(polygon);
        polygon.subpolynum = 0;
        if (vertices != nullptr && polygon.vertexCount > 0) vertices[0].ring = 0;
        for (UInt32 k = 0; vertices != nullptr && k < polygon.vertexCount; ++k) {
            vertices[k].ring = polygon.subpolynum;
            if (polygon.subpolynum >= 1) vertices[k].hole = 1;
            if (EndsRing(polygon, k)) ++polygon.subpolynum;
        }
        lastHasRings = polygon.subpolynum > 0;
        if (!lastHasRings) LogNetError(net, "Polygon no.%i subpolynum is incorrect!", p);
    }
    return lastHasRings;
}

// Sums the cross products of neighbouring vertices and projects the sum on the up normal, which
// gives a signed area. For a unit square run counterclockwise from the origin, with the normal
// along z, the terms are 0, 1, 1 and 0, so the area is 1; run clockwise it is -1. A missing ring
// or one of a single vertex gives 0.
double SubPolyArea(PolyNetwork& net, UInt32 poly, UInt32 ring) {
    if (!HasRing(net, poly, ring)) return 0.0;
    const NetPolygon& polygon = PolyAt(net, poly);
    UInt32 first = 0;
    UInt32 end = 0;
    if (!FindRing(polygon, ring, first, end) || end <= first) return 0.0;
    const NetVertex* vertices = VerticesOf(polygon);
    Point3 sum;
    for (UInt32 i = first; i < end; ++i) {
        const Point3 term = Cross(vertices[i].pos, vertices[i + 1].pos);
        sum = Point3{sum.x + term.x, sum.y + term.y, sum.z + term.z};
    }
    // A ring that the caller left open runs back to its first vertex.
    if (vertices[end].ringEnd == 0) {
        const Point3 term = Cross(vertices[end].pos, vertices[first].pos);
        sum = Point3{sum.x + term.x, sum.y + term.y, sum.z + term.z};
    }
    return 0.5 * Dot(sum, polygon.upNormal);
}

bool ReverseSubPoly(PolyNetwork& net, UInt32 poly, UInt32 ring) {
    if (!HasRing(net, poly, ring)) return false;
    UInt32 first = 0;
    UInt32 end = 0;
    if (!FindRing(PolyAt(net, poly), ring, first, end) || end <= first) return false;
    // Both ends take part in the swap: A B C D A becomes A D C B A. SwapNetVertices leaves the
    // ring end mark at the last position, so the ring's limits hold.
    for (UInt32 low = first, high = end; low < high; ++low, --high)
        SwapNetVertices(net, poly, low, high);
    return true;
}

bool CheckVertexOrder(PolyNetwork& net, UInt32 poly) {
    NetPolygon& polygon = PolyAt(net, poly);
    double total = 0.0;
    // Starts true because a ring that already runs the right way needs no reversal.
    bool reversed = true;
    for (UInt32 r = 0; r < polygon.subpolynum; ++r) {
        const double area = SubPolyArea(net, poly, r);
        // Such a small ring has no dependable direction. The polygon's area is left as it was.
        if (std::fabs(area) < 0.0001) {
            ++net.errorCount;
            return false;
        }
        if (r == 0) {
            if (area < 0.0) reversed = ReverseSubPoly(net, poly, 0);
            total = std::fabs(area);
        } else {
            if (area > 0.0) reversed = ReverseSubPoly(net, poly, r);
            // Holes are taken off the outer ring: an outer area of 10 with one hole of 2 leaves 8.
            total -= std::fabs(area);
        }
        if (!reversed) break;
        polygon.oriented = 1;
    }
    polygon.area = total;
    return reversed;
}

bool BuildNetwork(PolyNetwork& net) {
    if (!HasPolygons(net)) {
        AddNetError(net, "Invalid or not enough input polygons!");
        return false;
    }
    // InsertNodes sizes its list with the help of this total, so it is renewed whenever vertices
    // may have come or gone.
    CountVertices(net);
    if (!NoDuplicatePolys(net)) {
        AddNetError(net, "Duplicated polygons found!");
        ReportMessage(GetMessageText(65));
        return false;
    }
    RemoveRepeatedVertices(net);
    CountVertices(net);
    // A polygon that is not planar is logged but does not stop the build; the same goes for a
    // failed node insertion.
    for (UInt32 i = 0; i < net.polyCount; ++i)
        if (!ComputePolyPlane(PolyAt(net, i))) LogNetError(net, "Polygon no.%i is not planar!", i);
    if (!InsertNodes(net)) AddNetError(net, "Error inserting nodes to input polygons!");
    CountVertices(net);
    // CheckVertexOrder walks the rings by subpolynum, so they have to be counted first.
    if (!NumberSubPolys(net)) return false;
    bool lastOrdered = true;
    for (UInt32 i = 0; i < net.polyCount; ++i) {
        lastOrdered = CheckVertexOrder(net, i);
        if (!lastOrdered) LogNetError(net, "Polygon no.%i vertexorder is invalid!", i);
    }
    if (!lastOrdered) return false;
    return NumberSubPolys(net);
}
