// Elements of the host's project, their memos and the element calls.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_ElementTypes.h"

#include <cstring>
#include <type_traits>

enum API_ElemTypeID : Int32 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ObjectID = 5,
    API_HotspotID = 12,
    API_HatchID = 16,
    API_RoofID = 18,
};

struct API_Elem_Head {
    API_ElemTypeID typeID = API_ZombieElemID;
    API_Guid guid;
    API_AttributeIndex layer = 0;
    Int16 floorInd = 0;
    API_Guid groupGuid; // null when the element belongs to no group
};

// One record for every element type; only the member of the header's type
// is meaningful.
struct API_Element {
    API_Elem_Head header;
    API_HotspotType hotspot;
    API_RoofType roof;
    API_WallType wall;
    API_HatchType hatch;
    API_ObjectType object;
};

static_assert(std::is_trivially_copyable<API_Element>::value, "element records are copied as bytes");

// Kinds of library-part parameters.
enum API_AddParID : Int32 {
    APIParT_Integer = 1,
    APIParT_Length = 2,
    APIParT_Angle = 3,
    APIParT_RealNum = 4,
    APIParT_PenCol = 5,
    APIParT_Boolean = 6,
    APIParT_CString = 7,
    APIParT_FillPat = 8, // a fill pattern's index
    APIParT_Title = 9,   // heads the parameters below it; no value
};

// One parameter of a library part or placed object. A scalar has dim1 and
// dim2 0 and keeps its value in real or uStr. An array keeps dim1 x dim2
// values in the handle array, row by row: doubles for numbers, and for texts
// the NUL-terminated UTF-16 strings one after the other.
struct API_AddParType {
    API_AddParID typeID = APIParT_RealNum;
    char name[32] = {};
    Int32 dim1 = 0;
    Int32 dim2 = 0;
    double real = 0.0;
    char16_t uStr[256] = {};
    GSHandle array = nullptr;
};

struct API_PolyArc {
    Int32 begIndex = 0;
    Int32 endIndex = 0;
    double arcAngle = 0.0;
};

// Variable-length parts of an element. coords and pends count from 1: coords
// holds one contour after the other, each ending with a repeat of its first
// point, and pends[k] is the index of contour k's last point (pends[0] = 0).
struct API_ElementMemo {
    API_Coord** coords = nullptr;
    Int32** pends = nullptr;
    API_PolyArc** parcs = nullptr;
    API_AddParType** params = nullptr;
    // The element's ID text for ACAPI_Element_Create: it points at the
    // caller's text, which the host copies; the memo never owns it, so the
    // memo release only sets it back to null.
    GS::UniString* elemInfoString = nullptr;
};

// Memo masks name the parts of a memo to read. Each host version knows its
// own set of parts; a mask naming a part the version lacks is refused.
constexpr UInt64 APIMemoMask_Polygon = 0x00000001; // coords, pends, parcs
constexpr UInt64 APIMemoMask_AddPars = 0x00000004; // params

constexpr UInt64 APIMemoMask_AllOf(Int32 hostVersion) {
    return hostVersion >= 22   ? 0x07FFFFFFBFFFFFFFull
           : hostVersion == 21 ? 0x007FFFFFBFFFFFFFull
           : hostVersion >= 19 ? 0x1EFFFFFFFull
                               : 0xEFFFFFFFull;
}

#ifdef VARDEL_HOST_VERSION
// Every part of a memo, as the build's host version knows them.
constexpr UInt64 APIMemoMask_All = APIMemoMask_AllOf(VARDEL_HOST_VERSION);
#endif

GSErrCode ACAPI_Element_Get(API_Element* element);
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
GSErrCode ACAPI_Element_Delete(API_Elem_Head** heads, Int32 count);
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask);
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
// Changes the fields that mask names (see the element type records).
GSErrCode ACAPI_Element_Change(API_Element* element, const API_Element* mask, API_ElementMemo* memo,
                               UInt64 memoMask, bool withDel);
// All elements of a type, in the project's order.
GSErrCode ACAPI_Element_GetElemList(API_ElemTypeID typeID, GS::Array<API_Guid>* guids);

// Changes the parameter list (and, through the record and its full mask, the
// layer) of the elements that the heads name, one after the other: defPars
// holds the new record values, defMemo the new parameter list, mask the
// fields of defPars to take over.
GSErrCode ACAPI_Element_ChangeParameters(API_Elem_Head** heads, Int32 count, const API_Element* defPars,
                                         const API_ElementMemo* defMemo, const API_Element* mask);

// ---- Tool commands on a list of element heads.
enum API_ToolCmdID : Int32 {
    APITool_Group = FourCC("GRUP"),         // the elements become one group
    APITool_Ungroup = FourCC("UGRP"),       // the groups of the elements are dissolved
    APITool_SuspendGroups = FourCC("SUSP"), // switches group suspension over (no heads)
    APITool_BringToFront = FourCC("OFR0"),  // the elements are drawn above all others
};

// heads may be null when the command takes no elements (count 0).
GSErrCode ACAPI_Element_Tool(API_Elem_Head** heads, Int32 count, API_ToolCmdID typeID, void* pars);

// ---- Selection.
enum API_NeigID : Int32 {
    APINeig_None = 0,
    APINeig_Wall = 1,
    APINeig_Symb = 13,
    APINeig_Roof = 17,
    APINeig_Hatch = 21,
    APINeig_Hot = 24,
};

struct API_Neig {
    API_NeigID neigID = APINeig_None;
    API_Guid guid;
};

enum API_SelTypeID : Int32 { API_SelEmpty = 0, API_SelElems = 1, API_MarqueePoly = 2, API_MarqueeHorBox = 3 };

struct API_SelectionInfo {
    API_SelTypeID typeID = API_SelEmpty;
    Int32 sel_nElem = 0;
    Int32 sel_nElemEdit = 0;
};

// The selection and its neigs; onlyEditable leaves out elements on locked layers.
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* selectionInfo, GS::Array<API_Neig>* selNeigs,
                              bool onlyEditable);
// Adds the neigs to the selection, or with add false replaces it; none deselects all.
GSErrCode ACAPI_Selection_Select(const GS::Array<API_Neig>& selNeigs, bool add);

// A change mask names the fields to change: set every byte of a field.
#define ACAPI_ELEMENT_MASK_CLEAR(mask) std::memset(static_cast<void*>(&(mask)), 0, sizeof(API_Element))
#define ACAPI_ELEMENT_MASK_SET(mask, type, field)                                                            \
    std::memset(static_cast<void*>(&(mask).type.field), 0xFF, sizeof((mask).type.field))
