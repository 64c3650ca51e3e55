// The rooftile object of a roof plane: its record, its parameters, its
// element ID and the failures on the way.
#include "TileObjectFixture.hpp"
#include "TileObjects.hpp"

#include "ShellState.hpp"

#include <climits>
#include <cmath>

namespace tileobjects_test {
namespace {

// An outer ring of four vertices and a hole of three, each closed by its
// first vertex again; one edge is a shed ridge without ridge element.
PlaneSpec PlaneWithHole() {
    // The closing repeats at index 4 and 8 carry 65535, so the step from the outer ring to the
    // hole does not count as an edge. The shed ridge is the 13 at index 2, from (6, 4, 2) to (0,
    // 4, 2).
    PlaneSpec spec;
    spec.vertices = {{0, 0, 0},   {6, 0, 0},   {6, 4, 2}, {0, 4, 2},  {0, 0, 0},
                     {2, 1, 0.5}, {3, 1, 0.5}, {3, 2, 1}, {2, 1, 0.5}};
    spec.statuses = {11, 22, 13, 22, 65535, 51, 53, 53, 65535};
    // The plane coordinates are kept apart from x and y: (6, 4) becomes (6.5, 5), so an object
    // filled from the vertices instead would fail the nodes check.
    for (const Point3& v : spec.vertices)
        spec.planeCoords.push_back({v.x + 0.5, v.y * 1.25});
    return spec;
}

class RooftileObjectTest : public TileObjectTest {};

TEST_F(RooftileObjectTest, APlaneBecomesOneObjectWithItsOutlineAndTheTileSettings) {
    // Both values of the flag go through the same checks. It turns the sign of the nodes, while
    // alpha follows the pitch the plane holds, 0.6 or 0.0.
    for (UInt8 pitchNegated : {UInt8{1}, UInt8{0}}) {
        SCOPED_TRACE(int(pitchNegated));
        // The plane table and the element list outlive a pass, and the count of one object below
        // holds only if both are emptied first.
        FreeRoofPlanes();
        Project().elements.clear();
        PlaneSpec spec = PlaneWithHole();
        spec.pitchNegated = pitchNegated;
        spec.pitch = pitchNegated == 1 ? 0.6 : 0.0;
        const UInt32 p = AddPlane(spec);
        RoofPlaceOne(p);

        ASSERT_EQ(Objects(kRooftileGuid).size(), 1u);
        EXPECT_TRUE(Objects(kTopRidgeGuid).empty());
        const host::ElementRecord& object = *Objects(kRooftileGuid)[0];
        EXPECT_EQ(Plane(p).tileObjectGuid, object.element.header.guid);
        const API_ObjectType& placed = object.element.object;
        // Origin, direction and tile level are the PlaneSpec defaults; layer 3 comes from the tile
        // settings and floor 1 from activeStory, both set in SetUp.
        EXPECT_EQ(placed.pos.x, 1.5);
        EXPECT_EQ(placed.pos.y, 2.5);
        EXPECT_EQ(placed.angle, 0.25);
        EXPECT_EQ(placed.level, 0.75);
        EXPECT_FALSE(placed.reflected);
        EXPECT_TRUE(placed.useXYFixSize);
        EXPECT_EQ(object.element.header.layer, 3);
        EXPECT_EQ(object.element.header.floorInd, 1);

        // Each text setting holds a different value, so one that landed in the wrong parameter
        // shows. Two names differ from their source: foliatip takes folia and hofogastip takes
        // hofogas.
        EXPECT_EQ(Text(object, "fam"), "T1");
        EXPECT_EQ(Text(object, "color"), "C2");
        EXPECT_EQ(Text(object, "mat_pan"), "V3");
        EXPECT_EQ(Text(object, "typ"), "L4");
        EXPECT_EQ(Text(object, "foliatip"), "F7");
        EXPECT_EQ(Text(object, "hofogastip"), "H8");
        EXPECT_EQ(Number(object, "pan"), 4.0);
        EXPECT_EQ(Number(object, "tile_x"), 0.33);
        EXPECT_EQ(Number(object, "tile_y"), 0.42);
        EXPECT_EQ(Number(object, "pen1"), 7.0);
        EXPECT_EQ(Number(object, "ratart"), 1.5);
        EXPECT_EQ(Number(object, "vveszt"), 1.7);
        EXPECT_EQ(Number(object, "vveszt_auto"), 1.0);
        EXPECT_EQ(Number(object, "alpha"), spec.pitch);
        EXPECT_EQ(Number(object, "surf"), 12.5);
        // num counts each ring's repeated first vertex.
        EXPECT_EQ(Number(object, "num"), 9.0);

        // nodes has one row per vertex and two columns, stored row after row, so vertex i sits at
        // 2i and 2i + 1. Vertex 2 with (6.5, 5) fills places 4 and 5, as -6.5 and -5 when
        // pitchNegated is 1.
        const host::Parameter& nodes = *FindParameter(object, "nodes");
        ASSERT_EQ(nodes.dim1, 9);
        ASSERT_EQ(nodes.dim2, 2);
        ASSERT_EQ(nodes.reals.size(), 18u);
        const double sign = pitchNegated == 1 ? -1.0 : 1.0;
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(nodes.reals[2 * i], sign * spec.planeCoords[i].u) << i;
            EXPECT_EQ(nodes.reals[2 * i + 1], sign * spec.planeCoords[i].v) << i;
        }
        const host::Parameter& stat = *FindParameter(object, "stat");
        ASSERT_EQ(stat.dim1, 9);
        ASSERT_EQ(stat.dim2, 1);
        // The 13 at index 2 arrives as 12, and the 65535 of each closing vertex as -1, its value
        // when read as a signed 16-bit number.
        EXPECT_EQ(stat.reals, (std::vector<double>{11, 22, 12, 22, -1, 51, 53, 53, -1}));

        // The accessory rows keep the library part's defaults.
        EXPECT_EQ(Number(object, "num_acc"), 0.0);
        EXPECT_EQ(FindParameter(object, "acces")->dim2, 6);
    }
    EXPECT_TRUE(standin::Alerts().empty());
    // AddPlane allocates arrays for each plane, so the table is emptied before the leak check.
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

TEST_F(RooftileObjectTest, StatusesAreWrittenAsSigned16BitCodesWith13As12) {
    // One vertex per code, in a row along x. The list includes 31 and 41, which can bring top
    // ridges as well, so the object is picked by the rooftile's GUID.
    const std::vector<UInt16> codes = {0,   11,  12,  13,  21,  22,  31,  32,  33,  41,
                                       42,  43,  51,  52,  53,  54,  55,  56,  111, 131,
                                       132, 141, 142, 231, 232, 241, 242, 331, 442, 65535};
    PlaneSpec spec;
    for (size_t i = 0; i < codes.size(); ++i)
        spec.vertices.push_back({double(i), 0, 0});
    spec.statuses = codes;
    RoofPlaceOne(AddPlane(spec));
    ASSERT_EQ(Objects(kRooftileGuid).size(), 1u);
    const host::Parameter& stat = *FindParameter(*Objects(kRooftileGuid)[0], "stat");
    ASSERT_EQ(stat.reals.size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        const double expected = codes[i] == 13 ? 12.0 : codes[i] == 65535 ? -1.0 : double(codes[i]);
        EXPECT_EQ(stat.reals[i], expected) << codes[i];
    }
}

TEST_F(RooftileObjectTest, TheElementIdFormatsTheRunningNumberWithThreeDigitsAtLeast) {
    // Zeros pad the number to three places and longer numbers keep all their digits: 7 gives 007,
    // while 1000 stays as it is. The last two rows are the ends of the counter's range.
    const struct {
        Int32 counter;
        const char* id;
    } cases[] = {{0, "Vardel_000"},
                 {7, "Vardel_007"},
                 {999, "Vardel_999"},
                 {1000, "Vardel_1000"},
                 {INT32_MAX, "Vardel_2147483647"},
                 {INT32_MIN, "Vardel_-2147483648"}};
    // A plane of one vertex has no edge, so the rooftile is the one object it creates.
    PlaneSpec single;
    single.vertices = {{0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Project().elements.clear();
        tileObjectCounter = c.counter;
        RoofPlaceOne(AddPlane(single));
        ASSERT_EQ(Objects(kRooftileGuid).size(), 1u);
        EXPECT_EQ(Objects(kRooftileGuid)[0]->elementIdText, c.id);
        // The counter holds the next number to give out. The step past INT32_MAX is spelled out
        // because adding one to it here would be signed overflow, which C++ leaves undefined.
        EXPECT_EQ(tileObjectCounter, c.counter == INT32_MAX ? INT32_MIN : c.counter + 1);
    }
}

// The numbers run on across tilings of one load; a failed creation uses one up.
TEST_F(RooftileObjectTest, NumbersRunOnAcrossTilingsAndAFailedCreationLeavesAGap) {
    PlaneSpec single;
    single.vertices = {{0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        AddPlane(single);
    // Planes of one vertex make one creation each, so the second creation is that of plane 1.
    standin::FailCall("ACAPI_Element_Create", APIERR_GENERAL, 2);
    for (UInt32 p = 0; p < 3; ++p)
        RoofPlaceOne(p);
    EXPECT_EQ(Plane(1).tileObjectGuid, GS::NULLGuid);
    standin::ClearFaults();
    // Emptying the table does not set the counter back, so the new plane 0 goes on with number 3.
    FreeRoofPlanes();
    AddPlane(single);
    RoofPlaceOne(0);
    std::vector<std::string> ids;
    for (const host::ElementRecord* object : Objects(kRooftileGuid))
        ids.push_back(object->elementIdText);
    EXPECT_EQ(ids, (std::vector<std::string>{"Vardel_000", "Vardel_002", "Vardel_003"}));
    EXPECT_EQ(tileObjectCounter, 4);
}

TEST_F(RooftileObjectTest, TheThousandAndFirstObjectIsVardel_1000) {
    PlaneSpec single;
    single.vertices = {{0, 0, 0}};
    const UInt32 p = AddPlane(single);
    // Placing the same plane again adds another object each time, unlike a top ridge, which is
    // placed once per edge. The counter starts at 0, so the object at index i bears number i.
    for (int i = 0; i < 1001; ++i)
        RoofPlaceOne(p);
    ASSERT_EQ(Objects(kRooftileGuid).size(), 1001u);
    EXPECT_EQ(Objects(kRooftileGuid)[999]->elementIdText, "Vardel_999");
    EXPECT_EQ(Objects(kRooftileGuid)[1000]->elementIdText, "Vardel_1000");
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

// Only an edge between two vertices can carry a top ridge; no count wraps.
TEST_F(RooftileObjectTest, PlanesOfFewerThanTwoVerticesGetATileObjectAndNoTopRidge) {
    // Both vertices carry the ridge status, yet two vertices make one edge and so one ridge: the
    // last vertex starts no edge. With no vertices at all, an unsigned count less one would be
    // 4294967295.
    const struct {
        std::vector<Point3> vertices;
        size_t ridges;
    } cases[] = {{{}, 0}, {{{0, 4, 3}}, 0}, {{{0, 4, 3}, {10, 4, 3}}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertices.size());
        Project().elements.clear();
        FreeRoofPlanes();
        PlaneSpec spec;
        spec.vertices = c.vertices;
        spec.statuses = {31, 31};
        const UInt32 p = AddPlane(spec);
        RoofPlaceOne(p);
        ASSERT_EQ(Objects(kRooftileGuid).size(), 1u);
        EXPECT_EQ(Number(*Objects(kRooftileGuid)[0], "num"), double(c.vertices.size()));
        EXPECT_EQ(FindParameter(*Objects(kRooftileGuid)[0], "stat")->dim1, Int32(c.vertices.size()));
        EXPECT_EQ(Objects(kTopRidgeGuid).size(), c.ridges);
    }
    // The last pass left one plane, so this index is 1, and the object counted below is still the
    // one from that pass.
    RoofPlaceOne(roofPlaneCount); // past the table: nothing
    EXPECT_EQ(Objects(kRooftileGuid).size(), 1u);
    EXPECT_TRUE(standin::Alerts().empty());
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

TEST_F(RooftileObjectTest, APartLackingParametersIsPlacedWithWhatItHas) {
    const struct {
        const char* label;
        std::vector<std::string> removed;
    } cases[] = {{"without stat and fam", {"stat", "fam"}}, {"without any", {}}};
    const std::vector<host::Parameter> all = Part(kRooftileGuid).params;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<host::Parameter> kept;
        // An empty removed list stands for dropping every parameter, not for keeping them.
        for (const host::Parameter& parameter : all)
            if (!c.removed.empty() &&
                std::find(c.removed.begin(), c.removed.end(), parameter.name) == c.removed.end())
                kept.push_back(parameter);
        Part(kRooftileGuid).params = kept;
        Project().elements.clear();
        FreeRoofPlanes();
        RoofPlaceOne(AddPlane(PlaneWithHole()));
        ASSERT_EQ(Objects(kRooftileGuid).size(), 1u);
        const host::ElementRecord& object = *Objects(kRooftileGuid)[0];
        // The object has as many parameters as the part: nothing is added for one the part lacks.
        EXPECT_EQ(object.params.size(), kept.size());
        EXPECT_EQ(FindParameter(object, "stat"), nullptr);
        // Number throws for a missing parameter, so it is asked only while some are left.
        if (!kept.empty()) {
            EXPECT_EQ(Number(object, "num"), 9.0);
        }
        EXPECT_EQ(object.element.object.pos.x, 1.5);
    }
    EXPECT_TRUE(standin::Alerts().empty());
    FreeRoofPlanes();
    ExpectNothingLeaked();
}

// Each failure of the rooftile's steps (use 1) or of its top ridge's (use 2)
// is shown, leaves the rest as it was and leaks nothing.
TEST_F(RooftileObjectTest, FailuresAreShownAndTheOtherObjectsStillPlaced) {
    const std::string missing = "Missing Library: VardelTmp.lib";
    // Plane 0 of the gable makes these calls first for its rooftile and then for its ridge. A
    // rooftile failure before the creation ends the plane, with no ridge and the counter still at
    // 0. A failed creation has used up number 0, so the counter reads 1, and the ridge still
    // follows.
    const struct {
        const char* call;
        int nth;
        std::string alert; // empty: none
        std::string report;
        size_t rooftiles;
        size_t ridges;
        Int32 counter;
    } cases[] = {
        {"APIEnv_GetLibrariesID", 1, "", missing, 0, 0, 0},
        {"APIEnv_GetLibrariesID", 2, "", missing, 1, 0, 1},
        {"ACAPI_LibPart_Search", 1,
         "RoofPlaceOne: error in ACAPI_LibPart_Search\r\n(Is VardelTmp.lib OK?)\r\n", "", 0, 0, 0},
        {"ACAPI_LibPart_Search", 2, "Ridge: error in ACAPI_LibPart_Search\r\n(Is VardelTmp.lib OK?)\r\n", "",
         1, 0, 1},
        {"ACAPI_Element_GetDefaults", 1, "RoofPlaceOne: error in ACAPI_Element_GetDefaults", "", 0, 0, 0},
        {"ACAPI_Element_GetDefaults", 2, "Ridge: error in ACAPI_Element_GetDefaults", "", 1, 0, 1},
        {"ACAPI_LibPart_GetParams", 1, "RoofPlaceOne: error in ACAPI_Element_GetDefaults", "", 0, 0, 0},
        {"ACAPI_LibPart_GetParams", 2, "Ridge: error in ACAPI_Element_GetDefaults", "", 1, 0, 1},
        {"ACAPI_Element_Create", 1, "RoofPlaceOne: error in ACAPI_Element_Create", "", 0, 1, 1},
        {"ACAPI_Element_Create", 2, "Ridge: error in ACAPI_Element_Create", "", 1, 0, 1},
        {"APIAny_RunGDLParScriptID", 1, "", "", 1, 1, 1}, // its result is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " use " + std::to_string(c.nth));
        // Objects, reports, script runs and alerts are checked by count, so each pass starts with
        // empty lists and from number 0.
        Project().elements.clear();
        Host().reportWindow().clear();
        Host().callLog().clear();
        standin::ClearAlerts();
        standin::ClearFaults();
        AddPlanes(GableRoof());
        tileObjectCounter = 0;
        standin::FailCall(c.call, APIERR_MEMFULL, c.nth);
        RoofPlaceOne(0);

        const std::vector<std::string> alerts = AlertTexts();
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            const std::string expected = c.alert + ": " + std::to_string(APIERR_MEMFULL) + " APIERR_MEMFULL";
            EXPECT_NE(alerts[0].find(expected), std::string::npos) << alerts[0];
        }
        EXPECT_EQ(ReportTexts(),
                  c.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
        EXPECT_EQ(Objects(kRooftileGuid).size(), c.rooftiles);
        EXPECT_EQ(Objects(kTopRidgeGuid).size(), c.ridges);
        // Every top ridge placed asks for its parameter script once.
        const bool scriptFails = std::string(c.call) == "APIAny_RunGDLParScriptID";
        // A failed script call is expected to leave no entry in the host's log, although the ridge
        // itself stands.
        EXPECT_EQ(PlacedScriptRuns().size(), scriptFails ? 0 : c.ridges);
        EXPECT_EQ(Plane(0).tileObjectGuid == GS::NULLGuid, c.rooftiles == 0);
        EXPECT_EQ(RidgeGuid(0, 2) == GS::NULLGuid, c.ridges == 0);
        // Only plane 0 was placed, yet the north plane's copy of the ridge, which runs the other
        // way, holds the same GUID; where the ridge failed, both are null.
        EXPECT_EQ(RidgeGuid(1, 2), RidgeGuid(0, 2));
        EXPECT_EQ(tileObjectCounter, c.counter);
        FreeRoofPlanes();
        ExpectNothingLeaked();
    }
}

} // namespace
} // namespace tileobjects_test
