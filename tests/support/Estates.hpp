// Generated projects of hip-roofed houses, for the tests and benchmarks that
// need a whole estate in one selection.
#pragma once

#include <nlohmann/json.hpp>

namespace estates {

using Json = nlohmann::json;

// A hip-roofed house on a w x d footprint at (x, y), its eaves at h, with a
// wall along its back that stands above the eaves and a chimney of four walls
// through its front plane; its elements are named H<n>, H<n>_W and H<n>_C.
void AddHouse(Json& elements, int n, double x, double y, double w, double d, double h);

// Rows of `houses` houses, some touching their neighbour, some apart, at
// random sizes and eaves heights drawn from `seed`; one story at level 0.
Json RandomEstate(unsigned seed, int houses);

} // namespace estates
