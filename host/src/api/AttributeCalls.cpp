// The host's attribute read.
#include "Host.hpp"
#include "Standin.hpp"

namespace host {

namespace {

// Answers a layer query: the caller sets header.typeID and header.index, and the layer's name is
// written to header.name. Another attribute type gives APIERR_BADID, an index without a layer
// APIERR_BADINDEX. RegisterAttributeCalls publishes the handler under its API name.
GSErrCode AttributeGet(API_Attribute* attribute) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Attribute_Get")) return fault;
    if (attribute == nullptr) return APIERR_BADPARS;
    if (attribute->header.typeID != API_LayerID) return APIERR_BADID;
    const Layer* layer = Current().project().FindLayer(attribute->header.index);
    if (layer == nullptr) return APIERR_BADINDEX;
    CHCopyC(layer->name.c_str(), attribute->header.name, sizeof attribute->header.name);
    return NoError;
}

} // namespace

void RegisterAttributeCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Attribute_Get)>("ACAPI_Attribute_Get", AttributeGet);
}

} // namespace host
