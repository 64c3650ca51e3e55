// Placing the tile objects of a finalised tiling and grouping each roof with
// the objects placed for it.
#include "EdgePalette.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "RoofPlanes.hpp"
#include "TileObjects.hpp"

namespace {

constexpr Int16 kMsgNoMemory = 17;

// The heads handed to one 'GRUP', and every GUID handed to a group so far:
// a host refuses an element that already belongs to a group.
struct GroupLists {
    API_Elem_Head** groupHeads;
    UInt32 groupHeadCount;
    API_Guid** grouped;
    UInt32 groupedCount;
};

bool AlreadyGrouped(const GroupLists& lists, const API_Guid& guid) {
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
    for (UInt32 j = first + 1; ok && j < roofPlaneCount; ++j) {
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
    for (UInt32 i = 0; i < roofPlaneCount; ++i) {
        RoofPlane& plane = RoofPlaneAt(i);
        if (plane.inWork == 1 && plane.tileObjectGuid == GS::NULLGuid) RoofPlaceOne(i);
        // Every plane takes part in the grouping, placed or not.
        RoofPlaneAt(i).inWork = 0;
    }
    GroupLists lists{nullptr, 0, nullptr, 0};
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
