// State of the menu commands that lasts while the add-on stays loaded.
#pragma once

#include "ACAPinc.h"

// Set at initialisation; the first command that passes its guards sets the
// starting values of the load and clears it.
extern UInt8 defaultsPending;
// The host's current story, taken at every Place Rooftile.
extern Int16 activeStory;
// Running number of the rooftile objects' element ID.
extern Int32 tileObjectCounter;
