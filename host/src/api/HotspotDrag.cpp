/*
 * Turns the hotspots of a 2D drawing into plan points and applies a drag of one of them to the
 * object's parameter. EditableHotspots pairs each moving hotspot with its base and reference and
 * maps all three through ToPlan; a caller picks one with a find function and hands it to
 * DragHotspot. That measures the drag with DraggedValue, writes the parameter entry and then runs
 * the parameter script. The hotspots are copies made from one drawing, so they don't follow the
 * object when a drag changes it.
 */
#include "HotspotDrag.hpp"

#include "Host.hpp"

#include <cmath>

namespace host {

namespace {

// With base and reference closer than this, they give no direction to measure along.
constexpr double kNoDirection = 1e-9;

bool SameEntry(const gdl::Hotspot2& hotspot, const gdl::Hotspot2& moving) {
    return hotspot.parameter == moving.parameter && hotspot.row == moving.row &&
           hotspot.column == moving.column;
}

Parameter* Named(std::vector<Parameter>& params, const std::string& name) {
    for (Parameter& param : params)
        if (param.name == name) return &param;
    return nullptr;
}

// Entry (row, column) from 1 of an array; a list kept in either orientation
// takes its entry by row alone.
double* Entry(Parameter& param, int row, int column) {
    if (!param.isArray || row < 1 || param.dim1 < 1 || param.dim2 < 1) return nullptr;
    // A column of 0 means a plain list, which may be stored as 1 x n or n x 1. Otherwise entries
    // lie row by row: in a 3 x 2 array, row 2, column 1 is at (2 - 1) * 2 + 0 = 2.
    size_t at = 0;
    if (column == 0) {
        if (param.dim1 != 1 && param.dim2 != 1) return nullptr;
        at = static_cast<size_t>(row - 1);
    } else {
        if (row > param.dim1 || column < 1 || column > param.dim2) return nullptr;
        at = static_cast<size_t>(row - 1) * static_cast<size_t>(param.dim2) + static_cast<size_t>(column - 1);
    }
    // The position is checked against the stored values too, because the dimensions alone don't
    // prove that the entry is there.
    return at < param.reals.size() ? &param.reals[at] : nullptr;
}

// The entry's name in quotes for messages, such as "size[2][3]"; indexes of 0 are left out.
std::string EntryName(const EditableHotspot& hotspot) {
    std::string name = "\"" + hotspot.parameter;
    if (hotspot.row > 0) name += "[" + std::to_string(hotspot.row) + "]";
    if (hotspot.column > 0) name += "[" + std::to_string(hotspot.column) + "]";
    return name + "\"";
}

} // namespace

gdl::Point2 ToPlan(const API_ObjectType& object, const gdl::Point2& local) {
    // Mirroring comes before turning. At position (10, 5) and an angle of 90 degrees, local (2, 0)
    // lands at (10, 7), or at (10, 3) when the object is reflected.
    const double x = object.reflected ? -local.x : local.x;
    const double c = std::cos(object.angle), s = std::sin(object.angle);
    return gdl::Point2{object.pos.x + c * x - s * local.y, object.pos.y + s * x + c * local.y};
}

// A moving hotspot goes with the last base and reference hotspot of its
// parameter entry drawn before it.
std::vector<EditableHotspot> EditableHotspots(const gdl::Drawing2D& drawing, const API_ObjectType& object) {
    std::vector<EditableHotspot> editable;
    for (size_t i = 0; i < drawing.hotspots.size(); ++i) {
        const gdl::Hotspot2& moving = drawing.hotspots[i];
        if (moving.role != gdl::HotspotRole::Moving || moving.parameter.empty()) continue;
        std::optional<gdl::Point2> base, reference;
        // The loop doesn't stop at a match, so a later base or reference replaces an earlier one,
        // and those drawn after the moving hotspot don't count.
        for (size_t j = 0; j < i; ++j) {
            const gdl::Hotspot2& other = drawing.hotspots[j];
            if (!SameEntry(other, moving)) continue;
            if (other.role == gdl::HotspotRole::Base) base = other.at;
            if (other.role == gdl::HotspotRole::Reference) reference = other.at;
        }
        // A moving hotspot without both partners has no direction to drag along and is left out.
        if (!base || !reference) continue;
        editable.push_back(EditableHotspot{moving.parameter, moving.row, moving.column, moving.id,
                                           ToPlan(object, *base), ToPlan(object, *reference),
                                           ToPlan(object, moving.at)});
    }
    return editable;
}

double DraggedValue(const EditableHotspot& hotspot, const DragTarget& target) {
    // A given distance wins over a point, and with neither the value is 0.
    if (target.distance) return *target.distance;
    if (!target.point) return 0.0;
    const double dx = hotspot.base.x - hotspot.reference.x, dy = hotspot.base.y - hotspot.reference.y;
    const double length = std::hypot(dx, dy);
    if (length < kNoDirection) return 0.0;
    // Projects the target onto the reference direction, measured from the base. With the reference
    // at (0, 0), the base at (2, 0) and the target at (5, 3), it gives (3 * 2 + 3 * 0) / 2 = 3; a
    // target short of the base gives a negative value.
    return ((target.point->x - hotspot.base.x) * dx + (target.point->y - hotspot.base.y) * dy) / length;
}

const EditableHotspot* FindEditable(const std::vector<EditableHotspot>& hotspots,
                                    const std::string& parameter, int row) {
    for (const EditableHotspot& hotspot : hotspots)
        if (hotspot.parameter == parameter && hotspot.row == row) return &hotspot;
    return nullptr;
}

const EditableHotspot* FindEditableById(const std::vector<EditableHotspot>& hotspots, int movingId) {
    for (const EditableHotspot& hotspot : hotspots)
        if (hotspot.movingId == movingId) return &hotspot;
    return nullptr;
}

// Every check comes before the write, so a refused drag leaves the record unchanged and runs no
// script.
std::optional<std::string> DragHotspot(Host& host, ElementRecord& record, const EditableHotspot& hotspot,
                                       const DragTarget& target) {
    Parameter* param = Named(record.params, hotspot.parameter);
    if (param == nullptr) return "the object has no parameter \"" + hotspot.parameter + "\"";
    if (param->type == APIParT_CString) return EntryName(hotspot) + " is not a number";
    const double value = DraggedValue(hotspot, target);
    if (!std::isfinite(value)) return std::string("the drag gives no finite value");
    // Row 0 reaches the scalar value only if the parameter is no array. Row 0 on an array, or a
    // row on a scalar, ends in Entry, which gives null.
    double* entry =
        hotspot.row == 0 && !param->isArray ? &param->real : Entry(*param, hotspot.row, hotspot.column);
    if (entry == nullptr) return "the object has no entry " + EntryName(hotspot);
    *entry = value;
    // Runs after the new value is stored, so the script works from it. The script gets the whole
    // record, so param and entry are not used after this call.
    ApplyParameterScript(host, record, ParameterChange{Context_Plan, hotspot.parameter, 0});
    return std::nullopt;
}

} // namespace host
