// The host's database calls.
#pragma once

#include "APIdefs_Base.h"

enum API_DatabaseID : Int32 {
    APIDb_GetElementInfoStringID = FourCC("GEIS"),
};

// 'GEIS': par1 is an API_Guid*, par2 a GS::UniString* that receives the
// element's ID text.
GSErrCode ACAPI_Database(API_DatabaseID code, void* par1 = nullptr, void* par2 = nullptr);
