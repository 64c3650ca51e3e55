// Roof elements. The host keeps the roof's geometry (its planes) beside the
// record; the record carries the settings the add-on reads and changes.
#pragma once

#include "APIdefs_Base.h"

enum API_RoofClassID : Int32 {
    API_PlaneRoofID = 1, // one plane, given in plan with a pivot line and a slope
    API_PolyRoofID = 2,  // any number of planes
};

enum API_ModelElemStructureType : Int32 {
    API_BasicStructure = 0,
    API_CompositeStructure = 1,
    API_ProfileStructure = 2,
};

// A surface's material, taken from the structure unless overridden.
struct API_OverriddenAttribute {
    bool overridden = false;
    API_AttributeIndex attributeIndex = 0;
};

// The slope angles of a roof in radians: one for a single-plane roof, one
// per level for a multi-plane roof.
struct API_RoofSlopeAngles {
    Int32 count = 0;
    double angles[16] = {};
};

struct API_RoofType {
    API_RoofClassID roofClass = API_PolyRoofID;
    double thickness = 0.0;
    API_ModelElemStructureType modelElemStructureType = API_BasicStructure;
    API_AttributeIndex buildingMaterial = 0; // basic and profile structures
    API_AttributeIndex composite = 0;        // composite structure
    API_OverriddenAttribute topMat;
    API_OverriddenAttribute sidMat;
    API_OverriddenAttribute botMat;
    // The link-surfaces option. Hosts 18 and 19 have none in their records:
    // they read it as false and ignore changes of it.
    bool materialsChained = false;
    // The element's ID text as hosts before 19 carry it in the record; later
    // hosts answer the 'GEIS' database query instead.
    char16_t elemIDText[64] = {};
    API_RoofSlopeAngles slopeAngles;
};
