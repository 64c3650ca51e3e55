// Running the sample sessions in-process with every step watched: what a
// command leaves (undo, group suspension, the palette and the tiling's
// tables) and what the add-on holds after FreeData, optionally with one host
// call failing on one of its uses.
#pragma once

#include "Session.hpp"
#include "SessionRunner.hpp"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sweep {

constexpr GSErrCode kFaultCode = -2130313112; // APIERR_BADPARS

// The sample sessions, by name (the file name without ".session.json").
std::vector<std::string> SampleSessionNames();
session::Session LoadSample(const std::string& name);
// A session's name as a test's name (letters, digits and underscores).
std::string AsTestName(const std::string& name);

// One use of one host call made to fail.
struct Fault {
    std::string call;
    int use = 0; // from 1, counted over the whole run
};

// What a watched run found and left.
struct WatchedRun {
    std::vector<std::string> problems;     // each a line naming the step and what is wrong
    std::map<std::string, int> callCounts; // uses of every host call over the run
    std::map<int, std::map<std::string, int>> callsBeforeStep; // step number -> uses before it
    std::map<int, size_t> undoStepsMade;                       // step number -> undo steps it made
    std::map<int, bool> paletteOpenAfter;                      // step number -> palette open after it
    std::vector<std::string> report;                           // the report window
    std::vector<std::string> alerts;                           // "title: large text | small text"
    std::optional<std::string> sessionError;                   // the session could not go on
    std::string project;                                       // the written project at the end
};

// Runs the session on the add-on linked into this program. Never throws for
// a session that can't go on (a fault may close a dialog the script needs).
WatchedRun RunWatched(const session::Session& session, const std::optional<Fault>& fault = std::nullopt);

// The uses of a call that a sweep fails: all of them, or the first, the last
// and up to `samples` others picked by a fixed seed.
std::vector<int> UsesToFail(int count, int samples, const std::string& seed);
// -1: every use; otherwise VARDEL_SWEEP_SAMPLES or the build's default.
int SamplesPerCall();

// The written project with the ids of created elements (those not in the
// project file) renamed in order of appearance and the running element
// numbers taken out, for comparing two runs of one command.
std::string WithoutCreatedIds(const std::string& projectJson, const std::string& projectFile);

// Ends the program with a message when a run takes longer than its limit.
class Watchdog {
public:
    Watchdog(int seconds, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::jthread thread;
};

} // namespace sweep
