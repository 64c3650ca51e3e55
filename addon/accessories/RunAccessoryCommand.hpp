// The accessory command with its result, which the menu commands don't use.
#pragma once

#include "ACAPinc.h"

// 0 after a change, a cancelled dialog or an unknown mode; the host's code
// when the point input or the parameter change fails; APIERR_GENERAL when the
// object can't be read or holds no room for another accessory.
GSErrCode RunAccessoryCommand(Int32 mode);
