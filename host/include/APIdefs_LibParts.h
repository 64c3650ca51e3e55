// Library parts of the host's active libraries: their identity, their
// parameter lists and the calls that find and read them.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"

enum API_LibTypeID : Int32 {
    APILib_Unknown = 0,
    APILib_WindowID = 2,
    APILib_DoorID = 3,
    APILib_ObjectID = 4,
    APILib_LampID = 5,
};

// A library part as the host describes it. index counts from 1. The unique-ID
// text is the main GUID and the revision GUID, each in braces, joined by a hyphen.
struct API_LibPart {
    API_LibTypeID typeID = APILib_Unknown;
    Int32 index = 0;
    char ownUnID[128] = {};
    char16_t docu_UName[128] = {};
};

// Finds the part of ancestor->ownUnID and fills the record. A null revision
// GUID in the text matches any revision of the main GUID.
GSErrCode ACAPI_LibPart_Search(API_LibPart* ancestor, bool createIfMissing);
// Fills the record of the part at libPart->index.
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);
// The part's parameter list in a new handle (release it with
// ACAPI_DisposeAddParHdl), its count and its default size a x b.
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                  API_AddParType*** addPars);
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars);
