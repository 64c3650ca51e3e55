#include "ToolRun.hpp"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

// Runs a tool through the shell and gathers what it prints, so the arguments keep their quoting
// and wildcards.
ToolRun RunTool(const std::string& tool, const std::string& arguments) {
    const std::string command = std::string(VARDEL_BINARY_DIR) + "/bin/" + tool + " " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), got);
    // The exit code stays -1 when the pipe can't be opened or a signal ended the shell.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace testing_support
