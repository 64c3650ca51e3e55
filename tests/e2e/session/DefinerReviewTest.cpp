// The review on the edge definers as a user makes it in the host: the
// status hotspots dragged in plan, the settings dialog built from the
// part's interface script, and the definers drawn by their 2D script.
// Definer 1 of the L-shaped house: edge 1 runs 12 m from (0, 0) to (12, 0),
// proposed eaves (8), sign size 1.5; edge 3 is a ridge (2).
#include "SessionRun.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace session_test {
namespace {

using Json = nlohmann::json;

// Both ids are 38 characters long with their braces. The tests compare them with the first 38
// characters of an element's "libpart", so whatever follows there makes no difference.
constexpr const char* kRooftile = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kDefiner = "{87E846A9-898D-47D3-80C6-82561FFA3251}";
// JSON text, not a parsed value, because Drag, Settings and the edit steps paste it into larger
// step texts. It picks the definer whose dummyIndex is 1.
const std::string kDefinerQuery =
    R"({"libpart": ")" + std::string(kDefiner) + R"(", "params": {"dummyIndex": 1}})";
// Two steps with no comma after them. Drag, Settings and the literal steps below start with ", ",
// so they can only follow another step such as this one.
const std::string kTile =
    R"({"select": "all"}, {"menu": "Place Rooftile", "dialogs": [{"dialog": 32504, "actions": [{"select": 19, "row": 2}, {"click": 1}]}]})";

// The value of to is pasted in unquoted, so it has to be JSON itself: a distance such as 1.6, or a
// plan point such as [7.6, 1.5].
std::string Drag(int edge, const char* hotspot, const std::string& to) {
    return R"(, {"drag": {"element": )" + kDefinerQuery + R"(, "edge": )" + std::to_string(edge) +
           R"(, "hotspot": ")" + hotspot + R"(", "to": )" + to + "}}";
}

// The actions are joined by commas and come without brackets. One of them has to close the dialog,
// or the session is refused, as the case "left-open" shows.
std::string Settings(const std::string& actions) {
    return R"(, {"settings": {"element": )" + kDefinerQuery + R"(, "actions": [)" + actions + "]}}";
}

// After a refused session project is a discarded JSON value and definer is null, so only host and
// out can be used.
struct SteppedRun {
    HostRun host;
    std::string out;
    Json project;
    Json definer; // definer 1's params, while it is there
};

// The name becomes both the folder and the session file name. It must differ between runs of one
// test, because FreshFolder empties a folder that is asked for again.
SteppedRun RunSteps(const std::string& name, const std::string& steps, int hostVersion = 22) {
    const std::string folder = FreshFolder(name);
    const std::string session = folder + "/" + name + ".session.json";
    WriteFile(session, R"({"hostVersion": )" + std::to_string(hostVersion) + R"(, "project": ")" +
                           Sample("l-shaped-wall-chimney.project.json") + R"(", "steps": [)" + steps + "]}");
    SteppedRun run;
    run.out = folder + "/out";
    run.host = RunHost("run " + session + " --out " + run.out);
    // A refused session leaves no project.json, and ReadFile then gives an empty text. With
    // exceptions switched off the parse returns a discarded value, so the caller can still look at
    // the exit code and the output.
    run.project = Json::parse(ReadFile(run.out + "/project.json"), nullptr, false);
    if (run.project.is_discarded()) return run;
    // The libpart comparison stands first, so params is read on definers alone; an element without
    // a libpart falls back to the empty string and is passed over. If several definers matched,
    // the last would be kept.
    for (const Json& element : run.project["elements"])
        if (element.value("libpart", std::string()).substr(0, 38) == kDefiner &&
            element["params"]["dummyIndex"] == 1)
            run.definer = element["params"];
    return run;
}

// k counts from 1, as the edge numbers in the steps do, while JSON arrays count from 0.
// Entry(params, "iEdgeStatus", 3) reads row 2, column 0.
double Entry(const Json& params, const char* name, int k) {
    return params[name][static_cast<size_t>(k - 1)][0].get<double>();
}

// An absent script-errors.txt reads as an empty text too, so the exit code and the parsed project
// are what show that the run got to its end.
void ExpectRanCleanly(const SteppedRun& run) {
    EXPECT_EQ(run.host.exitCode, 0) << run.host.output;
    EXPECT_EQ(ReadFile(run.out + "/script-errors.txt"), "");
    ASSERT_FALSE(run.project.is_discarded());
}

// Plays a session from the samples folder rather than one put together here. The value 42 is the
// rooftile's number for a valley, which the definer itself counts as status 9.
TEST(DefinerReviewTest, TheValleyDraggedOnTheDefinerReachesTheRooftile) {
    const std::string out = FreshFolder("sample");
    const HostRun run =
        RunHost("run " + Sample("tile-l-shaped-valley-by-drag.session.json") + " --out " + out);
    // Has to stop the test here: the parse below has exceptions on and would throw on the empty
    // text of a missing project.json.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(out + "/script-errors.txt"), "");
    const Json project = Json::parse(ReadFile(out + "/project.json"));
    std::vector<Json> tiles;
    for (const Json& element : project["elements"])
        if (element.value("libpart", std::string()).substr(0, 38) == kRooftile) tiles.push_back(element);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles.front()["elementId"], "Vardel_000");
    EXPECT_EQ(tiles.front()["params"]["stat"][0][0].get<double>(), 42.0);
    // The review snapshot shows the definers drawn by their script; the final plan has none.
    const std::string review = ReadFile(out + "/review.svg");
    EXPECT_NE(review.find("<g data-element=\"object-1\">"), std::string::npos);
    EXPECT_EQ(ReadFile(out + "/plan.svg").find("data-element="), std::string::npos);
}

// With the proposal 8 and sign size 1.5 the choice snaps to (status - 8) x 1.5.
TEST(DefinerReviewTest, ADragAlongTheOpenPaletteChoosesTheStatusUnderIt) {
    // Half a step stays with the proposal: 0.75 / 1.5 = 0.5 gives 8, while 0.76 / 1.5 = 0.507
    // gives 9. The ends are clamped: -12 would lead to 8 - 8 = 0 and gives 1, and 20 would lead to
    // 21 and gives 14.
    const struct {
        const char* to;
        double status;
    } cases[] = {{"1.6", 9}, {"0.75", 8}, {"0.76", 9}, {"-12", 1}, {"20", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        // The palette has to be opened before a choice can be dragged on it. Its own drag snaps as
        // well: it stops at 1, yet edgeHotspotsY ends at the sign size 1.5.
        const SteppedRun run =
            RunSteps(std::string("choice") + c.to, kTile + Drag(1, "palette", "1") + Drag(1, "choice", c.to));
        ExpectRanCleanly(run);
        EXPECT_EQ(Entry(run.definer, "iEdgeStatus", 1), c.status);
        // The hotspot rests on the chosen sign and not where the drag ended: 1.6 leaves it at (9 -
        // 8) x 1.5 = 1.5, and -12 leaves it at (1 - 8) x 1.5 = -10.5.
        EXPECT_DOUBLE_EQ(Entry(run.definer, "edgeHotspotsX", 1), (c.status - 8) * 1.5);
        EXPECT_DOUBLE_EQ(Entry(run.definer, "edgeHotspotsY", 1), 1.5)
            << "the palette stays open, at the sign size";
        // The drag writes the user's choice to iEdgeStatus alone; the proposal in iApiStatus
        // stays, and the palette is laid out around it.
        EXPECT_EQ(Entry(run.definer, "iApiStatus", 1), 8.0);
    }
}

// The signs stand upright and unmirrored in plan whatever the definer's
// placement: the palette runs to the right and opens upward on the screen.
TEST(DefinerReviewTest, APlanPointDragIsMeasuredAlongThePaletteAsItStandsInPlan) {
    // Each paletteTo is the sign's centre plus (0, 1.5), and each choiceTo is the centre plus
    // (1.6, 1.5), so 1.6 to the right gives status 9 in all three cases. Measured along the
    // mirrored definer's own x axis the same drag would be -1.6 and give 7.
    const struct {
        const char* name;
        std::string edit;
        std::string paletteTo, choiceTo; // edge 1's sign centre: (6, 0), (0, 6) or (-6, 0)
    } cases[] = {
        {"placed", "", "[6, 1.5]", "[7.6, 1.5]"},
        {"turned", R"(, {"rotate": {"element": )" + kDefinerQuery + R"(, "by": 1.5707963267948966}})",
         "[0, 7.5]", "[1.6, 7.5]"},
        {"mirrored", R"(, {"mirror": {"element": )" + kDefinerQuery + "}}", "[-6, 1.5]", "[-4.4, 1.5]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The edit comes before the drags, because their points are plan positions of the sign
        // after the definer was turned or mirrored.
        const SteppedRun run = RunSteps(c.name, kTile + c.edit + Drag(1, "palette", c.paletteTo) +
                                                    Drag(1, "choice", c.choiceTo));
        ExpectRanCleanly(run);
        EXPECT_DOUBLE_EQ(Entry(run.definer, "edgeHotspotsY", 1), 1.5);
        EXPECT_EQ(Entry(run.definer, "iEdgeStatus", 1), 9.0);
    }
}

// Edge 9 is dragged last, so its palette is the open one and nMovedPoint holds 9. A closed palette
// is one whose edgeHotspotsY is 0.
TEST(DefinerReviewTest, OpeningOnePaletteClosesTheOther) {
    const SteppedRun run =
        RunSteps("two-palettes", kTile + Drag(1, "palette", "1.5") + Drag(9, "palette", "1.5"));
    ExpectRanCleanly(run);
    EXPECT_EQ(Entry(run.definer, "edgeHotspotsY", 1), 0.0);
    EXPECT_EQ(Entry(run.definer, "edgeHotspotsY", 9), 1.5);
    EXPECT_EQ(run.definer["nMovedPoint"], 9.0);
}

// The older revision of the builds for hosts 18 to 20 takes the drag the same way.
TEST(DefinerReviewTest, TheOlderRevisionTakesTheDragAlike) {
    // The last argument writes hostVersion 18 into the session instead of the default 22.
    const SteppedRun run =
        RunSteps("host-18", kTile + Drag(1, "palette", "1.5") + Drag(1, "choice", "1.6"), 18);
    ExpectRanCleanly(run);
    EXPECT_EQ(Entry(run.definer, "iEdgeStatus", 1), 9.0);
    EXPECT_EQ(Entry(run.definer, "edgeHotspotsX", 1), 1.5);
}

// Button 2003 picks edge 3, and row 9 of the list then gives it status 9. Cancel and the close box
// leave its old 2, and edges 1 and 4 keep 8 and 6 whichever way the dialog closes.
TEST(DefinerReviewTest, TheSettingsDialogChangesOnlyTheSelectedEdgeOnOk) {
    const std::string choose = R"({"click": 2003}, {"select": "edgeStat", "row": 9})";
    const struct {
        const char* name;
        std::string close;
        double edge3;
    } cases[] = {{"ok", R"(, {"click": "OK"})", 9},
                 {"cancel", R"(, {"click": "Cancel"})", 2},
                 {"close-box", R"(, {"close": true})", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SteppedRun run =
            RunSteps(std::string("settings-") + c.name, kTile + Settings(choose + c.close));
        ExpectRanCleanly(run);
        EXPECT_EQ(Entry(run.definer, "iEdgeStatus", 3), c.edge3);
        EXPECT_EQ(Entry(run.definer, "iEdgeStatus", 1), 8.0);
        EXPECT_EQ(Entry(run.definer, "iEdgeStatus", 4), 6.0);
    }
}

// A pen changed on the dialog's second page: the twin and the pen stay
// equal, and the palette the user had open closes.
TEST(DefinerReviewTest, APenChangedInTheDialogKeepsItsTwinAndClosesThePalettes) {
    // The click on ">>" has to come first: iPenEdge has no field on the first page, as the case
    // "field-on-other-page" below shows.
    const SteppedRun run = RunSteps("pens", kTile + Drag(1, "palette", "1.5") +
                                                Settings(R"({"click": ">>"}, {"set": "iPenEdge", "value": 0},
                                                     {"set": "iFillBackPen", "value": -1}, {"click": "OK"})"));
    ExpectRanCleanly(run);
    // The 0 entered for iPenEdge ends as 1 in both parameters, while -1 is kept for the fill's
    // background pen.
    EXPECT_EQ(run.definer["iPenEdge"], 1.0);
    EXPECT_EQ(run.definer["penEdge"], 1.0);
    EXPECT_EQ(run.definer["iFillBackPen"], -1.0);
    EXPECT_EQ(run.definer["fillBackPen"], -1.0);
    EXPECT_EQ(Entry(run.definer, "edgeHotspotsY", 1), 0.0);
}

// Each case first runs the valid tiling, so the definer exists and the refusal comes from what
// follows. The pen case refuses for penEdge the same 0 that iPenEdge takes in the test above.
TEST(DefinerReviewTest, AnActionTheDefinerCantTakeEndsTheSession) {
    const struct {
        const char* name;
        std::string steps;
        std::string what;
    } cases[] = {
        {"no-such-edge", kTile + Drag(99, "choice", "1"), "shows no palette-choice hotspot of edge 99"},
        {"no-such-button", kTile + Settings(R"({"click": 1599}, {"click": "OK"})"), "shows no button 1599"},
        {"field-on-other-page", kTile + Settings(R"({"set": "iPenEdge", "value": 3}, {"click": "OK"})"),
         "shows no field for \"iPenEdge\""},
        {"pen-not-offered",
         kTile + Settings(R"({"click": ">>"}, {"set": "penEdge", "value": 0}, {"click": "OK"})"),
         "is not offered for \"penEdge\""},
        {"left-open", kTile + Settings(R"({"click": 2002})"), "still open"},
        {"bad-snapshot-name", kTile + R"(, {"snapshot": "../plan"})", "expected a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SteppedRun run = RunSteps(std::string("refused-") + c.name, c.steps);
        EXPECT_NE(run.host.exitCode, 0);
        // The steps that did succeed must leave no trace: one line of output and no out folder,
        // although the tiling had already been placed when the session ended.
        EXPECT_EQ(Lines(run.host.output).size(), 1u) << run.host.output;
        EXPECT_NE(run.host.output.find(c.what), std::string::npos) << run.host.output;
        EXPECT_FALSE(std::filesystem::exists(run.out)) << "nothing written";
    }
}

} // namespace
} // namespace session_test
