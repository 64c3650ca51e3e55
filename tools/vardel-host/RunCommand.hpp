#pragma once

#include <string>

namespace tools {

// Runs the session on the build of its host version from this build tree
// and writes its files into outFolder. Returns the process exit code.
int RunSessionCommand(const std::string& sessionPath, const std::string& outFolder);

} // namespace tools
