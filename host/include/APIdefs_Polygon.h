// Plan polygons of elements: the counts that the element record carries for
// the outline kept in its memo (coords, pends, parcs).
#pragma once

#include "APIdefs_Base.h"

struct API_Polygon {
    Int32 nCoords = 0;   // points in coords, each contour closed by a repeat of its first point
    Int32 nSubPolys = 0; // contours: entries of pends after pends[0]
    Int32 nArcs = 0;     // curved edges in parcs
};
