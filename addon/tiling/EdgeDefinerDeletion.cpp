// DeleteDummies: every edge definer of the project, whoever placed it.
#include "EdgeDefinerSteps.hpp"
#include "HostArrays.hpp"
#include "Messages.hpp"

namespace {

// Collects the definers' GUIDs into heads; false after a shown failure.
bool CollectDefiners(const GS::Array<API_Guid>& objects, API_Elem_Head** heads, UInt32* count) {
    for (const API_Guid& guid : objects) {
        API_Element element;
        const ObjectKind kind = ReadObject(guid, &element, kMsgDeleteElementGet, kMsgDeleteLibPartGet);
        if (kind == kObjectFailed) return false;
        if (kind == kObjectDefiner) (*heads)[(*count)++].guid = guid;
    }
    return true;
}

} // namespace

bool DeleteDummies() {
    GS::Array<API_Guid> objects;
    // An unread list can't show that no definer is left.
    if (ACAPI_Element_GetElemList(API_ObjectID, &objects) != NoError) return false;
    if (objects.IsEmpty()) return true;
    API_Elem_Head** heads = AllocateArray<API_Elem_Head>(objects.GetSize());
    if (heads == nullptr) {
        ReportMessage(GetMessageText(kMsgNotEnoughMemory));
        return false;
    }
    UInt32 count = 0;
    bool deleted = CollectDefiners(objects, heads, &count);
    if (deleted && count > 0) {
        ResizeArray(heads, count);
        if (GSErrCode err = ACAPI_Element_Delete(heads, static_cast<Int32>(count))) {
            AlertError(GetMessageText(kMsgDeleteElementDelete), err);
            deleted = false;
        }
    }
    FreeArray(heads);
    return deleted;
}
