// A drag of an object's editable hotspot, as the host's plan takes it: the
// moving hotspot goes where the user lets it go, its parameter takes the
// moving point's distance from the base point along the reference direction
// (from the reference point to the base point), and the parameter script
// runs with that parameter's name.
#pragma once

#include "ObjectScripts.hpp"

#include <optional>
#include <string>

namespace host {

// One editable hotspot of a drawing: its three points in plan.
struct EditableHotspot {
    std::string parameter;
    int row = 0;    // the edited entry from 1, 0 for a scalar parameter
    int column = 0; // its column from 1 in a two-dimensional array, else 0
    int movingId = 0;
    gdl::Point2 base, reference, moving;
};

// Where the drag ends: at a distance along the reference direction, or at a
// plan point (its distance is measured along that direction).
struct DragTarget {
    std::optional<double> distance;
    std::optional<gdl::Point2> point;
};

// The object's own coordinates in plan: mirrored, turned, moved to its position.
gdl::Point2 ToPlan(const API_ObjectType& object, const gdl::Point2& local);

// The editable hotspots of a drawing in plan, each moving hotspot with the
// base and reference hotspots of the same parameter entry drawn before it.
std::vector<EditableHotspot> EditableHotspots(const gdl::Drawing2D& drawing, const API_ObjectType& object);

// The parameter value that a drag to the target gives.
double DraggedValue(const EditableHotspot& hotspot, const DragTarget& target);

// The hotspot of a parameter entry, or the moving hotspot with an id.
const EditableHotspot* FindEditable(const std::vector<EditableHotspot>& hotspots,
                                    const std::string& parameter, int row);
const EditableHotspot* FindEditableById(const std::vector<EditableHotspot>& hotspots, int movingId);

// Drags the hotspot on the object: sets its parameter entry and runs the
// parameter script. Returns the reason when the drag can't be made (no such
// hotspot entry, a value that is no number), nothing on success.
std::optional<std::string> DragHotspot(Host& host, ElementRecord& record, const EditableHotspot& hotspot,
                                       const DragTarget& target);

} // namespace host
