// Reading the selected rooftile and top-ridge objects into the tile settings.
#pragma once

#include "TileSettings.hpp"

// 1 when at least one selected tile object was read into settings, 0 when
// none was or after a failure (the fields copied so far stay).
int getCserep(TileSettings& settings);
