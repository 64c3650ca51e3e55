// Project files (*.project.json): reading them into the host's project and
// writing a project in the same form (docs/project-format.md).
#pragma once

#include "JsonInput.hpp"
#include "Project.hpp"

#include <string>

namespace host {

// The whole project or a ProjectError naming the file, the JSON path and what
// is wrong; nothing of a malformed file is kept.
Project ParseProject(const std::string& text, const std::string& fileName);
Project LoadProjectFile(const std::string& path);

std::string ProjectToJson(const Project& project);
// Throws ProjectError when the file can't be written.
void SaveProjectFile(const Project& project, const std::string& path);

} // namespace host
