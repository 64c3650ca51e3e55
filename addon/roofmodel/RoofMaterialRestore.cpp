// Putting a roof's surfaces back after the 3D read.
#include "Messages.hpp"
#include "RoofExtractionSteps.hpp"

namespace {

void SetSurface(API_OverriddenAttribute& surface, bool overridden, API_AttributeIndex material) {
    surface.overridden = overridden;
    surface.attributeIndex = material;
}

} // namespace

// Undoes ForceDistinctMaterials from the memo. Without a recorded surface change the roof is left
// alone, but the point lists are still freed and the message still depends on report alone.
void RestoreRoofMaterials(const API_Guid& roofGuid, const RoofSurfaceMemo& memo, PolygonPoints& lists,
                          bool report) {
    if (memo.surfacesChanged) {
        API_Element roof;
        roof.header.typeID = API_RoofID;
        roof.header.guid = roofGuid;
        ACAPI_Element_Get(&roof);
        // The memo slots run top, side, bottom, the order in which RememberSurfaces fills them.
        SetSurface(roof.roof.topMat, memo.overridden[0], memo.materials[0]);
        SetSurface(roof.roof.sidMat, memo.overridden[1], memo.materials[1]);
        SetSurface(roof.roof.botMat, memo.overridden[2], memo.materials[2]);
        API_Element mask;
        ACAPI_ELEMENT_MASK_CLEAR(mask);
        MaskSurfaces(mask);
        ACAPI_Element_Change(&roof, &mask, nullptr, 0, true);
#if VARDEL_HOST_VERSION >= 20
        // The link follows in a second change, once the surfaces have their own materials back.
        // The mask still names the six surface fields, so they are written again with it.
        roof.roof.materialsChained = memo.linkWasOn;
        ACAPI_ELEMENT_MASK_SET(mask, roof, materialsChained);
        ACAPI_Element_Change(&roof, &mask, nullptr, 0, true);
#endif
    }
    FreePolygonPoints(lists);
    if (report) ReportMessage(GetMessageText(kMsgModuleQuit));
}
