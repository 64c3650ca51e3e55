// Database calls, forwarded to the host.
#include "APIdefs_Database.h"
#include "Kit.hpp"

VARDEL_FORWARD(GSErrCode, ACAPI_Database, (API_DatabaseID code, void* par1, void* par2), (code, par1, par2))
VARDEL_FORWARD(GSErrCode, ACAPI_Automate, (API_AutomateID code, void* par1, void* par2), (code, par1, par2))
