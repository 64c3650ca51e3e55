// The host's utility calls.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"

enum API_GoodiesID : Int32 {
    // par1: const API_NeigID*, par2: API_ElemTypeID* receives the element type.
    APIAny_NeigIDToElemTypeID = FourCC("NTOE"),
};

GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1 = nullptr, void* par2 = nullptr);
