// Model changes run as one undo step with an empty undo text; host 18 has
// no undoable-command call and brackets them instead.
#pragma once

#include "ACAPinc.h"

// The host's result: an error when it ran no command and the body did not run.
GSErrCode RunUndoableCommand(APICommandProc body);
