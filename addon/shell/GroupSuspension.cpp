/*
 * Reads group suspension from the host's environment and toggles it through an element tool given
 * no elements.
 */
#include "GroupSuspension.hpp"

bool GroupSuspensionOn() {
    bool suspended = false;
    if (ACAPI_Environment(APIEnv_IsSuspendGroupOnID, &suspended) != NoError) return false;
    return suspended;
}

GSErrCode SwitchGroupSuspension() {
    return ACAPI_Element_Tool(nullptr, 0, APITool_SuspendGroups, nullptr);
}
