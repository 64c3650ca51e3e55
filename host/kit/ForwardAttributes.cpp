// Attribute calls, forwarded to the host.
#include "APIdefs_Attributes.h"
#include "Kit.hpp"

VARDEL_FORWARD(GSErrCode, ACAPI_Attribute_Get, (API_Attribute * attribute), (attribute))
VARDEL_FORWARD(GSErrCode, ACAPI_Attribute_GetDef,
               (API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs),
               (typeID, index, defs))
VARDEL_FORWARD(GSErrCode, ACAPI_DisposeAttrDefsHdls, (API_AttributeDef * defs), (defs))
VARDEL_FORWARD(GSErrCode, ACAPI_Attribute_GetNum, (API_AttrTypeID typeID, API_AttributeIndex* count),
               (typeID, count))
