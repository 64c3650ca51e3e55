// Project::Find keeps hints of where elements lie; whatever is done to the
// element list, it must answer as a scan of the list would.
#include "Project.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A fresh guid for each record keeps the list free of duplicates, so a guid has at most one right
// answer.
host::ElementRecord Record() {
    host::ElementRecord record{};
    record.element.header.typeID = API_ObjectID;
    record.element.header.guid = GS::Guid::Generate();
    return record;
}

// The reference answer: the first match in list order, or null. It returns the address inside the
// project's own vector, so comparing it with Find checks the position as well as the guid.
const host::ElementRecord* Scan(const host::Project& project, const API_Guid& guid) {
    for (const host::ElementRecord& record : project.elements)
        if (record.element.header.guid == guid) return &record;
    return nullptr;
}

struct ListChange {
    const char* name;
    std::function<void(std::vector<host::ElementRecord>&)> change;
};

TEST(ElementLookupTest, FindAnswersAsAScanAfterEveryChangeOfTheList) {
    const ListChange changes[] = {
        {"appended", [](auto& list) { list.push_back(Record()); }},
        {"erased in the middle", [](auto& list) { list.erase(list.begin() + 2); }},
        {"erased and another appended",
         [](auto& list) {
             list.erase(list.begin() + 1);
             list.push_back(Record());
         }},
        {"replaced in place", [](auto& list) { list[3] = Record(); }},
        {"reversed", [](auto& list) { std::reverse(list.begin(), list.end()); }},
        {"emptied and refilled",
         [](auto& list) {
             list.clear();
             list.push_back(Record());
         }},
    };
    for (const ListChange& change : changes) {
        SCOPED_TRACE(change.name);
        host::Project project;
        for (int i = 0; i < 6; ++i)
            project.elements.push_back(Record());
        std::vector<API_Guid> asked;
        // Asking for every record before the change lets Find form its hints on the old order;
        // otherwise the change would have nothing to make stale.
        for (const host::ElementRecord& record : project.elements) {
            asked.push_back(record.element.header.guid);
            EXPECT_EQ(project.Find(asked.back()), &record);
        }
        // The change works on the bare vector, so the project is not told of it.
        change.change(project.elements);
        // Guids from before and after are both asked: an erased one must give null, a moved one
        // its new address.
        for (const host::ElementRecord& record : project.elements)
            asked.push_back(record.element.header.guid);
        asked.push_back(GS::Guid::Generate());
        // Copied after the lookups above, so hints may travel with it.
        const host::Project copy = project;
        for (const API_Guid& guid : asked) {
            EXPECT_EQ(project.Find(guid), Scan(project, guid));
            EXPECT_EQ(copy.Find(guid), Scan(copy, guid)); // a copy answers for its own list
        }
    }
}

} // namespace
