#include "TilingCommand.hpp"

#include "EdgeDefiners.hpp"
#include "EdgePalette.hpp"
#include "GroupSuspension.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "ObstacleSegments.hpp"
#include "RoofPlanes.hpp"
#include "TilingInput.hpp"

namespace {

constexpr Int16 kMsgSuspendGroups = 18;
constexpr Int16 kMsgSelectRoof = 19;

// The roofs lose their groups before their edges are classified; the heads
// are freed whatever the outcome.
bool UngroupRoofs(API_Elem_Head**& heads) {
    const GSSize wanted = static_cast<GSSize>(selectedRoofCount) * static_cast<GSSize>(sizeof(API_Elem_Head));
    if (BMGetHandleSize(reinterpret_cast<GSHandle>(heads)) > wanted)
        BMReallocHandle(reinterpret_cast<GSHandle>(heads), wanted, ALLCL);
    const GSErrCode err =
        ACAPI_Element_Tool(heads, static_cast<Int32>(selectedRoofCount), APITool_Ungroup, nullptr);
    FreeArray(heads);
    return err == NoError;
}

// Old definers out, new ones in and selected.
bool ReplaceEdgeDefiners() {
    if (!DeleteDummies()) return false;
    if (ACAPI_Selection_Select(GS::Array<API_Neig>(), false) != NoError) return false;
    return PlaceDummies();
}

bool OpenEdgePalette() {
    const GSResModule own = ACAPI_GetOwnResModule();
    return DGModelessInit(own, kEdgePaletteId, own, EdgePalette_Handler, 0) != 0;
}

// Every exit after suspension was switched off puts it back.
void FailureExit(bool suspendedAtStart) {
    if (suspendedAtStart && SwitchGroupSuspension() != NoError)
        ReportMessage(GetMessageText(kMsgSuspendGroups));
    FreeTilingTables();
}

} // namespace

void DoTiles() {
    const bool suspendedAtStart = GroupSuspensionOn();
    API_Elem_Head** heads = nullptr;
    if (!CollectTilingSelection(&heads)) return;

    if (selectedRoofCount == 0) {
        ReportMessage(GetMessageText(kMsgSelectRoof));
        FreeArray(heads);
        FreeTilingTables();
        return;
    }
    if (suspendedAtStart && SwitchGroupSuspension() != NoError) {
        ReportMessage(GetMessageText(kMsgSuspendGroups));
        FreeArray(heads);
        FreeTilingTables();
        return;
    }
    if (!UngroupRoofs(heads) || ACAPI_Automate(APIDo_RedrawID) != NoError || !ClassifyTilingRoofs() ||
        !ReplaceEdgeDefiners() || !OpenEdgePalette()) {
        FailureExit(suspendedAtStart);
        return;
    }
    edgesBeingDefined = 1;
    // The palette is open and finalising needs the tables, so they stay even
    // when suspension can't be put back.
    if (suspendedAtStart && SwitchGroupSuspension() != NoError)
        ReportMessage(GetMessageText(kMsgSuspendGroups));
}
