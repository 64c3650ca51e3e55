// Sets and maps keyed by element GUIDs, for the scans that look an element up
// instead of walking a table for it.
#pragma once

#include "ACAPinc.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

struct GuidHash {
    size_t operator()(const API_Guid& guid) const noexcept {
        UInt64 halves[2];
        static_assert(sizeof(halves) == sizeof(API_Guid));
        std::memcpy(halves, &guid, sizeof(halves));
        return static_cast<size_t>(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
    }
};

using GuidSet = std::unordered_set<API_Guid, GuidHash>;
template <class T> using GuidMap = std::unordered_map<API_Guid, T, GuidHash>;
