#include "ElementHints.hpp"

#include "Project.hpp"

#include <cstring>

namespace host {

size_t ElementHints::GuidHash::operator()(const API_Guid& guid) const noexcept {
    UInt64 halves[2];
    static_assert(sizeof(halves) == sizeof(guid.bytes));
    std::memcpy(halves, guid.bytes, sizeof(halves));
    return static_cast<size_t>(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
}

// Elements are mostly appended: only those past the last hinted one are new.
void ElementHints::HintNewElements(const std::vector<ElementRecord>& elements) const {
    if (hinted > elements.size()) {
        positions.clear();
        hinted = 0;
    }
    for (; hinted < elements.size(); ++hinted)
        positions.try_emplace(elements[hinted].element.header.guid, hinted);
}

std::optional<size_t> ElementHints::Position(const std::vector<ElementRecord>& elements,
                                             const API_Guid& guid) const {
    HintNewElements(elements);
    const auto hint = positions.find(guid);
    if (hint != positions.end() && hint->second < elements.size() &&
        elements[hint->second].element.header.guid == guid)
        return hint->second;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].element.header.guid == guid) {
            positions.insert_or_assign(guid, i);
            return i;
        }
    return std::nullopt;
}

} // namespace host
