#pragma once

#include <string>

namespace tools {

// Loads the build, runs the host's start and stop sequence and prints what
// the add-on told the host. Returns the process exit code.
int RunInfo(const std::string& addOnPath, int hostVersion);

} // namespace tools
