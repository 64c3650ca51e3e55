// Wall elements.
#pragma once

#include "APIdefs_Base.h"

struct API_WallType {
    double bottomOffset = 0.0;
    double height = 0.0;
};
