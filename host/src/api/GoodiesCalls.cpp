// The host's utility calls.
#include "Host.hpp"
#include "Standin.hpp"

namespace host {

namespace {

GSErrCode NeigIDToElemTypeID(const API_NeigID* neigID, API_ElemTypeID* typeID) {
    if (GSErrCode fault = standin::ShouldFail("APIAny_NeigIDToElemTypeID")) return fault;
    if (neigID == nullptr || typeID == nullptr) return APIERR_BADPARS;
    switch (*neigID) {
    case APINeig_Wall:
        *typeID = API_WallID;
        return NoError;
    case APINeig_Symb:
        *typeID = API_ObjectID;
        return NoError;
    case APINeig_Roof:
        *typeID = API_RoofID;
        return NoError;
    case APINeig_Hatch:
        *typeID = API_HatchID;
        return NoError;
    case APINeig_Hot:
        *typeID = API_HotspotID;
        return NoError;
    default:
        return APIERR_BADPARS;
    }
}

GSErrCode Goodies(API_GoodiesID code, void* par1, void* par2) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Goodies")) return fault;
    switch (code) {
    case APIAny_NeigIDToElemTypeID:
        return NeigIDToElemTypeID(static_cast<const API_NeigID*>(par1), static_cast<API_ElemTypeID*>(par2));
    default:
        return APIERR_BADID;
    }
}

} // namespace

void RegisterGoodiesCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Goodies)>("ACAPI_Goodies", Goodies);
}

} // namespace host
