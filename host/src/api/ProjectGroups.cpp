// The project's groups: each element belongs to at most one. A member's
// group is looked up, not searched for: a large project has thousands.
#include "Project.hpp"

#include <algorithm>

namespace host {

const Group* Project::GroupOf(const API_Guid& member) const {
    const auto found = groupOfMember.find(member);
    return found == groupOfMember.end() ? nullptr : &groups[found->second];
}

void Project::AddGroup(std::vector<API_Guid> members) {
    for (const API_Guid& member : members)
        groupOfMember[member] = groups.size();
    groups.push_back(Group{GS::Guid::Generate(), std::move(members)});
}

void Project::IndexGroups() {
    groupOfMember.clear();
    for (size_t g = 0; g < groups.size(); ++g)
        for (const API_Guid& member : groups[g].members)
            groupOfMember[member] = g;
}

void Project::DissolveGroup(API_Guid groupGuid) {
    const size_t before = groups.size();
    std::erase_if(groups, [&](const Group& g) { return g.guid == groupGuid; });
    if (groups.size() != before) IndexGroups();
}

void Project::LeaveGroup(const API_Guid& member) {
    const auto found = groupOfMember.find(member);
    if (found == groupOfMember.end()) return;
    Group& group = groups[found->second];
    groupOfMember.erase(found);
    std::erase(group.members, member);
    // A group of one is no group.
    if (group.members.size() < 2) DissolveGroup(group.guid);
}

} // namespace host
