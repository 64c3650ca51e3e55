// The host's base library as the add-on sees it: scalar types, error codes,
// memory handles, 8-bit and Unicode text, GUIDs, arrays and resource strings.
// These are the stand-in's own declarations; the implementation lives in the
// shared platform library that the host program and every add-on build link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef int8_t Int8;
typedef uint8_t UInt8;
typedef int16_t Int16;
typedef uint16_t UInt16;
typedef int32_t Int32;
typedef uint32_t UInt32;
typedef int64_t Int64;
typedef uint64_t UInt64;

typedef Int32 GSErrCode;
typedef Int64 GSSize;
typedef char* GSPtr;
typedef char** GSHandle;
typedef const char* const* GSConstHandle;
typedef Int32 GSResID;
typedef Int32 GSResModule;

constexpr GSErrCode NoError = 0;

// Handle and pointer allocation flags.
constexpr int ALLCL = 1; // clear the new bytes

GSHandle BMAllocateHandle(GSSize size, int flags);
// Resizes in place; on failure returns null and the old handle stays valid.
GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, int flags);
void BMKillHandle(GSHandle* handle);
GSSize BMGetHandleSize(GSConstHandle handle);

GSPtr BMAllocatePtr(GSSize size, int flags);
// Resizes a heap block; on failure returns null and the old block stays valid.
GSPtr BMReallocPtr(GSPtr ptr, GSSize newSize, int flags);
void BMKillPtr(GSPtr* ptr);

// Character codes of 8-bit text. Both name the stand-in's one code page,
// Windows-1250 (Central European).
enum GSCharCode : Int32 { CC_Default = 0, CC_Catalogue = 99 };

// Converts at most 1024 characters; returns the number of characters written
// (no terminator counted). The destination is always terminated.
Int32 CHANSI2Unicode(const char* source, Int32 sourceLength, char16_t* dest, Int32 destCapacity,
                     GSCharCode charCode);
Int32 CHUnicode2ANSI(const char16_t* source, Int32 sourceLength, char* dest, Int32 destCapacity,
                     GSCharCode charCode);
constexpr Int32 CHMaxConvertedChars = 1024;

// 0 when the texts are equal, otherwise the sign of the first difference.
Int32 CHCompareTexts(const char* a, const char* b);
// Copies at most destSize - 1 characters and always terminates.
void CHCopyC(const char* source, char* dest, size_t destSize);
// The first occurrence of c in text, or null.
const char* CHSearchCharLeft(char c, const char* text);
bool CHEqualCStrings(const char* a, const char* b);

// Writes to the host's debug output; the caller's format string, as printf.
void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace GS {

class UniString {
public:
    UniString() = default;
    UniString(const char* text, GSCharCode charCode = CC_Default);
    explicit UniString(std::u16string text) : chars(std::move(text)) {}

    UInt32 GetLength() const { return static_cast<UInt32>(chars.size()); }
    bool IsEmpty() const { return chars.empty(); }
    const char16_t* ToUStr() const { return chars.c_str(); }
    const std::u16string& Chars() const { return chars; }
    // The text in 8-bit form; characters outside the code page become '?'.
    std::string ToCStr(GSCharCode charCode = CC_Default) const;
    // The text as UTF-8, for the stand-in's files and logs.
    std::string ToUtf8() const;
    static UniString FromUtf8(const std::string& utf8);

    void Append(const UniString& other) { chars += other.chars; }
    bool operator==(const UniString& other) const { return chars == other.chars; }
    bool operator!=(const UniString& other) const { return chars != other.chars; }

private:
    std::u16string chars;
};

struct Guid {
    UInt8 bytes[16] = {};

    bool IsNull() const;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
    std::string ToString() const;
    // Accepts either letter case, with or without braces; false for anything else.
    static bool FromString(const std::string& text, Guid* guid);
    static Guid Generate();

    bool operator==(const Guid& other) const;
    bool operator!=(const Guid& other) const { return !(*this == other); }
    bool operator<(const Guid& other) const;
};

extern const Guid NULLGuid;

template <class T> class Array {
public:
    Array() = default;
    UInt32 GetSize() const { return static_cast<UInt32>(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    void Push(const T& item) { items.push_back(item); }
    void Clear() { items.clear(); }
    T& operator[](UInt32 index) { return items[index]; }
    const T& operator[](UInt32 index) const { return items[index]; }
    typename std::vector<T>::iterator begin() { return items.begin(); }
    typename std::vector<T>::iterator end() { return items.end(); }
    typename std::vector<T>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T>::const_iterator end() const { return items.end(); }

private:
    std::vector<T> items;
};

} // namespace GS

// Reads entry index (from 1) of string list listId of a resource module into
// an 8-bit buffer, cut to its size. False for a missing module, list or entry.
bool RSGetIndString_ParamAdapter(char* buffer, size_t bufferSize, GSResID listId, Int32 index,
                                 GSResModule module);
bool RSGetIndString(GS::UniString* text, GSResID listId, Int32 index, GSResModule module);
