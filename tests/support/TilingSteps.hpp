// Steps of a tiling that the tests and benchmarks drive the add-on through
// directly, as a user's session would.
#pragma once

#include "Host.hpp"

namespace testing_support {

// Every element of the project selected, in the project's order.
void SelectAll(host::Project& project);

// The Rooftile dialog on the catalogue's defaults with a snow guard chosen,
// run on an empty selection: the settings stay, nothing is tiled, the report
// is cleared.
void ChooseTileSettings(host::Host& host);

} // namespace testing_support
