// The host's dialog manager as the add-on sees it: modal dialogs and modeless
// palettes built from resources, their items, lists and pop-ups, icons and alerts.
#pragma once

#include "GSRoot.hpp"

typedef intptr_t DGUserData;
typedef intptr_t DGMessageData;
typedef Int16 (*DGDialCallBack)(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                                DGMessageData msgData);

enum DGMessage : Int16 {
    DG_MSG_INIT = 1,
    DG_MSG_CLOSE = 3,
    DG_MSG_CLICK = 4,
    DG_MSG_CHANGE = 6,
    DG_MSG_TRACK = 7,
};

// The message data of a click in a list box: the row (from 1) and the
// position within it, from its top left corner.
struct DGListClickData {
    Int16 row = 0;
    Int16 x = 0;
    Int16 y = 0;
};

// The item number that a palette's close box reports.
constexpr Int16 DG_CLOSEBOX = -1;
// What a modal dialog closed by its OK or Cancel button returns.
constexpr Int16 DG_OK = 1;
constexpr Int16 DG_CANCEL = 2;

// Positions in pop-ups and lists count from 1.
constexpr Int16 DG_LIST_TOP = 1;
constexpr Int16 DG_LIST_BOTTOM = -1; // insert at the end
constexpr Int16 DG_ALL_ITEMS = 0;    // delete every entry

// Alert kinds.
constexpr Int16 DG_ERROR = -1;
constexpr Int16 DG_QUESTION = -2;

// The dialog manager's own icons (resource module -4).
constexpr GSResModule DG_OWN_RESMODULE = -4;
constexpr GSResID DG_ICON_TICK = -3;
constexpr GSResID DG_ICON_NOTICK = -4;

namespace DG {

class Icon {
public:
    Icon() = default;
    Icon(GSResModule module, GSResID id) : module(module), id(id) {}
    GSResModule GetModule() const { return module; }
    GSResID GetId() const { return id; }
    bool IsEmpty() const { return id == 0; }
    bool operator==(const Icon& other) const { return module == other.module && id == other.id; }

private:
    GSResModule module = 0;
    GSResID id = 0;
};

class Image {
public:
    Image() = default;
    Image(GSResModule module, GSResID id) : module(module), id(id) {}
    GSResModule GetModule() const { return module; }
    GSResID GetId() const { return id; }
    bool IsEmpty() const { return id == 0; }

private:
    GSResModule module = 0;
    GSResID id = 0;
};

} // namespace DG

// Runs the dialog modally; returns the value with which the handler closed it.
Int16 DGModalDialog(GSResModule dialModule, GSResID dialId, GSResModule iconModule, DGDialCallBack handler,
                    DGUserData userData);
// Opens a modeless palette; returns its dialog id, 0 when it could not open.
Int16 DGModelessInit(GSResModule dialModule, GSResID dialId, GSResModule iconModule, DGDialCallBack handler,
                     DGUserData userData);
void DGModelessClose(Int16 dialId);
bool DGIsDialogOpen(Int16 dialId);

void DGSetItemText(Int16 dialId, Int16 item, const GS::UniString& text);
GS::UniString DGGetItemText(Int16 dialId, Int16 item);
void DGSetItemValLong(Int16 dialId, Int16 item, Int32 value);
Int32 DGGetItemValLong(Int16 dialId, Int16 item);
void DGSetItemValDouble(Int16 dialId, Int16 item, double value);
double DGGetItemValDouble(Int16 dialId, Int16 item);
void DGSetItemMinDouble(Int16 dialId, Int16 item, double value);
void DGSetItemMaxDouble(Int16 dialId, Int16 item, double value);
void DGSetItemMinLong(Int16 dialId, Int16 item, Int32 value);
void DGSetItemMaxLong(Int16 dialId, Int16 item, Int32 value);
void DGEnableItem(Int16 dialId, Int16 item);
void DGDisableItem(Int16 dialId, Int16 item);
bool DGIsItemEnabled(Int16 dialId, Int16 item);
void DGShowItem(Int16 dialId, Int16 item);
void DGHideItem(Int16 dialId, Int16 item);
void DGSetItemIcon(Int16 dialId, Int16 item, const DG::Icon& icon);
void DGSetItemImage(Int16 dialId, Int16 item, const DG::Image& image);
// Did the user change the item since the dialog opened or since the last reset.
bool DGModified(Int16 dialId, Int16 item);
void DGResetModified(Int16 dialId, Int16 item);

void DGPopUpInsertItem(Int16 dialId, Int16 item, Int16 pos);
void DGPopUpSetItemText(Int16 dialId, Int16 item, Int16 pos, const GS::UniString& text);
GS::UniString DGPopUpGetItemText(Int16 dialId, Int16 item, Int16 pos);
void DGPopUpSetItemIcon(Int16 dialId, Int16 item, Int16 pos, const DG::Icon& icon);
void DGPopUpSelectItem(Int16 dialId, Int16 item, Int16 pos);
Int16 DGPopUpGetSelected(Int16 dialId, Int16 item);
Int16 DGPopUpGetItemCount(Int16 dialId, Int16 item);
void DGPopUpDeleteItem(Int16 dialId, Int16 item, Int16 pos);

void DGListViewInsertItem(Int16 dialId, Int16 item, Int16 pos);
void DGListViewSetItemText(Int16 dialId, Int16 item, Int16 pos, const GS::UniString& text);
GS::UniString DGListViewGetItemText(Int16 dialId, Int16 item, Int16 pos);
void DGListViewSetItemImage(Int16 dialId, Int16 item, Int16 pos, const DG::Image& image);
void DGListViewSelectItem(Int16 dialId, Int16 item, Int16 pos);
Int16 DGListViewGetSelected(Int16 dialId, Int16 item, Int16 afterPos);
Int16 DGListViewGetItemCount(Int16 dialId, Int16 item);
void DGListViewDeleteItem(Int16 dialId, Int16 item, Int16 pos);

struct DGListTabData {
    Int16 begPos = 0;
    Int16 endPos = 0;
    Int16 justFlag = 0;
    Int16 truncFlag = 0;
    bool hasSeparator = false;
    bool disabled = false;
};

void DGListInsertItem(Int16 dialId, Int16 item, Int16 pos);
void DGListSetItemText(Int16 dialId, Int16 item, Int16 pos, const GS::UniString& text);
// Tab texts count tabs from 1.
void DGListSetTabItemText(Int16 dialId, Int16 item, Int16 pos, Int16 tab, const GS::UniString& text);
GS::UniString DGListGetTabItemText(Int16 dialId, Int16 item, Int16 pos, Int16 tab);
void DGListSetTabData(Int16 dialId, Int16 item, Int16 tabCount, const DGListTabData* tabs);
void DGListSetTabItemIcon(Int16 dialId, Int16 item, Int16 pos, Int16 tab, const DG::Icon& icon);
DG::Icon DGListGetTabItemIcon(Int16 dialId, Int16 item, Int16 pos, Int16 tab);
void DGListSetItemHeight(Int16 dialId, Int16 item, Int16 height);
void DGListSelectItem(Int16 dialId, Int16 item, Int16 pos);
Int16 DGListGetSelected(Int16 dialId, Int16 item, Int16 afterPos);
Int16 DGListGetItemCount(Int16 dialId, Int16 item);
void DGListDeleteItem(Int16 dialId, Int16 item, Int16 pos);

// Shows an alert; returns the button pressed, 1 for the first.
Int16 DGAlert(Int16 kind, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1, const GS::UniString& button2,
              const GS::UniString& button3);
