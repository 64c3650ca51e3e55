// Failures that the add-on answers with a message show that message: one
// host call failed on one of its uses within one step of a sample session.
#include "SweepRun.hpp"

#include <gtest/gtest.h>

namespace {

// The use is given relative to its step, so a row does not depend on how often earlier steps make
// the same call. The test turns it into the run-wide number that Fault expects.
struct MessageCase {
    const char* session;
    int step; // the step in which the call fails
    const char* call;
    int useInStep;    // from 1; -1 for the step's last use
    const char* text; // shown in the report window or an alert
};

// The same call can stand in several rows, because which use fails decides which message appears:
// in step 3 the first ACAPI_Element_Create reports RoofPlaceOne and the second reports Ridge.
const MessageCase kCases[] = {
    {"tile-l-shaped", 2, "APITool_SuspendGroups", 1, "ACAPI_Element_Tool: Error in APITool_SuspendGroups"},
    {"tile-l-shaped", 2, "APIEnv_GetStorySettingsID", 1,
     "The roof tiling module detected an error and quit."},
    {"tile-l-shaped", 2, "APIEnv_GetLibrariesID", 1, "Missing Library: VardelTmp.lib"},
    {"tile-l-shaped", 2, "APIAny_NeigIDToElemTypeID", -1, "Defective object in the selection."},
    {"tile-l-shaped", 2, "ACAPI_Element_Create", 1, "PlaceDummies: error in ACAPI_Element_Create"},
    {"tile-l-shaped", 3, "APITool_SuspendGroups", 1, "ACAPI_Element_Tool: Error in APITool_SuspendGroups"},
    {"tile-l-shaped", 3, "APIEnv_GetLibrariesID", 1, "Missing Library: VardelTmp.lib"},
    {"tile-l-shaped", 3, "ACAPI_Element_Create", 1, "RoofPlaceOne: error in ACAPI_Element_Create"},
    {"tile-l-shaped", 3, "ACAPI_Element_Create", 2, "Ridge: error in ACAPI_Element_Create"},
    {"tile-l-shaped", 3, "ACAPI_Element_GetMemo", 1, "FinalizeDummies: error in ACAPI_Element_GetMemo"},
    {"change-tile-type", 5, "ACAPI_Element_Get", 1, "getCserep: error in ACAPI_Element_Get"},
    {"change-tile-type", 5, "ACAPI_Element_Get", -1, "DoModify: error in ACAPI_Element_Get"},
    {"accessory-individual", 5, "APITool_SuspendGroups", 1,
     "ACAPI_Element_Tool: Error in APITool_SuspendGroups"},
};

// Looks for the text inside single lines, so an alert matches whatever title surrounds the
// message, but a text broken over two report lines would not be found.
bool Shows(const sweep::WatchedRun& run, const std::string& text) {
    for (const std::string& line : run.report)
        if (line.find(text) != std::string::npos) return true;
    for (const std::string& line : run.alerts)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The count maps leave out calls that were not made, so a missing name means zero uses.
int Count(const std::map<std::string, int>& counts, const std::string& call) {
    auto it = counts.find(call);
    return it == counts.end() ? 0 : it->second;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

TEST(FaultMessagesTest, AFailureThatHasAMessageShowsIt) {
    for (const MessageCase& row : kCases) {
        SCOPED_TRACE(std::string(row.session) + " step " + std::to_string(row.step) + ": " + row.call);
        const session::Session session = sweep::LoadSample(row.session);
        // A run without a fault comes first, only to learn how many times the call is used before
        // and during the step.
        const sweep::WatchedRun counted = sweep::RunWatched(session);
        // Stops here if the run never reached the step, since at() below would throw.
        ASSERT_TRUE(counted.callsBeforeStep.count(row.step));
        const int before = Count(counted.callsBeforeStep.at(row.step), row.call);
        // The counts are running totals taken before each step, so the total before the next step
        // closes this one. The last step has no successor and takes the whole run's total instead.
        const int after = counted.callsBeforeStep.count(row.step + 1)
                              ? Count(counted.callsBeforeStep.at(row.step + 1), row.call)
                              : Count(counted.callCounts, row.call);
        ASSERT_GT(after, before) << "the step makes no such call";
        // With 3 uses before the step and 8 after it, useInStep 1 fails use 4 of the run and -1
        // fails use 8.
        const int use = row.useInStep > 0 ? before + row.useInStep : after;
        const sweep::WatchedRun run = sweep::RunWatched(session, sweep::Fault{row.call, use});
        EXPECT_TRUE(Shows(run, row.text)) << "expected \"" << row.text << "\"; report:\n"
                                          << Lines(run.report) << "alerts:\n"
                                          << Lines(run.alerts);
        // Showing the message is not enough: whatever the watcher found wrong with undo,
        // suspension, tables or held resources fails the row too.
        for (const std::string& problem : run.problems)
            ADD_FAILURE() << problem;
    }
}

} // namespace
