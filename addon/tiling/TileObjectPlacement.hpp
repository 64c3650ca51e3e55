// The host steps that placing a rooftile or a top-ridge object shares: the
// library part and its parameters, the element record, the parameter writes
// and the creation.
#pragma once

#include "ACAPinc.h"

// The messages that name a placement's failing host calls.
struct TilePlacementMessages {
    Int16 search;   // ACAPI_LibPart_Search
    Int16 defaults; // ACAPI_Element_GetDefaults and the parameter read
};

// Makes the add-on's library active, finds the part of uniqueId and reads the
// object defaults with the part's own parameter list into element and memo.
// False, with the failure shown and the memo released, when a step fails.
bool PrepareTileObject(const char* uniqueId, const TilePlacementMessages& messages, API_Element& element,
                       API_ElementMemo& memo);

// The fields that every tile object sets; the rest keep the defaults.
void SetTileObjectPlacement(API_Element& element, double x, double y, double level, double angle);

// The parameter count of a memo's list.
GSSize ParameterCount(const API_ElementMemo& memo);
bool ParameterNameIs(const API_AddParType& par, const char* name);
void WriteNumber(API_AddParType& par, double value);
// Writes an 8-bit text field of fieldSize bytes; reads no byte past it.
void WriteText(API_AddParType& par, const char* text, size_t fieldSize);
// Resizes the parameter to a dim1 x dim2 array of numbers, rows one after the
// other, and returns them; null, with the parameter unchanged, when the
// array can't grow.
double* ResizeNumberArray(API_AddParType& par, Int32 dim1, Int32 dim2);

// Puts the tile settings' layer and the active story into the header and
// creates the element with its ID text.
GSErrCode CreateTileObject(API_Element& element, API_ElementMemo& memo, const char* elementId);

// Asks the host to run the new object's parameter script; its result is ignored.
void RunParameterScript(const API_Guid& guid);
