/*
 * Checks how roof planes with a common edge come into one group, and how a neighbour's corners are
 * inserted into the edge they lie on. Each test reads one roof with LoadPlanes, connects planes
 * singly or in table order, then compares group ids, vertex counts or plan points.
 * ConnectRoofPlane changes the fixture's tables in place, so a later call works on the groups left
 * by earlier ones. Group id 0 marks a plane not connected yet.
 */
#include "RoofModelFixture.hpp"

#include "EdgeClassification.hpp"

namespace {

using roofmodel_test::Contour;
using roofmodel_test::OnePlane;
using roofmodel_test::ProjectBuilder;
using roofmodel_test::RoofModelTest;

Contour Rectangle(double x0, double y0, double x1, double y1, double z = 3.0) {
    return Contour{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

class PlaneConnectionTest : public RoofModelTest {
protected:
    // One roof whose planes are the table, in this order.
    void LoadPlanes(const std::vector<std::vector<Contour>>& planes) {
        ProjectBuilder project;
        project.Roof("R", planes);
        Load(project);
        ASSERT_EQ(ReadRoof("R"), NoError);
        ASSERT_EQ(roofPlaneCount, planes.size());
    }

    void ConnectAll() {
        for (UInt32 p = 0; p < roofPlaneCount; ++p)
            ConnectRoofPlane(p);
    }

    std::vector<UInt32> Groups() const {
        std::vector<UInt32> groups;
        for (UInt32 p = 0; p < roofPlaneCount; ++p)
            groups.push_back(Plane(p).groupId);
        return groups;
    }

    std::vector<std::pair<double, double>> PlanVertices(UInt32 plane) const {
        std::vector<std::pair<double, double>> points;
        for (const Point3& p : Vertices(plane))
            points.emplace_back(p.x, p.y);
        return points;
    }
};

TEST_F(PlaneConnectionTest, TheTwoPlanesOfAGableShareOneGroup) {
    LoadPlanes({OnePlane({{0, 0, 3}, {10, 0, 3}, {10, 4, 5}, {0, 4, 5}}),
                OnePlane({{0, 8, 3}, {0, 4, 5}, {10, 4, 5}, {10, 8, 3}})});
    ConnectAll();
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 1}));
    EXPECT_EQ(roofGroupCount, 1u);
    // Four corners and the closing repeat: the ridge from (0, 4) to (10, 4) matches end to end, so
    // no corner is inserted.
    EXPECT_EQ(Plane(0).vertexCount, 5u);
    EXPECT_EQ(Plane(1).vertexCount, 5u);
}

TEST_F(PlaneConnectionTest, APlaneBetweenTwoOthersMergesTheirGroups) {
    // A and B don't touch; C, last in the table, shares an edge with each.
    LoadPlanes({OnePlane(Rectangle(0, 0, 10, 10)), OnePlane(Rectangle(20, 0, 30, 10)),
                OnePlane(Rectangle(10, 0, 20, 10))});
    ConnectRoofPlane(0);
    // C meets A at x = 10 and joins group 1 at once; B meets only C and stays at 0 until its own
    // call.
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 0, 1}));
    ConnectRoofPlane(1);
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 1, 1}));
    ConnectRoofPlane(2);
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 1, 1}));
    // The counter ends above the number of groups left, because merging groups does not lower it.
    EXPECT_EQ(roofGroupCount, 2u);
}

TEST_F(PlaneConnectionTest, AShorterNeighbourEdgeInsideAnEdgeGivesItsFarCornerFirst) {
    // B's top edge runs from (6, 0) to (3, 0) inside A's edge from (0, 0) to (10, 0).
    const Contour b{{3, 0, 3}, {3, -4, 3}, {6, -4, 3}, {6, 0, 3}};
    struct Case {
        const char* what;
        Contour a;
        std::vector<std::pair<double, double>> expected;
    };
    const Case cases[] = {
        {"as the first edge of the plane",
         Rectangle(0, 0, 10, 5),
         {{0, 0}, {3, 0}, {6, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}},
        {"as a later edge",
         {{0, 5, 3}, {0, 0, 3}, {10, 0, 3}, {10, 5, 3}},
         {{0, 5}, {0, 0}, {3, 0}, {6, 0}, {10, 0}, {10, 5}, {0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadPlanes({OnePlane(c.a), OnePlane(b)});
        ConnectRoofPlane(0);
        EXPECT_EQ(PlanVertices(0), c.expected);
        EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 1}));
        // The inserted corners carry the split edge's codes and plane coordinates along it.
        const RoofPlane& a = Plane(0);
        // The index of the inserted vertex (3, 0): 1 in the first case, 2 in the second. The split
        // edge starts at at - 1 and ends at at + 2. Its corners lie 3 and 6 along a length of 10,
        // hence 0.3 and 0.6 below.
        const int at = EdgeIndex(0, {3, 0, 3}, {6, 0, 3});
        ASSERT_GE(at, 1);
        const PlaneCoord before = (*a.planeCoords)[at - 1];
        const PlaneCoord after = (*a.planeCoords)[at + 2];
        EXPECT_NEAR((*a.planeCoords)[at].u, before.u + 0.3 * (after.u - before.u), 1e-9);
        EXPECT_NEAR((*a.planeCoords)[at + 1].u, before.u + 0.6 * (after.u - before.u), 1e-9);
        StopAddOn();
    }
}

TEST_F(PlaneConnectionTest, ACornerIsInsertedAt0005FromTheEndButNotAt0001) {
    struct Case {
        double corner;
        size_t vertices;
    };
    // The neighbour's corner lies 0.005 or 0.001 before A's end at x = 10; only the first adds a
    // vertex to the closed ring's five.
    for (const Case& c : {Case{9.995, 6}, Case{9.999, 5}}) {
        SCOPED_TRACE(c.corner);
        LoadPlanes({OnePlane(Rectangle(0, 0, 10, 5)),
                    OnePlane({{c.corner, 0, 3}, {c.corner, -3, 3}, {14, -3, 3}, {14, 0, 3}})});
        ConnectRoofPlane(0);
        EXPECT_EQ(Plane(0).vertexCount, c.vertices);
        StopAddOn();
    }
}

TEST_F(PlaneConnectionTest, AnEdgeOnTheSameLineBeyondTheEndSharesNothing) {
    LoadPlanes(
        {OnePlane(Rectangle(0, 0, 10, 5)), OnePlane({{11, 0, 3}, {11, -3, 3}, {14, -3, 3}, {14, 0, 3}})});
    ConnectAll();
    // A plane without a neighbour still gets a group of its own.
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 2}));
    EXPECT_EQ(Plane(0).vertexCount, 5u);
}

TEST_F(PlaneConnectionTest, TheStepToTheNextRingIsNoEdgeButTheOthersRingClosingPairsAreCompared) {
    // A's step from its outer ring's closing vertex (0, 0) to its hole's first vertex (2, 2).
    const Contour hole{{2, 2, 3}, {2, 4, 3}, {4, 4, 3}, {4, 2, 3}};
    LoadPlanes({OnePlane(Rectangle(0, 0, 10, 10), {hole}), OnePlane({{0, 0, 3}, {2, 2, 3}, {-1, 3, 3}})});
    // (0, 0) and (2, 2) follow each other in A's vertex list, but the call for A passes over that
    // pair.
    ConnectRoofPlane(0);
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 0}));
    // B's real edge from (0, 0) to (2, 2) is compared with A's step as well, so the result depends
    // on which plane is being connected.
    ConnectRoofPlane(1);
    EXPECT_EQ(Groups(), (std::vector<UInt32>{1, 1}));
}

} // namespace
