// The Cutting Loss dialog.
#include "CuttingLossDialog.hpp"
#include "CatalogueFixtures.hpp"
#include "StartingValues.hpp"

namespace {

using A = standin::DialogAction;

// The tests set the globals cuttingLoss and cuttingLossAuto, play a script of user actions through
// the dialog's handler, then compare the recorded items and the globals with what is expected.
class CuttingLossDialogTest : public catalogue_test::ProjectTest {
protected:
    // The script is queued before the dialog opens, because DGModalDialog returns only once the
    // dialog has ended. The result is the number of the item that ended it.
    Int16 Run(std::vector<A> actions) {
        standin::QueueDialogScript({kCuttingLossDialogId, std::move(actions)});
        return DGModalDialog(ACAPI_GetOwnResModule(), kCuttingLossDialogId, ACAPI_GetOwnResModule(),
                             CuttingLossDialog_Handler, -100);
    }
    // Items are numbered from 1, so item 1 is items[0]. The state is that of the latest run, so
    // Run must have been called before.
    const standin::ItemState& Item(Int16 number) const {
        return standin::DialogHistory().back().items[number - 1];
    }
};

TEST_F(CuttingLossDialogTest, TheFirstCommandOfALoadShowsTwoAndNoTick) {
    // These differ from the starting values, so the 2.0 and 0.0 checked below show that
    // SetLoadStartingValues replaced them.
    cuttingLoss = 1.7;
    cuttingLossAuto = 1;
    SetLoadStartingValues();
    EXPECT_EQ(Run({A(A::Click, 2)}), 2);
    EXPECT_EQ(Item(kCuttingLossFigure).value, 2.0);
    EXPECT_EQ(Item(kCuttingLossAutoBox).value, 0.0);
    EXPECT_TRUE(Item(kCuttingLossFigure).enabled);
    ExpectNothingLeaked();
}

TEST_F(CuttingLossDialogTest, AutomaticCuttingLossGreysTheFigure) {
    cuttingLoss = 1.5;
    cuttingLossAuto = 1;
    EXPECT_EQ(Run({A(A::Click, 2)}), 2);
    EXPECT_FALSE(Item(kCuttingLossFigure).enabled);
    EXPECT_EQ(Item(kCuttingLossFigure).value, 1.5);
    EXPECT_EQ(Run({A(A::SetValue, kCuttingLossFigure, 1.8)}), DG_CANCEL); // a disabled item ends the dialog
    EXPECT_NE(standin::TakeScriptError(), std::nullopt);
}

TEST_F(CuttingLossDialogTest, OkStoresTheFigureShownWithTheSwitch) {
    cuttingLoss = 2.0;
    cuttingLossAuto = 0;
    // The figure is entered before the tick, since the tick disables it and a script cannot act on
    // a disabled item.
    EXPECT_EQ(Run({A(A::SetValue, kCuttingLossFigure, 1.4), A(A::SetValue, kCuttingLossAutoBox, 1.0),
                   A(A::Click, kCuttingLossOk)}),
              kCuttingLossOk);
    EXPECT_FALSE(Item(kCuttingLossFigure).enabled);
    EXPECT_EQ(cuttingLoss, 1.4);
    EXPECT_EQ(cuttingLossAuto, 1);

    // Unticking enables the figure again; the edit holds its range itself.
    EXPECT_EQ(Run({A(A::SetValue, kCuttingLossAutoBox, 0.0), A(A::SetValue, kCuttingLossFigure, 9.0),
                   A(A::Click, kCuttingLossOk)}),
              kCuttingLossOk);
    // 9.0 lies above the edit's range, so OK stores the upper limit, 2.3.
    EXPECT_EQ(cuttingLoss, 2.3);
    EXPECT_EQ(cuttingLossAuto, 0);
}

TEST_F(CuttingLossDialogTest, CancelAfterChangesKeepsBothValues) {
    cuttingLoss = 1.9;
    cuttingLossAuto = 0;
    EXPECT_EQ(
        Run({A(A::SetValue, kCuttingLossFigure, 1.2), A(A::SetValue, kCuttingLossAutoBox, 1.0), A(A::Close)}),
        2);
    EXPECT_EQ(cuttingLoss, 1.9);
    EXPECT_EQ(cuttingLossAuto, 0);
}

} // namespace
