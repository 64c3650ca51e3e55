// Placed library-part objects.
#pragma once

#include "APIdefs_Base.h"

struct API_ObjectType {
    Int32 libInd = 0;
    API_Coord pos;
    double level = 0.0;
    double angle = 0.0;
    bool reflected = false;
};
