// Fill (hatch) elements: a plan polygon kept in the memo.
#pragma once

#include "APIdefs_Polygon.h"

struct API_HatchType {
    API_Polygon poly;
};
