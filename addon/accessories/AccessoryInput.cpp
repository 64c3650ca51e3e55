/*
 * Asks the user for the accessory's position and keeps it in the shared start and end points, from
 * which the row is later computed. While the host waits for a click, it calls a feedback routine
 * that draws the footprint in the object's turned axes. A row needs its start stored before the
 * second input begins, since the end is projected onto the object's x direction through that
 * start. The dialog's choice must be stored before any input, because the single-point footprint
 * takes its width from it.
 */
#include "AccessoryInput.hpp"

#include "AccessoryState.hpp"
#include "Geometry.hpp"
#include "Messages.hpp"

#include <cmath>

namespace {

constexpr Int16 kMsgStartPrompt = 49;
constexpr Int16 kMsgEndPrompt = 50;
constexpr Int32 kPointFilters[8] = {12, 13, 15, 14, 16, 17, 18, 19};

const TileType& ObjectTileType() {
    const Int16 t = accessoryTileType >= 0 && accessoryTileType < kTileTypeCapacity ? accessoryTileType : 0;
    return tileTypes[t];
}

// Read anew at every call: the user may have turned the object.
double ObjectAngle() {
    // An object that can't be read counts as not turned, with angle 0.
    API_Element element{};
    element.header.guid = accessoryRoofGuid;
    if (ACAPI_Element_Get(&element) != NoError) return 0.0;
    return element.object.angle;
}

struct Axes {
    API_Coord u; // the object's x direction
    API_Coord v; // a quarter turn counter-clockwise from it
};

// Unit vectors, so lengths along them stay true. Angle 0 gives u = (1, 0) and v = (0, 1); a
// quarter turn gives u = (0, 1) and v = (-1, 0).
Axes AxesOf(double theta) {
    Axes axes;
    axes.u = {std::cos(theta), std::sin(theta)};
    axes.v = {std::cos(theta + kPi / 2), std::sin(theta + kPi / 2)};
    return axes;
}

// A negative length goes against the direction, which lets a row run backwards from its start.
API_Coord Along(const API_Coord& from, const API_Coord& direction, double length) {
    return {from.x + length * direction.x, from.y + length * direction.y};
}

void DrawRubberLine(const API_Coord& from, const API_Coord& to) {
    API_RubberLineType line;
    line.c1 = {from.x, from.y, 0.0};
    line.c2 = {to.x, to.y, 0.0};
    ACAPI_Interface(APIIo_DrawRubberLineID, &line);
}

// The rectangle from corner p0, w along u and h along v.
void DrawRectangle(const API_Coord& p0, const Axes& axes, double w, double h) {
    const API_Coord p1 = Along(p0, axes.u, w);
    const API_Coord p2 = Along(p1, axes.v, h);
    const API_Coord p3 = Along(p0, axes.v, h);
    DrawRubberLine(p0, p1);
    DrawRubberLine(p1, p2);
    DrawRubberLine(p2, p3);
    DrawRubberLine(p3, p0);
}

API_Coord CursorOf(const API_RubberLineInfo* info) {
    if (info == nullptr) return accessoryStartPoint;
    return {info->pos.x, info->pos.y};
}

GSErrCode InputPoint(Int16 prompt, RubberLineInfoProc feedback, API_Coord* point) {
    API_GetPointType pointInfo;
    pointInfo.prompt = GS::UniString(GetMessageText(prompt));
    pointInfo.changeFilter = true;
    for (int k = 0; k < 8; ++k)
        pointInfo.filters[k] = kPointFilters[k];
    const GSErrCode err = ACAPI_Interface(APIIo_GetPointID, &pointInfo, reinterpret_cast<void*>(feedback));
    // The output is written only on success, so callers must not use it after an error.
    if (err == NoError) *point = {pointInfo.pos.x, pointInfo.pos.y};
    return err;
}

} // namespace

GSErrCode GetAccessoryPoint() {
    API_Coord clicked;
    const GSErrCode err = InputPoint(kMsgStartPrompt, AccessoryFootprintFeedback, &clicked);
    // Stored again although the feedback sets it too: the last cursor position it drew may differ
    // from the point clicked.
    if (err == NoError) accessoryStartPoint = clicked;
    return err;
}

GSErrCode GetAccessoryLine() {
    API_Coord clicked;
    GSErrCode err = InputPoint(kMsgStartPrompt, AccessoryStartFeedback, &clicked);
    if (err != NoError) return err;
    // Must come before the second input, whose feedback draws from this point.
    accessoryStartPoint = clicked;
    err = InputPoint(kMsgEndPrompt, AccessoryEndFeedback, &clicked);
    // The clicked point, not the last cursor move: typed coordinates or a
    // click without a move must not leave an earlier end.
    if (err == NoError) TakeAccessoryEnd(clicked, ObjectAngle());
    return err;
}

void AccessoryFootprintFeedback(const API_RubberLineInfo* info) {
    const API_Coord cursor = CursorOf(info);
    accessoryStartPoint = cursor;
    const TileType& type = ObjectTileType();
    // The row formula matches that of AppendChosenAccessory: 3 pieces of width 0.3 at tile step 2
    // give 3 * 0.3 * 2 = 1.8.
    const double w =
        accessoryIndividual == 1 ? type.tileSizeX : accessoryPieces * type.tileSizeX * accessoryTileStep;
    DrawRectangle(cursor, AxesOf(ObjectAngle()), w, type.tileSizeY);
}

// Draws one tile without storing the cursor; GetAccessoryLine stores the start after the click.
void AccessoryStartFeedback(const API_RubberLineInfo* info) {
    const TileType& type = ObjectTileType();
    DrawRectangle(CursorOf(info), AxesOf(ObjectAngle()), type.tileSizeX, type.tileSizeY);
}

void AccessoryEndFeedback(const API_RubberLineInfo* info) {
    const double theta = ObjectAngle();
    const double length = TakeAccessoryEnd(CursorOf(info), theta);
    DrawRectangle(accessoryStartPoint, AxesOf(theta), length, ObjectTileType().tileSizeY);
}

// With start (0, 0), cursor (-3, 4) and theta 0, phi is about 127 degrees, so the direction is -1,
// the length is 5 * cos(phi) = -3 and the end is (-3, 0).
double TakeAccessoryEnd(const API_Coord& cursor, double theta) {
    const API_Coord& start = accessoryStartPoint;
    // Into [0, 2pi) from both sides: a turned object can have a negative angle.
    double phi =
        std::fmod(DirAngle(Point3{start.x, start.y, 0.0}, Point3{cursor.x, cursor.y, 0.0}) - theta, kTwoPi);
    if (phi < 0.0) phi += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly kTwoPi; this brings it back
    // to 0.
    if (phi >= kTwoPi) phi -= kTwoPi;
    accessoryEndDirection = phi >= kPi / 2 && phi <= 3 * kPi / 2 ? -1.0 : 1.0;
    const double length = std::hypot(cursor.x - start.x, cursor.y - start.y) * std::cos(phi);
    accessoryEndPoint = Along(start, AxesOf(theta).u, length);
    return length;
}
