// Generated roof-plane polygons for the network benchmark, and the network
// made of them as the roof model hands it over.
#pragma once

#include "PolyNetwork.hpp"

#include <vector>

namespace bench {

using Ring = std::vector<Point3>; // first vertex not repeated
using Plane = std::vector<Ring>;  // outer ring first, then holes
using RoofPlanes = std::vector<Plane>;

// A hipped roof at 45 degrees over a comb-shaped plan: a main wing with
// `teeth` wings on one side, valleys where they meet, and a skylight (a hole
// in the main plane with its glazing in it). With splitRidge the main plane's
// ridge holds a node where each wing meets it, as the roof model gives it;
// without, node insertion puts them in.
RoofPlanes CombRoof(int teeth, bool splitRidge);

// `houses` hip-roofed houses side by side, 25 to a row.
RoofPlanes Estate(int houses);

// A network of the planes in host handles, every ring closed by a repeat of
// its first vertex; free it with FreeNetwork.
PolyNetwork MakeNetwork(const RoofPlanes& planes);

// The edges the network has: vertices that start one.
UInt32 CountEdges(const PolyNetwork& net);

} // namespace bench
