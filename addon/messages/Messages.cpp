/*
 * Turns message numbers and host error codes into 8-bit text and passes text on to the host's
 * report and alert. AlertError relies on both lookups: ApiErrorName words the code, GetMessageText
 * supplies title and button. Both lookups return static storage that callers must not free and
 * that later calls overwrite.
 */
#include "Messages.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRingSize = 10;
constexpr int kRingTextSize = 255;

char messageRing[kRingSize][kRingTextSize];
// Advanced before use, so the first text goes to slot 1 and slot 0 is filled after slot 9.
Int16 messageRingIndex = 0;
char apiErrorNameBuffer[256];

struct ApiErrorEntry {
    UInt32 code;
    const char* name;
};

// The codes have their top bit set and turn negative as Int32: 0x81060003 is -2130313213. Hence
// the cast in ApiErrorName's comparison.
const ApiErrorEntry kApiErrorNames[] = {
    {0x81060001, "APIERR_GENERAL"},
    {0x81060002, "APIERR_MEMFULL"},
    {0x81060003, "APIERR_CANCEL"},
    {0x81060065, "APIERR_BADID"},
    {0x81060066, "APIERR_BADINDEX"},
    {0x81060067, "APIERR_BADNAME"},
    {0x81060068, "APIERR_BADPARS"},
    {0x81060069, "APIERR_BADPOLY"},
    {0x8106006A, "APIERR_BADDATABASE"},
    {0x8106006B, "APIERR_BADWINDOW"},
    {0x8106006C, "APIERR_BADKEYCODE"},
    {0x8106006E, "APIERR_BADPLANE"},
    {0x8106006F, "APIERR_BADUSERID"},
    {0x810600C9, "APIERR_NO3D"},
    {0x810600CA, "APIERR_NOMORE"},
    {0x810600CB, "APIERR_NOPLAN"},
    {0x810600CC, "APIERR_NOLIB"},
    {0x810600CD, "APIERR_NOLIBSECT"},
    {0x810600CE, "APIERR_NOSEL"},
    {0x810600CF, "APIERR_NOTEDITABLE"},
    {0x810600DC, "APIERR_NOUSERDATA"},
    {0x810600DD, "APIERR_MOREUSER"},
    {0x810600E0, "APIERR_WINDEXIST"},
    {0x810600E1, "APIERR_WINDNOTEXIST"},
    {0x8106012D, "APIERR_ATTREXIST"},
    {0x8106012E, "APIERR_DELETED"},
    {0x8106012F, "APIERR_LOCKEDLAY"},
    {0x81060130, "APIERR_HIDDENLAY"},
    {0x81060132, "APIERR_NOTMINE"},
    {0x81060191, "APIERR_MODULNOTINSTALLED"},
    {0x81060193, "APIERR_MODULCMDNOTSUPPORTED"},
    {0x81060194, "APIERR_MODULCMDVERSNOTSUPPORTED"},
    {0x81060385, "APIERR_NOTINIT"},
    {0x81060386, "APIERR_NESTING"},
    {0x81060387, "APIERR_NOTSUPPORTED"},
    {0x81060388, "APIERR_REFUSEDCMD"},
    {0x81060389, "APIERR_REFUSEDPAR"},
};

} // namespace

const char* GetMessageText(Int16 n) {
    if (++messageRingIndex == kRingSize) messageRingIndex = 0;
    char* buffer = messageRing[messageRingIndex];
    // A failed lookup still returns a printable text, which names the list, the string and the
    // ring slot.
    if (!RSGetIndString_ParamAdapter(buffer, kRingTextSize, kMessageListId, n, ACAPI_GetOwnResModule()))
        std::snprintf(buffer, kRingTextSize, "Error getting resource string: resInd:%i, strInd:%i (retI:%i)!",
                      static_cast<int>(kMessageListId), static_cast<int>(n),
                      static_cast<int>(messageRingIndex));
    return buffer;
}

void ReportMessage(const char* text) {
    char buffer[512];
    // Null becomes an empty text, and anything beyond 511 characters is cut off.
    std::snprintf(buffer, sizeof buffer, "%s", text != nullptr ? text : "");
    ACAPI_WriteReport(GS::UniString(buffer, CC_Default), true);
}

void AlertError(const char* text, Int32 code) {
    const char* shown = text != nullptr ? text : "";
    char alertText[512];
    if (code <= 0) {
        std::snprintf(alertText, sizeof alertText, "\n%s: %i %s", shown, static_cast<int>(code),
                      ApiErrorName(code));
    } else {
        // The system's text of the last error, as the runtime's _strerror gives it.
        char systemText[256];
        std::snprintf(systemText, sizeof systemText, "%s: %s\n", "Operating system error",
                      std::strerror(errno));
        std::snprintf(alertText, sizeof alertText, "%s: %i %s", shown, static_cast<int>(code), systemText);
    }
    // Title and button take two different ring slots, so fetching the second leaves the first
    // intact.
    const char* title = GetMessageText(2);
    const char* button = GetMessageText(4);
    DGAlert(DG_ERROR, GS::UniString(title), GS::UniString(alertText), GS::UniString(""),
            GS::UniString(button), GS::UniString(""), GS::UniString(""));
}

const char* ApiErrorName(Int32 code) {
    const char* name = "???";
    for (const ApiErrorEntry& entry : kApiErrorNames)
        if (static_cast<Int32>(entry.code) == code) name = entry.name;
    // One buffer serves every call, so a name must be used or copied before the next call.
    CHCopyC(name, apiErrorNameBuffer, sizeof apiErrorNameBuffer);
    return apiErrorNameBuffer;
}
