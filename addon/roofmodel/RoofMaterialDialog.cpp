// Dialog 32510: the roof's top surface can't be told apart by its material.
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "RoofExtractionSteps.hpp"

#include <cstdio>
#include <cstring>

namespace {

// The two button numbers are also the dialog's results: the handler returns the clicked item and
// RunRoofMaterialDialog compares it.
constexpr Int16 kItemDefectiveSelection = 1;
constexpr Int16 kItemInterrupt = 2;
constexpr Int16 kItemMessage = 3;
constexpr size_t kIdTextSize = 256;

// Message 51 with the ID text in place of its "%s"; the ID text never acts as a format.
void FormatPlainMessage(const char* idText, char* out, size_t outSize) {
    const char* format = GetMessageText(kMsgPlainNotRight);
    const char* slot = std::strstr(format, "%s");
    if (slot == nullptr) {
        // Without a slot the message is shown as it stands and the ID text is left out.
        CHCopyC(format, out, outSize);
        return;
    }
    // The precision limits the first part to the text before the slot, and slot + 2 skips the
    // "%s": for "Roof %s!" and ID "A1", 5 characters, then "A1", then "!".
    std::snprintf(out, outSize, "%.*s%s%s", static_cast<int>(slot - format), format, idText, slot + 2);
}

void ElementIdText(const API_Element& roof, char* idText, size_t size) {
    // Leaves an empty text if the ID can't be read, so the message can still be formed.
    idText[0] = '\0';
#if VARDEL_HOST_VERSION == 18
    CHUnicode2ANSI(roof.roof.elemIDText, -1, idText, static_cast<Int32>(size), CC_Default);
#else
    GS::UniString text;
    API_Guid guid = roof.header.guid;
    if (ACAPI_Database(APIDb_GetElementInfoStringID, &guid, &text) == NoError)
        CHUnicode2ANSI(text.ToUStr(), -1, idText, static_cast<Int32>(size), CC_Default);
#endif
}

// Deselects everything and selects the roof alone.
GSErrCode SelectDefectiveRoof(const API_Guid& roofGuid) {
    API_Neig** buffer = AllocateArray<API_Neig>(1);
    // Checked before the selection is touched, so a failed allocation leaves the user's selection
    // as it was.
    if (buffer == nullptr) return APIERR_MEMFULL;
    (*buffer)[0].neigID = APINeig_Roof;
    (*buffer)[0].guid = roofGuid;
    GS::Array<API_Neig> none;
    ACAPI_Selection_Select(none, false);
    GS::Array<API_Neig> roof;
    roof.Push((*buffer)[0]);
    ACAPI_Selection_Select(roof, true);
    FreeArray(buffer);
    return NoError;
}

} // namespace

Int16 RoofMaterialDialog_Handler(Int16 message, Int16 dialId, Int16 item, DGUserData userData,
                                 DGMessageData /*msgData*/) {
    switch (message) {
    case DG_MSG_INIT: {
        char text[512];
        // The pointer is to the ID buffer on RunRoofMaterialDialog's stack, which outlives the
        // modal dialog.
        FormatPlainMessage(reinterpret_cast<const char*>(userData), text, sizeof text);
        DGSetItemText(dialId, kItemMessage, GS::UniString(text, CC_Default));
        return 0;
    }
    case DG_MSG_CLICK:
        // Returning 0 keeps the dialog open, so only the two buttons end it.
        return item == kItemDefectiveSelection || item == kItemInterrupt ? item : 0;
    default:
        return 0;
    }
}

GSErrCode RunRoofMaterialDialog(const API_Element& roof, RoofSurfaceMemo& memo) {
    if (memo.surfacesChanged) {
        // The restore takes work lists, but no polygon is being read at this point, so it gets
        // empty ones.
        PolygonPoints none{};
        RestoreRoofMaterials(roof.header.guid, memo, none, false);
        // The memo belongs to the caller; clearing the flag records that the roof is already back.
        memo.surfacesChanged = false;
    }
    char idText[kIdTextSize];
    ElementIdText(roof, idText, sizeof idText);
    const Int16 result =
        DGModalDialog(ACAPI_GetOwnResModule(), kRoofMaterialDialogId, ACAPI_GetOwnResModule(),
                      RoofMaterialDialog_Handler, reinterpret_cast<DGUserData>(idText));
    // Both buttons end the tiling with an error code; the first also selects the roof, and a lack
    // of memory there changes the code.
    if (result == kItemDefectiveSelection && SelectDefectiveRoof(roof.header.guid) != NoError)
        return APIERR_MEMFULL;
    return APIERR_GENERAL;
}
