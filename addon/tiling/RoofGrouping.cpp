// Placing the tile objects of a finalised tiling and grouping each roof with
// the objects placed for it.
#include "EdgePalette.hpp"
#include "GuidSet.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "PlanGrid.hpp"
#include "RoofPlanes.hpp"
#include "TileObjectScans.hpp"
#include "TileObjects.hpp"

#include <new>
#include <vector>

namespace {

constexpr Int16 kMsgNoMemory = 17;

// What spares the grouping its scans: for every plane the next one of the
// same roof (roofPlaneCount: none), and the GUIDs grouped so far. Empty with
// the plain scans or without the memory; the set is dropped if it can't grow.
struct GroupingIndex {
    std::vector<UInt32> nextOfRoof;
    GuidSet grouped;
    bool groupedKept = false;
};

void BuildGroupingIndex(GroupingIndex& index) {
    index = GroupingIndex();
    if (PlainScans()) return;
    try {
        GuidMap<UInt32> nextFound;
        index.nextOfRoof.assign(roofPlaneCount, roofPlaneCount);
        for (UInt32 i = roofPlaneCount; i-- > 0;) {
            const auto found = nextFound.try_emplace(RoofPlaneAt(i).roofGuid, i);
            if (!found.second) {
                index.nextOfRoof[i] = found.first->second;
                found.first->second = i;
            }
        }
        index.groupedKept = true;
    } catch (const std::bad_alloc&) {
        index = GroupingIndex();
    }
}

bool IsIndexed(const GroupingIndex& index) {
    return index.nextOfRoof.size() == roofPlaneCount;
}

// The plane after j that the search for first's roof looks at next.
UInt32 NextCandidate(const GroupingIndex& index, UInt32 j) {
    return IsIndexed(index) ? index.nextOfRoof[j] : j + 1;
}

// The heads handed to one 'GRUP', and every GUID handed to a group so far:
// a host refuses an element that already belongs to a group.
struct GroupLists {
    API_Elem_Head** groupHeads;
    UInt32 groupHeadCount;
    API_Guid** grouped;
    UInt32 groupedCount;
    GroupingIndex* index;
};

void NoteGrouped(GroupingIndex& index, const API_Guid& guid) {
    if (!index.groupedKept) return;
    try {
        index.grouped.insert(guid);
    } catch (const std::bad_alloc&) {
        index.grouped.clear();
        index.groupedKept = false;
    }
}

bool AlreadyGrouped(const GroupLists& lists, const API_Guid& guid) {
    if (lists.index->groupedKept) return lists.index->grouped.count(guid) != 0;
    for (UInt32 i = 0; i < lists.groupedCount; ++i)
        if ((*lists.grouped)[i] == guid) return true;
    return false;
}

bool AppendHead(GroupLists& lists, const API_Guid& guid) {
    if (guid == GS::NULLGuid || AlreadyGrouped(lists, guid)) return true;
    if (!ResizeArray(lists.groupHeads, lists.groupHeadCount + 1)) return false;
    if (!ResizeArray(lists.grouped, lists.groupedCount + 1)) return false;
    (*lists.groupHeads)[lists.groupHeadCount++].guid = guid;
    (*lists.grouped)[lists.groupedCount++] = guid;
    NoteGrouped(*lists.index, guid);
    return true;
}

// A plane's rooftile object and the top-ridge objects recorded on its edges;
// nothing when its rooftile object was not placed.
bool AppendPlaneObjects(GroupLists& lists, const RoofPlane& plane) {
    if (plane.tileObjectGuid == GS::NULLGuid) return true;
    if (!AppendHead(lists, plane.tileObjectGuid)) return false;
    for (UInt32 e = 0; e + 1 < plane.vertexCount; ++e)
        if (!AppendHead(lists, (*plane.ridgeGuids)[e])) return false;
    return true;
}

// The roof of plane first with the objects of all its planes not yet grouped.
bool GroupRoof(GroupLists& lists, UInt32 first) {
    RoofPlane& plane = RoofPlaneAt(first);
    const API_Guid roofGuid = plane.roofGuid;
    lists.groupHeadCount = 0;
    bool ok = AppendHead(lists, roofGuid) && AppendPlaneObjects(lists, plane);
    plane.inWork = 1;
    for (UInt32 j = NextCandidate(*lists.index, first); ok && j < roofPlaneCount;
         j = NextCandidate(*lists.index, j)) {
        RoofPlane& later = RoofPlaneAt(j);
        if (later.inWork != 0 || later.roofGuid != roofGuid) continue;
        ok = AppendPlaneObjects(lists, later);
        later.inWork = 1;
    }
    if (!ok) return false;
    ACAPI_Element_Tool(lists.groupHeads, static_cast<Int32>(lists.groupHeadCount), APITool_Group, nullptr);
    return true;
}

} // namespace

void PlaceAndGroupRoofs() {
    BuildTableEdgeIndex();
    for (UInt32 i = 0; i < roofPlaneCount; ++i) {
        RoofPlane& plane = RoofPlaneAt(i);
        if (plane.inWork == 1 && plane.tileObjectGuid == GS::NULLGuid) RoofPlaceOne(i);
        // Every plane takes part in the grouping, placed or not.
        RoofPlaneAt(i).inWork = 0;
    }
    FreeTableEdgeIndex();
    GroupingIndex index;
    BuildGroupingIndex(index);
    GroupLists lists{nullptr, 0, nullptr, 0, &index};
    for (UInt32 i = 0; i < roofPlaneCount; ++i) {
        if (RoofPlaneAt(i).inWork != 0) continue;
        if (!GroupRoof(lists, i)) {
            ReportMessage(GetMessageText(kMsgNoMemory));
            break;
        }
        FreeArray(lists.groupHeads);
    }
    FreeArray(lists.groupHeads);
    FreeArray(lists.grouped);
}
