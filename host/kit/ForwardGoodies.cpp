// Utility calls, forwarded to the host.
#include "APIdefs_Goodies.h"
#include "Kit.hpp"

VARDEL_FORWARD(GSErrCode, ACAPI_Goodies, (API_GoodiesID code, void* par1, void* par2), (code, par1, par2))
