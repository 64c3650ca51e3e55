/*
 * Turns the user's selection into the data the tiling works on and then has the roof edges
 * classified. Collection first clears the marks and segments of an earlier run, then takes the
 * selected elements one at a time: roofs go to the roof-plane table, walls and fills to a segment
 * list each. These tables are globals that the classification step works on, so
 * ClassifyTilingRoofs belongs after a successful CollectTilingSelection. An element that can't be
 * processed ends the whole collection, and nothing of it is kept.
 */
#include "TilingInput.hpp"

#include "EdgeClassification.hpp"
#include "GuidSet.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "ObstacleSegments.hpp"
#include "Obstacles.hpp"
#include "PlanGrid.hpp"
#include "RoofExtraction.hpp"
#include "RoofPlanes.hpp"
#include "StoryLevels.hpp"

#include <new>

namespace {

constexpr Int16 kMsgNoSelection = 16;
constexpr Int16 kMsgNoMemory = 17;
constexpr Int16 kMsgModuleQuit = 66;
constexpr Int16 kMsgDefectiveObject = 68;

// The roofs the table holds planes of, caught up with the table's end on
// each use while a selection is read. Not kept (plain scans, no memory): the
// table is scanned.
struct TableRoofs {
    GuidSet roofs;
    UInt32 seen = 0;
    bool kept = false;
};

bool RoofInTable(const API_Guid& guid, TableRoofs& index) {
    // seen counts the records already in the set, so a call adds only those appended since the
    // last one. Should the table have become shorter than that, the set could name roofs that are
    // gone, and the scan answers instead.
    if (index.kept && index.seen <= roofPlaneCount) {
        try {
            for (; index.seen < roofPlaneCount; ++index.seen)
                index.roofs.insert(RoofPlaneAt(index.seen).roofGuid);
            return index.roofs.count(guid) != 0;
        } catch (const std::bad_alloc&) {
            // The fresh index has kept = false, so this lookup and the later ones scan the table.
            index = TableRoofs();
        }
    }
    for (UInt32 i = 0; i < roofPlaneCount; ++i)
        if (RoofPlaneAt(i).roofGuid == guid) return true;
    return false;
}

// The level of the story at index story of the host's story list.
GSErrCode StoryLevel(Int16 story, double* level) {
    API_StoryInfo info;
    if (GSErrCode err = ReadStoryLevels(&info)) return err;
    const bool found = StoryLevelAt(info, story, level);
    FreeStoryLevels(&info);
    return found ? NoError : APIERR_BADINDEX;
}

// One segment per pair of consecutive points of one contour, closing edges
// included; none joins two contours. The contour ends come from the host: a
// contour whose ends are negative, out of order or past the points gives none.
bool AppendOutline(const API_ElementMemo& memo, double zBottom, double zTop, ObstacleSegment**& list,
                   UInt32& count) {
    // An element without outline data adds no segments and still counts as success.
    if (memo.coords == nullptr || memo.pends == nullptr) return true;
    const GSSize pointCount =
        BMGetHandleSize(reinterpret_cast<GSHandle>(memo.coords)) / static_cast<GSSize>(sizeof(API_Coord));
    const GSSize endCount =
        BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) / static_cast<GSSize>(sizeof(Int32));
    for (GSSize k = 1; k < endCount; ++k) {
        const Int32 previousEnd = (*memo.pends)[k - 1];
        const Int32 last = (*memo.pends)[k];
        if (previousEnd < 0 || last <= previousEnd || last >= pointCount) continue;
        // A contour's points start one past the previous contour's end, and its last point repeats
        // its first. Ends of 0, 5, 10 give the segments 1-2 to 4-5 and then 6-7 to 9-10; 5-6 is
        // never joined.
        for (Int32 j = previousEnd + 1; j < last; ++j) {
            const API_Coord& a = (*memo.coords)[j];
            const API_Coord& b = (*memo.coords)[j + 1];
            if (!AppendObstacleSegment(list, count, ObstacleSegment{a.x, a.y, b.x, b.y, zBottom, zTop}))
                return false;
        }
    }
    return true;
}

// A wall whose outline has arcs is passed over.
bool CollectWall(const API_Element& wall) {
    if (wall.wall.poly.nArcs > 0) return true;
    double level = 0.0;
    if (StoryLevel(wall.header.floorInd, &level) != NoError) return false;
    API_ElementMemo memo;
    if (ACAPI_Element_GetMemo(wall.header.guid, &memo, APIMemoMask_All) != NoError) return false;
    // The offset counts from the level of the wall's own story: level 3.0, offset -0.2 and height
    // 2.5 give a wall from 2.8 to 5.3.
    const double zBottom = level + wall.wall.bottomOffset;
    const bool appended =
        AppendOutline(memo, zBottom, zBottom + wall.wall.height, wallSegments, wallSegmentCount);
    // The result is held in a variable so that the memo is released on failure too.
    ACAPI_DisposeElemMemoHdls(&memo);
    return appended;
}

// A fill's arcs count as straight segments.
bool CollectFill(const API_Element& fill) {
    API_ElementMemo memo;
    if (ACAPI_Element_GetMemo(fill.header.guid, &memo, APIMemoMask_All) != NoError) return false;
    const bool appended = AppendOutline(memo, kFillBottom, kFillTop, fillSegments, fillSegmentCount);
    ACAPI_DisposeElemMemoHdls(&memo);
    return appended;
}

enum class Collected { Next, Stop };

Collected ReportAndStop(Int16 message) {
    ReportMessage(GetMessageText(message));
    return Collected::Stop;
}

Collected CollectElement(const API_Neig& neig, API_Elem_Head** heads, TableRoofs& tableRoofs) {
    API_ElemTypeID type = API_ZombieElemID;
    API_NeigID neigID = neig.neigID;
    if (ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type) != NoError)
        return ReportAndStop(kMsgDefectiveObject);
    // Other element types are passed over before their data is read, so they can't stop the
    // collection here.
    if (type != API_RoofID && type != API_WallID && type != API_HatchID) return Collected::Next;
    API_Element element;
    element.header.typeID = type;
    element.header.guid = neig.guid;
    if (ACAPI_Element_Get(&element) != NoError) return ReportAndStop(kMsgDefectiveObject);
    switch (type) {
    case API_RoofID:
        // Covers a roof that comes up twice in the selection: it gets no second head and is not
        // counted again.
        if (RoofInTable(element.header.guid, tableRoofs)) return Collected::Next;
        if (GetRoofPlanes(element.header.guid, GS::NULLGuid) != NoError) return Collected::Stop;
        (*heads)[selectedRoofCount] = API_Elem_Head();
        (*heads)[selectedRoofCount].guid = element.header.guid;
        ++selectedRoofCount;
        return Collected::Next;
    case API_WallID:
        return CollectWall(element) ? Collected::Next : Collected::Stop;
    // Only fills get here, since the type test above let just three types through.
    default:
        return CollectFill(element) ? Collected::Next : Collected::Stop;
    }
}

} // namespace

bool CollectTilingSelection(API_Elem_Head*** roofHeads) {
    *roofHeads = nullptr;
    // Planes left from an earlier run are taken out of work; AppendPlaneRecord marks new ones with
    // 1.
    for (UInt32 i = 0; i < roofPlaneCount; ++i)
        RoofPlaneAt(i).inWork = 0;
    selectedRoofCount = 0;
    FreeObstacleSegments(wallSegments, wallSegmentCount);
    FreeObstacleSegments(fillSegments, fillSegmentCount);

    API_SelectionInfo info;
    GS::Array<API_Neig> neigs;
    if (ACAPI_Selection_Get(&info, &neigs, true) != NoError || info.typeID != API_SelElems) {
        ReportMessage(GetMessageText(kMsgNoSelection));
        return false;
    }
    // One slot per selected element is enough, as an element adds at most one head.
    API_Elem_Head** heads = AllocateArray<API_Elem_Head>(neigs.GetSize());
    if (heads == nullptr) {
        ReportMessage(GetMessageText(kMsgNoMemory));
        return false;
    }
    TableRoofs tableRoofs;
    tableRoofs.kept = !PlainScans();
    for (const API_Neig& neig : neigs) {
        if (CollectElement(neig, heads, tableRoofs) == Collected::Stop) {
            // The caller's pointer is still null at this point, because it is set only after the
            // last element has been collected.
            FreeArray(heads);
            FreeTilingTables();
            return false;
        }
    }
    *roofHeads = heads;
    return true;
}

// The edges need their status before walls and fills split them. When classification fails,
// neither is applied, and this function itself frees nothing.
bool ClassifyTilingRoofs() {
    if (!ClassifyRoofEdges()) {
        ReportMessage(GetMessageText(kMsgModuleQuit));
        return false;
    }
    ApplyWalls();
    ApplyFills();
    return true;
}
