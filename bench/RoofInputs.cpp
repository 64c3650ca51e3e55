/*
 * Computes roof planes from a few fixed measures and packs them into the handle-based network that
 * the benchmarks build on. Planes are plain vectors of rings until MakeNetwork copies them into
 * host handles, closing each ring and marking its end. CountEdges relies on those marks to tell
 * edges from the jumps between rings. Seen from above, outer rings run counterclockwise and the
 * skylight's hole clockwise, and a new plane should keep to that.
 */
#include "RoofInputs.hpp"

namespace bench {

namespace {

constexpr double kDepth = 8.0; // of every wing; the ridge lies at half of it
// Used both as the run from eave to ridge and as the ridge's height, which is what makes the
// slopes 45 degrees.
constexpr double kHalf = kDepth / 2;
// A wing is 8 wide, so 16 between centres leaves 8 of the main eave free between two wings.
constexpr double kSpacing = 16.0; // between the wings' centres
constexpr double kWingLength = 8.0;

Plane OneRing(Ring ring) {
    return Plane{std::move(ring)};
}

// Adds the west slope, the east slope and the hipped end of a wing centred on x = c. Its eaves run
// from y = 8 to 16, but its ridge starts at y = 4, on the main ridge, so that the valleys climb
// from the eave corners to that node.
void AddWing(RoofPlanes& planes, double c) {
    const double end = kDepth + kWingLength;
    const double ridgeEnd = end - kHalf;
    planes.push_back(
        OneRing({{c - kHalf, kDepth, 0}, {c, kHalf, kHalf}, {c, ridgeEnd, kHalf}, {c - kHalf, end, 0}}));
    planes.push_back(
        OneRing({{c + kHalf, kDepth, 0}, {c + kHalf, end, 0}, {c, ridgeEnd, kHalf}, {c, kHalf, kHalf}}));
    planes.push_back(OneRing({{c + kHalf, end, 0}, {c - kHalf, end, 0}, {c, ridgeEnd, kHalf}}));
}

} // namespace

// Needs at least one tooth, since the first and last centres are read unconditionally.
RoofPlanes CombRoof(int teeth, bool splitRidge) {
    std::vector<double> centres;
    for (int i = 0; i < teeth; ++i)
        centres.push_back(12.0 + kSpacing * i);
    // The last centre lies as far from the east end as the first from the west: 11 teeth put it at
    // 172 and make the length 184.
    const double length = centres.back() + 12.0;
    RoofPlanes planes;

    Ring south{{0, 0, 0}, {length, 0, 0}, {length - kHalf, kHalf, kHalf}};
    // The ring follows the ridge from east to west here, so the centres go in backwards. Without
    // them the south plane has one long ridge edge, while the planes to the north still have
    // corners along it.
    if (splitRidge)
        for (int i = teeth - 1; i >= 0; --i)
            south.push_back({centres[i], kHalf, kHalf});
    south.push_back({kHalf, kHalf, kHalf});
    // The skylight lies in the south plane, z = y.
    const Ring skylight{{6, 1, 1}, {6, 2.2, 2.2}, {7.2, 2.2, 2.2}, {7.2, 1, 1}};
    planes.push_back(Plane{south, skylight});
    // The glazing fills the hole with the same four points, reversed so that it faces the same way
    // as the roof around it.
    planes.push_back(OneRing(Ring(skylight.rbegin(), skylight.rend())));

    planes.push_back(OneRing({{0, kDepth, 0}, {0, 0, 0}, {kHalf, kHalf, kHalf}}));
    planes.push_back(OneRing({{length, 0, 0}, {length, kDepth, 0}, {length - kHalf, kHalf, kHalf}}));

    planes.push_back(OneRing({{kHalf, kHalf, kHalf},
                              {centres[0], kHalf, kHalf},
                              {centres[0] - kHalf, kDepth, 0},
                              {0, kDepth, 0}}));
    // The main wing's north slope between two neighbouring teeth, narrowing towards the eave:
    // centres 12 and 28 give a ridge from 12 to 28 and an eave from 16 to 24. A single tooth has
    // none.
    for (int i = 0; i + 1 < teeth; ++i)
        planes.push_back(OneRing({{centres[i], kHalf, kHalf},
                                  {centres[i + 1], kHalf, kHalf},
                                  {centres[i + 1] - kHalf, kDepth, 0},
                                  {centres[i] + kHalf, kDepth, 0}}));
    planes.push_back(OneRing({{centres.back(), kHalf, kHalf},
                              {length - kHalf, kHalf, kHalf},
                              {length, kDepth, 0},
                              {centres.back() + kHalf, kDepth, 0}}));
    for (double c : centres)
        AddWing(planes, c);
    return planes;
}

RoofPlanes Estate(int houses) {
    constexpr double length = 12.0;
    RoofPlanes planes;
    for (int i = 0; i < houses; ++i) {
        // House 27 stands in column 2 of row 1, at x = 36 and y = 14; the gaps of 6 keep houses
        // from sharing edges.
        const double x = (i % 25) * (length + 6.0);
        const double y = (i / 25) * (kDepth + 6.0);
        const Point3 a{x, y, 0}, b{x + length, y, 0}, c{x + length, y + kDepth, 0}, d{x, y + kDepth, 0};
        const Point3 left{x + kHalf, y + kHalf, kHalf}, right{x + length - kHalf, y + kHalf, kHalf};
        planes.push_back(OneRing({a, b, right, left}));
        planes.push_back(OneRing({c, d, left, right}));
        planes.push_back(OneRing({d, a, left}));
        planes.push_back(OneRing({b, c, right}));
    }
    return planes;
}

PolyNetwork MakeNetwork(const RoofPlanes& planes) {
    PolyNetwork net{};
    net.polyCount = static_cast<UInt32>(planes.size());
    net.polys = reinterpret_cast<NetPolygon**>(
        BMAllocateHandle(static_cast<GSSize>(planes.size() * sizeof(NetPolygon)), ALLCL));
    for (size_t p = 0; p < planes.size(); ++p) {
        std::vector<NetVertex> vertices;
        for (const Ring& ring : planes[p]) {
            for (const Point3& point : ring) {
                NetVertex vertex = NetVertex();
                vertex.neigPolyIndex = kNoNeighbour;
                vertex.neigEdgeIndex = kNoNeighbour;
                vertex.pos = point;
                vertices.push_back(vertex);
            }
            // The index is where this ring began: after a closed ring of 4 (5 entries) and a hole
            // of 4 there are 9 entries, and 9 - 4 = 5. The ring must not be empty.
            vertices.push_back(vertices[vertices.size() - ring.size()]);
            vertices.back().ringEnd = 1;
        }
        NetPolygon& polygon = (*net.polys)[p];
        polygon.tag = 1;
        polygon.vertexCount = static_cast<UInt32>(vertices.size());
        // Not cleared, unlike the polygon handle, because the loop below writes every entry.
        polygon.vertices = reinterpret_cast<NetVertex**>(
            BMAllocateHandle(static_cast<GSSize>(vertices.size() * sizeof(NetVertex)), 0));
        for (size_t k = 0; k < vertices.size(); ++k)
            (*polygon.vertices)[k] = vertices[k];
    }
    return net;
}

UInt32 CountEdges(const PolyNetwork& net) {
    UInt32 edges = 0;
    for (UInt32 p = 0; p < net.polyCount; ++p) {
        const NetPolygon& polygon = (*net.polys)[p];
        // Closing repeats start no edge, so two rings of 4 hold 10 vertices but 8 edges. An edge
        // shared by two polygons counts once in each. Writing k + 1 on the left keeps a vertex
        // count of 0 from wrapping around.
        for (UInt32 k = 0; k + 1 < polygon.vertexCount; ++k)
            edges += (*polygon.vertices)[k].ringEnd == 0 ? 1 : 0;
    }
    return edges;
}

} // namespace bench
