#include "NetworkFixture.hpp"

#include <cstdio>

namespace network_test {

void NetworkTest::SetUp() {
    StartAddOn();
    Host().reportWindow().clear();
    standin::ClearDebugLines();
}

void NetworkTest::TearDown() {
    FreeNetwork(net);
    ExpectNothingLeaked();
}

void NetworkTest::Make(const std::vector<PolygonInput>& polygons) {
    // Releases an earlier network, so that a test can call this repeatedly. vertexTotal is not set
    // here.
    FreeNetwork(net);
    net.polyCount = static_cast<UInt32>(polygons.size());
    // ALLCL clears the memory, so polygon fields not set below start at zero.
    net.polys = reinterpret_cast<NetPolygon**>(
        BMAllocateHandle(static_cast<GSSize>(polygons.size() * sizeof(NetPolygon)), ALLCL));
    for (size_t p = 0; p < polygons.size(); ++p) {
        std::vector<NetVertex> vertices;
        const std::vector<Ring>& rings = polygons[p].rings;
        for (size_t r = 0; r < rings.size(); ++r) {
            for (const Point3& point : rings[r]) {
                NetVertex vertex = NetVertex();
                vertex.neigPolyIndex = kNoNeighbour;
                vertex.neigEdgeIndex = kNoNeighbour;
                vertex.pos = point;
                vertex.uv = Point3{point.x, point.y, 0.0};
                vertices.push_back(vertex);
            }
            if (polygons[p].closed || r + 1 < rings.size()) {
                // The index is that of the ring's first point: after 5 outer records and 3 hole
                // points, 8 - 3 = 5. A ring to be closed therefore needs at least one point.
                vertices.push_back(vertices[vertices.size() - rings[r].size()]);
                vertices.back().ringEnd = 1;
            }
        }
        NetPolygon& polygon = Poly(static_cast<UInt32>(p));
        polygon.tag = 1;
        polygon.vertexCount = static_cast<UInt32>(vertices.size());
        polygon.vertices = reinterpret_cast<NetVertex**>(
            BMAllocateHandle(static_cast<GSSize>(vertices.size() * sizeof(NetVertex)), 0));
        for (size_t k = 0; k < vertices.size(); ++k)
            (*polygon.vertices)[k] = vertices[k];
    }
}

std::vector<Point3> NetworkTest::Positions(UInt32 p) {
    std::vector<Point3> points;
    for (UInt32 k = 0; k < Poly(p).vertexCount; ++k)
        points.push_back(Vertex(p, k).pos);
    return points;
}

std::vector<Hotspot> NetworkTest::Hotspots() {
    std::vector<Hotspot> hotspots;
    for (const host::ElementRecord& record : Project().elements) {
        if (record.element.header.typeID != API_HotspotID) continue;
        const API_HotspotType& h = record.element.hotspot;
        hotspots.push_back(Hotspot{Point3{h.pos.x, h.pos.y, h.height}, h.pen});
    }
    return hotspots;
}

size_t NetworkTest::ReportLinesStartingWith(const std::string& start) const {
    size_t count = 0;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    for (const std::string& text : ReportTexts())
        if (text.rfind(start, 0) == 0) ++count;
    return count;
}

std::string Describe(const std::vector<Point3>& points) {
    std::string text;
    for (const Point3& p : points) {
        char one[96];
        // Two decimals hide small offsets: 0.001 reads 0.00.
        std::snprintf(one, sizeof one, "%s%.2f,%.2f,%.2f", text.empty() ? "" : " ", p.x, p.y, p.z);
        text += one;
    }
    return text;
}

} // namespace network_test
