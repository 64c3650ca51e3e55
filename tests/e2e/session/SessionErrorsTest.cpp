// Sessions that can't run: one error line naming the file and the step, a
// non-zero exit, and nothing written.
#include "SessionRun.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace session_test {
namespace {

// Matches nothing until a tiling has placed the definers. The case "query-matches-none" relies on
// that, and a copy of the definer makes it match two.
const std::string kDefinerQuery =
    R"({"libpart": "{87E846A9-898D-47D3-80C6-82561FFA3251}", "params": {"dummyIndex": 1}})";
// The row has to be selected before the click on item 1: the case "disabled-item" leaves the
// selection out and is refused.
const std::string kPlaceRooftile =
    R"({"menu": "Place Rooftile", "dialogs": [{"dialog": 32504, "actions": [{"select": 19, "row": 2}, {"click": 1}]}]})";

// An empty project stands for the L-shaped sample. The text has no hostVersion, so these sessions
// run with the default.
std::string SessionText(const std::string& steps, const std::string& project = "") {
    const std::string path = project.empty() ? Sample("l-shaped-wall-chimney.project.json") : project;
    return R"({"project": ")" + path + R"(", "steps": [)" + steps + "]}";
}

// session holds the whole file and not just its steps, so a case can also break the JSON or the
// members around the steps.
struct ErrorCase {
    const char* name;
    std::string session;
    std::string where; // "step 2 (menu)", or empty for the file as a whole
    std::string what;
};

// Steps count from 1 and the place names the one that failed. In "query-matches-two" the
// selection, the tiling and the copy all succeed, so the error belongs to step 4.
TEST(SessionErrorsTest, OneLineNamingTheFileAndTheStep) {
    // A number too large for a double, such as 1e999, is reported like broken JSON. An index of
    // one number gets column 1 added, so [999] comes back as [999, 1] in the message.
    const ErrorCase cases[] = {
        {"bad-json", R"({"project": "x", "steps": [)", "", "not JSON"},
        {"number-too-large", R"({"project": "x", "hostVersion": 1e999, "steps": []})", "", "not JSON"},
        {"no-project", SessionText(R"({"select": "all"})", "/nonexistent/house.project.json"), "",
         "/nonexistent/house.project.json"},
        {"unknown-step", SessionText(R"({"select": "all"}, {"jump": 1})"), "step 2 (jump)", "unknown step"},
        {"unknown-menu", SessionText(R"({"menu": "Tile Everything"})"), "step 1 (menu)",
         "unknown menu command"},
        {"unknown-element", SessionText(R"({"select": ["R1", "R9"]})"), "step 1 (select)",
         "the project has no element \"R9\""},
        {"query-matches-none", SessionText(R"({"delete": {"element": )" + kDefinerQuery + "}}"),
         "step 1 (delete)", "matches 0 elements"},
        {"query-matches-two",
         SessionText(R"({"select": "all"}, )" + kPlaceRooftile + R"(, {"copy": {"element": )" +
                     kDefinerQuery + R"(}}, {"setParameter": {"element": )" + kDefinerQuery +
                     R"(, "name": "iEdgeStatus", "index": [1], "value": 7}})"),
         "step 4 (setParameter)", "matches 2 elements"},
        {"missing-row",
         SessionText(
             R"({"select": "all"}, {"menu": "Place Rooftile", "dialogs": [{"dialog": 32504, "actions": [{"select": 19, "row": 99}]}]})"),
         "step 2 (menu)", "no row 99"},
        {"disabled-item",
         SessionText(
             R"({"select": "all"}, {"menu": "Place Rooftile", "dialogs": [{"dialog": 32504, "actions": [{"click": 1}]}]})"),
         "step 2 (menu)", "dialog 32504"},
        {"no-palette", SessionText(R"({"palette": "finalize"})"), "step 1 (palette)", "no palette is open"},
        {"no-such-parameter",
         SessionText(R"({"select": "all"}, )" + kPlaceRooftile + R"(, {"setParameter": {"element": )" +
                     kDefinerQuery + R"(, "name": "iEdgeStatus", "index": [999], "value": 7}})"),
         "step 3 (setParameter)", "has no entry [999, 1]"},
        {"nothing-to-undo", SessionText(R"({"undo": 1})"), "step 1 (undo)", "nothing left to undo"},
        {"bad-host-version", R"({"project": "x", "hostVersion": 17, "steps": []})", "", "hostVersion"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = FreshFolder(std::string("errors-") + c.name);
        const std::string session = folder + "/" + c.name + ".session.json";
        WriteFile(session, c.session);
        // The folder above is new and empty and out isn't created here, so finding it after the
        // run would mean that the host had written something.
        const std::string out = folder + "/out";
        const HostRun run = RunHost("run " + session + " --out " + out);
        EXPECT_NE(run.exitCode, 0);
        // The whole output has to be a single line, so the three searches below all look at the
        // same message.
        ASSERT_EQ(Lines(run.output).size(), 1u) << run.output;
        EXPECT_NE(run.output.find(session), std::string::npos) << run.output;
        // For "unknown-step" this gives the session's path followed by ": step 2 (jump): ". An
        // error of the file as a whole has only the path and the colon.
        const std::string place = c.where.empty() ? session + ": " : session + ": " + c.where + ": ";
        EXPECT_NE(run.output.find(place), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.what), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written";
    }
}

} // namespace
} // namespace session_test
