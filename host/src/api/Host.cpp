/*
 * Builds a host's table of named calls, keeps one host current, and holds the project with its
 * undo steps and element searches. The constructor fills the registry; the table's lookup then
 * goes through the current host, so a name resolves only while a HostScope is alive. SetProject
 * and Undo both replace the whole project and then add the built-in library and resolve the
 * objects' parts again. Pointers from the find methods lead into the project's own lists, so they
 * must not be kept across such a replacement or a change of the list.
 */
#include "Host.hpp"

namespace host {

namespace {

// Returns the slot itself by reference, so that HostScope can assign through it; it starts as
// null.
Host*& CurrentSlot() {
    static Host* current = nullptr;
    return current;
}

// The table stores a plain function pointer with no host argument, so the lookup has to ask the
// current host. With no current host or a null name it gives null.
void* LookupInCurrent(const char* name) {
    if (!HasCurrent() || name == nullptr) return nullptr;
    return Current().Functions().Find(name);
}

} // namespace

void* FunctionRegistry::Find(const std::string& name) const {
    auto it = functions.find(name);
    return it == functions.end() ? nullptr : it->second;
}

std::vector<std::string> FunctionRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : functions)
        names.push_back(entry.first);
    return names;
}

Host::Host(Int32 hostVersion) : hostVersion(hostVersion) {
    RegisterRegistrationCalls(registry);
    RegisterElementCalls(registry);
    RegisterAttributeCalls(registry);
    RegisterModel3DCalls(registry);
    RegisterGoodiesCalls(registry);
    RegisterDatabaseCalls(registry);
    RegisterLibPartCalls(registry);
    RegisterInterfaceCalls(registry);
    RegisterToolCalls(registry);
    table.hostVersion = hostVersion;
    table.lookup = LookupInCurrent;
}

void Host::SetProject(Project project) {
    current = std::move(project);
    // The library goes in before the objects' parts are resolved, so that objects placed from
    // built-in parts can find them.
    AddMissingParts(current, addon.builtInLibrary);
    ResolveObjectParts(current);
}

void Host::PushUndoStep() {
    // The oldest step is dropped before the new one is added: with 20 steps held, the next push
    // removes the first and the count stays 20.
    if (undoSteps.size() == kUndoLevels) undoSteps.pop_front();
    undoSteps.push_back(current);
}

bool Host::Undo() {
    if (undoSteps.empty()) return false;
    current = std::move(undoSteps.back());
    undoSteps.pop_back();
    // The built-in library is the add-on's, not the model's: an undo keeps it.
    AddMissingParts(current, addon.builtInLibrary);
    ResolveObjectParts(current);
    return true;
}

// Dereferences the slot without a check, so a HostScope must be alive; code that can't be sure
// asks HasCurrent first.
Host& Current() {
    return *CurrentSlot();
}
bool HasCurrent() {
    return CurrentSlot() != nullptr;
}

// Remembers the host that was current before, so scopes can nest as long as they end in reverse
// order.
HostScope::HostScope(Host& host) : previous(CurrentSlot()) {
    CurrentSlot() = &host;
}
HostScope::~HostScope() {
    CurrentSlot() = previous;
}

ElementRecord* Project::Find(const API_Guid& guid) {
    const std::optional<size_t> position = elementHints.Position(elements, guid);
    return position ? &elements[*position] : nullptr;
}

const ElementRecord* Project::Find(const API_Guid& guid) const {
    const std::optional<size_t> position = elementHints.Position(elements, guid);
    return position ? &elements[*position] : nullptr;
}

ElementRecord* Project::FindBySessionId(const std::string& id) {
    for (ElementRecord& record : elements)
        if (record.sessionId == id) return &record;
    return nullptr;
}

const ElementRecord* Project::FindBySessionId(const std::string& id) const {
    for (const ElementRecord& record : elements)
        if (record.sessionId == id) return &record;
    return nullptr;
}

// One counter serves all types: with it at 4, a wall becomes "wall-5" and the next roof "roof-6".
// The list is scanned only when the hints say the id may be taken; if an element really has it,
// the counter moves on and the next number is tried.
std::string Project::NextCreatedId(API_ElemTypeID type) {
    const char* name = ElementTypeName(type);
    const std::string prefix = name != nullptr ? name : "element";
    std::string id;
    do
        id = prefix + "-" + std::to_string(++createdElementCount);
    while (sessionIdHints.MaybeTaken(elements, id) && FindBySessionId(id) != nullptr);
    return id;
}

const char* ElementTypeName(API_ElemTypeID type) {
    switch (type) {
    case API_RoofID:
        return "roof";
    case API_WallID:
        return "wall";
    case API_HatchID:
        return "fill";
    case API_ObjectID:
        return "object";
    case API_HotspotID:
        return "hotspot";
    default:
        return nullptr;
    }
}

const Story* Project::FindStory(Int16 index) const {
    for (const Story& story : stories)
        if (story.index == index) return &story;
    return nullptr;
}

const Layer* Project::FindLayer(API_AttributeIndex index) const {
    for (const Layer& layer : layers)
        if (layer.index == index) return &layer;
    return nullptr;
}

} // namespace host
