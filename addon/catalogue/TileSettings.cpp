/*
 * Defines the settings that the dialogs, the starting values and the object reader share, and
 * checks at compile time that a full catalogue code fits each code field.
 */
#include "TileSettings.hpp"

#include "CatalogueTables.hpp"

// The settings carry the catalogue's codes as they stand.
static_assert(sizeof TileSettings::fam >= kCodeSize, "a tile type code must fit fam");
// CHCopyC cuts a text to its field, so a smaller field would silently shorten codes.
static_assert(sizeof TileSettings::color >= kCodeSize, "a tile colour code must fit color");
static_assert(sizeof TileSettings::gcolor >= kCodeSize, "a ridge colour code must fit gcolor");
static_assert(sizeof TileSettings::mat_pan >= kCodeSize, "a valley colour code must fit mat_pan");
static_assert(sizeof TileSettings::typ >= kCodeSize, "a laying mode code must fit typ");
static_assert(sizeof TileSettings::gcstyp >= kCodeSize, "a ridge tile code must fit gcstyp");
// A shortened foil or snow-guard code would also no longer match its table row when the Rooftile
// dialog looks for the entry to select.
static_assert(sizeof TileSettings::folia >= kCodeSize, "a foil code must fit folia");
static_assert(sizeof TileSettings::hofogas >= kCodeSize, "a snow-guard code must fit hofogas");
// A tile type's child counts are 16-bit.
static_assert(kColorCapacity <= 32767 && kRidgeTileCapacity <= 32767 && kAccessoryCapacity <= 32767 &&
                  kLayingModeCapacity <= 32767,
              "child counts are Int16");

TileSettings tileSettings;
// Holds 0 only until SetLoadStartingValues sets it to 2.0.
double cuttingLoss = 0.0;
Int32 cuttingLossAuto = 0;
