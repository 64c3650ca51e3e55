// Fill (hatch) elements: a plan polygon.
#pragma once

#include "APIdefs_Base.h"

struct API_HatchType {
    Int32 poly = 0;
};
