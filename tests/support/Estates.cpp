/*
 * Builds project JSON for estates of hip-roofed houses. RandomEstate places the houses from left
 * to right in rows and has AddHouse append three elements for each: roof, back wall and chimney.
 */
#include "Estates.hpp"

#include <array>
#include <random>
#include <string>
#include <vector>

namespace estates {

void AddHouse(Json& elements, int n, double x, double y, double w, double d, double h) {
    // The roof rises 0.8 per unit over half the depth: with d = 6 and h = 3 the ridge lies at 5.4.
    const double ridge = h + 0.5 * d * 0.8;
    const double ry = y + 0.5 * d;
    // The ridge ends lie half the depth in from the sides, giving all four planes the same pitch.
    // This needs w > d; with w = 10 and d = 6 the ridge is 4 long.
    const double rx0 = x + 0.5 * d;
    const double rx1 = x + w - 0.5 * d;
    auto plane = [](std::vector<std::array<double, 3>> points) {
        Json contour = Json::array();
        for (const auto& p : points)
            contour.push_back(Json::array({p[0], p[1], p[2]}));
        return Json{{"contours", Json::array({contour})}};
    };
    const std::string id = "H" + std::to_string(n);
    elements.push_back(Json{
        {"id", id},
        {"type", "roof"},
        {"story", 0},
        {"thickness", 0.25},
        {"planes", Json::array({plane({{x, y, h}, {x + w, y, h}, {rx1, ry, ridge}, {rx0, ry, ridge}}),
                                plane({{x + w, y, h}, {x + w, y + d, h}, {rx1, ry, ridge}}),
                                plane({{x + w, y + d, h}, {x, y + d, h}, {rx0, ry, ridge}, {rx1, ry, ridge}}),
                                plane({{x, y + d, h}, {x, y, h}, {rx0, ry, ridge}})})}});
    auto wall = [&](const std::string& suffix, double x0, double y0, double x1, double y1, double height) {
        elements.push_back(
            Json{{"id", id + suffix},
                 {"type", "wall"},
                 {"story", 0},
                 {"outline", Json::array({Json::array({Json::array({x0, y0}), Json::array({x1, y0}),
                                                       Json::array({x1, y1}), Json::array({x0, y1})})})},
                 {"bottomOffset", 0.0},
                 {"height", height}});
    };
    wall("_W", x - 0.5, y + d, x + w + 0.5, y + d + 0.2, h + 0.6);
    const double cx = x + 0.5 * w;
    const double cy = y + 0.25 * d;
    wall("_C", cx, cy, cx + 0.6, cy + 0.6, ridge + 1.0);
}

Json RandomEstate(unsigned seed, int houses) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> width(8.0, 14.0);
    std::uniform_real_distribution<double> depth(5.0, 7.5);
    std::uniform_int_distribution<int> gap(0, 2);
    Json elements = Json::array();
    double x = 0.0;
    double y = 0.0;
    for (int n = 0; n < houses; ++n) {
        // Separate statements fix the order of the draws, on which the estate for a given seed
        // depends.
        const double w = width(random);
        const double d = depth(random);
        AddHouse(elements, n, x, y, w, d, 3.0 + 0.5 * gap(random));
        const int step = gap(random);
        // A drawn 0 makes the houses touch, 1 leaves a gap of 0.4 and 2 a gap of 3.
        x += w + (step == 0 ? 0.0 : step == 1 ? 0.4 : 3.0);
        if (x > 80.0) {
            x = 0.0;
            // Depths stay below 7.5 and the back wall adds 0.2, so rows 12 apart don't overlap.
            y += 12.0;
        }
    }
    return Json{{"stories", Json::array({Json{{"index", 0}, {"level", 0.0}}})},
                {"currentStory", 0},
                {"elements", elements}};
}

} // namespace estates
