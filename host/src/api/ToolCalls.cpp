// The host's tool commands on lists of elements: grouping, ungrouping, group
// suspension and the drawing order.
#include "Host.hpp"
#include "Standin.hpp"

#include <algorithm>

namespace host {

namespace {

// The heads' GUIDs in order, each once; false when one names no element.
bool NamedElements(const Project& project, API_Elem_Head** heads, Int32 count, std::vector<API_Guid>* guids) {
    // On failure the list may already hold the earlier GUIDs, so the caller must drop it.
    for (Int32 i = 0; i < count; ++i) {
        const API_Guid guid = (*heads)[i].guid;
        if (project.Find(guid) == nullptr) return false;
        if (std::find(guids->begin(), guids->end(), guid) == guids->end()) guids->push_back(guid);
    }
    return true;
}

void Record(const char* call, std::vector<API_Guid> guids) {
    Current().callLog().push_back(Host::CallRecord{call, std::move(guids), 0});
}

// The host refuses nesting: an element already in a group can't join another.
GSErrCode Group(Project& project, std::vector<API_Guid> members) {
    // Duplicates are gone by now: an element named twice counts once and can't form a group. Every
    // member is checked before AddGroup, so a refusal changes nothing.
    if (members.size() < 2) return APIERR_BADPARS;
    for (const API_Guid& member : members)
        if (project.GroupOf(member) != nullptr) return APIERR_NESTING;
    project.AddGroup(std::move(members));
    return NoError;
}

GSErrCode Ungroup(Project& project, const std::vector<API_Guid>& members) {
    // One member is enough to dissolve its whole group. The lookup is repeated for each member
    // because an earlier pass may have dissolved the group; ungrouped elements are skipped without
    // an error. The host:: is needed since the function Group hides the type's name here.
    for (const API_Guid& member : members)
        if (const host::Group* group = project.GroupOf(member)) project.DissolveGroup(group->guid);
    return NoError;
}

const char* CommandName(API_ToolCmdID typeID) {
    switch (typeID) {
    case APITool_Group:
        return "APITool_Group";
    case APITool_Ungroup:
        return "APITool_Ungroup";
    case APITool_SuspendGroups:
        return "APITool_SuspendGroups";
    case APITool_BringToFront:
        return "APITool_BringToFront";
    }
    return nullptr;
}

GSErrCode ElementTool(API_Elem_Head** heads, Int32 count, API_ToolCmdID typeID, void* /*pars*/) {
    // A failure can be set for the call as a whole or, below, for a single command by its name.
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_Tool")) return fault;
    const char* name = CommandName(typeID);
    if (name == nullptr) return APIERR_BADID;
    if (GSErrCode fault = standin::ShouldFail(name)) return fault;
    Project& project = Current().project();
    // Toggles one project-wide switch and ignores the heads, so it comes before their check.
    if (typeID == APITool_SuspendGroups) {
        project.groupsSuspended = !project.groupsSuspended;
        Record(name, {});
        return NoError;
    }
    // Null heads are accepted with a count of 0.
    if (count < 0 || (count > 0 && (heads == nullptr || *heads == nullptr))) return APIERR_BADPARS;
    std::vector<API_Guid> guids;
    if (!NamedElements(project, heads, count, &guids)) return APIERR_BADID;
    GSErrCode err = NoError;
    // Group gets a copy, which leaves guids intact for the record.
    if (typeID == APITool_Group)
        err = Group(project, guids);
    else if (typeID == APITool_Ungroup)
        err = Ungroup(project, guids);
    if (err == NoError) Record(name, std::move(guids));
    return err;
}

} // namespace

void RegisterToolCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Element_Tool)>("ACAPI_Element_Tool", ElementTool);
}

} // namespace host
