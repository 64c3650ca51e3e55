// Host calls on the library parts of the active libraries.
#include "Host.hpp"
#include "MemoConversion.hpp"
#include "MemoLedger.hpp"
#include "Standin.hpp"

#include <cstring>

namespace host {

namespace {

constexpr size_t kGuidTextLength = 38;

// The main and revision GUIDs of a unique-ID text; a text of the main GUID
// alone has a null revision.
bool SplitUniqueId(const std::string& text, GS::Guid* main, GS::Guid* revision) {
    // The main GUID takes characters 0 to 37, a hyphen stands at 38 and the revision starts at 39.
    // On failure the outputs may already be partly written, so callers use them only after true.
    if (text.size() < kGuidTextLength) return false;
    if (!GS::Guid::FromString(text.substr(0, kGuidTextLength), main)) return false;
    *revision = GS::NULLGuid;
    if (text.size() == kGuidTextLength) return true;
    if (text[kGuidTextLength] != '-') return false;
    return GS::Guid::FromString(text.substr(kGuidTextLength + 1), revision);
}

// Part indexes count from 1: with three parts, 1 to 3 give entries 0 to 2, and 0 or 4 gives null.
const LibPartRecord* PartAt(const Project& project, Int32 index) {
    if (index < 1 || static_cast<size_t>(index) > project.libParts.size()) return nullptr;
    return &project.libParts[static_cast<size_t>(index - 1)];
}

// Fills only the type, index, unique ID and name; other fields of the caller's record keep their
// values.
void Describe(const LibPartRecord& part, Int32 index, API_LibPart* record) {
    record->typeID = part.type;
    record->index = index;
    CHCopyC(part.uniqueId.c_str(), record->ownUnID, sizeof record->ownUnID);
    const GS::UniString name = GS::UniString::FromUtf8(part.name);
    // The name is cut to what fits, with one place kept for the terminating zero.
    const size_t n = std::min<size_t>(name.GetLength(), std::size(record->docu_UName) - 1);
    std::copy(name.ToUStr(), name.ToUStr() + n, record->docu_UName);
    record->docu_UName[n] = 0;
}

GSErrCode LibPartSearch(API_LibPart* ancestor, bool /*createIfMissing*/) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_LibPart_Search")) return fault;
    if (ancestor == nullptr) return APIERR_BADPARS;
    // The length is bounded by the field's size, so an ID that fills it without a terminating zero
    // is not read past its end.
    const std::string wanted(ancestor->ownUnID, strnlen(ancestor->ownUnID, sizeof ancestor->ownUnID));
    GS::Guid main, revision;
    if (!SplitUniqueId(wanted, &main, &revision)) return APIERR_BADPARS;
    const Project& project = Current().project();
    for (size_t i = 0; i < project.libParts.size(); ++i) {
        const LibPartRecord& part = project.libParts[i];
        GS::Guid partMain, partRevision;
        // A part whose own ID can't be split is passed over and doesn't fail the search.
        if (!SplitUniqueId(part.uniqueId, &partMain, &partRevision) || partMain != main) continue;
        // A wanted ID without a revision accepts any revision, so the first part in list order
        // with that main GUID is taken.
        if (!revision.IsNull() && partRevision != revision) continue;
        // The first match decides: an unreadable one ends the search, even if a readable part with
        // the same main GUID follows.
        if (part.unreadable) return APIERR_LIBPARTUNREADABLE;
        Describe(part, static_cast<Int32>(i + 1), ancestor);
        return NoError;
    }
    return APIERR_BADNAME;
}

GSErrCode LibPartGet(API_LibPart* libPart) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_LibPart_Get")) return fault;
    if (libPart == nullptr) return APIERR_BADPARS;
    const LibPartRecord* part = PartAt(Current().project(), libPart->index);
    if (part == nullptr) return APIERR_BADINDEX;
    if (part->unreadable) return APIERR_LIBPARTUNREADABLE;
    Describe(*part, libPart->index, libPart);
    return NoError;
}

GSErrCode LibPartGetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_LibPart_GetParams")) return fault;
    if (addPars == nullptr) return APIERR_BADPARS;
    // The old handle is dealt with and the pointer cleared before the index is checked, so every
    // later failure leaves the caller with null.
    FreeReplacedMemoParams(*addPars);
    *addPars = nullptr;
    const LibPartRecord* part = PartAt(Current().project(), libInd);
    if (part == nullptr) return APIERR_BADINDEX;
    if (part->unreadable) return APIERR_LIBPARTUNREADABLE;
    *addPars = ParametersToHandle(part->params);
    if (*addPars == nullptr) return APIERR_MEMFULL;
    // The sizes and the count are optional, and they are written only once the handle exists.
    if (a != nullptr) *a = part->a;
    if (b != nullptr) *b = part->b;
    if (addParNum != nullptr) *addParNum = static_cast<Int32>(part->params.size());
    return NoError;
}

GSErrCode DisposeAddParHdl(API_AddParType*** addPars) {
    if (addPars == nullptr) return APIERR_BADPARS;
    // The ledger has to hear of the handle first, because disposing sets the caller's pointer to
    // null.
    ForgetMemoParams(*addPars);
    DisposeParameterHandle(addPars);
    return NoError;
}

} // namespace

// Compares main GUIDs only, so revision and readability play no part. The result counts from 1,
// which leaves 0 free to mean not found.
Int32 Project::FindLibPart(const GS::Guid& mainGuid) const {
    for (size_t i = 0; i < libParts.size(); ++i) {
        GS::Guid main, revision;
        if (SplitUniqueId(libParts[i].uniqueId, &main, &revision) && main == mainGuid)
            return static_cast<Int32>(i + 1);
    }
    return 0;
}

void RegisterLibPartCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_LibPart_Search)>("ACAPI_LibPart_Search", LibPartSearch);
    registry.Add<decltype(&ACAPI_LibPart_Get)>("ACAPI_LibPart_Get", LibPartGet);
    registry.Add<decltype(&ACAPI_LibPart_GetParams)>("ACAPI_LibPart_GetParams", LibPartGetParams);
    registry.Add<decltype(&ACAPI_DisposeAddParHdl)>("ACAPI_DisposeAddParHdl", DisposeAddParHdl);
}

} // namespace host
