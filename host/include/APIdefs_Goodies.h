// The host's utility calls.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"

enum API_GoodiesID : Int32 {
    // par1: const API_NeigID*, par2: API_ElemTypeID* receives the element type.
    APIAny_NeigIDToElemTypeID = FourCC("NTOE"),
    // par1: const API_Elem_Head* naming an object, par2: const UInt32* run mode:
    // runs the object's parameter script.
    APIAny_RunGDLParScriptID = FourCC("RPAS"),
};

// The run mode of 'RPAS' after an object was placed.
constexpr UInt32 APIRunGDLPar_Placed = 0x10000000;

GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1 = nullptr, void* par2 = nullptr);
