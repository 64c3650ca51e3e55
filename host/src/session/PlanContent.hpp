// What plan.svg shows, taken from the project: roof planes, walls and fills,
// roof edges with their statuses from the rooftile objects and the edge
// definers, the top-ridge objects, the rooftile objects' accessories, and the
// footprint that the last point input drew.
#pragma once

#include "ObjectScripts.hpp"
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

// What an object's 2D script drew, in plan after the object's placement, in
// the script's drawing order: filled polygons, lines, arcs and texts, then
// its visible hotspots.
struct PlanPrimitive {
    enum Kind { Polygon, Line, Arc, Text } kind = Line;
    std::vector<std::vector<PlanPoint>> contours; // Polygon
    PlanPoint from, to;                           // Line
    PlanPoint centre;                             // Arc
    double radius = 0.0;
    double fromDegrees = 0.0, toDegrees = 360.0; // Arc, counter-clockwise in plan
    PlanPoint at;                                // Text
    std::string text;                            // UTF-8
    double height = 0.0;                         // Text, model units
    double angleDegrees = 0.0;                   // Text, counter-clockwise in plan
    int anchor = 2;                              // Text: 1 to 9 as on a keypad, 1 bottom left
    int pen = 1;
    int fillPen = 0; // Polygon: 0 unfilled
    bool contour = true;
};

struct PlanDrawing {
    std::string element; // the object's id
    std::vector<PlanPrimitive> primitives;
    std::vector<PlanPoint> hotspots;
};

struct PlanContent {
    std::vector<std::vector<PlanContour>> roofPlanes; // each plane: outer contour, then holes
    std::vector<std::vector<PlanContour>> outlines;   // walls and fills
    std::vector<PlanEdge> edges;
    std::vector<PlanLabel> tileLabels;
    std::vector<PlanRidge> ridges;
    std::vector<PlanAccessory> accessories;
    std::vector<PlanSegment> footprint;    // the rubber lines last drawn
    std::vector<PlanDrawing> drawings;     // objects drawn by their 2D script
    std::vector<std::string> scriptErrors; // "element: script line: what is wrong"
};

PlanContent CollectPlanContent(const host::Project& project);
// The rubber lines that the last point input drew at its last cursor
// position (its click): the footprint the user saw last.
std::vector<PlanSegment> LastFootprint(const std::vector<standin::PointInputRecord>& inputs);

// An object's 2D drawing in plan: its own coordinates mirrored, turned and
// moved as the object is placed.
// Texts are sized for the drawing scale (paper millimetres at 1:scale), a
// 3D top view's texts as the model has them.
PlanDrawing DrawingInPlan(const gdl::Drawing2D& drawing, const API_ObjectType& object, double scale);

// The roof-edge status that an edge definer's status stands for, for colouring.
int RoofStatusOfDefinerStatus(int definerStatus);

} // namespace session
