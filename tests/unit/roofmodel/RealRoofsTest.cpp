// Real building roofs (../shared/realroofs): each file becomes a project with
// one roof element per building, its roof polygons as planes, placed at the
// building's origin; every building is then read and classified alone.
#include "RoofModelFixture.hpp"

#include "ObstacleSegments.hpp"
#include "ProjectFile.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using roofmodel_test::Json;
using roofmodel_test::RoofModelTest;

// The real roofs lie in the shared folder beside the repository.
const char* const kRealRoofsFolder = VARDEL_SOURCE_DIR "/../shared/realroofs";

struct Converted {
    Json project;
    int buildings = 0;
    int ringsDropped = 0; // rings of fewer than three points
};

Converted ProjectOfRealRoofs(const Json& source) {
    Converted out;
    out.project["description"] =
        "Converted from realroofs: one roof per building, its roof polygons as planes.";
    out.project["stories"] = Json::array({Json{{"index", 0}, {"level", 0.0}}});
    Json elements = Json::array();
    const Json& buildings = source.at("buildings");
    const Json& base = buildings.at(0).at("origin");
    for (const Json& building : buildings) {
        const Json& origin = building.at("origin");
        const double dx = origin[0].get<double>() - base[0].get<double>();
        const double dy = origin[1].get<double>() - base[1].get<double>();
        const double dz = origin[2].get<double>() - base[2].get<double>();
        Json planes = Json::array();
        for (const Json& polygon : building.at("roofs")) {
            Json contours = Json::array();
            for (const Json& ring : polygon.at("rings")) {
                if (ring.size() < 3) {
                    ++out.ringsDropped;
                    continue;
                }
                Json points = Json::array();
                for (const Json& p : ring)
                    points.push_back(Json::array(
                        {p[0].get<double>() + dx, p[1].get<double>() + dy, p[2].get<double>() + dz}));
                contours.push_back(points);
            }
            if (!contours.empty()) planes.push_back(Json{{"contours", contours}});
        }
        if (planes.empty()) continue;
        elements.push_back(Json{{"id", "B" + std::to_string(++out.buildings)},
                                {"type", "roof"},
                                {"elementId", building.at("id").get<std::string>()},
                                {"thickness", 0.2},
                                {"planes", planes}});
    }
    out.project["elements"] = elements;
    return out;
}

struct Tally {
    int buildings = 0;
    int classified = 0;
    int planes = 0;
    std::map<UInt16, long> statuses;
    double seconds = 0.0;
    std::vector<std::string> failed; // the project's ids of the buildings not classified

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
                for (UInt32 p = 0; p < roofPlaneCount; ++p)
                    for (UInt16 status : Statuses(p))
                        ++tally.statuses[status];
            }
            FreeTilingTables();
        }
        tally.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return tally;
    }
};

TEST_F(RealRoofsTest, EveryBuildingIsReadAndClassifiedWithoutFault) {
    if (!std::filesystem::exists(kRealRoofsFolder)) GTEST_SKIP() << "no real roofs on this machine";
    const std::string outFolder = std::string(VARDEL_BINARY_DIR) + "/realroofs";
    std::filesystem::create_directories(outFolder);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kRealRoofsFolder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    Tally all;
    Json summary = Json::object();
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file);
        const Converted converted = ProjectOfRealRoofs(Json::parse(in));
        const std::string projectPath = outFolder + "/" + file.stem().string() + ".project.json";
        std::ofstream(projectPath) << converted.project.dump(1) << "\n";
        Load(converted.project.dump());
        const Tally tally = ClassifyEachBuilding(converted.buildings);
        StopAddOn();
        ExpectNothingLeaked();
        EXPECT_EQ(tally.buildings, converted.buildings);
        std::cout << Describe(file.filename().string(), tally)
                  << " (rings dropped: " << converted.ringsDropped
                  << "); not classified: " << ::testing::PrintToString(tally.failed) << "\n";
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
