// Where each element of a project was last seen in its element list, by
// GUID. Only a hint: it is checked on every use and a miss scans the list,
// so code that changes the list directly never gets a wrong answer, and a
// large project's lookups stop being a scan each. GUIDs are unique in a
// project (the host generates them).
#pragma once

#include "ACAPinc.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host {

struct ElementRecord;

struct GuidHash {
    size_t operator()(const API_Guid& guid) const noexcept;
};

class ElementHints {
public:
    std::optional<size_t> Position(const std::vector<ElementRecord>& elements, const API_Guid& guid) const;

private:
    void HintNewElements(const std::vector<ElementRecord>& elements) const;

    mutable std::unordered_map<API_Guid, size_t, GuidHash> positions;
    mutable size_t hinted = 0; // elements up to here were hinted as they were then
};

// The session ids the project's elements have had, for naming new ones. A
// superset: an id that was deleted stays, so an id missing here is free and
// one found is checked against the list. Every element enters the list past
// the ones seen so far (created, copied or read in), so looking at the new
// ones on each use keeps the set whole.
class SessionIdHints {
public:
    bool MaybeTaken(const std::vector<ElementRecord>& elements, const std::string& id) const;

private:
    void HintNewElements(const std::vector<ElementRecord>& elements) const;

    mutable std::unordered_set<std::string> ids;
    mutable size_t hinted = 0;
};

} // namespace host
