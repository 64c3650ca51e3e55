// Running a session: the project loaded, the add-on build started in the
// host's order, every step taken as the user would, FreeData called.
#pragma once

#include "AddOnRunner.hpp"
#include "Host.hpp"
#include "Session.hpp"
#include "Standin.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace session {

// Looks on at a run, for checks of every step (the fault sweep): with the
// host before the add-on starts, around every step, and after FreeData
// (also when the session fails), before the platform is reset.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void BeforeStart(host::Host&) {}
    virtual void BeforeStep(host::Host&, const Step&) {}
    virtual void AfterStep(host::Host&, const Step&) {}
    virtual void Released(host::Host&) {}
};

struct RunOptions {
    std::string addOnBuild;    // the add-on build to load (a shared library)
    std::string samplesFolder; // where the default add-on folder's files come from
    // An add-on linked into the caller, started in place of addOnBuild (whose
    // file name still names the add-on's own file).
    std::optional<host::AddOnProcs> inProcessAddOn;
    RunObserver* observer = nullptr;
};

// What a session leaves: the project as the host holds it at the end, the
// report window's lines, the alerts shown with the button pressed, and every
// point input with the rubber lines drawn while it ran.
struct SessionResult {
    host::Project project;
    std::vector<std::string> report;
    std::vector<std::string> alerts;
    std::vector<standin::PointInputRecord> pointInputs;
    std::vector<std::string> scriptErrors;                      // the library-part scripts' errors, in order
    std::vector<std::pair<std::string, std::string>> snapshots; // name, plan.svg text at that step
    GSErrCode freeDataResult = 0;
};

// Throws SessionError (one line: the file, the step and what is wrong) when
// the session can't be run to its end.
SessionResult RunSession(const Session& session, const RunOptions& options);

} // namespace session
