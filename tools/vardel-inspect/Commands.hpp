// The subcommands of vardel-inspect. Each returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace inspect {

// Reads the selected roofs (all by default), walls and fills of a project as
// the tiling does and prints the roof-plane table as JSON.
int RunPlanes(const std::string& projectPath, const std::vector<std::string>& selectIds);

// Reads a catalogue file and prints its tables as JSON.
int RunCatalogue(const std::string& catalogueFile);

// Prints a few lines on what a written project holds: roofs, tile objects,
// the edges of the tiled planes by status, end conditions, groups.
int RunSummary(const std::string& projectPath);

} // namespace inspect
