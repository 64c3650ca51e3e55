// Real building roofs (../shared/realroofs): each file becomes a project with
// one roof element per building, its roof polygons as planes, placed at the
// building's origin; every building is then read and classified alone.
#include "RoofModelFixture.hpp"

#include "ObstacleSegments.hpp"
#include "ProjectFile.hpp"
#include "RealRoofs.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using roofmodel_test::Json;
using roofmodel_test::RoofModelTest;

// The counts for one city file, or for all files once Add has summed them.
struct Tally {
    int buildings = 0;
    int classified = 0;
    int planes = 0;
    std::map<UInt16, long> statuses;
    double seconds = 0.0;
    std::vector<std::string> failed; // the project's ids of the buildings not classified

    // Leaves out failed: ids such as B1 recur in each file's project, so a joined list would not
    // tell the buildings apart.
    void Add(const Tally& other) {
        buildings += other.buildings;
        classified += other.classified;
        planes += other.planes;
        for (const auto& [status, count] : other.statuses)
            statuses[status] += count;
        seconds += other.seconds;
    }
};

std::string Describe(const std::string& name, const Tally& tally) {
    std::string text = name + ": " + std::to_string(tally.classified) + " of " +
                       std::to_string(tally.buildings) + " buildings classified, " +
                       std::to_string(tally.planes) + " planes, " + std::to_string(tally.seconds) +
                       " s; statuses:";
    for (const auto& [status, count] : tally.statuses)
        text += " " + std::to_string(status) + ":" + std::to_string(count);
    return text;
}

class RealRoofsTest : public RoofModelTest {
protected:
    // Expects a loaded project whose roofs are named B1 to B<buildings>. A building that fails
    // still counts in buildings and in the time, but adds nothing to planes or statuses.
    Tally ClassifyEachBuilding(int buildings) {
        Tally tally;
        const auto start = std::chrono::steady_clock::now();
        for (int b = 1; b <= buildings; ++b) {
            Select({"B" + std::to_string(b)});
            ++tally.buildings;
            const bool classified = ReadAndClassify();
            EXPECT_LE(roofPlaneCount, 10000u);
            if (!classified) tally.failed.push_back("B" + std::to_string(b));
            if (classified) {
                ++tally.classified;
                tally.planes += static_cast<int>(roofPlaneCount);
                // Statuses has one entry per vertex, the closing one of a ring included, so the
                // sums are higher than the number of edges.
                for (UInt32 p = 0; p < roofPlaneCount; ++p)
                    for (UInt16 status : Statuses(p))
                        ++tally.statuses[status];
            }
            // Must follow the counting above, which reads the tables, and runs for failed
            // buildings too, so that no building's planes are carried into the next read.
            FreeTilingTables();
        }
        // Covers the whole loop: selecting, reading, classifying, counting and freeing.
        tally.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return tally;
    }
};

TEST_F(RealRoofsTest, EveryBuildingIsReadAndClassifiedWithoutFault) {
    // A machine without the corpus skips the test instead of failing it.
    if (!std::filesystem::exists(realroofs::CorpusFolder())) GTEST_SKIP() << "no real roofs on this machine";
    const std::string outFolder = std::string(VARDEL_BINARY_DIR) + "/realroofs";
    std::filesystem::create_directories(outFolder);
    const std::vector<std::filesystem::path> files = realroofs::CityFiles();
    ASSERT_FALSE(files.empty());

    // The share of classified buildings is checked at the end in whole numbers: for 10 buildings,
    // 10 * 3 / 4 is 7, so at least 8 must classify.
    Tally all;
    Json summary = Json::object();
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const realroofs::ConvertedCity converted =
            realroofs::ConvertCity(realroofs::ReadJsonFile(file), realroofs::Walls::Omitted);
        const Json project = realroofs::ProjectOf(
            converted.buildings,
            "Converted from realroofs: one roof per building, its roof polygons as planes.");
        const std::string projectPath = outFolder + "/" + file.stem().string() + ".project.json";
        // The temporary stream closes at the end of this statement, so the project is on disk
        // before the read starts and can be inspected if a building brings the test down. The load
        // below uses the same JSON from memory.
        std::ofstream(projectPath) << project.dump(1) << "\n";
        Load(project.dump());
        const int buildings = static_cast<int>(converted.buildings.size());
        const Tally tally = ClassifyEachBuilding(buildings);
        // The tally holds its own copies, so the add-on can be stopped before the results are
        // printed; the leak check is meaningful only after the stop.
        StopAddOn();
        ExpectNothingLeaked();
        EXPECT_EQ(tally.buildings, buildings);
        std::cout << Describe(file.filename().string(), tally)
                  << " (rings dropped: " << converted.ringsDropped
                  << "); not classified: " << ::testing::PrintToString(tally.failed) << "\n";
        // JSON object keys are strings, so each status number is written as text.
        Json statuses = Json::object();
        for (const auto& [status, count] : tally.statuses)
            statuses[std::to_string(status)] = count;
        summary[file.filename().string()] = Json{{"buildings", tally.buildings},
                                                 {"classified", tally.classified},
                                                 {"planes", tally.planes},
                                                 {"statuses", statuses}};
        all.Add(tally);
    }
    std::cout << Describe("all", all) << "\n";
    std::ofstream(outFolder + "/summary.json") << summary.dump(1) << "\n";
    // The corpus holds defective roofs (duplicates, self-crossing rings), but most classify.
    EXPECT_GT(all.classified, all.buildings * 3 / 4);
}

} // namespace
