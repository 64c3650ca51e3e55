// Library-part calls, forwarded to the host.
#include "APIdefs_LibParts.h"
#include "Kit.hpp"

// Each call is looked up by name when it is made and hands its pointers through untouched; without
// a host function it answers APIERR_GENERAL and writes no output.
VARDEL_FORWARD(GSErrCode, ACAPI_LibPart_Search, (API_LibPart * ancestor, bool createIfMissing),
               (ancestor, createIfMissing))
VARDEL_FORWARD(GSErrCode, ACAPI_LibPart_Get, (API_LibPart * libPart), (libPart))
VARDEL_FORWARD(GSErrCode, ACAPI_LibPart_GetParams,
               (Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars),
               (libInd, a, b, addParNum, addPars))
VARDEL_FORWARD(GSErrCode, ACAPI_DisposeAddParHdl, (API_AddParType * **addPars), (addPars))
