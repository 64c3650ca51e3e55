// The stand-in's one 8-bit code page: Windows-1250. Its five undefined bytes
// map to the C1 control of the same value, so every byte survives a round trip.
#pragma once

#include <cstdint>

namespace standin {

char16_t ByteToUnicode(unsigned char byte);
// The byte of a character, or '?' when the code page has none.
unsigned char UnicodeToByte(char16_t ch);

} // namespace standin
