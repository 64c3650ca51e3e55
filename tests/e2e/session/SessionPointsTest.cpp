// Point inputs and clicks inside list rows in sessions: how the runner reads
// them, and what a session with accessories leaves.
#include "PlanContent.hpp"
#include "Session.hpp"
#include "SessionRun.hpp"
#include "SessionRunner.hpp"

#include <gtest/gtest.h>

namespace session_test {
namespace {

// The project is fixed here, so a test gives its steps alone, separated by commas and without the
// outer brackets.
std::string SessionText(const std::string& steps) {
    return R"({"project": ")" + Sample("l-shaped-wall-chimney.project.json") + R"(", "steps": [)" + steps +
           "]}";
}

// step counts from 0, unlike the step numbers in error messages. A step that isn't there or isn't
// a menu step throws, which fails the test.
const session::MenuStep& MenuOf(const session::Session& session, size_t step) {
    return std::get<session::MenuStep>(session.steps.at(step).action);
}

// Only reads the session and runs nothing. The three points cover a click after moves, a cancelled
// input and a click without moves.
TEST(SessionPointsTest, PointsAndListClicksAreReadInOrder) {
    const session::Session session = session::ParseSession(
        SessionText(
            R"({"menu": "Delete Accessories", "dialogs": [{"dialog": 32503, "actions": [{"listClick": 5, "row": 2, "x": 10, "y": 7}]}],
                "points": [{"moves": [[1, 2], [3.5, 4]], "click": [5, 6]}, {"cancel": true}, {"click": [7, 8]}]})"),
        "points.session.json");
    const session::MenuStep& menu = MenuOf(session, 0);
    // Guards the indexing below, which isn't checked for its range.
    ASSERT_EQ(menu.points.size(), 3u);
    EXPECT_EQ(menu.points[0].moves, (std::vector<std::pair<double, double>>{{1, 2}, {3.5, 4}}));
    EXPECT_EQ(menu.points[0].click, std::make_pair(5.0, 6.0));
    EXPECT_TRUE(menu.points[1].cancel);
    EXPECT_TRUE(menu.points[2].moves.empty());
    const session::DialogActionStep& click = menu.dialogs.at(0).actions.at(0);
    EXPECT_EQ(click.kind, session::DialogActionStep::ListClick);
    EXPECT_EQ(click.item, 5);
    EXPECT_EQ(click.row, 2);
    EXPECT_EQ(click.x, 10);
    EXPECT_EQ(click.y, 7);
}

// A cancelled point allows no other member, so a click beside it is unknown, and "cancel": false
// is refused instead of being taken as no cancel. List clicks take whole numbers only and need
// their row.
TEST(SessionPointsTest, MalformedPointsAndListClicksNameTheirPlace) {
    const struct {
        const char* step;
        const char* what;
    } cases[] = {
        {R"({"menu": "Place Accessories", "points": [{"cancel": false}]})", "expected \"cancel\": true"},
        {R"({"menu": "Place Accessories", "points": [{"moves": [[1, 2]]}]})", "missing \"click\""},
        {R"({"menu": "Place Accessories", "points": [{"click": [1]}]})", "expected a point [x, y]"},
        {R"({"menu": "Place Accessories", "points": [{"click": [1, 2], "cancel": true}]})",
         "unknown member \"click\""},
        {R"({"menu": "Delete Accessories", "dialogs": [{"dialog": 32503, "actions": [{"listClick": 5, "row": 1, "x": 1.5, "y": 7}]}]})",
         "x: expected a whole number"},
        {R"({"menu": "Delete Accessories", "dialogs": [{"dialog": 32503, "actions": [{"listClick": 5, "x": 1, "y": 7}]}]})",
         "missing \"row\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        try {
            session::ParseSession(SessionText(c.step), "bad.session.json");
            // Reached only if the session was read without an error. An exception of another type
            // isn't caught here and fails the test too.
            ADD_FAILURE() << "read without an error";
        } catch (const session::SessionError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("bad.session.json: step 1 (menu): "), std::string::npos) << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
    }
}

// Four steps, so a step added after them is step 5 in error messages. The last one selects
// object-2, the object whose accessory parameters the test below reads.
const std::string kTiling =
    R"({"select": "all"},
       {"menu": "Place Rooftile", "dialogs": [{"dialog": 32504, "actions": [{"select": 19, "row": 2}, {"click": 1}]}]},
       {"palette": "finalize"}, {"select": ["object-2"]})";
constexpr const char* kStartPrompt = "Select the Accessory placement startpoint!";

// Runs within the test process, so an error arrives as a SessionError and the point inputs can be
// looked at in memory.
session::SessionResult RunSteps(const std::string& steps) {
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    return session::RunSession(session::ParseSession(SessionText(steps), "accessories.session.json"),
                               options);
}

// The id must be in the project, since the lookup is used without a check; a parameter that isn't
// found gives nullptr. The pointer leads into project and is good only as long as that stays.
const host::Parameter* Param(const host::Project& project, const std::string& id, const char* name) {
    for (const host::Parameter& param : project.FindBySessionId(id)->params)
        if (param.name == name) return &param;
    return nullptr;
}

// A row by count, a cancelled input, a single piece; then the row unticked
// by a click on its keep icon and deleted.
TEST(SessionPointsTest, AccessoriesArePlacedByPointsAndDeletedByAClickOnTheirIcon) {
    // The cancelled input in the middle must add nothing. That leaves the row first and the piece
    // second, so row 1 of the list in the delete dialog is the row of accessories.
    const session::SessionResult result = RunSteps(kTiling + R"(,
        {"menu": "Place Accessories", "dialogs": [{"dialog": 32501, "actions": [{"select": 5, "row": 4},
            {"set": 7, "value": 1}, {"set": 9, "value": 3}, {"set": 11, "value": 2}, {"click": 1}]}],
         "points": [{"moves": [[4, 1]], "click": [5, 2]}]},
        {"menu": "Place Accessories", "points": [{"cancel": true}]},
        {"menu": "Place Accessories", "points": [{"click": [3, 1]}]},
        {"menu": "Delete Accessories", "dialogs": [{"dialog": 32503, "actions": [
            {"listClick": 5, "row": 1, "x": 10, "y": 7}, {"click": 1}]}]})");

    // A cancelled input is recorded like the others, so there are three records for two
    // placements.
    ASSERT_EQ(result.pointInputs.size(), 3u);
    for (const standin::PointInputRecord& input : result.pointInputs)
        EXPECT_EQ(input.prompt, kStartPrompt);
    // The cursor's path is the scripted moves followed by the click itself.
    EXPECT_EQ(result.pointInputs[0].cursor, (std::vector<standin::PlanCoord>{{4, 1}, {5, 2}}));
    EXPECT_TRUE(result.pointInputs[1].cancelled);
    EXPECT_TRUE(result.pointInputs[1].rubberLines.empty());

    const host::Parameter* count = Param(result.project, "object-2", "num_acc");
    const host::Parameter* codes = Param(result.project, "object-2", "cod_acc");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(codes, nullptr);
    // Two were placed and one was deleted. The count and the list of codes have to shrink
    // together.
    EXPECT_EQ(count->real, 1.0);
    EXPECT_EQ(codes->texts, std::vector<std::u16string>{u"szell"}); // the piece stays

    const session::PlanContent content = session::CollectPlanContent(result.project);
    ASSERT_EQ(content.accessories.size(), 1u);
    EXPECT_FALSE(content.accessories[0].isRow);
    // The footprint last seen: one tile at the click, four lines.
    const std::vector<session::PlanSegment> footprint = session::LastFootprint(result.pointInputs);
    ASSERT_EQ(footprint.size(), 4u);
    EXPECT_NEAR(footprint[0].from.x, 3.0, 1e-9);
    EXPECT_NEAR(footprint[0].from.y, 1.0, 1e-9);
}

// An input without a scripted point must end the session rather than wait or be treated as
// cancelled. The whole message is compared, so the file, the step and the prompt have to stand in
// this order.
TEST(SessionPointsTest, APointInputWithNoScriptedPointFailsTheStep) {
    try {
        RunSteps(kTiling + R"(, {"menu": "Place Accessories"})");
        ADD_FAILURE() << "ran without an error";
    } catch (const session::SessionError& e) {
        EXPECT_EQ(std::string(e.what()), "accessories.session.json: step 5 (menu): point input \"" +
                                             std::string(kStartPrompt) + "\": no scripted point is left");
    }
}

} // namespace
} // namespace session_test
