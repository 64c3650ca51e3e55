// The catalogue reader on any text: it never reads or writes out of bounds,
// and every table it leaves is within its capacities and terminated.
#include "CatalogueReader.hpp"

#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The array reference carries the buffer's size, so the search for the terminator stays inside the
// buffer even when there is none, where strlen would run on.
template <size_t N> void RequireTerminated(const char (&text)[N]) {
    Require(std::memchr(text, '\0', N) != nullptr);
}

// The callers pass the table's capacity rather than its filled count, so unused slots must hold
// terminated texts too.
void RequireColors(const ColorEntry* colors, Int32 count) {
    for (Int32 i = 0; i < count; ++i) {
        RequireTerminated(colors[i].name);
        RequireTerminated(colors[i].code);
    }
}

void RequireNameCodes(const NameCodeEntry* entries, Int32 count) {
    for (Int32 i = 0; i < count; ++i) {
        RequireTerminated(entries[i].name);
        RequireTerminated(entries[i].code);
    }
}

// Checks the global tables as the reader left them. A count may equal its capacity, which means a
// full table, but never exceed it.
void RequireTileTypes() {
    Require(tileTypeCount >= 0 && tileTypeCount <= kTileTypeCapacity);
    // Every slot: blocks may fill the one past the counted tile types.
    for (const TileType& type : tileTypes) {
        RequireTerminated(type.name);
        RequireTerminated(type.code);
        RequireTerminated(type.profile);
        Require(type.colorCount >= 0 && type.colorCount <= kColorCapacity);
        Require(type.ridgeTileCount >= 0 && type.ridgeTileCount <= kRidgeTileCapacity);
        Require(type.accessoryCount >= 0 && type.accessoryCount <= kAccessoryCapacity);
        Require(type.layingModeCount >= 0 && type.layingModeCount <= kLayingModeCapacity);
        // Checked over the full capacity, not up to colorCount, so a text written past the counted
        // entries is caught as well.
        RequireColors(type.colors, kColorCapacity);
        RequireNameCodes(type.ridgeTiles, kRidgeTileCapacity);
        RequireNameCodes(type.layingModes, kLayingModeCapacity);
        for (const AccessoryEntry& accessory : type.accessories) {
            RequireTerminated(accessory.name);
            RequireTerminated(accessory.code);
            // Flags must be exactly 0 or 1; any other nonzero value fails, although C++ would take
            // it as true.
            Require(accessory.multiplyAllowed == 0 || accessory.multiplyAllowed == 1);
            Require(accessory.countAllowed == 0 || accessory.countAllowed == 1);
        }
    }
}

// Serves the ridge types and the accessory types alike, each with its own capacity. The count is
// checked once, then every slot whether counted or not.
void RequireColoredTypes(const RidgeType* types, Int32 capacity, Int32 count) {
    Require(count >= 0 && count <= capacity);
    for (Int32 i = 0; i < capacity; ++i) {
        RequireTerminated(types[i].name);
        RequireTerminated(types[i].code);
        Require(types[i].colorCount >= 0 && types[i].colorCount <= kColorCapacity);
        RequireColors(types[i].colors, kColorCapacity);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    // The bytes go in with their length and without an added terminator, so the reader has to stop
    // at the given size.
    ReadCatalogueText(reinterpret_cast<const char*>(data), static_cast<GSSize>(size));
    RequireTileTypes();
    RequireColoredTypes(ridgeTypes, kRidgeTypeCapacity, ridgeTypeCount);
    RequireColoredTypes(accessoryTypes, kAccessoryTypeCapacity, accessoryTypeCount);
    RequireColors(valleyColors, kValleyColorCapacity);
    Require(foilCount >= 0 && foilCount <= kFoilCapacity);
    Require(snowGuardCount >= 0 && snowGuardCount <= kSnowGuardCapacity);
    RequireNameCodes(foils, kFoilCapacity);
    RequireNameCodes(snowGuards, kSnowGuardCapacity);
    return 0;
}
