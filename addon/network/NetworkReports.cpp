/*
 * Collects the network's errors and writes messages for the user and the debugger. Errors pile up
 * in one text owned by the network, one per line, with a count beside it; LogNetError formats
 * numbers and hands the result to AddNetError. NetMessage writes straight to the report window and
 * the debug output and stores nothing.
 */
#include "NetAccess.hpp"
#include "PolyNetwork.hpp"

#include <cstdio>
#include <cstring>

void AddNetError(PolyNetwork& net, const char* text) {
    if (text == nullptr || text[0] == '\0') return;
    // Counted before memory is asked for, so an error whose text can't be stored still counts.
    ++net.errorCount;
    const size_t length = std::strlen(text);
    if (net.errorText == nullptr) {
        // Two extra bytes hold the line break and the closing zero.
        GSPtr fresh = BMAllocatePtr(static_cast<GSSize>(length + 2), 0);
        if (fresh == nullptr) return;
        std::memcpy(fresh, text, length);
        fresh[length] = '\n';
        fresh[length + 1] = '\0';
        net.errorText = fresh;
        return;
    }
    const size_t logged = std::strlen(net.errorText);
    GSPtr enlarged = BMReallocPtr(net.errorText, static_cast<GSSize>(logged + 1 + length + 2), 0);
    // The old text and its pointer stay in place when it can't grow.
    if (enlarged == nullptr) return;
    // Overwrites the old closing zero: "ab\n" with "c" added becomes "ab\nc\n".
    std::memcpy(enlarged + logged, text, length);
    enlarged[logged + length] = '\n';
    enlarged[logged + length + 1] = '\0';
    net.errorText = enlarged;
}

void LogNetError(PolyNetwork& net, const char* format, UInt32 first, UInt32 second) {
    char text[160];
    // Longer texts are cut to 159 characters. A format with one number leaves the second argument
    // unused.
    std::snprintf(text, sizeof text, format, static_cast<int>(first), static_cast<int>(second));
    AddNetError(net, text);
}

namespace {

void WriteNullMessage() {
    ACAPI_WriteReport(GS::UniString("(MESSAGE IS NULL)", CC_Default), false);
    DBPrintf("%s", "(MESSAGE IS NULL\n)");
}

} // namespace

void NetMessage(const char* text) {
    if (text == nullptr) {
        WriteNullMessage();
        return;
    }
    const size_t length = std::strlen(text);
    // The debug output needs a line break at the end, which the report adds by itself, hence the
    // copy.
    GSPtr debugLine = BMAllocatePtr(static_cast<GSSize>(length + 2), 0);
    if (debugLine == nullptr) {
        WriteNullMessage();
        return;
    }
    std::memcpy(debugLine, text, length);
    debugLine[length] = '\n';
    debugLine[length + 1] = '\0';
    ACAPI_WriteReport(GS::UniString(text, CC_Default), false);
    DBPrintf("%s", debugLine);
    BMKillPtr(&debugLine);
}

void PlaceDebugHotspot(const Point3& point, Int16 pen) {
    API_Element element;
    API_ElementMemo memo;
    // The element type must be set before the defaults are asked for, since it selects which
    // tool's defaults are read.
    element.header.typeID = API_HotspotID;
    // The mark is for the user only: neither call's result changes anything.
    ACAPI_Element_GetDefaults(&element, &memo);
    element.hotspot.pen = pen;
    element.hotspot.pos.x = point.x;
    element.hotspot.pos.y = point.y;
    element.hotspot.height = point.z;
    ACAPI_Element_Create(&element, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
}
