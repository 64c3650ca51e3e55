// Running vardel-host as a user runs it, on a session file.
#pragma once

#include "ToolRun.hpp"

#include <string>
#include <vector>

namespace session_test {

using HostRun = testing_support::ToolRun;

HostRun RunHost(const std::string& arguments);
// A fresh folder under the build tree for one test's files.
std::string FreshFolder(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
std::vector<std::string> Lines(const std::string& text);
std::string Sample(const std::string& name);

} // namespace session_test
