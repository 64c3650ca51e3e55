// Wall elements: a plan outline (kept in the memo) raised from its story.
#pragma once

#include "APIdefs_Polygon.h"

struct API_WallType {
    API_Polygon poly;
    double bottomOffset = 0.0; // bottom height above the wall's story level
    double height = 0.0;
};
