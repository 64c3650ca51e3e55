/*
 * Lets the user mark which placed accessories to keep. On opening, the handler fills one list row
 * per code in placedAccessoryCodes, each with the keep icon. A click on an icon swaps it, and OK
 * turns the icons into accessoryKeepFlags. Until then the icon itself is the only record of a
 * row's choice, so leaving by another way changes no flag. Row r of the list stands for entry r -
 * 1 of both the codes and the flags.
 */
#include "DeleteAccessoriesDialog.hpp"

#include "AccessoryState.hpp"
#include "CatalogueText.hpp"
#include "PackedLists.hpp"

#include <cstring>

namespace {

constexpr Int16 kIconTab = 1;
constexpr Int16 kNameTab = 2;
constexpr Int16 kListWidth = 250; // the list item's width in the dialog
constexpr Int16 kRowHeight = 15;
constexpr Int16 kIconJustification = 0x100;
constexpr Int16 kTruncation = 0x1000;

// Where a click hits the keep icon within a row.
constexpr Int16 kIconLeft = 5;
constexpr Int16 kIconRight = 17;
constexpr Int16 kIconTop = 1;
constexpr Int16 kIconBottom = 13;

// Filling the list, checking clicks and storing flags all use this clamped count, so they agree on
// the rows even when placedAccessoryCount is negative or above kMaxAccessories.
Int32 RowCount() {
    if (placedAccessoryCount < 0) return 0;
    return placedAccessoryCount < kMaxAccessories ? placedAccessoryCount : kMaxAccessories;
}

void SetTabs(Int16 dialId) {
    DGListTabData tabs[2];
    tabs[0].begPos = 0;
    tabs[0].endPos = 23;
    tabs[0].justFlag = kIconJustification;
    tabs[0].truncFlag = kTruncation;
    tabs[1].begPos = 24;
    tabs[1].endPos = kListWidth;
    tabs[1].justFlag = 0;
    tabs[1].truncFlag = kTruncation;
    DGListSetTabData(dialId, kKeepList, 2, tabs);
    DGListSetItemHeight(dialId, kKeepList, kRowHeight);
}

// The names of every accessory of the object's tile type with this code,
// joined with nothing between them.
GS::UniString NamesOfCode(const char* code) {
    // An index outside the table falls back to tile type 0, which keeps the access below in
    // bounds.
    const Int16 t = accessoryTileType >= 0 && accessoryTileType < kTileTypeCapacity ? accessoryTileType : 0;
    const TileType& type = tileTypes[t];
    const Int16 count = type.accessoryCount < 0                    ? 0
                        : type.accessoryCount < kAccessoryCapacity ? type.accessoryCount
                                                                   : kAccessoryCapacity;
    GS::UniString names;
    for (Int16 i = 0; i < count; ++i) {
        const AccessoryEntry& accessory = type.accessories[i];
        if (FieldEquals(accessory.code, sizeof accessory.code, code))
            names.Append(CatalogueName(accessory.name, sizeof accessory.name));
    }
    return names;
}

void SetKeepIcon(Int16 dialId, Int16 row, GSResID icon) {
    DGListSetTabItemIcon(dialId, kKeepList, row, kIconTab, DG::Icon(DG_OWN_RESMODULE, icon));
}

void Init(Int16 dialId) {
    SetTabs(dialId);
    for (Int32 i = 0; i < RowCount(); ++i) {
        const Int16 row = static_cast<Int16>(i + 1);
        DGListInsertItem(dialId, kKeepList, DG_LIST_BOTTOM);
        SetKeepIcon(dialId, row, kKeepIcon);
        // The row's text is set once here; later clicks change only the icon tab.
        DGListSetTabItemText(dialId, kKeepList, row, kNameTab,
                             NamesOfCode(PackedListString(placedAccessoryCodes, i)));
    }
}

// Both edges count, so the hit area is 13 by 13: x from 5 to 17 and y from 1 to 13.
bool OnIcon(const DGListClickData& click) {
    return click.x >= kIconLeft && click.x <= kIconRight && click.y >= kIconTop && click.y <= kIconBottom;
}

void ListClicked(Int16 dialId, DGMessageData msgData) {
    const auto* click = reinterpret_cast<const DGListClickData*>(msgData);
    if (click == nullptr) return;
    DBPrintf("DialKieg_Handler: x=%i, y=%i \n", click->x, click->y);
    // Rows count from 1: with three accessories only rows 1 to 3 pass, and a click below the last
    // row is ignored.
    if (!OnIcon(*click) || click->row < 1 || click->row > RowCount()) return;
    const Int16 icon = GetListRowIconId(dialId, click->row);
    DBPrintf("DialKieg_Handler: listitem=%i, iconid=%i \n", click->row, icon);
    // Any icon other than the keep icon turns into the keep icon.
    SetKeepIcon(dialId, click->row, icon == kKeepIcon ? kDeleteIcon : kKeepIcon);
}

void StoreKeepFlags(Int16 dialId) {
    placeNewAccessory = 0;
    // Clearing the whole array first leaves 0 in the entries behind the last row, so no flag of an
    // earlier run survives.
    std::memset(accessoryKeepFlags, 0, sizeof accessoryKeepFlags);
    for (Int32 i = 0; i < RowCount(); ++i)
        accessoryKeepFlags[i] = GetListRowIconId(dialId, static_cast<Int16>(i + 1)) == kKeepIcon ? 1 : 0;
}

} // namespace

Int16 DialKieg_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData /*userData*/,
                       DGMessageData msgData) {
    switch (message) {
    case DG_MSG_INIT:
        Init(dialId);
        break;
    case DG_MSG_CLICK:
        if (item == kKeepList) ListClicked(dialId, msgData);
        // The flags are taken from the list's icons, so this has to run while the dialog still
        // exists.
        if (item == kDeleteOk) StoreKeepFlags(dialId);
        return item;
    case DG_MSG_CLOSE:
        return item;
    default:
        break;
    }
    return 0;
}

Int16 GetListRowIconId(Int16 dialId, Int16 row) {
    return static_cast<Int16>(DGListGetTabItemIcon(dialId, kKeepList, row, kIconTab).GetId());
}
