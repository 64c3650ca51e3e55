// Changing placed tile objects: each kind takes the flagged fields that it
// carries, and every one the layer, in a parameter change of its own.
#include "TileObjectChanges.hpp"

#include "HostArrays.hpp"
#include "Messages.hpp"
#include "TileLibraryParts.hpp"
#include "TileObjectPlacement.hpp"
#include "TileSettings.hpp"

#include <cstring>

namespace {

constexpr Int16 kMsgNoSelection = 16;
constexpr Int16 kMsgSelectionFailed = 33;
constexpr Int16 kMsgElementGetFailed = 35;

using WriteValue = void (*)(API_AddParType& par, const TileSettings& s);

// One parameter that changing tile objects writes: the kinds that carry it,
// the flag that selects it (null: always written) and its value.
struct ChangedParameter {
    const char* name;
    bool topRidge;
    bool rooftile;
    Int32 TileSettingsModified::*flag;
    WriteValue write;
};

constexpr ChangedParameter kChangedParameters[] = {
    {"fam", true, true, &TileSettingsModified::fam,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.fam, sizeof s.fam); }},
    {"tile_x", true, true, &TileSettingsModified::fam,
     [](API_AddParType& par, const TileSettings& s) { WriteNumber(par, s.tile_x); }},
    {"tile_y", true, true, &TileSettingsModified::fam,
     [](API_AddParType& par, const TileSettings& s) { WriteNumber(par, s.tile_y); }},
    {"color", false, true, &TileSettingsModified::color,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.color, sizeof s.color); }},
    {"mat_pan", false, true, &TileSettingsModified::mat_pan,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.mat_pan, sizeof s.mat_pan); }},
    {"pan", false, true, &TileSettingsModified::pan,
     [](API_AddParType& par, const TileSettings& s) { WriteNumber(par, s.pan); }},
    {"gcstyp", true, false, &TileSettingsModified::gcstyp,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.gcstyp, sizeof s.gcstyp); }},
    {"gcolor", true, false, &TileSettingsModified::gcolor,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.gcolor, sizeof s.gcolor); }},
    {"pen1", true, true, &TileSettingsModified::pen1,
     [](API_AddParType& par, const TileSettings& s) { WriteNumber(par, s.pen1); }},
    {"ratart", true, true, &TileSettingsModified::ratart,
     [](API_AddParType& par, const TileSettings& s) { WriteNumber(par, s.ratart); }},
    {"typ", true, true, &TileSettingsModified::typ,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.typ, sizeof s.typ); }},
    {"foliatip", false, true, nullptr,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.folia, sizeof s.folia); }},
    {"hofogastip", false, true, nullptr,
     [](API_AddParType& par, const TileSettings& s) { WriteText(par, s.hofogas, sizeof s.hofogas); }},
};

bool Carries(const ChangedParameter& row, TileObjectKind kind) {
    return kind == kTopRidgeObject ? row.topRidge : row.rooftile;
}

bool Selected(const ChangedParameter& row, const TileSettings& s) {
    return row.flag == nullptr || s.modified.*row.flag == 1;
}

void ChangeParameter(API_AddParType& par, TileObjectKind kind) {
    for (const ChangedParameter& row : kChangedParameters) {
        if (!ParameterNameIs(par, row.name)) continue;
        if (Carries(row, kind) && Selected(row, tileSettings)) row.write(par, tileSettings);
        return;
    }
}

void ChangeParameters(API_ElementMemo& memo, TileObjectKind kind) {
    const GSSize count = ParameterCount(memo);
    for (GSSize i = 0; i < count; ++i)
        ChangeParameter((*memo.params)[i], kind);
}

bool IsObject(const API_Neig& neig) {
    API_ElemTypeID type = API_ZombieElemID;
    API_NeigID neigID = neig.neigID;
    return ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type) == NoError && type == API_ObjectID;
}

TileObjectKind KindOfObject(const API_Element& element) {
    API_LibPart libPart{};
    libPart.index = element.object.libInd;
    if (ACAPI_LibPart_Get(&libPart) != NoError) return kNoTileObject;
    return TileObjectKindOf(libPart.ownUnID);
}

// The record as read with its new layer; a null memo changes no parameter.
// The result is not tested: a failed change leaves the object as it was.
void HandOverChange(const API_Element& element, const API_ElementMemo* memo) {
    API_Elem_Head** heads = AllocateArray<API_Elem_Head>(1);
    if (heads == nullptr) return;
    (*heads)[0].guid = element.header.guid;
    API_Element mask;
    std::memset(static_cast<void*>(&mask), 0xFF, sizeof mask);
    ACAPI_Element_ChangeParameters(heads, 1, &element, memo, &mask);
    FreeArray(heads);
}

void ChangeTileObject(API_Element& element, TileObjectKind kind) {
    API_ElementMemo memo{};
    // A memo that can't be read must not hand the object an empty parameter
    // list: only the layer changes then.
    const bool memoRead = ACAPI_Element_GetMemo(element.header.guid, &memo, APIMemoMask_All) == NoError;
    if (memoRead) ChangeParameters(memo, kind);
    element.header.layer = tileSettings.layer;
    HandOverChange(element, memoRead ? &memo : nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
}

// False when the element can't be read: that ends the command.
bool ChangeSelectedItem(const API_Neig& neig) {
    if (!IsObject(neig)) return true;
    API_Element element{};
    element.header.guid = neig.guid;
    const GSErrCode err = ACAPI_Element_Get(&element);
    if (err != NoError) {
        AlertError(GetMessageText(kMsgElementGetFailed), err);
        return false;
    }
    const TileObjectKind kind = KindOfObject(element);
    if (kind != kNoTileObject) ChangeTileObject(element, kind);
    return true;
}

} // namespace

void DoModify() {
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    const GSErrCode err = ACAPI_Selection_Get(&info, &neigs, true);
    if (err != NoError) {
        AlertError(GetMessageText(kMsgSelectionFailed), err);
        return;
    }
    if (info.typeID != API_SelElems) {
        ReportMessage(GetMessageText(kMsgNoSelection));
        return;
    }
    for (const API_Neig& neig : neigs)
        if (!ChangeSelectedItem(neig)) return;
}
