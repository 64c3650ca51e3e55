// The rooftile object of one roof plane: its outline, edge codes, pitch and
// area and the tile settings in its parameters, then the plane's top ridges.
#include "Messages.hpp"
#include "RoofPlanes.hpp"
#include "ShellState.hpp"
#include "TileObjectPlacement.hpp"
#include "TileObjects.hpp"
#include "TileSettings.hpp"

#include <cstdio>

namespace {

constexpr const char* kRooftileUniqueId =
    "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}";
constexpr TilePlacementMessages kRooftileMessages = {31, 32};
constexpr Int16 kMsgCreateFailed = 30;

// The object never receives 13, and the ring-closing 65535 becomes -1.
double StatCode(UInt16 status) {
    // The cast to Int16 comes before the widening to double; without it the closing code would
    // arrive as 65535.0. Codes up to 32767 pass through unchanged.
    if (status == kStatusShedRidgeWithoutElement) return kStatusShedRidge;
    return static_cast<Int16>(status);
}

void WriteNodes(API_AddParType& par, const RoofPlane& plane) {
    // One row per vertex, u before v. If the array can't be sized, this parameter is skipped and
    // the others are still written.
    double* values = ResizeNumberArray(par, static_cast<Int32>(plane.vertexCount), 2);
    if (values == nullptr) return;
    // Negating both coordinates turns the outline half round in its own plane. With the flag at 1,
    // vertex 2 at (2, 3) is stored as -2 in values[4] and -3 in values[5].
    const double sign = plane.pitchNegated == 1 ? -1.0 : 1.0;
    for (UInt32 i = 0; i < plane.vertexCount; ++i) {
        const PlaneCoord& coord = (*plane.planeCoords)[i];
        values[2 * i] = sign * coord.u;
        values[2 * i + 1] = sign * coord.v;
    }
}

void WriteStat(API_AddParType& par, const RoofPlane& plane) {
    // Uses the same row count as WriteNodes, so that row i of both arrays speaks of the same
    // vertex.
    double* values = ResizeNumberArray(par, static_cast<Int32>(plane.vertexCount), 1);
    if (values == nullptr) return;
    for (UInt32 i = 0; i < plane.vertexCount; ++i)
        values[i] = StatCode((*plane.edgeStatus)[i]);
}

// A name that matches none of these leaves the parameter with the library part's own value. The
// two cutting-loss values come from variables outside tileSettings.
void WriteTileSetting(API_AddParType& par) {
    const TileSettings& s = tileSettings;
    if (ParameterNameIs(par, "fam"))
        WriteText(par, s.fam, sizeof s.fam);
    else if (ParameterNameIs(par, "color"))
        WriteText(par, s.color, sizeof s.color);
    else if (ParameterNameIs(par, "mat_pan"))
        WriteText(par, s.mat_pan, sizeof s.mat_pan);
    else if (ParameterNameIs(par, "pan"))
        WriteNumber(par, s.pan);
    else if (ParameterNameIs(par, "tile_x"))
        WriteNumber(par, s.tile_x);
    else if (ParameterNameIs(par, "tile_y"))
        WriteNumber(par, s.tile_y);
    else if (ParameterNameIs(par, "pen1"))
        WriteNumber(par, s.pen1);
    else if (ParameterNameIs(par, "ratart"))
        WriteNumber(par, s.ratart);
    else if (ParameterNameIs(par, "typ"))
        WriteText(par, s.typ, sizeof s.typ);
    else if (ParameterNameIs(par, "foliatip"))
        WriteText(par, s.folia, sizeof s.folia);
    else if (ParameterNameIs(par, "hofogastip"))
        WriteText(par, s.hofogas, sizeof s.hofogas);
    else if (ParameterNameIs(par, "vveszt"))
        WriteNumber(par, cuttingLoss);
    else if (ParameterNameIs(par, "vveszt_auto"))
        WriteNumber(par, cuttingLossAuto);
}

// Names that depend on the plane are tried first and the rest passed on, so each parameter is
// written at most once.
void WritePlaneValue(API_AddParType& par, const RoofPlane& plane) {
    if (ParameterNameIs(par, "alpha"))
        WriteNumber(par, plane.pitch);
    else if (ParameterNameIs(par, "surf"))
        WriteNumber(par, plane.area);
    else if (ParameterNameIs(par, "num"))
        WriteNumber(par, plane.vertexCount);
    else if (ParameterNameIs(par, "nodes"))
        WriteNodes(par, plane);
    else if (ParameterNameIs(par, "stat"))
        WriteStat(par, plane);
    else
        WriteTileSetting(par);
}

} // namespace

void RoofPlaceOne(UInt32 planeIndex) {
    if (planeIndex >= roofPlaneCount) return;
    API_Element element{};
    API_ElementMemo memo{};
    // A failed preparation has already shown its message and released the memo, so nothing is left
    // to do here and no number is used up.
    if (!PrepareTileObject(kRooftileUniqueId, kRooftileMessages, element, memo)) return;
    const RoofPlane& plane = RoofPlaneAt(planeIndex);
    SetTileObjectPlacement(element, plane.originX, plane.originY, plane.tileLevel, plane.direction);

    // Wide enough for "Vardel_" and any Int32.
    char elementId[32];
    // The width of three is a minimum: 7 gives Vardel_007 and 1234 gives Vardel_1234.
    std::snprintf(elementId, sizeof elementId, "Vardel_%03d", static_cast<int>(tileObjectCounter));
    // Past the largest Int32 the numbers wrap instead of overflowing.
    tileObjectCounter = static_cast<Int32>(static_cast<UInt32>(tileObjectCounter) + 1u);

    // Counted only now, because the preparation has replaced the tool's list with the part's own.
    const GSSize count = ParameterCount(memo);
    for (GSSize i = 0; i < count; ++i)
        WritePlaneValue((*memo.params)[i], plane);

    // On failure the plane's tileObjectGuid is not set, and the grouping passes over a plane whose
    // GUID is null. The number taken above stays used.
    const GSErrCode err = CreateTileObject(element, memo, elementId);
    if (err != NoError)
        AlertError(GetMessageText(kMsgCreateFailed), err);
    else
        RoofPlaneAt(planeIndex).tileObjectGuid = element.header.guid;
    // Needed after success and failure alike, since the memo still owns the parameter list and the
    // arrays sized for it.
    ACAPI_DisposeElemMemoHdls(&memo);

    // The last vertex closes the ring, so 5 vertices give edges 0 to 3. Writing the loop test as e
    // + 1 keeps a count of 0 from wrapping round, as vertexCount - 1 would.
    const UInt32 vertexCount = RoofPlaneAt(planeIndex).vertexCount;
    const double baseLevel = RoofPlaneAt(planeIndex).ridgeBaseLevel;
    // A plane of fewer than two vertices has no edge for a top ridge.
    for (UInt32 e = 0; e + 1 < vertexCount; ++e)
        Ridge(planeIndex, e, baseLevel);
}
