// vardel-inspect summary: what a session left in its written project, in a
// few lines for people.
#include "Commands.hpp"
#include "ProjectFile.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace inspect {

namespace {

using Json = nlohmann::json;

// Each GUID is 38 characters long with its braces, the length PartOf cuts to; the comparison is
// exact, so case and braces count.
constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr const char* kTopRidgeGuid = "{A1816764-A796-4FAC-8BF1-3D8799665D9C}";
constexpr const char* kDefinerGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";

// Codes that share a name are added up under it: one edge of 32 and one of 33 print as "horizontal
// break 2".
const std::map<int, const char*>& StatusNames() {
    static const std::map<int, const char*> names = {
        {11, "eaves"},
        {12, "shed ridge"},
        {21, "gable"},
        {22, "free sloped edge"},
        {31, "ridge"},
        {32, "horizontal break"},
        {33, "horizontal break"},
        {41, "hip"},
        {42, "valley"},
        {43, "sloped break"},
        {51, "skylight"},
        {52, "skylight"},
        {53, "skylight"},
        {54, "skylight"},
        {55, "skylight"},
        {56, "skylight"},
        {111, "free standing"},
    };
    return names;
}

std::string StatusName(int status) {
    auto it = StatusNames().find(status);
    if (it != StatusNames().end()) return it->second;
    // The table is asked first, so this catches only unlisted codes: 140 becomes "flashing", while
    // 61 becomes "code 61".
    if (status >= 131) return "flashing";
    return "code " + std::to_string(status);
}

// Keeps the leading GUID of the library part and drops what follows. A missing or shorter entry
// gives a string that matches none of the three parts.
std::string PartOf(const Json& element) {
    return element.value("libpart", std::string()).substr(0, 38);
}

Json ReadJson(const std::string& path) {
    // On Linux a folder can be opened like a file and fails only when read, so it is turned away
    // here with its own message. With the error code, a failed query doesn't throw and is left to
    // the open check below.
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError))
        throw std::runtime_error(path + ": a folder, not a project file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": can't be read");
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions gives a discarded value on bad input, so empty text, broken JSON
    // and a top-level array all end in the same message.
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(path + ": not a project file");
    return doc;
}

} // namespace

int RunSummary(const std::string& projectPath) {
    const Json project = ReadJson(projectPath);
    size_t roofs = 0, roofPlanes = 0, walls = 0, fills = 0, tiles = 0, ridges = 0, definers = 0;
    std::map<std::string, int> edges;
    std::map<int, int> endConditions;
    for (const Json& element : project.value("elements", Json::array())) {
        const std::string type = element.value("type", std::string());
        if (type == "roof") {
            ++roofs;
            // A roof's planes are the entries of its list, plus one if it has a polygon of its
            // own: four entries count as 4, a polygon alone as 1.
            roofPlanes += element.value("planes", Json::array()).size();
            if (element.contains("polygon")) ++roofPlanes;
        }
        walls += type == "wall";
        fills += type == "fill";
        if (type != "object") continue;
        const Json params = element.value("params", Json::object());
        if (PartOf(element) == kRooftileGuid) {
            ++tiles;
            // The first cell of a row is the edge's status; rows without a number there, or with a
            // negative one, are skipped. First cells 11, 11, 31 and -1 give eaves 2 and ridge 1.
            for (const Json& row : params.value("stat", Json::array()))
                if (row.is_array() && !row.empty() && row[0].is_number() && row[0].get<double>() >= 0)
                    ++edges[StatusName(static_cast<int>(row[0].get<double>()))];
        } else if (PartOf(element) == kTopRidgeGuid) {
            ++ridges;
            // Both ends count separately, so one ridge object adds up to two: ends 3 and 3 make
            // condition 3 count twice.
            for (const char* end : {"stat1", "stat2"})
                if (params.contains(end) && params[end].is_number())
                    ++endConditions[static_cast<int>(params[end].get<double>())];
        } else if (PartOf(element) == kDefinerGuid) {
            ++definers;
        }
    }
    const size_t groups = project.value("groups", Json::array()).size();
    std::cout << "roofs: " << roofs << " with " << roofPlanes << " planes; walls: " << walls
              << "; fills: " << fills << "\n";
    std::cout << "rooftile objects: " << tiles << "; top-ridge objects: " << ridges
              << "; edge definers left: " << definers << "; groups: " << groups << "\n";
    if (!edges.empty()) {
        std::cout << "edges of the tiled planes (an edge two planes share counts twice):";
        // The map sorts the edges by name, not by status code, so the order is the same from run
        // to run.
        for (const auto& [name, count] : edges)
            std::cout << " " << name << " " << count << ";";
        std::cout << "\n";
    }
    if (!endConditions.empty()) {
        std::cout << "top-ridge end conditions:";
        for (const auto& [condition, count] : endConditions)
            std::cout << " " << condition << ": " << count << ";";
        std::cout << "\n";
    }
    return 0;
}

} // namespace inspect
