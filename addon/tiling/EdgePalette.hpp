// The "Set roof edges" palette that stays open while the user reviews the
// edge definers, and the finalising and cancelling commands it runs.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kEdgePaletteId = 32511;

// 1 while the palette is open.
extern UInt8 edgesBeingDefined;

Int16 EdgePalette_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData, DGMessageData msgData);
// Bodies of undoable commands; both return 0.
GSErrCode FinalizeTiling();
GSErrCode CancelTiling();
// Places the tile objects of every plane and groups each roof with them.
void PlaceAndGroupRoofs();
