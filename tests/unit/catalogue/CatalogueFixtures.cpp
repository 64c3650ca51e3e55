/*
 * Builds the inputs of the catalogue tests in memory: parameters, catalogue texts for the reader,
 * and a project with layers, library parts, objects and roofs. SetUp fills the project before it
 * starts the add-on; the Add helpers then append further records and return the index or GUID by
 * which a test refers to them, for example in Select. CatalogueBytes copies the global tables into
 * one string, so that two loads can be compared as a whole.
 */
#include "CatalogueFixtures.hpp"
#include "MemoConversion.hpp"

#include <cstring>

namespace catalogue_test {

host::Parameter Real(const std::string& name, double value) {
    host::Parameter parameter;
    parameter.name = name;
    parameter.type = APIParT_RealNum;
    parameter.real = value;
    return parameter;
}

host::Parameter Text(const std::string& name, const std::string& utf8) {
    host::Parameter parameter;
    parameter.name = name;
    parameter.type = APIParT_CString;
    parameter.text = GS::UniString::FromUtf8(utf8).Chars();
    return parameter;
}

void LoadCatalogue(const std::string& text) {
    ReadCatalogueText(text.data(), static_cast<GSSize>(text.size()));
}

namespace {

// An array binds here as the array itself, so sizeof covers all its records and not just a
// pointer.
template <class T> void AppendBytes(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

// Raw memory is compared, so text left behind a terminating NUL or in an uncounted record makes
// two catalogues differ too. A new table or count must be appended here, or the comparisons won't
// see it.
std::string CatalogueBytes() {
    std::string bytes;
    AppendBytes(bytes, tileTypes);
    AppendBytes(bytes, tileTypeCount);
    AppendBytes(bytes, ridgeTypes);
    AppendBytes(bytes, ridgeTypeCount);
    AppendBytes(bytes, accessoryTypes);
    AppendBytes(bytes, accessoryTypeCount);
    AppendBytes(bytes, valleyColors);
    AppendBytes(bytes, foils);
    AppendBytes(bytes, foilCount);
    AppendBytes(bytes, snowGuards);
    AppendBytes(bytes, snowGuardCount);
    return bytes;
}

void ProjectTest::SetUp() {
    for (API_AttributeIndex index = 1; index <= 5; ++index)
        Project().layers.push_back(host::Layer{index, "Layer " + std::to_string(index), false});
    Project().stories.push_back(host::Story{0, 0.0, "Ground"});
    rooftilePart = AddPart(kRooftileId);
    topRidgePart = AddPart(kTopRidgeId);
    chairPart = AddPart(kChairId);
    StartAddOn();
    // Comes after StartAddOn, so that whatever starting leaves in the settings is wiped and a test
    // begins with zeroed ones.
    std::memset(&tileSettings, 0, sizeof tileSettings);
}

Int32 ProjectTest::AddPart(const std::string& uniqueId, bool unreadable) {
    host::LibPartRecord part;
    part.uniqueId = uniqueId;
    part.unreadable = unreadable;
    Project().libParts.push_back(part);
    return static_cast<Int32>(Project().libParts.size());
}

API_Guid ProjectTest::AddObject(Int32 libInd, API_AttributeIndex layer, std::vector<host::Parameter> params) {
    host::ElementRecord record;
    record.element.header.typeID = API_ObjectID;
    record.element.header.guid = GS::Guid::Generate();
    record.element.header.layer = layer;
    record.element.object.libInd = libInd;
    record.params = std::move(params);
    Project().elements.push_back(record);
    return record.element.header.guid;
}

API_Guid ProjectTest::AddRoof(std::vector<double> slopeDegrees) {
    host::ElementRecord record;
    record.element.header.typeID = API_RoofID;
    record.element.header.guid = GS::Guid::Generate();
    record.element.header.layer = 1;
    API_RoofSlopeAngles& slopes = record.element.roof.slopeAngles;
    slopes.count = static_cast<Int32>(slopeDegrees.size());
    // Degrees are divided by 180/pi to give radians: 45 becomes about 0.785. The caller must pass
    // no more angles than slopes.angles holds.
    for (size_t i = 0; i < slopeDegrees.size(); ++i)
        slopes.angles[i] = slopeDegrees[i] / 57.29577951308232;
    Project().elements.push_back(record);
    return record.element.header.guid;
}

void ProjectTest::Select(const std::vector<API_Guid>& guids) {
    Project().selection.clear();
    for (const API_Guid& guid : guids) {
        // Each GUID must belong to an element already in the project, because the type in its
        // record decides the kind of selection entry.
        const host::ElementRecord* record = Project().Find(guid);
        Project().selection.push_back(API_Neig{host::NeigOfType(record->element.header.typeID), guid});
    }
}

} // namespace catalogue_test
