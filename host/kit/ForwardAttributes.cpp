// Attribute calls, forwarded to the host.
#include "APIdefs_Attributes.h"
#include "Kit.hpp"

VARDEL_FORWARD(GSErrCode, ACAPI_Attribute_Get, (API_Attribute * attribute), (attribute))
