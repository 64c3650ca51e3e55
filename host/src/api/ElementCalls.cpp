// Host calls on elements, their memos and the selection.
#include "Host.hpp"
#include "MemoConversion.hpp"
#include "MemoLedger.hpp"
#include "ObjectScripts.hpp"
#include "Standin.hpp"

#include <algorithm>
#include <iterator>

namespace host {

namespace {

// Carries out element, memo and selection calls on the current project's records. Reads go through
// RecordAsSeen, which adapts a stored record to the host version, while changes go through
// KeepHostOwnedFields, so derived values are not stored. Memos are filled from a record, handed
// out, and later released through DisposeElemMemoHdls. Apart from that release, the handlers first
// ask standin::ShouldFail and return its fault before looking at their arguments.
// RegisterElementCalls publishes them under the names the kit looks up.
API_NeigID NeigOf(API_ElemTypeID type) {
    switch (type) {
    case API_WallID:
        return APINeig_Wall;
    case API_ObjectID:
        return APINeig_Symb;
    case API_RoofID:
        return APINeig_Roof;
    case API_HatchID:
        return APINeig_Hatch;
    case API_HotspotID:
        return APINeig_Hot;
    default:
        return APINeig_None;
    }
}

// The counts are derived from the memo lists. The list of contour ends has one entry more than
// there are contours: three entries mean two contours, and an empty list gives 0 instead of -1.
void CountOutline(const ElementRecord& record, API_Polygon& poly) {
    poly.nCoords = static_cast<Int32>(record.coords.size());
    poly.nSubPolys = record.pends.empty() ? 0 : static_cast<Int32>(record.pends.size()) - 1;
    poly.nArcs = static_cast<Int32>(record.arcs.size());
}

// The record as a host of this version hands it out: its group, outline
// counts from the memo; a roof's link option only from host 20 on and its ID
// text only in host 18's record.
API_Element RecordAsSeen(const Project& project, const ElementRecord& record, Int32 hostVersion) {
    // Works on a copy, so nothing adapted for the caller gets into the project.
    API_Element element = record.element;
    const Group* group = project.GroupOf(element.header.guid);
    // Membership is kept by the project's groups; the record's own groupGuid is not consulted.
    element.header.groupGuid = group != nullptr ? group->guid : GS::NULLGuid;
    switch (element.header.typeID) {
    case API_WallID:
        CountOutline(record, element.wall.poly);
        break;
    case API_HatchID:
        CountOutline(record, element.hatch.poly);
        break;
    case API_RoofID:
        if (hostVersion < 20) element.roof.materialsChained = false;
        // Clearing the whole array first also supplies the terminating zero for the text copied
        // below.
        std::fill(std::begin(element.roof.elemIDText), std::end(element.roof.elemIDText), u'\0');
        if (hostVersion < 19) {
            const std::u16string text = GS::UniString::FromUtf8(record.elementIdText).Chars();
            // One place stays free for the terminator: an array of 10 would take at most 9
            // characters.
            const size_t n = std::min(text.size(), std::size(element.roof.elemIDText) - 1);
            std::copy(text.begin(), text.begin() + static_cast<long>(n), element.roof.elemIDText);
        }
        break;
    default:
        break;
    }
    return element;
}

// What a change may not touch: derived fields, and options this host lacks.
void KeepHostOwnedFields(const API_Element& before, API_Element& after, Int32 hostVersion) {
    // The fields guarded here belong to roofs; other types pass unchanged.
    if (after.header.typeID != API_RoofID) return;
    // A host before 20 does not show this option, so the stored value survives the change.
    if (hostVersion < 20) after.roof.materialsChained = before.roof.materialsChained;
    // The ID text lives in elementIdText, and RecordAsSeen writes it into the array when needed.
    std::fill(std::begin(after.roof.elemIDText), std::end(after.roof.elemIDText), u'\0');
}

// The parts of the record's memo that the mask names.
ElementRecord MaskedMemoParts(const ElementRecord& record, UInt64 mask) {
    // Parts that the mask leaves out stay empty in this temporary record, which serves only as the
    // source for the memo.
    ElementRecord parts;
    if ((mask & APIMemoMask_Polygon) != 0) {
        parts.coords = record.coords;
        parts.pends = record.pends;
        parts.arcs = record.arcs;
    }
    if ((mask & APIMemoMask_AddPars) != 0) parts.params = record.params;
    return parts;
}

// An object names a library part of the project.
bool PlaceableObject(const Project& project, const API_Element& element) {
    // Part indexes start at 1: with three parts, 1 to 3 are accepted, 0 and 4 refused. Other
    // element types pass whatever their index.
    const Int32 libInd = element.object.libInd;
    return element.header.typeID != API_ObjectID ||
           (libInd >= 1 && static_cast<size_t>(libInd) <= project.libParts.size());
}

bool Editable(const Project& project, const ElementRecord& record) {
    const Layer* layer = project.FindLayer(record.element.header.layer);
    // An element whose layer is not found counts as editable; only a locked layer prevents
    // editing.
    return layer == nullptr || !layer->locked;
}

// Only the GUID of the incoming element is used; on success the whole struct is overwritten.
GSErrCode ElementGet(API_Element* element) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_Get")) return fault;
    if (element == nullptr) return APIERR_BADPARS;
    const ElementRecord* record = Current().project().Find(element->header.guid);
    if (record == nullptr) return APIERR_BADID;
    *element = RecordAsSeen(Current().project(), *record, Current().HostVersion());
    return NoError;
}

GSErrCode ElementGetDefaults(API_Element* element, API_ElementMemo* memo) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_GetDefaults")) return fault;
    if (element == nullptr) return APIERR_BADPARS;
    // Saved now, because the element is overwritten below and its type must be put back.
    const API_ElemTypeID type = element->header.typeID;
    if (NeigOf(type) == APINeig_None) return APIERR_BADID;
    const Project& project = Current().project();
    auto it = project.defaults.find(type);
    if (it != project.defaults.end()) {
        *element = it->second;
    } else {
        *element = API_Element();
        element->header.layer = 1; // the host's own default layer
    }
    element->header.typeID = type;
    // Defaults describe no placed element, so GUID and group are cleared even if the project's
    // stored default has them.
    element->header.guid = GS::NULLGuid;
    element->header.groupGuid = GS::NULLGuid;
    element->header.floorInd = project.currentStory;
    if (memo == nullptr) return NoError;
    // The tool's own parameter list (an object tool's is empty unless the
    // project sets one); the add-on releases the memo like any other.
    *memo = API_ElementMemo();
    ElementRecord parts;
    if (auto params = project.defaultParams.find(type); params != project.defaultParams.end())
        parts.params = params->second;
    // A memo filled only in part is released here and not handed out, so on failure the caller has
    // nothing to dispose of.
    if (!WriteMemoFrom(parts, memo)) {
        DisposeMemo(memo);
        return APIERR_MEMFULL;
    }
    HandOutMemo(memo);
    return NoError;
}

// An object takes its part's parameters when the memo brings none, and its
// part's size unless it has a fixed one.
void PlaceFromPart(const Project& project, ElementRecord& record) {
    API_ObjectType& object = record.element.object;
    // No part at this index leaves the record as it is.
    const LibPartRecord* part = project.LibPartAt(object.libInd);
    if (part == nullptr) return;
    record.libPartGuid = MainGuidText(part->uniqueId);
    // Parameters from the memo win; the part's list fills in only when the record has none.
    if (record.params.empty()) record.params = part->params;
    // Without a fixed size, a part with a = 2 and b = 1 makes the object 2 by 1, whatever ratios
    // the caller gave.
    if (!object.useXYFixSize) {
        object.xRatio = part->a;
        object.yRatio = part->b;
    }
}

GSErrCode ElementCreate(API_Element* element, API_ElementMemo* memo) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_Create")) return fault;
    if (element == nullptr || NeigOf(element->header.typeID) == APINeig_None) return APIERR_BADPARS;
    Project& project = Current().project();
    const Layer* layer = project.FindLayer(element->header.layer);
    // Only a layer that exists and is locked refuses the element; an unknown layer index does not.
    if (layer != nullptr && layer->locked) return APIERR_LOCKEDLAY;
    if (!PlaceableObject(project, *element)) return APIERR_BADINDEX;
    ElementRecord record;
    // Any GUID the caller passed is replaced, and the new one goes back in the caller's struct.
    // This must come before the copy into the record, so both have the same identity.
    element->header.guid = GS::Guid::Generate();
    element->header.groupGuid = GS::NULLGuid;
    record.element = *element;
    // Must run before PlaceFromPart, which takes an empty parameter list to mean that the memo
    // brought none.
    if (memo != nullptr) ReadMemoInto(*memo, record);
    if (memo != nullptr && memo->elemInfoString != nullptr)
        record.elementIdText = memo->elemInfoString->ToUtf8();
    if (element->header.typeID == API_ObjectID) {
        PlaceFromPart(project, record);
        // Returns the size that the part may have set.
        element->object = record.element.object;
    }
    record.sessionId = project.NextCreatedId(element->header.typeID);
    // Runs after the part's parameters are in place, because the script works on the record's
    // list.
    if (element->header.typeID == API_ObjectID)
        ApplyParameterScript(Current(), record, ParameterChange{Context_Plan, "", 0});
    project.elements.push_back(std::move(record));
    return NoError;
}

GSErrCode ElementDelete(API_Elem_Head** heads, Int32 count) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_Delete")) return fault;
    // A null list is refused even for a count of 0, unlike in ElementChangeParameters.
    if (heads == nullptr || *heads == nullptr || count < 0) return APIERR_BADPARS;
    Project& project = Current().project();
    // All GUIDs are checked before the first removal, so one unknown GUID leaves the project
    // unchanged.
    for (Int32 i = 0; i < count; ++i)
        if (project.Find((*heads)[i].guid) == nullptr) return APIERR_BADID;
    for (Int32 i = 0; i < count; ++i) {
        const API_Guid guid = (*heads)[i].guid;
        // GUIDs are unique: the one record found is the one to go (a GUID
        // named twice in the list is gone the second time).
        if (const ElementRecord* record = project.Find(guid))
            project.elements.erase(project.elements.begin() + (record - project.elements.data()));
        // The selection and the groups refer to elements by GUID, so both must drop it along with
        // the record.
        project.selection.erase(std::remove_if(project.selection.begin(), project.selection.end(),
                                               [&](const API_Neig& n) { return n.guid == guid; }),
                                project.selection.end());
        project.LeaveGroup(guid);
    }
    return NoError;
}

GSErrCode ElementGetMemo(const API_Guid& guid, API_ElementMemo* memo, UInt64 mask) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_GetMemo")) return fault;
    if (memo == nullptr) return APIERR_BADPARS;
    const ElementRecord* record = Current().project().Find(guid);
    if (record == nullptr) return APIERR_BADID;
    // The mask must name at least one part and no part unknown to this host version. The memo is
    // not touched until this check has passed.
    if (mask == 0 || (mask & ~APIMemoMask_AllOf(Current().HostVersion())) != 0) return APIERR_BADPARS;
    *memo = API_ElementMemo();
    // As with the defaults, a failed fill is released before the memo is handed out.
    if (!WriteMemoFrom(MaskedMemoParts(*record, mask), memo)) {
        DisposeMemo(memo);
        return APIERR_MEMFULL;
    }
    HandOutMemo(memo);
    return NoError;
}

GSErrCode DisposeElemMemoHdls(API_ElementMemo* memo) {
    // No fault is injected here, so tests that make other calls fail can still release their
    // memos.
    if (memo == nullptr) return APIERR_BADPARS;
    DisposeMemo(memo);
    ForgetMemo(memo);
    return NoError;
}

GSErrCode ElementChange(API_Element* element, const API_Element* mask, API_ElementMemo* memo, UInt64 memoMask,
                        bool /*withDel*/) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_Change")) return fault;
    if (element == nullptr) return APIERR_BADPARS;
    ElementRecord* record = Current().project().Find(element->header.guid);
    if (record == nullptr) return APIERR_BADID;
    // A copy, because the record is changed in place and the old values are needed afterwards.
    const API_Element before = record->element;
    // Without a mask no element field changes, but the memo below may still be applied.
    if (mask != nullptr) ApplyMaskedChange(*element, *mask, record->element);
    KeepHostOwnedFields(before, record->element, Current().HostVersion());
    // Groups are kept by the project; RecordAsSeen puts the current one into the answer.
    record->element.header.groupGuid = GS::NULLGuid;
    if (memo != nullptr && memoMask != 0) ReadMemoInto(*memo, *record);
    *element = RecordAsSeen(Current().project(), *record, Current().HostVersion());
    return NoError;
}

// The record's masked fields (never its identity: type and GUID) and the
// memo's parameter list go to every named element.
GSErrCode ElementChangeParameters(API_Elem_Head** heads, Int32 count, const API_Element* defPars,
                                  const API_ElementMemo* defMemo, const API_Element* mask) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_ChangeParameters")) return fault;
    // A count of 0 succeeds even with a null list.
    if (count < 0 || (count > 0 && (heads == nullptr || *heads == nullptr))) return APIERR_BADPARS;
    Project& project = Current().project();
    // Checked in full first, so an unknown GUID changes no element at all.
    for (Int32 i = 0; i < count; ++i)
        if (project.Find((*heads)[i].guid) == nullptr) return APIERR_BADID;
    // Read once and copied to each element in the loop.
    const std::vector<Parameter> params = defMemo != nullptr && defMemo->params != nullptr
                                              ? ParametersFromHandle(defMemo->params)
                                              : std::vector<Parameter>();
    for (Int32 i = 0; i < count; ++i) {
        ElementRecord& record = *project.Find((*heads)[i].guid);
        const API_Element before = record.element;
        if (defPars != nullptr && mask != nullptr) ApplyMaskedChange(*defPars, *mask, record.element);
        // The mask may cover the type field, so the element's own type is restored before the
        // steps that depend on it.
        record.element.header.typeID = before.header.typeID;
        record.element.header.groupGuid = GS::NULLGuid;
        KeepHostOwnedFields(before, record.element, Current().HostVersion());
        // The test is on the handle, not on the list: a handle with no parameters empties the
        // element's list, while a null handle keeps it.
        if (defMemo != nullptr && defMemo->params != nullptr) record.params = params;
        if (record.element.header.typeID == API_ObjectID)
            ApplyParameterScript(Current(), record, ParameterChange{Context_Plan, "", 0});
    }
    return NoError;
}

GSErrCode ElementGetElemList(API_ElemTypeID typeID, GS::Array<API_Guid>* guids) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Element_GetElemList")) return fault;
    if (guids == nullptr) return APIERR_BADPARS;
    // Cleared first, so a type without elements gives an empty list and not the caller's old
    // entries.
    guids->Clear();
    for (const ElementRecord& record : Current().project().elements)
        if (record.element.header.typeID == typeID) guids->Push(record.element.header.guid);
    return NoError;
}

GSErrCode SelectionGet(API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool onlyEditable) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Selection_Get")) return fault;
    if (info == nullptr) return APIERR_BADPARS;
    const Project& project = Current().project();
    *info = API_SelectionInfo();
    if (neigs != nullptr) neigs->Clear();
    // With a marquee, only its type is reported: the counts stay 0 and the list stays empty.
    if (project.marquee != API_SelEmpty) {
        info->typeID = project.marquee;
        return NoError;
    }
    for (const API_Neig& neig : project.selection) {
        const ElementRecord* record = project.Find(neig.guid);
        // An entry whose element no longer exists is left out of both the counts and the list.
        if (record == nullptr) continue;
        ++info->sel_nElem;
        const bool editable = Editable(project, *record);
        if (editable) ++info->sel_nElemEdit;
        // Filters the list but not the counts: with three selected and one on a locked layer,
        // sel_nElem is 3, sel_nElemEdit is 2 and the list holds 2.
        if (onlyEditable && !editable) continue;
        if (neigs != nullptr) neigs->Push(neig);
    }
    info->typeID = info->sel_nElem > 0 ? API_SelElems : API_SelEmpty;
    return NoError;
}

GSErrCode SelectionSelect(const GS::Array<API_Neig>& neigs, bool add) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Selection_Select")) return fault;
    Project& project = Current().project();
    // An empty list clears the selection even when add is true.
    if (!add || neigs.IsEmpty()) {
        project.selection.clear();
        project.marquee = API_SelEmpty;
    }
    for (const API_Neig& neig : neigs) {
        // Entries handled before an unknown GUID stay selected.
        if (project.Find(neig.guid) == nullptr) return APIERR_BADID;
        const bool already = std::any_of(project.selection.begin(), project.selection.end(),
                                         [&](const API_Neig& n) { return n.guid == neig.guid; });
        // An element already selected is skipped, so repeating a GUID does not add it twice.
        if (!already) project.selection.push_back(neig);
    }
    return NoError;
}

} // namespace

// Makes the file-local mapping available to other host code.
API_NeigID NeigOfType(API_ElemTypeID type) {
    return NeigOf(type);
}

// The type argument takes each signature from the API declaration, the same one the kit casts to
// when it looks up the name.
void RegisterElementCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Element_Get)>("ACAPI_Element_Get", ElementGet);
    registry.Add<decltype(&ACAPI_Element_GetDefaults)>("ACAPI_Element_GetDefaults", ElementGetDefaults);
    registry.Add<decltype(&ACAPI_Element_Create)>("ACAPI_Element_Create", ElementCreate);
    registry.Add<decltype(&ACAPI_Element_Delete)>("ACAPI_Element_Delete", ElementDelete);
    registry.Add<decltype(&ACAPI_Element_GetMemo)>("ACAPI_Element_GetMemo", ElementGetMemo);
    registry.Add<decltype(&ACAPI_DisposeElemMemoHdls)>("ACAPI_DisposeElemMemoHdls", DisposeElemMemoHdls);
    registry.Add<decltype(&ACAPI_Element_Change)>("ACAPI_Element_Change", ElementChange);
    registry.Add<decltype(&ACAPI_Element_ChangeParameters)>("ACAPI_Element_ChangeParameters",
                                                            ElementChangeParameters);
    registry.Add<decltype(&ACAPI_Element_GetElemList)>("ACAPI_Element_GetElemList", ElementGetElemList);
    registry.Add<decltype(&ACAPI_Selection_Get)>("ACAPI_Selection_Get", SelectionGet);
    registry.Add<decltype(&ACAPI_Selection_Select)>("ACAPI_Selection_Select", SelectionSelect);
}

} // namespace host
