/*
 * Converts a project between its JSON document and the Project structure, in both directions.
 * Elements are handled through a table that holds a reading and a writing function for each
 * supported type. In the document, groups and the selection refer to elements by their ids;
 * reading turns these into the GUIDs newly made for the elements, and writing turns the GUIDs back
 * into ids. Stories, layers and attributes must be read before the elements, and the elements
 * before the groups and the selection, because each step looks things up in what is already there.
 */
#include "ProjectFile.hpp"

#include "JsonDocument.hpp"
#include "MemoConversion.hpp"
#include "ProjectParts.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace host {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// One supported element type. The functions work on the part of an element that is special to its
// type; ReadElement and ProjectToJson handle the id, story, layer and the rest that all types
// share.
struct ElementKind {
    API_ElemTypeID type;
    void (*read)(const JsonInput&, const Project&, ElementRecord&);
    void (*write)(const ElementRecord&, const Project&, OrderedJson&);
};

// The lambdas give writers that don't need the project the common signature. A type added here
// must also have a name in ElementTypeName, because the lookups below use that name without
// testing it for null.
const ElementKind kElementKinds[] = {
    {API_RoofID, ReadRoof, [](const ElementRecord& r, const Project&, OrderedJson& e) { WriteRoof(r, e); }},
    {API_WallID, ReadWall, [](const ElementRecord& r, const Project&, OrderedJson& e) { WriteWall(r, e); }},
    {API_HatchID, ReadFill, [](const ElementRecord& r, const Project&, OrderedJson& e) { WriteFill(r, e); }},
    {API_ObjectID, ReadObject, WriteObject},
    {API_HotspotID, ReadHotspot,
     [](const ElementRecord& r, const Project&, OrderedJson& e) { WriteHotspot(r, e); }},
};

// The result points into the static table and stays valid; nullptr means that the name belongs to
// no supported type.
const ElementKind* KindNamed(const std::string& name) {
    for (const ElementKind& kind : kElementKinds)
        if (name == ElementTypeName(kind.type)) return &kind;
    return nullptr;
}

const ElementKind* KindOf(API_ElemTypeID type) {
    for (const ElementKind& kind : kElementKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

std::string KindNames() {
    std::string names;
    for (const ElementKind& kind : kElementKinds)
        names += std::string(names.empty() ? "" : ", ") + "\"" + ElementTypeName(kind.type) + "\"";
    return names;
}

// The limits are those of Int16, so the cast loses nothing. The story must exist in the project,
// not just be in range.
Int16 ReadStoryIndex(const JsonInput& value, const Project& project) {
    const Int16 index = static_cast<Int16>(value.Integer(-32768, 32767));
    if (project.FindStory(index) == nullptr) value.Fail("no story has the index " + std::to_string(index));
    return index;
}

// The layer of an element that names none. Layers 3, 1 and 2 give 1, whatever their order. The
// list must not be empty, as front is called on it.
API_AttributeIndex LowestLayer(const Project& project) {
    API_AttributeIndex lowest = project.layers.front().index;
    for (const Layer& layer : project.layers)
        lowest = std::min(lowest, layer.index);
    return lowest;
}

// Reads one element but doesn't add it; ids collects the ids of all elements so far and has to be
// the same set for the whole document.
ElementRecord ReadElement(const JsonInput& element, const Project& project, std::set<std::string>& ids) {
    const JsonInput idValue = element["id"];
    const std::string id = idValue.Text();
    if (id.empty()) idValue.Fail("expected a non-empty id");
    if (!ids.insert(id).second) idValue.Fail("another element has the id \"" + id + "\"");
    const JsonInput typeValue = element["type"];
    const ElementKind* kind = KindNamed(typeValue.Text());
    if (kind == nullptr)
        typeValue.Fail("unknown element type \"" + typeValue.Text() + "\" (known: " + KindNames() + ")");

    ElementRecord record;
    record.sessionId = id;
    record.elementIdText = element.Text("elementId", id);
    API_Elem_Head& header = record.element.header;
    header.typeID = kind->type;
    // The GUID is new on each load, so the session id is what links the element to the groups and
    // selection of the file.
    header.guid = GS::Guid::Generate();
    header.floorInd = element.Has("story") ? ReadStoryIndex(element["story"], project) : project.currentStory;
    header.layer = LowestLayer(project);
    if (element.Has("layer")) {
        const JsonInput layer = element["layer"];
        header.layer = layer.Integer(1, kMaxAttributeIndex);
        if (project.FindLayer(header.layer) == nullptr)
            layer.Fail("no layer has the index " + std::to_string(header.layer));
    }
    // Comes last, so the reader for the type finds the header filled in with type, GUID, story and
    // layer.
    kind->read(element, project, record);
    return record;
}

const ElementRecord& ElementNamed(const JsonInput& item, const Project& project) {
    const ElementRecord* record = project.FindBySessionId(item.Text());
    if (record == nullptr) item.Fail("no element has the id \"" + item.Text() + "\"");
    return *record;
}

// Each group's members in order, each once; an element in one group at most.
void ReadGroups(const JsonInput& root, Project& project) {
    if (!root.Has("groups")) return;
    for (const JsonInput& group : root["groups"].Items()) {
        std::vector<API_Guid> members;
        for (const JsonInput& item : group.Items()) {
            const API_Guid guid = ElementNamed(item, project).element.header.guid;
            // Finds groups added earlier only, as the present one is added after its members are
            // read. A repeat within the same group is dropped below instead of being an error.
            if (project.GroupOf(guid) != nullptr)
                item.Fail("\"" + item.Text() + "\" is in another group already");
            if (std::find(members.begin(), members.end(), guid) == members.end()) members.push_back(guid);
        }
        // Counted after repeats are dropped, so a group that lists the same element twice has one
        // member and fails.
        if (members.size() < 2) group.Fail("a group has at least two members");
        project.AddGroup(members);
    }
}

void ReadSelection(const JsonInput& root, Project& project) {
    if (!root.Has("selection")) return;
    for (const JsonInput& item : root["selection"].Items()) {
        const ElementRecord* record = project.FindBySessionId(item.Text());
        if (record == nullptr) item.Fail("no element has the id \"" + item.Text() + "\"");
        const API_Guid guid = record->element.header.guid;
        bool already = false;
        // An element listed twice is selected once, at its first place; unlike in a group, a
        // repeat needs no further check.
        for (const API_Neig& neig : project.selection)
            already = already || neig.guid == guid;
        if (!already) project.selection.push_back(API_Neig{NeigOfType(record->element.header.typeID), guid});
    }
}

Project ReadProject(const JsonInput& root) {
    root.ExpectOnly({"description", "stories", "currentStory", "layers", "attributes", "elements", "groups",
                     "selection"});
    Project project;
    ReadStories(root, project);
    ReadLayers(root, project);
    ReadAttributes(root, project);
    // Shared by all elements, since an id must be unique across types as well.
    std::set<std::string> ids;
    if (root.Has("elements"))
        for (const JsonInput& element : root["elements"].Items())
            project.elements.push_back(ReadElement(element, project, ids));
    ReadGroups(root, project);
    ReadSelection(root, project);
    return project;
}

// Elements the add-on made have no name of the project file yet.
std::map<const ElementRecord*, std::string> SessionIds(const Project& project) {
    // The existing ids are all gathered before any is made up, so a new one can't clash with an
    // element that comes later in the list.
    std::set<std::string> taken;
    for (const ElementRecord& record : project.elements)
        taken.insert(record.sessionId);
    // Keyed by the address of the record, so the map holds only as long as the project's elements
    // are not changed or moved.
    std::map<const ElementRecord*, std::string> ids;
    std::map<std::string, int> counters;
    for (const ElementRecord& record : project.elements) {
        std::string id = record.sessionId;
        if (id.empty()) {
            const char* name = ElementTypeName(record.element.header.typeID);
            const std::string prefix = name != nullptr ? name : "element";
            // Counts on for each prefix until an id is free: with the prefix "element" and
            // "element-1" taken, the first nameless element becomes "element-2" and the next
            // "element-3".
            do
                id = prefix + "-" + std::to_string(++counters[prefix]);
            while (taken.count(id) > 0);
            taken.insert(id);
        }
        ids[&record] = id;
    }
    return ids;
}

} // namespace

Project ParseProject(const std::string& text, const std::string& fileName) {
    const Json document = ParseDocument(text, fileName);
    return ReadProject(JsonInput(document, fileName));
}

Project LoadProjectFile(const std::string& path) {
    std::error_code error;
    // Tested apart, because opening a folder as a stream can succeed on some platforms. A path
    // that doesn't exist passes this test and fails at the open.
    if (std::filesystem::is_directory(path, error))
        throw ProjectError(path + ": a folder, not a project file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ProjectError(path + ": can't read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseProject(text.str(), path);
}

std::string ProjectToJson(const Project& project) {
    OrderedJson root;
    root["stories"] = StoriesToJson(project);
    root["currentStory"] = project.currentStory;
    root["layers"] = LayersToJson(project);
    root["attributes"] = AttributesToJson(project.attributes);
    const std::map<const ElementRecord*, std::string> ids = SessionIds(project);
    OrderedJson elements = OrderedJson::array();
    for (const ElementRecord& record : project.elements) {
        const ElementKind* kind = KindOf(record.element.header.typeID);
        // A type without a row in the table has no writer and is left out of the elements.
        if (kind == nullptr) continue;
        OrderedJson element;
        element["id"] = ids.at(&record);
        element["type"] = ElementTypeName(kind->type);
        element["story"] = record.element.header.floorInd;
        element["layer"] = record.element.header.layer;
        element["elementId"] = record.elementIdText;
        kind->write(record, project, element);
        elements.push_back(element);
    }
    root["elements"] = elements;
    OrderedJson groups = OrderedJson::array();
    for (const Group& group : project.Groups()) {
        OrderedJson members = OrderedJson::array();
        for (const API_Guid& member : group.members)
            if (const ElementRecord* record = project.Find(member)) members.push_back(ids.at(record));
        groups.push_back(members);
    }
    root["groups"] = groups;
    OrderedJson selection = OrderedJson::array();
    for (const API_Neig& neig : project.selection)
        if (const ElementRecord* record = project.Find(neig.guid)) selection.push_back(ids.at(record));
    root["selection"] = selection;
    // Indents by one space per level and ends the text with a line break.
    return root.dump(1) + "\n";
}

void SaveProjectFile(const Project& project, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << ProjectToJson(project);
    // A stream that failed to open ignores the output and stays failed, so this one test reports
    // that case too.
    if (!out) throw ProjectError(path + ": can't write the file");
}

} // namespace host
