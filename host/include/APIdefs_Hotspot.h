// Hotspot elements: a marked point in the model.
#pragma once

#include "APIdefs_Base.h"

struct API_HotspotType {
    Int16 pen = 1;
    API_Coord pos;
    double height = 0.0;
};
