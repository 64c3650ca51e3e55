// 3D model calls, forwarded to the host.
#include "APIdefs_3D.h"
#include "Kit.hpp"

VARDEL_FORWARD(GSErrCode, ACAPI_Element_Get3DInfo, (const API_Elem_Head& elemHead, API_ElemInfo3D* info3D),
               (elemHead, info3D))
VARDEL_FORWARD(GSErrCode, ACAPI_3D_GetComponent, (API_Component3D * component), (component))
