/*
 * Recognises the add-on's two kinds of tile object by the front part of a library part's unique
 * ID, ignoring whatever follows it.
 */
#include "TileLibraryParts.hpp"

#include <cstring>

namespace {

// Counts 32 hexadecimal digits, 4 hyphens and 2 braces; the buffer adds one byte for the NUL.
constexpr size_t kMainGuidLength = 38;

} // namespace

TileObjectKind TileObjectKindOf(const char* uniqueId) {
    char mainGuid[kMainGuidLength + 1];
    CHCopyC(uniqueId, mainGuid, sizeof mainGuid);
    if (std::strcmp(mainGuid, kTopRidgeMainGuid) == 0) return kTopRidgeObject;
    if (std::strcmp(mainGuid, kRooftileMainGuid) == 0) return kRooftileObject;
    return kNoTileObject;
}
