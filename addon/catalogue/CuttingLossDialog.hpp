// The Cutting Loss dialog: the pieces per metre added for cutting and the
// switch for working it out automatically.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kCuttingLossDialogId = 32505;

enum CuttingLossDialogItem : Int16 {
    kCuttingLossOk = 1,
    kCuttingLossFigure = 4,
    kCuttingLossAutoBox = 7,
};

// The dialog's callback; it stores both values at OK only.
Int16 CuttingLossDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                                DGMessageData msgData);
