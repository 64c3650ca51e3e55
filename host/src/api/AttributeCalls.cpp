// Host calls on attributes: layers, materials, building materials, composites.
#include "Host.hpp"
#include "Standin.hpp"

#include <algorithm>

namespace host {

namespace {

template <class T> const T* FindByIndex(const std::vector<T>& items, API_AttributeIndex index) {
    for (const T& item : items)
        if (item.index == index) return &item;
    return nullptr;
}

template <class T> API_AttributeIndex HighestIndex(const std::vector<T>& items) {
    API_AttributeIndex highest = 0;
    for (const T& item : items)
        highest = std::max(highest, item.index);
    return highest;
}

API_AttributeIndex CountOf(const Project& project, API_AttrTypeID type) {
    switch (type) {
    case API_LayerID:
        return HighestIndex(project.layers);
    case API_MaterialID:
        return HighestIndex(project.attributes.materials);
    case API_BuildingMaterialID:
        return HighestIndex(project.attributes.buildingMaterials);
    case API_CompWallID:
        return HighestIndex(project.attributes.composites);
    default:
        return -1;
    }
}

// A number up to the highest one that names nothing is a deleted attribute.
GSErrCode Missing(const Project& project, API_AttrTypeID type, API_AttributeIndex index) {
    return index >= 1 && index <= CountOf(project, type) ? APIERR_DELETED : APIERR_BADINDEX;
}

void SetName(API_Attribute& attribute, const std::string& utf8) {
    CHCopyC(GS::UniString::FromUtf8(utf8).ToCStr().c_str(), attribute.header.name,
            sizeof attribute.header.name);
}

GSErrCode AttributeGet(API_Attribute* attribute) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Attribute_Get")) return fault;
    if (attribute == nullptr) return APIERR_BADPARS;
    const Project& project = Current().project();
    const API_AttrTypeID type = attribute->header.typeID;
    const API_AttributeIndex index = attribute->header.index;
    API_Attribute result;
    result.header.typeID = type;
    result.header.index = index;
    switch (type) {
    case API_LayerID: {
        const Layer* layer = project.FindLayer(index);
        if (layer == nullptr) return Missing(project, type, index);
        SetName(result, layer->name);
        result.layer.locked = layer->locked;
        break;
    }
    case API_MaterialID: {
        const Material* material = project.attributes.FindMaterial(index);
        if (material == nullptr) return Missing(project, type, index);
        SetName(result, material->name);
        break;
    }
    case API_BuildingMaterialID: {
        const BuildingMaterial* material = project.attributes.FindBuildingMaterial(index);
        if (material == nullptr) return Missing(project, type, index);
        SetName(result, material->name);
        result.buildingMaterial.surfaceMaterial = material->surfaceMaterial;
        break;
    }
    case API_CompWallID: {
        const Composite* composite = project.attributes.FindComposite(index);
        if (composite == nullptr) return Missing(project, type, index);
        SetName(result, composite->name);
        result.compWall.nComps = static_cast<Int16>(composite->skins.size());
        break;
    }
    default:
        return APIERR_BADID;
    }
    *attribute = result;
    return NoError;
}

GSErrCode AttributeGetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Attribute_GetDef")) return fault;
    if (defs == nullptr) return APIERR_BADPARS;
    *defs = API_AttributeDef();
    const Project& project = Current().project();
    if (typeID != API_CompWallID) return CountOf(project, typeID) < 0 ? APIERR_BADID : NoError;
    const Composite* composite = project.attributes.FindComposite(index);
    if (composite == nullptr) return Missing(project, typeID, index);
    GSHandle items =
        BMAllocateHandle(static_cast<GSSize>(composite->skins.size() * sizeof(API_CWallComponent)), ALLCL);
    if (items == nullptr) return APIERR_MEMFULL;
    auto* components = reinterpret_cast<API_CWallComponent*>(*items);
    for (size_t i = 0; i < composite->skins.size(); ++i) {
        components[i] = API_CWallComponent();
        components[i].buildingMaterial = composite->skins[i];
    }
    defs->cwall_compItems = reinterpret_cast<API_CWallComponent**>(items);
    return NoError;
}

GSErrCode DisposeAttrDefsHdls(API_AttributeDef* defs) {
    if (defs == nullptr) return APIERR_BADPARS;
    GSHandle items = reinterpret_cast<GSHandle>(defs->cwall_compItems);
    BMKillHandle(&items);
    defs->cwall_compItems = nullptr;
    return NoError;
}

GSErrCode AttributeGetNum(API_AttrTypeID typeID, API_AttributeIndex* count) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Attribute_GetNum")) return fault;
    if (count == nullptr) return APIERR_BADPARS;
    const API_AttributeIndex highest = CountOf(Current().project(), typeID);
    if (highest < 0) return APIERR_BADID;
    *count = highest;
    return NoError;
}

} // namespace

const Material* Attributes::FindMaterial(API_AttributeIndex index) const {
    return FindByIndex(materials, index);
}
const BuildingMaterial* Attributes::FindBuildingMaterial(API_AttributeIndex index) const {
    return FindByIndex(buildingMaterials, index);
}
const Composite* Attributes::FindComposite(API_AttributeIndex index) const {
    return FindByIndex(composites, index);
}

void RegisterAttributeCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Attribute_Get)>("ACAPI_Attribute_Get", AttributeGet);
    registry.Add<decltype(&ACAPI_Attribute_GetDef)>("ACAPI_Attribute_GetDef", AttributeGetDef);
    registry.Add<decltype(&ACAPI_DisposeAttrDefsHdls)>("ACAPI_DisposeAttrDefsHdls", DisposeAttrDefsHdls);
    registry.Add<decltype(&ACAPI_Attribute_GetNum)>("ACAPI_Attribute_GetNum", AttributeGetNum);
}

} // namespace host
