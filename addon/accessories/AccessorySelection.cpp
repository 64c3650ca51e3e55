/*
 * Checks that the selection holds exactly one rooftile object and records its guid for the
 * commands that follow. An unreadable selection is reported to the user, an empty one is refused
 * silently.
 */
#include "AccessorySelection.hpp"

#include "AccessoryState.hpp"
#include "Messages.hpp"
#include "RooftileSelection.hpp"

namespace {

constexpr Int16 kMsgSelectionRead = 41;

} // namespace

bool ProperSelection() {
    GS::Array<API_Neig> neigs;
    const GSErrCode err = ReadSelectedElements(&neigs);
    if (err != NoError) {
        AlertError(GetMessageText(kMsgSelectionRead), err);
        return false;
    }
    if (neigs.IsEmpty()) return false;
    GS::Array<API_Guid> rooftiles;
    const GSErrCode scanErr = CollectRooftileObjects(neigs, &rooftiles);
    // Also a refused selection leaves the last rooftile object it met.
    if (!rooftiles.IsEmpty()) accessoryRoofGuid = rooftiles[rooftiles.GetSize() - 1];
    // Other elements may be selected too, provided that the scan reports no error.
    return scanErr == NoError && rooftiles.GetSize() == 1;
}
