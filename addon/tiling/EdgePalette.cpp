#include "EdgePalette.hpp"

#include "AddOnFiles.hpp"
#include "EdgeDefiners.hpp"
#include "GroupSuspension.hpp"
#include "Messages.hpp"
#include "ObstacleSegments.hpp"
#include "UndoableCommand.hpp"

UInt8 edgesBeingDefined = 0;

namespace {

constexpr Int16 kFinalizeButton = 1;
constexpr Int16 kMsgMissingLibrary = 9;
constexpr Int16 kMsgSuspendGroups = 18;
constexpr Int16 kMsgDefinersChanged = 55;

void FreeTilingState() {
    FreeDummyRecords();
    FreeTilingTables();
}

// Both commands place or delete with suspension on; false when it could not
// be switched on (the tables are then freed and nothing else is done).
bool SuspendForCommand(bool* suspendedAtStart) {
    *suspendedAtStart = GroupSuspensionOn();
    if (*suspendedAtStart || SwitchGroupSuspension() == NoError) return true;
    ReportMessage(GetMessageText(kMsgSuspendGroups));
    FreeTilingState();
    return false;
}

void EndCommand(bool suspendedAtStart) {
    FreeTilingState();
    if (!suspendedAtStart) SwitchGroupSuspension();
}

} // namespace

GSErrCode FinalizeTiling() {
    bool suspendedAtStart = false;
    if (!SuspendForCommand(&suspendedAtStart)) return NoError;
    if (const GSErrCode err = LoadAddOnLibrary()) {
        DeleteDummies();
        AlertError(GetMessageText(kMsgMissingLibrary), err);
    } else if (FinalizeDummies() == 0) {
        DeleteDummies();
        ReportMessage(GetMessageText(kMsgDefinersChanged));
    } else {
        PlaceAndGroupRoofs();
    }
    EndCommand(suspendedAtStart);
    return NoError;
}

GSErrCode CancelTiling() {
    bool suspendedAtStart = false;
    if (!SuspendForCommand(&suspendedAtStart)) return NoError;
    DeleteDummies();
    EndCommand(suspendedAtStart);
    return NoError;
}

Int16 EdgePalette_Handler(Int16 message, Int16 /*dialId*/, Int16 item, DGUserData /*userData*/,
                          DGMessageData /*msgData*/) {
    switch (message) {
    case DG_MSG_CLICK:
        if (item == DG_CLOSEBOX) return DG_CLOSEBOX;
        if (item != kFinalizeButton) return 0;
        // The palette closes either way; when the host ran neither command,
        // nothing else would free the tables.
        if (RunUndoableCommand(FinalizeTiling) != NoError) FreeTilingState();
        return kFinalizeButton;
    case DG_MSG_CLOSE:
        edgesBeingDefined = 0;
        if (item != kFinalizeButton && RunUndoableCommand(CancelTiling) != NoError) FreeTilingState();
        return 0;
    default:
        return 0;
    }
}
