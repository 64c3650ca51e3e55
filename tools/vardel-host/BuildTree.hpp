// Where the host program finds the add-on builds of its own build tree.
#pragma once

#include <string>

namespace tools {

std::string AddOnPathForVersion(int hostVersion);

} // namespace tools
