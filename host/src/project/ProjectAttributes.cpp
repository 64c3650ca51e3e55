// Materials, building materials and composites of a project file.
#include "ProjectParts.hpp"

#include <set>

namespace host {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Without attributes in the file a project has these: roofs without surface
// settings show material 2 on top and material 1 everywhere else.
Attributes DefaultAttributes() {
    Attributes attributes;
    attributes.materials = {Material{1, "Generic Surface"}, Material{2, "Roof Tile Surface"},
                            Material{3, "Roof Edge Surface"}, Material{4, "Roof Soffit Surface"}};
    // The last number is the surface material, which must be the index of a material above;
    // ReadBuildingMaterials asks the same of a file.
    attributes.buildingMaterials = {BuildingMaterial{1, "Generic Roof Structure", 1}};
    return attributes;
}

// Each kind of attribute brings its own set, so a material and a composite may both have index 1,
// but two materials may not. The index is entered in the set here, so call this once per item.
API_AttributeIndex ReadIndex(const JsonInput& item, std::set<API_AttributeIndex>& taken) {
    const JsonInput value = item["index"];
    const API_AttributeIndex index = value.Integer(1, kMaxAttributeIndex);
    if (!taken.insert(index).second)
        value.Fail("two attributes of this kind have the index " + std::to_string(index));
    return index;
}

// Looks the index up among the materials read so far, which is why they have to be complete before
// the building materials are read.
void ExpectMaterial(const Attributes& attributes, const JsonInput& value) {
    const API_AttributeIndex index = value.Integer(1, kMaxAttributeIndex);
    if (attributes.FindMaterial(index) == nullptr)
        value.Fail("no material has the index " + std::to_string(index));
}

// The same check for the skins of a composite, against the building materials read before it.
void ExpectBuildingMaterial(const Attributes& attributes, const JsonInput& value) {
    const API_AttributeIndex index = value.Integer(1, kMaxAttributeIndex);
    if (attributes.FindBuildingMaterial(index) == nullptr)
        value.Fail("no building material has the index " + std::to_string(index));
}

void ReadMaterials(const JsonInput& section, Attributes& attributes) {
    if (!section.Has("materials")) return;
    std::set<API_AttributeIndex> taken;
    for (const JsonInput& item : section["materials"].Items()) {
        item.ExpectOnly({"index", "name"});
        const API_AttributeIndex index = ReadIndex(item, taken);
        attributes.materials.push_back(Material{index, item["name"].Text()});
    }
}

void ReadBuildingMaterials(const JsonInput& section, Attributes& attributes) {
    if (!section.Has("buildingMaterials")) return;
    std::set<API_AttributeIndex> taken;
    for (const JsonInput& item : section["buildingMaterials"].Items()) {
        item.ExpectOnly({"index", "name", "surfaceMaterial"});
        const API_AttributeIndex index = ReadIndex(item, taken);
        // The reference is checked before the record is added, with the error placed at
        // surfaceMaterial rather than at the whole item.
        ExpectMaterial(attributes, item["surfaceMaterial"]);
        attributes.buildingMaterials.push_back(BuildingMaterial{
            index, item["name"].Text(), item["surfaceMaterial"].Integer(1, kMaxAttributeIndex)});
    }
}

void ReadComposites(const JsonInput& section, Attributes& attributes) {
    if (!section.Has("composites")) return;
    std::set<API_AttributeIndex> taken;
    for (const JsonInput& item : section["composites"].Items()) {
        item.ExpectOnly({"index", "name", "skins"});
        Composite composite;
        composite.index = ReadIndex(item, taken);
        composite.name = item["name"].Text();
        const JsonInput skins = item["skins"];
        // Skins keep the order of the file, and one building material may occur several times, as
        // in 1, 2, 1.
        for (const JsonInput& skin : skins.Items()) {
            ExpectBuildingMaterial(attributes, skin);
            composite.skins.push_back(skin.Integer(1, kMaxAttributeIndex));
        }
        // Reported at the skins array, as there is no single skin to point to.
        if (composite.skins.empty()) skins.Fail("expected at least one skin");
        attributes.composites.push_back(composite);
    }
}

} // namespace

void ReadAttributes(const JsonInput& root, Project& project) {
    // The defaults stand in for the whole section and are not mixed with it. A file that has
    // attributes but leaves out materials gets none of the default ones.
    if (!root.Has("attributes")) {
        project.attributes = DefaultAttributes();
        return;
    }
    const JsonInput section = root["attributes"];
    section.ExpectOnly({"materials", "buildingMaterials", "composites"});
    // The order matters: building materials refer to materials, and composites to building
    // materials. Each step looks up indexes in what the one before it has stored.
    ReadMaterials(section, project.attributes);
    ReadBuildingMaterials(section, project.attributes);
    ReadComposites(section, project.attributes);
}

// Writes what ReadAttributes reads, with the same member names. All three arrays are written even
// when empty, so that reading the result back doesn't bring in the defaults.
OrderedJson AttributesToJson(const Attributes& attributes) {
    OrderedJson section;
    OrderedJson materials = OrderedJson::array();
    // A braced list of pairs that start with a text becomes a JSON object, and the ordered type
    // keeps its members in the order given here.
    for (const Material& material : attributes.materials)
        materials.push_back(OrderedJson{{"index", material.index}, {"name", material.name}});
    OrderedJson buildingMaterials = OrderedJson::array();
    for (const BuildingMaterial& material : attributes.buildingMaterials)
        buildingMaterials.push_back(OrderedJson{{"index", material.index},
                                                {"name", material.name},
                                                {"surfaceMaterial", material.surfaceMaterial}});
    OrderedJson composites = OrderedJson::array();
    for (const Composite& composite : attributes.composites)
        composites.push_back(
            OrderedJson{{"index", composite.index}, {"name", composite.name}, {"skins", composite.skins}});
    section["materials"] = materials;
    section["buildingMaterials"] = buildingMaterials;
    section["composites"] = composites;
    return section;
}

} // namespace host
