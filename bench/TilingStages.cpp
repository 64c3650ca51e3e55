// The tiling from the selection to grouped tiles, stage by stage, through the
// add-on's own functions, with the indexed scans and with the plain ones, and
// the floor: reading the selection and the roofs' 3D models alone, which no
// tiling can go below. Prints one table: each stage's time, the total, the
// time per plane, the plain scans' total over the indexed one, the total over
// the floor and the run's peak memory.
//
//   tiling_bench [--cases LIST] [--plain-limit PLANES] [--repeat K] [--brief]
//
// LIST is a comma list of: house (one hip-roofed house with a wall and a
// chimney), comb (one roof of 45 planes with valleys and a skylight),
// estate:N (N such houses in rows), district or district:N (the Rotterdam
// district of ../shared/realroofs, or its first N buildings; VARDEL_DISTRICT
// names another), plane:N (one roof plane of about N vertices 6 cm apart).
// The plain scans run for the cases of at most PLANES planes (default 4,500)
// and of at most 20,000 vertices in one plane: they are quadratic in both.
#include "AddOnFiles.hpp"
#include "AddOnFolder.hpp"
#include "AddOnRunner.hpp"
#include "EdgeClassification.hpp"
#include "EdgeDefiners.hpp"
#include "EdgePalette.hpp"
#include "Estates.hpp"
#include "GroupSuspension.hpp"
#include "HostArrays.hpp"
#include "MemoConversion.hpp"
#include "ObstacleSegments.hpp"
#include "Obstacles.hpp"
#include "PlanGrid.hpp"
#include "ProjectFile.hpp"
#include "RoofInputs.hpp"
#include "RoofPlanes.hpp"
#include "Standin.hpp"
#include "TilingInput.hpp"
#include "TilingSteps.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// ---- the cases

struct Case {
    std::string name;
    std::string projectText; // empty: the case can't run here
    std::string why;         // when it can't
    int planeVertices = 0;   // of its largest plane, where that is large
};

constexpr int kPlainVertexLimit = 20'000;

Json OneStory(Json elements) {
    return Json{{"stories", Json::array({Json{{"index", 0}, {"level", 0.0}}})},
                {"currentStory", 0},
                {"elements", std::move(elements)}};
}

Json ContourOf(const bench::Ring& ring) {
    Json contour = Json::array();
    for (const Point3& p : ring)
        contour.push_back(Json::array({p.x, p.y, p.z}));
    return contour;
}

Json RoofOf(const bench::RoofPlanes& planes) {
    Json jsonPlanes = Json::array();
    for (const bench::Plane& plane : planes) {
        Json contours = Json::array();
        for (const bench::Ring& ring : plane)
            contours.push_back(ContourOf(ring));
        jsonPlanes.push_back(Json{{"contours", contours}});
    }
    return Json{{"id", "R1"}, {"type", "roof"}, {"story", 0}, {"thickness", 0.25}, {"planes", jsonPlanes}};
}

// A survey's roof plane: rising 1 in 2 to the north, 8 m deep, its eave a
// staircase of `vertices` points 6 cm apart. (A curve of 6 cm chords is no
// plane to the network: three points in a row span none within its 1e-5.)
Json SurveyedPlane(int vertices) {
    constexpr double kStep = 0.06;
    const int steps = std::max(1, (vertices - 2) / 4);
    const auto at = [](double x, double y) { return Point3{x, y, 3.0 + 0.5 * y}; };
    bench::Ring ring{at(2.0 * kStep * steps, 8.0), at(0.0, 8.0)};
    for (int k = 0; k < steps; ++k) {
        const double x = 2.0 * kStep * k;
        for (const Point3& p :
             {at(x, 0.0), at(x + kStep, 0.0), at(x + kStep, kStep), at(x + 2.0 * kStep, kStep)})
            ring.push_back(p);
    }
    return OneStory(Json::array({RoofOf(bench::RoofPlanes{bench::Plane{ring}})}));
}

std::string DistrictPath() {
    if (const char* given = std::getenv("VARDEL_DISTRICT")) return given;
    return VARDEL_SOURCE_DIR "/../shared/realroofs/districts/rotterdam_delfshaven.project.json";
}

// Elements are named B<k>_R1 and B<k>_W<n>: the first `buildings` distinct k.
Json FirstBuildings(const Json& district, int buildings) {
    if (buildings <= 0) return district;
    Json cut = district;
    Json elements = Json::array();
    std::set<std::string> kept;
    for (const Json& element : district.at("elements")) {
        const std::string id = element.at("id").get<std::string>();
        const std::string building = id.substr(0, id.find('_'));
        if (kept.count(building) == 0) {
            if (static_cast<int>(kept.size()) == buildings) continue;
            kept.insert(building);
        }
        elements.push_back(element);
    }
    cut["elements"] = std::move(elements);
    return cut;
}

Case MakeCase(const std::string& spec) {
    const size_t colon = spec.find(':');
    const std::string kind = spec.substr(0, colon);
    const int n = colon == std::string::npos ? 0 : std::atoi(spec.c_str() + colon + 1);
    if (kind == "house") return Case{spec, estates::RandomEstate(1, 1).dump(), ""};
    if (kind == "comb")
        return Case{spec, OneStory(Json::array({RoofOf(bench::CombRoof(10, true))})).dump(), ""};
    if (kind == "estate" && n > 0) return Case{spec, estates::RandomEstate(1, n).dump(), ""};
    if (kind == "plane" && n >= 6) return Case{spec, SurveyedPlane(n).dump(), "", n};
    if (kind == "district") {
        std::ifstream in(DistrictPath());
        if (!in) return Case{spec, "", "no district file at " + DistrictPath()};
        return Case{spec, FirstBuildings(Json::parse(in), n).dump(), ""};
    }
    return Case{spec, "", "unknown case"};
}

// ---- timing

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The run's peak resident memory in MB: the kernel's high-water mark, reset
// before the run.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

const char* const kStageNames[] = {"reading", "connection", "network",  "walls",
                                   "fills",   "definers",   "readback", "placing"};
constexpr size_t kStages = sizeof kStageNames / sizeof kStageNames[0];

struct Run {
    double stage[kStages] = {};
    double total = 0.0;
    double peakMB = 0.0;
    UInt32 planes = 0;
    size_t objects = 0;
    std::string stoppedAt; // the stage that failed; empty when tiled
};

// Times one step into `seconds`; false stops the run.
bool Timed(double& seconds, const std::function<bool()>& step) {
    const Clock::time_point start = Clock::now();
    const bool done = step();
    seconds = Seconds(start);
    return done;
}

bool PlaceDefiners() {
    return DeleteDummies() && ACAPI_Selection_Select(GS::Array<API_Neig>(), false) == NoError &&
           PlaceDummies();
}

bool ReadBackDefiners() {
    return LoadAddOnLibrary() == NoError && FinalizeDummies() != 0;
}

// DoTiles and FinalizeTiling in their order, each stage timed.
void TileSelection(Run& run) {
    API_Elem_Head** heads = nullptr;
    const std::function<bool()> steps[kStages] = {
        [&] {
            const bool read = CollectTilingSelection(&heads);
            FreeArray(heads);
            return read;
        },
        [] {
            ConnectRoofPlanes();
            return true;
        },
        [] { return ClassifyConnectedRoofEdges(); },
        [] {
            ApplyWalls();
            return true;
        },
        [] {
            ApplyFills();
            return true;
        },
        PlaceDefiners,
        ReadBackDefiners,
        [] {
            PlaceAndGroupRoofs();
            return true;
        },
    };
    const bool suspendedAtStart = GroupSuspensionOn();
    for (size_t s = 0; s < kStages && run.stoppedAt.empty(); ++s) {
        if (s == 6 && !suspendedAtStart) SwitchGroupSuspension();
        if (!Timed(run.stage[s], steps[s])) run.stoppedAt = kStageNames[s];
        run.total += run.stage[s];
        if (s == 2) run.planes = roofPlaneCount;
    }
    if (GroupSuspensionOn() != suspendedAtStart) SwitchGroupSuspension();
    FreeDummyRecords();
    FreeTilingTables();
}

// ---- the floor: the selection and every roof's 3D model read, nothing done

bool ReadComponent(API_3DTypeID type, Int32 index, API_Component3D& component) {
    component = API_Component3D();
    component.header.typeID = type;
    component.header.index = index;
    return ACAPI_3D_GetComponent(&component) == NoError;
}

// Every polygon with its material, normal, edges and their vertices.
bool ReadModel(const API_Elem_Head& head) {
    API_ElemInfo3D info;
    if (ACAPI_Element_Get3DInfo(head, &info) != NoError) return false;
    API_Component3D body, pgon, part;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        if (!ReadComponent(API_BodyID, b, body)) continue;
        for (Int32 p = 1; p <= body.body.nPgon; ++p) {
            if (!ReadComponent(API_PgonID, p, pgon) || !ReadComponent(API_UmatID, pgon.pgon.iumat, part) ||
                !ReadComponent(API_VectID, std::abs(pgon.pgon.ivect), part))
                return false;
            for (Int32 e = pgon.pgon.fpedg; e <= pgon.pgon.lpedg; ++e) {
                if (!ReadComponent(API_PedgID, e, part)) return false;
                if (part.pedg.pedg == 0) continue;
                if (!ReadComponent(API_EdgeID, std::abs(part.pedg.pedg), part)) return false;
                const Int32 ends[2] = {part.edge.vert1, part.edge.vert2};
                for (Int32 v : ends)
                    if (!ReadComponent(API_VertID, v, part)) return false;
            }
        }
    }
    return true;
}

bool ReadSelectionAndModels() {
    API_SelectionInfo info;
    GS::Array<API_Neig> neigs;
    if (ACAPI_Selection_Get(&info, &neigs, true) != NoError) return false;
    for (const API_Neig& neig : neigs) {
        API_ElemTypeID type = API_ZombieElemID;
        API_NeigID neigID = neig.neigID;
        if (ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type) != NoError) return false;
        API_Element element;
        element.header.typeID = type;
        element.header.guid = neig.guid;
        if (ACAPI_Element_Get(&element) != NoError) return false;
        if (type == API_RoofID) {
            if (!ReadModel(element.header)) return false;
        } else if (type == API_WallID || type == API_HatchID) {
            API_ElementMemo memo;
            if (ACAPI_Element_GetMemo(element.header.guid, &memo, APIMemoMask_All) != NoError) return false;
            ACAPI_DisposeElemMemoHdls(&memo);
        }
    }
    return true;
}

// ---- one run in a fresh host

enum class Mode { Indexed, Plain, Floor };

Run RunOnce(const Case& c, Mode mode) {
    Run run;
    SetPlainScans(mode == Mode::Plain);
    standin::ResetPlatform();
    const session::AddOnFolder folder(std::nullopt, VARDEL_SOURCE_DIR "/samples");
    host::Host host(22);
    host::HostScope scope(host);
    host.SetProject(host::ParseProject(c.projectText, c.name + ".project.json"));
    const host::AddOnProcs procs{&GetExportedFuncAddrs, &SetImportedFuncAddrs};
    const std::string error =
        host::StartAddOn(host, procs, (folder.Path() / "Vardel_22_x64_int.so").string());
    if (!error.empty()) {
        run.stoppedAt = "start: " + error;
        return run;
    }
    testing_support::ChooseTileSettings(host);
    testing_support::SelectAll(host.project());
    ResetPeakMemory();
    if (mode == Mode::Floor) {
        if (!Timed(run.total, ReadSelectionAndModels)) run.stoppedAt = "floor";
    } else {
        TileSelection(run);
    }
    run.peakMB = PeakMemoryMB();
    for (const host::ElementRecord& record : host.project().elements)
        run.objects += record.element.header.typeID == API_ObjectID ? 1 : 0;
    if (!run.stoppedAt.empty() && !host.reportWindow().empty())
        run.stoppedAt += " (" + host.reportWindow().back().text + ")";
    host::StopAddOn(host);
    SetPlainScans(false);
    return run;
}

// The run of median total of `repeat`: one when a run is slow, at least 15
// when it is quick.
Run Median(const Case& c, Mode mode, int repeat) {
    std::vector<Run> runs{RunOnce(c, mode)};
    const double first = runs.front().total;
    const int times = first > 5.0 ? 1 : first < 0.01 ? std::max(repeat, 15) : repeat;
    while (static_cast<int>(runs.size()) < times)
        runs.push_back(RunOnce(c, mode));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.total < b.total; });
    return runs[runs.size() / 2];
}

// ---- the table

void PrintHeader() {
    std::printf("%-15s %7s %-6s", "case", "planes", "scans");
    for (const char* name : kStageNames)
        std::printf(" %10s", name);
    std::printf(" %10s %9s %8s %8s %8s\n", "total", "us/plane", "plain/ix", "/floor", "peak MB");
}

void PrintRow(const Case& c, const char* scans, const Run& run, const Run& floor,
              std::optional<double> plainOverIndex) {
    std::printf("%-15s %7u %-6s", c.name.c_str(), run.planes, scans);
    for (double seconds : run.stage)
        std::printf(" %10.4f", seconds);
    const double perPlane = run.planes > 0 ? 1e6 * run.total / run.planes : 0.0;
    std::printf(" %10.4f %9.1f", run.total, perPlane);
    if (plainOverIndex)
        std::printf(" %8.2f", *plainOverIndex);
    else
        std::printf(" %8s", "-");
    std::printf(" %8.2f %8.1f", floor.total > 0 ? run.total / floor.total : 0.0, run.peakMB);
    if (!run.stoppedAt.empty()) std::printf("  stopped at %s", run.stoppedAt.c_str());
    std::printf("\n");
}

struct Options {
    std::vector<std::string> cases{"house",       "comb",         "estate:10",   "estate:100",  "district",
                                   "estate:1000", "estate:10000", "plane:10000", "plane:100000"};
    UInt32 plainLimit = 4500;
    int repeat = 3;
};

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--brief") {
            options.cases = {"house", "estate:10", "district:20"};
            options.repeat = 1;
        } else if (arg == "--cases" && hasValue) {
            options.cases = SplitList(argv[++i]);
        } else if (arg == "--plain-limit" && hasValue) {
            options.plainLimit = static_cast<UInt32>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--repeat" && hasValue) {
            options.repeat = std::max(1, std::atoi(argv[++i]));
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: tiling_bench [--cases LIST] [--plain-limit PLANES] [--repeat K] [--brief]\n");
        return 2;
    }
    std::printf("seconds per stage; median of %d runs (15 when a run takes under 10 ms, one when over 5 s)\n",
                options->repeat);
    // The stand-in parses a library part's scripts on their first use: a
    // first run pays for that, not for the tiling.
    const Case warmUp = MakeCase("house");
    RunOnce(warmUp, Mode::Indexed);
    PrintHeader();
    bool allTiled = true;
    for (const std::string& spec : options->cases) {
        const Case c = MakeCase(spec);
        if (c.projectText.empty()) {
            std::printf("%-15s %s\n", c.name.c_str(), c.why.c_str());
            continue;
        }
        const Run floor = Median(c, Mode::Floor, options->repeat);
        const Run indexed = Median(c, Mode::Indexed, options->repeat);
        std::optional<Run> plain;
        if (indexed.planes <= options->plainLimit && c.planeVertices <= kPlainVertexLimit)
            plain = Median(c, Mode::Plain, options->repeat);
        std::optional<double> ratio;
        if (plain && indexed.total > 0) ratio = plain->total / indexed.total;
        PrintRow(c, "index", indexed, floor, ratio);
        if (plain) PrintRow(c, "plain", *plain, floor, std::nullopt);
        std::printf("%-15s %7s %-6s %10.4f\n", c.name.c_str(), "", "floor", floor.total);
        std::fflush(stdout);
        allTiled = allTiled && indexed.stoppedAt.empty() && (!plain || plain->stoppedAt.empty());
    }
    return allTiled ? 0 : 1;
}
