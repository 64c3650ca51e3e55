// The accessory commands' static data: the rooftile object they work on, the
// Accessories dialog's last choice, the keep flags of the Delete Accessories
// dialog, the working copy of the object's rows and the points of the input.
#pragma once

#include "ACAPinc.h"
#include "CatalogueTables.hpp"

constexpr Int32 kMaxAccessories = 100;
constexpr Int32 kAccessoryRowValues = 6;
constexpr Int32 kAccessoryRowTableSize = kMaxAccessories * kAccessoryRowValues;
constexpr Int32 kPackedListSize = 3200;

// The values of one row of the object's acces array, in their order.
enum AccessoryRowValue : Int32 {
    kRowKind = 0, // 1 one piece, 2 a row of pieces
    kRowStartX = 1,
    kRowStartY = 2, // across the object's x axis, measured up the slope
    kRowEndX = 3,
    kRowEndY = 4,
    kRowTileStep = 5,
};
constexpr double kKindIndividual = 1.0;
constexpr double kKindRow = 2.0;

extern API_Guid accessoryRoofGuid;

// The choice of the Accessories dialog's last OK.
extern char accessoryCode[kCodeSize];
extern char accessoryMaterial[kCodeSize];
extern Int32 accessoryIndividual;
extern Int32 accessoryByTwoPoints;
extern Int32 accessoryPieces;
extern Int32 accessoryTileStep;
extern Int32 placeNewAccessory;
extern Int32 accessoryKeepFlags[kMaxAccessories];

// The working copy of the object's accessories.
extern Int16 accessoryTileType;
extern Int32 placedAccessoryCount;
extern double placedAccessoryRows[kAccessoryRowTableSize];
extern char placedAccessoryCodes[kPackedListSize];
extern char placedAccessoryMaterials[kPackedListSize];

// The points of the last accessory input, in plan.
extern API_Coord accessoryStartPoint;
extern API_Coord accessoryEndPoint;
extern double accessoryEndDirection; // +1 ahead of the start along the object's x axis, -1 behind

// Everything above as it is when the add-on is loaded.
void ResetAccessoryState();
