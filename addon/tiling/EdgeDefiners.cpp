/*
 * Holds the table of placed definers and the tests that tell a definer, its points and its
 * parameters apart from others. ReadObject fetches the element, then the library part named by its
 * libInd, and leaves the verdict to IsEdgeDefinerPart. FindParameter takes its bound from
 * ParameterCount, so a missing list ends as a null result.
 */
#include "EdgeDefinerSteps.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"

#include <cmath>
#include <cstring>

DummyRecord** dummyRecords = nullptr;
UInt32 dummyCount = 0;

namespace {

constexpr double kPointTolerance = 0.001;
constexpr size_t kMainGuidLength = 38;

} // namespace

void FreeDummyRecords() {
    if (dummyRecords != nullptr) FreeArray(dummyRecords);
    dummyRecords = nullptr;
    dummyCount = 0;
}

bool NearPoint(const Point3& a, const Point3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    // The limit itself counts as near. A NaN coordinate makes the comparison false, so such a
    // point matches nothing.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kPointTolerance;
}

bool SameEdge(const Point3& a, const Point3& b, const Point3& p1, const Point3& p2) {
    return (NearPoint(a, p1) && NearPoint(b, p2)) || (NearPoint(a, p2) && NearPoint(b, p1));
}

bool IsEdgeDefinerPart(const char* uniqueId) {
    return std::strncmp(uniqueId, kEdgeDefinerMainGuid, kMainGuidLength) == 0;
}

ObjectKind ReadObject(const API_Guid& guid, API_Element* element, Int16 elementGetMessage,
                      Int16 libPartGetMessage) {
    *element = API_Element();
    // guid must not refer into *element, because the clearing above would wipe it before this
    // copy.
    element->header.guid = guid;
    if (GSErrCode err = ACAPI_Element_Get(element)) {
        AlertError(GetMessageText(elementGetMessage), err);
        return kObjectFailed;
    }
    API_LibPart part{};
    part.index = element->object.libInd;
    const GSErrCode err = ACAPI_LibPart_Get(&part);
    if (err == APIERR_LIBPARTUNREADABLE) return kObjectOther;
    if (err != NoError) {
        AlertError(GetMessageText(libPartGetMessage), err);
        return kObjectFailed;
    }
    part.ownUnID[sizeof part.ownUnID - 1] = '\0';
    return IsEdgeDefinerPart(part.ownUnID) ? kObjectDefiner : kObjectOther;
}

UInt32 ParameterCount(API_AddParType** params) {
    if (params == nullptr) return 0;
    // The division drops an incomplete last entry.
    return static_cast<UInt32>(BMGetHandleSize(reinterpret_cast<GSHandle>(params)) /
                               static_cast<GSSize>(sizeof(API_AddParType)));
}

API_AddParType* FindParameter(API_AddParType** params, const char* name) {
    // The result points into the handle, so it is valid only until the list is resized or
    // released.
    const UInt32 count = ParameterCount(params);
    for (UInt32 i = 0; i < count; ++i)
        if (std::strncmp((*params)[i].name, name, sizeof(API_AddParType::name)) == 0) return &(*params)[i];
    return nullptr;
}

Int64 ArrayValueCount(const API_AddParType& par) {
    if (par.array == nullptr || par.dim1 < 0 || par.dim2 < 0) return 0;
    // Multiplied as Int64 so that two large dimensions can't overflow. With 4 by 3 declared and 80
    // bytes held, 12 is cut to 10.
    const Int64 declared = static_cast<Int64>(par.dim1) * static_cast<Int64>(par.dim2);
    const Int64 held = BMGetHandleSize(par.array) / static_cast<GSSize>(sizeof(double));
    return declared < held ? declared : held;
}
