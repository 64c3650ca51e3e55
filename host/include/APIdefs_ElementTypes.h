// The type-specific members of API_Element.
#pragma once

#include "APIdefs_Hatch.h"
#include "APIdefs_Hotspot.h"
#include "APIdefs_Object.h"
#include "APIdefs_Roof.h"
#include "APIdefs_Wall.h"
