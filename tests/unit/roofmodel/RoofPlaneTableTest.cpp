/*
 * Exercises the roof-plane table by itself: freeing it, inserting a vertex slot and comparing
 * edges. Planes are written straight into the table, with values derived from each entry's index,
 * so an entry that moved or was copied shows where it came from. Where leaks are checked, the
 * add-on is stopped first, so that its own memory is gone before the count.
 */
#include "RoofModelFixture.hpp"

#include "HostArrays.hpp"

namespace {

using roofmodel_test::RoofModelTest;

class RoofPlaneTableTest : public RoofModelTest {
protected:
    void SetUp() override { StartAddOn(); }

    // A plane whose vertex k is (k, 10 k, 0.5 k) and whose other entries are k.
    UInt32 AddPlane(UInt32 count) {
        RoofPlane record{};
        // The count is set before the allocation, which gets nothing but the record to size the
        // arrays by.
        record.vertexCount = count;
        EXPECT_TRUE(AllocateRoofPlaneArrays(record));
        for (UInt32 k = 0; k < count; ++k) {
            (*record.vertices)[k] = Point3{double(k), 10.0 * k, 0.5 * k};
            (*record.edgeStatus)[k] = static_cast<UInt16>(k);
            (*record.edgeSubKind)[k] = static_cast<UInt16>(100 + k);
            (*record.planeCoords)[k] = PlaneCoord{double(k), -double(k)};
        }
        EXPECT_TRUE(AppendRoofPlane(record));
        return roofPlaneCount - 1;
    }
};

TEST_F(RoofPlaneTableTest, FreeingAnEmptyTableLeavesItsCountsAsTheyAre) {
    selectedRoofCount = 3;
    roofGroupCount = 7;
    FreeRoofPlanes();
    EXPECT_EQ(selectedRoofCount, 3u);
    EXPECT_EQ(roofGroupCount, 7u);
    // Freeing an empty table doesn't reset these counts, so they are put back by hand.
    selectedRoofCount = 0;
    roofGroupCount = 0;
}

TEST_F(RoofPlaneTableTest, FreeingAFilledTableReleasesEverythingAndResetsTheCounts) {
    AddPlane(4);
    AddPlane(6);
    selectedRoofCount = 1;
    roofGroupCount = 2;
    FreeRoofPlanes();
    EXPECT_EQ(roofPlaneCount, 0u);
    EXPECT_EQ(selectedRoofCount, 0u);
    EXPECT_EQ(roofGroupCount, 0u);
    EXPECT_EQ(roofPlanes, nullptr);
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(RoofPlaneTableTest, InsertedSlotKeepsACopyAndTheLaterEntriesMoveUp) {
    const UInt32 plane = AddPlane(5);
    // Slot 3 is doubled: old entry 3 stays and also appears at 4, and old entry 4 moves to 5. The
    // arrays checked below must shift together, or a vertex would lose its status or coordinates.
    ASSERT_TRUE(InsertRoofVertex(plane, 3));
    ASSERT_EQ(Plane(plane).vertexCount, 6u);
    EXPECT_EQ(Statuses(plane), (std::vector<UInt16>{0, 1, 2, 3, 3, 4}));
    EXPECT_EQ(SubKinds(plane), (std::vector<UInt16>{100, 101, 102, 103, 103, 104}));
    EXPECT_EQ((*Plane(plane).vertices)[3].y, 30.0);
    EXPECT_EQ((*Plane(plane).vertices)[4].y, 30.0);
    EXPECT_EQ((*Plane(plane).vertices)[5].y, 40.0);
    EXPECT_EQ((*Plane(plane).planeCoords)[5].u, 4.0);
}

TEST_F(RoofPlaneTableTest, AnInsertionThatCantGrowTheArraysLeavesThePlaneAsItWas) {
    const UInt32 plane = AddPlane(5);
    standin::FailCall("BMReallocHandle", APIERR_MEMFULL, 3); // the third of the five arrays
    // Two arrays have already been reallocated when the third fails, so the count may go up only
    // after the last one has succeeded.
    EXPECT_FALSE(InsertRoofVertex(plane, 2));
    standin::ClearFaults();
    EXPECT_EQ(Plane(plane).vertexCount, 5u);
    EXPECT_EQ(Statuses(plane), (std::vector<UInt16>{0, 1, 2, 3, 4}));
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(RoofPlaneTableTest, EdgesMatchByTheirEndsInEitherDirection) {
    const UInt32 a = AddPlane(4);
    const UInt32 b = AddPlane(4);
    RoofPlane& other = RoofPlaneAt(b);
    struct Case {
        const char* what;
        Point3 start, end;
        UInt32 edgeOfA;
        bool matches;
    };
    // Edge 1 of A runs from (1, 10, 0.5) to (2, 20, 1); edge 3 from the last vertex to the first.
    const Case cases[] = {
        {"the same edge", {1, 10, 0.5}, {2, 20, 1.0}, 1, true},
        {"reversed", {2, 20, 1.0}, {1, 10, 0.5}, 1, true},
        {"0.005 off in z", {1, 10, 0.505}, {2, 20, 0.995}, 1, true},
        {"0.01 off in z", {1, 10, 0.51}, {2, 20, 1.0}, 1, false},
        {"the last edge closes on the first vertex", {3, 30, 1.5}, {0, 0, 0}, 3, true},
    };
    // Each case overwrites the first two vertices of B, which form its edge 0. The z cases bracket
    // the tolerance: 0.005 off at both ends still matches, 0.01 off at one end doesn't.
    for (const Case& c : cases) {
        (*other.vertices)[0] = c.start;
        (*other.vertices)[1] = c.end;
        EXPECT_EQ(RoofEdgesMatch(a, c.edgeOfA, b, 0), c.matches) << c.what;
    }
    EXPECT_TRUE(RoofEdgesMatch(a, 2, a, 2));
}

} // namespace
