/*
 * Gives the catalogue tables their static storage and empties them. ClearCatalogue zeroes the rows
 * as well as the counts, because code such as the starting values reads row 0 without looking at a
 * count and then finds empty texts and zero sizes.
 */
#include "CatalogueTables.hpp"

#include <cstring>

TileType tileTypes[kTileTypeCapacity];
Int32 tileTypeCount = 0;
RidgeType ridgeTypes[kRidgeTypeCapacity];
Int32 ridgeTypeCount = 0;
AccessoryType accessoryTypes[kAccessoryTypeCapacity];
Int32 accessoryTypeCount = 0;
ColorEntry valleyColors[kValleyColorCapacity];
NameCodeEntry foils[kFoilCapacity];
Int32 foilCount = 0;
NameCodeEntry snowGuards[kSnowGuardCapacity];
Int32 snowGuardCount = 0;

void ClearCatalogue() {
    std::memset(tileTypes, 0, sizeof tileTypes);
    std::memset(ridgeTypes, 0, sizeof ridgeTypes);
    std::memset(accessoryTypes, 0, sizeof accessoryTypes);
    std::memset(valleyColors, 0, sizeof valleyColors);
    std::memset(foils, 0, sizeof foils);
    std::memset(snowGuards, 0, sizeof snowGuards);
    // valleyColors has no count to reset, so its zeroed rows alone show that it is empty.
    tileTypeCount = 0;
    ridgeTypeCount = 0;
    accessoryTypeCount = 0;
    foilCount = 0;
    snowGuardCount = 0;
}
