/*
 * Shows the cutting-loss figure with its automatic switch and stores both when OK is clicked. The
 * two settings are read at initialisation and written at OK; in between, the values live in the
 * dialog's items, so leaving another way changes nothing.
 */
#include "CuttingLossDialog.hpp"
#include "TileSettings.hpp"

namespace {

// The figure is greyed while the rooftile objects work it out themselves.
void EnableFigure(Int16 dialId, bool automatic) {
    if (automatic)
        DGDisableItem(dialId, kCuttingLossFigure);
    else
        DGEnableItem(dialId, kCuttingLossFigure);
}

} // namespace

Int16 CuttingLossDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData /*userData*/,
                                DGMessageData /*msgData*/) {
    switch (message) {
    case DG_MSG_INIT:
        DGSetItemValDouble(dialId, kCuttingLossFigure, cuttingLoss);
        DGSetItemValLong(dialId, kCuttingLossAutoBox, cuttingLossAuto);
        // The items were just filled from the settings, so the setting itself decides whether the
        // figure starts greyed.
        if (cuttingLossAuto == 1) DGDisableItem(dialId, kCuttingLossFigure);
        return 0;
    case DG_MSG_CHANGE:
        // The box has already changed when this message arrives, so its new value is read from the
        // item; cuttingLossAuto still holds the old one.
        if (item == kCuttingLossAutoBox)
            EnableFigure(dialId, DGGetItemValLong(dialId, kCuttingLossAutoBox) == 1);
        return 0;
    case DG_MSG_CLICK:
        if (item == kCuttingLossOk) {
            // The figure is stored even while greyed, so it is still there when automatic working
            // is switched off later.
            cuttingLoss = DGGetItemValDouble(dialId, kCuttingLossFigure);
            cuttingLossAuto = DGGetItemValLong(dialId, kCuttingLossAutoBox);
        }
        return item;
    case DG_MSG_CLOSE:
        return item;
    default:
        return 0;
    }
}
