/*
 * Fills the tile settings from the first rows of the catalogue tables, so the catalogue must have
 * been read before either function runs. Row 0 is used without a look at the counts: with empty
 * tables the codes become empty texts and the tile sizes 0. The load values are set apart from the
 * others so that a later Place Rooftile keeps the user's last foil and snow guard.
 */
#include "StartingValues.hpp"
#include "CatalogueTables.hpp"

#include <cstring>

namespace {

// The first colour of the first loaded ridge type with that code; empty when none has it.
const char* RidgeColorOfRidgeTile(const char* ridgeTileCode) {
    // The ridge tile's code doubles as the key into the ridge types; a match without colours gives
    // the empty code of its zeroed first row.
    for (Int32 i = 0; i < ridgeTypeCount && i < kRidgeTypeCapacity; ++i)
        if (std::strcmp(ridgeTypes[i].code, ridgeTileCode) == 0) return ridgeTypes[i].colors[0].code;
    return "";
}

Int16 DefaultRoofLayer() {
    API_Element roof{};
    // Only the type is set, which tells the host whose default settings are wanted.
    roof.header.typeID = API_RoofID;
    ACAPI_Element_GetDefaults(&roof, nullptr);
    return static_cast<Int16>(roof.header.layer);
}

} // namespace

void SetLoadStartingValues() {
    CHCopyC(foils[0].code, tileSettings.folia, sizeof tileSettings.folia);
    CHCopyC(snowGuards[0].code, tileSettings.hofogas, sizeof tileSettings.hofogas);
    cuttingLoss = 2.0;
    cuttingLossAuto = 0;
}

void SetRooftileStartingValues() {
    const TileType& first = tileTypes[0];
    TileSettings& settings = tileSettings;
    CHCopyC(first.layingModes[0].code, settings.typ, sizeof settings.typ);
    CHCopyC(first.code, settings.fam, sizeof settings.fam);
    CHCopyC(first.colors[0].code, settings.color, sizeof settings.color);
    CHCopyC(first.ridgeTiles[0].code, settings.gcstyp, sizeof settings.gcstyp);
    // The colour is looked up through the ridge tile's code, so it belongs to the ridge tile
    // stored just above.
    CHCopyC(RidgeColorOfRidgeTile(first.ridgeTiles[0].code), settings.gcolor, sizeof settings.gcolor);
    CHCopyC(valleyColors[0].code, settings.mat_pan, sizeof settings.mat_pan);
    settings.pan = 1;
    settings.pen1 = 2;
    settings.tile_x = first.tileSizeX;
    settings.tile_y = first.tileSizeY;
    settings.layer = DefaultRoofLayer();
}
