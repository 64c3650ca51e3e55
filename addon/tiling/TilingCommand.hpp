// The first half of Place Rooftile: from the selection to the edge definers
// and the open "Set roof edges" palette.
#pragma once

void DoTiles();
