// What plan.svg shows, taken from the project: roof planes, walls and fills,
// roof edges with their statuses from the rooftile objects and the edge
// definers, the top-ridge objects, the rooftile objects' accessories, and the
// footprint that the last point input drew.
#pragma once

#include "Project.hpp"
#include "Standin.hpp"

#include <string>
#include <vector>

namespace session {

struct PlanPoint {
    double x = 0.0;
    double y = 0.0;
};

using PlanContour = std::vector<PlanPoint>;

// A roof edge in plan and its roof-edge status; a definer's edge carries the
// definer's status, converted to the roof-edge status it stands for.
struct PlanEdge {
    PlanPoint from;
    PlanPoint to;
    int status = 0;
    int definerStatus = 0; // the status number shown in the mark; 0 for a rooftile edge
};

struct PlanLabel {
    PlanPoint at;
    std::string text; // UTF-8
};

struct PlanRidge {
    PlanPoint from;
    PlanPoint to;
    int stat1 = 0;
    int stat2 = 0;
};

// One accessory row of a rooftile object: a piece at its start; a row (kind
// 2) also runs to its end along the object's x axis, with a tick at every
// tile step.
struct PlanAccessory {
    PlanPoint start;
    bool isRow = false;
    PlanPoint end;
    PlanPoint axis; // the object's x direction in plan, a unit vector
    std::vector<PlanPoint> ticks;
};

struct PlanSegment {
    PlanPoint from;
    PlanPoint to;
};

struct PlanContent {
    std::vector<std::vector<PlanContour>> roofPlanes; // each plane: outer contour, then holes
    std::vector<std::vector<PlanContour>> outlines;   // walls and fills
    std::vector<PlanEdge> edges;
    std::vector<PlanLabel> tileLabels;
    std::vector<PlanRidge> ridges;
    std::vector<PlanAccessory> accessories;
    std::vector<PlanSegment> footprint; // the rubber lines last drawn
};

PlanContent CollectPlanContent(const host::Project& project);
// The rubber lines that the last point input drew at its last cursor
// position (its click): the footprint the user saw last.
std::vector<PlanSegment> LastFootprint(const std::vector<standin::PointInputRecord>& inputs);

// The roof-edge status that an edge definer's status stands for, for colouring.
int RoofStatusOfDefinerStatus(int definerStatus);

} // namespace session
