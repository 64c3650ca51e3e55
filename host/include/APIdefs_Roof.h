// Roof elements.
#pragma once

#include "APIdefs_Base.h"

// The slope angles of a roof in radians: one for a single-plane roof, one
// per level for a multi-plane roof.
struct API_RoofSlopeAngles {
    Int32 count = 0;
    double angles[16] = {};
};

struct API_RoofType {
    double thickness = 0.0;
    API_RoofSlopeAngles slopeAngles;
};
