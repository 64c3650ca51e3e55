// The stand-in's library files (docs/library.md): the library parts that a
// library holds, with their parameter lists.
#pragma once

#include "Project.hpp"

#include <string>
#include <vector>

namespace host {

// The parts of a library file, read whole. Throws std::runtime_error naming
// the file, the place in it and what is wrong.
std::vector<LibPartRecord> ReadLibraryFile(const std::string& path);

// The parts of a library document held in memory (a built-in library);
// name stands for the file in errors and becomes each part's library.
std::vector<LibPartRecord> ParseLibrary(const std::string& text, const std::string& name);

// Adds the parts of the library file to the project, once per file. A file
// that does not exist adds nothing; a malformed one throws as above and adds
// nothing. Objects waiting for a part of the file take it.
void LoadLibraryFile(Project& project, const std::string& path);

} // namespace host
