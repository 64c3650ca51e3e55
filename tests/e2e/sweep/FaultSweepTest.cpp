// Every host call that a sample session reaches, failed on its uses one run
// at a time: no run crashes, hangs, holds anything after FreeData, leaves
// the palette open over freed tables or group suspension switched, or
// leaves a command that one undo doesn't take back.
#include "SweepRun.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kRunSeconds = 60;
constexpr size_t kProblemsShown = 40;

struct SweepCounts {
    size_t calls = 0;
    long uses = 0;
    long runs = 0;
    long endedEarly = 0;
};

// The counts go to the test output and to sweep/<session>.txt in the build.
void Record(const std::string& name, const SweepCounts& counts, size_t problems) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "sweep: %s: %zu calls, %ld uses, %ld runs, %ld ended early, %zu problems", name.c_str(),
                  counts.calls, counts.uses, counts.runs, counts.endedEarly, problems);
    std::printf("%s\n", line);
    const std::filesystem::path folder = std::filesystem::path(VARDEL_BINARY_DIR) / "sweep";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".txt")) << line << "\n";
}

std::string Shown(const std::vector<std::string>& problems) {
    std::string text;
    for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i)
        text += problems[i] + "\n";
    if (problems.size() > kProblemsShown)
        text += "... " + std::to_string(problems.size() - kProblemsShown) + " more\n";
    return text;
}

class FaultSweepTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FaultSweepTest, EveryFailingHostCallLeavesTheModelSoundAndNothingHeld) {
    const session::Session session = sweep::LoadSample(GetParam());
    const sweep::WatchedRun counted = sweep::RunWatched(session);
    ASSERT_FALSE(counted.sessionError) << *counted.sessionError;
    ASSERT_TRUE(counted.problems.empty()) << Shown(counted.problems);

    SweepCounts counts;
    std::vector<std::string> problems;
    const int samples = sweep::SamplesPerCall();
    for (const auto& [call, uses] : counted.callCounts) {
        ++counts.calls;
        counts.uses += uses;
        for (int use : sweep::UsesToFail(uses, samples, GetParam() + "/" + call)) {
            const sweep::Watchdog watchdog(kRunSeconds,
                                           GetParam() + " with " + call + " #" + std::to_string(use));
            const sweep::WatchedRun run = sweep::RunWatched(session, sweep::Fault{call, use});
            ++counts.runs;
            if (run.sessionError) ++counts.endedEarly;
            problems.insert(problems.end(), run.problems.begin(), run.problems.end());
        }
    }
    Record(GetParam(), counts, problems.size());
    EXPECT_TRUE(problems.empty()) << Shown(problems);
}

INSTANTIATE_TEST_SUITE_P(Samples, FaultSweepTest, ::testing::ValuesIn(sweep::SampleSessionNames()),
                         [](const auto& info) { return sweep::AsTestName(info.param); });

} // namespace
