/*
 * Sets up the project in which the rooftile and top-ridge tests run and reads back what the add-on
 * placed there. SetUp loads the sample library and fills the add-on's global settings with known
 * values. AddPlane then turns a PlaneSpec into a record of the global roof-plane table, and tests
 * pass the index it returns to the placing functions. The readers go the other way: they find
 * placed objects by library part or GUID, and their parameters by name. Table, settings and
 * counter are globals shared between tests, so SetUp sets the values and TearDown empties the
 * table.
 */
#include "TileObjectFixture.hpp"

#include "AddOnFiles.hpp"
#include "ShellState.hpp"
#include "TileSettings.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tileobjects_test {

namespace {

// Reads in binary mode so that the line ends reach the add-on unchanged. A file that cannot be
// opened gives an empty text here, not an error.
std::string SampleLibraryText() {
    std::ifstream in(std::string(VARDEL_SOURCE_DIR) + "/samples/VardelTmp.lib", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SetTileSettings() {
    // Cleared first, so that no value from an earlier test stays in a field that is not set below.
    std::memset(&tileSettings, 0, sizeof tileSettings);
    CHCopyC("T1", tileSettings.fam, sizeof tileSettings.fam);
    CHCopyC("C2", tileSettings.color, sizeof tileSettings.color);
    CHCopyC("V3", tileSettings.mat_pan, sizeof tileSettings.mat_pan);
    CHCopyC("L4", tileSettings.typ, sizeof tileSettings.typ);
    CHCopyC("G5", tileSettings.gcstyp, sizeof tileSettings.gcstyp);
    CHCopyC("GC6", tileSettings.gcolor, sizeof tileSettings.gcolor);
    CHCopyC("F7", tileSettings.folia, sizeof tileSettings.folia);
    CHCopyC("H8", tileSettings.hofogas, sizeof tileSettings.hofogas);
    tileSettings.pen1 = 7;
    tileSettings.tile_x = 0.33;
    tileSettings.tile_y = 0.42;
    tileSettings.ratart = 1.5;
    tileSettings.layer = 3;
    tileSettings.pan = 4;
    cuttingLoss = 1.7;
    cuttingLossAuto = 1;
}

} // namespace

// The ridge is edge 2 in both planes, but the north plane lists it from (0, 4, 3) to (10, 4, 3),
// the other way round. The status at index i belongs to the edge from vertex i to i + 1.
std::vector<PlaneSpec> GableRoof() {
    PlaneSpec south;
    south.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 4, 3}, {0, 4, 3}, {0, 0, 0}};
    south.statuses = {11, 21, 31, 21, 65535};
    PlaneSpec north;
    north.vertices = {{10, 8, 0}, {0, 8, 0}, {0, 4, 3}, {10, 4, 3}, {10, 8, 0}};
    north.statuses = {11, 21, 31, 21, 65535};
    return {south, north};
}

// The planes hold ten ridge and hip records for five edges. South and north have the ridge at edge
// 2 and hips at 1 and 3; east and west have hips at 1 and 2.
std::vector<PlaneSpec> HippedRoof() {
    PlaneSpec south;
    south.vertices = {{0, 0, 0}, {10, 0, 0}, {7, 3, 3}, {3, 3, 3}, {0, 0, 0}};
    south.statuses = {11, 41, 31, 41, 65535};
    PlaneSpec east;
    east.vertices = {{10, 0, 0}, {10, 6, 0}, {7, 3, 3}, {10, 0, 0}};
    east.statuses = {11, 41, 41, 65535};
    PlaneSpec north;
    north.vertices = {{10, 6, 0}, {0, 6, 0}, {3, 3, 3}, {7, 3, 3}, {10, 6, 0}};
    north.statuses = {11, 41, 31, 41, 65535};
    PlaneSpec west;
    west.vertices = {{0, 6, 0}, {0, 0, 0}, {3, 3, 3}, {0, 6, 0}};
    west.statuses = {11, 41, 41, 65535};
    return {south, east, north, west};
}

void TileObjectTest::SetUp() {
    for (API_AttributeIndex index = 1; index <= 5; ++index)
        Project().layers.push_back(host::Layer{index, "Layer " + std::to_string(index), false});
    Project().stories.push_back(host::Story{0, 0.0, "Ground"});
    Project().stories.push_back(host::Story{1, 3.0, "First"});
    WriteFile("VardelTmp.lib", SampleLibraryText());
    StartAddOn();
    // The library file must be written before this load. If it fails, the assertion ends SetUp and
    // the test body does not run.
    ASSERT_EQ(LoadAddOnLibrary(), NoError);
    SetTileSettings();
    activeStory = 1;
    tileObjectCounter = 0;
}

// Also covers tests that stop at a failed assertion before they free the table themselves.
void TileObjectTest::TearDown() {
    FreeRoofPlanes();
}

UInt32 TileObjectTest::AddPlane(const PlaneSpec& spec) {
    RoofPlane record{};
    record.inWork = 1;
    record.vertexCount = static_cast<UInt32>(spec.vertices.size());
    record.pitch = spec.pitch;
    record.direction = spec.direction;
    record.pitchNegated = spec.pitchNegated;
    record.originX = spec.originX;
    record.originY = spec.originY;
    record.tileLevel = spec.tileLevel;
    record.area = spec.area;
    record.ridgeBaseLevel = spec.ridgeBaseLevel;
    // The vertex count must be in the record by now, since the arrays are allocated from it and
    // the loop below fills one entry per vertex.
    EXPECT_TRUE(AllocateRoofPlaneArrays(record));
    // Missing entries are filled one by one: a vertex without status gets kStatusNoEdge. Surplus
    // statuses are ignored.
    for (UInt32 i = 0; i < record.vertexCount; ++i) {
        const Point3& vertex = spec.vertices[i];
        (*record.vertices)[i] = vertex;
        (*record.edgeStatus)[i] = i < spec.statuses.size() ? spec.statuses[i] : kStatusNoEdge;
        (*record.planeCoords)[i] =
            i < spec.planeCoords.size() ? spec.planeCoords[i] : PlaneCoord{vertex.x, vertex.y};
    }
    EXPECT_TRUE(AppendRoofPlane(record));
    return roofPlaneCount - 1;
}

void TileObjectTest::AddPlanes(const std::vector<PlaneSpec>& specs) {
    for (const PlaneSpec& spec : specs)
        AddPlane(spec);
}

std::vector<const host::ElementRecord*> TileObjectTest::Objects(const char* mainGuid) {
    std::vector<const host::ElementRecord*> objects;
    const host::Project& project = Project();
    for (const host::ElementRecord& record : project.elements) {
        if (record.element.header.typeID != API_ObjectID) continue;
        const Int32 libInd = record.element.object.libInd;
        // libInd counts from 1, so index 1 is libParts[0]; objects with an index outside the list
        // are skipped.
        if (libInd < 1 || static_cast<size_t>(libInd) > project.libParts.size()) continue;
        if (project.libParts[static_cast<size_t>(libInd - 1)].uniqueId.rfind(mainGuid, 0) == 0)
            objects.push_back(&record);
    }
    return objects;
}

// Throws when there is no such element, which fails the test instead of handing on a null pointer.
const host::ElementRecord& TileObjectTest::Object(const API_Guid& guid) {
    const host::ElementRecord* record = Project().Find(guid);
    if (record == nullptr) throw std::runtime_error("no element " + guid.ToString());
    return *record;
}

host::LibPartRecord& TileObjectTest::Part(const char* mainGuid) {
    for (host::LibPartRecord& part : Project().libParts)
        if (part.uniqueId.rfind(mainGuid, 0) == 0) return part;
    throw std::runtime_error(std::string("no library part ") + mainGuid);
}

std::vector<std::string> TileObjectTest::AlertTexts() const {
    std::vector<std::string> texts;
    for (const standin::AlertRecord& alert : standin::Alerts())
        texts.push_back(alert.largeText);
    return texts;
}

std::vector<API_Guid> TileObjectTest::PlacedScriptRuns() {
    std::vector<API_Guid> guids;
    // One call can name several objects, so the GUIDs of each matching call are joined in call
    // order, repeats included.
    for (const host::Host::CallRecord& call : Host().callLog())
        if (call.call == "APIAny_RunGDLParScriptID" && call.mode == APIRunGDLPar_Placed)
            guids.insert(guids.end(), call.guids.begin(), call.guids.end());
    return guids;
}

const host::Parameter* FindParameter(const host::ElementRecord& object, const std::string& name) {
    for (const host::Parameter& parameter : object.params)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

double Number(const host::ElementRecord& object, const std::string& name) {
    const host::Parameter* parameter = FindParameter(object, name);
    if (parameter == nullptr) throw std::runtime_error("no parameter " + name);
    return parameter->real;
}

std::string Text(const host::ElementRecord& object, const std::string& name) {
    const host::Parameter* parameter = FindParameter(object, name);
    if (parameter == nullptr) throw std::runtime_error("no parameter " + name);
    return GS::UniString(parameter->text).ToUtf8();
}

} // namespace tileobjects_test
