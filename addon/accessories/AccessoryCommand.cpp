/*
 * Runs one accessory command as a cycle of read, change and write on a rooftile object. The
 * object's accessories are read into a shared working copy, which a dialog or the clear mode
 * alters, and the result is written back in one step. Placing and deleting work on the object
 * named by accessoryRoofGuid, so that must be set beforehand, while clearing repeats the cycle for
 * the selected rooftile objects. The memo read at the start has to be released on each way out.
 */
#include "AccessoryCommand.hpp"

#include "AccessoryDialog.hpp"
#include "AccessoryInput.hpp"
#include "AccessoryRows.hpp"
#include "AccessoryState.hpp"
#include "DeleteAccessoriesDialog.hpp"
#include "Messages.hpp"
#include "RooftileSelection.hpp"
#include "RunAccessoryCommand.hpp"

#include <cstring>

namespace {

constexpr Int16 kMsgNoMoreAccessories = 43;
constexpr Int16 kMsgClearSelectionRead = 44;
constexpr DGUserData kDialogUserData = -100;

Int16 RunDialog(GSResID dialogId, DGDialCallBack handler) {
    const GSResModule own = ACAPI_GetOwnResModule();
    return DGModalDialog(own, dialogId, own, handler, kDialogUserData);
}

// A single piece and a counted row both need just the start point; only a row by two points asks
// for an end as well. When the input fails, nothing is appended.
GSErrCode PlaceChosenAccessory(AccessoryObject* object) {
    const GSErrCode err = accessoryByTwoPoints == 0 ? GetAccessoryPoint() : GetAccessoryLine();
    if (err != NoError) return err;
    AppendChosenAccessory(*object);
    return NoError;
}

// Opens the mode's dialog and changes the working copy as it was left; 0
// with nothing to write when the dialog was not closed by OK.
GSErrCode RunModeDialog(Int32 mode, AccessoryObject* object, bool* write) {
    *write = false;
    if (mode == kAccessoryPlace) {
        if (RunDialog(kAccessoryDialogId, AccessoryDialog_Handler) != DG_OK) return NoError;
    } else if (RunDialog(kDeleteAccessoriesDialogId, DialKieg_Handler) != DG_OK) {
        return NoError;
    }
    // The flag, not the mode, picks the change: the Accessories dialog sets it to 1 on OK.
    if (placeNewAccessory == 1) {
        const GSErrCode err = PlaceChosenAccessory(object);
        if (err != NoError) return err;
    } else {
        KeepFlaggedAccessories();
    }
    *write = true;
    return NoError;
}

GSErrCode ChangeAccessories(const API_Guid& guid, Int32 mode) {
    AccessoryObject object;
    // No release here: a failed read has already released what it held.
    if (ReadAccessoryObject(guid, &object) != NoError) return APIERR_GENERAL;
    // Tested before the dialog opens, and needed by AppendChosenAccessory, which writes at index
    // placedAccessoryCount without a check of its own.
    if (mode == kAccessoryPlace && !RoomForAnotherAccessory()) {
        ReportMessage(GetMessageText(kMsgNoMoreAccessories));
        ReleaseAccessoryObject(&object);
        return APIERR_GENERAL;
    }
    if (mode == kAccessoryClear) {
        // With no keep flag set, KeepFlaggedAccessories drops every row and leaves a count of 0.
        std::memset(accessoryKeepFlags, 0, sizeof accessoryKeepFlags);
        placeNewAccessory = 0;
        KeepFlaggedAccessories();
    } else {
        bool write = false;
        const GSErrCode err = RunModeDialog(mode, &object, &write);
        // A cancelled dialog also ends here, with NoError, so the object stays as it was.
        if (!write) {
            ReleaseAccessoryObject(&object);
            return err;
        }
    }
    // Releases the memo itself, on success and on failure.
    return WriteAccessoryObject(&object);
}

// Every selected rooftile object, each with its own parameter change; an
// object that is not selected keeps its accessories.
GSErrCode ClearSelectedAccessories() {
    GS::Array<API_Neig> neigs;
    const GSErrCode err = ReadSelectedElements(&neigs);
    if (err != NoError) {
        AlertError(GetMessageText(kMsgClearSelectionRead), err);
        return err;
    }
    GS::Array<API_Guid> rooftiles;
    // An error while collecting does not stop the loop: the objects found are still cleared, and
    // the first error met is the one returned.
    GSErrCode result = CollectRooftileObjects(neigs, &rooftiles);
    for (const API_Guid& guid : rooftiles) {
        const GSErrCode cleared = ChangeAccessories(guid, kAccessoryClear);
        if (result == NoError) result = cleared;
    }
    return result;
}

} // namespace

GSErrCode RunAccessoryCommand(Int32 mode) {
    switch (mode) {
    case kAccessoryPlace:
    case kAccessoryDelete:
        return ChangeAccessories(accessoryRoofGuid, mode);
    case kAccessoryClear:
        return ClearSelectedAccessories();
    default:
        return NoError;
    }
}

void DoAccessories(Int32 mode) {
    RunAccessoryCommand(mode);
}
