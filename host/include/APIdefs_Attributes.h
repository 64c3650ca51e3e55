// Attributes: layers, materials, building materials and composites, each
// numbered from 1 within its type. A number up to the type's count that names
// no attribute is a deleted attribute.
#pragma once

#include "APIdefs_Base.h"

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_LayerID = 1,
    API_MaterialID = 2,
    API_BuildingMaterialID = 3,
    API_CompWallID = 4, // composite structures
};

constexpr size_t API_AttrNameLen = 256;

struct API_Attr_Head {
    API_AttrTypeID typeID = API_ZombieAttrID;
    API_AttributeIndex index = 0;
    char name[API_AttrNameLen] = {}; // 8-bit text in the default character code
};

struct API_LayerType {
    bool locked = false;
};

struct API_MaterialType {
    Int32 dummy = 0;
};

struct API_BuildingMaterialType {
    API_AttributeIndex surfaceMaterial = 0; // the material its surfaces show
};

struct API_CompWallType {
    Int16 nComps = 0; // skins; their building materials come with the definition
};

// The caller sets header.typeID and header.index; only the member of that
// type is meaningful.
struct API_Attribute {
    API_Attr_Head header;
    API_LayerType layer;
    API_MaterialType material;
    API_BuildingMaterialType buildingMaterial;
    API_CompWallType compWall;
};

struct API_CWallComponent {
    API_AttributeIndex buildingMaterial = 0;
    double fillThick = 0.0;
};

// The variable-length part of an attribute; release with ACAPI_DisposeAttrDefsHdls.
struct API_AttributeDef {
    API_CWallComponent** cwall_compItems = nullptr; // composites: one per skin
};

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs);
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs);
// The highest number of the type, deleted attributes included.
GSErrCode ACAPI_Attribute_GetNum(API_AttrTypeID typeID, API_AttributeIndex* count);
