// Placing the edge definers, reading the user's statuses back from them, and
// deleting them.
#include "DefinerFixture.hpp"
#include "EdgeStatuses.hpp"
#include "Messages.hpp"
#include "Standin.hpp"

#include <nlohmann/json.hpp>

#include <functional>

namespace definers_test {
namespace {

constexpr Point3 kRidgeStart{10, 5, 3};
constexpr Point3 kRidgeEnd{0, 5, 3};
// Two planes of four edges each, with one edge in common: 4 + 4 - 1 = 7.
constexpr UInt32 kGableEdges = 7; // the shared ridge once

std::vector<double> Column(std::initializer_list<double> values) {
    return std::vector<double>(values);
}

// Gives an empty string when no alert was raised, because back() on an empty list is undefined and
// the checks below stream this text even when they expect no alert.
std::string LastAlertText() {
    return standin::Alerts().empty() ? std::string() : standin::Alerts().back().largeText;
}

// ---- Placing.

using PlaceDummiesTest = DefinerTest;

// The two planes disagree about the ridge: plane 0 says ridge, plane 1 says break. A ridge is
// proposed as 2 and a break as 11, so the 2 at index 2 of the statuses shows that the plane
// collected first decides. The seven statuses run in the same order as the coordinate rows: four
// edges of plane 0, then three of plane 1.
TEST_F(PlaceDummiesTest, AnEdgeSharedInAGroupIsCollectedOnceWithTheFirstPlanesStatus) {
    AddGableRoof({kStatusRidge, kSubKindSharedConvexHorizontal, kStatusBreak});
    ASSERT_TRUE(PlaceDummies());
    ASSERT_EQ(dummyCount, 1u);
    host::ElementRecord& definer = OnlyDefiner();
    EXPECT_EQ(Values(definer, "nEdge"), Column({7}));
    EXPECT_EQ(Values(definer, "dummyIndex"), Column({1}));
    // Plane 0's edges, then plane 1's without the ridge it runs the other way.
    const std::vector<double> coords = {0, 0, 0,  10, 0, 0,  10, 0, 0,  10, 5, 3,  10, 5,
                                        3, 0, 5,  3,  0, 5,  3,  0, 0,  0,  0, 10, 0,  0,
                                        5, 3, 10, 5,  3, 10, 10, 0, 10, 10, 0, 0,  10, 0};
    EXPECT_EQ(Values(definer, "edgeCoords"), coords);
    // One row per edge, holding the start point's x, y, z and then the end point's, so 7 rows of 6
    // make the 42 numbers above.
    EXPECT_EQ(Param(definer, "edgeCoords").dim1, 7);
    EXPECT_EQ(Param(definer, "edgeCoords").dim2, 6);
    const std::vector<double> statuses = {8, 7, 2, 7, 7, 7, 8}; // the ridge as plane 0 has it: 31
    EXPECT_EQ(Values(definer, "iEdgeStatus"), statuses);
    // Both arrays start out equal. The user edits iEdgeStatus while iApiStatus keeps the proposal,
    // and the read-back takes a difference between them as the user's choice.
    EXPECT_EQ(Values(definer, "iApiStatus"), statuses);
    for (const char* name : {"edgeHotspotsX", "edgeHotspotsY", "edgeHotspotsY2"}) {
        EXPECT_EQ(Values(definer, name), std::vector<double>(kGableEdges, 0.0)) << name;
        EXPECT_EQ(Param(definer, name).dim1, 7) << name;
    }
    // Every other parameter keeps the part's default.
    EXPECT_EQ(definer.params.size(), 45u);
    EXPECT_EQ(Values(definer, "migVersion"), Column({20130923}));
    EXPECT_EQ(Values(definer, "fillType"), Column({65}));

    const API_ObjectType& object = definer.element.object;
    // Unturned and unmirrored is the state the read-back asks for; the edits "turned" and
    // "mirrored" further down are refused because they depart from it.
    EXPECT_EQ(object.angle, 0.0);
    EXPECT_FALSE(object.reflected);
    EXPECT_EQ(definer.element.header.layer, 1);
    // The table's entry ties the group number and the edge count to the guid of the placed
    // element.
    const DummyRecord& record = (*dummyRecords)[0];
    EXPECT_EQ(record.dummyIndex, 1u);
    EXPECT_EQ(record.nEdge, kGableEdges);
    EXPECT_EQ(record.objectGuid, definer.element.header.guid);
    ASSERT_EQ(Project().selection.size(), 1u);
    EXPECT_EQ(Project().selection[0].guid, definer.element.header.guid);
    EXPECT_EQ(Project().selection[0].neigID, APINeig_Symb);
    FreeTablesAndExpectNothingLeaked();
}

// Three closed rings of five vertices give 15 vertices and 14 steps between neighbours. The two
// steps that lead from one ring's end to the next ring's start are dropped, which leaves 12 edges,
// four to a ring. The 65535 in the status list stands at each ring's closing vertex, where no edge
// begins.
TEST_F(PlaceDummiesTest, TheStepFromARingToTheNextIsNoEdgeButEveryHoleEdgeIs) {
    // An outer ring and two holes, each closed by its first vertex.
    AddPlane(1,
             {{0, 0, 0},
              {20, 0, 0},
              {20, 20, 0},
              {0, 20, 0},
              {0, 0, 0}, // outer
              {2, 2, 0},
              {4, 2, 0},
              {4, 4, 0},
              {2, 4, 0},
              {2, 2, 0}, // first hole
              {10, 10, 0},
              {12, 10, 0},
              {12, 12, 0},
              {10, 12, 0},
              {10, 10, 0}}, // second hole
             {11, 21, 12, 21, 65535, 51, 53, 52, 53, 65535, 51, 53, 52, 53, 65535});
    ASSERT_TRUE(PlaceDummies());
    host::ElementRecord& definer = OnlyDefiner();
    EXPECT_EQ(Values(definer, "nEdge"), Column({12}));
    // DefinerEdge gives -1 for an edge the definer lacks, here the two jumps between rings.
    EXPECT_EQ(DefinerEdge(definer, {0, 0, 0}, {2, 2, 0}), -1);
    EXPECT_EQ(DefinerEdge(definer, {2, 2, 0}, {10, 10, 0}), -1);
    // Edge numbers run on without a gap across the rings: 0 to 3 for the outer ring, 4 to 7 for
    // the first hole and 8 to 11 for the second, so dropping a jump must not use up a number.
    EXPECT_EQ(DefinerEdge(definer, {2, 2, 0}, {4, 2, 0}), 4);
    EXPECT_EQ(DefinerEdge(definer, {10, 12, 0}, {10, 10, 0}), 11);
    // The outer codes 11, 21, 12, 21 become 8, 7, 4, 7, and the hole codes 51, 52 and 53 all
    // become 13.
    const std::vector<double> statuses = {8, 7, 4, 7, 13, 13, 13, 13, 13, 13, 13, 13};
    EXPECT_EQ(Values(definer, "iEdgeStatus"), statuses);
    FreeTablesAndExpectNothingLeaked();
}

// Four group numbers are in play, yet two definers result: group 2 has planes but no edge, and
// group 3 has no plane at all. An empty group must not end the loop, or group 4 would be lost.
TEST_F(PlaceDummiesTest, GroupsWithoutEdgesGetNoDefiner) {
    AddGableRoof({}, 1);
    AddPlane(2, {{50, 50, 0}}, {11}); // one vertex: no edge
    AddPlane(2, {}, {});
    AddGableRoof({}, 4); // group 3 was merged away
    ASSERT_TRUE(PlaceDummies());
    // The count follows the highest group number, 4, and not the three groups that have planes.
    ASSERT_EQ(roofGroupCount, 4u);
    ASSERT_EQ(dummyCount, 2u);
    // The table is filled without gaps while dummyIndex keeps the group's number, so record 1
    // belongs to group 4. Code that used the table position as the group number would pick the
    // wrong planes.
    EXPECT_EQ((*dummyRecords)[0].dummyIndex, 1u);
    EXPECT_EQ((*dummyRecords)[1].dummyIndex, 4u);
    ASSERT_EQ(Definers().size(), 2u);
    EXPECT_EQ(Values(*Definers()[1], "dummyIndex"), Column({4}));
    EXPECT_EQ(Project().selection.size(), 2u);
    FreeTablesAndExpectNothingLeaked();
}

// The origin is taken axis by axis, so it need not be a vertex: (2, 3, 4) is none of the three
// points. The level is counted from the current story, hence 4 - 1 = 3.
TEST_F(PlaceDummiesTest, TheDefinerStandsAtTheLeastStartPointAboveTheCurrentStory) {
    Project().currentStory = 1; // level 1
    // Start points (2, 5, 6), (6, 3, 4), (7, 8, 5): least x 2, y 3, z 4 from different points.
    AddPlane(1, {{2, 5, 6}, {6, 3, 4}, {7, 8, 5}, {2, 5, 6}}, {22, 22, 22, 65535});
    ASSERT_TRUE(PlaceDummies());
    host::ElementRecord& definer = OnlyDefiner();
    EXPECT_EQ(definer.element.object.pos.x, 2.0);
    EXPECT_EQ(definer.element.object.pos.y, 3.0);
    EXPECT_EQ(definer.element.object.level, 3.0);
    EXPECT_EQ(definer.element.header.floorInd, 1);
    // Coordinates are offsets from that origin in full height, before the story's level is taken
    // off. The first edge starts at (2, 5, 6) - (2, 3, 4) = (0, 2, 2) and ends at (6, 3, 4) - (2,
    // 3, 4) = (4, 0, 0).
    const std::vector<double> coords = {0, 2, 2, 4, 0, 0, 4, 0, 0, 5, 5, 1, 5, 5, 1, 0, 2, 2};
    EXPECT_EQ(Values(definer, "edgeCoords"), coords);
    const DummyRecord& record = (*dummyRecords)[0];
    EXPECT_EQ(record.posX, 2.0);
    EXPECT_EQ(record.posY, 3.0);
    EXPECT_EQ(record.level, 3.0);
    FreeTablesAndExpectNothingLeaked();
}

// The second placing must replace the table and not append to it, otherwise the count would be 4.
// The first call's table has to be released on the way.
TEST_F(PlaceDummiesTest, AFreshPlacingStartsANewTable) {
    AddGableRoof({}, 1);
    AddGableRoof({}, 2);
    ASSERT_TRUE(PlaceDummies());
    ASSERT_TRUE(PlaceDummies());
    EXPECT_EQ(dummyCount, 2u);
    EXPECT_EQ((*dummyRecords)[0].dummyIndex, 1u);
    FreeDummyRecords();
    FreeDummyRecords(); // twice is harmless
    // The pointer is reset along with the count; a pointer left behind would make the second call
    // free the same table again.
    EXPECT_EQ(dummyRecords, nullptr);
    EXPECT_EQ(dummyCount, 0u);
    FreeTablesAndExpectNothingLeaked();
}

// ---- Reading back.

// A user's edit between placing and finalising, and what finalising gives.
struct Edit {
    const char* name;
    std::function<void(host::Project&, host::ElementRecord&)> apply;
    UInt16 result;
    bool statusesApplied;
};

class ReadBackTest : public DefinerTest, public ::testing::WithParamInterface<Edit> {};

// The statuses are chosen first and the edit follows, so each refused case has real changes that
// must not get through. Definer edge 2 stands for plane 0's edge 2 and for plane 1's edge 1, which
// runs the other way, so one choice has to be written to both planes.
TEST_P(ReadBackTest, AcceptsOnlyTheDefinerAsPlacedAndAppliesTheUsersStatuses) {
    AddGableRoof({});
    ASSERT_TRUE(PlaceDummies());
    host::ElementRecord& definer = OnlyDefiner();
    SetUserStatus(definer, 2, dummystatus_ridge_without_tiles); // the ridge
    SetUserStatus(definer, 0, dummystatus_wall);                // plane 0's eaves
    GetParam().apply(Project(), definer);
    EXPECT_EQ(FinalizeDummies(), GetParam().result);
    const bool applied = GetParam().statusesApplied;
    EXPECT_EQ(StatusOf(0, 2), applied ? kStatusFlatBreak : kStatusRidge);
    EXPECT_EQ(StatusOf(1, 1), applied ? kStatusFlatBreak : kStatusRidge); // the same edge in plane 1
    EXPECT_EQ(StatusOf(0, 0), applied ? kStatusEavesFlashing : kStatusEaves);
    // The eaves of plane 1 are the definer's last edge, index 6. Nobody changed it, so it keeps
    // its code in accepted and refused cases alike.
    EXPECT_EQ(StatusOf(1, 3), kStatusEaves); // untouched
    // Deletion is checked just for a complete read-back; after a refusal the test leaves open what
    // remains in the project.
    if (GetParam().result == 1) {
        EXPECT_TRUE(Definers().empty());
    }
    // A refusal raises no alert, so the return value is the caller's sign that the user's edit was
    // not accepted.
    EXPECT_TRUE(standin::Alerts().empty());
    FreeTablesAndExpectNothingLeaked();
}

void Nothing(host::Project&, host::ElementRecord&) {}

// Height goes to the object's level, since that is where placing puts it. Whether statuses are
// applied follows from the result, which holds for moves because a single definer is either
// accepted or refused whole.
Edit Move(const char* name, double dx, double dy, double dz, UInt16 result) {
    return {name,
            [=](host::Project&, host::ElementRecord& d) {
                d.element.object.pos.x += dx;
                d.element.object.pos.y += dy;
                d.element.object.level += dz;
            },
            result, result == 1};
}

// For edits that must give 0 and leave the roof's codes as they were.
Edit Refused(const char* name, std::function<void(host::Project&, host::ElementRecord&)> apply) {
    return {name, std::move(apply), 0, false};
}

// Dimensions and values are changed together, so the array stays consistent in itself and a
// refusal can come from its size alone: 6 rows of 6 hold 36 numbers where 7 edges need 42. A name
// the definer lacks changes nothing.
void SetArrayOf(host::ElementRecord& d, const std::string& name, Int32 rows, Int32 columns) {
    std::vector<double> values(static_cast<size_t>(rows * columns), 1.0);
    for (host::Parameter& par : d.params)
        if (par.name == name) {
            par.dim1 = rows;
            par.dim2 = columns;
            par.reals = values;
        }
}

void SetScalar(host::ElementRecord& d, const std::string& name, double value) {
    for (host::Parameter& par : d.params)
        if (par.name == name) par.real = value;
}

const Edit kEdits[] = {
    {"unchanged", Nothing, 1, true},
    Move("nudged_in_x", 0.005, 0, 0, 1),
    Move("nudged_in_y_and_level", 0, 0.004, -0.004, 1),
    Move("moved_by_the_tolerance", 0.01, 0, 0, 0),
    Move("raised_by_the_tolerance", 0, 0, 0.01, 0),
    {"turned_within_the_tolerance",
     [](host::Project&, host::ElementRecord& d) { d.element.object.angle = 0.001; }, 1, true},
    Refused("turned", [](host::Project&, host::ElementRecord& d) { d.element.object.angle = 0.0011; }),
    Refused("mirrored", [](host::Project&, host::ElementRecord& d) { d.element.object.reflected = true; }),
    // The first of the two is read back; the second ends the read-back.
    {"copied_in_place",
     [](host::Project& project, host::ElementRecord& d) {
         host::ElementRecord copy = d;
         // The copy takes over the parameters, the group number and the chosen statuses; the new
         // guid makes it an element of its own.
         copy.element.header.guid = GS::Guid::Generate();
         project.elements.push_back(copy);
     },
     0, true},
    Refused("dummy_index_0", [](host::Project&, host::ElementRecord& d) { SetScalar(d, "dummyIndex", 0); }),
    Refused("other_group", [](host::Project&, host::ElementRecord& d) { SetScalar(d, "dummyIndex", 2); }),
    Refused("edge_count_changed", [](host::Project&, host::ElementRecord& d) { SetScalar(d, "nEdge", 6); }),
    Refused("edge_count_negative", [](host::Project&, host::ElementRecord& d) { SetScalar(d, "nEdge", -7); }),
    Refused("edge_count_huge", [](host::Project&, host::ElementRecord& d) { SetScalar(d, "nEdge", 1e12); }),
    Refused("too_few_coordinate_rows",
            [](host::Project&, host::ElementRecord& d) { SetArrayOf(d, "edgeCoords", 6, 6); }),
    Refused("coordinate_rows_too_short",
            [](host::Project&, host::ElementRecord& d) { SetArrayOf(d, "edgeCoords", 7, 5); }),
    Refused("too_few_statuses",
            [](host::Project&, host::ElementRecord& d) { SetArrayOf(d, "iEdgeStatus", 6, 1); }),
    Refused("too_few_proposals",
            [](host::Project&, host::ElementRecord& d) { SetArrayOf(d, "iApiStatus", 6, 1); }),
};

INSTANTIATE_TEST_SUITE_P(Edits, ReadBackTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs each to be unique, which is why the edits are named with
                             // underscores.
                             return std::string(info.param.name);
                         });

using FinalizeDummiesTest = DefinerTest;

// What counts is the final value compared with the proposal, not whether the parameter was
// touched. Without that comparison an unchanged edge would go through the conversion, which does
// not give every code back.
TEST_F(FinalizeDummiesTest, AStatusSetBackToTheProposalIsNotWritten) {
    AddGableRoof({kStatusBreak, kSubKindSharedHorizontalBreak, kStatusBreak});
    ASSERT_TRUE(PlaceDummies());
    host::ElementRecord& definer = OnlyDefiner();
    ASSERT_EQ(Values(definer, "iApiStatus")[2], dummystatus_dome);
    SetUserStatus(definer, 2, dummystatus_hollow);
    SetUserStatus(definer, 2, dummystatus_dome); // and back
    ASSERT_EQ(FinalizeDummies(), 1);
    EXPECT_EQ(StatusOf(0, 2), kStatusBreak); // 32 stays 32, though choosing 11 anew would give 33
    EXPECT_EQ(StatusOf(1, 1), kStatusBreak);
    FreeTablesAndExpectNothingLeaked();
}

// Hollow and dome convert to the same code on a given sub-kind, but hollow differs from the
// proposed dome, so it counts as a choice. The conversion then runs and turns 32 into 33 in both
// planes.
TEST_F(FinalizeDummiesTest, AChosenBreakOnAHorizontalBreakEdgeFollowsItsSubKind) {
    AddGableRoof({kStatusBreak, kSubKindSharedHorizontalBreak, kStatusBreak});
    ASSERT_TRUE(PlaceDummies());
    SetUserStatus(OnlyDefiner(), 2, dummystatus_hollow);
    ASSERT_EQ(FinalizeDummies(), 1);
    EXPECT_EQ(StatusOf(0, 2), kStatusFlatBreak);
    EXPECT_EQ(StatusOf(1, 1), kStatusFlatBreak);
    FreeTablesAndExpectNothingLeaked();
}

TEST_F(FinalizeDummiesTest, AChangeOfTheCurrentStoryKeepsTheStatusesOnTheRoofEdges) {
    // With the eaves at height 0 and the story at 2.5, the definer is placed at level 0 - 2.5 =
    // -2.5. Read against a story of another level, the same -2.5 would put its edges off the roof,
    // and no status would find its edge.
    Project().stories[1].level = 2.5;
    Project().currentStory = 1;
    AddGableRoof({});
    ASSERT_TRUE(PlaceDummies());
    EXPECT_EQ(OnlyDefiner().element.object.level, -2.5);
    SetUserStatus(OnlyDefiner(), 2, dummystatus_hip_without_tiles);
    Project().currentStory = 0;
    ASSERT_EQ(FinalizeDummies(), 1);
    EXPECT_EQ(StatusOf(0, 2), kStatusSlopedBreak);
    EXPECT_EQ(StatusOf(1, 1), kStatusSlopedBreak);
    FreeTablesAndExpectNothingLeaked();
}

// Both roofs have the same coordinates, so edges cannot be matched by position alone; the group
// must narrow the search first. Planes 0 and 1 belong to group 1, planes 2 and 3 to group 2.
TEST_F(FinalizeDummiesTest, EachGroupsDefinerChangesOnlyItsOwnGroup) {
    AddGableRoof({}, 1);
    AddGableRoof({}, 2); // the same edges in another group
    ASSERT_TRUE(PlaceDummies());
    ASSERT_EQ(Definers().size(), 2u);
    SetUserStatus(*Definers()[1], 2, dummystatus_valley);
    ASSERT_EQ(FinalizeDummies(), 1);
    EXPECT_EQ(StatusOf(0, 2), kStatusRidge);
    EXPECT_EQ(StatusOf(2, 2), kStatusValley);
    EXPECT_EQ(StatusOf(3, 1), kStatusValley);
    FreeTablesAndExpectNothingLeaked();
}

// Finding no object is no failure in itself. The answer depends on whether placed definers are
// still owed: none at first, one after placing.
TEST_F(FinalizeDummiesTest, AProjectWithoutObjectsIsFinalOnlyWhenNoDefinerWasPlaced) {
    EXPECT_EQ(FinalizeDummies(), 1);
    AddGableRoof({});
    ASSERT_TRUE(PlaceDummies());
    Project().elements.clear();
    EXPECT_EQ(FinalizeDummies(), 0);
    FreeTablesAndExpectNothingLeaked();
}

// The search must go on past objects of another part, and the result must count what was found:
// one of two definers gives 0, even though that one is fully handled.
TEST_F(FinalizeDummiesTest, OtherObjectsArePassedOverAndADeletedDefinerIsMissed) {
    AddGableRoof({}, 1);
    AddGableRoof({}, 2);
    ASSERT_TRUE(PlaceDummies());
    AddObjectOfPart(AddOtherPart(), 1, 1);
    host::ElementRecord* second = Definers()[1];
    // The guid is copied because erase_if may move or destroy records while it runs, so the
    // predicate must not read it through the pointer.
    const API_Guid secondGuid = second->element.header.guid;
    std::erase_if(Project().elements,
                  [&](const host::ElementRecord& r) { return r.element.header.guid == secondGuid; });
    EXPECT_EQ(FinalizeDummies(), 0);
    EXPECT_TRUE(Definers().empty()); // the one left was read back and deleted
    EXPECT_EQ(Project().elements.size(), 1u);
    FreeTablesAndExpectNothingLeaked();
}

// ---- Deleting.

using DeleteDummiesTest = DefinerTest;

// Definers are recognised by their library part and not by the record table, so the one placed by
// hand goes too, while the object of the other part stays. With nothing to delete the host's
// delete call is left out and the result is still true.
TEST_F(DeleteDummiesTest, DeletesEveryDefinerAndNothingElse) {
    EXPECT_TRUE(DeleteDummies()); // no objects
    AddObjectOfPart(AddOtherPart(), 1, 1);
    EXPECT_TRUE(DeleteDummies()); // no definers
    EXPECT_EQ(Project().elements.size(), 1u);
    EXPECT_EQ(standin::CallCount("ACAPI_Element_Delete"), 0);

    AddGableRoof({}, 1);
    AddGableRoof({}, 2);
    ASSERT_TRUE(PlaceDummies());
    AddObjectOfPart(definerPart, 40, 40); // placed by hand
    ASSERT_EQ(Definers().size(), 3u);
    EXPECT_TRUE(DeleteDummies());
    EXPECT_TRUE(Definers().empty());
    EXPECT_EQ(Project().elements.size(), 1u);
    // The earlier check found 0 calls, so this 1 covers all three definers.
    EXPECT_EQ(standin::CallCount("ACAPI_Element_Delete"), 1); // all in one call
    FreeTablesAndExpectNothingLeaked();
}

// ---- Host failures.

enum Operation { kPlace, kFinalize, kDelete };

struct Failure {
    const char* call;
    GSErrCode code;
    Operation operation;
    Int16 message; // 0: none shown
    bool reported; // the message goes to the report window, not an alert
    // Which call of that name fails, counted from the moment the failure is set; rows that leave
    // it out fail the first.
    int nth = 1;
};

class DefinerFailureTest : public DefinerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(DefinerFailureTest, EndsWithItsMessageAndHoldsNothing) {
    const Failure& f = GetParam();
    AddGableRoof({}, 1);
    AddGableRoof({}, 2);
    // Reading back and deleting need definers to work on. They are placed before the failure is
    // set, so that it strikes the operation under test.
    if (f.operation != kPlace) {
        ASSERT_TRUE(PlaceDummies());
    }
    standin::ClearAlerts();
    Host().reportWindow().clear();
    standin::FailCall(f.call, f.code, f.nth);
    bool succeeded = false;
    switch (f.operation) {
    case kPlace:
        succeeded = PlaceDummies();
        break;
    case kFinalize:
        succeeded = FinalizeDummies() == 1;
        break;
    case kDelete:
        succeeded = DeleteDummies();
        break;
    }
    // Faults are lifted before the checks and the clean-up, which could otherwise run into the
    // same failure.
    standin::ClearFaults();
    const bool passesOver = f.code == APIERR_LIBPARTUNREADABLE;
    // An unreadable part is skipped, which deleting tolerates. Reading back then comes up one
    // definer short and cannot succeed, and any other code ends either operation.
    EXPECT_EQ(succeeded, passesOver && f.operation == kDelete);
    if (f.message == 0) {
        EXPECT_TRUE(standin::Alerts().empty()) << LastAlertText();
    } else if (f.reported) {
        ASSERT_FALSE(ReportTexts().empty());
        // The report window gets the bare message, so the texts must be equal; an alert also
        // carries the error code, so there the parts are searched for.
        EXPECT_EQ(ReportTexts().back(), GetMessageText(f.message));
    } else {
        ASSERT_EQ(standin::Alerts().size(), 1u);
        EXPECT_NE(LastAlertText().find(GetMessageText(f.message)), std::string::npos) << LastAlertText();
        EXPECT_NE(LastAlertText().find(std::to_string(f.code)), std::string::npos) << LastAlertText();
        EXPECT_EQ(standin::Alerts().back().title, "Vardel Error");
    }
    FreeTablesAndExpectNothingLeaked();
}

constexpr GSErrCode kFault = APIERR_GENERAL;

// The message tells the operation as well as the call: a failing ACAPI_Element_Get gives 56 when
// reading back and 52 when deleting. Reading the defaults and reading the part's parameters share
// 62.
const Failure kFailures[] = {
    {"APIEnv_GetStorySettingsID", kFault, kPlace, 63, false},
    {"ACAPI_LibPart_Search", APIERR_BADNAME, kPlace, 61, false},
    {"ACAPI_Element_GetDefaults", kFault, kPlace, 62, false},
    {"ACAPI_LibPart_GetParams", kFault, kPlace, 62, false},
    {"ACAPI_Element_Create", APIERR_LOCKEDLAY, kPlace, 60, false},
    {"APIEnv_GetStorySettingsID", kFault, kFinalize, 64, false},
    {"ACAPI_Element_Get", kFault, kFinalize, 56, false},
    {"ACAPI_LibPart_Get", kFault, kFinalize, 58, false},
    {"ACAPI_LibPart_Get", APIERR_LIBPARTUNREADABLE, kFinalize, 0, false}, // passed over: one definer missed
    {"ACAPI_Element_GetMemo", kFault, kFinalize, 59, false},
    {"ACAPI_Element_Delete", kFault, kFinalize, 57, false},
    {"ACAPI_Element_Get", kFault, kDelete, 52, false},
    {"ACAPI_LibPart_Get", kFault, kDelete, 54, false},
    {"ACAPI_LibPart_Get", APIERR_LIBPARTUNREADABLE, kDelete, 0, false},
    {"ACAPI_Element_Delete", kFault, kDelete, 53, false},
    {"BMAllocateHandle", kFault, kPlace, 17, true, 2}, // the record table, after the story list
};

// The ending is needed for uniqueness, as ACAPI_LibPart_Get appears twice for both Finalize and
// Delete. An example is Finalize_ACAPI_LibPart_Get_unreadable.
std::string FailureName(const ::testing::TestParamInfo<Failure>& info) {
    const char* operations[] = {"Place", "Finalize", "Delete"};
    std::string name = std::string(operations[info.param.operation]) + "_" + info.param.call + "_" +
                       (info.param.code == APIERR_LIBPARTUNREADABLE ? "unreadable" : "failing");
    return name;
}

INSTANTIATE_TEST_SUITE_P(HostCalls, DefinerFailureTest, ::testing::ValuesIn(kFailures), FailureName);

// Placing does not roll back. When the second creation fails, the first definer stays in the
// project and in the table, so a caller that gets false may still have definers to delete. As a
// plain TEST_F this test must not call GetParam().
TEST_F(DefinerFailureTest, APlacingThatFailsLaterKeepsTheDefinersPlacedBefore) {
    AddGableRoof({}, 1);
    AddGableRoof({}, 2);
    standin::FailCall("ACAPI_Element_Create", kFault, 2);
    EXPECT_FALSE(PlaceDummies());
    standin::ClearFaults();
    EXPECT_EQ(dummyCount, 1u);
    EXPECT_EQ(Definers().size(), 1u);
    FreeTablesAndExpectNothingLeaked();
}

// ---- The part.

using DefinerPartTest = DefinerTest;

TEST_F(DefinerPartTest, EachBuildCarriesItsRevisionInItsBuiltInLibrary) {
    const EmbeddedLibrary library = EmbeddedDefinerLibrary();
    EXPECT_EQ(library.fileName, "roof_edge_status [vardel].gsm");
    EXPECT_EQ(library.declaredLength, library.file.size());
    const auto document = nlohmann::json::parse(library.file);
    ASSERT_EQ(document["parts"].size(), 1u);
    const auto& part = document["parts"][0];
    EXPECT_EQ(part["mainGuid"], kEdgeDefinerMainGuid);
    // The main guid is the same in every build; the revision is chosen by the host version, with
    // 21 as the first to carry the current one.
    EXPECT_EQ(part["revisionGuid"], VARDEL_HOST_VERSION >= 21 ? kCurrentRevision : kOlderRevision);

    const host::LibPartRecord& registered = Project().libParts[static_cast<size_t>(definerPart - 1)];
    EXPECT_EQ(registered.uniqueId, std::string(kEdgeDefinerMainGuid) + "-" +
                                       (VARDEL_HOST_VERSION >= 21 ? kCurrentRevision : kOlderRevision));
}

// Parameters are reached by position from here on, so inserting one shifts every later index: 7 is
// nEdge, 8 edgeCoords and 9 iEdgeStatus.
TEST_F(DefinerPartTest, ThePartHasItsParametersInOrderWithTheHipRoofsEdges) {
    const host::LibPartRecord& part = Project().libParts[static_cast<size_t>(definerPart - 1)];
    ASSERT_EQ(part.params.size(), 45u);
    const char* order[] = {
        "A",       "B",     "ZZYZX",      "AC_show2DHotspotsIn3D", "ac_bottomlevel", "ac_toplevel",
        "apiData", "nEdge", "edgeCoords", "iEdgeStatus",           "iApiStatus",     "dummyIndex"};
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(part.params[i].name, order[i]);
    EXPECT_EQ(part.params[44].name, "versionInteger");
    EXPECT_EQ(part.params[44].real, 100);
    const host::Parameter& coords = part.params[8];
    // The part's own defaults describe nine edges, 9 rows of 6 numbers, so the last six are the
    // ninth edge. Placing replaces them with the group's edges.
    EXPECT_EQ(coords.dim1, 9);
    EXPECT_EQ(coords.dim2, 6);
    EXPECT_EQ(std::vector<double>(coords.reals.end() - 6, coords.reals.end()),
              (std::vector<double>{5, 5, 3.5, 15, 5, 3.5}));
    EXPECT_EQ(part.params[9].reals, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(part.params[6].type, APIParT_Title);
    EXPECT_EQ(part.params[7].label, "No. Edge");
    EXPECT_EQ(part.params[7].flags, static_cast<UInt32>(host::ParFlag_Child | host::ParFlag_Unique));
    EXPECT_EQ(part.params[15].flags, static_cast<UInt32>(host::ParFlag_Bold));
    EXPECT_EQ(part.params[29].type, APIParT_FillPat);
}

} // namespace
} // namespace definers_test
