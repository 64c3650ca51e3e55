/*
 * Walks through the selection and copies the parameters of each tile object found into the
 * settings. For every object, getCserep fetches the element, takes its layer, has KindOfObject
 * identify its library part and lets CopyParameters go through its parameter list. Objects are
 * read in selection order into the same settings, so where several carry a parameter, the last
 * one's value stays.
 */
#include "TileObjectReader.hpp"
#include "Messages.hpp"
#include "TileLibraryParts.hpp"

#include <cmath>
#include <cstring>

namespace {

constexpr Int16 kElementGetFailedMessage = 24;

bool NameIs(const API_AddParType& par, const char* name) {
    // The comparison is bounded by the size of the name field, so a name that fills it without a
    // NUL isn't read past its end.
    return std::strncmp(par.name, name, sizeof par.name) == 0;
}

void CopyText(const API_AddParType& par, char* field, Int32 fieldSize) {
    // The source length is given in characters, not bytes, hence the division; fieldSize limits
    // what is written to the field.
    CHUnicode2ANSI(par.uStr, static_cast<Int32>(sizeof par.uStr / sizeof par.uStr[0]), field, fieldSize,
                   CC_Default);
}

// Truncated toward zero; values beyond the range stop at its ends, NaN gives 0.
Int32 TruncateInRange(double value, double low, double high) {
    // NaN fails every comparison and would pass the range limits below unchanged, and converting
    // it to an integer is undefined, so it is caught first.
    if (std::isnan(value)) return 0;
    // The value is limited before the cast because converting an out-of-range double is undefined
    // too. For the 16-bit range 40000.0 gives 32767, 2.9 gives 2 and -2.9 gives -2.
    return static_cast<Int32>(std::trunc(value < low ? low : value > high ? high : value));
}

Int32 TruncateToInt16(double value) {
    return TruncateInRange(value, -32768.0, 32767.0);
}
Int32 TruncateToInt32(double value) {
    // Both ends of the 32-bit range are exact as doubles, so the limited value always fits the
    // cast.
    return TruncateInRange(value, -2147483648.0, 2147483647.0);
}

// Copies a parameter that this kind of object carries into its field.
void CopyParameter(const API_AddParType& par, TileObjectKind kind, TileSettings& settings) {
    const bool topRidge = kind == kTopRidgeObject;
    const bool rooftile = kind == kRooftileObject;
    // A name tested without a kind is taken from both kinds of object. The others are taken from
    // one kind only, so a rooftile can't overwrite the ridge fields, nor a top ridge the tile's
    // colour and sizes.
    if (NameIs(par, "fam"))
        CopyText(par, settings.fam, sizeof settings.fam);
    else if (rooftile && NameIs(par, "color"))
        CopyText(par, settings.color, sizeof settings.color);
    else if (topRidge && NameIs(par, "gcolor"))
        CopyText(par, settings.gcolor, sizeof settings.gcolor);
    else if (rooftile && NameIs(par, "mat_pan"))
        CopyText(par, settings.mat_pan, sizeof settings.mat_pan);
    else if (topRidge && NameIs(par, "gcstyp"))
        CopyText(par, settings.gcstyp, sizeof settings.gcstyp);
    else if (NameIs(par, "typ"))
        CopyText(par, settings.typ, sizeof settings.typ);
    else if (topRidge && NameIs(par, "folia"))
        CopyText(par, settings.folia, sizeof settings.folia);
    else if (topRidge && NameIs(par, "hofogas"))
        CopyText(par, settings.hofogas, sizeof settings.hofogas);
    else if (NameIs(par, "pen1"))
        settings.pen1 = TruncateToInt16(par.real);
    else if (rooftile && NameIs(par, "pan"))
        settings.pan = TruncateToInt32(par.real);
    else if (rooftile && NameIs(par, "tile_x"))
        settings.tile_x = par.real;
    else if (rooftile && NameIs(par, "tile_y"))
        settings.tile_y = par.real;
    else if (NameIs(par, "ratart"))
        settings.ratart = par.real;
}

// Copies the parameters of the object's memo; a memo that can't be read copies nothing.
void CopyParameters(const API_Guid& guid, TileObjectKind kind, TileSettings& settings) {
    // Zeroed so that its handles are null if the call fails, since the memo is disposed of on
    // every path.
    API_ElementMemo memo{};
    if (ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_All) == NoError && memo.params != nullptr) {
        // The memo carries no count; the number of parameters is the handle's size in bytes
        // divided by the size of one entry.
        const GSSize count = BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)) /
                             static_cast<GSSize>(sizeof(API_AddParType));
        for (GSSize i = 0; i < count; ++i)
            CopyParameter((*memo.params)[i], kind, settings);
    }
    // Stands outside the condition because a memo may hold other handles even when params is null.
    ACAPI_DisposeElemMemoHdls(&memo);
}

TileObjectKind KindOfObject(const API_Element& element) {
    API_LibPart libPart{};
    libPart.index = element.object.libInd;
    // An object whose library part can't be read counts as no tile object and is passed over.
    if (ACAPI_LibPart_Get(&libPart) != NoError) return kNoTileObject;
    return TileObjectKindOf(libPart.ownUnID);
}

bool IsObject(const API_Neig& neig) {
    API_ElemTypeID type = API_ZombieElemID;
    API_NeigID neigID = neig.neigID;
    return ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type) == NoError && type == API_ObjectID;
}

} // namespace

int getCserep(TileSettings& settings) {
    API_SelectionInfo info{};
    GS::Array<API_Neig> neigs;
    if (ACAPI_Selection_Get(&info, &neigs, true) != NoError || info.typeID != API_SelElems) return 0;
    int result = 0;
    for (const API_Neig& neig : neigs) {
        if (!IsObject(neig)) continue;
        API_Element element{};
        element.header.guid = neig.guid;
        const GSErrCode err = ACAPI_Element_Get(&element);
        if (err != NoError) {
            AlertError(GetMessageText(kElementGetFailedMessage), err);
            // Unlike an object of another kind, a failed read ends the whole run, and the result
            // is 0 even if earlier objects were read.
            return 0;
        }
        settings.layer = static_cast<Int16>(element.header.layer);
        const TileObjectKind kind = KindOfObject(element);
        if (kind == kNoTileObject) continue;
        CopyParameters(element.header.guid, kind, settings);
        result = 1;
    }
    return result;
}
