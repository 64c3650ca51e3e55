// The host's utility calls.
#pragma once

#include "APIdefs_Elements.h"

enum API_GoodiesID : Int32 {
    APIAny_NeigIDToElemTypeID = FourCC("NTOE"),
};

// 'NTOE': par1 is an API_NeigID*, par2 receives the API_ElemTypeID.
GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1 = nullptr, void* par2 = nullptr);
