// The steps of reading a roof's planes, shared by its files.
#pragma once

#include "RoofExtraction.hpp"

constexpr GSResID kRoofMaterialDialogId = 32510;
constexpr Int16 kMsgPlainNotRight = 51;
constexpr Int16 kMsgModuleQuit = 66;
constexpr Int16 kMsgDefectiveObject = 68;
constexpr Int16 kMsgTurnOffLinkSurfaces = 74;

// The material that marks the top surface: its index, 0 while undecided, and name.
struct TopMaterial {
    API_AttributeIndex index;
    char name[API_AttrNameLen];
};

// How deciding or forcing the top material ended.
enum class MaterialOutcome { Decided, ShowDialog, Failed };

// From the roof's own settings; leaves index 0 when they don't make the top
// surface's material unique. Failed: *err holds the host's code.
MaterialOutcome DecideTopMaterial(const API_Element& roof, TopMaterial& top, GSErrCode* err);
// Gives the three surfaces three distinct materials, remembering the old ones.
MaterialOutcome ForceDistinctMaterials(API_Element& roof, RoofSurfaceMemo& memo, TopMaterial& top,
                                       GSErrCode* err);
// Names the three surfaces' override flags and materials in a change mask.
void MaskSurfaces(API_Element& mask);
// Dialog 32510, after putting the roof back; the result ends the tiling.
GSErrCode RunRoofMaterialDialog(const API_Element& roof, RoofSurfaceMemo& memo);

// The host's 3D indices count from 1 and are checked against the body's
// counts before they are read; a signed one may run either way.
inline bool InBody(Int32 index, Int32 count) {
    return index >= 1 && index <= count;
}
inline bool InBodyEitherSign(Int32 index, Int32 count) {
    return index != 0 && index >= -count && index <= count;
}

// The walk of one polygon's edges into the work lists (allocated here);
// APIERR_BADINDEX for an index outside the body's counts.
GSErrCode WalkPolygonEdges(Int32 firstPedg, Int32 lastPedg, const API_BodyType& body, PolygonPoints& lists);
// Appends one record for the walked polygon with its (not normalised) normal.
GSErrCode AppendPlaneRecord(const API_Guid& roofGuid, const API_Guid& tileObjectGuid,
                            const PolygonPoints& lists, const Point3& normal);
