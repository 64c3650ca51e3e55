// The add-on's folder and the library "VardelTmp.lib" beside it, which must be
// among the host's active libraries.
#pragma once

#include "ACAPinc.h"

extern IO::Location addOnFolder;
extern IO::Location addOnLibraryLocation;

void InitLibraryLocation();
// 0 when the library was active or has been added, else the failing call's code.
GSErrCode LoadAddOnLibrary();
