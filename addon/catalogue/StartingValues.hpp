// The starting values of the tile settings, from the catalogue's first rows.
#pragma once

#include "TileSettings.hpp"

// Once per load, at the first command: the first foil and snow guard, the
// cutting loss 2.0 and automatic cutting loss off.
void SetLoadStartingValues();

// At every Place Rooftile: the first tile type with its first colour, ridge
// tile, laying mode and sizes, that ridge tile's colour, the first valley
// colour, pen 2, pan 1 and the default roof's layer. ratart, folia and
// hofogas keep their values.
void SetRooftileStartingValues();
