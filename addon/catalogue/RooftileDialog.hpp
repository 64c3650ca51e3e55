// The Rooftile dialog: the tile type and colour, layer and pen, roof foil and
// snow guard of Place Rooftile.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kRooftileDialogId = 32504;

enum RooftileDialogItem : Int16 {
    kRooftileOk = 1,
    kRooftileCancel = 2,
    kRooftileTitle = 3,
    kTileTypePopUp = 6,
    kTileColorList = 8,
    kLayerControl = 11,
    kPenEdit = 13,
    kPenControl = 14,
    kFoilPopUp = 17,
    kSnowGuardPopUp = 19,
};

constexpr Int32 kPopUpTextSize = 128;

// The dialog's callback; its user data is 1 when tile objects were read from
// the selection. It closes with 1 for OK and 2 for Cancel.
Int16 RooftileDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                             DGMessageData msgData);

// The text of entry of the tile-type pop-up, 8-bit in the host's default
// character code, cut to fit the buffer of bufferSize bytes (with its NUL).
void GetTileTypePopUpText(Int16 dialId, Int16 entry, char* buffer, size_t bufferSize);
