// The sloped-edge decision on planes written straight into the table: which
// vertex turns the edge, and the open cases, which give 141.
#include "RoofModelFixture.hpp"

#include "Obstacles.hpp"

#include <cmath>

namespace {

using roofmodel_test::RoofModelTest;

// z = 6 - 0.5 y: falls towards +y.
double Z(double y) {
    return 6.0 - 0.5 * y;
}
Point3 OnPlane(double x, double y) {
    return Point3{x, y, Z(y)};
}

// The line of the sloped edge from (10, 0) to (8, 6), where a wall stands.
const ObstacleSegment kWallAlongEdge{10.5, -1.5, 7.5, 7.5, -100.0, 100.0};

// A point beside the edge's middle (9, 3), off its line to the right.
Point3 BesideEdge(double off) {
    const double length = std::sqrt(40.0);
    return OnPlane(9.0 + off * 6.0 / length, 3.0 + off * 2.0 / length);
}

// From B = (8, 6) a step of 2 in the edge's direction turned by angle.
Point3 AheadOfEnd(double angle) {
    const double a = std::atan2(6.0, -2.0) + angle;
    return OnPlane(8.0 + 2.0 * std::cos(a), 6.0 + 2.0 * std::sin(a));
}

class SlopedEdgeTest : public RoofModelTest {
protected:
    void SetUp() override { StartAddOn(); }
    void TearDown() override {
        FreeRoofPlanes();
        StopAddOn();
        ExpectNothingLeaked();
    }

    // The decision for edge i of a plane of these vertices (rings closed by the caller).
    bool Falls(const std::vector<Point3>& vertices, UInt32 i, const ObstacleSegment& wall) {
        RoofPlane record{};
        record.vertexCount = static_cast<UInt32>(vertices.size());
        EXPECT_TRUE(AllocateRoofPlaneArrays(record));
        for (UInt32 k = 0; k < record.vertexCount; ++k)
            (*record.vertices)[k] = vertices[k];
        EXPECT_TRUE(AppendRoofPlane(record));
        const bool falls = FallsTowardsObstacle(roofPlaneCount - 1, i, wall);
        FreeRoofPlanes();
        return falls;
    }
};

TEST_F(SlopedEdgeTest, VerticesOnTheEdgesLineOrStraightAheadDoNotTurnIt) {
    const Point3 a = OnPlane(10, 0), b = OnPlane(8, 6), c = OnPlane(0, 6);
    const Point3 first = OnPlane(0, 0);
    struct Case {
        const char* what;
        std::vector<Point3> vertices;
        UInt32 edge;
        bool falls;
    };
    const Case cases[] = {
        {"the plain case", {first, a, b, c, first}, 1, true},
        {"the ring's last edge: the closing repeat of B is passed over", {b, c, first, a, b}, 3, true},
        {"a spike back along the edge", {first, a, b, BesideEdge(0.0), b, c, first}, 1, true},
        {"a spike 0.0005 off the edge's line", {first, a, b, BesideEdge(0.0005), b, c, first}, 1, true},
        {"a spike 0.002 off the edge's line turns it",
         {first, a, b, BesideEdge(0.002), b, c, first},
         1,
         false},
        {"a vertex 0.005 off the edge's direction", {first, a, b, AheadOfEnd(-0.005), c, first}, 1, true},
        {"a vertex 0.02 off the edge's direction turns it",
         {first, a, b, AheadOfEnd(-0.02), c, first},
         1,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Falls(c.vertices, c.edge, kWallAlongEdge), c.falls) << c.what;
}

// The implementer's choice for a decision without a crossing point is 141.
TEST_F(SlopedEdgeTest, OpenCasesGive141) {
    auto flat = [](double x, double y, double slope) { return Point3{x, y, 3.0 - slope * x}; };
    const ObstacleSegment alongX10{10, -1, 10, 7, -100.0, 100.0};
    const ObstacleSegment alongY0{-1, 0, 21, 0, -100.0, 100.0};
    const ObstacleSegment noLength{10, 3, 10, 3, -100.0, 100.0};
    auto square = [&](double slope) {
        return std::vector<Point3>{flat(0, 0, slope), flat(10, 0, slope), flat(10, 6, slope),
                                   flat(0, 6, slope), flat(0, 0, slope)};
    };
    struct Case {
        const char* what;
        std::vector<Point3> vertices;
        UInt32 edge;
        ObstacleSegment wall;
    };
    const Case cases[] = {
        {"no turning vertex", {{0, 0, 6}, {10, 0, 6}, {20, 0, 6}, {0, 0, 6}}, 0, alongY0},
        {"no plan normal", square(0.0), 1, alongX10},
        {"a plan normal of rounding noise towards the wall", square(1e-9), 1, alongX10},
        {"a fall line along the wall",
         {OnPlane(0, 0), {10, 0, 6}, OnPlane(10, 6), OnPlane(0, 6), OnPlane(0, 0)},
         1,
         alongX10},
        {"a wall segment of no length", square(0.5), 1, noLength},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Falls(c.vertices, c.edge, c.wall)) << c.what;
    // The plane that falls clearly towards the same wall.
    EXPECT_TRUE(Falls(square(0.5), 1, alongX10));
}

} // namespace
