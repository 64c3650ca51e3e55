// The rooftile and top-ridge library parts of "VardelTmp.lib", known by
// their main GUIDs.
#pragma once

#include "ACAPinc.h"

constexpr const char* kRooftileMainGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeMainGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";

enum TileObjectKind { kNoTileObject, kRooftileObject, kTopRidgeObject };

// What a library part with this unique-ID text places: its first 38
// characters, the main GUID, are compared byte for byte.
TileObjectKind TileObjectKindOf(const char* uniqueId);
