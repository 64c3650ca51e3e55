// FinalizeDummies: the user's statuses from the edge definers back into the
// roof planes.
#include "EdgeDefinerSteps.hpp"
#include "EdgeStatuses.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"
#include "StoryLevels.hpp"

#include <cmath>

namespace {

constexpr double kPlacementTolerance = 0.01;
constexpr Int32 kCoordColumns = 6;

// What the read-back takes from a definer's parameters. Its arrays are
// known to hold nEdge entries.
struct DefinerValues {
    UInt32 nEdge = 0;
    UInt32 dummyIndex = 0;
    const API_AddParType* coords = nullptr;
    const API_AddParType* statuses = nullptr;
    const API_AddParType* proposals = nullptr;
};

// A whole number from a parameter's double, truncated toward zero; false
// when it is no count.
bool CountFrom(double value, UInt32* count) {
    if (!std::isfinite(value) || value < 0.0 || value >= 4294967296.0) return false;
    *count = static_cast<UInt32>(std::trunc(value));
    return true;
}

Int16 StatusFrom(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<Int16>(std::trunc(value < -32768.0 ? -32768.0 : value > 32767.0 ? 32767.0 : value));
}

double ArrayValue(const API_AddParType& par, Int64 at) {
    return reinterpret_cast<const double*>(*par.array)[at];
}

// Each array holds at least nEdge entries, edgeCoords nEdge rows of 6.
bool ArraysCover(const DefinerValues& values) {
    const Int64 n = values.nEdge;
    if (values.coords == nullptr || values.statuses == nullptr || values.proposals == nullptr) return false;
    const API_AddParType& coords = *values.coords;
    if (coords.dim1 < n || coords.dim2 < kCoordColumns || ArrayValueCount(coords) < n * coords.dim2)
        return false;
    return ArrayValueCount(*values.statuses) >= n && ArrayValueCount(*values.proposals) >= n;
}

// False for a definer without parameters or with dummyIndex 0, which ends
// the read-back. A definer whose counts or arrays don't fit gets nEdge 0,
// which no record accepts.
bool ReadDefinerValues(API_AddParType** params, DefinerValues* values) {
    const API_AddParType* index = FindParameter(params, "dummyIndex");
    if (ParameterCount(params) == 0 || index == nullptr) return false;
    if (!CountFrom(index->real, &values->dummyIndex) || values->dummyIndex == 0) return false;
    const API_AddParType* nEdge = FindParameter(params, "nEdge");
    values->coords = FindParameter(params, "edgeCoords");
    values->statuses = FindParameter(params, "iEdgeStatus");
    values->proposals = FindParameter(params, "iApiStatus");
    if (nEdge == nullptr || !CountFrom(nEdge->real, &values->nEdge) || !ArraysCover(*values))
        values->nEdge = 0;
    return true;
}

bool Accepts(const DummyRecord& record, const API_Element& element, const DefinerValues& values) {
    if (record.dummyIndex != values.dummyIndex || record.nEdge != values.nEdge || values.nEdge == 0)
        return false;
    if (!Eq(element.object.angle, 0.0) || element.object.reflected) return false;
    const double dx = element.object.pos.x - record.posX;
    const double dy = element.object.pos.y - record.posY;
    const double dz = element.object.level - record.level;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < kPlacementTolerance;
}

// The first record that accepts the definer, dummyCount when none does.
UInt32 AcceptingRecord(const API_Element& element, const DefinerValues& values) {
    for (UInt32 r = 0; r < dummyCount; ++r)
        if (Accepts((*dummyRecords)[r], element, values)) return r;
    return dummyCount;
}

// The definer's edges, placed where its record says it was placed on the
// level of its own story, so a nudge within the tolerance or a change of
// the current story keeps them on the roof edges.
DummyEdge** BuildEdges(const DefinerValues& values, const DummyRecord& record, double ownStoryLevel) {
    DummyEdge** edges = AllocateArray<DummyEdge>(values.nEdge);
    if (edges == nullptr) return nullptr;
    const Int64 columns = values.coords->dim2;
    const double baseZ = record.level + ownStoryLevel;
    for (UInt32 k = 0; k < values.nEdge; ++k) {
        auto c = [&](Int64 column) { return ArrayValue(*values.coords, k * columns + column); };
        DummyEdge& edge = (*edges)[k];
        edge.p1 = Point3{record.posX + c(0), record.posY + c(1), baseZ + c(2)};
        edge.p2 = Point3{record.posX + c(3), record.posY + c(4), baseZ + c(5)};
        const Int16 status = StatusFrom(ArrayValue(*values.statuses, k));
        edge.status = status == StatusFrom(ArrayValue(*values.proposals, k)) ? 0 : status;
    }
    return edges;
}

// Every roof edge of the group that the definer's edge lies on takes the
// user's status.
void ApplyUserStatuses(UInt32 groupId, const DummyEdge* edges, UInt32 count) {
    for (UInt32 k = 0; k < count; ++k) {
        const DummyEdge& edge = edges[k];
        if (edge.status <= 0) continue;
        ForEachGroupEdgeNear(groupId, edge.p1, [&](UInt32 plane, UInt32 j) {
            const RoofPlane& record = RoofPlaneAt(plane);
            const Point3* vertices = *record.vertices;
            if (!SameEdge(vertices[j], vertices[j + 1], edge.p1, edge.p2)) return;
            (*record.edgeStatus)[j] = DummyStatusToRoofEdgeStatus(edge.status, (*record.edgeSubKind)[j]);
        });
    }
}

bool DeleteDefiner(const API_Guid& guid) {
    API_Elem_Head** heads = AllocateArray<API_Elem_Head>(1);
    if (heads == nullptr) {
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
        return false;
    }
    (*heads)[0].typeID = API_ObjectID;
    (*heads)[0].guid = guid;
    const GSErrCode err = ACAPI_Element_Delete(heads, 1);
    FreeArray(heads);
    if (err != NoError) AlertError(GetMessageText(kMsgFinalizeElementDelete), err);
    return err == NoError;
}

// The state of one read-back: which records have accepted a definer.
struct ReadBack {
    const API_StoryInfo* stories = nullptr;
    UInt8** taken = nullptr;
    UInt32 found = 0;
};

// Takes the statuses of one accepted definer and deletes it; false ends the
// read-back.
bool ReadBackDefiner(const API_Element& element, ReadBack& state) {
    API_ElementMemo memo;
    if (GSErrCode err = ACAPI_Element_GetMemo(element.header.guid, &memo, APIMemoMask_All)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        AlertError(GetMessageText(kMsgFinalizeGetMemo), err);
        return false;
    }
    DefinerValues values;
    const bool readable = ReadDefinerValues(memo.params, &values);
    const UInt32 r = readable ? AcceptingRecord(element, values) : dummyCount;
    // A record takes one definer: a copy in place is a second one.
    double ownStoryLevel = 0.0;
    if (r == dummyCount || (*state.taken)[r] != 0 ||
        !StoryLevelAt(*state.stories, element.header.floorInd, &ownStoryLevel)) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    (*state.taken)[r] = 1;
    ++state.found;
    const DummyRecord record = (*dummyRecords)[r];
    DummyEdge** edges = BuildEdges(values, record, ownStoryLevel);
    ACAPI_DisposeElemMemoHdls(&memo);
    if (edges == nullptr) return false;
    ApplyUserStatuses(record.dummyIndex, *edges, record.nEdge);
    FreeArray(edges);
    return DeleteDefiner(element.header.guid);
}

// False ends the read-back; other objects are passed over.
bool ReadBackObject(const API_Guid& guid, ReadBack& state) {
    API_Element element;
    switch (ReadObject(guid, &element, kMsgFinalizeElementGet, kMsgFinalizeLibPartGet)) {
    case kObjectFailed:
        return false;
    case kObjectOther:
        return true;
    case kObjectDefiner:
        break;
    }
    return ReadBackDefiner(element, state);
}

UInt16 ReadBackDefiners(const API_StoryInfo& stories) {
    GS::Array<API_Guid> objects;
    if (ACAPI_Element_GetElemList(API_ObjectID, &objects) != NoError) return 0;
    if (objects.IsEmpty()) return dummyCount == 0 ? 1 : 0;
    ReadBack state;
    state.stories = &stories;
    state.taken = AllocateArray<UInt8>(dummyCount);
    if (state.taken == nullptr) {
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
        return 0;
    }
    bool complete = true;
    for (const API_Guid& guid : objects)
        if (!ReadBackObject(guid, state)) {
            complete = false;
            break;
        }
    FreeArray(state.taken);
    return complete && state.found == dummyCount ? 1 : 0;
}

} // namespace

UInt16 FinalizeDummies() {
    API_StoryInfo stories;
    if (GSErrCode err = ReadStoryLevels(&stories)) {
        AlertError(GetMessageText(kMsgFinalizeGetStory), err);
        return 0;
    }
    BuildTableEdgeIndex();
    const UInt16 result = ReadBackDefiners(stories);
    FreeTableEdgeIndex();
    FreeStoryLevels(&stories);
    return result;
}
