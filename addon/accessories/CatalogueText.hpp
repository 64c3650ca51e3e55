// Texts of the catalogue's fixed-width fields, which need not end in a NUL
// within their width.
#pragma once

#include "ACAPinc.h"

// The field's text (up to its width) equals text byte for byte.
bool FieldEquals(const char* field, size_t fieldSize, const char* text);
// Copies the field's text into dest, cut to destSize - 1 bytes and ended.
void CopyField(const char* field, size_t fieldSize, char* dest, size_t destSize);
// A catalogue name as a dialog shows it.
GS::UniString CatalogueName(const char* field, size_t fieldSize);
