#include "RoofModelFixture.hpp"

#include "ObstacleSegments.hpp"

namespace {

using roofmodel_test::Contour;
using roofmodel_test::Json;
using roofmodel_test::OnePlane;
using roofmodel_test::ProjectBuilder;
using roofmodel_test::RoofModelTest;

Contour Shed(double base) {
    return {{0, 0, base}, {10, 0, base}, {10, 6, base + 3}, {0, 6, base + 3}};
}

class FillsTest : public RoofModelTest {
protected:
    void Classify(const std::vector<std::vector<Contour>>& planes,
                  const std::vector<std::vector<Point3>>& fill, const std::vector<Point3>& wall = {}) {
        ProjectBuilder project;
        project.Roof("R", planes);
        if (!wall.empty()) project.Wall("W", {wall}, 0.0, 4.5);
        if (!fill.empty()) project.Fill("F", fill);
        Load(project);
        Select();
        ASSERT_TRUE(ReadAndClassify()) << ::testing::PrintToString(ReportTexts());
    }
};

TEST_F(FillsTest, EdgesAlongAFillBecomeFlashingsAtAnyHeight) {
    for (double base : {-50.0, 3.0, 300.0}) {
        SCOPED_TRACE(base);
        // The fill's outline runs along the eaves and the gable at x = 10.
        Classify({OnePlane(Shed(base))},
                 {{{-2, 0, 0}, {12, 0, 0}, {12, -3, 0}, {10, -3, 0}, {10, 8, 0}, {-2, 8, 0}}});
        EXPECT_EQ(Statuses(0), (std::vector<UInt16>{131, 141, 12, 21, 65535}));
        EXPECT_EQ(fillSegmentCount, 6u);
        EXPECT_EQ((*fillSegments)[0].zBottom, -1e11);
        EXPECT_EQ((*fillSegments)[0].zTop, 1e11);
        StopAddOn();
    }
    Classify({OnePlane(Shed(3))}, {});
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 21, 12, 21, 65535}));
}

TEST_F(FillsTest, AnEdgeLongerThanTheOutlineIsCutAtItsCorners) {
    Classify({OnePlane(Shed(3))}, {{{3, -1, 0}, {3, 0, 0}, {7, 0, 0}, {7, -1, 0}}});
    ASSERT_EQ(Plane(0).vertexCount, 7u);
    EXPECT_EQ((*Plane(0).vertices)[1].x, 3.0);
    EXPECT_EQ((*Plane(0).vertices)[2].x, 7.0);
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 131, 11, 21, 12, 21, 65535}));
}

TEST_F(FillsTest, AChimneyMarksEveryEdgeOfItsOpening) {
    auto z = [](double y) { return 3.0 + 0.5 * y; };
    const Contour opening{{2, 2, z(2)}, {2, 3, z(3)}, {4, 3, z(3)}, {4, 2, z(2)}};
    Classify({OnePlane(Shed(3), {opening})}, {{{2, 2, 0}, {4, 2, 0}, {4, 3, 0}, {2, 3, 0}}});
    EXPECT_EQ(StatusOf(0, {4, 2, z(2)}, {2, 2, z(2)}), kStatusHoleLowerFlashing);
    EXPECT_EQ(StatusOf(0, {2, 3, z(3)}, {4, 3, z(3)}), kStatusHoleUpperFlashing);
    EXPECT_EQ(CountStatus(kStatusHoleSlopedFlashing) + CountStatus(kStatusHoleSlopedFlashingFalling), 2);
    EXPECT_EQ(CountStatus(kStatusHoleSloped), 0);
    // The sub-kinds stay those of the classification.
    EXPECT_EQ(SubKindOf(0, {4, 2, z(2)}, {2, 2, z(2)}), kSubKindHoleLower);
}

TEST_F(FillsTest, AFillsHoleContourCountsButNoSegmentJoinsTwoContours) {
    // Contour 1 ends at (20, 20); contour 2 starts at (10, 0): no segment between them.
    Classify({OnePlane(Shed(3))}, {{{20, 10, 0}, {30, 10, 0}, {30, 20, 0}, {20, 20, 0}},
                                   {{10, 0, 0}, {10, 6, 0}, {11, 6, 0}, {11, 0, 0}}});
    EXPECT_EQ(fillSegmentCount, 8u);
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 141, 12, 21, 65535}));
}

TEST_F(FillsTest, AFillMarksWhatTheWallsLeftFree) {
    // The wall (top 4.5) marks the gable's lower piece; the fill along the
    // same line marks the upper piece, which the wall cut off.
    const std::vector<Point3> wall{{10, -1, 0}, {10, 7, 0}, {10.3, 7, 0}, {10.3, -1, 0}};
    Classify({OnePlane(Shed(3))}, {}, wall);
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 141, 21, 12, 21, 65535}));
    StopAddOn();
    Classify({OnePlane(Shed(3))}, {{{10, -1, 0}, {10, 7, 0}, {12, 7, 0}, {12, -1, 0}}}, wall);
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 141, 141, 12, 21, 65535}));
}

TEST_F(FillsTest, AnEdgePieceThatAWallMarkedIsNotCutOrMarkedAgain) {
    // The wall marks the eaves from 3 to 7; the fill's outline from 5 to 12
    // along the eaves would cut that piece at 5 if it were still free.
    const std::vector<Point3> wall{{3, -0.3, 0}, {7, -0.3, 0}, {7, 0, 0}, {3, 0, 0}};
    Classify({OnePlane(Shed(3))}, {{{5, 0, 0}, {12, 0, 0}, {12, -2, 0}, {5, -2, 0}}}, wall);
    std::vector<double> xs;
    for (const Point3& p : Vertices(0))
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 3, 7, 10, 10, 0, 0}));
    EXPECT_EQ(Statuses(0), (std::vector<UInt16>{11, 131, 131, 21, 12, 21, 65535}));
}

} // namespace
