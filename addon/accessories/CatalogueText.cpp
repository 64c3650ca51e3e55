/*
 * Measures fixed-width catalogue fields with strnlen, so that a field filling its whole width
 * without a NUL is never read past its end.
 */
#include "CatalogueText.hpp"

#include <cstring>

bool FieldEquals(const char* field, size_t fieldSize, const char* text) {
    const size_t length = strnlen(field, fieldSize);
    return std::strlen(text) == length && std::memcmp(field, text, length) == 0;
}

void CopyField(const char* field, size_t fieldSize, char* dest, size_t destSize) {
    if (destSize == 0) return;
    size_t length = strnlen(field, fieldSize);
    // One byte is kept for the NUL: ten characters into an 8-byte dest leave seven.
    if (length > destSize - 1) length = destSize - 1;
    std::memcpy(dest, field, length);
    dest[length] = '\0';
}

GS::UniString CatalogueName(const char* field, size_t fieldSize) {
    char name[256];
    CopyField(field, fieldSize, name, sizeof name);
    return GS::UniString(name, CC_Catalogue);
}
