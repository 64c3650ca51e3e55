// vardel-host as a user runs it.
#include "ToolRun.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using testing_support::RunTool;
using HostRun = testing_support::ToolRun;

HostRun RunHost(const std::string& arguments) {
    return RunTool("vardel-host", arguments);
}

// Path of the add-on build for one host version: 22 gives addon/Vardel_22_x64_int.so under the
// build folder.
std::string Build(int version) {
    return std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_" + std::to_string(version) + "_x64_int.so";
}

TEST(HostProgramTest, InfoLoadsEachBuild) {
    // One word for each version of the loop, in order: version 18 reads words[0] and version 22
    // reads words[4]. Widening the loop needs a new entry here.
    const char* words[] = {"0x00120001", "0x00130001", "0x00140001", "0x00150001", "0x00160001"};
    for (int version = 18; version <= 22; ++version) {
        // Names the version in each failure message. The checks are EXPECTs, so one failing
        // version doesn't keep the others from running.
        SCOPED_TRACE(version);
        const HostRun run = RunHost("info --host-version " + std::to_string(version));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("version word: ") + words[version - 18]), std::string::npos);
        // Version 18 must report 18000, version 22 must report 22000.
        EXPECT_NE(run.output.find("interface version: " + std::to_string(version * 1000)), std::string::npos);
        EXPECT_NE(run.output.find("name: Vardel\n"), std::string::npos);
        EXPECT_NE(run.output.find("description: Vardel rooftile solution for ArchiCAD.\n"),
                  std::string::npos);
        EXPECT_NE(run.output.find("menu 32503: \"Vardel\" / \"Cutting Loss\", prompt 32513 \"Cutting Loss\", "
                                  "flags 1"),
                  std::string::npos);
        // The counts are part of the tool's own output, so a handle, pointer or memo still held at
        // that point shows up as a failure here.
        EXPECT_NE(run.output.find("left live: handles 0, pointers 0, memos 0"), std::string::npos);
    }
}

TEST(HostProgramTest, BadAddOnFilesGetOneClearError) {
    const std::string notElf = std::string(VARDEL_BINARY_DIR) + "/not-an-addon.so";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool opens the file.
    std::ofstream(notElf) << "plain text";
    struct Case {
        std::string arguments;
        std::string expected;
    };
    // Each case goes wrong for a different reason, and the expected text tells them apart. The
    // platform library is a real shared library that isn't an add-on, and the build for 20 is a
    // real add-on offered to host version 22.
    const Case cases[] = {
        {"info --addon /nonexistent/Vardel.so", "no such add-on file"},
        {"info --addon " + notElf, "can't load the add-on"},
        {"info --addon " + std::string(VARDEL_BINARY_DIR) + "/lib/libVardelPlatform.so", "not an add-on"},
        {"info --addon " + Build(20) + " --host-version 22", "built for host version 20"},
        {"info --addon \"\"", "--addon: an empty path names no add-on build"},
        {"info --addon " + std::string(VARDEL_BINARY_DIR), "a folder, not an add-on build"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // The first newline must also be the last character: for "abc\n" both sides are 3. Empty
        // output would pass this comparison, but the search for the expected text fails on it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
    }
}

TEST(HostProgramTest, AFolderGivenForAFileIsNamedAsOne) {
    // The build folder is sure to exist, so the tool meets a real folder and not a missing path.
    const std::string folder = VARDEL_BINARY_DIR;
    struct Case {
        const char* tool;
        std::string arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"vardel-inspect", "catalogue " + folder, folder + ": a folder, not a catalogue file"},
        {"vardel-inspect", "planes " + folder, folder + ": a folder, not a project file"},
        {"vardel-inspect", "summary " + folder, folder + ": a folder, not a project file"},
    };
    for (const Case& c : cases) {
        // Calls RunTool directly, because RunHost always starts vardel-host and these cases name
        // their own tool.
        const HostRun run = RunTool(c.tool, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
    }
}

} // namespace
