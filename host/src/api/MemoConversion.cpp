/*
 * Converts between the host's element records, which hold vectors and strings, and the add-on's
 * memos, which hold handles of packed records. WriteMemoFrom and ReadMemoInto work in opposite
 * directions and share the parameter converters and the rule that coordinates start at index 1.
 * Handles made here belong to whoever receives the memo until DisposeMemo or
 * DisposeParameterHandle frees them. ApplyMaskedChange stands apart: it merges one element into
 * another byte by byte.
 */
#include "MemoConversion.hpp"

#include <cstring>
#include <utility>

namespace host {

namespace {

template <class T> GSHandle HandleOf(const std::vector<T>& values) {
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(values.size() * sizeof(T)), ALLCL);
    // An empty list still gets a handle, of size 0, so callers can take null to mean that the
    // allocation failed.
    if (handle != nullptr && !values.empty()) std::memcpy(*handle, values.data(), values.size() * sizeof(T));
    return handle;
}

// The count comes from the handle's size in bytes, as the handle stores no count of its own. A
// null handle gives an empty list.
template <class T> std::vector<T> VectorOf(T** handle) {
    if (handle == nullptr) return {};
    const size_t count =
        static_cast<size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
    return std::vector<T>(*handle, *handle + count);
}

// The records of a handle in place: a parameter record is half a kilobyte.
template <class T> std::pair<const T*, size_t> RecordsOf(T** handle) {
    if (handle == nullptr) return {nullptr, 0};
    const size_t count =
        static_cast<size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
    return {*handle, count};
}

// BMKillHandle gets a local copy with the type it expects, so the caller's own pointer has to be
// set to null separately.
template <class T> void Kill(T*** handle) {
    GSHandle h = reinterpret_cast<GSHandle>(*handle);
    BMKillHandle(&h);
    *handle = nullptr;
}

// One sign is enough, so a record with dimensions but a null array handle still counts as an
// array; it is read with its dimensions and no values.
bool IsArray(const API_AddParType& par) {
    return par.dim1 > 0 || par.dim2 > 0 || par.array != nullptr;
}

} // namespace

std::vector<Parameter> ParametersFromHandle(API_AddParType** params) {
    std::vector<Parameter> out;
    const auto [records, recordCount] = RecordsOf(params);
    out.reserve(recordCount);
    for (size_t i = 0; i < recordCount; ++i) {
        const API_AddParType& par = records[i];
        Parameter p;
        // The length is bounded, so a name that fills its field needs no terminating zero.
        p.name.assign(par.name, strnlen(par.name, sizeof par.name));
        p.type = par.typeID;
        p.isArray = IsArray(par);
        p.dim1 = par.dim1;
        p.dim2 = par.dim2;
        if (!p.isArray) {
            p.real = par.real;
            p.text.assign(par.uStr, std::char_traits<char16_t>::length(par.uStr));
        } else if (par.array != nullptr) {
            // A negative dimension counts as 0, so it can't turn into a huge count when cast.
            const size_t count =
                static_cast<size_t>(std::max(0, par.dim1)) * static_cast<size_t>(std::max(0, par.dim2));
            const GSSize size = BMGetHandleSize(par.array);
            if (par.typeID == APIParT_CString) {
                const auto* chars = reinterpret_cast<const char16_t*>(*par.array);
                const size_t total = static_cast<size_t>(size) / sizeof(char16_t);
                size_t at = 0;
                p.texts.reserve(count);
                // Texts lie end to end, each closed by a zero: a, b, 0, 0, c, 0 reads as "ab", ""
                // and "c". If the data ends early, the remaining entries become empty texts, so
                // the list still has count entries.
                for (size_t k = 0; k < count; ++k) {
                    std::u16string text;
                    while (at < total && chars[at] != 0)
                        text += chars[at++];
                    ++at;
                    p.texts.push_back(std::move(text));
                }
            } else {
                const auto* reals = reinterpret_cast<const double*>(*par.array);
                const size_t total = static_cast<size_t>(size) / sizeof(double);
                p.reals.reserve(count);
                // Values missing from a short handle become 0.0, and surplus ones are ignored, so
                // the list always fits its dimensions.
                for (size_t k = 0; k < count; ++k)
                    p.reals.push_back(k < total ? reals[k] : 0.0);
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Builds one handle of records, in which each array parameter owns a second handle. Null means an
// allocation failed and nothing is left for the caller to free.
API_AddParType** ParametersToHandle(const std::vector<Parameter>& params) {
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(params.size() * sizeof(API_AddParType)), ALLCL);
    if (handle == nullptr) return nullptr;
    auto* records = reinterpret_cast<API_AddParType*>(*handle);
    for (size_t i = 0; i < params.size(); ++i) {
        const Parameter& p = params[i];
        API_AddParType& par = records[i];
        par = API_AddParType();
        par.typeID = p.type;
        // Copies at most one byte less than the field, so the zero from the reset above still ends
        // a name that is cut. The text value below keeps one place free in the same way.
        std::strncpy(par.name, p.name.c_str(), sizeof par.name - 1);
        if (!p.isArray) {
            par.real = p.real;
            const size_t n = std::min(p.text.size(), sizeof par.uStr / sizeof(char16_t) - 1);
            std::copy(p.text.begin(), p.text.begin() + static_cast<long>(n), par.uStr);
            continue;
        }
        par.dim1 = p.dim1;
        par.dim2 = p.dim2;
        if (p.type == APIParT_CString) {
            // Each text keeps its closing zero, even an empty one, since that zero is all that
            // separates entries when ParametersFromHandle reads them back.
            std::u16string joined;
            for (const std::u16string& text : p.texts) {
                joined += text;
                joined += char16_t(0);
            }
            par.array = BMAllocateHandle(static_cast<GSSize>(joined.size() * sizeof(char16_t)), ALLCL);
            if (par.array != nullptr && !joined.empty())
                std::memcpy(*par.array, joined.data(), joined.size() * 2);
        } else {
            par.array = HandleOf(p.reals);
        }
        // The dispose call walks all the records, including those not filled yet. It depends on
        // the handle having been allocated cleared, so that their array pointers are null.
        if (par.array == nullptr) {
            auto** typed = reinterpret_cast<API_AddParType**>(handle);
            DisposeParameterHandle(&typed);
            return nullptr;
        }
    }
    return reinterpret_cast<API_AddParType**>(handle);
}

void DisposeParameterHandle(API_AddParType*** params) {
    if (params == nullptr || *params == nullptr) return;
    const auto [records, count] = RecordsOf(*params);
    // The arrays go first, because their handles can be reached only through the records that Kill
    // then frees.
    for (size_t i = 0; i < count; ++i) {
        GSHandle array = records[i].array;
        BMKillHandle(&array);
    }
    Kill(params);
}

// Handles already in the memo are overwritten, not freed, so it should come in empty. On false,
// the handles made so far stay in it and the caller still has to dispose of it.
bool WriteMemoFrom(const ElementRecord& record, API_ElementMemo* memo) {
    if (!record.coords.empty()) {
        // Index 0 is unused: the memo counts points from 1.
        std::vector<API_Coord> coords(1);
        // Four points become five entries, with the first real point at index 1. Pends and arcs
        // are written just as the record has them.
        coords.insert(coords.end(), record.coords.begin(), record.coords.end());
        memo->coords = reinterpret_cast<API_Coord**>(HandleOf(coords));
        memo->pends = reinterpret_cast<Int32**>(HandleOf(record.pends));
        memo->parcs = reinterpret_cast<API_PolyArc**>(HandleOf(record.arcs));
        if (memo->coords == nullptr || memo->pends == nullptr || memo->parcs == nullptr) return false;
    }
    if (!record.params.empty()) {
        memo->params = ParametersToHandle(record.params);
        if (memo->params == nullptr) return false;
    }
    return true;
}

void ReadMemoInto(const API_ElementMemo& memo, ElementRecord& record) {
    // A null handle means that part wasn't supplied, so the record keeps its own. When coordinates
    // are given, pends and arcs are replaced with them, and a null handle for either empties that
    // list.
    if (memo.coords != nullptr) {
        std::vector<API_Coord> coords = VectorOf(memo.coords);
        // Drops the unused entry at index 0, so five entries give four points; a handle with one
        // entry or none gives an empty list.
        record.coords.assign(coords.size() > 1 ? coords.begin() + 1 : coords.end(), coords.end());
        record.pends = VectorOf(memo.pends);
        record.arcs = VectorOf(memo.parcs);
    }
    if (memo.params != nullptr) record.params = ParametersFromHandle(memo.params);
}

bool DisposeMemo(API_ElementMemo* memo) {
    // Has to be worked out before the handles are killed, since that sets each pointer to null. A
    // second call on the same memo therefore returns false.
    const bool held = memo->coords != nullptr || memo->pends != nullptr || memo->parcs != nullptr ||
                      memo->params != nullptr;
    Kill(&memo->coords);
    Kill(&memo->pends);
    Kill(&memo->parcs);
    DisposeParameterHandle(&memo->params);
    // The ID text is the caller's; the memo only points at it.
    memo->elemInfoString = nullptr;
    return held;
}

void ApplyMaskedChange(const API_Element& source, const API_Element& mask, API_Element& target) {
    const auto* from = reinterpret_cast<const unsigned char*>(&source);
    const auto* bits = reinterpret_cast<const unsigned char*>(&mask);
    auto* to = reinterpret_cast<unsigned char*>(&target);
    // The target's GUID is kept aside and put back after the loop, so even a mask that covers the
    // whole header can't change which element this is.
    const API_Guid guid = target.header.guid;
    // The mask works by whole bytes: any nonzero byte copies the full source byte, so mask bytes
    // 00, 01, FF copy the second and third. A field of several bytes is taken over whole only if
    // all its mask bytes are nonzero.
    for (size_t i = 0; i < sizeof(API_Element); ++i)
        if (bits[i] != 0) to[i] = from[i];
    target.header.guid = guid;
}

} // namespace host
