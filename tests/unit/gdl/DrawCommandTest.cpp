// vardel-host draw on a tiny library: the 2D script or the 3D top view with
// set values, as drawing.json and drawing.svg; script errors exit 1.
#include "ToolRun.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using HostRun = testing_support::ToolRun;

// Runs the vardel-host program as a user would and judges it by its exit code, its output and the
// files it writes. The fixture writes a one-part library to a temporary folder, Draw runs the
// command on it, and Drawing parses the resulting JSON, so Draw has to come first. The last test
// draws the built edge definers instead of the tiny part.
HostRun RunHost(const std::string& arguments) {
    return testing_support::RunTool("vardel-host", arguments);
}

const char* const partGuid = "{11111111-2222-3333-4444-555555555555}";

class DrawCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("gdl_draw_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The master script runs before the others and gives them half, which is 1 for the default
        // size of 2. The failing statement is on the third line of the 2D script, between the line
        // and the hotspot, so a script error shows both its line number and what was drawn before
        // it. The array names has two rows of one column, and grid has two rows of two.
        const json library = {
            {"library", "tiny"},
            {"parts",
             {{{"name", "tiny part"},
               {"mainGuid", partGuid},
               {"scripts",
                {{"master", "half = size / 2"},
                 {"2d", "PEN 3\nLINE2 0, 0, half, 0\nIF fail THEN x = 1 / 0\nHOTSPOT2 half, 0, 7, size, 2\n"
                        "TEXT2 0, 1, names[2]\nCIRCLE2 0, 0, grid[2][1]"},
                 {"3d", "LIN_ 0, 0, 0, 0, size, 1"}}},
               {"parameters",
                {{{"name", "size"}, {"type", "length"}, {"value", 2}},
                 {{"name", "fail"}, {"type", "boolean"}, {"value", false}},
                 {{"name", "names"}, {"type", "string"}, {"value", {{"a"}, {"b"}}}},
                 {{"name", "grid"}, {"type", "real"}, {"value", {{1, 2}, {3, 4}}}}}}}}}};
        std::ofstream(folder / "tiny.lib") << library.dump();
    }
    void TearDown() override { fs::remove_all(folder); }

    HostRun Draw(const std::string& options) {
        return RunHost("draw " + (folder / "tiny.lib").string() + " --part \"" + partGuid + "\" " + options +
                       " --out " + (folder / "out").string());
    }
    json Drawing() const {
        std::ifstream file(folder / "out" / "drawing.json");
        return json::parse(file);
    }

    fs::path folder;
};

TEST_F(DrawCommandTest, Draws2DWithSetValues) {
    const HostRun run = Draw("--set size=6 --set \"names[2]=hello\" --set \"grid[2][1]=0.5\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json d = Drawing();
    ASSERT_EQ(d["lines"].size(), 1u);
    // The master script saw the set value: half is 6 / 2 = 3.
    EXPECT_EQ(d["lines"][0]["to"], json::array({3.0, 0.0}));
    EXPECT_EQ(d["lines"][0]["pen"], 3);
    EXPECT_EQ(d["hotspots"][0]["pos"], json::array({3.0, 0.0}));
    EXPECT_EQ(d["hotspots"][0]["id"], 7);
    EXPECT_EQ(d["texts"][0]["text"], "hello");
    // grid[2][1] counts from 1, so it is the first column of the second row, 3 by default and 0.5
    // here.
    EXPECT_EQ(d["arcs"][0]["radius"], 0.5);
    EXPECT_TRUE(d["errors"].empty());
    EXPECT_TRUE(fs::exists(folder / "out" / "drawing.svg"));
}

TEST_F(DrawCommandTest, DrawsTheTopViewOf3D) {
    const HostRun run = Draw("--context 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json d = Drawing();
    ASSERT_EQ(d["lines"].size(), 1u);
    // The 3D line ends at (0, size, 1). Seen from above its height drops out, which leaves (0, 2)
    // for the default size.
    EXPECT_EQ(d["lines"][0]["to"], json::array({0.0, 2.0}));
}

TEST_F(DrawCommandTest, AScriptErrorIsReportedAndExits1) {
    const HostRun run = Draw("--set fail=true");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("2d 3: division by zero"), std::string::npos) << run.output;
    // The drawing is written even when the command exits with 1, so it can be parsed here.
    const json d = Drawing();
    ASSERT_EQ(d["errors"].size(), 1u);
    EXPECT_EQ(d["errors"][0], "2d 3: division by zero");
    EXPECT_EQ(d["lines"].size(), 1u); // what was drawn before the error
}

TEST_F(DrawCommandTest, RefusesWrongSettingsAndParts) {
    // In order: an unknown name, a text for a length, a row beyond the two of names, one index for
    // a two-dimensional array, a missing value, and an index on a parameter that is not an array.
    const char* settings[] = {"--set nothere=1",     "--set size=abc", "--set \"names[3]=x\"",
                              "--set \"grid[1]=2\"", "--set size",     "--set \"size[1]=2\""};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        const HostRun run = Draw(setting);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The message has to name the option, so that exit code 1 from another cause does not pass
        // for a refusal.
        EXPECT_NE(run.output.find("--set"), std::string::npos) << run.output;
    }
    const HostRun other =
        RunHost("draw " + (folder / "tiny.lib").string() +
                " --part \"{00000000-0000-0000-0000-000000000000}\" --out " + folder.string());
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.output.find("no part"), std::string::npos) << other.output;
}

TEST(DrawCommandDefinerTest, EveryBuildCarriesADrawableDefiner) {
    // Goes through the libraries of each host version from 18 to 22, not just the version this
    // test is built for, so they must have been built beforehand.
    for (int version = 18; version <= 22; ++version) {
        SCOPED_TRACE(version);
        const std::string library = std::string(VARDEL_BINARY_DIR) + "/addon/libpart_" +
                                    std::to_string(version) + "/roof_edge_status.lib";
        ASSERT_TRUE(fs::exists(library));
        // The path is the same in each round, so it is removed at the end of the round to keep an
        // older drawing from being mistaken for a new one.
        const fs::path out = fs::temp_directory_path() / ("gdl_definer_" + std::to_string(::getpid()));
        const HostRun run = RunHost("draw " + library + " --part \"{87E846A9-898D-47D3-80C6-82561FFA3251}\"" +
                                    " --set dummyIndex=1 --out " + out.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        fs::remove_all(out);
    }
}

} // namespace
