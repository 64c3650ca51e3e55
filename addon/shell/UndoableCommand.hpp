// Model changes run as one undo step with an empty undo text; host 18 has
// no undoable-command call and brackets them instead.
#pragma once

#include "ACAPinc.h"

void RunUndoableCommand(APICommandProc body);
