// The rooftile object of a roof plane and the top-ridge objects of its ridge
// and hip edges.
#pragma once

#include "ACAPinc.h"

// Places plane p's rooftile object, then its top-ridge objects; records
// their GUIDs in the plane (and in the planes that share a ridge).
void RoofPlaceOne(UInt32 planeIndex);
// Places the top-ridge object of edge e of plane p when it is a ridge or hip
// without one; baseLevel is the plane's ridgeBaseLevel.
void Ridge(UInt32 planeIndex, UInt32 edgeIndex, double baseLevel);
