#include "UndoableCommand.hpp"

void RunUndoableCommand(APICommandProc body) {
    const GS::UniString undoText;
#if VARDEL_HOST_VERSION == 18
    if (ACAPI_OpenUndoableSession(undoText) != NoError) return;
    body();
    ACAPI_CloseUndoableSession();
#else
    ACAPI_CallUndoableCommand(undoText, body);
#endif
}
