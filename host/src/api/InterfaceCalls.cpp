// The host's interface calls: user controls that become host controls.
#include "Host.hpp"
#include "Standin.hpp"

namespace host {

namespace {

constexpr Int32 kPenCount = 255;

std::vector<Int32> PenIndices() {
    std::vector<Int32> pens;
    for (Int32 pen = 1; pen <= kPenCount; ++pen)
        pens.push_back(pen);
    return pens;
}

std::vector<Int32> LayerIndices(const Project& project) {
    std::vector<Int32> layers;
    for (const Layer& layer : project.layers)
        layers.push_back(layer.index);
    return layers;
}

GSErrCode SetUserControl(const API_UCCallbackType* control) {
    if (GSErrCode fault = standin::ShouldFail("APIIo_SetUserControlCallbackID")) return fault;
    if (control == nullptr) return APIERR_BADPARS;
    bool registered = false;
    switch (control->type) {
    case APIUserControlType_Pen:
        registered = standin::RegisterUserControl(control->dialogID, control->itemID, "pen", PenIndices());
        break;
    case APIUserControlType_Layer:
        registered = standin::RegisterUserControl(control->dialogID, control->itemID, "layer",
                                                  LayerIndices(Current().project()));
        break;
    default:
        return APIERR_BADPARS;
    }
    return registered ? NoError : APIERR_BADPARS;
}

GSErrCode Interface(API_InterfaceID code, void* par1, void* /*par2*/) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Interface")) return fault;
    switch (code) {
    case APIIo_SetUserControlCallbackID:
        return SetUserControl(static_cast<const API_UCCallbackType*>(par1));
    }
    return APIERR_BADID;
}

} // namespace

void RegisterInterfaceCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Interface)>("ACAPI_Interface", Interface);
}

} // namespace host
