#include "SweepRun.hpp"

#include "AddOnTest.hpp"
#include "EdgePalette.hpp"
#include "ObstacleSegments.hpp"
#include "ProjectFile.hpp"
#include "RoofPlanes.hpp"
#include "Standin.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace sweep {

namespace {

const std::string kSamples = std::string(VARDEL_SOURCE_DIR) + "/samples";
const std::string kStoryQueryFailed = "The roof tiling module detected an error and quit.";

session::RunOptions InProcessOptions() {
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = kSamples;
    options.inProcessAddOn = testing_support::InProcessAddOn();
    return options;
}

// The host's own edits and the add-on's commands; selection, story, undo
// and fault steps make no undo step of their own.
bool MakesUndoStep(const session::Step& step) {
    // Lists the exceptions, so a new kind of step counts as undoable, and is checked, until it is
    // added here.
    const auto& action = step.action;
    return !(std::holds_alternative<session::SelectStep>(action) ||
             std::holds_alternative<session::CurrentStoryStep>(action) ||
             std::holds_alternative<session::UndoStep>(action) ||
             std::holds_alternative<session::FailStep>(action) ||
             std::holds_alternative<session::ClearFaultStep>(action) ||
             std::holds_alternative<session::RemoveLibraryStep>(action));
}

bool IsCommand(const session::Step& step) {
    return std::holds_alternative<session::MenuStep>(step.action) ||
           std::holds_alternative<session::PaletteStep>(step.action);
}

// Faults of the suspension switch or its query let the tables' answer
// "left on" or "untouched" stand, so suspension is not checked for them.
bool TouchesSuspension(const std::optional<Fault>& fault) {
    // Only the call's name matters, not which use fails; a run without a fault always has its
    // suspension checked.
    static const std::set<std::string> calls = {"ACAPI_Element_Tool", "APITool_SuspendGroups",
                                                "ACAPI_Environment", "APIEnv_IsSuspendGroupOnID",
                                                "APIEnv_GetStorySettingsID"};
    return fault && calls.count(fault->call) > 0;
}

// The platform's counters are compared with those at the start: a call at 5 then and 8 now gives
// 3. Calls not made since are left out, so readers must take a missing name as zero.
std::map<std::string, int> Since(const std::map<std::string, int>& start) {
    std::map<std::string, int> counts;
    for (const auto& [call, count] : standin::CallCounts()) {
        auto it = start.find(call);
        const int made = count - (it == start.end() ? 0 : it->second);
        if (made > 0) counts[call] = made;
    }
    return counts;
}

// Keeps references to the session, the fault and the run, so all three must outlive it; RunWatched
// holds them until the session has ended.
class Watcher : public session::RunObserver {
public:
    Watcher(const session::Session& session, const std::optional<Fault>& fault, WatchedRun& run)
        : session(session), fault(fault), run(run) {}

    void BeforeStart(host::Host&) override {
        // The host loads the add-on afresh for every session; linked in, the
        // one flag that neither FreeData nor Initialize sets is put back.
        edgesBeingDefined = 0;
        // Whatever is already held or counted at this point belongs to the baseline and is not
        // charged to this run.
        baseline = standin::Live();
        startCounts = standin::CallCounts();
        if (fault) standin::FailCall(fault->call, kFaultCode, fault->use);
    }

    // Takes everything the checks in AfterStep compare with, so it must run before the step
    // changes anything.
    void BeforeStep(host::Host& host, const session::Step& step) override {
        run.callsBeforeStep[step.number] = Since(startCounts);
        projectBefore = host::ProjectToJson(host.project());
        undoStepsBefore = host.UndoStepCount();
        suspendedBefore = host.project().groupsSuspended;
        reportLinesBefore = host.reportWindow().size();
    }

    void AfterStep(host::Host& host, const session::Step& step) override {
        // CheckUndo swaps the project for a moment but puts it back before returning, so the
        // suspension check still sees what the step left.
        if (MakesUndoStep(step)) CheckUndo(host, step);
        if (IsCommand(step)) CheckSuspension(host, step);
        CheckPaletteAndTables(step);
        run.paletteOpenAfter[step.number] = standin::OpenPaletteId() != 0;
    }

    void Released(host::Host& host) override {
        standin::LiveCounts expected = baseline;
        // FreeData frees memory only; the palette stays as it was.
        if (standin::OpenPaletteId() != 0) expected.openDialogs += 1;
        if (!(standin::Live() == expected))
            Problem("after FreeData",
                    "held " + standin::Live().ToString() + ", at the start " + expected.ToString());
        run.callCounts = Since(startCounts);
        for (const host::Host::ReportLine& line : host.reportWindow())
            run.report.push_back(line.text);
        for (const standin::AlertRecord& alert : standin::Alerts())
            run.alerts.push_back(alert.title + ": " + alert.largeText + " | " + alert.smallText);
        run.project = host::ProjectToJson(host.project());
    }

private:
    void Problem(const std::string& where, const std::string& what) {
        std::string line = session.file;
        if (fault) line += " [" + fault->call + " #" + std::to_string(fault->use) + "]";
        run.problems.push_back(line + " " + where + ": " + what);
    }
    static std::string StepName(const session::Step& step) {
        return "step " + std::to_string(step.number) + " (" + step.kind + ")";
    }

    // One undo gives back the project as it was before the step; the run
    // then goes on with the project as the step left it.
    void CheckUndo(host::Host& host, const session::Step& step) {
        // The difference is unsigned and needs a count that has not dropped; undo steps are kept
        // away from here by MakesUndoStep.
        const size_t made = host.UndoStepCount() - undoStepsBefore;
        run.undoStepsMade[step.number] = made;
        // No undo step is acceptable as long as the project is unchanged, as when a command is
        // refused.
        if (made == 0) {
            if (host::ProjectToJson(host.project()) != projectBefore)
                Problem(StepName(step), "the model changed without an undo step");
            return;
        }
        if (made > 1) Problem(StepName(step), std::to_string(made) + " undo steps, not one");
        // A copy, not a reference, because Undo is about to change the host's project.
        const host::Project after = host.project();
        host.Undo();
        if (host::ProjectToJson(host.project()) != projectBefore)
            Problem(StepName(step), "one undo does not give back the project as it was before");
        // Pushed while the undone project is still in place, and only then is the later one put
        // back, so the undo step that Undo used up is there again for the steps that follow.
        host.PushUndoStep();
        host.project() = after;
    }

    void CheckSuspension(host::Host& host, const session::Step& step) {
        if (TouchesSuspension(fault)) return;
        const bool now = host.project().groupsSuspended;
        // Only a change counts: suspension that was already on before the step may stay on.
        if (now == suspendedBefore) return;
        const auto* menu = std::get_if<session::MenuStep>(&step.action);
        // Delete Accessories leaves suspension on, and so does Place Rooftile
        // when its story query fails (message 66), however that fails.
        if (menu != nullptr && menu->command == "Delete Accessories" && now) return;
        // Both exceptions cover suspension left on; the same commands switching it off are still a
        // problem.
        if (menu != nullptr && menu->command == "Place Rooftile" && now && Reported(host, kStoryQueryFailed))
            return;
        Problem(StepName(step), std::string("group suspension left ") + (now ? "on" : "off"));
    }

    void CheckPaletteAndTables(const session::Step& step) {
        const bool open = standin::OpenPaletteId() != 0;
        // The flag and the palette must agree both ways: an open palette needs the value 1, and a
        // closed one any other value.
        if (open != (edgesBeingDefined == 1))
            Problem(StepName(step), std::string("palette ") + (open ? "open" : "closed") +
                                        " with edgesBeingDefined " + std::to_string(edgesBeingDefined));
        // An open palette needs roof planes only, since walls and fills may be absent; once it is
        // closed, all three counts must be zero.
        const bool tablesHeld = roofPlaneCount != 0 || wallSegmentCount != 0 || fillSegmentCount != 0;
        if (open && roofPlaneCount == 0) Problem(StepName(step), "the palette is open over freed tables");
        if (!open && tablesHeld) Problem(StepName(step), "the tiling's tables are held with no palette open");
    }

    bool Reported(host::Host& host, const std::string& text) const {
        const auto& report = host.reportWindow();
        // Searches only lines added since the step began, so an earlier step's message excuses
        // nothing. The min keeps the start within the report if it has become shorter.
        return std::any_of(report.begin() + static_cast<long>(std::min(reportLinesBefore, report.size())),
                           report.end(),
                           [&](const host::Host::ReportLine& line) { return line.text == text; });
    }

    const session::Session& session;
    const std::optional<Fault>& fault;
    WatchedRun& run;
    standin::LiveCounts baseline;
    std::map<std::string, int> startCounts;
    std::string projectBefore;
    size_t undoStepsBefore = 0;
    bool suspendedBefore = false;
    size_t reportLinesBefore = 0;
};

// FNV-1a: the same picks on every machine.
uint32_t SeedOf(const std::string& text) {
    // Each byte is XORed in before the multiplication, which wraps modulo 2^32. Reading the bytes
    // as unsigned char keeps values above 127 from being sign-extended.
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// "Vardel_007" and the like become "Vardel_#".
std::string WithoutElementNumbers(const std::string& text) {
    const std::string prefix = "Vardel_";
    std::string result;
    size_t from = 0;
    // Each search resumes after the digits just skipped, so every occurrence is handled:
    // "Vardel_007, Vardel_12" becomes "Vardel_#, Vardel_#". A prefix with no digits after it stays
    // as it is.
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, from)) {
        size_t end = at + prefix.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        result += text.substr(from, at - from) + prefix + (end > at + prefix.size() ? "#" : "");
        from = end;
    }
    return result + text.substr(from);
}

// Walks arrays and objects recursively and changes string values only, not keys. An id is replaced
// only where it is the whole string, which also covers references such as group members; other
// strings lose their element numbers.
void Rename(nlohmann::json& value, const std::map<std::string, std::string>& names) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        auto it = names.find(text);
        value = it != names.end() ? it->second : WithoutElementNumbers(text);
    } else if (value.is_structured()) {
        for (nlohmann::json& child : value)
            Rename(child, names);
    }
}

} // namespace

std::vector<std::string> SampleSessionNames() {
    std::vector<std::string> names;
    const std::string suffix = ".session.json";
    for (const auto& entry : std::filesystem::directory_iterator(kSamples)) {
        const std::string file = entry.path().filename().string();
        // The strict size comparison skips a file called just ".session.json", which would give an
        // empty name.
        if (file.size() > suffix.size() && file.ends_with(suffix))
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    // A directory is listed in no particular order; sorting gives the tests a stable one.
    std::sort(names.begin(), names.end());
    return names;
}

session::Session LoadSample(const std::string& name) {
    return session::LoadSessionFile(kSamples + "/" + name + ".session.json");
}

// "tile-l-shaped" becomes "tile_l_shaped". Names that differ only in punctuation would become
// equal, and GoogleTest needs unique names within a suite.
std::string AsTestName(const std::string& name) {
    std::string testName = name;
    for (char& c : testName)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return testName;
}

WatchedRun RunWatched(const session::Session& session, const std::optional<Fault>& fault) {
    WatchedRun run;
    Watcher watcher(session, fault, run);
    session::RunOptions options = InProcessOptions();
    options.observer = &watcher;
    try {
        session::RunSession(session, options);
    } catch (const session::SessionError& e) {
        run.sessionError = e.what();
    }
    // Reached after a normal end and after a SessionError alike, so the next run does not start
    // with this one's platform state.
    standin::ResetPlatform();
    return run;
}

std::vector<int> UsesToFail(int count, int samples, const std::string& seed) {
    std::vector<int> uses;
    // With 3 samples, a call used 5 times has every use failed; one used 6 times gets uses 1 and 6
    // and three picked from 2 to 5. A count of zero gives an empty list.
    if (samples < 0 || count <= samples + 2) {
        for (int use = 1; use <= count; ++use)
            uses.push_back(use);
        return uses;
    }
    std::set<int> picked = {1, count};
    std::mt19937 random(SeedOf(seed));
    std::uniform_int_distribution<int> between(2, count - 1);
    // The set drops repeated picks, so drawing goes on until enough differ. This ends because
    // count is above samples + 2 here, which leaves more than enough values between the first and
    // the last. The set also returns them in ascending order.
    while (static_cast<int>(picked.size()) < samples + 2)
        picked.insert(between(random));
    return std::vector<int>(picked.begin(), picked.end());
}

int SamplesPerCall() {
    const char* given = std::getenv("VARDEL_SWEEP_SAMPLES");
    if (given == nullptr || *given == '\0') return VARDEL_SWEEP_DEFAULT_SAMPLES;
    if (std::string(given) == "full") return -1;
    // Text that is not a number reads as 0, which leaves the first and last use; negative numbers
    // are raised to 0 as well, so "full" is the one setting that asks for every use.
    return std::max(0, std::atoi(given));
}

std::string WithoutCreatedIds(const std::string& projectJson, const std::string& projectFile) {
    std::ifstream in(projectFile);
    const nlohmann::json original = nlohmann::json::parse(in);
    std::set<std::string> fileIds;
    for (const nlohmann::json& element : original.at("elements"))
        fileIds.insert(element.at("id").get<std::string>());
    nlohmann::json project = nlohmann::json::parse(projectJson);
    std::map<std::string, std::string> names;
    for (const nlohmann::json& element : project.at("elements")) {
        const std::string id = element.at("id").get<std::string>();
        // The right side is evaluated before the new entry is inserted, so the first created
        // element becomes "created-1".
        if (fileIds.count(id) == 0) names[id] = "created-" + std::to_string(names.size() + 1);
    }
    // Runs after all names are known, so a reference is renamed even where it comes before its
    // element.
    Rename(project, names);
    return project.dump(1);
}

Watchdog::Watchdog(int seconds, std::string what)
    : thread([this, seconds, what = std::move(what)](std::stop_token stop) {
          std::unique_lock lock(mutex);
          // The predicate is always false, so an early wake-up goes back to waiting, and wait_for
          // returns false on a timeout and on a stop alike; stop_requested() tells the two apart.
          // The mutex and condition are declared before the thread, so they exist before it starts
          // and outlast it.
          if (!stopped.wait_for(lock, stop, std::chrono::seconds(seconds), [] { return false; }) &&
              !stop.stop_requested()) {
              std::fprintf(stderr, "hangs: %s took more than %d s\n", what.c_str(), seconds);
              // The hanging run occupies another thread that cannot be interrupted from here, so
              // the whole program ends.
              std::abort();
          }
      }) {}

Watchdog::~Watchdog() {
    // Wakes the wait through the stop token, so a run that finishes in time does not sit out the
    // limit; the jthread then joins as it is destroyed.
    thread.request_stop();
}

} // namespace sweep
