// Where each element of a project was last seen in its element list, by
// GUID. Only a hint: it is checked on every use and a miss scans the list,
// so code that changes the list directly never gets a wrong answer, and a
// large project's lookups stop being a scan each. GUIDs are unique in a
// project (the host generates them).
#pragma once

#include "ACAPinc.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace host {

struct ElementRecord;

class ElementHints {
public:
    std::optional<size_t> Position(const std::vector<ElementRecord>& elements, const API_Guid& guid) const;

private:
    struct GuidHash {
        size_t operator()(const API_Guid& guid) const noexcept;
    };
    void HintNewElements(const std::vector<ElementRecord>& elements) const;

    mutable std::unordered_map<API_Guid, size_t, GuidHash> positions;
    mutable size_t hinted = 0; // elements up to here were hinted as they were then
};

} // namespace host
