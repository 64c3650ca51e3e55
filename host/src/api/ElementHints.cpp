/*
 * Speeds up finding elements by GUID and testing session IDs without being told of changes to the
 * element list. Each query first takes in elements appended since the last one, then uses what was
 * remembered. A remembered position is only a hint: Position compares the GUID at that place and
 * searches the list if it differs.
 */
#include "ElementHints.hpp"

#include "Project.hpp"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

bool HasGuid(const ElementRecord& record, const API_Guid& guid) {
    return record.element.header.guid == guid;
}

} // namespace

size_t GuidHash::operator()(const API_Guid& guid) const noexcept {
    UInt64 halves[2];
    static_assert(sizeof(halves) == sizeof(guid.bytes));
    std::memcpy(halves, guid.bytes, sizeof(halves));
    // Multiplying one half keeps two equal halves from cancelling to 0.
    return static_cast<size_t>(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
}

// Elements are mostly appended: only those past the last hinted one are new.
// After a deletion the hints of the later elements are stale, not wrong.
void ElementHints::HintNewElements(const std::vector<ElementRecord>& elements) const {
    // The list may have shrunk, and the count must not point past its end.
    hinted = std::min(hinted, elements.size());
    for (; hinted < elements.size(); ++hinted)
        positions.insert_or_assign(elements[hinted].element.header.guid, hinted);
}

std::optional<size_t> ElementHints::Position(const std::vector<ElementRecord>& elements,
                                             const API_Guid& guid) const {
    HintNewElements(elements);
    const auto hint = positions.find(guid);
    size_t from = 0;
    if (hint != positions.end()) {
        // The bounds test comes first, since the hinted place may be gone after deletions.
        if (hint->second < elements.size() && HasGuid(elements[hint->second], guid)) return hint->second;
        // Deleting moves the later elements towards the front: look there first.
        from = std::min(hint->second, elements.size());
        // With a hint of 5 and element 2 deleted, the element is now at 4, the first place tried.
        for (size_t i = from; i-- > 0;)
            if (HasGuid(elements[i], guid)) {
                hint->second = i;
                return i;
            }
    }
    // Covers what the backward search left out, or the whole list when there was no hint.
    for (size_t i = from; i < elements.size(); ++i)
        if (HasGuid(elements[i], guid)) {
            positions.insert_or_assign(guid, i);
            return i;
        }
    return std::nullopt;
}

void SessionIdHints::HintNewElements(const std::vector<ElementRecord>& elements) const {
    hinted = std::min(hinted, elements.size());
    for (; hinted < elements.size(); ++hinted)
        ids.insert(elements[hinted].sessionId);
}

// IDs are not removed when elements are deleted, so true may refer to an element that is gone.
bool SessionIdHints::MaybeTaken(const std::vector<ElementRecord>& elements, const std::string& id) const {
    HintNewElements(elements);
    return ids.count(id) != 0;
}

} // namespace host
