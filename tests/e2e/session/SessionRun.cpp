/*
 * Runs the host tool for the session tests and handles the files around a run. A test takes a
 * folder from FreshFolder, writes its session there, hands the path to RunHost and reads the
 * results back as text. FreshFolder has to come first, because it deletes what the folder held.
 */
#include "SessionRun.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace session_test {

HostRun RunHost(const std::string& arguments) {
    return testing_support::RunTool("vardel-host", arguments);
}

// Tests run as processes in parallel: each test has folders of its own.
std::string FreshFolder(const std::string& name) {
    // Null outside a running test; such callers share the folder "none".
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner =
        test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    const std::filesystem::path folder =
        std::filesystem::path(VARDEL_BINARY_DIR) / "session-test" / owner / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that can't be opened gives an empty text, not an error.
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A newline at the end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Sample(const std::string& name) {
    return std::string(VARDEL_SOURCE_DIR) + "/samples/" + name;
}

} // namespace session_test
