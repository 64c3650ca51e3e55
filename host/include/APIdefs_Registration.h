// Add-on registration: the kit's exports, the entry points, menus and the
// environment calls that every add-on makes.
#pragma once

#include "APIdefs_Base.h"
#include "IO.hpp"

// ---- What the add-on tells the host at the environment check.
struct API_AddonInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_EnvirParams {
    Int32 hostVersion = 0;
    API_AddonInfo addOnInfo;
};

// ---- The four entry points, defined by the add-on.
Int32 CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface();
GSErrCode Initialize();
GSErrCode FreeData();

// ---- The kit's record of the entry points, filled by GetExportedFuncAddrs.
typedef Int32 (*APICheckEnvironmentProc)(API_EnvirParams* envir);
typedef GSErrCode (*APIRegisterInterfaceProc)();
typedef GSErrCode (*APIInitializeProc)(API_Token token);
typedef GSErrCode (*APIFreeDataProc)();

struct API_ExportedFuncs {
    UInt32 versionWord = 0;
    APICheckEnvironmentProc checkEnvironment = nullptr;
    APIRegisterInterfaceProc registerInterface = nullptr;
    APIInitializeProc initialize = nullptr;
    APIFreeDataProc freeData = nullptr;
    Int32 interfaceVersion = 0;
};

// The host's function table: every host call the add-on makes is looked up by
// its name. A null lookup result means the host has no such call.
struct API_HostFuncTable {
    Int32 hostVersion = 0;
    void* (*lookup)(const char* name) = nullptr;
};

extern "C" {
GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* exports);
GSErrCode SetImportedFuncAddrs(const API_HostFuncTable* table);
}

// ---- Menus.
struct API_MenuParams {
    GSResID menuResID = 0;
    Int32 itemIndex = 0;
};

typedef GSErrCode (*APIMenuCommandProc)(const API_MenuParams* menuParams);

enum API_MenuCodeID : Int32 { MenuCode_UserDef = 0 };
constexpr Int32 MenuFlag_Default = 0;
constexpr Int32 MenuFlag_SeparatorBefore = 1;

GSErrCode ACAPI_Register_Menu(GSResID menuStrResID, GSResID promptStrResID, API_MenuCodeID menuPosCode,
                              Int32 menuFlags);
GSErrCode ACAPI_Install_MenuHandler(GSResID menuStrResID, APIMenuCommandProc handlerProc);
// Registers the library held in the add-on's own resources (file 1, folder 128).
GSErrCode ACAPI_Register_BuiltInLibrary();
// Asks the host to keep the add-on loaded after the current command.
GSErrCode ACAPI_KeepInMemory(bool keepIt);

// ---- Undo.
typedef GSErrCode (*APICommandProc)();
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, APICommandProc command);
// Host 18 brackets model changes with these two in place of the call above.
GSErrCode ACAPI_OpenUndoableSession(const GS::UniString& undoString);
GSErrCode ACAPI_CloseUndoableSession();

// ---- The add-on's own file and resources.
GSResModule ACAPI_GetOwnResModule();
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);

// ---- Reports: the host's report window, optionally shown as a dialog.
GSErrCode ACAPI_WriteReport(const GS::UniString& text, bool withDialog);

// ---- Environment calls.
enum API_EnvironmentID : Int32 {
    APIEnv_IsSuspendGroupOnID = FourCC("ISSG"),
    APIEnv_GetStorySettingsID = FourCC("GSTO"),
    APIEnv_GetLibrariesID = FourCC("GLIB"),
    APIEnv_AddLibrariesID = FourCC("ALIB"),
};

struct API_LibraryInfo {
    IO::Location location;
    GS::UniString name;
};

struct API_StoryType {
    Int16 index = 0;
    double level = 0.0;
};

// 'GSTO' fills it; the caller frees the story list with BMKillHandle.
struct API_StoryInfo {
    Int16 firstStory = 0;
    Int16 lastStory = 0;
    Int16 actStory = 0;
    API_StoryType** data = nullptr;
};

// 'ISSG': par1 is a bool*. 'GSTO': par1 is an API_StoryInfo*.
// 'GLIB': par1 is a GS::Array<API_LibraryInfo>*. 'ALIB': par1 is an IO::Location*.
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1, void* par2 = nullptr);
