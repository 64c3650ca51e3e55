// Reading one selected roof's top surface from the host's 3D model into
// roof-plane records.
#pragma once

#include "ACAPinc.h"
#include "Geometry.hpp"

// What the restore needs to put a roof's surfaces back.
struct RoofSurfaceMemo {
    bool surfacesChanged; // the roof must be put back
    bool linkWasOn;       // the link-surfaces option as it was (hosts 20 to 22)
    bool overridden[3];   // top, side, bottom
    API_AttributeIndex materials[3];
};

// The two work lists of the polygon being read: its points, and for ring r
// the number of points up to and including ring r (entry 0 is 0).
struct PolygonPoints {
    Point3** points;
    UInt32 pointCount;
    UInt32** ringEnds;
    UInt32 ringCount;
};

void FreePolygonPoints(PolygonPoints& lists);

// Appends one record per polygon of the roof's top surface; 0, or the code
// that ends the tiling (the user has been told).
GSErrCode GetRoofPlanes(const API_Guid& roofGuid, const API_Guid& tileObjectGuid);

void RestoreRoofMaterials(const API_Guid& roofGuid, const RoofSurfaceMemo& memo, PolygonPoints& lists,
                          bool report);

// Dialog 32510; its user data is the roof's 8-bit ID text.
Int16 RoofMaterialDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                                 DGMessageData msgData);
