// The host's attributes and the attribute read.
#pragma once

#include "APIdefs_Base.h"

enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
    API_LayerID = 1,
};

struct API_Attr_Head {
    API_AttrTypeID typeID = API_ZombieAttrID;
    API_AttributeIndex index = 0;
    char name[256] = {};
};

struct API_Attribute {
    API_Attr_Head header;
};

// Reads the attribute of header.typeID and header.index.
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
