// The add-on's four entry points.
#include "ACAPinc.h"
#include "AddOnFiles.hpp"
#include "CatalogueReader.hpp"
#include "EdgeDefiners.hpp"
#include "MenuCommands.hpp"
#include "ObstacleSegments.hpp"
#include "RoofPlanes.hpp"
#include "ShellState.hpp"

namespace {

constexpr GSResID kNameListId = 32000;

struct MenuEntry {
    GSResID menuListId;
    GSResID promptListId;
    Int32 flags;
};

// Each row drives the registration of one menu in RegisterInterface. The handlers are installed
// from separate constants in Initialize, so a menu added here also needs an installation there.
const MenuEntry kMenus[] = {
    {32500, 32510, 0}, // Place Rooftile
    {32501, 32511, 0}, // Place Accessories
    {32502, 32512, 0}, // Delete Accessories
    {32503, 32513, 1}, // Cutting Loss
};

} // namespace

Int32 CheckEnvironment(API_EnvirParams* envir) {
    RSGetIndString(&envir->addOnInfo.name, kNameListId, 1, ACAPI_GetOwnResModule());
    RSGetIndString(&envir->addOnInfo.description, kNameListId, 2, ACAPI_GetOwnResModule());
    return 1;
}

GSErrCode RegisterInterface() {
    for (const MenuEntry& menu : kMenus)
        ACAPI_Register_Menu(menu.menuListId, menu.promptListId, MenuCode_UserDef, menu.flags);
    return ACAPI_Register_BuiltInLibrary();
}

// Puts the shared state into its starting condition before the ini file is read and the menus get
// their common handler. The code returned is that of the last installation.
GSErrCode Initialize() {
    defaultsPending = 1;
    tileObjectCounter = 0;
    InitLibraryLocation();
    // The tiling's tables start empty; nothing of an earlier load is freed.
    roofPlanes = nullptr;
    roofPlaneCount = 0;
    selectedRoofCount = 0;
    roofGroupCount = 0;
    // Each segment list is reset together with its count, because FreeData hands both to the same
    // release call.
    wallSegments = nullptr;
    wallSegmentCount = 0;
    fillSegments = nullptr;
    fillSegmentCount = 0;
    ReadIniFile();
    for (GSResID menu : {kPlaceRooftileMenu, kPlaceAccessoriesMenu, kDeleteAccessoriesMenu})
        ACAPI_Install_MenuHandler(menu, MenuCommandHandler);
    return ACAPI_Install_MenuHandler(kCuttingLossMenu, MenuCommandHandler);
}

// Releases the tables that Initialize started as null; wall and fill segments are separate lists,
// each freed with its own count.
GSErrCode FreeData() {
    FreeRoofPlanes();
    FreeObstacleSegments(wallSegments, wallSegmentCount);
    FreeObstacleSegments(fillSegments, fillSegmentCount);
    FreeDummyRecords();
    return NoError;
}
