/*
 * Runs the body as one host undo step; on host 18 the body's own result is dropped.
 */
#include "UndoableCommand.hpp"

GSErrCode RunUndoableCommand(APICommandProc body) {
    const GS::UniString undoText;
#if VARDEL_HOST_VERSION == 18
    if (const GSErrCode err = ACAPI_OpenUndoableSession(undoText)) return err;
    body();
    ACAPI_CloseUndoableSession();
    return NoError;
#else
    return ACAPI_CallUndoableCommand(undoText, body);
#endif
}
