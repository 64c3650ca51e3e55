// 8-bit and Unicode text, GUIDs and the debug output.
#include "CodePage.hpp"
#include "GSRoot.hpp"
#include "Standin.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

std::vector<std::string>& DebugOutput() {
    static std::vector<std::string> lines;
    return lines;
}

// The partial line that DBPrintf collects until a line feed.
std::string& DebugPending() {
    static std::string pending;
    return pending;
}

// Builds the one to four byte form that fits the code point: the lead byte carries the length and
// top bits, each later byte six more. U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29
// give C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// Returns the number of units written, without the terminator. A negative sourceLength means the
// source runs to its zero; otherwise it is an upper limit and a zero still ends the text early.
Int32 CHANSI2Unicode(const char* source, Int32 sourceLength, char16_t* dest, Int32 destCapacity,
                     GSCharCode /*charCode*/) {
    if (dest == nullptr || destCapacity <= 0) return 0;
    Int32 count = 0;
    if (source != nullptr) {
        // One place is kept back for the terminator, so a capacity of 1 always gives an empty
        // text.
        const Int32 limit = std::min<Int32>(destCapacity - 1, CHMaxConvertedChars);
        // The length is tested before source[i] is read, so a source without a terminator is not
        // read past sourceLength.
        for (Int32 i = 0; count < limit && (sourceLength < 0 || i < sourceLength) && source[i] != '\0'; ++i)
            dest[count++] = standin::ByteToUnicode(static_cast<unsigned char>(source[i]));
    }
    dest[count] = 0;
    return count;
}

// The reverse of CHANSI2Unicode with the same limits and return value. Each 16-bit unit is
// converted by itself, so a surrogate pair yields two bytes.
Int32 CHUnicode2ANSI(const char16_t* source, Int32 sourceLength, char* dest, Int32 destCapacity,
                     GSCharCode /*charCode*/) {
    if (dest == nullptr || destCapacity <= 0) return 0;
    Int32 count = 0;
    if (source != nullptr) {
        const Int32 limit = std::min<Int32>(destCapacity - 1, CHMaxConvertedChars);
        for (Int32 i = 0; count < limit && (sourceLength < 0 || i < sourceLength) && source[i] != 0; ++i)
            dest[count++] = static_cast<char>(standin::UnicodeToByte(source[i]));
    }
    dest[count] = '\0';
    return count;
}

Int32 CHCompareTexts(const char* a, const char* b) {
    // Null compares as an empty text, so null and "" are equal here and in CHEqualCStrings.
    const int result = std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
    // strcmp promises only the sign of its result; callers get exactly -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Cuts the text to fit and still terminates it: "wall" into 4 bytes becomes "wal". A null source
// empties the destination.
void CHCopyC(const char* source, char* dest, size_t destSize) {
    if (dest == nullptr || destSize == 0) return;
    size_t i = 0;
    if (source != nullptr)
        for (; i + 1 < destSize && source[i] != '\0'; ++i)
            dest[i] = source[i];
    dest[i] = '\0';
}

// As with strchr, searching for '\0' finds the terminator, not null.
const char* CHSearchCharLeft(char c, const char* text) {
    return text == nullptr ? nullptr : std::strchr(text, c);
}

bool CHEqualCStrings(const char* a, const char* b) {
    return CHCompareTexts(a, b) == 0;
}

void DBPrintf(const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up its argument list, which is why it works on a copy
    // and leaves args for the second pass.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error gives a negative length and so an empty text, which adds nothing below.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    std::string& pending = DebugPending();
    // A line is stored only at its line feed, so "a\nb" followed by "c\n" gives the lines "a" and
    // "bc".
    for (char c : text) {
        if (c == '\n') {
            DebugOutput().push_back(pending);
            pending.clear();
        } else {
            pending += c;
        }
    }
}

namespace standin {

// Closes an unfinished line first, so output printed after this call starts a new line. The result
// refers to the live list, which later prints and ClearDebugLines change.
const std::vector<std::string>& DebugLines() {
    if (!DebugPending().empty()) {
        DebugOutput().push_back(DebugPending());
        DebugPending().clear();
    }
    return DebugOutput();
}

void ClearDebugLines() {
    DebugOutput().clear();
    DebugPending().clear();
}

} // namespace standin

namespace GS {

UniString::UniString(const char* text, GSCharCode /*charCode*/) {
    if (text == nullptr) return;
    for (const char* p = text; *p != '\0'; ++p)
        chars += standin::ByteToUnicode(static_cast<unsigned char>(*p));
}

std::string UniString::ToCStr(GSCharCode /*charCode*/) const {
    std::string out;
    out.reserve(chars.size());
    for (char16_t ch : chars)
        out += static_cast<char>(standin::UnicodeToByte(ch));
    return out;
}

std::string UniString::ToUtf8() const {
    std::string out;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t cp = chars[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] < 0xE000) {
            // Each half of the pair holds ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

UniString UniString::FromUtf8(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0xFFFD;
        size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        }
        // A stray continuation byte, or a lead byte above 0xF7, matched no branch and left extra
        // at 0, so it is invalid from the start.
        bool valid = c < 0x80 || extra > 0;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 followed by
        // "A" gives U+FFFD and then "A".
        if (!valid) {
            cp = 0xFFFD;
            extra = 0;
        }
        i += 1 + extra;
        // Beyond 16 bits the code point becomes a surrogate pair, the inverse of ToUtf8: 0x1F600
        // leaves 0xF600, which splits into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return UniString(std::move(out));
}

const Guid NULLGuid;

bool Guid::IsNull() const {
    for (UInt8 b : bytes)
        if (b != 0) return false;
    return true;
}

std::string Guid::ToString() const {
    // 32 digits, 4 hyphens, 2 braces and the terminator make 39.
    char text[39];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Takes the form of ToString, with or without braces and in either letter case. *guid is written
// only on success; a null guid just checks the text.
bool Guid::FromString(const std::string& text, Guid* guid) {
    std::string body = text;
    if (body.size() == 38 && body.front() == '{' && body.back() == '}') body = body.substr(1, 36);
    if (body.size() != 36) return false;
    Guid parsed;
    int byte = 0;
    for (size_t i = 0; i < body.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (body[i] != '-') return false;
            ++i;
            continue;
        }
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int hi = hex(body[i]);
        // A hyphen inside a pair gives -1 and fails, as does a digit without a partner at the end.
        const int lo = i + 1 < body.size() ? hex(body[i + 1]) : -1;
        if (hi < 0 || lo < 0 || byte >= 16) return false;
        parsed.bytes[byte++] = static_cast<UInt8>(hi * 16 + lo);
        i += 2;
    }
    if (byte != 16) return false;
    if (guid != nullptr) *guid = parsed;
    return true;
}

Guid Guid::Generate() {
    // The seed is fixed, so every run generates the same GUIDs in the same order.
    static std::mt19937_64 engine(0x5eed);
    Guid guid;
    for (int i = 0; i < 16; i += 8) {
        const UInt64 value = engine();
        std::memcpy(guid.bytes + i, &value, 8);
    }
    // Marks the GUID as version 4 with the RFC 4122 variant: the seventh byte prints as 4x, and
    // the ninth starts with 8, 9, A or B.
    guid.bytes[6] = static_cast<UInt8>((guid.bytes[6] & 0x0F) | 0x40);
    guid.bytes[8] = static_cast<UInt8>((guid.bytes[8] & 0x3F) | 0x80);
    return guid;
}

bool Guid::operator==(const Guid& other) const {
    return std::memcmp(bytes, other.bytes, 16) == 0;
}
// Byte order, which is also the order of the ToString texts.
bool Guid::operator<(const Guid& other) const {
    return std::memcmp(bytes, other.bytes, 16) < 0;
}

} // namespace GS
