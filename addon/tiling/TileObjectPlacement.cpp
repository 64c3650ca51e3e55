/*
 * Carries a tile object from its library part to the created element. PrepareTileObject must run
 * first, as it fills the element and memo with defaults that would overwrite earlier settings;
 * position and parameters follow, then CreateTileObject. After a successful preparation the caller
 * owns the memo and disposes of it. The parameter helpers also work on the memo of an object
 * already placed.
 */
#include "TileObjectPlacement.hpp"

#include "AddOnFiles.hpp"
#include "Messages.hpp"
#include "ShellState.hpp"
#include "TileSettings.hpp"

#include <cstring>

namespace {

constexpr Int16 kMsgMissingLibrary = 9;

// Takes the part's own parameter list in place of the tool's.
GSErrCode ReadPartParameters(Int32 libInd, API_ElementMemo& memo) {
    // The call demands these three, but only the list itself is kept.
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    API_AddParType** params = nullptr;
    const GSErrCode err = ACAPI_LibPart_GetParams(libInd, &a, &b, &count, &params);
    if (err != NoError) {
        if (params != nullptr) ACAPI_DisposeAddParHdl(&params);
        return err;
    }
    // The old list goes only once the new one is in hand, so a failed read leaves the memo whole.
    // Without this release the tool's list would leak.
    if (memo.params != nullptr) ACAPI_DisposeAddParHdl(&memo.params);
    memo.params = params;
    return NoError;
}

} // namespace

bool PrepareTileObject(const char* uniqueId, const TilePlacementMessages& messages, API_Element& element,
                       API_ElementMemo& memo) {
    API_LibPart libPart{};
    libPart.typeID = APILib_ObjectID;
    CHCopyC(uniqueId, libPart.ownUnID, sizeof libPart.ownUnID);
    // Loaded before the search, which has to find the part among the loaded libraries.
    if (LoadAddOnLibrary() != NoError) {
        ReportMessage(GetMessageText(kMsgMissingLibrary));
        return false;
    }
    GSErrCode err = ACAPI_LibPart_Search(&libPart, false);
    if (err != NoError) {
        AlertError(GetMessageText(messages.search), err);
        return false;
    }
    element.header.typeID = API_ObjectID;
    err = ACAPI_Element_GetDefaults(&element, &memo);
    if (err == NoError) err = ReadPartParameters(libPart.index, memo);
    // Covers both calls above: whichever failed, the memo may already hold handles. The earlier
    // returns come before the memo is filled.
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        AlertError(GetMessageText(messages.defaults), err);
        return false;
    }
    // Set after the defaults were read, since those bring the tool's own library part.
    element.object.libInd = libPart.index;
    return true;
}

void SetTileObjectPlacement(API_Element& element, double x, double y, double level, double angle) {
    element.object.angle = angle;
    element.object.reflected = false;
    element.object.pos.x = x;
    element.object.pos.y = y;
    element.object.level = level;
    element.object.useXYFixSize = true;
}

GSSize ParameterCount(const API_ElementMemo& memo) {
    if (memo.params == nullptr) return 0;
    return BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)) /
           static_cast<GSSize>(sizeof(API_AddParType));
}

bool ParameterNameIs(const API_AddParType& par, const char* name) {
    // Bounded by the field, so a name that fills it without a terminator is not read past its end.
    return std::strncmp(par.name, name, sizeof par.name) == 0;
}

void WriteNumber(API_AddParType& par, double value) {
    // Counts and flags are stored as doubles too; text and arrays have their own writers.
    par.real = value;
}

void WriteText(API_AddParType& par, const char* text, size_t fieldSize) {
    // strnlen stops at the field's end when the text has no terminator. The target size is given
    // in characters, not bytes.
    CHANSI2Unicode(text, static_cast<Int32>(strnlen(text, fieldSize)), par.uStr,
                   static_cast<Int32>(sizeof par.uStr / sizeof par.uStr[0]), CC_Default);
}

double* ResizeNumberArray(API_AddParType& par, Int32 dim1, Int32 dim2) {
    // Converted before multiplying, so the product isn't formed in Int32. Five rows of two take 80
    // bytes.
    const GSSize size =
        static_cast<GSSize>(dim1) * static_cast<GSSize>(dim2) * static_cast<GSSize>(sizeof(double));
    if (par.array == nullptr) {
        par.array = BMAllocateHandle(size, ALLCL);
        if (par.array == nullptr) return nullptr;
    } else if (BMReallocHandle(par.array, size, ALLCL) == nullptr) {
        return nullptr;
    }
    // Changed only after the memory is there, so a failure never leaves dimensions larger than the
    // array. The returned pointer holds until the handle is resized or released.
    par.dim1 = dim1;
    par.dim2 = dim2;
    return reinterpret_cast<double*>(*par.array);
}

GSErrCode CreateTileObject(API_Element& element, API_ElementMemo& memo, const char* elementId) {
    element.header.layer = tileSettings.layer;
    element.header.floorInd = activeStory;
    // The host copies the text; it only has to outlive the call.
    GS::UniString idText(elementId, CC_Default);
    memo.elemInfoString = &idText;
    const GSErrCode err = ACAPI_Element_Create(&element, &memo);
    // idText dies with this function, so the memo must not keep its address for the caller's
    // disposal.
    memo.elemInfoString = nullptr;
    return err;
}

void RunParameterScript(const API_Guid& guid) {
    // Only the GUID identifies the object here, and the script's result is not passed on.
    API_Elem_Head head{};
    head.guid = guid;
    UInt32 mode = APIRunGDLPar_Placed;
    ACAPI_Goodies(APIAny_RunGDLParScriptID, &head, &mode);
}
