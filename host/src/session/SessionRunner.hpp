// Running a session: the project loaded, the add-on build started in the
// host's order, every step taken as the user would, FreeData called.
#pragma once

#include "Host.hpp"
#include "Session.hpp"
#include "Standin.hpp"

#include <memory>
#include <string>
#include <vector>

namespace session {

struct RunOptions {
    std::string addOnBuild;    // the add-on build to load (a shared library)
    std::string samplesFolder; // where the default add-on folder's files come from
};

// What a session leaves: the project as the host holds it at the end, the
// report window's lines, the alerts shown with the button pressed, and every
// point input with the rubber lines drawn while it ran.
struct SessionResult {
    host::Project project;
    std::vector<std::string> report;
    std::vector<std::string> alerts;
    std::vector<standin::PointInputRecord> pointInputs;
    GSErrCode freeDataResult = 0;
};

// Throws SessionError (one line: the file, the step and what is wrong) when
// the session can't be run to its end.
SessionResult RunSession(const Session& session, const RunOptions& options);

} // namespace session
