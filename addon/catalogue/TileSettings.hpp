// The one settings record of the tile commands, and the cutting loss that
// every new rooftile object receives.
#pragma once

#include "ACAPinc.h"

// Which fields changing placed tile objects writes; each flag is 0 or 1.
struct TileSettingsModified {
    Int32 fam; // with tile_x and tile_y
    Int32 color;
    Int32 pen1;
    Int32 typ;
    Int32 gcstyp;
    Int32 gcolor;
    Int32 mat_pan;
    Int32 pan;
    Int32 ratart;
};

// Texts are 8-bit; each width includes the NUL.
struct TileSettings {
    char fam[64];     // tile type code
    char color[64];   // tile colour code
    char gcolor[64];  // ridge colour code
    char mat_pan[64]; // valley colour code
    Int32 pen1;
    double tile_x;
    double tile_y;
    char typ[16];    // laying mode code
    char gcstyp[16]; // ridge tile code
    double ratart;   // carried over from the last tile object read
    Int16 layer;
    Int32 pan;
    TileSettingsModified modified;
    char folia[16];   // foil code, the rooftile objects' foliatip
    char hofogas[16]; // snow-guard code, the rooftile objects' hofogastip
};

extern TileSettings tileSettings;

// Pieces per metre added for cutting, 1.1 to 2.3.
extern double cuttingLoss;
// 1 when the rooftile objects work out the cutting loss themselves.
extern Int32 cuttingLossAuto;
