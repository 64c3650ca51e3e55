// The low-pitch foil check: roofs pitched too low for the chosen roof foil
// make OK ask whether to go on.
#pragma once

#include "ACAPinc.h"

// The smallest slope angle (radians) of the selected roofs; 999 with none.
double MinimumSelectedRoofSlope();

// The message that warns about the foil code on a roof of this profile and
// pitch (degrees), or 0 when the foil suits it.
Int16 LowPitchMessage(const char* profile, double pitchDegrees, const char* foilCode);

// Runs the check for the Rooftile dialog's tile type and the foil code; false
// when it asked and the user answered "No".
bool FoilSuitsSelectedRoofs(Int16 dialId, const char* foilCode);
