/*
 * Holds the storage through which the accessory dialogs, the point input and the row code pass
 * data to each other. There is one copy for the whole add-on, so just one object can be worked on
 * at a time.
 */
#include "AccessoryState.hpp"

#include <cstring>

API_Guid accessoryRoofGuid;

char accessoryCode[kCodeSize];
char accessoryMaterial[kCodeSize];
Int32 accessoryIndividual = 0;
Int32 accessoryByTwoPoints = 0;
Int32 accessoryPieces = 0;
Int32 accessoryTileStep = 0;
Int32 placeNewAccessory = 0;
Int32 accessoryKeepFlags[kMaxAccessories];

Int16 accessoryTileType = 0;
Int32 placedAccessoryCount = 0;
// Row i starts at number i * 6, so the last row, 99, takes numbers 594 to 599.
double placedAccessoryRows[kAccessoryRowTableSize];
char placedAccessoryCodes[kPackedListSize];
char placedAccessoryMaterials[kPackedListSize];

API_Coord accessoryStartPoint;
API_Coord accessoryEndPoint;
double accessoryEndDirection = 0.0;

// Discards the choice, the flags and the working copy together, so no count outlives its tables.
void ResetAccessoryState() {
    accessoryRoofGuid = GS::NULLGuid;
    std::memset(accessoryCode, 0, sizeof accessoryCode);
    std::memset(accessoryMaterial, 0, sizeof accessoryMaterial);
    accessoryIndividual = 0;
    accessoryByTwoPoints = 0;
    accessoryPieces = 0;
    accessoryTileStep = 0;
    placeNewAccessory = 0;
    std::memset(accessoryKeepFlags, 0, sizeof accessoryKeepFlags);
    accessoryTileType = 0;
    placedAccessoryCount = 0;
    std::memset(placedAccessoryRows, 0, sizeof placedAccessoryRows);
    std::memset(placedAccessoryCodes, 0, sizeof placedAccessoryCodes);
    std::memset(placedAccessoryMaterials, 0, sizeof placedAccessoryMaterials);
    accessoryStartPoint = API_Coord();
    accessoryEndPoint = API_Coord();
    accessoryEndDirection = 0.0;
}
