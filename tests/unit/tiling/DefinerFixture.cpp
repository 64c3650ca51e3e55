/*
 * Sets up the project and roof-plane tables that edge-definer tests start from, and reads back the
 * definers found in the project afterwards. SetUp must fill the host's project before it starts
 * the add-on, and only then can it look up the definer part that the other helpers compare with.
 * Planes go into tables outside the fixture, so TearDown frees them to keep one test's roof out of
 * the next. The element helpers hand out pointers and references into the project's element
 * vector, which hold only until an element is added or removed.
 */
#include "DefinerFixture.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

extern const char AddOnResourceSource[];
extern const size_t AddOnResourceSourceSize;

namespace definers_test {

namespace {

// Takes two digits for each byte, so "0A1" gives the single byte 0x0A and an odd last digit is
// dropped. A pair such as "zz" makes std::stoi throw.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The tolerance applies to each axis separately and absorbs the rounding from adding an object's
// position to its relative coordinates.
bool Near(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) <= 1e-9 && std::fabs(a.y - b.y) <= 1e-9 && std::fabs(a.z - b.z) <= 1e-9;
}

} // namespace

EmbeddedLibrary EmbeddedDefinerLibrary() {
    const auto resources = nlohmann::json::parse(std::string(AddOnResourceSource, AddOnResourceSourceSize));
    EmbeddedLibrary library;
    for (const auto& document : resources) {
        if (!document.contains("folders") || !document["folders"].contains("128")) continue;
        library.fileName = document["folders"]["128"].get<std::string>();
        const std::string bytes = FromHex(document["files"]["1"]["hex"].get<std::string>());
        // Too short to hold the length: the file name stays set, while the length stays 0 and the
        // file empty.
        if (bytes.size() < 4) break;
        // The length is stored with its lowest byte first, so the loop starts at the last of the
        // four: 10 02 00 00 in hex gives 0x210, or 528. The cast to UInt8 keeps bytes from 0x80 up
        // from being sign-extended.
        for (int i = 3; i >= 0; --i)
            library.declaredLength =
                (library.declaredLength << 8) | static_cast<UInt8>(bytes[static_cast<size_t>(i)]);
        library.file = bytes.substr(4);
    }
    return library;
}

void DefinerTest::SetUp() {
    host::Project project;
    project.stories = {host::Story{0, 0.0, "ground"}, host::Story{1, 1.0, "upper"}};
    project.currentStory = 0;
    project.layers = {host::Layer{1, "roof", false}};
    Host().SetProject(project);
    StartAddOn();
    GS::Guid mainGuid;
    GS::Guid::FromString(kEdgeDefinerMainGuid, &mainGuid);
    definerPart = Project().FindLibPart(mainGuid);
    // Part indices count from 1, and 0 means not found. A fatal failure in SetUp keeps the test
    // body from running with an unusable index.
    ASSERT_NE(definerPart, 0) << "the built-in library holds no edge definer: "
                              << Host().addOn().builtInLibraryError;
}

void DefinerTest::TearDown() {
    FreeRoofPlanes();
    FreeDummyRecords();
}

// A failed ASSERT leaves only this function, not the test that called it. Short status or sub-kind
// lists are filled up with the unclassified and none values.
void DefinerTest::AddPlane(UInt32 group, const std::vector<Point3>& vertices,
                           const std::vector<UInt16>& statuses, const std::vector<UInt16>& subKinds) {
    RoofPlane record{};
    // The count includes the closing repeat and must be set before the arrays are allocated, since
    // the allocator gets nothing but the record.
    record.vertexCount = static_cast<UInt32>(vertices.size());
    record.groupId = group;
    record.inWork = 1;
    ASSERT_TRUE(AllocateRoofPlaneArrays(record));
    for (size_t i = 0; i < vertices.size(); ++i) {
        (*record.vertices)[i] = vertices[i];
        (*record.edgeStatus)[i] = i < statuses.size() ? statuses[i] : kStatusUnclassified;
        (*record.edgeSubKind)[i] = i < subKinds.size() ? subKinds[i] : kSubKindNone;
    }
    ASSERT_TRUE(AppendRoofPlane(record));
    // The count only ever rises here: adding group 3 and then group 1 leaves it at 3.
    if (group > roofGroupCount) roofGroupCount = group;
}

void DefinerTest::AddGableRoof(const GableRoof& roof, UInt32 group) {
    // Entry i describes the edge from vertex i to vertex i + 1, so the ridge is entry 2 here and
    // entry 1 in the second plane. The closing vertex starts no edge.
    AddPlane(
        group, {{0, 0, 0}, {10, 0, 0}, {10, 5, 3}, {0, 5, 3}, {0, 0, 0}},
        {kStatusEaves, kStatusGable, roof.ridgeStatus, kStatusGable, kStatusNoEdge},
        {kSubKindFreeLower, kSubKindFreeFallLine, roof.ridgeSubKind, kSubKindFreeFallLine, kSubKindNone});
    AddPlane(
        group, {{0, 10, 0}, {0, 5, 3}, {10, 5, 3}, {10, 10, 0}, {0, 10, 0}},
        {kStatusGable, roof.secondRidgeStatus, kStatusGable, kStatusEaves, kStatusNoEdge},
        {kSubKindFreeFallLine, roof.ridgeSubKind, kSubKindFreeFallLine, kSubKindFreeLower, kSubKindNone});
}

std::vector<host::ElementRecord*> DefinerTest::Definers() {
    std::vector<host::ElementRecord*> definers;
    for (host::ElementRecord& record : Project().elements)
        if (record.element.header.typeID == API_ObjectID && record.element.object.libInd == definerPart)
            definers.push_back(&record);
    return definers;
}

// Throws where an ASSERT could not be used, because a reference must be returned; the test
// framework reports the exception as a failure.
host::ElementRecord& DefinerTest::OnlyDefiner() {
    std::vector<host::ElementRecord*> definers = Definers();
    if (definers.size() != 1)
        throw std::runtime_error("expected one definer, found " + std::to_string(definers.size()));
    return *definers.front();
}

Int32 DefinerTest::AddOtherPart() {
    host::LibPartRecord part;
    part.uniqueId = "{0E5D2C7A-1B3F-4A68-9C0D-7E2B5F8A1D46}-{00000000-0000-0000-0000-000000000000}";
    part.name = "Chair";
    Project().libParts.push_back(part);
    return static_cast<Int32>(Project().libParts.size());
}

host::ElementRecord& DefinerTest::AddObjectOfPart(Int32 libInd, double x, double y) {
    host::ElementRecord record;
    record.element.header.typeID = API_ObjectID;
    record.element.header.guid = GS::Guid::Generate();
    record.element.header.layer = 1;
    record.element.object.libInd = libInd;
    record.element.object.pos.x = x;
    record.element.object.pos.y = y;
    record.params = Project().libParts[static_cast<size_t>(libInd - 1)].params;
    Project().elements.push_back(record);
    // The reference is to the stored copy, not to the local record. Adding another object may move
    // the elements and leave it dangling.
    return Project().elements.back();
}

host::Parameter& DefinerTest::Param(host::ElementRecord& record, const std::string& name) {
    for (host::Parameter& par : record.params)
        if (par.name == name) return par;
    throw std::runtime_error("no parameter " + name);
}

std::vector<double> DefinerTest::Values(host::ElementRecord& record, const std::string& name) {
    const host::Parameter& par = Param(record, name);
    return par.isArray ? par.reals : std::vector<double>{par.real};
}

void DefinerTest::SetUserStatus(host::ElementRecord& record, size_t k, double status) {
    Param(record, "iEdgeStatus").reals.at(k) = status;
}

// The direction counts: an edge stored from b to a does not match. Heights add up the story level,
// the object's level and the stored z, so 1.0, 0.5 and 1.5 give 3.0.
int DefinerTest::DefinerEdge(host::ElementRecord& record, const Point3& a, const Point3& b) {
    const API_ObjectType& object = record.element.object;
    const double z = object.level + StoryLevel(record.element.header.floorInd);
    const std::vector<double> coords = Values(record, "edgeCoords");
    // Each edge takes six numbers, its two end points, so edge 1 reads values 6 to 11. An
    // incomplete group at the end is ignored.
    for (size_t k = 0; (k + 1) * 6 <= coords.size(); ++k) {
        const double* c = &coords[k * 6];
        const Point3 p1{object.pos.x + c[0], object.pos.y + c[1], z + c[2]};
        const Point3 p2{object.pos.x + c[3], object.pos.y + c[4], z + c[5]};
        if (Near(p1, a) && Near(p2, b)) return static_cast<int>(k);
    }
    return -1;
}

double DefinerTest::StoryLevel(Int16 index) {
    const host::Story* story = Project().FindStory(index);
    return story != nullptr ? story->level : 0.0;
}

void DefinerTest::FreeTablesAndExpectNothingLeaked() {
    // The tables would count as held memory, so they go before the check. TearDown frees them once
    // more, so both functions must accept tables that are already empty.
    FreeRoofPlanes();
    FreeDummyRecords();
    ExpectNothingLeaked();
}

} // namespace definers_test
