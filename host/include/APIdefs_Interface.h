// The host's interface calls.
#pragma once

#include "APIdefs_Base.h"

enum API_InterfaceID : Int32 {
    // par1: const API_UCCallbackType*: makes a dialog's user control a host control.
    APIIo_SetUserControlCallbackID = FourCC("SUCC"),
};

// The kinds of host control a user control can become.
constexpr Int32 APIUserControlType_Pen = 0;
constexpr Int32 APIUserControlType_Layer = 18;

struct API_UCCallbackType {
    Int16 dialogID = 0;
    Int16 itemID = 0;
    Int32 type = APIUserControlType_Pen;
};

GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1 = nullptr, void* par2 = nullptr);
