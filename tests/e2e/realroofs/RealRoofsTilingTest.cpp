// Every building of the real-roofs corpus tiled end to end as `vardel-host
// run` tiles a session: one session per building with all of its elements
// (its roof and walls) selected, Place Rooftile on the catalogue's defaults
// with a snow guard chosen, and Finalize roof tiles. No building may crash
// the host or leave anything held after FreeData. What was placed is summed
// up in the test output and in realroofs-tiling/summary.json of the build.
#include "ElementQuery.hpp"
#include "RealRoofs.hpp"
#include "Session.hpp"
#include "SessionRunner.hpp"
#include "Standin.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <map>

namespace {

using realroofs::Json;

// CountPlaced compares these as plain text with what session::MainGuidOf returns, so the braces
// and the letter case are part of the match.
constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";
constexpr const char* kDefinerGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";

// The user's steps; without the palette step for a building whose palette never opens.
std::string SessionText(bool finalize) {
    // The order is the order of the user's actions: the selection must exist before the menu
    // command works on it, and the dialog's answers belong to the menu step because the dialog
    // opens while that command runs. Json::array keeps a list with a single step or dialog an
    // array.
    Json steps = Json::array(
        {Json{{"select", "all"}},
         Json{{"menu", "Place Rooftile"},
              {"dialogs", Json::array({Json{{"dialog", 32504},
                                            {"actions", Json::array({Json{{"select", 19}, {"row", 2}},
                                                                     Json{{"click", 1}}})}}})}}});
    if (finalize) steps.push_back(Json{{"palette", "finalize"}});
    // The project name must stay the one TileCity writes into the building's folder before each
    // run.
    return Json{{"project", "building.project.json"}, {"steps", steps}}.dump();
}

session::RunOptions Options() {
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    return options;
}

// A session run with what is held before and after it.
struct CountedRun {
    session::SessionResult result;
    standin::LiveCounts before;
    standin::LiveCounts after;
};

// Parsing comes before the first count, so the two counts enclose RunSession alone. The second
// count is taken while the result is still held. If RunSession throws, no counts come back at all.
CountedRun RunCounted(const std::string& sessionText, const std::string& file) {
    const session::Session parsed = session::ParseSession(sessionText, file);
    CountedRun run;
    run.before = standin::Live();
    run.result = session::RunSession(parsed, Options());
    run.after = standin::Live();
    return run;
}

// The session of one building. When the palette never opened (the command
// stopped with a message) the user has nothing to click: the session is run
// again without that step, and the broken-off run is not counted.
CountedRun TileBuilding(const std::string& folder, const std::string& name) {
    const std::string file = folder + "/" + name + ".session.json";
    try {
        return RunCounted(SessionText(true), file);
    } catch (const session::SessionError& e) {
        // The missing palette is recognised only by this piece of the error's text, so a change of
        // that wording would turn such buildings into failures. Any other session error goes on to
        // TileCity. The second run takes its own starting count.
        if (std::string(e.what()).find("no palette is open") == std::string::npos) throw;
    }
    return RunCounted(SessionText(false), file);
}

// The pointer leads into the record's own parameter list and is valid only as long as the record.
// The first parameter of that name wins, and null means there is none.
const host::Parameter* Param(const host::ElementRecord& object, const char* name) {
    for (const host::Parameter& parameter : object.params)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

// Used for one city and again for the sum of all. Every counted building is either in tiled or
// under one reason in notTiled, so buildings equals tiled plus the counts in notTiled.
struct Tally {
    int buildings = 0;
    int tiled = 0;
    long rooftiles = 0;
    long topRidges = 0;
    // Indexed by the end condition itself: stat1[2] is the number of top ridges whose stat1
    // parameter is 2.
    std::array<long, 4> stat1{};
    std::array<long, 4> stat2{};
    std::map<std::string, int> notTiled; // by the report's last line
    double seconds = 0.0;

    void Add(const Tally& other) {
        buildings += other.buildings;
        tiled += other.tiled;
        rooftiles += other.rooftiles;
        topRidges += other.topRidges;
        for (size_t i = 0; i < stat1.size(); ++i) {
            stat1[i] += other.stat1[i];
            stat2[i] += other.stat2[i];
        }
        for (const auto& [reason, count] : other.notTiled)
            notTiled[reason] += count;
        seconds += other.seconds;
    }

    Json ToJson() const {
        return Json{{"buildings", buildings},       {"tiled", tiled},    {"rooftileObjects", rooftiles},
                    {"topRidgeObjects", topRidges}, {"stat1", stat1},    {"stat2", stat2},
                    {"notTiled", notTiled},         {"seconds", seconds}};
    }

    std::string Describe(const std::string& name) const {
        // Puts each end condition before its count: 5, 0, 2, 1 becomes "0:5 1:0 2:2 3:1".
        auto list = [](const std::array<long, 4>& counts) {
            std::string text;
            for (size_t i = 0; i < counts.size(); ++i)
                text += (i > 0 ? " " : "") + std::to_string(i) + ":" + std::to_string(counts[i]);
            return text;
        };
        std::string text = name + ": " + std::to_string(tiled) + " of " + std::to_string(buildings) +
                           " buildings tiled, " + std::to_string(rooftiles) + " rooftile and " +
                           std::to_string(topRidges) + " top-ridge objects; stat1 " + list(stat1) +
                           "; stat2 " + list(stat2) + "; " + std::to_string(seconds) + " s";
        for (const auto& [reason, count] : notTiled)
            text += "\n  not tiled (" + std::to_string(count) + "): " + reason;
        return text;
    }
};

// Each placed object must share the roof's group; the end conditions are 0 to 3.
void CountPlaced(const host::Project& project, const std::string& roofId, const std::string& name,
                 Tally* tally) {
    const host::ElementRecord* roof = project.FindBySessionId(roofId);
    // A fatal assertion leaves only this function. TileCity carries on, finds tiled unchanged and
    // files the building under its last report line.
    ASSERT_NE(roof, nullptr) << name;
    const host::Group* roofGroup = project.GroupOf(roof->element.header.guid);
    long rooftiles = 0;
    for (const host::ElementRecord& record : project.elements) {
        const std::string part = session::MainGuidOf(project, record);
        EXPECT_NE(part, kDefinerGuid) << name << ": an edge definer is left";
        if (part != kRooftileGuid && part != kTopRidgeGuid) continue;
        // The null check matters: without it an ungrouped roof and an ungrouped object would both
        // give null and pass as sharing a group.
        EXPECT_TRUE(roofGroup != nullptr && project.GroupOf(record.element.header.guid) == roofGroup)
            << name << ": " << record.sessionId << " is not grouped with the roof";
        if (part == kRooftileGuid) {
            ++rooftiles;
            continue;
        }
        // Ridges are added to the tally at once, but rooftile objects only after the loop, so a
        // fatal assertion in between keeps the ridges counted so far and drops the building's
        // rooftile objects.
        ++tally->topRidges;
        const host::Parameter* stat1 = Param(record, "stat1");
        const host::Parameter* stat2 = Param(record, "stat2");
        ASSERT_TRUE(stat1 != nullptr && stat2 != nullptr) << name << ": " << record.sessionId;
        for (const auto& [value, counts] :
             {std::pair{stat1->real, &tally->stat1}, {stat2->real, &tally->stat2}}) {
            // The cast cuts off fractions, so comparing back catches them: 2.5 becomes 2, which
            // differs from 2.5 and fails. Past the assertion the value is a valid index into the
            // four counts.
            const int condition = static_cast<int>(value);
            ASSERT_TRUE(condition == value && condition >= 0 && condition <= 3)
                << name << ": " << record.sessionId << " has the end condition " << value;
            ++(*counts)[static_cast<size_t>(condition)];
        }
    }
    tally->rooftiles += rooftiles;
    // One rooftile object is enough: a building with 12 of them adds 12 to rooftiles but 1 to
    // tiled.
    if (rooftiles > 0) ++tally->tiled;
}

std::string LastReportLine(const session::SessionResult& result) {
    // The empty case needs its own text because back() on an empty report is undefined.
    return result.report.empty() ? "(nothing reported)" : result.report.back();
}

Tally TileCity(const std::filesystem::path& file, const std::string& outFolder) {
    const realroofs::ConvertedCity city =
        realroofs::ConvertCity(realroofs::ReadJsonFile(file), realroofs::Walls::Included);
    const std::string folder = outFolder + "/" + file.stem().string();
    std::filesystem::create_directories(folder);
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    for (const realroofs::Building& building : city.buildings) {
        const std::string name = file.filename().string() + " " + building.id;
        // The stream is a temporary, so it is closed and the file complete at the end of this
        // statement, before the session runs. Each building of the city overwrites the one before.
        std::ofstream(folder + "/building.project.json")
            << realroofs::ProjectOf({building}, name + ": its roof and walls").dump() << "\n";
        CountedRun run;
        try {
            run = TileBuilding(folder, building.id);
        } catch (const session::SessionError& e) {
            // The failure is recorded and the next building still runs. This one stays out of
            // buildings and so out of the final three-quarters check.
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        const session::SessionResult& result = run.result;
        EXPECT_EQ(run.after.ToString(), run.before.ToString()) << name << ": held after FreeData";
        EXPECT_EQ(result.freeDataResult, NoError) << name;
        ++tally.buildings;
        // CountPlaced returns nothing, so a change in tiled is how the loop learns whether this
        // building got rooftiles.
        const int tiledBefore = tally.tiled;
        CountPlaced(result.project, building.id, name, &tally);
        if (tally.tiled == tiledBefore) ++tally.notTiled[LastReportLine(result)];
    }
    // Covers the project writing, the sessions with their repeats and the checks, but not the
    // city's conversion.
    tally.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return tally;
}

TEST(RealRoofsTilingTest, EveryBuildingIsTiledInASessionWithoutFaultOrLeak) {
    const std::vector<std::filesystem::path> files = realroofs::CityFiles();
    if (files.empty()) GTEST_SKIP() << "no real roofs on this machine";
    const std::string outFolder = std::string(VARDEL_BINARY_DIR) + "/realroofs-tiling";
    std::filesystem::create_directories(outFolder);

    Tally all;
    Json summary = Json::object();
    for (const std::filesystem::path& file : files) {
        // Adds the city's path to every failure reported within this pass of the loop.
        SCOPED_TRACE(file.string());
        const Tally tally = TileCity(file, outFolder);
        std::cout << tally.Describe(file.filename().string()) << "\n";
        summary[file.filename().string()] = tally.ToJson();
        all.Add(tally);
    }
    std::cout << all.Describe("all") << "\n";
    summary["all"] = all.ToJson();
    std::ofstream(outFolder + "/summary.json") << summary.dump(1) << "\n";
    // The product is taken first and the division drops the remainder: with 10 buildings the bound
    // is 7, so 8 must be tiled. With no building counted, 0 is not above 0 and the test fails.
    EXPECT_GT(all.tiled, all.buildings * 3 / 4);
}

} // namespace
