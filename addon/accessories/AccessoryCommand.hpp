// The accessory rows of a rooftile object: placing one accessory or a row of
// them, deleting the ones the user unticks, or clearing them all.
#pragma once

#include "ACAPinc.h"

enum AccessoryMode : Int32 {
    kAccessoryPlace = 1,
    kAccessoryDelete = 2,
    kAccessoryClear = 3, // before selected tile objects are changed
};

void DoAccessories(Int32 mode);
