/*
 * Runs the dialog in which the user picks a tile colour, pen, layer, foil and snow guard, and
 * turns the choice into tile settings. Init fills the items from the catalogue tables and the
 * current settings. Change stores layer and pen at once, whereas colour, foil and snow guard stay
 * in their items until StoreChoice reads them at a close with OK. ClickOk runs the foil check
 * first and can keep the dialog open. Pop-up entries count from 1 and table rows from 0, hence the
 * "entry - 1" in the lookups.
 */
#include "RooftileDialog.hpp"
#include "CatalogueTables.hpp"
#include "FoilCheck.hpp"
#include "Messages.hpp"
#include "TileSettings.hpp"

#include <cstring>

namespace {

constexpr Int16 kModifyTitleMessage = 7;

// ---- Catalogue names as the dialog shows them.

GS::UniString CatalogueText(const char* text) {
    // Catalogue texts are 8-bit and must be decoded with the catalogue's own character code before
    // the dialog shows or compares them.
    return GS::UniString(text, CC_Catalogue);
}

// A colour row's text: the tile type's name, a blank and the colour's name.
GS::UniString ColorRowText(const TileType& type, const ColorEntry& color) {
    // FindColorRow builds the same text again to recognise a row, so both the display and the
    // lookup depend on this format. Type "A" with colour "Red" gives "A Red".
    GS::UniString text = CatalogueText(type.name);
    text.Append(CatalogueText(" "));
    text.Append(CatalogueText(color.name));
    return text;
}

const TileType* ShownTileType(Int16 dialId) {
    const Int16 entry = DGPopUpGetSelected(dialId, kTileTypePopUp);
    // Entry 3 is tileTypes[2]. An entry outside 1 to tileTypeCount, as when nothing is selected,
    // gives null, which callers must check.
    return entry >= 1 && entry <= tileTypeCount ? &tileTypes[entry - 1] : nullptr;
}

// The code of the pop-up's entry; with an empty list the current setting stays.
const char* ShownCode(Int16 dialId, Int16 popUp, const NameCodeEntry* table, Int32 count,
                      const char* current) {
    const Int16 entry = DGPopUpGetSelected(dialId, popUp);
    // The result points into the table or is current itself, so it is not a copy; StoreChoice has
    // to allow for that.
    return entry >= 1 && entry <= count ? table[entry - 1].code : current;
}

const char* ShownFoilCode(Int16 dialId) {
    return ShownCode(dialId, kFoilPopUp, foils, foilCount, tileSettings.folia);
}

const char* ShownSnowGuardCode(Int16 dialId) {
    return ShownCode(dialId, kSnowGuardPopUp, snowGuards, snowGuardCount, tileSettings.hofogas);
}

// ---- Filling the items.

void FillTileTypes(Int16 dialId) {
    for (Int32 i = 0; i < tileTypeCount; ++i) {
        DGPopUpInsertItem(dialId, kTileTypePopUp, DG_LIST_BOTTOM);
        DGPopUpSetItemText(dialId, kTileTypePopUp, DG_LIST_BOTTOM, CatalogueText(tileTypes[i].name));
        DGPopUpSetItemIcon(dialId, kTileTypePopUp, DG_LIST_BOTTOM,
                           DG::Icon(ACAPI_GetOwnResModule(), tileTypes[i].iconId));
    }
    // Selecting here matters to Init: FillColors, called next, lists the colours of whichever type
    // is selected.
    DGPopUpSelectItem(dialId, kTileTypePopUp, 1);
}

// The colours of the tile type that the pop-up shows, appended at the end.
void FillColors(Int16 dialId) {
    const TileType* type = ShownTileType(dialId);
    // With no tile type shown the colour list stays as it is, which is empty after Init or after
    // Change has cleared it.
    if (type == nullptr) return;
    for (Int32 j = 0; j < type->colorCount; ++j) {
        DGListViewInsertItem(dialId, kTileColorList, DG_LIST_BOTTOM);
        DGListViewSetItemText(dialId, kTileColorList, DG_LIST_BOTTOM, ColorRowText(*type, type->colors[j]));
        DGListViewSetItemImage(dialId, kTileColorList, DG_LIST_BOTTOM,
                               DG::Image(ACAPI_GetOwnResModule(), type->colors[j].imageId));
    }
}

// Lists the names and selects the entry of the last row with the code, else entry 1.
void FillNameCodePopUp(Int16 dialId, Int16 popUp, const NameCodeEntry* table, Int32 count, const char* code) {
    // Old entries go first, so that entry numbers match table rows again: row i becomes entry i +
    // 1.
    DGPopUpDeleteItem(dialId, popUp, DG_ALL_ITEMS);
    Int16 selected = 1;
    for (Int32 i = 0; i < count; ++i) {
        DGPopUpInsertItem(dialId, popUp, DG_LIST_BOTTOM);
        DGPopUpSetItemText(dialId, popUp, DG_LIST_BOTTOM, CatalogueText(table[i].name));
        // The loop doesn't stop at a match, so with the same code in rows 2 and 5 it is entry 6
        // that ends up selected.
        if (std::strcmp(table[i].code, code) == 0) selected = static_cast<Int16>(i + 1);
    }
    DGPopUpSelectItem(dialId, popUp, selected);
}

// Turns a plain dialog item into one of the host's own controls, here the pen or layer chooser.
// Init does this before giving the item its value.
void MakeHostControl(Int16 dialId, Int16 item, Int32 kind) {
    API_UCCallbackType control;
    control.dialogID = dialId;
    control.itemID = item;
    control.type = kind;
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &control, nullptr);
}

// Asks the host for the layer's attribute; any error counts as "no such layer".
bool LayerExists(Int16 layer) {
    API_Attribute attribute{};
    attribute.header.typeID = API_LayerID;
    attribute.header.index = layer;
    return ACAPI_Attribute_Get(&attribute) == NoError;
}

// OK is disabled while the snow-guard pop-up shows its first entry; a change
// enables it only past the first, so an empty list disables it too.
void UpdateOk(Int16 dialId) {
    if (DGPopUpGetSelected(dialId, kSnowGuardPopUp) > 1)
        DGEnableItem(dialId, kRooftileOk);
    else
        DGDisableItem(dialId, kRooftileOk);
}

void Init(Int16 dialId, DGUserData userData) {
    if (userData == 1)
        DGSetItemText(dialId, kRooftileTitle, GS::UniString(GetMessageText(kModifyTitleMessage)));
    // The tile types must come before the colours, because FillColors reads the selection that
    // FillTileTypes makes.
    FillTileTypes(dialId);
    FillColors(dialId);
    MakeHostControl(dialId, kPenControl, APIUserControlType_Pen);
    DGSetItemValLong(dialId, kPenEdit, tileSettings.pen1);
    DGSetItemValLong(dialId, kPenControl, tileSettings.pen1);
    MakeHostControl(dialId, kLayerControl, APIUserControlType_Layer);
    DGSetItemValLong(dialId, kLayerControl, tileSettings.layer);
    DGListViewSelectItem(dialId, kTileColorList, 1);
    // The current codes choose the entries, so the foil and snow guard of the settings, for
    // instance those read from placed objects, appear preselected.
    FillNameCodePopUp(dialId, kFoilPopUp, foils, foilCount, tileSettings.folia);
    FillNameCodePopUp(dialId, kSnowGuardPopUp, snowGuards, snowGuardCount, tileSettings.hofogas);
    // Clears the modified marks after the items have been filled, so that DGModified in ClickOk
    // answers for what happened later and not for this set-up.
    for (Int16 item : {kTileColorList, kLayerControl, kPenEdit, kPenControl})
        DGResetModified(dialId, item);
    // The settings may name a layer that this project doesn't have. Layer 1 then replaces it in
    // both the control and the setting, which must agree because Change is the only other place
    // that copies one to the other.
    if (!LayerExists(tileSettings.layer)) {
        DGSetItemValLong(dialId, kLayerControl, 1);
        tileSettings.layer = 1;
    }
    if (DGPopUpGetSelected(dialId, kSnowGuardPopUp) == 1) DGDisableItem(dialId, kRooftileOk);
}

// ---- User actions.

void Change(Int16 dialId, Int16 item) {
    switch (item) {
    case kTileTypePopUp:
        // FillColors appends, so without this the former type's colours would stay in the list
        // above the new ones.
        DGListViewDeleteItem(dialId, kTileColorList, DG_ALL_ITEMS);
        FillColors(dialId);
        break;
    case kLayerControl:
        tileSettings.layer = static_cast<Int16>(DGGetItemValLong(dialId, kLayerControl));
        break;
    case kPenEdit:
        // The edit field and the pen control show one value. Whichever the user changes is stored
        // and copied to the other.
        tileSettings.pen1 = DGGetItemValLong(dialId, kPenEdit);
        DGSetItemValLong(dialId, kPenControl, tileSettings.pen1);
        break;
    case kPenControl:
        tileSettings.pen1 = DGGetItemValLong(dialId, kPenControl);
        DGSetItemValLong(dialId, kPenEdit, tileSettings.pen1);
        break;
    case kFoilPopUp:
    case kSnowGuardPopUp:
        UpdateOk(dialId);
        break;
    default:
        break;
    }
}

// The fields that a tile choice writes into placed tile objects.
void FlagTileChoice(TileSettingsModified& modified) {
    modified.fam = 1;
    modified.color = 1;
    modified.typ = 1;
    modified.gcstyp = 1;
    modified.gcolor = 1;
    modified.mat_pan = 1;
    modified.pan = 1;
    modified.ratart = 1;
}

Int16 ClickOk(Int16 dialId) {
    // Returning 0 keeps the dialog open, so after a "No" the user can choose another foil. The
    // check comes before any flag is set, so a refused OK leaves the modified flags alone.
    if (!FoilSuitsSelectedRoofs(dialId, ShownFoilCode(dialId))) return 0;
    if (DGModified(dialId, kTileColorList)) FlagTileChoice(tileSettings.modified);
    // Either item may be the one the user touched, since each merely mirrors the other, so both
    // are asked.
    if (DGModified(dialId, kPenEdit) || DGModified(dialId, kPenControl)) tileSettings.modified.pen1 = 1;
    return kRooftileOk;
}

Int16 Click(Int16 dialId, Int16 item) {
    switch (item) {
    case kRooftileOk:
        return ClickOk(dialId);
    case kRooftileCancel:
        return kRooftileCancel;
    default:
        return 0;
    }
}

// The first tile type i with a colour j whose row text is the row's.
bool FindColorRow(const GS::UniString& rowText, Int32* typeIndex, Int32* colorIndex) {
    for (Int32 i = 0; i < tileTypeCount; ++i) {
        for (Int32 j = 0; j < tileTypes[i].colorCount; ++j) {
            // The row is matched by its text alone, over all tile types and not just the one
            // shown. Type "A B" with colour "C" and type "A" with colour "B C" both read "A B C",
            // and the earlier type in the table wins.
            if (ColorRowText(tileTypes[i], tileTypes[i].colors[j]) != rowText) continue;
            *typeIndex = i;
            *colorIndex = j;
            return true;
        }
    }
    return false;
}

// After OK: the chosen colour's tile type with its first ridge tile and laying mode.
void StoreChoice(Int16 dialId) {
    const Int16 row = DGListViewGetSelected(dialId, kTileColorList, 0);
    // Row 0 means that nothing is selected; the settings then keep their former tile, foil and
    // snow guard.
    if (row == 0) return;
    Int32 i = 0;
    Int32 j = 0;
    if (!FindColorRow(DGListViewGetItemText(dialId, kTileColorList, row), &i, &j)) return;
    const TileType& type = tileTypes[i];
    TileSettings& settings = tileSettings;
    CHCopyC(type.code, settings.fam, sizeof settings.fam);
    CHCopyC(type.colors[j].code, settings.color, sizeof settings.color);
    // Row 0 is read without looking at the count: for a type without ridge tiles it is a zeroed
    // row, and the code becomes empty. The laying mode below works the same way.
    CHCopyC(type.ridgeTiles[0].code, settings.gcstyp, sizeof settings.gcstyp);
    settings.tile_x = type.tileSizeX;
    settings.tile_y = type.tileSizeY;
    CHCopyC(ridgeTypes[i].colors[j].code, settings.gcolor, sizeof settings.gcolor);
    CHCopyC(type.layingModes[0].code, settings.typ, sizeof settings.typ);
    settings.pen1 = DGGetItemValLong(dialId, kPenControl);
    // With an empty list, ShownFoilCode and ShownSnowGuardCode return the settings' own fields.
    // Going through local buffers keeps CHCopyC from copying a field onto itself.
    char foil[kCodeSize];
    char snowGuard[kCodeSize];
    CHCopyC(ShownFoilCode(dialId), foil, sizeof foil);
    CHCopyC(ShownSnowGuardCode(dialId), snowGuard, sizeof snowGuard);
    CHCopyC(foil, settings.folia, sizeof settings.folia);
    CHCopyC(snowGuard, settings.hofogas, sizeof settings.hofogas);
    FlagTileChoice(settings.modified);
}

} // namespace

Int16 RooftileDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                             DGMessageData /*msgData*/) {
    switch (message) {
    case DG_MSG_INIT:
        Init(dialId, userData);
        break;
    case DG_MSG_CHANGE:
        Change(dialId, item);
        break;
    case DG_MSG_TRACK:
        // While the pen is being tracked only the edit field follows; pen1 is stored when the
        // change message comes.
        if (item == kPenControl) DGSetItemValLong(dialId, kPenEdit, DGGetItemValLong(dialId, kPenControl));
        break;
    case DG_MSG_CLICK:
        return Click(dialId, item);
    case DG_MSG_CLOSE:
        // At closing, item tells how the dialog ended, so Cancel skips the storing. The items can
        // still be read at this point.
        if (item == kRooftileOk) StoreChoice(dialId);
        break;
    default:
        break;
    }
    return 0;
}

void GetTileTypePopUpText(Int16 dialId, Int16 entry, char* buffer, size_t bufferSize) {
    if (buffer == nullptr || bufferSize == 0) return;
    // The string keeps its own copy of the converted text, so the characters are still there when
    // CHCopyC cuts them to the buffer.
    const std::string text = DGPopUpGetItemText(dialId, kTileTypePopUp, entry).ToCStr(CC_Default);
    CHCopyC(text.c_str(), buffer, bufferSize);
}
