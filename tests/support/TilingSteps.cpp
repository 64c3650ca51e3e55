/*
 * Brings a host project to the point where a tiling can be run. ChooseTileSettings empties the
 * selection before it runs the menu command, so SelectAll has to come after it, not before.
 */
#include "TilingSteps.hpp"

#include "AddOnRunner.hpp"
#include "MemoConversion.hpp"
#include "Standin.hpp"

namespace testing_support {

void SelectAll(host::Project& project) {
    project.selection.clear();
    for (const host::ElementRecord& record : project.elements)
        project.selection.push_back(
            API_Neig{host::NeigOfType(record.element.header.typeID), record.element.header.guid});
}

void ChooseTileSettings(host::Host& host) {
    constexpr GSResID kPlaceRooftileMenu = 32500;
    constexpr GSResID kRooftileDialog = 32504;
    host.project().selection.clear();
    // The script is queued first because the menu command opens the dialog and plays it at once.
    standin::QueueDialogScript({kRooftileDialog,
                                {standin::DialogAction(standin::DialogAction::SelectRow, 19, 0.0, "", 2),
                                 standin::DialogAction(standin::DialogAction::Click, 1)}});
    host::RunMenuCommand(host, kPlaceRooftileMenu);
    host.reportWindow().clear();
}

} // namespace testing_support
