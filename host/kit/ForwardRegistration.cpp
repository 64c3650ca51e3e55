// Registration, menus, undo, reports and environment calls, forwarded to the host.
#include "APIdefs_Registration.h"
#include "Kit.hpp"

// Each definition resolves its host function by name at call time, so these calls work only after
// SetImportedFuncAddrs has stored the table. Before that, or when the host lacks the function,
// they return APIERR_GENERAL and a command or handler passed in is not run or installed. The empty
// pairs of parentheses are the parameter and argument lists of calls that take nothing.
VARDEL_FORWARD(GSErrCode, ACAPI_Register_Menu,
               (GSResID menuStrResID, GSResID promptStrResID, API_MenuCodeID menuPosCode, Int32 menuFlags),
               (menuStrResID, promptStrResID, menuPosCode, menuFlags))
VARDEL_FORWARD(GSErrCode, ACAPI_Install_MenuHandler, (GSResID menuStrResID, APIMenuCommandProc handlerProc),
               (menuStrResID, handlerProc))
VARDEL_FORWARD(GSErrCode, ACAPI_Register_BuiltInLibrary, (), ())
VARDEL_FORWARD(GSErrCode, ACAPI_KeepInMemory, (bool keepIt), (keepIt))
VARDEL_FORWARD(GSErrCode, ACAPI_CallUndoableCommand,
               (const GS::UniString& undoString, APICommandProc command), (undoString, command))
VARDEL_FORWARD(GSErrCode, ACAPI_OpenUndoableSession, (const GS::UniString& undoString), (undoString))
VARDEL_FORWARD(GSErrCode, ACAPI_CloseUndoableSession, (), ())
VARDEL_FORWARD(GSErrCode, ACAPI_GetOwnLocation, (IO::Location * ownFileLoc), (ownFileLoc))
VARDEL_FORWARD(GSErrCode, ACAPI_WriteReport, (const GS::UniString& text, bool withDialog), (text, withDialog))
VARDEL_FORWARD(GSErrCode, ACAPI_Environment, (API_EnvironmentID code, void* par1, void* par2),
               (code, par1, par2))
