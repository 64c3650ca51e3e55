// vardel-host run on the sample sessions: the files it writes and what the
// tiling left in them.
#include "SessionRun.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace session_test {
namespace {

using Json = nlohmann::json;

// Each of these is 38 characters long with its braces, which is the length ObjectsOf cuts from the
// front of a libpart value before comparing.
constexpr const char* kRooftile = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidge = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";
constexpr const char* kDefiner = "{87E846A9-898D-47D3-80C6-82561FFA3251}";

// Matches on the first 38 characters of libpart only, so anything after the main GUID is ignored,
// and an object without a libpart compares as empty text and is left out. The project must have
// parsed and every element must have a type. Results keep the file's order, which the test reading
// tiles.front() relies on.
std::vector<Json> ObjectsOf(const Json& project, const char* mainGuid) {
    std::vector<Json> objects;
    for (const Json& element : project["elements"])
        if (element["type"] == "object" && element.value("libpart", std::string()).substr(0, 38) == mainGuid)
            objects.push_back(element);
    return objects;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// When project.json does not parse, project holds nlohmann's discarded value, so callers test
// is_discarded() before indexing it.
struct SampleRun {
    Json project;
    std::vector<std::string> report;
    std::string plan;
};

// Checks with EXPECT because the ASSERT macros need a function returning void. A failed run
// therefore still returns a result, and the caller decides how much of it can be used. A good run
// must also print nothing.
SampleRun RunSample(const std::string& name) {
    const std::string out = FreshFolder(name);
    const HostRun run = RunHost("run " + Sample(name + ".session.json") + " --out " + out);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
    SampleRun result;
    for (const char* file : {"project.json", "report.txt", "plan.svg"})
        EXPECT_TRUE(std::filesystem::is_regular_file(out + "/" + file)) << file;
    // The last argument turns parse exceptions off, so broken JSON becomes a recorded failure here
    // instead of ending the test.
    result.project = Json::parse(ReadFile(out + "/project.json"), nullptr, false);
    EXPECT_FALSE(result.project.is_discarded()) << "project.json parses";
    result.report = Lines(ReadFile(out + "/report.txt"));
    result.plan = ReadFile(out + "/plan.svg");
    return result;
}

struct SampleCase {
    const char* name;
    std::vector<std::string> report;
    size_t rooftiles;
    size_t topRidges;
    size_t definers;
};

TEST(SessionRunTest, SamplesRunToTheirEnd) {
    const std::string changed = "The position or number of the roof edge-definer has changed,";
    // The report is compared whole and line by line: an empty list demands an empty report, and
    // the message of the moved definer takes two entries because it spans two lines.
    const SampleCase cases[] = {
        {"tile-l-shaped", {}, 4, 3, 0},
        {"tile-l-shaped-edge-changed", {}, 4, 3, 0},
        {"tile-l-shaped-definer-moved", {changed, "the roof cannot be tiled."}, 0, 0, 0},
        {"tile-l-shaped-palette-closed", {}, 0, 0, 0},
        {"tile-l-shaped-second-tiling",
         {"You cannot start a new tiling process while defining the edges."},
         0,
         0,
         1},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleRun run = RunSample(c.name);
        EXPECT_EQ(run.report, c.report);
        // RunSample has already recorded the parse failure, so only this case is skipped and the
        // remaining samples still run.
        if (run.project.is_discarded()) continue;
        EXPECT_EQ(ObjectsOf(run.project, kRooftile).size(), c.rooftiles);
        EXPECT_EQ(ObjectsOf(run.project, kTopRidge).size(), c.topRidges);
        EXPECT_EQ(ObjectsOf(run.project, kDefiner).size(), c.definers);
        // Rooftile objects are labelled in the plan; an open palette's definer
        // marks each edge with a circle, besides the legend's one.
        EXPECT_EQ(run.plan.find(">Vardel_000<") != std::string::npos, c.rooftiles > 0);
        // Two booleans are compared, so the check works both ways: the sample with one definer
        // needs at least two circles, the others may have at most one.
        EXPECT_EQ(Count(run.plan, "<circle") > 1, c.definers > 0);
    }
}

// The first edge of group 1 is the first plane's eaves: set free standing on
// the definer, it reaches the rooftile object; untouched, it stays eaves.
TEST(SessionRunTest, AnEdgeChangedOnItsDefinerReachesTheRooftile) {
    const struct {
        const char* name;
        double firstStatus;
    } cases[] = {{"tile-l-shaped", 11}, {"tile-l-shaped-edge-changed", 111}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleRun run = RunSample(c.name);
        if (run.project.is_discarded()) continue;
        const std::vector<Json> tiles = ObjectsOf(run.project, kRooftile);
        // An ASSERT, since front() on an empty vector is undefined.
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles.front()["elementId"], "Vardel_000");
        EXPECT_EQ(tiles.front()["params"]["stat"][0][0].get<double>(), c.firstStatus);
    }
}

TEST(SessionRunTest, TheTiledRoofIsGroupedWithItsObjects) {
    const SampleRun run = RunSample("tile-l-shaped");
    if (run.project.is_discarded()) return;
    ASSERT_EQ(run.project["groups"].size(), 1u);
    const Json& group = run.project["groups"][0];
    EXPECT_EQ(group[0], "R1");
    // Tiles are looked up by id anywhere in the group; only the roof has a fixed place, at index
    // 0.
    for (const Json& tile : ObjectsOf(run.project, kRooftile))
        EXPECT_NE(std::find(group.begin(), group.end(), tile["id"]), group.end()) << tile["id"];
}

TEST(SessionRunTest, ThePlanIsTheSameForTheSameSession) {
    // Both runs use the same folder name, but RunSample returns the plan's text, so the first
    // result outlives the second run's fresh folder.
    const SampleRun first = RunSample("tile-l-shaped");
    const SampleRun second = RunSample("tile-l-shaped");
    EXPECT_EQ(first.plan, second.plan);
    // Equality alone would also hold for two empty or cut-off plans; the closing tag rules that
    // out.
    EXPECT_NE(first.plan.find("</svg>"), std::string::npos);
}

} // namespace
} // namespace session_test
