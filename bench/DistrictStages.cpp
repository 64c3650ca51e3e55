// The tiling of a whole district in one selection, stage by stage, through
// the add-on's own functions: reading the selection, classification with the
// walls and fills, the edge definers, and placing and grouping the tile
// objects. The district is ../shared/realroofs/districts/
// rotterdam_delfshaven.project.json (VARDEL_DISTRICT names another); each
// run cuts it to its first n buildings (VARDEL_DISTRICT_CUTS), 0 takes all.
#include "AddOnFiles.hpp"
#include "AddOnFolder.hpp"
#include "AddOnRunner.hpp"
#include "EdgeDefiners.hpp"
#include "EdgePalette.hpp"
#include "GroupSuspension.hpp"
#include "HostArrays.hpp"
#include "MemoConversion.hpp"
#include "ObstacleSegments.hpp"
#include "ProjectFile.hpp"
#include "RoofPlanes.hpp"
#include "Standin.hpp"
#include "TilingInput.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr GSResID kPlaceRooftileMenu = 32500;
constexpr GSResID kRooftileDialog = 32504;

std::string DistrictPath() {
    // A set variable wins over the built-in path even when it names no readable file; District
    // then gives null.
    if (const char* given = std::getenv("VARDEL_DISTRICT")) return given;
    return VARDEL_SOURCE_DIR "/../shared/realroofs/districts/rotterdam_delfshaven.project.json";
}

const Json& District() {
    // Parsed on the first call and kept for the process, so every cut shares one parse, outside
    // the timed stages. A file that can't be opened gives a null value, which DistrictTiling tests
    // before it reads anything; malformed text throws from the parser instead.
    static const Json district = [] {
        std::ifstream in(DistrictPath());
        return in ? Json::parse(in) : Json();
    }();
    return district;
}

// Elements are named B<k>_R1 and B<k>_W<n>: the first `buildings` distinct k.
Json FirstBuildings(const Json& district, int buildings) {
    if (buildings <= 0) return district;
    // The copy keeps the project's other members, so a cut differs from the whole district in its
    // element list alone.
    Json cut = district;
    Json elements = Json::array();
    std::set<std::string> kept;
    for (const Json& element : district.at("elements")) {
        const std::string id = element.at("id").get<std::string>();
        // B12_W3 gives B12. An id without an underscore is taken whole and counts as a building of
        // its own.
        const std::string building = id.substr(0, id.find('_'));
        if (kept.count(building) == 0) {
            // Passes over the element instead of ending the loop, because a kept building's
            // elements need not stand together. With a limit of 2 and the order B1_R1, B2_R1,
            // B3_R1, B1_W1, the third is dropped and the fourth still kept.
            if (static_cast<int>(kept.size()) == buildings) continue;
            kept.insert(building);
        }
        elements.push_back(element);
    }
    cut["elements"] = std::move(elements);
    return cut;
}

void SelectAll(host::Project& project) {
    project.selection.clear();
    for (const host::ElementRecord& record : project.elements)
        project.selection.push_back(
            API_Neig{host::NeigOfType(record.element.header.typeID), record.element.header.guid});
}

// The Rooftile dialog on the catalogue's defaults with a snow guard chosen,
// run on an empty selection: the settings stay, nothing is tiled.
void ChooseTileSettings(host::Host& host) {
    host.project().selection.clear();
    // The answers must be queued before the menu command runs, since the dialog takes them while
    // that command is executing.
    standin::QueueDialogScript({kRooftileDialog,
                                {standin::DialogAction(standin::DialogAction::SelectRow, 19, 0.0, "", 2),
                                 standin::DialogAction(standin::DialogAction::Click, 1)}});
    host::RunMenuCommand(host, kPlaceRooftileMenu);
    // DistrictTiling shows the last report line as the reason for a failure, so lines from this
    // preparatory run must not remain.
    host.reportWindow().clear();
}

// Wall-clock and CPU seconds: on a loaded machine the CPU time is the steadier figure.
struct Seconds {
    double wall = 0.0;
    double cpu = 0.0;
};

// Counts the calling thread alone; time spent waiting or in other threads shows only in the wall
// figure.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs from construction and never stops: Elapsed reads the time so far, so each stage makes its
// own stopwatch and reads it right after its last call.
class Stopwatch {
public:
    Stopwatch() : wall(Clock::now()), cpu(ThreadCpuSeconds()) {}
    Seconds Elapsed() const {
        return Seconds{std::chrono::duration<double>(Clock::now() - wall).count(), ThreadCpuSeconds() - cpu};
    }

private:
    Clock::time_point wall;
    double cpu;
};

// A stage that wasn't reached keeps 0 seconds.
struct StageTimes {
    Seconds reading;
    Seconds classification;
    Seconds definers;
    Seconds placing;
    bool tiled = false;
    UInt32 planes = 0;

    // The sum leaves out what runs between the stages, such as switching group suspension and
    // loading the library.
    double Wall() const { return reading.wall + classification.wall + definers.wall + placing.wall; }
};

// DoTiles and FinalizeTiling in their order, each stage timed.
StageTimes TileSelection() {
    StageTimes times;
    Stopwatch reading;
    API_Elem_Head** heads = nullptr;
    const bool read = CollectTilingSelection(&heads);
    times.reading = reading.Elapsed();
    if (!read) return times;
    // DoTiles ungroups the roofs with these heads; here they are freed at once, and neither the
    // ungrouping, the redraw nor the palette is part of a stage.
    FreeArray(heads);

    Stopwatch classification;
    const bool classified = ClassifyTilingRoofs();
    times.classification = classification.Elapsed();
    times.planes = roofPlaneCount;
    if (!classified) {
        FreeTilingTables();
        return times;
    }

    Stopwatch definers;
    // The order matters and a failed step stops the rest: old definers go, the selection is
    // emptied, then the new ones are placed.
    const bool placed =
        DeleteDummies() && ACAPI_Selection_Select(GS::Array<API_Neig>(), false) == NoError && PlaceDummies();
    times.definers = definers.Elapsed();
    if (placed) {
        // The switch is a toggle, so it is called only when suspension is off, and once more
        // afterwards under the same test to restore the starting state.
        const bool suspendedAtStart = GroupSuspensionOn();
        if (!suspendedAtStart) SwitchGroupSuspension();
        if (LoadAddOnLibrary() == NoError) {
            Stopwatch placing;
            // Zero means that there is nothing to place from: the time is still recorded, but
            // tiled stays false.
            if (FinalizeDummies() != 0) {
                PlaceAndGroupRoofs();
                times.tiled = true;
            }
            times.placing = placing.Elapsed();
        }
        if (!suspendedAtStart) SwitchGroupSuspension();
    }
    // Reached whether or not the definers, the library or the finalising succeeded.
    FreeDummyRecords();
    FreeTilingTables();
    return times;
}

long CountObjects(const host::Project& project) {
    long objects = 0;
    for (const host::ElementRecord& record : project.elements)
        objects += record.element.header.typeID == API_ObjectID ? 1 : 0;
    return objects;
}

void DistrictTiling(benchmark::State& state) {
    if (District().is_null()) {
        state.SkipWithError("no district file");
        return;
    }
    // Kept as text because tiling changes the project: each iteration parses a fresh one.
    const std::string projectText = FirstBuildings(District(), static_cast<int>(state.range(0))).dump();
    StageTimes times;
    long objects = 0;
    size_t elements = 0;
    for (auto _ : state) {
        standin::ResetPlatform();
        // Declared before the host, so it is destroyed after it and the folder outlasts the
        // add-on's run.
        const session::AddOnFolder folder(std::nullopt, VARDEL_SOURCE_DIR "/samples");
        host::Host host(22);
        host::HostScope scope(host);
        host.SetProject(host::ParseProject(projectText, "district.project.json"));
        elements = host.project().elements.size();
        const host::AddOnProcs procs{&GetExportedFuncAddrs, &SetImportedFuncAddrs};
        const std::string error =
            host::StartAddOn(host, procs, (folder.Path() / "Vardel_22_x64_int.so").string());
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        ChooseTileSettings(host);
        SelectAll(host.project());
        times = TileSelection();
        // The benchmark uses manual time, so this sum is the reported time; starting the host,
        // parsing and choosing settings don't count.
        state.SetIterationTime(times.Wall());
        // Counts while the host still holds the project, and includes objects that the project had
        // before tiling.
        objects = CountObjects(host.project());
        host::StopAddOn(host);
        if (!times.tiled) {
            const auto& report = host.reportWindow();
            state.SkipWithError(report.empty() ? "not tiled" : report.back().text.c_str());
            return;
        }
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["planes"] = times.planes;
    state.counters["objects"] = static_cast<double>(objects);
    const std::pair<const char*, Seconds> stages[] = {{"reading", times.reading},
                                                      {"classification", times.classification},
                                                      {"definers", times.definers},
                                                      {"placing", times.placing}};
    // Each stage gives two counters, for example placing_s and placing_cpu_s.
    for (const auto& [name, seconds] : stages) {
        state.counters[std::string(name) + "_s"] = seconds.wall;
        state.counters[std::string(name) + "_cpu_s"] = seconds.cpu;
    }
}

// VARDEL_DISTRICT_CUTS lists the cuts to run ("20,100,0" when unset).
std::vector<int> Cuts() {
    const char* given = std::getenv("VARDEL_DISTRICT_CUTS");
    std::istringstream list(given != nullptr ? given : "20,100,0");
    std::vector<int> cuts;
    // An item that isn't a number becomes 0, which runs the whole district.
    for (std::string item; std::getline(list, item, ',');)
        cuts.push_back(std::atoi(item.c_str()));
    return cuts;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::internal::Benchmark* district = benchmark::RegisterBenchmark("DistrictTiling", DistrictTiling);
    // One iteration per cut, since a single run already covers every stage; the counters therefore
    // describe that run.
    district->ArgName("buildings")->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    for (int cut : Cuts())
        district->Arg(cut);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over ends the program before
    // a long run starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
