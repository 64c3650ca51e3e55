// The host's database calls.
#include "Host.hpp"
#include "Standin.hpp"

namespace host {

namespace {

// Serves two calls that choose their work by a code and take untyped pointers. Database casts par1
// and par2 to the types its one supported code expects and passes them to GetElementInfoString;
// Automate only logs a redraw. Other codes give APIERR_BADID.
GSErrCode GetElementInfoString(const API_Guid* guid, GS::UniString* text) {
    if (GSErrCode fault = standin::ShouldFail("APIDb_GetElementInfoStringID")) return fault;
    if (guid == nullptr || text == nullptr) return APIERR_BADPARS;
    const ElementRecord* record = Current().project().Find(*guid);
    if (record == nullptr) return APIERR_BADID;
    *text = GS::UniString::FromUtf8(record->elementIdText);
    return NoError;
}

GSErrCode Database(API_DatabaseID code, void* par1, void* par2) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Database")) return fault;
    switch (code) {
    case APIDb_GetElementInfoStringID:
        // The casts are unchecked: par1 must point to an API_Guid and par2 to a GS::UniString.
        return GetElementInfoString(static_cast<const API_Guid*>(par1), static_cast<GS::UniString*>(par2));
    default:
        return APIERR_BADID;
    }
}

GSErrCode Automate(API_AutomateID code, void* /*par1*/, void* /*par2*/) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Automate")) return fault;
    switch (code) {
    case APIDo_RedrawID:
        // A redraw can be made to fail under its own name as well as under ACAPI_Automate; a
        // failed one is not logged.
        if (GSErrCode fault = standin::ShouldFail("APIDo_RedrawID")) return fault;
        Current().callLog().push_back(Host::CallRecord{"APIDo_RedrawID", {}, 0});
        return NoError;
    }
    return APIERR_BADID;
}

} // namespace

void RegisterDatabaseCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Database)>("ACAPI_Database", Database);
    registry.Add<decltype(&ACAPI_Automate)>("ACAPI_Automate", Automate);
}

} // namespace host
