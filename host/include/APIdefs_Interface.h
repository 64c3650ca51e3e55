// The host's interface calls.
#pragma once

#include "APIdefs_Base.h"

enum API_InterfaceID : Int32 {
    // par1: const API_UCCallbackType*: makes a dialog's user control a host control.
    APIIo_SetUserControlCallbackID = FourCC("SUCC"),
    // par1: API_GetPointType*, par2: RubberLineInfoProc (may be null): the
    // user clicks a point in the plan; the routine runs for every cursor move.
    APIIo_GetPointID = FourCC("IPOI"),
    // par1: const API_RubberLineType*: draws one rubber line while a point
    // input runs.
    APIIo_DrawRubberLineID = FourCC("DRLI"),
};

// The kinds of host control a user control can become.
constexpr Int32 APIUserControlType_Pen = 0;
constexpr Int32 APIUserControlType_Layer = 18;

struct API_UCCallbackType {
    Int16 dialogID = 0;
    Int16 itemID = 0;
    Int32 type = APIUserControlType_Pen;
};

// A point input: the prompt shown, its options, and the point clicked.
struct API_GetPointType {
    GS::UniString prompt;
    bool changeFilter = false; // the options' one flag
    Int32 filters[8] = {};     // the options' cursor codes, 0 where unused
    API_Coord3D pos;           // the clicked point, on success
};

// What a rubber-line routine is told: the current cursor position.
struct API_RubberLineInfo {
    API_Coord3D pos;
};
typedef void (*RubberLineInfoProc)(const API_RubberLineInfo* info);

struct API_RubberLineType {
    API_Coord3D c1;
    API_Coord3D c2;
    Int32 lineThick = 0;
    Int32 drawMode = 0;
};

GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1 = nullptr, void* par2 = nullptr);
