// The spatial indexes change no result: every case runs once with the
// indexes and once with the plain scans, and everything each run leaves must
// be the same byte for byte. In-process, the stages one by one: the whole
// roof-plane table after the connection, the classification, the walls and
// the fills, and after the definers and the tile objects were placed and
// grouped, the project with every object and its parameters, the groups and
// the report. Through the loaded build (VARDEL_PLAIN_SCANS=1, which it reads
// whenever it builds an index): a session's project, report, alerts and plan,
// and for the samples the table, groups and hotspots as vardel-inspect prints them.
// A sanitizer build runs the samples, the estates and one city.
#include "AddOnFiles.hpp"
#include "AddOnFolder.hpp"
#include "AddOnRunner.hpp"
#include "AddOnTest.hpp"
#include "EdgeClassification.hpp"
#include "EdgeDefiners.hpp"
#include "EdgePalette.hpp"
#include "Estates.hpp"
#include "GroupSuspension.hpp"
#include "HostArrays.hpp"
#include "MemoConversion.hpp"
#include "Obstacles.hpp"
#include "PlanGrid.hpp"
#include "ProjectFile.hpp"
#include "RealRoofs.hpp"
#include "RoofPlanes.hpp"
#include "Session.hpp"
#include "SessionOutput.hpp"
#include "SessionRunner.hpp"
#include "Standin.hpp"
#include "TilingInput.hpp"
#include "TilingSteps.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using realroofs::Json;

const fs::path kOutput = fs::path(VARDEL_BINARY_DIR) / "scan-identity";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets the plain scans for the life of the object.
class PlainScans {
public:
    PlainScans() { setenv("VARDEL_PLAIN_SCANS", "1", 1); }
    ~PlainScans() { unsetenv("VARDEL_PLAIN_SCANS"); }
    PlainScans(const PlainScans&) = delete;
    PlainScans& operator=(const PlainScans&) = delete;
};

session::RunOptions Options() {
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    return options;
}

// Every file a session leaves, or the one line of the error that stopped it.
std::map<std::string, std::string> SessionOutputs(const fs::path& sessionFile, const fs::path& folder) {
    std::map<std::string, std::string> files;
    try {
        const session::Session parsed = session::ParseSession(ReadFile(sessionFile), sessionFile.string());
        const session::SessionResult result = session::RunSession(parsed, Options());
        fs::remove_all(folder);
        session::WriteSessionOutput(result, folder.string());
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadFile(entry.path());
    } catch (const session::SessionError& e) {
        files["error"] = e.what();
    }
    return files;
}

// The indexed run's files, for a look at what it left.
std::map<std::string, std::string> ExpectSameSession(const fs::path& sessionFile, const std::string& name) {
    const auto indexed = SessionOutputs(sessionFile, kOutput / name / "indexed");
    std::map<std::string, std::string> plain;
    {
        PlainScans on;
        plain = SessionOutputs(sessionFile, kOutput / name / "plain");
    }
    EXPECT_FALSE(indexed.empty()) << name;
    EXPECT_EQ(indexed.size(), plain.size()) << name;
    for (const auto& [file, text] : indexed) {
        EXPECT_TRUE(plain.count(file) != 0 && text == plain.at(file)) << name << ": " << file << " differs";
    }
    return indexed;
}

// vardel-inspect planes, its output and exit code as one text.
std::string InspectPlanes(const fs::path& project, const fs::path& out) {
    const std::string command = "'" + std::string(VARDEL_BINARY_DIR) + "/bin/vardel-inspect' planes '" +
                                project.string() + "' > '" + out.string() + "' 2>&1";
    const int code = std::system(command.c_str());
    return std::to_string(code) + "\n" + ReadFile(out);
}

void ExpectSamePlanes(const fs::path& project, const std::string& name) {
    fs::create_directories(kOutput / name);
    const std::string indexed = InspectPlanes(project, kOutput / name / "planes-indexed.json");
    std::string plain;
    {
        PlainScans on;
        plain = InspectPlanes(project, kOutput / name / "planes-plain.json");
    }
    EXPECT_TRUE(indexed == plain) << name << ": the planes differ";
    EXPECT_NE(indexed.find("\"planes\""), std::string::npos) << name << ": " << indexed.substr(0, 200);
}

// Select everything, Place Rooftile with a snow guard chosen, finalize (when
// the palette opens: a selection that the command refuses opens none).
std::string TilingSession(const std::string& projectFile, bool finalize) {
    Json steps = Json::array(
        {Json{{"select", "all"}},
         Json{{"menu", "Place Rooftile"},
              {"dialogs", Json::array({Json{{"dialog", 32504},
                                            {"actions", Json::array({Json{{"select", 19}, {"row", 2}},
                                                                     Json{{"click", 1}}})}}})}}});
    if (finalize) steps.push_back(Json{{"palette", "finalize"}});
    return Json{{"project", projectFile}, {"steps", steps}}.dump(1);
}

#ifdef VARDEL_REDUCED_SCAN_CASES
constexpr bool kReducedCases = true;
#else
constexpr bool kReducedCases = false;
#endif

// The project file's name of the element with this GUID; "-" for none.
std::string IdOf(const host::Project& project, const API_Guid& guid) {
    if (guid == GS::NULLGuid) return "-";
    const host::ElementRecord* record = project.Find(guid);
    return record != nullptr ? record->sessionId : "?";
}

template <class T> Json ArrayOf(T** handle, UInt32 count) {
    Json values = Json::array();
    for (UInt32 k = 0; handle != nullptr && k < count; ++k)
        values.push_back((*handle)[k]);
    return values;
}

// Every field of every record, GUIDs by the ids of their elements; doubles
// print as the shortest text that reads back the same.
Json PlaneTable(const host::Project& project) {
    Json planes = Json::array();
    for (UInt32 i = 0; i < roofPlaneCount; ++i) {
        const RoofPlane& plane = RoofPlaneAt(i);
        Json vertices = Json::array();
        Json coords = Json::array();
        Json ridges = Json::array();
        for (UInt32 k = 0; k < plane.vertexCount; ++k) {
            const Point3& p = (*plane.vertices)[k];
            vertices.push_back(Json::array({p.x, p.y, p.z}));
            coords.push_back(Json::array({(*plane.planeCoords)[k].u, (*plane.planeCoords)[k].v}));
            ridges.push_back(IdOf(project, (*plane.ridgeGuids)[k]));
        }
        planes.push_back(Json{{"roof", IdOf(project, plane.roofGuid)},
                              {"tileObject", IdOf(project, plane.tileObjectGuid)},
                              {"inWork", plane.inWork},
                              {"vertices", vertices},
                              {"edgeStatus", ArrayOf(plane.edgeStatus, plane.vertexCount)},
                              {"edgeSubKind", ArrayOf(plane.edgeSubKind, plane.vertexCount)},
                              {"planeCoords", coords},
                              {"ridges", ridges},
                              {"pitch", plane.pitch},
                              {"direction", plane.direction},
                              {"pitchNegated", plane.pitchNegated},
                              {"origin", Json::array({plane.originX, plane.originY})},
                              {"tileLevel", plane.tileLevel},
                              {"area", plane.area},
                              {"ridgeBaseLevel", plane.ridgeBaseLevel},
                              {"refLine", Json::array({plane.refLine.x0, plane.refLine.y0, plane.refLine.x1,
                                                       plane.refLine.y1})},
                              {"groupId", plane.groupId}});
    }
    return Json{{"roofGroupCount", roofGroupCount}, {"planes", planes}};
}

// The definers placed and read back unchanged, the tile objects placed and
// grouped, as "Finalize roof tiles" does; false when a step stopped.
bool PlaceAndGroup() {
    if (!DeleteDummies() || ACAPI_Selection_Select(GS::Array<API_Neig>(), false) != NoError ||
        !PlaceDummies())
        return false;
    const bool suspendedAtStart = GroupSuspensionOn();
    if (!suspendedAtStart) SwitchGroupSuspension();
    const bool placed = LoadAddOnLibrary() == NoError && FinalizeDummies() != 0;
    if (placed) PlaceAndGroupRoofs();
    if (!suspendedAtStart) SwitchGroupSuspension();
    FreeDummyRecords();
    return placed;
}

std::string ReportOf(host::Host& host) {
    std::string lines;
    for (const auto& line : host.reportWindow())
        lines += line.text + "\n";
    return lines;
}

// What each stage left, by stage name, in one run of the in-process add-on.
std::vector<std::pair<std::string, std::string>> StageOutputs(const std::string& projectText, bool plain) {
    SetPlainScans(plain);
    standin::ResetPlatform();
    const session::AddOnFolder folder(std::nullopt, VARDEL_SOURCE_DIR "/samples");
    host::Host host(22);
    host::HostScope scope(host);
    host.SetProject(host::ParseProject(projectText, "case.project.json"));
    std::vector<std::pair<std::string, std::string>> stages;
    const std::string error = host::StartAddOn(host, testing_support::InProcessAddOn(),
                                               (folder.Path() / "Vardel_22_x64_int.so").string());
    if (!error.empty()) {
        stages.emplace_back("start", error);
        return stages;
    }
    testing_support::ChooseTileSettings(host);
    testing_support::SelectAll(host.project());
    auto note = [&](const char* stage) { stages.emplace_back(stage, PlaneTable(host.project()).dump()); };
    API_Elem_Head** heads = nullptr;
    if (CollectTilingSelection(&heads)) {
        FreeArray(heads);
        note("reading");
        ConnectRoofPlanes();
        note("connection");
        const bool classified = ClassifyConnectedRoofEdges();
        note("classification");
        if (classified) {
            ApplyWalls();
            note("walls");
            ApplyFills();
            note("fills");
            stages.emplace_back("placed", PlaceAndGroup() ? "yes" : "no");
            note("placing");
        }
        FreeTilingTables();
    }
    stages.emplace_back("project", host::ProjectToJson(host.project()));
    stages.emplace_back("report", ReportOf(host));
    host::StopAddOn(host);
    SetPlainScans(false);
    return stages;
}

// The stages both runs went through.
std::vector<std::string> ExpectSameStages(const std::string& projectText, const std::string& name) {
    const auto indexed = StageOutputs(projectText, false);
    const auto plain = StageOutputs(projectText, true);
    std::vector<std::string> stages;
    EXPECT_EQ(indexed.size(), plain.size()) << name;
    for (size_t n = 0; n < std::min(indexed.size(), plain.size()); ++n) {
        EXPECT_EQ(indexed[n].first, plain[n].first) << name;
        if (indexed[n].second != plain[n].second) {
            ADD_FAILURE() << name << ": after " << indexed[n].first << " the runs differ";
            WriteFile(kOutput / name / ("stage-" + indexed[n].first + "-indexed.json"), indexed[n].second);
            WriteFile(kOutput / name / ("stage-" + indexed[n].first + "-plain.json"), plain[n].second);
            break;
        }
        stages.push_back(indexed[n].first);
    }
    return stages;
}

// With placed: the tile objects must have been placed and grouped.
void ExpectSameTiling(const Json& project, const std::string& name, bool placed = false) {
    const std::vector<std::string> stages = ExpectSameStages(project.dump(), name);
    if (placed) {
        EXPECT_NE(std::find(stages.begin(), stages.end(), "placing"), stages.end()) << name;
    }
    const fs::path folder = kOutput / name;
    WriteFile(folder / "case.project.json", project.dump(1));
    WriteFile(folder / "case.session.json", TilingSession("case.project.json", true));
    const auto files = ExpectSameSession(folder / "case.session.json", name);
    if (files.count("error") == 0) return;
    EXPECT_NE(files.at("error").find("no palette is open"), std::string::npos)
        << name << ": " << files.at("error");
    WriteFile(folder / "case.session.json", TilingSession("case.project.json", false));
    EXPECT_EQ(ExpectSameSession(folder / "case.session.json", name).count("error"), 0u) << name;
}

TEST(ScanIdentityTest, EverySampleLeavesTheSameWithBothScans) {
    const fs::path samples = fs::path(VARDEL_SOURCE_DIR) / "samples";
    for (const fs::directory_entry& entry : fs::directory_iterator(samples)) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".session.json")) ExpectSameSession(entry.path(), "sample-" + file);
        if (!file.ends_with(".project.json")) continue;
        ExpectSamePlanes(entry.path(), "sample-" + file);
        ExpectSameStages(ReadFile(entry.path()), "sample-" + file);
    }
}

TEST(ScanIdentityTest, RandomEstatesLeaveTheSameWithBothScans) {
    for (unsigned seed : {1u, 2u, 3u})
        ExpectSameTiling(estates::RandomEstate(seed, 6 + 7 * static_cast<int>(seed)),
                         "estate-" + std::to_string(seed), true);
}

// Each city's buildings at their places in one selection: every building of
// the corpus, and its neighbours' walls beside it.
TEST(ScanIdentityTest, EveryRealBuildingLeavesTheSameWithBothScans) {
    const std::vector<fs::path> files = realroofs::CityFiles();
    if (files.empty()) GTEST_SKIP() << "no real roofs on this machine";
    for (const fs::path& file : files) {
        if (kReducedCases && file != files.front()) break;
        const realroofs::ConvertedCity city =
            realroofs::ConvertCity(realroofs::ReadJsonFile(file), realroofs::Walls::Included);
        const std::string name = "realroofs-" + file.stem().string();
        ExpectSameTiling(realroofs::ProjectOf(city.buildings, name), name);
    }
}

} // namespace
