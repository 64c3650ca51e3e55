// The host's group suspension: while it is on, a click on a grouped element
// takes that element alone.
#pragma once

#include "ACAPinc.h"

// The host's answer to 'ISSG'; off when the query fails.
bool GroupSuspensionOn();
// 'SUSP' switches suspension over.
GSErrCode SwitchGroupSuspension();
