// Growable arrays of plain records in host memory handles.
#pragma once

#include "ACAPinc.h"

// A zeroed array of count records; null when the host has no memory.
template <class T> T** AllocateArray(UInt32 count) {
    return reinterpret_cast<T**>(
        BMAllocateHandle(static_cast<GSSize>(count) * static_cast<GSSize>(sizeof(T)), ALLCL));
}

// Resizes to count records, new ones zeroed; a null handle is allocated. On
// failure the array keeps its size and content.
template <class T> bool ResizeArray(T**& array, UInt32 count) {
    if (array == nullptr) {
        array = AllocateArray<T>(count);
        return array != nullptr;
    }
    const GSSize size = static_cast<GSSize>(count) * static_cast<GSSize>(sizeof(T));
    return BMReallocHandle(reinterpret_cast<GSHandle>(array), size, ALLCL) != nullptr;
}

template <class T> void FreeArray(T**& array) {
    GSHandle handle = reinterpret_cast<GSHandle>(array);
    BMKillHandle(&handle);
    array = nullptr;
}
