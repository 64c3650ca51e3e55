/*
 * Applies a session's edits to the project model in memory: an element's geometry and parameters,
 * the element list, the current story and the active libraries. Rotating and mirroring share one
 * walk over the plan points, given a point transform and a centre; moving has its own walk because
 * it also changes heights. Parameter edits find a parameter by name, then write it whole or at one
 * index, and placing a part uses the same whole-value writer. An unknown name or a value of the
 * wrong type raises SessionError, its text starting with the caller's place.
 */
#include "UserEdits.hpp"

#include "ElementQuery.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace session {

namespace {

using PlanTransform = API_Coord (*)(const API_Coord&, const API_Coord&, double);

// Counterclockwise for positive radians. With centre (1, 1) and a quarter turn, (3, 1) has the
// offset (2, 0), which becomes (0, 2), so the result is (1, 3).
API_Coord Rotated(const API_Coord& p, const API_Coord& centre, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    const double x = p.x - centre.x, y = p.y - centre.y;
    return API_Coord{centre.x + c * x - s * y, centre.y + s * x + c * y};
}

// Reflects x about the centre and keeps y: with centre.x 3, a point at x 5 goes to 1. The third
// parameter is there only to fit PlanTransform.
API_Coord Mirrored(const API_Coord& p, const API_Coord& centre, double /*unused*/) {
    return API_Coord{2.0 * centre.x - p.x, p.y};
}

// Returns a copy, so the centre can't shift while the caller rewrites the points it was read from.
API_Coord ReferencePoint(const host::ElementRecord& record) {
    const API_Element& element = record.element;
    switch (element.header.typeID) {
    case API_ObjectID:
        return element.object.pos;
    case API_HotspotID:
        return element.hotspot.pos;
    case API_RoofID:
        // A roof's plan outline comes before its planes; the first plane vertex, without its z,
        // serves only when no outline has a point there. Each level is tested for emptiness before
        // it is indexed.
        if (record.roof.plan && !record.roof.plan->contours.empty() && !record.roof.plan->contours[0].empty())
            return record.roof.plan->contours[0][0];
        if (!record.roof.planes.empty() && !record.roof.planes[0].empty() &&
            !record.roof.planes[0][0].empty())
            return API_Coord{record.roof.planes[0][0][0].x, record.roof.planes[0][0][0].y};
        return API_Coord{};
    default:
        return record.coords.empty() ? API_Coord{} : record.coords.front();
    }
}

// Applies a plan transform to every plan point of the element.
void TransformPlan(host::ElementRecord& record, PlanTransform transform, double radians) {
    // Both transforms map the centre onto itself, so the reference point stays in place while the
    // rest of the element turns or flips around it.
    const API_Coord centre = ReferencePoint(record);
    auto apply = [&](API_Coord& p) { p = transform(p, centre, radians); };
    for (API_Coord& p : record.coords)
        apply(p);
    for (host::RoofPlaneGeometry& plane : record.roof.planes)
        for (host::Contour3D& contour : plane)
            for (API_Coord3D& v : contour) {
                // Only x and y go through the transform. The axis and the mirror plane are
                // vertical, so z must stay as it is.
                API_Coord p{v.x, v.y};
                apply(p);
                v.x = p.x;
                v.y = p.y;
            }
    if (record.roof.plan) {
        for (auto& contour : record.roof.plan->contours)
            for (API_Coord& p : contour)
                apply(p);
        // The pivot line has to follow the outline, or the roof's plan would no longer fit its
        // contours.
        apply(record.roof.plan->pivotBegin);
        apply(record.roof.plan->pivotEnd);
    }
    if (record.element.header.typeID == API_HotspotID) apply(record.element.hotspot.pos);
}

bool IsText(const host::Parameter& param) {
    return param.type == APIParT_CString;
}

// Writes one array cell, counted from 0. Nothing is converted between kinds: a text parameter
// refuses a number and any other parameter refuses a text. The at() calls throw on a cell outside
// the array instead of writing past its end.
void SetCell(host::Parameter& param, size_t at, const std::variant<double, std::string>& value,
             const std::string& place) {
    if (IsText(param)) {
        const std::string* text = std::get_if<std::string>(&value);
        if (text == nullptr) throw SessionError(place + ": \"" + param.name + "\" takes a text");
        param.texts.at(at) = GS::UniString::FromUtf8(*text).Chars();
    } else {
        const double* number = std::get_if<double>(&value);
        if (number == nullptr) throw SessionError(place + ": \"" + param.name + "\" takes a number");
        param.reals.at(at) = *number;
    }
}

// Replaces the entire value. A scalar can't stand for an array nor an array for a scalar, so a
// wrong shape is refused before anything is written.
void SetWhole(host::Parameter& param, const ParamValue& value, const std::string& place) {
    if (!value.isArray) {
        if (param.isArray)
            throw SessionError(place + ": \"" + param.name + "\" is an array: give rows or an index");
        if (IsText(param)) {
            const std::string* text = std::get_if<std::string>(&value.scalar);
            if (text == nullptr) throw SessionError(place + ": \"" + param.name + "\" takes a text");
            param.text = GS::UniString::FromUtf8(*text).Chars();
        } else {
            const double* number = std::get_if<double>(&value.scalar);
            if (number == nullptr) throw SessionError(place + ": \"" + param.name + "\" takes a number");
            param.real = *number;
        }
        return;
    }
    if (!param.isArray) throw SessionError(place + ": \"" + param.name + "\" is not an array");
    // The column count comes from the first row, so the value needs at least one row, and the rows
    // must be equally long.
    const size_t rows = value.rows.size(), columns = value.rows.front().size();
    // The parameter takes on the shape of the new value; its old dimensions don't limit it. The
    // dimensions and the cell storage must change together, since SetEntry computes cells from
    // dim2.
    param.dim1 = static_cast<Int32>(rows);
    param.dim2 = static_cast<Int32>(columns);
    if (IsText(param))
        param.texts.assign(rows * columns, std::u16string());
    else
        param.reals.assign(rows * columns, 0.0);
    // Cells lie row after row: in a 2 x 3 array, r = 1 and c = 2 give cell 1 * 3 + 2 = 5.
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c)
            SetCell(param, r * columns + c, value.rows[r][c], place);
}

// Changes one cell and keeps the array's shape. Indexes count from 1, and the caller must pass at
// least one; SetParameter sends an empty index to SetWhole instead.
void SetEntry(host::Parameter& param, const std::vector<int>& index, const ParamValue& value,
              const std::string& place) {
    if (!param.isArray)
        throw SessionError(place + ": \"" + param.name + "\" is not an array, it takes no index");
    // One index names an entry of a list, whichever way the list is stored.
    const bool rowList = index.size() == 1 && param.dim1 == 1 && param.dim2 > 1;
    // Index [3] means row 1, column 3 in a 1 x 5 array, but row 3, column 1 in a 5 x 1 array. Both
    // end at cell 2.
    const long row = rowList ? 1 : index[0];
    const long column = rowList ? index[0] : (index.size() > 1 ? index[1] : 1);
    // Without this test, [2] on a 3 x 4 table would silently mean [2, 1], because a missing column
    // defaults to 1.
    if (index.size() == 1 && param.dim1 > 1 && param.dim2 > 1)
        throw SessionError(place + ": \"" + param.name + "\" has " + std::to_string(param.dim2) +
                           " columns: give [row, column]");
    if (row > param.dim1 || column > param.dim2)
        throw SessionError(place + ": \"" + param.name + "\" has no entry [" + std::to_string(row) + ", " +
                           std::to_string(column) + "] (it has " + std::to_string(param.dim1) + " x " +
                           std::to_string(param.dim2) + ")");
    // From indexes counted from 1 to a cell counted from 0: [2, 3] in a 3 x 4 table gives 1 * 4 +
    // 2 = 6.
    SetCell(param, static_cast<size_t>((row - 1) * param.dim2 + (column - 1)), value.scalar, place);
}

// The match is exact and the first of equal names wins. The pointer leads into the vector, so it
// holds only until the vector grows or is replaced; null means no such name.
host::Parameter* FindParam(std::vector<host::Parameter>& params, const std::string& name) {
    for (host::Parameter& param : params)
        if (param.name == name) return &param;
    return nullptr;
}

// Compares the indexes themselves, so the order of project.layers doesn't matter. A project
// without layers gives 1.
API_AttributeIndex LowestLayer(const host::Project& project) {
    API_AttributeIndex lowest = project.layers.empty() ? 1 : project.layers.front().index;
    for (const host::Layer& layer : project.layers)
        lowest = std::min(lowest, layer.index);
    return lowest;
}

} // namespace

// Shifts every stored form of the geometry by the same amounts, so that a roof's planes, outline
// and pivot line still agree afterwards.
void MoveElement(host::ElementRecord& record, double dx, double dy, double dz) {
    API_Element& element = record.element;
    for (API_Coord& p : record.coords) {
        p.x += dx;
        p.y += dy;
    }
    for (host::RoofPlaneGeometry& plane : record.roof.planes)
        for (host::Contour3D& contour : plane)
            for (API_Coord3D& v : contour) {
                v.x += dx;
                v.y += dy;
                v.z += dz;
            }
    if (record.roof.plan) {
        for (auto& contour : record.roof.plan->contours)
            for (API_Coord& p : contour) {
                p.x += dx;
                p.y += dy;
            }
        record.roof.plan->pivotBegin.x += dx;
        record.roof.plan->pivotBegin.y += dy;
        record.roof.plan->pivotEnd.x += dx;
        record.roof.plan->pivotEnd.y += dy;
        record.roof.plan->level += dz;
    }
    // Position and height fields outside the shared point lists depend on the type. A wall has its
    // plan points moved above, so only its bottom offset is left to take dz.
    switch (element.header.typeID) {
    case API_ObjectID:
        element.object.pos.x += dx;
        element.object.pos.y += dy;
        element.object.level += dz;
        break;
    case API_HotspotID:
        element.hotspot.pos.x += dx;
        element.hotspot.pos.y += dy;
        element.hotspot.height += dz;
        break;
    case API_WallID:
        element.wall.bottomOffset += dz;
        break;
    default:
        break;
    }
}

void RotateElement(host::ElementRecord& record, double radians) {
    TransformPlan(record, Rotated, radians);
    // An object turns about its own position, which therefore stays, and the turn is kept in its
    // angle. The sum isn't reduced to one full turn.
    if (record.element.header.typeID == API_ObjectID) record.element.object.angle += radians;
}

void MirrorElement(host::ElementRecord& record) {
    // An object's mirroring is a flag, so mirroring twice restores it. The early return leaves its
    // points and angle untouched.
    if (record.element.header.typeID == API_ObjectID) {
        record.element.object.reflected = !record.element.object.reflected;
        return;
    }
    TransformPlan(record, Mirrored, 0.0);
}

// The guid is read again after elements are erased, so pass one that doesn't refer into
// project.elements or project.selection. The selection and the group are cleared too, or they
// would still name an element that is gone.
void DeleteElement(host::Project& project, const API_Guid& guid) {
    std::erase_if(project.elements,
                  [&](const host::ElementRecord& r) { return r.element.header.guid == guid; });
    std::erase_if(project.selection, [&](const API_Neig& n) { return n.guid == guid; });
    project.LeaveGroup(guid);
}

void CopyElement(host::Project& project, const host::ElementRecord& record, const std::string& /*place*/) {
    // The copy is made before the list grows, so record may itself be an element of this project.
    // Growing the list can invalidate the caller's reference to it.
    host::ElementRecord copy = record;
    // A fresh guid keeps the two apart for edits that search by guid, such as DeleteElement.
    copy.element.header.guid = GS::Guid::Generate();
    copy.sessionId = project.NextCreatedId(copy.element.header.typeID);
    project.elements.push_back(std::move(copy));
}

void SetParameter(host::ElementRecord& record, const SetParameterStep& step, const std::string& place) {
    host::Parameter* param = FindParam(record.params, step.name);
    if (param == nullptr)
        throw SessionError(place + ": element \"" + record.sessionId + "\" has no parameter \"" + step.name +
                           "\"");
    if (step.index.empty())
        SetWhole(*param, step.value, place);
    else
        SetEntry(*param, step.index, step.value, place);
}

// The element is built aside and added last, so an unknown part or a bad parameter leaves
// project.elements unchanged.
void PlaceLibPart(host::Project& project, const PlaceStep& step, const std::string& place) {
    const Int32 index = FindLibPartByMainGuid(project, step.libpart);
    if (index == 0) throw SessionError(place + ": no active library holds the part " + step.libpart);
    // Library indexes count from 1, with 0 for not found: index 3 is libParts[2]. The element
    // stores the index as it was returned.
    const host::LibPartRecord& part = project.libParts[static_cast<size_t>(index - 1)];
    host::ElementRecord record;
    API_Element& element = record.element;
    element.header.typeID = API_ObjectID;
    element.header.guid = GS::Guid::Generate();
    element.header.floorInd = project.currentStory;
    element.header.layer = LowestLayer(project);
    element.object.libInd = index;
    element.object.pos = API_Coord{step.x, step.y};
    element.object.level = step.level;
    element.object.angle = step.angle;
    element.object.xRatio = part.a;
    element.object.yRatio = part.b;
    record.libPartGuid = host::MainGuidText(part.uniqueId);
    record.sessionId = project.NextCreatedId(API_ObjectID);
    // The element gets its own copy of the part's parameters, so the values set below don't alter
    // the library part.
    record.params = part.params;
    for (const auto& [name, value] : step.params) {
        host::Parameter* param = FindParam(record.params, name);
        if (param == nullptr) throw SessionError(place + ": the part has no parameter \"" + name + "\"");
        SetWhole(*param, value, place);
    }
    project.elements.push_back(std::move(record));
}

void SetCurrentStory(host::Project& project, int index, const std::string& place) {
    // Checked before the assignment, so a refused story leaves the current one in force.
    // PlaceLibPart puts new objects on the current story.
    if (project.FindStory(static_cast<Int16>(index)) == nullptr)
        throw SessionError(place + ": the project has no story " + std::to_string(index));
    project.currentStory = static_cast<Int16>(index);
}

void RemoveLibrary(host::Project& project, const std::string& name, const std::string& place) {
    const size_t before = project.activeLibraries.size();
    std::erase_if(project.activeLibraries, [&](const IO::Location& location) {
        // Compares the last path component, extension included, so a file "Tiles.lcf" isn't found
        // as "Tiles". Every active library with that name goes.
        return std::filesystem::path(location.ToPath()).filename() == name;
    });
    // An unchanged count is the sign that nothing matched.
    if (project.activeLibraries.size() == before)
        throw SessionError(place + ": no active library is named \"" + name + "\"");
}

} // namespace session
