// The host's utility calls.
#include "Host.hpp"
#include "ObjectScripts.hpp"
#include "Standin.hpp"

namespace host {

namespace {

// The type is written only on a match, so an unlisted neig gives false and leaves the caller's
// variable as it was.
bool ElemTypeOfNeig(API_NeigID neig, API_ElemTypeID* type) {
    switch (neig) {
    case APINeig_Wall:
        *type = API_WallID;
        return true;
    case APINeig_Symb:
        *type = API_ObjectID;
        return true;
    case APINeig_Roof:
        *type = API_RoofID;
        return true;
    case APINeig_Hatch:
        *type = API_HatchID;
        return true;
    case APINeig_Hot:
        *type = API_HotspotID;
        return true;
    default:
        return false;
    }
}

GSErrCode NeigIDToElemTypeID(void* par1, void* par2) {
    // The fault check comes before the parameters are read, so an injected error is returned even
    // for null pointers.
    if (GSErrCode fault = standin::ShouldFail("APIAny_NeigIDToElemTypeID")) return fault;
    const auto* neig = static_cast<const API_NeigID*>(par1);
    auto* type = static_cast<API_ElemTypeID*>(par2);
    if (neig == nullptr || type == nullptr) return APIERR_BADPARS;
    return ElemTypeOfNeig(*neig, type) ? NoError : APIERR_BADPARS;
}

// Runs the object's parameter script (parts without one are left as they
// are) and records the request. A script error is the host's own affair:
// it goes to the script log, and the call succeeds.
GSErrCode RunGDLParScript(void* par1, void* par2) {
    if (GSErrCode fault = standin::ShouldFail("APIAny_RunGDLParScriptID")) return fault;
    const auto* head = static_cast<const API_Elem_Head*>(par1);
    const auto* mode = static_cast<const UInt32*>(par2);
    if (head == nullptr || mode == nullptr) return APIERR_BADPARS;
    // The record points into the project's own element list, so the script below changes the
    // element in place.
    ElementRecord* record = Current().project().Find(head->guid);
    if (record == nullptr) return APIERR_BADID;
    if (record->element.header.typeID == API_ObjectID)
        ApplyParameterScript(Current(), *record, ParameterChange{Context_Plan, "", 0});
    // The call is logged for an element of any type, even when no script ran, but not when one of
    // the checks above returned early.
    Current().callLog().push_back(Host::CallRecord{"APIAny_RunGDLParScriptID", {head->guid}, *mode});
    return NoError;
}

// A call passes two fault points: a fault on "ACAPI_Goodies" stops every code, one on the
// handler's own name stops just that code.
GSErrCode Goodies(API_GoodiesID code, void* par1, void* par2) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Goodies")) return fault;
    switch (code) {
    case APIAny_NeigIDToElemTypeID:
        return NeigIDToElemTypeID(par1, par2);
    case APIAny_RunGDLParScriptID:
        return RunGDLParScript(par1, par2);
    }
    return APIERR_BADID;
}

} // namespace

void RegisterGoodiesCalls(FunctionRegistry& registry) {
    // Giving the declared type of ACAPI_Goodies makes the compiler check Goodies against that
    // signature before Add turns the pointer into a void*.
    registry.Add<decltype(&ACAPI_Goodies)>("ACAPI_Goodies", Goodies);
}

} // namespace host
