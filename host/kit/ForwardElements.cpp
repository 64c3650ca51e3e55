// Element, memo and selection calls, forwarded to the host.
#include "APIdefs_Elements.h"
#include "Kit.hpp"

// Each macro use below defines one complete function that looks up its own name in the host's
// table on every call and passes its arguments on unchanged. The function type for the cast comes
// from the declaration in APIdefs_Elements.h, so name and parameters must match that declaration,
// and the last macro argument must repeat the parameter names in order. Nothing is cached: a call
// made before the table arrives answers APIERR_GENERAL, and the same call reaches the host once
// the table is there. On that failure the out parameters stay as the caller left them.
VARDEL_FORWARD(GSErrCode, ACAPI_Element_Get, (API_Element * element), (element))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_GetDefaults, (API_Element * element, API_ElementMemo* memo),
               (element, memo))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_Create, (API_Element * element, API_ElementMemo* memo),
               (element, memo))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_Delete, (API_Elem_Head * *heads, Int32 count), (heads, count))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_GetMemo, (const API_Guid& guid, API_ElementMemo* memo, UInt64 mask),
               (guid, memo, mask))
VARDEL_FORWARD(GSErrCode, ACAPI_DisposeElemMemoHdls, (API_ElementMemo * memo), (memo))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_Change,
               (API_Element * element, const API_Element* mask, API_ElementMemo* memo, UInt64 memoMask,
                bool withDel),
               (element, mask, memo, memoMask, withDel))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_GetElemList, (API_ElemTypeID typeID, GS::Array<API_Guid>* guids),
               (typeID, guids))
VARDEL_FORWARD(GSErrCode, ACAPI_Selection_Get,
               (API_SelectionInfo * selectionInfo, GS::Array<API_Neig>* selNeigs, bool onlyEditable),
               (selectionInfo, selNeigs, onlyEditable))
VARDEL_FORWARD(GSErrCode, ACAPI_Selection_Select, (const GS::Array<API_Neig>& selNeigs, bool add),
               (selNeigs, add))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_ChangeParameters,
               (API_Elem_Head * *heads, Int32 count, const API_Element* defPars, const API_ElementMemo* defMemo,
                const API_Element* mask),
               (heads, count, defPars, defMemo, mask))
VARDEL_FORWARD(GSErrCode, ACAPI_Element_Tool,
               (API_Elem_Head * *heads, Int32 count, API_ToolCmdID typeID, void* pars),
               (heads, count, typeID, pars))
