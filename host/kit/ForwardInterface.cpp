// Interface calls, forwarded to the host.
#include "APIdefs_Interface.h"
#include "Kit.hpp"

VARDEL_FORWARD(GSErrCode, ACAPI_Interface, (API_InterfaceID code, void* par1, void* par2), (code, par1, par2))
