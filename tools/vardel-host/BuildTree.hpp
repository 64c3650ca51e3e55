// Where the host program finds the add-on builds of its own build tree, and
// the samples of the tree it was built from.
#pragma once

#include <string>

namespace tools {

std::string AddOnPathForVersion(int hostVersion);
std::string SamplesFolder();

} // namespace tools
