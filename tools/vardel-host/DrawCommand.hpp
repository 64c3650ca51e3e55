#pragma once

#include <string>
#include <vector>

namespace tools {

struct DrawOptions {
    std::string library;
    std::string part;                  // main GUID in braces
    int context = 2;                   // 2 the 2D script, 3 the top view of the 3D script
    std::vector<std::string> settings; // NAME=VALUE, NAME[row]=VALUE, NAME[row][column]=VALUE
    std::string outFolder;
};

// Draws one part of a library file alone into drawing.svg and drawing.json.
// Returns the process exit code: 1 on a script error (also one line on
// stderr) and on a bad library, part or setting.
int RunDrawCommand(const DrawOptions& options);

} // namespace tools
