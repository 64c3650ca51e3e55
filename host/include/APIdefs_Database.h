// The host's database calls.
#pragma once

#include "APIdefs_Base.h"

enum API_DatabaseID : Int32 {
    APIDb_GetElementInfoStringID = FourCC("GEIS"),
};

// 'GEIS': par1 is an API_Guid*, par2 a GS::UniString* that receives the
// element's ID text.
GSErrCode ACAPI_Database(API_DatabaseID code, void* par1 = nullptr, void* par2 = nullptr);

// The host's automation calls.
enum API_AutomateID : Int32 {
    APIDo_RedrawID = FourCC("RDRW"), // redraws the model's windows; no parameters
};

GSErrCode ACAPI_Automate(API_AutomateID code, void* par1 = nullptr, void* par2 = nullptr);
