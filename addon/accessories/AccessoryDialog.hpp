// The Accessories dialog: an accessory of the object's tile type and how it
// is placed, one piece or a row by count or by two points.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kAccessoryDialogId = 32501;

enum AccessoryDialogItem : Int16 {
    kAccessoryOk = 1,
    kAccessoryCancel = 2,
    kAccessoryList = 5,
    kIndividualRadio = 6,
    kMultiplyRadio = 7,
    kByTwoPointsCheck = 8,
    kPiecesEdit = 9,
    kPiecesText = 10,
    kTileStepEdit = 11,
    kTileStepText = 12,
};

// Closes with 1 after storing the choice, with 2 on Cancel. OK while no
// accessory is selected closes as Cancel: there is no choice to place.
Int16 AccessoryDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                              DGMessageData msgData);
