// How the tiling reads its selection: the selected roofs become roof planes,
// the selected walls and fills obstacle segments; then every edge is
// classified and split at the walls and fills.
#pragma once

#include "ACAPinc.h"

// Reads the selection into the roof-plane table and the segment lists. The
// heads of the collected roofs (selectedRoofCount of them) go to the caller,
// who frees them. False when the tiling must stop: the tables are freed and
// the user has been told.
bool CollectTilingSelection(API_Elem_Head*** roofHeads);

// Classifies every edge of the collected roofs and splits them at the walls
// and fills. False, with message 66 shown, when the classification fails.
bool ClassifyTilingRoofs();
