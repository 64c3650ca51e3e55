/*
 * Converts city files of building polygons into projects with roof and wall elements. ConvertCity
 * shifts every building relative to the first one's origin, turns its roof polygons into the
 * planes of one roof and, on request, each wall polygon into an upright wall. Unusable rings and
 * walls are left out and counted. ProjectOf then flattens any chosen buildings into one project,
 * each roof followed by its walls.
 */
#include "RealRoofs.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

namespace realroofs {

namespace {

struct Shift {
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
};

struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Ring coordinates are relative to their building's origin. An origin x of 105 against a base of
// 100 gives dx = 5, so buildings keep their distances while the first one stays near zero.
Shift ShiftOf(const Json& origin, const Json& base) {
    return Shift{origin[0].get<double>() - base[0].get<double>(),
                 origin[1].get<double>() - base[1].get<double>(),
                 origin[2].get<double>() - base[2].get<double>()};
}

std::vector<Point> ShiftedRing(const Json& ring, const Shift& shift) {
    std::vector<Point> points;
    for (const Json& p : ring)
        points.push_back(Point{p[0].get<double>() + shift.dx, p[1].get<double>() + shift.dy,
                               p[2].get<double>() + shift.dz});
    return points;
}

// Rings with fewer than three points are counted and skipped; a polygon left without a ring adds
// no plane.
Json RoofPlanes(const Json& roofs, const Shift& shift, int* ringsDropped) {
    Json planes = Json::array();
    for (const Json& polygon : roofs) {
        Json contours = Json::array();
        for (const Json& ring : polygon.at("rings")) {
            if (ring.size() < 3) {
                ++*ringsDropped;
                continue;
            }
            Json points = Json::array();
            for (const Point& p : ShiftedRing(ring, shift))
                points.push_back(Json::array({p.x, p.y, p.z}));
            contours.push_back(points);
        }
        if (!contours.empty()) planes.push_back(Json{{"contours", contours}});
    }
    return planes;
}

// Newell's normal: the ring's area vector, pointing out of a face whose ring runs counter-clockwise.
Point NewellNormal(const std::vector<Point>& ring) {
    Point n;
    // The modulo joins the last point to the first. The sum's length is twice the ring's area: a
    // wall from (0,0) to (4,0) in plan and 3 high, counter-clockwise seen from outside, gives (0,
    // -24, 0).
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[(i + 1) % ring.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The wall's plan outline: the segment the polygon covers in plan, and the
// same segment moved inwards by the thickness; nothing for a polygon that
// faces up or down or covers no length in plan.
std::optional<Json> WallOutline(const std::vector<Point>& ring) {
    const Point n = NewellNormal(ring);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    const double across = std::sqrt(n.x * n.x + n.y * n.y);
    // The first test catches a ring without area, the second a nearly level one, relative to its
    // size. Past this line across is above zero, so the divisions below are defined.
    if (length == 0.0 || across < 1e-6 * length) return std::nullopt;
    const double outX = n.x / across;
    const double outY = n.y / across;
    // The outward direction turned a quarter left: facing (0, -1), the wall runs along (1, 0).
    const double alongX = -outY;
    const double alongY = outX;
    double cx = 0.0;
    double cy = 0.0;
    for (const Point& p : ring) {
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<double>(ring.size());
    cy /= static_cast<double>(ring.size());
    double tMin = std::numeric_limits<double>::max();
    double tMax = std::numeric_limits<double>::lowest();
    for (const Point& p : ring) {
        // Each point's position along the wall, measured from the mean point. For a rectangle 4
        // long, t runs from -2 to 2, and the outline's ends are those two positions laid off from
        // the mean point.
        const double t = (p.x - cx) * alongX + (p.y - cy) * alongY;
        tMin = std::min(tMin, t);
        tMax = std::max(tMax, t);
    }
    if (tMax - tMin < 0.001) return std::nullopt;
    const double ax = cx + tMin * alongX;
    const double ay = cy + tMin * alongY;
    const double bx = cx + tMax * alongX;
    const double by = cy + tMax * alongY;
    // The minus sign puts the thickness behind the given face, so the outer face stays where the
    // source has it.
    const double inX = -kWallThickness * outX;
    const double inY = -kWallThickness * outY;
    return Json::array({Json::array({Json::array({ax, ay}), Json::array({bx, by}),
                                     Json::array({bx + inX, by + inY}), Json::array({ax + inX, ay + inY})})});
}

// Uses only the polygon's first ring, so openings in further rings don't show in the wall. The
// wall spans the ring's lowest to highest point, and a ring without height gives none.
std::optional<Json> WallOf(const Json& polygon, const Shift& shift, const std::string& id) {
    const Json& rings = polygon.at("rings");
    if (rings.empty() || rings.at(0).size() < 3) return std::nullopt;
    const std::vector<Point> ring = ShiftedRing(rings.at(0), shift);
    // These are iterators into ring, which must stay unchanged while low and high are used.
    const auto [low, high] = std::minmax_element(ring.begin(), ring.end(),
                                                 [](const Point& a, const Point& b) { return a.z < b.z; });
    if (high->z - low->z < 0.001) return std::nullopt;
    std::optional<Json> outline = WallOutline(ring);
    if (!outline) return std::nullopt;
    return Json{{"id", id},
                {"type", "wall"},
                {"outline", *outline},
                {"bottomOffset", low->z},
                {"height", high->z - low->z}};
}

} // namespace

std::string CorpusFolder() {
    // The path is joined from adjacent literals, so the macro must expand to a string literal.
    return VARDEL_SOURCE_DIR "/../shared/realroofs";
}

std::vector<std::filesystem::path> CityFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code a missing folder yields an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder(), error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

Json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

ConvertedCity ConvertCity(const Json& source, Walls walls) {
    ConvertedCity out;
    const Json& buildings = source.at("buildings");
    // Throws when the list of buildings is empty, since there is no origin to measure from.
    const Json& base = buildings.at(0).at("origin");
    for (const Json& entry : buildings) {
        const Shift shift = ShiftOf(entry.at("origin"), base);
        Json planes = RoofPlanes(entry.at("roofs"), shift, &out.ringsDropped);
        // Skipped before it gets a number, so ids run B1, B2 and so on without gaps and may differ
        // from the source's positions. The source's own id is kept as elementId.
        if (planes.empty()) continue;
        Building building;
        building.id = "B" + std::to_string(out.buildings.size() + 1);
        building.elements.push_back(Json{{"id", building.id},
                                         {"type", "roof"},
                                         {"elementId", entry.at("id").get<std::string>()},
                                         {"thickness", 0.2},
                                         {"planes", planes}});
        if (walls == Walls::Included && entry.contains("walls")) {
            for (const Json& polygon : entry.at("walls")) {
                // Only converted walls advance the number, so a dropped polygon leaves no gap: the
                // next wall takes the same id.
                const std::string id = building.id + "_W" + std::to_string(building.walls + 1);
                if (std::optional<Json> wall = WallOf(polygon, shift, id)) {
                    building.elements.push_back(std::move(*wall));
                    ++building.walls;
                } else {
                    ++out.wallsDropped;
                }
            }
        }
        out.buildings.push_back(std::move(building));
    }
    return out;
}

Json ProjectOf(const std::vector<Building>& buildings, const std::string& description) {
    Json project;
    project["description"] = description;
    // The single story lies at level 0, so a wall's bottomOffset equals its shifted height.
    project["stories"] = Json::array({Json{{"index", 0}, {"level", 0.0}}});
    Json elements = Json::array();
    for (const Building& building : buildings)
        for (const Json& element : building.elements)
            elements.push_back(element);
    project["elements"] = elements;
    return project;
}

} // namespace realroofs
