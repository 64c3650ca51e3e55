// The Delete Accessories dialog: one row per accessory of the object, each
// with a keep icon that a click toggles.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kDeleteAccessoriesDialogId = 32503;

enum DeleteAccessoriesItem : Int16 {
    kDeleteOk = 1,
    kDeleteCancel = 2,
    kKeepList = 5,
};

// The keep icons of the dialog manager's own module.
constexpr GSResID kKeepIcon = DG_ICON_TICK;
constexpr GSResID kDeleteIcon = DG_ICON_NOTICK;

// Answers the clicked item's number; OK stores the keep flags.
Int16 DialKieg_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData, DGMessageData msgData);
// The resource id of the icon in tab 1 of the list's row (from 1).
Int16 GetListRowIconId(Int16 dialId, Int16 row);
