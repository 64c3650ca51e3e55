/*
 * Loads roofs of one or two planes beside walls, classifies the edges and checks the plan
 * vertices, edge statuses and wall segments that come out. Classify turns each wall spec into a
 * four-cornered outline, loads the project and classifies the selection, after which a test reads
 * the results of plane 0. An edge is matched with a wall both in plan and in height, so each case
 * chooses where the face ends and which z range it covers. Where a test loads more than one
 * project, it calls StopAddOn between the loads.
 */
#include "RoofModelFixture.hpp"

#include "ObstacleSegments.hpp"

#include <cmath>

namespace {

using roofmodel_test::Contour;
using roofmodel_test::Json;
using roofmodel_test::OnePlane;
using roofmodel_test::ProjectBuilder;
using roofmodel_test::RoofModelTest;

// z = 3 + 0.5 y: eaves (0, 0)-(10, 0) at 3, gables along x = 10 and x = 0,
// the upper edge (10, 6)-(0, 6) at 6.
const Contour kShed{{0, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0, 6, 6}};

// A wall face along the plan segment from a to b: the outline's first edge,
// the wall lying to its right.
std::vector<Point3> WallAlong(const Point3& a, const Point3& b) {
    // The right-hand normal of (dx, dy) is (dy, -dx), here scaled to 0.3. From (12, 0) to (-2, 0)
    // it is (0, 0.3), so the outline goes on through (-2, 0.3) and (12, 0.3). The points must
    // differ, as their distance is the divisor.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    const double nx = dy / length * 0.3, ny = -dx / length * 0.3;
    return {a, b, {b.x + nx, b.y + ny, 0}, {a.x + nx, a.y + ny, 0}};
}

class WallsTest : public RoofModelTest {
protected:
    struct WallSpec {
        Point3 from, to;
        double bottomOffset, height;
    };

    // Puts one plane and its walls, named W1, W2 and so on, into a new project and classifies it.
    // With arcs set, every wall is marked as curved.
    void Classify(const Contour& plane, const std::vector<WallSpec>& walls, bool arcs = false) {
        ProjectBuilder project;
        project.Roof("R", {OnePlane(plane)});
        int n = 0;
        for (const WallSpec& wall : walls) {
            Json& element = project.Wall("W" + std::to_string(++n), {WallAlong(wall.from, wall.to)},
                                         wall.bottomOffset, wall.height);
            if (arcs) element["arcs"] = true;
        }
        Load(project);
        Select();
        // A fatal failure here returns from Classify only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(ReadAndClassify()) << ::testing::PrintToString(ReportTexts());
    }

    // Drops z and keeps the repeated first vertex that closes the ring, so a plane of four corners
    // gives five points. The tests compare these points exactly, without a tolerance.
    std::vector<std::pair<double, double>> PlanVertices() const {
        std::vector<std::pair<double, double>> points;
        for (const Point3& p : Vertices(0))
            points.emplace_back(p.x, p.y);
        return points;
    }
};

TEST_F(WallsTest, WithoutWallsNothingChanges) {
    Classify(kShed, {});
    // One status per vertex: eaves, gable, upper edge, gable, and 65535 at the repeated closing
    // vertex.
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, 12, 21, 65535}));
    EXPECT_EQ(wallSegmentCount, 0u);
}

TEST_F(WallsTest, HorizontalEdgesAlongAWallByHeight) {
    struct Case {
        const char* what;
        double bottomOffset, height;
        UInt16 eaves;
    };
    // The wall covers z from bottomOffset to bottomOffset + height, and the eaves lie at 3. An
    // eaves level with the top or the bottom does not count as within. The rows with 3.0005 and
    // 3.0011 bracket the tolerance at the top: 0.0005 is still level with it, 0.0011 is already
    // below it.
    const Case cases[] = {
        {"within the wall's height", 0.0, 8.0, kStatusEavesFlashing},
        {"at the wall's top", 0.0, 3.0, kStatusEaves},
        {"0.0005 below the wall's top", 0.0, 3.0005, kStatusEaves},
        {"0.0011 below the wall's top", 0.0, 3.0011, kStatusEavesFlashing},
        {"at the wall's bottom", 3.0, 2.0, kStatusEaves},
        {"both ends above the top", 0.0, 2.0, kStatusEaves},
        {"both ends below the bottom", 4.0, 2.0, kStatusEaves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Classify(kShed, {{{12, 0, 0}, {-2, 0, 0}, c.bottomOffset, c.height}});
        EXPECT_EQ(Statuses(0), (std::vector<UInt16>{c.eaves, 21, 12, 21, 65535}));
        StopAddOn();
    }
    // The upper edge of a shed against a wall.
    Classify(kShed, {{{-1, 6, 0}, {11, 6, 0}, 0.0, 9.0}});
    // The upper edge at 6 lies within 0 to 9; the gables only touch the wall at their ends and
    // stay 21.
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, kStatusShedRidgeFlashing, 21, 65535}));
}

TEST_F(WallsTest, AnEdgeLongerThanTheWallIsCutAtBothEndsOfTheFace) {
    // The face is given in both directions, yet the expected ring is the same: the cuts follow the
    // edge's own direction, 3 before 7.
    for (const auto& [from, to] : {std::pair<Point3, Point3>{{7, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {7, 0, 0}}}) {
        SCOPED_TRACE(from.x);
        Classify(kShed, {{from, to, 0.0, 8.0}});
        EXPECT_EQ(PlanVertices(), (std::vector<std::pair<double, double>>{
                                      {0, 0}, {3, 0}, {7, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}));
        EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 131, 11, 21, 12, 21, 65535}));
        // The inserted vertex takes its height from the edge, not from the wall.
        EXPECT_NEAR((*Plane(0).vertices)[1].z, 3.0, 1e-12);
        StopAddOn();
    }
}

TEST_F(WallsTest, WallEndsAtAnEdgeEndAddNoVertexButPartialOverlapsInsertTheirEnd) {
    // The wall starts 0.0005 from the corner (0, 0), which counts as the corner itself, so only
    // its other end at 7 becomes a vertex.
    Classify(kShed, {{{0.0005, 0, 0}, {7, 0, 0}, 0.0, 8.0}});
    EXPECT_EQ(PlanVertices(),
              (std::vector<std::pair<double, double>>{{0, 0}, {7, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}));
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{131, 11, 21, 12, 21, 65535}));
    StopAddOn();

    // At the far end of the edge the same distance of 0.0005 does give a vertex, and the last
    // piece runs from 9.9995 to 10.
    Classify(kShed, {{{-3, 0, 0}, {9.9995, 0, 0}, 0.0, 8.0}});
    EXPECT_EQ(PlanVertices(), (std::vector<std::pair<double, double>>{
                                  {0, 0}, {9.9995, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}));
    EXPECT_EQ((*Plane(0).edgeStatus)[0], kStatusEavesFlashing);
}

TEST_F(WallsTest, SlopedEdgesAreCutAtTheWallsHeights) {
    struct Case {
        const char* what;
        double bottomOffset, height;
        std::vector<double> ys;       // of the gable's vertices from (10, 0) on
        std::vector<UInt16> statuses; // of the gable's pieces
    };
    // On the gable z = 3 + 0.5 y, so a height h is reached at y = 2 (h - 3): a top of 4.5 cuts at
    // y = 3, and a wall from 4 to 5 cuts at 2 and 4. A top of 6 is met only at the gable's end and
    // cuts nothing.
    const Case cases[] = {
        {"rising through the top", 0.0, 4.5, {0, 3, 6}, {141, 21}},
        {"from below the bottom to above the top", 4.0, 1.0, {0, 2, 4, 6}, {21, 141, 21}},
        {"from inside to the top", 0.0, 6.0, {0, 6}, {141}},
        {"wholly above the top", 0.0, 2.0, {0, 6}, {21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Classify(kShed, {{{10, -1, 0}, {10, 7, 0}, c.bottomOffset, c.height}});
        const std::vector<Point3> v = Vertices(0);
        const std::vector<UInt16> s = Statuses(0);
        // Besides the gable's own vertices the ring has (0, 0), (0, 6) and the closing (0, 0),
        // hence 3 more. The gable starts at index 1.
        ASSERT_EQ(v.size(), 3 + c.ys.size());
        for (size_t k = 0; k < c.ys.size(); ++k) {
            EXPECT_EQ(v[1 + k].x, 10.0);
            EXPECT_NEAR(v[1 + k].y, c.ys[k], 1e-9);
            EXPECT_NEAR(v[1 + k].z, 3.0 + 0.5 * c.ys[k], 1e-9);
        }
        for (size_t k = 0; k < c.statuses.size(); ++k)
            EXPECT_EQ(s[1 + k], c.statuses[k]) << "piece " << k;
        StopAddOn();
    }
    // Running down from the wall's top to below its bottom.
    Classify(kShed, {{{0, 7, 0}, {0, -1, 0}, 4.0, 2.0}});
    // The wall covers 4 to 6. The edge starts at z 6, level with the top, and passes the bottom at
    // y = 2, so there is a single cut and only the upper piece lies along the wall.
    EXPECT_EQ(PlanVertices(),
              (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 2}, {0, 0}}));
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, 12, 141, 21, 65535}));
}

TEST_F(WallsTest, TheSlopedEdgeDecisionTellsWhetherThePlaneFallsTowardsTheWall) {
    // The sloped edge from (10, 0) to (8, 6) along a wall to its right.
    const WallSpec wall{{10.5, -1.5, 0}, {7.5, 7.5, 0}, 0.0, 10.0};
    Classify({{0, 0, 6}, {10, 0, 6}, {8, 6, 3}, {0, 6, 3}}, {wall}); // falls towards +y, to the wall
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{12, kStatusSlopedFlashingFalling, 11, 21, 65535}));
    StopAddOn();
    Classify({{0, 0, 3}, {10, 0, 3}, {8, 6, 6}, {0, 6, 6}}, {wall}); // falls away from it
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, kStatusSlopedFlashing, 12, 21, 65535}));
    StopAddOn();
    // The same edge as the ring's last: its turning vertex is the ring's second.
    Classify({{8, 6, 3}, {0, 6, 3}, {0, 0, 6}, {10, 0, 6}}, {wall});
    // These are the statuses of the first plane turned by two places, as the ring now starts at
    // its third vertex.
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, 12, kStatusSlopedFlashingFalling, 65535}));
}

TEST_F(WallsTest, AtAReflexCornerTheReferencePointIsTheEdgesStartOnTheWall) {
    // The edge from (0, 0) to (4, 4) turns right into (8, 4): the reference
    // point is its start, on the wall's line, so X is that point and the
    // crossing angle 0; only a fall angle below 0.2 gives 142.
    const WallSpec wall{{-1, -1, 0}, {5, 5, 0}, -20.0, 40.0};
    struct Case {
        double fallAngle;
        UInt16 status;
    };
    // Along the normal (1, -1) both falls have a positive part, 1 at angle 0 and about 0.66 at
    // 0.3, so the side alone would not tell the two cases apart.
    for (const Case& c : {Case{0.0, kStatusSlopedFlashingFalling}, Case{0.3, kStatusSlopedFlashing}}) {
        SCOPED_TRACE(c.fallAngle);
        // A plane of slope 0.5 falling in the direction of fallAngle from 10 at the origin; at
        // angle 0 the point (4, 4) lies at 8. The wall's range of -20 to 20 holds the whole edge,
        // so height plays no part.
        auto z = [&](double x, double y) {
            return 10.0 - 0.5 * (x * std::cos(c.fallAngle) + y * std::sin(c.fallAngle));
        };
        Classify({{0, 0, z(0, 0)}, {4, 4, z(4, 4)}, {8, 4, z(8, 4)}, {8, 8, z(8, 8)}, {0, 8, z(0, 8)}},
                 {wall});
        EXPECT_EQ(Statuses(0)[0], c.status);
        StopAddOn();
    }
}

TEST_F(WallsTest, SharedEdgesAndCurvedWallsAreLeftAlone) {
    ProjectBuilder project;
    project.Roof("R", {OnePlane({{0, 0, 3}, {10, 0, 3}, {10, 4, 5}, {0, 4, 5}}),
                       OnePlane({{0, 8, 3}, {0, 4, 5}, {10, 4, 5}, {10, 8, 3}})});
    project.Wall("W", {WallAlong({-1, 4, 0}, {11, 4, 0})}, 0.0, 10.0);
    Load(project);
    Select();
    ASSERT_TRUE(ReadAndClassify());
    // The ridge counts twice, once in each plane that shares it, although the wall runs along it
    // and covers its height of 5.
    EXPECT_EQ(CountStatus(kStatusRidge), 2);
    EXPECT_EQ(Plane(0).vertexCount, 5u);
    StopAddOn();

    // The same wall as in the first height case, where it turns the eaves into flashing; marked as
    // curved it yields no segments.
    Classify(kShed, {{{12, 0, 0}, {-2, 0, 0}, 0.0, 8.0}}, true);
    EXPECT_EQ(wallSegmentCount, 0u);
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, 12, 21, 65535}));
}

TEST_F(WallsTest, WallSegmentsTakeTheirStorysLevel) {
    ProjectBuilder project;
    project.root["stories"] = Json::parse(R"([{"index": -1, "level": -2.5}, {"index": 0, "level": 0.5}])");
    project.Roof("R", {OnePlane(kShed)});
    // W1 stands on the story at -2.5, so it spans -2.5 + 0.25 = -2.25 to 0.75. W2 names no story
    // and is expected on the one at 0.5, spanning 0.75 to 3.75.
    Json& below = project.Wall("W1", {WallAlong({12, 0, 0}, {-2, 0, 0})}, 0.25, 3.0);
    below["story"] = -1;
    project.Wall("W2", {WallAlong({10, -1, 0}, {10, 7, 0})}, 0.25, 3.0);
    Load(project);
    Select();
    ASSERT_TRUE(ReadAndClassify());
    // Two outlines of four edges each: segments 0 to 3 belong to W1 and 4 to 7 to W2.
    ASSERT_EQ(wallSegmentCount, 8u);
    EXPECT_DOUBLE_EQ((*wallSegments)[0].zBottom, -2.25);
    EXPECT_DOUBLE_EQ((*wallSegments)[0].zTop, 0.75);
    EXPECT_DOUBLE_EQ((*wallSegments)[4].zBottom, 0.75);
    EXPECT_DOUBLE_EQ((*wallSegments)[4].zTop, 3.75);
    // Each contour's closing edge is a segment too.
    EXPECT_EQ((*wallSegments)[3].x1, 12.0);
    // The fourth corner of W1 is (12, 0.3), so y1 = 0 shows that the segment ends at the first
    // corner.
    EXPECT_EQ((*wallSegments)[3].y1, 0.0);
    EXPECT_EQ(Statuses(0)[0], kStatusEaves); // the eaves at 3 are above W1
}

} // namespace
