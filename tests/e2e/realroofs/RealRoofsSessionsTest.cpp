// The real-roofs corpus in two harder settings. Each city's buildings in one
// project and one session, every building tiled in turn as
// a user would go through the town, so that what one command leaves is what
// the next one finds. And each
// building tiled again with one host call failing once, a call and a use
// picked at random (a fixed seed) among those its clean session made: the
// session ends, nothing is held after FreeData. Both run in the sanitizer
// build too, on a sample: the first hundred buildings of every city, and
// forty buildings of every city spread evenly. With VARDEL_REALROOFS_FULL=1
// in the environment (scripts/realroofs) they take every building.
#include "ACAPinc.h"
#include "RealRoofs.hpp"
#include "Session.hpp"
#include "SessionRunner.hpp"
#include "Standin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>

namespace {

using realroofs::Json;

constexpr size_t kFaultSamplePerCity = 40;
constexpr size_t kSampledBuildingsPerCity = 100;

bool FullRun() {
    const char* full = std::getenv("VARDEL_REALROOFS_FULL");
    return full != nullptr && std::string(full) == "1";
}

session::RunOptions Options(session::RunObserver* observer) {
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    options.observer = observer;
    return options;
}

Json SelectBuilding(const realroofs::Building& building) {
    Json ids = Json::array();
    for (const Json& element : building.elements)
        ids.push_back(element["id"]);
    return Json{{"select", ids}};
}

// Place Rooftile on the catalogue's defaults with a snow guard chosen.
Json PlaceRooftile() {
    return Json{{"menu", "Place Rooftile"},
                {"dialogs", Json::array({Json{{"dialog", 32504},
                                              {"actions", Json::array({Json{{"select", 19}, {"row", 2}},
                                                                       Json{{"click", 1}}})}}})}};
}

Json Finalize() {
    return Json{{"palette", "finalize"}};
}

std::string SessionText(const Json& steps) {
    return Json{{"project", "building.project.json"}, {"steps", steps}}.dump();
}

// What a run leaves besides its result: the host calls its steps made, and
// whether the palette stood open after Place Rooftile.
class RunWatch : public session::RunObserver {
public:
    void BeforeStep(host::Host&, const session::Step& step) override {
        // No fault is set before the first step: this only starts the count.
        if (step.number == 1) standin::ClearFaults();
    }
    void AfterStep(host::Host&, const session::Step& step) override {
        if (step.kind == "menu") paletteOpened = standin::OpenPaletteId() != 0;
    }
    void Released(host::Host&) override {
        calls = standin::CallCounts();
        paletteLeftOpen = standin::OpenPaletteId() != 0;
    }

    std::map<std::string, int> calls;
    bool paletteOpened = false;
    bool paletteLeftOpen = false;
};

struct SessionRun {
    std::optional<session::SessionResult> result;
    std::string error; // the SessionError's text when the session stopped
    bool leaked = false;
};

SessionRun RunText(const std::string& text, const std::string& file, session::RunObserver* observer) {
    const session::Session parsed = session::ParseSession(text, file);
    SessionRun run;
    const standin::LiveCounts before = standin::Live();
    try {
        run.result = session::RunSession(parsed, Options(observer));
    } catch (const session::SessionError& e) {
        run.error = e.what();
    }
    run.leaked = !(standin::Live() == before);
    return run;
}

bool NoPalette(const SessionRun& run) {
    return run.error.find("no palette is open") != std::string::npos;
}

std::string CityFolder(const std::filesystem::path& file, const char* variant) {
    const std::string folder =
        std::string(VARDEL_BINARY_DIR) + "/realroofs-" + variant + "/" + file.stem().string();
    std::filesystem::create_directories(folder);
    return folder;
}

realroofs::ConvertedCity City(const std::filesystem::path& file) {
    return realroofs::ConvertCity(realroofs::ReadJsonFile(file), realroofs::Walls::Included);
}

// Which of the first buildings open the palette, each tried alone without finalizing.
std::vector<bool> PaletteOpens(const realroofs::ConvertedCity& city, size_t count,
                               const std::string& folder) {
    std::vector<bool> opens;
    for (size_t b = 0; b < count; ++b) {
        const realroofs::Building& building = city.buildings[b];
        std::ofstream(folder + "/building.project.json")
            << realroofs::ProjectOf({building}, building.id).dump();
        RunWatch watch;
        const SessionRun run = RunText(SessionText(Json::array({SelectBuilding(building), PlaceRooftile()})),
                                       folder + "/building.session.json", &watch);
        opens.push_back(run.result.has_value() && watch.paletteOpened);
    }
    return opens;
}

// One session of the buildings [first, last) of a city, in one project.
void TileInOneSession(const realroofs::ConvertedCity& city, size_t first, size_t last,
                      const std::vector<bool>& opens, const std::string& folder, const std::string& name) {
    Json steps = Json::array();
    std::vector<realroofs::Building> buildings;
    for (size_t b = first; b < last; ++b) {
        buildings.push_back(city.buildings[b]);
        steps.push_back(SelectBuilding(city.buildings[b]));
        steps.push_back(PlaceRooftile());
        if (opens[b]) steps.push_back(Finalize());
    }
    std::ofstream(folder + "/building.project.json") << realroofs::ProjectOf(buildings, name).dump();
    RunWatch watch;
    const SessionRun run = RunText(SessionText(steps), folder + "/city.session.json", &watch);
    ASSERT_TRUE(run.result.has_value()) << name << ": " << run.error;
    EXPECT_FALSE(run.leaked) << name << ": held after FreeData";
    EXPECT_FALSE(watch.paletteLeftOpen) << name;
    EXPECT_EQ(run.result->freeDataResult, NoError) << name;
}

TEST(RealRoofsSessionsTest, EveryCityIsTiledBuildingByBuildingInOneSession) {
    const std::vector<std::filesystem::path> files = realroofs::CityFiles();
    if (files.empty()) GTEST_SKIP() << "no real roofs on this machine";
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const realroofs::ConvertedCity city = City(file);
        const std::string folder = CityFolder(file, "city");
        const size_t count =
            FullRun() ? city.buildings.size() : std::min(city.buildings.size(), kSampledBuildingsPerCity);
        const std::vector<bool> opens = PaletteOpens(city, count, folder);
        TileInOneSession(city, 0, count, opens, folder,
                         file.filename().string() + " buildings 1 to " + std::to_string(count));
    }
}

// The buildings whose faults are run: every one, or an even sample.
std::vector<size_t> FaultedBuildings(size_t count) {
    std::vector<size_t> picked;
    const size_t step = FullRun() || count <= kFaultSamplePerCity ? 1 : count / kFaultSamplePerCity;
    for (size_t b = 0; b < count; b += step)
        picked.push_back(b);
    return picked;
}

struct Fault {
    std::string call;
    int nth = 1;
};

// A call first, each alike, so the rarely made ones are reached too; then one of its uses.
Fault PickFault(const std::map<std::string, int>& calls, std::mt19937& random) {
    auto call = calls.begin();
    std::advance(call, std::uniform_int_distribution<size_t>(0, calls.size() - 1)(random));
    return Fault{call->first, std::uniform_int_distribution<int>(1, call->second)(random)};
}

// The building's clean session, then the same with the fault set first; a
// session whose palette does not open is run without the finalize step.
SessionRun TileWithFault(const realroofs::Building& building, const std::string& folder, const Fault* fault,
                         RunWatch* watch) {
    Json steps = Json::array();
    if (fault != nullptr)
        steps.push_back(
            Json{{"fail", {{"call", fault->call}, {"nth", fault->nth}, {"code", APIERR_GENERAL}}}});
    steps.push_back(SelectBuilding(building));
    steps.push_back(PlaceRooftile());
    const std::string file = folder + "/building.session.json";
    Json withFinalize = steps;
    withFinalize.push_back(Finalize());
    SessionRun run = RunText(SessionText(withFinalize), file, watch);
    if (NoPalette(run) && !run.leaked) run = RunText(SessionText(steps), file, watch);
    return run;
}

TEST(RealRoofsSessionsTest, EveryBuildingSurvivesOneHostCallFailing) {
    const std::vector<std::filesystem::path> files = realroofs::CityFiles();
    if (files.empty()) GTEST_SKIP() << "no real roofs on this machine";
    std::mt19937 random(20261219);
    int runs = 0;
    int reportChanged = 0; // the fault showed in the report window
    std::map<std::string, int> faultedCalls;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const realroofs::ConvertedCity city = City(file);
        const std::string folder = CityFolder(file, "faults");
        for (size_t b : FaultedBuildings(city.buildings.size())) {
            const realroofs::Building& building = city.buildings[b];
            const std::string name = file.filename().string() + " " + building.id;
            std::ofstream(folder + "/building.project.json") << realroofs::ProjectOf({building}, name).dump();
            RunWatch clean;
            const SessionRun cleanRun = TileWithFault(building, folder, nullptr, &clean);
            ASSERT_TRUE(cleanRun.result.has_value()) << name << ": " << cleanRun.error;
            if (clean.calls.empty()) continue;
            const Fault fault = PickFault(clean.calls, random);
            RunWatch faulted;
            const SessionRun run = TileWithFault(building, folder, &fault, &faulted);
            const std::string what =
                name + " with use " + std::to_string(fault.nth) + " of " + fault.call + " failing";
            EXPECT_TRUE(run.result.has_value()) << what << ": " << run.error;
            EXPECT_FALSE(run.leaked) << what << ": held after FreeData";
            EXPECT_FALSE(faulted.paletteLeftOpen) << what;
            ++runs;
            ++faultedCalls[fault.call];
            if (run.result.has_value() && run.result->report != cleanRun.result->report) ++reportChanged;
        }
    }
    std::cout << runs << " buildings run with a fault, over " << faultedCalls.size() << " host calls; "
              << reportChanged << " reported differently\n";
}

} // namespace
