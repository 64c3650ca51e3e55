// Element memos that the host handed out and the add-on has not released.
#pragma once

#include "ACAPinc.h"

namespace host {

// Counts a memo as handed out (once, however often it is filled).
void HandOutMemo(API_ElementMemo* memo);
// Forgets a memo at its release; true when it was handed out.
bool ForgetMemo(const API_ElementMemo* memo);
// A parameter list that a handed-out memo holds and that a new list is about
// to replace (ACAPI_LibPart_GetParams into memo.params): freed, so the
// replacement leaks nothing. Other handles are left alone.
void FreeReplacedMemoParams(API_AddParType** params);
// The add-on freed a parameter list itself: no memo holds it any more.
void ForgetMemoParams(API_AddParType** params);

} // namespace host
