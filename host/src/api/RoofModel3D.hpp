// The 3D model of a roof element: one body whose top polygons are the roof's
// planes in order, followed by their bottom and side polygons.
#pragma once

#include "Project.hpp"

namespace host {

struct SurfaceMaterials {
    API_AttributeIndex top = 0;
    API_AttributeIndex side = 0;
    API_AttributeIndex bottom = 0;
};

// The materials the roof's surfaces show: an overridden surface its own, the
// others the structure's, and linked surfaces (hosts from 19 on) all the side's.
SurfaceMaterials RoofSurfaceMaterials(const Project& project, const API_RoofType& roof, Int32 hostVersion);

// The Newell normal of a contour, of unit length and turned upwards; exactly
// (0, 0, 1) for a contour whose vertices all have the same height.
API_Coord3D UpwardContourNormal(const Contour3D& contour);

// Marks the element's earlier bodies deleted, appends its bodies to the
// project's 3D model and returns their range.
API_ElemInfo3D BuildRoofModel3D(Project& project, const ElementRecord& roof, Int32 hostVersion);

} // namespace host
