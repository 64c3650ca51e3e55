// Placed library-part objects.
#pragma once

#include "APIdefs_Base.h"

struct API_ObjectType {
    Int32 libInd = 0; // the library part, from 1
    API_Coord pos;
    double level = 0.0;  // above the story's level
    double angle = 0.0;  // rotation in radians
    double xRatio = 1.0; // size along the object's x axis
    double yRatio = 1.0;
    bool useXYFixSize = false;
    bool reflected = false;
};
