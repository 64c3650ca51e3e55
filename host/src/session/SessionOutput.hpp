// The files a session leaves in its output folder: project.json, report.txt,
// plan.svg and alerts.txt, all made in memory first and written at the end.
#pragma once

#include "SessionRunner.hpp"

#include <string>

namespace session {

// One line per report-window text; its own line breaks (CR LF) become LF.
std::string ReportText(const std::vector<std::string>& lines);

// Throws SessionError when the folder or a file can't be written.
void WriteSessionOutput(const SessionResult& result, const std::string& folder);

} // namespace session
