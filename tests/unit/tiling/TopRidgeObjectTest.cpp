// Top-ridge objects: one per ridge or hip edge however many planes share it,
// laid from the lower end, with an end condition at each end.
#include "TileObjectFixture.hpp"
#include "TileObjects.hpp"

#include <cmath>

namespace tileobjects_test {
namespace {

class TopRidgeObjectTest : public TileObjectTest {
protected:
    // Planes go in table order, so a shared edge is placed from the first plane that holds it and
    // is already recorded when the second one's turn comes.
    void PlaceAll() {
        for (UInt32 p = 0; p < roofPlaneCount; ++p)
            RoofPlaceOne(p);
    }
    // The GUID of the top-ridge object on the edge from a to b, expected on
    // every plane that holds the edge.
    API_Guid GuidOnEveryCopy(const Point3& a, const Point3& b) {
        // Coordinates are compared exactly and in both directions, since the neighbour lists a
        // shared edge from its other end. The edge must be held by two planes, or the count at the
        // end fails.
        API_Guid found = GS::NULLGuid;
        int copies = 0;
        // Writing e + 1 < vertexCount keeps the last vertex from starting an edge and also holds
        // for a plane without vertices, where vertexCount - 1 would wrap.
        for (UInt32 p = 0; p < roofPlaneCount; ++p)
            for (UInt32 e = 0; e + 1 < Plane(p).vertexCount; ++e) {
                const Point3& s = (*Plane(p).vertices)[e];
                const Point3& t = (*Plane(p).vertices)[e + 1];
                auto same = [](const Point3& u, const Point3& v) {
                    return u.x == v.x && u.y == v.y && u.z == v.z;
                };
                if (!((same(s, a) && same(t, b)) || (same(s, b) && same(t, a)))) continue;
                if (copies++ == 0) found = RidgeGuid(p, e);
                EXPECT_EQ(RidgeGuid(p, e), found) << "plane " << p << " edge " << e;
            }
        EXPECT_EQ(copies, 2);
        return found;
    }
};

TEST_F(TopRidgeObjectTest, AGableRidgeGetsOneObjectRecordedInBothPlanes) {
    AddPlanes(GableRoof());
    PlaceAll();
    ASSERT_EQ(Objects(kTopRidgeGuid).size(), 1u);
    const host::ElementRecord& ridge = *Objects(kTopRidgeGuid)[0];
    EXPECT_EQ(GuidOnEveryCopy({10, 4, 3}, {0, 4, 3}), ridge.element.header.guid);
    for (UInt32 e : {0u, 1u, 3u, 4u})
        EXPECT_EQ(RidgeGuid(0, e), GS::NULLGuid) << e;

    // Equal heights: it stands at the edge's start, turned toward -x.
    const API_ObjectType& placed = ridge.element.object;
    EXPECT_EQ(placed.pos.x, 10.0);
    EXPECT_EQ(placed.pos.y, 4.0);
    // The level is the edge's height less the plane's ridgeBaseLevel: 3 - (-0.001) = 3.001.
    EXPECT_DOUBLE_EQ(placed.level, 3.001);
    EXPECT_DOUBLE_EQ(placed.angle, kPi);
    EXPECT_EQ(placed.xRatio, 10.0);
    EXPECT_FALSE(placed.reflected);
    EXPECT_TRUE(placed.useXYFixSize);
    EXPECT_EQ(ridge.element.header.layer, 3);
    EXPECT_EQ(ridge.element.header.floorInd, 1);
    EXPECT_EQ(ridge.elementIdText, "Vardel_Topridge");

    // Condition 1 at both ends: the ridge stops at the gable and no other ridge or hip goes on
    // from there.
    EXPECT_EQ(Number(ridge, "stat1"), 1.0);
    EXPECT_EQ(Number(ridge, "stat2"), 1.0);
    EXPECT_DOUBLE_EQ(Number(ridge, "alpha"), kPi);
    EXPECT_EQ(Number(ridge, "ZZYZX"), 0.0);
    EXPECT_EQ(Text(ridge, "gcstyp"), "G5");
    EXPECT_EQ(Text(ridge, "fam"), "T1");
    EXPECT_EQ(Text(ridge, "gcolor"), "GC6");
    EXPECT_EQ(Text(ridge, "typ"), "L4");
    EXPECT_EQ(Number(ridge, "ratart"), 1.5);
    EXPECT_EQ(Number(ridge, "pen1"), 7.0);
    // Not written when placed: the part's values.
    EXPECT_EQ(Number(ridge, "tile_x"), 0.3);
    // The tile settings hold 0.33 for tile_x and F7 for folia, so a setting copied into the ridge
    // would show in one of these two checks.
    EXPECT_EQ(Text(ridge, "folia"), "");
    EXPECT_EQ(PlacedScriptRuns(), std::vector<API_Guid>{ridge.element.header.guid});
    EXPECT_TRUE(standin::Alerts().empty());
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

TEST_F(TopRidgeObjectTest, AHippedRoofJoinsRidgeAndHipsAtTheRidgeEnds) {
    AddPlanes(HippedRoof());
    PlaceAll();
    // Each of the five edges is held by two planes, so ten records must lead to five objects.
    ASSERT_EQ(Objects(kTopRidgeGuid).size(), 5u);
    const host::ElementRecord& ridge = Object(GuidOnEveryCopy({7, 3, 3}, {3, 3, 3}));
    EXPECT_EQ(Number(ridge, "stat1"), 3.0);
    EXPECT_EQ(Number(ridge, "stat2"), 3.0);
    const struct {
        Point3 foot;
        Point3 top;
    } hips[] = {
        {{10, 0, 0}, {7, 3, 3}}, {{10, 6, 0}, {7, 3, 3}}, {{0, 6, 0}, {3, 3, 3}}, {{0, 0, 0}, {3, 3, 3}}};
    for (const auto& hip : hips) {
        SCOPED_TRACE(hip.foot.x * 10 + hip.foot.y);
        const host::ElementRecord& object = Object(GuidOnEveryCopy(hip.foot, hip.top));
        // stat1 belongs to the end where the object stands, here the free foot at the eaves; stat2
        // belongs to the top, where the hip runs into the ridge.
        EXPECT_EQ(Number(object, "stat1"), 2.0);
        EXPECT_EQ(Number(object, "stat2"), 0.0);
        // The south plane lists its western hip downward, from (3, 3, 3) to (0, 0, 0), and the
        // object still stands at the foot.
        EXPECT_EQ(object.element.object.pos.x, hip.foot.x);
        EXPECT_EQ(object.element.object.pos.y, hip.foot.y);
        EXPECT_EQ(Number(object, "ZZYZX"), 3.0);
        // alpha sets the rise against the run in x alone, not against the length in plan. A rise
        // of 3 with x going from 0 to 3 gives kPi / 4; with x going from 10 to 7 it gives 3 * kPi
        // / 4.
        EXPECT_DOUBLE_EQ(Number(object, "alpha"), hip.top.x > hip.foot.x ? kPi / 4 : 3 * kPi / 4);
        // The length is taken in plan, 3 by 3, and leaves out the rise, with which it would be the
        // root of 27.
        EXPECT_DOUBLE_EQ(object.element.object.xRatio, std::sqrt(18.0));
    }
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

// End condition 3 needs two hips (four records) leaving the end downward,
// at right angles to each other and 135 degrees to the ridge.
TEST_F(TopRidgeObjectTest, ARidgeEndJoinsHipsOnlyWhenTheyMeetItEvenlyAndBelow) {
    // With ridgeStart 2 the ridge lies between x 8 and 2, so a hip runs 2 in x and 3 in y, about
    // 56.3 degrees, and the two hips at an end stand some 112.6 degrees apart, not 90. The row
    // with 3.0 - 1e-9 shows that the smallest drop already counts as downward.
    const struct {
        const char* label;
        double ridgeStart;  // the ridge runs from x = 10 - ridgeStart to ridgeStart at y 3, z 3
        double footHeight;  // of the four hips' feet
        bool eastFromRidge; // the east plane's ring starts at the ridge end
        double expected;
    } cases[] = {
        {"hips at 45 degrees", 3, 0, false, 3},
        {"hips at 56 degrees", 2, 0, false, 0},
        {"hip feet above the ridge", 3, 3.5, false, 0},
        {"hip feet just level", 3, 3.0 - 1e-9, false, 3},
        // A hip's copy right after it in the scan is not kept a second time.
        {"a hip's two copies in a row", 3, 0, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreeRoofPlanes();
        Project().elements.clear();
        std::vector<PlaneSpec> planes = HippedRoof();
        // Vertices at height 0 are the hips' feet; the others are the ridge ends, which move in x
        // according to their side of the middle at x 5.
        for (PlaneSpec& plane : planes)
            for (Point3& v : plane.vertices) {
                if (v.z == 0)
                    v.z = c.footHeight;
                else
                    v.x = v.x > 5 ? 10 - c.ridgeStart : c.ridgeStart;
            }
        // At the ridge end (7, 3, 3) the table normally gives the hips to feet (10, 0), (10, 6),
        // (10, 0), (10, 6) in turn. With this ring the order is (10, 0), (10, 0), (10, 6), (10,
        // 6), so the first hip's copies follow each other.
        if (c.eastFromRidge) {
            planes[1].vertices = {{7, 3, 3}, {10, 0, 0}, {10, 6, 0}, {7, 3, 3}};
            planes[1].statuses = {41, 11, 41, 65535};
        }
        AddPlanes(planes);
        // Placing the south plane is enough: the end conditions come from the edges in the table,
        // whether or not the other planes have been placed.
        RoofPlaceOne(0);
        const API_Guid ridge = RidgeGuid(0, 2);
        ASSERT_NE(ridge, GS::NULLGuid);
        EXPECT_EQ(Number(Object(ridge), "stat1"), c.expected);
        EXPECT_EQ(Number(Object(ridge), "stat2"), c.expected);
    }
}

TEST_F(TopRidgeObjectTest, ARidgeSplitAtANodeJoinsItsTwoHalvesThere) {
    std::vector<PlaneSpec> gable = GableRoof();
    // The node at (5, 4, 3) cuts the ridge into edges 2 and 3 in both planes, listed from east to
    // west here and from west to east in the north plane.
    gable[0].vertices = {{0, 0, 0}, {10, 0, 0}, {10, 4, 3}, {5, 4, 3}, {0, 4, 3}, {0, 0, 0}};
    gable[0].statuses = {11, 21, 31, 31, 21, 65535};
    gable[1].vertices = {{10, 8, 0}, {0, 8, 0}, {0, 4, 3}, {5, 4, 3}, {10, 4, 3}, {10, 8, 0}};
    gable[1].statuses = {11, 21, 31, 31, 21, 65535};
    AddPlanes(gable);
    PlaceAll();
    ASSERT_EQ(Objects(kTopRidgeGuid).size(), 2u);
    // Both halves are level, so each stands at the start of the south plane's copy, its eastern
    // end, and stat1 speaks for that end.
    const host::ElementRecord& east = Object(GuidOnEveryCopy({10, 4, 3}, {5, 4, 3}));
    const host::ElementRecord& west = Object(GuidOnEveryCopy({5, 4, 3}, {0, 4, 3}));
    EXPECT_EQ(Number(east, "stat1"), 1.0); // at (10, 4, 3)
    EXPECT_EQ(Number(east, "stat2"), 0.0);
    EXPECT_EQ(Number(west, "stat1"), 0.0); // at (5, 4, 3)
    EXPECT_EQ(Number(west, "stat2"), 1.0);
}

// A hip's foot joins a ridge, hip or shed ridge that meets it, nothing else.
TEST_F(TopRidgeObjectTest, AHipFootIsFreeUnlessARidgeHipOrShedRidgeMeetsIt) {
    // The foot already meets edges of status 11 in every row, which leave it free with 2. What
    // changes the result to 0 is the neighbour's first edge, with status 12, 31 or 41.
    const struct {
        UInt16 neighbour;
        double stat1;
    } cases[] = {{42, 2}, {11, 2}, {43, 2}, {12, 0}, {31, 0}, {41, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.neighbour);
        FreeRoofPlanes();
        Project().elements.clear();
        PlaneSpec hipPlane;
        hipPlane.vertices = {{0, 0, 0}, {2, 2, 2}, {4, 0, 0}, {0, 0, 0}};
        hipPlane.statuses = {41, 11, 11, 65535};
        // Each coordinate of the neighbour's vertex is off by 0.009, while the straight distance
        // is about 0.0156. The edges still count as meeting, so the 0.01 applies to each
        // coordinate by itself.
        PlaneSpec neighbour;
        // Within 0.01 of the foot, not exactly on it.
        neighbour.vertices = {{-2, 2, 2}, {0.009, -0.009, 0.009}, {-4, 0, 0}, {-2, 2, 2}};
        neighbour.statuses = {c.neighbour, 11, 11, 65535};
        AddPlanes({hipPlane, neighbour});
        // Places edge 0 alone; the neighbour needs no object of its own to decide the end
        // condition.
        Ridge(0, 0, 0.0);
        ASSERT_NE(RidgeGuid(0, 0), GS::NULLGuid);
        EXPECT_EQ(Number(Object(RidgeGuid(0, 0)), "stat1"), c.stat1);
        EXPECT_EQ(Number(Object(RidgeGuid(0, 0)), "stat2"), 0.0);
    }
}

// One edge alone: where the object stands, its turn, its slope angle and rise.
TEST_F(TopRidgeObjectTest, TheObjectIsLaidFromTheLowerEndAlongTheEdge) {
    // Seen from the lower end, angle is the direction in plan and alpha is the angle of the rise
    // over the run in x. The falling row starts at (3, 0, 0) and goes -3 in x and 3 up, so alpha
    // is 3 * kPi / 4. The short row is 0.0006 by 0.0008 in plan, a length of 0.001, and its
    // expected turn is 0, not the 0.927 its direction would give.
    const struct {
        const char* label;
        Point3 from, to;
        double x, y, level, angle, alpha, rise, length;
    } cases[] = {
        {"level toward -x", {10, 4, 3}, {0, 4, 3}, 10, 4, 3.5, kPi, kPi, 0, 10},
        {"level toward +x", {0, 4, 3}, {10, 4, 3}, 0, 4, 3.5, 0, 0, 0, 10},
        {"level along +y", {0, 0, 3}, {0, 5, 3}, 0, 0, 3.5, kPi / 2, 0, 0, 5},
        {"level along -y", {0, 5, 3}, {0, 0, 3}, 0, 5, 3.5, -kPi / 2, 0, 0, 5},
        {"rising along y", {0, 0, 0}, {0, 4, 3}, 0, 0, 0.5, kPi / 2, kPi / 2, 3, 4},
        {"falling toward +x", {0, 0, 3}, {3, 0, 0}, 3, 0, 0.5, kPi, 3 * kPi / 4, 3, 3},
        {"rising toward +x", {0, 0, 0}, {4, 0, 3}, 0, 0, 0.5, 0, std::atan2(3, 4), 3, 4},
        {"short in plan",
         {1, 1, 0},
         {1.0006, 1.0008, 2},
         1,
         1,
         0.5,
         0,
         std::asin(2 / std::hypot(0.0006, 2)),
         2,
         0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreeRoofPlanes();
        Project().elements.clear();
        PlaneSpec edge;
        edge.vertices = {c.from, c.to};
        edge.statuses = {41, 65535};
        AddPlane(edge);
        // The third argument is subtracted from the height of the lower end, so -0.5 lifts an edge
        // at 3 to 3.5 and one at 0 to 0.5.
        Ridge(0, 0, -0.5);
        ASSERT_EQ(Objects(kTopRidgeGuid).size(), 1u);
        const host::ElementRecord& object = *Objects(kTopRidgeGuid)[0];
        const API_ObjectType& placed = object.element.object;
        EXPECT_EQ(placed.pos.x, c.x);
        EXPECT_EQ(placed.pos.y, c.y);
        EXPECT_DOUBLE_EQ(placed.level, c.level);
        EXPECT_NEAR(placed.angle, c.angle, 1e-12);
        EXPECT_NEAR(placed.xRatio, c.length, 1e-12);
        EXPECT_NEAR(Number(object, "alpha"), c.alpha, 1e-12);
        EXPECT_DOUBLE_EQ(Number(object, "ZZYZX"), c.rise);
    }
}

TEST_F(TopRidgeObjectTest, OnlyRidgesAndHipsGetAnObjectAndOnlyOnce) {
    // The list leaves out 31 and 41, the two statuses for which the other tests here expect an
    // object.
    const std::vector<UInt16> statuses = {0,   11,  12,  13,  21,  22,  32,  33,   42,  43,
                                          51,  52,  53,  54,  55,  56,  111, 131,  132, 141,
                                          142, 231, 232, 241, 242, 331, 442, 65535};
    for (UInt16 status : statuses) {
        PlaneSpec edge;
        edge.vertices = {{0, 0, 0}, {4, 0, 0}};
        edge.statuses = {status, 65535};
        Ridge(AddPlane(edge), 0, 0.0);
    }
    EXPECT_TRUE(Objects(kTopRidgeGuid).empty());

    PlaneSpec ridge;
    ridge.vertices = {{0, 0, 0}, {4, 0, 0}};
    ridge.statuses = {31, 65535};
    const UInt32 p = AddPlane(ridge);
    // The first call records the GUID at the edge; the second finds it there and places nothing.
    Ridge(p, 0, 0.0);
    Ridge(p, 0, 0.0);
    EXPECT_EQ(Objects(kTopRidgeGuid).size(), 1u);
    // Edge indices past the plane, and planes past the table, place nothing.
    Ridge(p, 2, 0.0);
    Ridge(roofPlaneCount, 0, 0.0);
    EXPECT_EQ(Objects(kTopRidgeGuid).size(), 1u);
    EXPECT_TRUE(standin::Alerts().empty());
}

// A failed creation records nothing, so the plane placed next gets a second try.
TEST_F(TopRidgeObjectTest, ARidgeThatFailedIsPlacedFromTheNextPlaneThatHoldsIt) {
    AddPlanes(GableRoof());
    // The creations run in this order: rooftile of plane 0, its ridge, rooftile of plane 1, the
    // ridge again. The second one is thus the first try at the ridge.
    standin::FailCall("ACAPI_Element_Create", APIERR_GENERAL, 2);
    PlaceAll();
    ASSERT_EQ(Objects(kTopRidgeGuid).size(), 1u);
    EXPECT_EQ(AlertTexts().size(), 1u);
    // The second try starts from plane 1 but also fills the record of plane 0, which was left null
    // by the failure.
    EXPECT_EQ(RidgeGuid(0, 2), Objects(kTopRidgeGuid)[0]->element.header.guid);
    EXPECT_EQ(RidgeGuid(1, 2), RidgeGuid(0, 2));
}

TEST_F(TopRidgeObjectTest, APartLackingParametersIsPlacedWithWhatItHas) {
    std::vector<host::Parameter> kept;
    // The shortened list is built before the loop, because the first pass already overwrites the
    // part's own parameters.
    for (const host::Parameter& parameter : Part(kTopRidgeGuid).params)
        if (parameter.name != "stat1" && parameter.name != "ZZYZX") kept.push_back(parameter);
    for (const std::vector<host::Parameter>& params : {kept, std::vector<host::Parameter>{}}) {
        SCOPED_TRACE(params.size());
        Part(kTopRidgeGuid).params = params;
        FreeRoofPlanes();
        Project().elements.clear();
        AddPlanes(GableRoof());
        RoofPlaceOne(0);
        ASSERT_EQ(Objects(kTopRidgeGuid).size(), 1u);
        const host::ElementRecord& ridge = *Objects(kTopRidgeGuid)[0];
        EXPECT_EQ(ridge.params.size(), params.size());
        EXPECT_EQ(FindParameter(ridge, "stat1"), nullptr);
        // In the second pass the part has no parameters at all, and Number would throw.
        if (!params.empty()) {
            EXPECT_EQ(Number(ridge, "stat2"), 1.0);
        }
        // The length is stored in the element itself, so it arrives even when the part has no
        // parameters.
        EXPECT_EQ(ridge.element.object.xRatio, 10.0);
    }
    EXPECT_TRUE(standin::Alerts().empty());
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

} // namespace
} // namespace tileobjects_test
