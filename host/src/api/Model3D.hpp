// The host's 3D model as plain values: bodies of polygons, numbered from 1
// across the project. Derived from the elements when the add-on asks for an
// element's 3D model.
#pragma once

#include "ACAPinc.h"
#include "ElementHints.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

namespace host {

struct Polygon3D {
    Int32 fpedg = 0;
    Int32 lpedg = 0;
    Int32 ivect = 0;
    Int32 iumat = 0;
};

// Every index in a body counts from 1 within the body, as the calls hand them out.
struct Body3D {
    API_Guid element;
    bool deleted = false; // a body of an earlier state of its element, or one marked so
    std::vector<Polygon3D> polygons;
    std::vector<Int32> pedges;
    std::vector<std::pair<Int32, Int32>> edges;
    std::vector<API_Coord3D> vertices;
    std::vector<API_Coord3D> vectors;
    std::vector<API_AttributeIndex> materials; // the material attribute of each 3D material
};

struct Model3D {
    std::vector<Body3D> bodies; // body n is bodies[n - 1]
    Int32 currentBody = 0;      // the body last read, 0 for none
    // Each element's bodies that are not deleted yet, by their place in bodies.
    std::unordered_map<API_Guid, std::vector<size_t>, GuidHash> liveBodies;
};

} // namespace host
