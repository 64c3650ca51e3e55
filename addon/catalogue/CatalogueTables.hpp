// The tile maker's range as the add-on holds it: fixed-size static tables,
// filled once from "Vardel.ini" and only read afterwards. Texts are 8-bit and
// stored as the file gives them.
#pragma once

#include "ACAPinc.h"

constexpr Int32 kNameSize = 64;    // 63 characters and the NUL
constexpr Int32 kCodeSize = 16;    // 15 characters and the NUL
constexpr Int32 kProfileSize = 70; // 69 characters and the NUL

constexpr Int32 kTileTypeCapacity = 16;
constexpr Int32 kRidgeTypeCapacity = 16;
constexpr Int32 kAccessoryTypeCapacity = 128;
constexpr Int32 kValleyColorCapacity = 16;
constexpr Int32 kFoilCapacity = 64;
constexpr Int32 kSnowGuardCapacity = 64;

constexpr Int32 kColorCapacity = 32;     // of a tile type, ridge type or accessory type
constexpr Int32 kRidgeTileCapacity = 16; // of a tile type
constexpr Int32 kAccessoryCapacity = 100;
constexpr Int32 kLayingModeCapacity = 4;

// The profile keyword of wavy tiles.
constexpr const char* kWavyProfile = "hullamosprofilu";

struct ColorEntry {
    char name[kNameSize];
    char code[kCodeSize];
    Int16 imageId; // the add-on's pictures 401 to 466
};

// Ridge tiles, laying modes, foils and snow guards.
struct NameCodeEntry {
    char name[kNameSize];
    char code[kCodeSize];
};

struct AccessoryEntry {
    char name[kNameSize];
    char code[kCodeSize];
    Int16 imageId;
    Int32 multiplyAllowed; // may be placed as a row of several pieces
    Int32 countAllowed;    // the number of pieces of such a row may be entered
    Int16 defaultPieces;   // proposed by the Accessories dialog
    Int32 extraFlag;       // read and used nowhere
};

struct TileType {
    char name[kNameSize];
    char code[kCodeSize];
    Int16 iconId; // the add-on's icons 300 to 365
    Int16 colorCount;
    ColorEntry colors[kColorCapacity];
    Int16 ridgeTileCount;
    NameCodeEntry ridgeTiles[kRidgeTileCapacity];
    Int16 accessoryCount;
    AccessoryEntry accessories[kAccessoryCapacity];
    double tileSizeX; // the tile objects' tile_x and tile_y
    double tileSizeY;
    Int16 layingModeCount;
    NameCodeEntry layingModes[kLayingModeCapacity];
    char profile[kProfileSize];
};

struct RidgeType {
    char name[kNameSize];
    char code[kCodeSize];
    Int16 colorCount;
    ColorEntry colors[kColorCapacity];
};

// Accessory types have the layout of ridge types.
typedef RidgeType AccessoryType;

extern TileType tileTypes[kTileTypeCapacity];
extern Int32 tileTypeCount;
extern RidgeType ridgeTypes[kRidgeTypeCapacity];
extern Int32 ridgeTypeCount;
extern AccessoryType accessoryTypes[kAccessoryTypeCapacity];
extern Int32 accessoryTypeCount;
extern ColorEntry valleyColors[kValleyColorCapacity]; // no count
extern NameCodeEntry foils[kFoilCapacity];
extern Int32 foilCount;
extern NameCodeEntry snowGuards[kSnowGuardCapacity];
extern Int32 snowGuardCount;

// Empties every table, as they are when the add-on is loaded.
void ClearCatalogue();
