// Packed lists: consecutive NUL-terminated 8-bit strings in a fixed buffer of
// kPackedListSize bytes, the rest of it zero. The accessory codes and
// materials are held this way between the object's string-array parameters
// and the dialogs.
#pragma once

#include "ACAPinc.h"

// String index of the list (from 0); an empty string once past the buffer.
const char* PackedListString(const char* list, Int32 index);
// Bytes that the first count strings take, their NULs included.
Int32 PackedListUsed(const char* list, Int32 count);
// Puts text (at most fieldSize bytes of it) behind the first count strings.
// False, with the list unchanged, when it does not fit whole.
bool AppendToPackedList(char* list, Int32 count, const char* text, size_t fieldSize);

// A new handle with the list's first n strings as consecutive NUL-terminated
// UTF-16 strings, the value of a string-array parameter: each string sized
// and placed by its converted length. n below 1 gives an empty handle; null
// when the handle can't be allocated.
GSHandle AnsiListToUniHandle(const char* list, Int32 n);
// Clears the list and fills it with the strings of a string-array
// parameter, whole strings only, never reading past the value's handle.
// Returns the number of strings taken.
Int32 UniArrayToAnsiList(const API_AddParType& par, char* list);
