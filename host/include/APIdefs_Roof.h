// Roof elements.
#pragma once

#include "APIdefs_Base.h"

struct API_RoofType {
    double thickness = 0.0;
};
