// How the tiling reads its selection: the selected roofs become roof planes,
// the selected walls and fills obstacle segments; then every edge is
// classified and split at the walls and fills.
#pragma once

#include "ACAPinc.h"

// The memo mask of this host version.
#if VARDEL_HOST_VERSION >= 22
constexpr UInt64 kMemoMask = 0x07FFFFFFBFFFFFFFull;
#elif VARDEL_HOST_VERSION == 21
constexpr UInt64 kMemoMask = 0x007FFFFFBFFFFFFFull;
#elif VARDEL_HOST_VERSION >= 19
constexpr UInt64 kMemoMask = 0x1EFFFFFFFull;
#else
constexpr UInt64 kMemoMask = 0xEFFFFFFFull;
#endif

// Reads the selection into the roof-plane table and the segment lists. The
// heads of the collected roofs (selectedRoofCount of them) go to the caller,
// who frees them. False when the tiling must stop: the tables are freed and
// the user has been told.
bool CollectTilingSelection(API_Elem_Head*** roofHeads);

// Classifies every edge of the collected roofs and splits them at the walls
// and fills. False, with message 66 shown, when the classification fails.
bool ClassifyTilingRoofs();
