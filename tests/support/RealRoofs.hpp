// The real building roofs of ../shared/realroofs as stand-in projects: each
// building becomes one roof element, its roof polygons as planes, and
// optionally its walls, all placed at the building's origin relative to the
// file's first building.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace realroofs {

using Json = nlohmann::json;

// The corpus folder beside the repository; it may be missing on a machine.
std::string CorpusFolder();
// The city files of the corpus (its *.json files, not the districts), sorted.
std::vector<std::filesystem::path> CityFiles();
Json ReadJsonFile(const std::filesystem::path& path);

enum class Walls { Omitted, Included };

// Wall polygons become walls as in the district file: the polygon's plan
// segment thickened away from its outward normal, from its lowest to its
// highest z.
constexpr double kWallThickness = 0.2;

struct Building {
    std::string id;                // "B<k>", the roof's id; its walls are "B<k>_W<n>"
    Json elements = Json::array(); // the roof first, then its walls
    int walls = 0;
};

struct ConvertedCity {
    std::vector<Building> buildings; // those with at least one roof plane
    int ringsDropped = 0;            // roof rings of fewer than three points
    int wallsDropped = 0;            // wall polygons without a plan segment or a height
};

ConvertedCity ConvertCity(const Json& source, Walls walls);

// A project of one story at level 0 holding the buildings' elements.
Json ProjectOf(const std::vector<Building>& buildings, const std::string& description);

} // namespace realroofs
