/*
 * Lets the user pick an accessory of the object's tile type and turns the state of the dialog into
 * the shared choice that the point input and the row writer use later. Opening fills the list in
 * table order and selects the first row; each new selection then resets the placement items to
 * what that accessory allows. The choice is stored only on OK, so Cancel leaves the previous one
 * in place. The handler returns 0 to keep the dialog open and an item number to close it.
 */
#include "AccessoryDialog.hpp"

#include "AccessoryState.hpp"
#include "CatalogueText.hpp"

namespace {

// An index outside the table falls back to tile type 0, so the reference is valid in any case.
const TileType& ObjectTileType() {
    const Int16 t = accessoryTileType >= 0 && accessoryTileType < kTileTypeCapacity ? accessoryTileType : 0;
    return tileTypes[t];
}

// Limits the stored count to 0..kAccessoryCapacity, which keeps loops and row checks inside the
// accessories array.
Int16 AccessoryCount(const TileType& type) {
    if (type.accessoryCount < 0) return 0;
    return type.accessoryCount < kAccessoryCapacity ? type.accessoryCount : kAccessoryCapacity;
}

// The selected accessory, or null.
const AccessoryEntry* SelectedAccessory(Int16 dialId) {
    const TileType& type = ObjectTileType();
    // List rows count from 1 and the table from 0: row 3 is accessories[2]. A result below 1 means
    // that no row is selected.
    const Int16 row = DGListViewGetSelected(dialId, kAccessoryList, 0);
    if (row < 1 || row > AccessoryCount(type)) return nullptr;
    return &type.accessories[row - 1];
}

// Covers both ends of the range and relies on the consecutive numbers in AccessoryDialogItem;
// kPiecesEdit to kPiecesText is items 9 and 10. Renumbering the items changes what a range covers.
void EnableItems(Int16 dialId, Int16 from, Int16 to, bool enable) {
    for (Int16 item = from; item <= to; ++item)
        enable ? DGEnableItem(dialId, item) : DGDisableItem(dialId, item);
}

// Both buttons are set, so the pair is right also where the dialog manager
// does not clear the other one of the group.
void SetIndividual(Int16 dialId, bool individual) {
    DGSetItemValLong(dialId, kIndividualRadio, individual ? 1 : 0);
    DGSetItemValLong(dialId, kMultiplyRadio, individual ? 0 : 1);
}

bool ByTwoPointsTicked(Int16 dialId) {
    return DGGetItemValLong(dialId, kByTwoPointsCheck) != 0;
}

// The row's items as "Multiply" leaves them: pieces only when counted.
void EnableRowItems(Int16 dialId) {
    DGEnableItem(dialId, kByTwoPointsCheck);
    EnableItems(dialId, kPiecesEdit, kPiecesText, !ByTwoPointsTicked(dialId));
    EnableItems(dialId, kTileStepEdit, kTileStepText, true);
}

// Sets the items to the defaults of the selected accessory, overwriting what the user had entered.
// Without a selection the items stay as they are.
void AccessoryChanged(Int16 dialId) {
    const AccessoryEntry* accessory = SelectedAccessory(dialId);
    if (accessory == nullptr) return;
    DGSetItemValLong(dialId, kPiecesEdit, accessory->defaultPieces);
    // An accessory that can't be counted starts with two points ticked. This has to precede
    // EnableRowItems, which reads the tick to decide whether the pieces can be edited.
    DGSetItemValLong(dialId, kByTwoPointsCheck, accessory->countAllowed != 0 ? 0 : 1);
    if (accessory->multiplyAllowed != 0) {
        SetIndividual(dialId, false);
        EnableRowItems(dialId);
        EnableItems(dialId, kIndividualRadio, kMultiplyRadio, true);
    } else {
        SetIndividual(dialId, true);
        // Items 6 to 12: both radio buttons, the two-points box, and the pieces and tile step with
        // their texts.
        EnableItems(dialId, kIndividualRadio, kTileStepText, false);
    }
    EnableItems(dialId, kPiecesEdit, kPiecesText, accessory->countAllowed != 0);
}

void Init(Int16 dialId) {
    const TileType& type = ObjectTileType();
    const GSResModule own = ACAPI_GetOwnResModule();
    // The rows must go in by table order without gaps, because SelectedAccessory derives the table
    // index from the row number. DG_LIST_BOTTOM then addresses the row just inserted.
    for (Int16 i = 0; i < AccessoryCount(type); ++i) {
        const AccessoryEntry& accessory = type.accessories[i];
        DGListViewInsertItem(dialId, kAccessoryList, DG_LIST_BOTTOM);
        DGListViewSetItemText(dialId, kAccessoryList, DG_LIST_BOTTOM,
                              CatalogueName(accessory.name, sizeof accessory.name));
        DGListViewSetItemImage(dialId, kAccessoryList, DG_LIST_BOTTOM, DG::Image(own, accessory.imageId));
    }
    SetIndividual(dialId, true);
    EnableItems(dialId, kByTwoPointsCheck, kTileStepText, false);
    DGListViewSelectItem(dialId, kAccessoryList, 1);
    // Called directly, so the items match row 1 whether or not the selection above sends a
    // message. For an empty list it does nothing, and the state set before it remains.
    AccessoryChanged(dialId);
}

void RadioChanged(Int16 dialId, Int16 item) {
    const bool set = DGGetItemValLong(dialId, item) != 0;
    // The value of the Multiply button has the opposite meaning: item 7 with value 1 gives
    // individual = false.
    const bool individual = item == kIndividualRadio ? set : !set;
    SetIndividual(dialId, individual);
    if (individual)
        EnableItems(dialId, kByTwoPointsCheck, kTileStepText, false);
    else
        EnableRowItems(dialId);
}

void Change(Int16 dialId, Int16 item) {
    switch (item) {
    case kAccessoryList:
        AccessoryChanged(dialId);
        break;
    case kIndividualRadio:
    case kMultiplyRadio:
        RadioChanged(dialId, item);
        break;
    case kByTwoPointsCheck:
        EnableItems(dialId, kPiecesEdit, kPiecesText, !ByTwoPointsTicked(dialId));
        break;
    default:
        break;
    }
}

// The first colour of the accessory's type: the last type of its code, the
// first type when none has it.
const char* MaterialOf(const AccessoryEntry& accessory) {
    // The loop runs on after a match, so a later type with the same code replaces an earlier one.
    Int32 found = 0;
    const Int32 count =
        accessoryTypeCount < kAccessoryTypeCapacity ? accessoryTypeCount : kAccessoryTypeCapacity;
    char code[kCodeSize];
    CopyField(accessory.code, sizeof accessory.code, code, sizeof code);
    for (Int32 k = 0; k < count; ++k)
        if (FieldEquals(accessoryTypes[k].code, sizeof accessoryTypes[k].code, code)) found = k;
    return accessoryTypes[found].colors[0].code;
}

void StoreChoice(Int16 dialId, const AccessoryEntry& accessory) {
    CopyField(accessory.code, sizeof accessory.code, accessoryCode, sizeof accessoryCode);
    const char* material = MaterialOf(accessory);
    CopyField(material, kCodeSize, accessoryMaterial, sizeof accessoryMaterial);
    accessoryIndividual = DGGetItemValLong(dialId, kIndividualRadio) != 0 ? 1 : 0;
    // Two points count only for a row. The box may still be ticked while disabled, as for an
    // individual piece of an accessory that can't be counted; 0 is stored then, and
    // PlaceChosenAccessory asks for one point.
    accessoryByTwoPoints = accessoryIndividual != 0 ? 0 : (ByTwoPointsTicked(dialId) ? 1 : 0);
    accessoryPieces = DGGetItemValLong(dialId, kPiecesEdit);
    accessoryTileStep = DGGetItemValLong(dialId, kTileStepEdit);
    // Makes RunModeDialog append this choice instead of filtering the existing accessories.
    placeNewAccessory = 1;
}

Int16 Click(Int16 dialId, Int16 item) {
    switch (item) {
    case kAccessoryOk: {
        const AccessoryEntry* accessory = SelectedAccessory(dialId);
        if (accessory == nullptr) return DG_CANCEL;
        StoreChoice(dialId, *accessory);
        return DG_OK;
    }
    case kAccessoryCancel:
        return DG_CANCEL;
    case kAccessoryList:
        // Picking a row is a click on the list in some dialog managers.
        AccessoryChanged(dialId);
        return 0;
    default:
        return 0;
    }
}

} // namespace

Int16 AccessoryDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData /*userData*/,
                              DGMessageData /*msgData*/) {
    switch (message) {
    case DG_MSG_INIT:
        Init(dialId);
        break;
    case DG_MSG_CHANGE:
        Change(dialId, item);
        break;
    case DG_MSG_CLICK:
        return Click(dialId, item);
    case DG_MSG_CLOSE:
        return item;
    default:
        break;
    }
    return 0;
}
