// The stand-in's project: stories, layers, attributes, elements with their
// memos, the selection, groups and active libraries. Plain values, so that an
// undo step is a copy.
#pragma once

#include "ACAPinc.h"
#include "ElementHints.hpp"
#include "Model3D.hpp"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

struct Story {
    Int16 index = 0;
    double level = 0.0;
    std::string name;
};

struct Layer {
    API_AttributeIndex index = 1;
    std::string name;
    bool locked = false;
};

// How a library part's parameter shows in the host's parameter list.
enum ParameterFlag : UInt32 {
    ParFlag_Hidden = 1, // not listed
    ParFlag_Unique = 2, // kept per element
    ParFlag_Child = 4,  // indented under the title above it
    ParFlag_Bold = 8,   // its name in bold
};

// A library-part parameter, or an object's value of it.
struct Parameter {
    std::string name;
    API_AddParID type = APIParT_RealNum;
    std::string label; // UTF-8; a library part's parameters only
    UInt32 flags = 0;  // ParameterFlag bits; a library part's parameters only
    bool isArray = false;
    double real = 0.0;
    std::u16string text;
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    std::vector<double> reals;         // dim1 x dim2, row by row
    std::vector<std::u16string> texts; // dim1 x dim2, row by row
};

// Attributes, numbered from 1 within their type; a number up to the highest
// one that no attribute has is a deleted attribute. Names are UTF-8.
struct Material {
    API_AttributeIndex index = 0;
    std::string name;
};

struct BuildingMaterial {
    API_AttributeIndex index = 0;
    std::string name;
    API_AttributeIndex surfaceMaterial = 0;
};

struct Composite {
    API_AttributeIndex index = 0;
    std::string name;
    std::vector<API_AttributeIndex> skins; // each skin's building material, outside first
};

struct Attributes {
    std::vector<Material> materials;
    std::vector<BuildingMaterial> buildingMaterials;
    std::vector<Composite> composites;

    const Material* FindMaterial(API_AttributeIndex index) const;
    const BuildingMaterial* FindBuildingMaterial(API_AttributeIndex index) const;
    const Composite* FindComposite(API_AttributeIndex index) const;
};

// A single-plane roof as given in plan: its plan polygon, the pivot line at
// the roof's level, and the slope at which it rises to the left of the line.
struct PlanRoof {
    std::vector<std::vector<API_Coord>> contours;
    API_Coord pivotBegin;
    API_Coord pivotEnd;
    double slopeDegrees = 0.0;
    double level = 0.0;
};

using Contour3D = std::vector<API_Coord3D>;
// A roof plane: its contours, the outer one first, then holes; the first
// vertex is not repeated.
using RoofPlaneGeometry = std::vector<Contour3D>;

// A library part's scripts, as source text in the host's library-part language.
struct LibPartScripts {
    std::string master;
    std::string twoD;
    std::string threeD;
    std::string parameter;
    std::string interface;
};

// A library part of an active library. Its index in the host's calls is its
// place in Project::libParts, from 1.
struct LibPartRecord {
    std::string uniqueId; // "{main GUID}-{revision GUID}" as the library gives it
    API_LibTypeID type = APILib_ObjectID;
    std::string name;
    std::vector<Parameter> params;
    double a = 1.0; // default size
    double b = 1.0;
    bool unreadable = false; // stands for a part whose file the host can't read
    std::string library;     // the library file it came from
    LibPartScripts scripts;
    std::map<int, std::string> pictures; // embedded pictures by index: SVG text
};

// The type-specific parts of an element that the host keeps beside its record.
struct RoofGeometry {
    std::vector<RoofPlaneGeometry> planes;
    std::optional<PlanRoof> plan; // how a single-plane roof was given
    Int32 deletedBodies = 0;      // deleted bodies that come before the roof's body in its 3D model
};

struct ElementRecord {
    API_Element element;   // header.groupGuid is not kept here: Project::groups holds the groups
    std::string sessionId; // the project file's name for the element
    std::string elementIdText;
    // An object's library part by its main GUID text; its libInd stays 0
    // until a library of the project holds the part.
    std::string libPartGuid;
    // The outline memo: coords and pends count from 1 as in the memo.
    std::vector<API_Coord> coords;
    std::vector<Int32> pends;
    std::vector<API_PolyArc> arcs;
    std::vector<Parameter> params;
    RoofGeometry roof;
};

// A group of elements: its members in the order the group tool was handed
// them, each once; an element belongs to at most one group.
struct Group {
    API_Guid guid;
    std::vector<API_Guid> members;
};

struct Project {
    std::vector<Story> stories;
    Int16 currentStory = 0;
    std::vector<Layer> layers;
    Attributes attributes;
    std::vector<ElementRecord> elements;
    std::vector<API_Neig> selection;
    API_SelTypeID marquee = API_SelEmpty;                           // a marquee instead of selected elements
    std::map<API_ElemTypeID, API_Element> defaults;                 // the tools' default settings
    std::map<API_ElemTypeID, std::vector<Parameter>> defaultParams; // the tools' default parameter lists
    bool groupsSuspended = false;
    std::vector<IO::Location> activeLibraries;
    Model3D model3D;
    std::vector<LibPartRecord> libParts;
    // Every element created in the project so far; names the next one.
    Int32 createdElementCount = 0;
    ElementHints elementHints;     // for Find
    SessionIdHints sessionIdHints; // for NextCreatedId

    ElementRecord* Find(const API_Guid& guid);
    const ElementRecord* Find(const API_Guid& guid) const;
    ElementRecord* FindBySessionId(const std::string& id);
    const ElementRecord* FindBySessionId(const std::string& id) const;
    const Story* FindStory(Int16 index) const;
    const Layer* FindLayer(API_AttributeIndex index) const;
    // The index (from 1) of the part with this main GUID, 0 when there is none.
    Int32 FindLibPart(const GS::Guid& mainGuid) const;
    const LibPartRecord* LibPartAt(Int32 index) const;
    // The groups in the order they were made.
    const std::vector<Group>& Groups() const { return groups; }
    // The group that holds the element, or null.
    const Group* GroupOf(const API_Guid& member) const;
    // A new group of elements that are in none (the caller checks).
    void AddGroup(std::vector<API_Guid> members);
    void DissolveGroup(API_Guid groupGuid);
    // Takes an element out of its group; a group left with fewer than two
    // members is dissolved.
    void LeaveGroup(const API_Guid& member);
    // A new element's id: "<type>-<n>", n counting every element created in
    // the project, past the ids already taken.
    std::string NextCreatedId(API_ElemTypeID type);

private:
    void IndexGroups();

    std::vector<Group> groups;
    std::unordered_map<API_Guid, size_t, GuidHash> groupOfMember; // member -> its group's place in groups
};

// The project file's name of an element type ("roof", "object", ...), or null.
const char* ElementTypeName(API_ElemTypeID type);

// The main GUID text (38 characters) of a unique-ID text.
std::string MainGuidText(const std::string& uniqueId);

// Objects whose library part was not loaded yet take it as soon as it is:
// its index, its size unless the object has a fixed one, and its parameter
// list with the object's own values taken over by name.
void ResolveObjectParts(Project& project);

// Whether two parameters hold the same kind of value (text or number).
bool SameValueKind(const Parameter& a, const Parameter& b);
// A part's parameter list with an object's own values taken over by name;
// a value of the wrong kind keeps the default, one the part lacks is kept at the end.
std::vector<Parameter> WithValues(std::vector<Parameter> defaults, const std::vector<Parameter>& values);

// Adds the parts that the project lacks (by library and unique ID), at the end.
void AddMissingParts(Project& project, const std::vector<LibPartRecord>& parts);

} // namespace host
