// The one rooftile object that the accessory commands work on.
#pragma once

#include "ACAPinc.h"

// True when exactly one rooftile object is selected; accessoryRoofGuid then names it.
bool ProperSelection();
