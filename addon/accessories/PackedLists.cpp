/*
 * Converts between packed 8-bit lists and the UTF-16 handles of string-array parameters. A packed
 * list stores neither its count nor any offsets, so each lookup walks the strings from the start
 * and the caller keeps the count. Appending and filling both leave the buffer's last byte
 * untouched as a NUL, which PackedListString hands out as the empty string for an index past the
 * end.
 */
#include "PackedLists.hpp"

#include "AccessoryState.hpp"

#include <cstring>

namespace {

// One converted string and its terminator.
constexpr Int32 kConvertedSize = CHMaxConvertedChars + 1;

// Needs at below kPackedListSize; a larger value would make the size_t limit wrap to a huge one.
Int32 StringLengthAt(const char* list, Int32 at) {
    return static_cast<Int32>(strnlen(list + at, static_cast<size_t>(kPackedListSize - at)));
}

// The offset of string index, or kPackedListSize when past the buffer.
Int32 OffsetOf(const char* list, Int32 index) {
    // With "A1" and "B22" packed, string 1 starts at 2 + 1 = 3 and the free space at 3 + 3 + 1 =
    // 7.
    Int32 at = 0;
    for (Int32 k = 0; k < index && at < kPackedListSize; ++k)
        at += StringLengthAt(list, at) + 1;
    // A tail without a NUL moves at to kPackedListSize + 1, hence the clamp.
    return at < kPackedListSize ? at : kPackedListSize;
}

Int32 ConvertedLength(const char* text, char16_t* converted) {
    return CHANSI2Unicode(text, static_cast<Int32>(std::strlen(text)), converted, kConvertedSize, CC_Default);
}

Int64 StringCount(const API_AddParType& par) {
    if (par.dim1 <= 0 || par.dim2 <= 0) return 0;
    // Widened before multiplying, since 65536 by 65536 would overflow 32 bits.
    return static_cast<Int64>(par.dim1) * static_cast<Int64>(par.dim2);
}

} // namespace

const char* PackedListString(const char* list, Int32 index) {
    const Int32 at = OffsetOf(list, index);
    // The buffer's last byte is always NUL: strings are only put in whole.
    return at < kPackedListSize ? list + at : list + kPackedListSize - 1;
}

Int32 PackedListUsed(const char* list, Int32 count) {
    return OffsetOf(list, count);
}

bool AppendToPackedList(char* list, Int32 count, const char* text, size_t fieldSize) {
    const Int32 at = OffsetOf(list, count);
    const Int32 length = static_cast<Int32>(strnlen(text, fieldSize));
    // The new NUL may land no later than the second-to-last byte. A full list gives at =
    // kPackedListSize and fails here too.
    if (at + length + 1 > kPackedListSize - 1) return false;
    std::memcpy(list + at, text, static_cast<size_t>(length));
    list[at + length] = '\0';
    return true;
}

GSHandle AnsiListToUniHandle(const char* list, Int32 n) {
    char16_t converted[kConvertedSize];
    // The first pass sizes the handle and the second repeats the same conversions to fill it. "A1"
    // and "B22" need (2 + 1) * 2 + (3 + 1) * 2 = 14 bytes.
    GSSize size = 0;
    for (Int32 k = 0; k < n; ++k)
        size += (ConvertedLength(PackedListString(list, k), converted) + 1) * 2;
    GSHandle handle = BMAllocateHandle(size, ALLCL);
    if (handle == nullptr) return nullptr;
    auto* out = reinterpret_cast<char16_t*>(*handle);
    for (Int32 k = 0; k < n; ++k) {
        const Int32 length = ConvertedLength(PackedListString(list, k), converted);
        std::memcpy(out, converted, static_cast<size_t>(length + 1) * sizeof(char16_t));
        out += length + 1;
    }
    return handle;
}

Int32 UniArrayToAnsiList(const API_AddParType& par, char* list) {
    std::memset(list, 0, kPackedListSize);
    if (par.array == nullptr) return 0;
    const auto* source = reinterpret_cast<const char16_t*>(*par.array);
    const Int64 units = BMGetHandleSize(par.array) / static_cast<GSSize>(sizeof(char16_t));
    const Int64 strings = StringCount(par);
    Int64 from = 0;
    Int32 to = 0;
    Int32 taken = 0;
    char converted[kConvertedSize];
    // Ends at the declared number of strings or at the handle's end, whichever comes first.
    for (Int64 k = 0; k < strings && from < units; ++k) {
        Int64 length = 0;
        while (from + length < units && source[from + length] != 0)
            ++length;
        const Int32 bytes =
            CHUnicode2ANSI(source + from, static_cast<Int32>(length), converted, kConvertedSize, CC_Default);
        // The last byte stays NUL, so a full list still ends its last string.
        if (to + bytes + 1 > kPackedListSize - 1) break;
        std::memcpy(list + to, converted, static_cast<size_t>(bytes) + 1);
        to += bytes + 1;
        ++taken;
        // Advances by the source length, which can differ from the number of converted bytes.
        from += length + 1;
    }
    return taken;
}
