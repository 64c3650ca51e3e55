// PlaceDummies: one edge definer per group of connected roof planes.
#include "EdgeDefinerSteps.hpp"
#include "EdgeStatuses.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "StoryLevels.hpp"

namespace {

constexpr const char* kEdgeDefinerSearchId =
    "{87E846A9-898D-47D3-80C6-82561FFA3251}-{00000000-0000-0000-0000-000000000000}";
constexpr UInt32 kEdgeListStep = 20;
constexpr API_AttributeIndex kDefinerLayer = 1;
constexpr Int32 kCoordColumns = 6;

// The edges collected for one group and the point they are stored against.
struct GroupEdges {
    // Null until the first edge is appended. PlaceGroupDefiner releases this array and the point
    // cells on every outcome.
    DummyEdge** edges = nullptr;
    UInt32 count = 0;
    Point3 reference;
    PointCells ends;
};

// The level of the host's current story; a failure is shown with message 63.
bool ReadCurrentStoryLevel(double* level) {
    API_StoryInfo stories;
    if (GSErrCode err = ReadStoryLevels(&stories)) {
        AlertError(GetMessageText(kMsgPlaceGetStory), err);
        return false;
    }
    const bool found = StoryLevelAt(stories, stories.actStory, level);
    FreeStoryLevels(&stories);
    // A story missing from the list comes with no host error, so a bad-index code stands in for
    // one in the alert.
    if (!found) AlertError(GetMessageText(kMsgPlaceGetStory), APIERR_BADINDEX);
    return found;
}

// Keeps an edge shared by two planes from being listed twice. Searching around a alone is enough
// because AppendEdge files each edge under both its ends. An empty group returns early, as its
// edge handle is still null and must not be dereferenced.
bool AlreadyCollected(GroupEdges& group, const Point3& a, const Point3& b) {
    if (group.count == 0) return false;
    return AnyCollectedEdgeNear(*group.edges, group.ends, a,
                                [&](const DummyEdge& edge) { return SameEdge(a, b, edge.p1, edge.p2); });
}

// Takes the minimum on each axis separately, so the result need not be a vertex: (5, 2, 3) lowered
// by (4, 6, 3) gives (4, 2, 3).
void LowerReference(Point3& reference, const Point3& a) {
    if (a.x < reference.x) reference.x = a.x;
    if (a.y < reference.y) reference.y = a.y;
    if (a.z < reference.z) reference.z = a.z;
}

bool AppendEdge(GroupEdges& group, const Point3& a, const Point3& b, UInt16 roofEdgeStatus) {
    // The list grows in blocks of 20, so the resize happens at counts 0, 20, 40 and so on; at 20
    // the capacity becomes 40 before the entry at index 20 is written.
    if (group.edges == nullptr || group.count % kEdgeListStep == 0) {
        if (!ResizeArray(group.edges, group.count + kEdgeListStep)) return false;
    }
    (*group.edges)[group.count] =
        DummyEdge{a, b, RoofEdgeStatusToDummyStatus(static_cast<Int16>(roofEdgeStatus))};
    // The first start point seeds the reference, so the minimum never compares against an unset
    // point. Only start points lower it, not end points.
    if (group.count == 0)
        group.reference = a;
    else
        LowerReference(group.reference, a);
    ++group.count;
    // One item goes in per edge, which keeps the cells in step with the list. Both ends are filed
    // so that a neighbouring plane running the edge the other way still finds it.
    const double ends[2][2] = {{a.x, a.y}, {b.x, b.y}};
    AddPointItem(group.ends, ends, 2);
    return true;
}

// The plane's edges, ring by ring: the step from a ring's closing vertex to
// the next ring's first vertex is no edge. False when the list can't grow.
bool CollectPlaneEdges(UInt32 plane, GroupEdges& group) {
    const RoofPlane& record = RoofPlaneAt(plane);
    if (record.vertexCount < 2) return true;
    const Point3* vertices = *record.vertices;
    const UInt16* statuses = *record.edgeStatus;
    UInt32 ringStart = 0;
    bool ringClosed = false;
    for (UInt32 j = 0; j + 1 < record.vertexCount; ++j) {
        // For the vertices A B C A D E F D, the edge at j = 2 ends on A and closes the ring. The
        // step at j = 3, from A to D, is then skipped and ringStart becomes 4, the index of D.
        if (ringClosed) {
            ringStart = j + 1;
            ringClosed = false;
            continue;
        }
        const Point3& a = vertices[j];
        const Point3& b = vertices[j + 1];
        // Must be set before the duplicate test: if a ring's closing edge is already collected,
        // the continue below would otherwise lose the end of the ring.
        ringClosed = NearPoint(b, vertices[ringStart]);
        if (AlreadyCollected(group, a, b)) continue;
        if (!AppendEdge(group, a, b, statuses[j])) return false;
    }
    return true;
}

bool CollectGroupEdges(UInt32 groupId, GroupEdges& group) {
    return ForEachPlaneOfGroup(groupId, [&](UInt32 plane) { return CollectPlaneEdges(plane, group); });
}

// n rows of columns values, value(row, column) for each.
template <class Value> bool SetArrayParameter(API_AddParType& par, UInt32 rows, Int32 columns, Value value) {
    // Size in bytes: 3 edges with 6 columns take 3 * 6 * 8 = 144. The cast comes first, so the
    // product is computed as GSSize.
    const GSSize size = static_cast<GSSize>(rows) * columns * static_cast<GSSize>(sizeof(double));
    if (par.array == nullptr)
        par.array = BMAllocateHandle(size, ALLCL);
    else if (BMReallocHandle(par.array, size, ALLCL) == nullptr)
        return false;
    if (par.array == nullptr) return false;
    par.dim1 = static_cast<Int32>(rows);
    par.dim2 = columns;
    // Taken only after the allocation, since resizing a handle can move its block.
    double* values = reinterpret_cast<double*>(*par.array);
    // Values are stored row by row: row 2, column 3 of 6 columns lands at index 2 * 6 + 3 = 15.
    for (UInt32 row = 0; row < rows; ++row)
        for (Int32 column = 0; column < columns; ++column)
            values[static_cast<GSSize>(row) * columns + column] = value(row, column);
    return true;
}

// Coordinates are stored relative to the reference point, where the object itself is placed: x =
// 12.5 with a reference of 10 is stored as 2.5. FinalizeDummies adds the recorded position back,
// so the column order here must match the one BuildEdges reads.
double CoordValue(const DummyEdge& edge, const Point3& reference, Int32 column) {
    switch (column) {
    case 0:
        return edge.p1.x - reference.x;
    case 1:
        return edge.p1.y - reference.y;
    case 2:
        return edge.p1.z - reference.z;
    case 3:
        return edge.p2.x - reference.x;
    case 4:
        return edge.p2.y - reference.y;
    default:
        return edge.p2.z - reference.z;
    }
}

// Writes the group's edges into the definer's parameters; every other
// parameter keeps its default. False when an array can't grow.
bool WriteDefinerParameters(API_AddParType** params, const GroupEdges& group, UInt32 groupId) {
    // Needs at least one edge, as the handle is dereferenced at once; PlaceGroupDefiner calls
    // PlaceDefiner only for such groups.
    const DummyEdge* edges = *group.edges;
    const UInt32 n = group.count;
    auto status = [&](UInt32 row, Int32) { return static_cast<double>(edges[row].status); };
    auto zero = [](UInt32, Int32) { return 0.0; };
    auto coord = [&](UInt32 row, Int32 column) { return CoordValue(edges[row], group.reference, column); };
    if (API_AddParType* par = FindParameter(params, "nEdge")) par->real = n;
    if (API_AddParType* par = FindParameter(params, "dummyIndex")) par->real = groupId;
    API_AddParType* par = nullptr;
    // A parameter the library part doesn't have is passed over; only an array that can't be
    // allocated counts as failure.
    if ((par = FindParameter(params, "edgeCoords")) && !SetArrayParameter(*par, n, kCoordColumns, coord))
        return false;
    // Both arrays start with the same statuses. The read-back compares them entry by entry and
    // treats an equal pair as unchanged by the user, so they must be written alike.
    for (const char* name : {"iEdgeStatus", "iApiStatus"})
        if ((par = FindParameter(params, name)) && !SetArrayParameter(*par, n, 1, status)) return false;
    for (const char* name : {"edgeHotspotsX", "edgeHotspotsY", "edgeHotspotsY2"})
        if ((par = FindParameter(params, name)) && !SetArrayParameter(*par, n, 1, zero)) return false;
    return true;
}

// The object tool's defaults with the definer part's own parameters.
GSErrCode TakeDefaults(Int32 libInd, API_Element* element, API_ElementMemo* memo) {
    *element = API_Element();
    element->header.typeID = API_ObjectID;
    if (GSErrCode err = ACAPI_Element_GetDefaults(element, memo)) return err;
    // The tool's default parameters may belong to another part. They are disposed of before the
    // handle is overwritten below, or they would leak.
    if (memo->params != nullptr) ACAPI_DisposeAddParHdl(&memo->params);
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    return ACAPI_LibPart_GetParams(libInd, &a, &b, &count, &memo->params);
}

// Angle and mirroring are reset because the stored coordinates are plain offsets from the
// reference; Accepts also refuses a definer that is turned or mirrored.
void SetPlacement(API_Element& element, Int32 libInd, const Point3& reference, double storyLevel) {
    element.object.libInd = libInd;
    element.object.pos.x = reference.x;
    element.object.pos.y = reference.y;
    element.object.angle = 0.0;
    element.object.reflected = false;
    element.header.layer = kDefinerLayer;
    // The level counts from the story, not from project zero: a reference at 6.2 on a story at 3.0
    // gives 3.2.
    element.object.level = reference.z - storyLevel;
}

// Draws the new definer above the roof; the tool's result is not needed.
bool BringToFront(const API_Guid& guid) {
    API_Elem_Head** heads = AllocateArray<API_Elem_Head>(1);
    if (heads == nullptr) return false;
    (*heads)[0].typeID = API_ObjectID;
    (*heads)[0].guid = guid;
    ACAPI_Element_Tool(heads, 1, APITool_BringToFront, nullptr);
    FreeArray(heads);
    return true;
}

bool PlaceDefiner(UInt32 groupId, const GroupEdges& group, double storyLevel) {
    API_LibPart part{};
    // The part is found by its unique ID, and the index the search fills in becomes the object's
    // libInd.
    CHCopyC(kEdgeDefinerSearchId, part.ownUnID, sizeof part.ownUnID);
    if (GSErrCode err = ACAPI_LibPart_Search(&part, false)) {
        AlertError(GetMessageText(kMsgPlaceLibPartSearch), err);
        return false;
    }
    API_Element element;
    API_ElementMemo memo;
    if (GSErrCode err = TakeDefaults(part.index, &element, &memo)) {
        // Disposed of on failure too, since the defaults may already have filled the memo when the
        // parameter call fails.
        ACAPI_DisposeElemMemoHdls(&memo);
        AlertError(GetMessageText(kMsgPlaceGetDefaults), err);
        return false;
    }
    SetPlacement(element, part.index, group.reference, storyLevel);
    if (!WriteDefinerParameters(memo.params, group, groupId)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
        return false;
    }
    const GSErrCode err = ACAPI_Element_Create(&element, &memo);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (err != NoError) {
        AlertError(GetMessageText(kMsgPlaceElementCreate), err);
        return false;
    }
    if (!BringToFront(element.header.guid)) {
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
        return false;
    }
    (*dummyRecords)[dummyCount] =
        DummyRecord{groupId,     group.reference.x,  group.reference.y, group.reference.z - storyLevel,
                    group.count, element.header.guid};
    // Raised only once the record is complete, so selection and read-back, which loop up to
    // dummyCount, see filled records only.
    ++dummyCount;
    return true;
}

// A group without edges places nothing.
bool PlaceGroupDefiner(UInt32 groupId, double storyLevel) {
    GroupEdges group;
    // The cells must be set up before the first AppendEdge adds to them.
    StartPointCells(group.ends, kCollectedCellSize);
    bool placed = CollectGroupEdges(groupId, group);
    if (!placed)
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
    else if (group.count > 0)
        placed = PlaceDefiner(groupId, group, storyLevel);
    if (group.edges != nullptr) FreeArray(group.edges);
    FreePointCells(group.ends);
    return placed;
}

void SelectPlacedDefiners() {
    GS::Array<API_Neig> neigs;
    for (UInt32 i = 0; i < dummyCount; ++i) {
        API_Neig neig;
        neig.neigID = APINeig_Symb;
        neig.guid = (*dummyRecords)[i].objectGuid;
        neigs.Push(neig);
    }
    if (!neigs.IsEmpty()) ACAPI_Selection_Select(neigs, true);
}

bool PlaceGroupDefiners() {
    // Read once before the loop, so all definers of a run are placed against the same story level.
    double storyLevel = 0.0;
    if (!ReadCurrentStoryLevel(&storyLevel)) return false;
    // Room for one record per group; groups without edges use none, so dummyCount can end up
    // smaller than roofGroupCount.
    dummyRecords = AllocateArray<DummyRecord>(roofGroupCount);
    if (dummyRecords == nullptr) {
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
        return false;
    }
    // Group numbers start at 1, and the read-back refuses a dummyIndex of 0. The first failure
    // ends the run before anything is selected.
    for (UInt32 g = 0; g < roofGroupCount; ++g)
        if (!PlaceGroupDefiner(g + 1, storyLevel)) return false;
    SelectPlacedDefiners();
    return true;
}

} // namespace

bool PlaceDummies() {
    // Records of an earlier run name definers that DoTiles has deleted.
    FreeDummyRecords();
    // Built before the groups are walked and freed whether or not the placing succeeds.
    BuildGroupPlaneIndex();
    const bool placed = PlaceGroupDefiners();
    FreeGroupPlaneIndex();
    return placed;
}
