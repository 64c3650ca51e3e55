// Running one of the build's programs (vardel-host, vardel-inspect) as a
// user runs it from a shell.
#pragma once

#include <string>

namespace testing_support {

struct ToolRun {
    int exitCode = -1;
    std::string output; // standard output and error together
};

// The program bin/TOOL of the build tree with the arguments as a shell reads them.
ToolRun RunTool(const std::string& tool, const std::string& arguments);

} // namespace testing_support
