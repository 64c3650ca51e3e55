// The one handler of the add-on's four menu commands and the bodies of its
// undoable commands.
#pragma once

#include "ACAPinc.h"

constexpr GSResID kPlaceRooftileMenu = 32500;
constexpr GSResID kPlaceAccessoriesMenu = 32501;
constexpr GSResID kDeleteAccessoriesMenu = 32502;
constexpr GSResID kCuttingLossMenu = 32503;

GSErrCode MenuCommandHandler(const API_MenuParams* menuParams);

// Bodies of the undoable commands; each returns 0.
GSErrCode PlaceRooftileCommand();
GSErrCode PlaceAccessoriesCommand();
GSErrCode DeleteAccessoriesCommand();
