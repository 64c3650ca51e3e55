// The project's groups: each element belongs to at most one.
#include "Project.hpp"

#include <algorithm>

namespace host {

const Group* Project::GroupOf(const API_Guid& member) const {
    for (const Group& group : groups)
        if (std::find(group.members.begin(), group.members.end(), member) != group.members.end())
            return &group;
    return nullptr;
}

void Project::LeaveGroup(const API_Guid& member) {
    for (Group& group : groups)
        group.members.erase(std::remove(group.members.begin(), group.members.end(), member),
                            group.members.end());
    // A group of one is no group.
    groups.erase(
        std::remove_if(groups.begin(), groups.end(), [](const Group& g) { return g.members.size() < 2; }),
        groups.end());
}

} // namespace host
