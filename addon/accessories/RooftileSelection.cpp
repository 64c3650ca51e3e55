/*
 * Reads the selection and narrows it to rooftile objects, testing the element type first, then the
 * element's record and last its library part.
 */
#include "RooftileSelection.hpp"

#include "TileLibraryParts.hpp"

namespace {

bool IsRooftilePart(Int32 libInd) {
    API_LibPart libPart{};
    libPart.index = libInd;
    return ACAPI_LibPart_Get(&libPart) == NoError && TileObjectKindOf(libPart.ownUnID) == kRooftileObject;
}

} // namespace

GSErrCode ReadSelectedElements(GS::Array<API_Neig>* neigs) {
    API_SelectionInfo info{};
    const GSErrCode err = ACAPI_Selection_Get(&info, neigs, true);
    // Clearing on failure too means the caller never works on leftover entries.
    if (err != NoError || info.typeID != API_SelElems) neigs->Clear();
    return err;
}

GSErrCode CollectRooftileObjects(const GS::Array<API_Neig>& neigs, GS::Array<API_Guid>* guids) {
    for (const API_Neig& neig : neigs) {
        API_ElemTypeID type = API_ZombieElemID;
        // The host call takes a non-const pointer, so it gets a copy.
        API_NeigID neigID = neig.neigID;
        GSErrCode err = ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type);
        if (err != NoError) return err;
        // The object member read below is meaningful only for this type.
        if (type != API_ObjectID) continue;
        API_Element element{};
        element.header.guid = neig.guid;
        err = ACAPI_Element_Get(&element);
        if (err != NoError) return err;
        // Finds are added behind whatever guids already holds.
        if (IsRooftilePart(element.object.libInd)) guids->Push(neig.guid);
    }
    return NoError;
}
