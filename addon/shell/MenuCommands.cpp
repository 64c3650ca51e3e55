/*
 * Runs the chosen menu command once no edge definition is under way and the library has loaded.
 * The rooftile and accessory commands first make sure group suspension is on, then hand a body to
 * RunUndoableCommand. The bodies take no arguments, so PlaceRooftile leaves getCserep's result in
 * tileObjectsRead before its body starts. Cutting loss only opens its dialog, with neither
 * suspension nor an undo step.
 */
#include "MenuCommands.hpp"

#include "AccessoryCommand.hpp"
#include "AccessorySelection.hpp"
#include "AddOnFiles.hpp"
#include "CuttingLossDialog.hpp"
#include "EdgePalette.hpp"
#include "GroupSuspension.hpp"
#include "Messages.hpp"
#include "RooftileDialog.hpp"
#include "ShellState.hpp"
#include "StartingValues.hpp"
#include "StoryLevels.hpp"
#include "TileObjectChanges.hpp"
#include "TileObjectReader.hpp"
#include "TilingCommand.hpp"
#include "UndoableCommand.hpp"

namespace {

constexpr Int16 kMsgMissingLibrary = 9;
constexpr Int16 kMsgIncorrectSelection = 10;
constexpr Int16 kMsgSuspendGroups = 18;
constexpr Int16 kMsgModuleQuit = 66;
constexpr Int16 kMsgPaletteOpen = 67;
constexpr Int16 kDialogOk = 1;
constexpr DGUserData kCuttingLossUserData = -100;

// getCserep's result, for the Place Rooftile body.
int tileObjectsRead = 0;

// False when suspension was off and could not be switched on (the user has been told).
bool SwitchSuspensionOn(bool* suspendedAtStart) {
    *suspendedAtStart = GroupSuspensionOn();
    // The switch is a toggle, so it must not be called when suspension is already on: that would
    // turn it off.
    if (*suspendedAtStart || SwitchGroupSuspension() == NoError) return true;
    ReportMessage(GetMessageText(kMsgSuspendGroups));
    return false;
}

void ClearModifiedFlags() {
    tileSettings.modified = TileSettingsModified{};
}

// Copies the story index before the story data is freed; a failed read leaves activeStory as it
// was.
bool TakeActiveStory() {
    API_StoryInfo info;
    if (ReadStoryLevels(&info) != NoError) return false;
    activeStory = info.actStory;
    FreeStoryLevels(&info);
    return true;
}

void PlaceRooftile() {
    bool suspendedAtStart = false;
    if (!SwitchSuspensionOn(&suspendedAtStart)) return;
    ClearModifiedFlags();
    SetRooftileStartingValues();
    if (!TakeActiveStory()) {
        ReportMessage(GetMessageText(kMsgModuleQuit));
        return;
    }
    // The result is used twice: the dialog gets it as user data, and PlaceRooftileCommand chooses
    // between placing and modifying by it.
    tileObjectsRead = getCserep(tileSettings);
    const GSResModule own = ACAPI_GetOwnResModule();
    if (DGModalDialog(own, kRooftileDialogId, own, RooftileDialog_Handler, tileObjectsRead) == kDialogOk)
        RunUndoableCommand(PlaceRooftileCommand);
    if (!suspendedAtStart) SwitchGroupSuspension();
}

// Place Accessories puts suspension back as it was; Delete Accessories leaves it on.
void AccessoryCommand(APICommandProc body, bool switchBack) {
    bool suspendedAtStart = false;
    if (!SwitchSuspensionOn(&suspendedAtStart)) return;
    if (ProperSelection())
        RunUndoableCommand(body);
    else
        ReportMessage(GetMessageText(kMsgIncorrectSelection));
    // Toggles back only if this command did the switching; a user who started with suspension on
    // keeps it on.
    if (switchBack && !suspendedAtStart) SwitchGroupSuspension();
}

void CuttingLoss() {
    const GSResModule own = ACAPI_GetOwnResModule();
    DGModalDialog(own, kCuttingLossDialogId, own, CuttingLossDialog_Handler, kCuttingLossUserData);
}

void RunCommand(GSResID menuId) {
    switch (menuId) {
    case kPlaceRooftileMenu:
        PlaceRooftile();
        break;
    case kPlaceAccessoriesMenu:
        AccessoryCommand(PlaceAccessoriesCommand, true);
        break;
    case kDeleteAccessoriesMenu:
        AccessoryCommand(DeleteAccessoriesCommand, false);
        break;
    case kCuttingLossMenu:
        CuttingLoss();
        break;
    default:
        break;
    }
}

} // namespace

GSErrCode MenuCommandHandler(const API_MenuParams* menuParams) {
    if (edgesBeingDefined) {
        ReportMessage(GetMessageText(kMsgPaletteOpen));
        return NoError;
    }
    if (const GSErrCode err = LoadAddOnLibrary()) {
        AlertError(GetMessageText(kMsgMissingLibrary), err);
        return err;
    }
    // Comes after the library check, so a failed load leaves the flag set for the next command.
    if (defaultsPending) {
        SetLoadStartingValues();
        defaultsPending = 0;
    }
    // Null parameters become menu 0, which matches no case, so no command runs.
    RunCommand(menuParams != nullptr ? menuParams->menuResID : 0);
    ACAPI_KeepInMemory(true);
    return NoError;
}

GSErrCode PlaceRooftileCommand() {
    // With 0 the tiles are placed anew; any other result clears the accessories before DoModify
    // runs.
    if (tileObjectsRead == 0) {
        DoTiles();
    } else {
        DoAccessories(kAccessoryClear);
        DoModify();
    }
    return NoError;
}

GSErrCode PlaceAccessoriesCommand() {
    DoAccessories(kAccessoryPlace);
    return NoError;
}

GSErrCode DeleteAccessoriesCommand() {
    DoAccessories(kAccessoryDelete);
    return NoError;
}
