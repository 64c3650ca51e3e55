// Which material marks a roof's top surface: from its settings, or three
// distinct materials given to its surfaces for the time of the 3D read.
#include "RoofExtractionSteps.hpp"

namespace {

// Positions in the array of three forced materials; the surface memo uses the same order.
constexpr int kTop = 0;
constexpr int kSide = 1;
constexpr int kBottom = 2;

// The structure is cleared first, so nothing from an earlier read goes to the host along with the
// type and index.
GSErrCode ReadAttribute(API_AttrTypeID type, API_AttributeIndex index, API_Attribute& attribute) {
    attribute = API_Attribute();
    attribute.header.typeID = type;
    attribute.header.index = index;
    return ACAPI_Attribute_Get(&attribute);
}

// A surface other than the top that shows the top's material by override.
bool OtherSurfaceOverridesWith(const API_RoofType& roof, API_AttributeIndex material) {
    return (roof.sidMat.overridden && roof.sidMat.attributeIndex == material) ||
           (roof.botMat.overridden && roof.botMat.attributeIndex == material);
}

// The top material is usable only if it differs from the building material's own surface and from
// any overriding side or bottom. With top 12 and building material surface 7 the index becomes 12;
// if the side overrides with 12 as well, it stays 0. That is still Decided, not an error.
MaterialOutcome DecideForBasic(const API_RoofType& roof, TopMaterial& top, GSErrCode* err) {
    API_Attribute buildingMaterial;
    if ((*err = ReadAttribute(API_BuildingMaterialID, roof.buildingMaterial, buildingMaterial)) != NoError)
        return MaterialOutcome::Failed;
    const API_AttributeIndex material = roof.topMat.attributeIndex;
    if (material != buildingMaterial.buildingMaterial.surfaceMaterial &&
        !OtherSurfaceOverridesWith(roof, material))
        top.index = material;
    return MaterialOutcome::Decided;
}

// The composite test looks at the other surfaces' materials whether they
// override or not, and at every skin.
MaterialOutcome DecideForComposite(const API_RoofType& roof, TopMaterial& top, GSErrCode* err) {
    const API_AttributeIndex material = roof.topMat.attributeIndex;
    // Stricter than the basic case: a side material of 12 that is not even overriding rules out a
    // top material of 12.
    if (material == roof.sidMat.attributeIndex || material == roof.botMat.attributeIndex)
        return MaterialOutcome::Decided;
    API_Attribute composite;
    if ((*err = ReadAttribute(API_CompWallID, roof.composite, composite)) != NoError)
        return MaterialOutcome::Failed;
    API_AttributeDef defs;
    if ((*err = ACAPI_Attribute_GetDef(API_CompWallID, roof.composite, &defs)) != NoError)
        return MaterialOutcome::Failed;
    bool unique = true;
    for (Int16 skin = 0; skin < composite.compWall.nComps && defs.cwall_compItems != nullptr; ++skin) {
        API_Attribute buildingMaterial;
        *err = ReadAttribute(API_BuildingMaterialID, (*defs.cwall_compItems)[skin].buildingMaterial,
                             buildingMaterial);
        // The definition's handles must be released on this early way out as well as after the
        // loop.
        if (*err != NoError) {
            ACAPI_DisposeAttrDefsHdls(&defs);
            return MaterialOutcome::Failed;
        }
        // One matching skin settles the answer, but the loop goes on, so a later skin that can't
        // be read still gives Failed.
        if (buildingMaterial.buildingMaterial.surfaceMaterial == material) unique = false;
    }
    ACAPI_DisposeAttrDefsHdls(&defs);
    if (unique) top.index = material;
    return MaterialOutcome::Decided;
}

// The first three material attributes that can be read.
bool FirstThreeMaterials(API_AttributeIndex count, API_AttributeIndex (&materials)[3]) {
    int found = 0;
    for (API_AttributeIndex index = 1; index <= count && found < 3; ++index) {
        API_Attribute material;
        if (ReadAttribute(API_MaterialID, index, material) == NoError) materials[found++] = index;
    }
    return found == 3;
}

void RememberSurfaces(const API_RoofType& roof, RoofSurfaceMemo& memo) {
    const API_OverriddenAttribute* surfaces[3] = {&roof.topMat, &roof.sidMat, &roof.botMat};
    for (int s = 0; s < 3; ++s) {
        memo.overridden[s] = surfaces[s]->overridden;
        memo.materials[s] = surfaces[s]->attributeIndex;
    }
}

} // namespace

// Only reads, never changes the roof. An index of 0 with Decided means that the settings give no
// material that marks the top alone; err matters only for Failed.
MaterialOutcome DecideTopMaterial(const API_Element& roof, TopMaterial& top, GSErrCode* err) {
    top.index = 0;
    *err = NoError;
    if (!roof.roof.topMat.overridden) return MaterialOutcome::Decided;
    switch (roof.roof.modelElemStructureType) {
    case API_BasicStructure:
        return DecideForBasic(roof.roof, top, err);
    case API_CompositeStructure:
        return DecideForComposite(roof.roof, top, err);
    default:
        return MaterialOutcome::Decided;
    }
}

// Gives top, side and bottom three different materials, so that the top can be told apart by its
// index. What has to be undone is recorded in the memo for RestoreRoofMaterials. The caller's roof
// structure is changed too, even when the host refuses the change.
MaterialOutcome ForceDistinctMaterials(API_Element& roof, RoofSurfaceMemo& memo, TopMaterial& top,
                                       GSErrCode* err) {
    *err = NoError;
    API_AttributeIndex count = 0;
    if ((*err = ACAPI_Attribute_GetNum(API_MaterialID, &count)) != NoError) return MaterialOutcome::Failed;
    API_AttributeIndex materials[3] = {};
    // Nothing on the roof has been changed yet, so there is nothing to restore.
    if (!FirstThreeMaterials(count, materials)) return MaterialOutcome::ShowDialog;

    API_Element mask;
    bool linkSwitchFailed = false;
    bool linkSwitchedOff = false;
#if VARDEL_HOST_VERSION >= 20
    // The link between the surface materials is switched off in a change of its own before the
    // surfaces get different ones.
    if (roof.roof.materialsChained) {
        memo.linkWasOn = true;
        roof.roof.materialsChained = false;
        ACAPI_ELEMENT_MASK_CLEAR(mask);
        ACAPI_ELEMENT_MASK_SET(mask, roof, materialsChained);
        linkSwitchFailed = ACAPI_Element_Change(&roof, &mask, nullptr, 0, true) != NoError;
        // Set again because the host call had access to the structure, and the next change writes
        // this field once more.
        roof.roof.materialsChained = false;
        linkSwitchedOff = true;
    }
#endif
    // Has to come before the three assignments below, which overwrite the only copy of the old
    // settings held here.
    RememberSurfaces(roof.roof, memo);
    roof.roof.topMat = API_OverriddenAttribute{true, materials[kTop]};
    roof.roof.sidMat = API_OverriddenAttribute{true, materials[kSide]};
    roof.roof.botMat = API_OverriddenAttribute{true, materials[kBottom]};
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    MaskSurfaces(mask);
    if (linkSwitchedOff) ACAPI_ELEMENT_MASK_SET(mask, roof, materialsChained);
    if (ACAPI_Element_Change(&roof, &mask, nullptr, 0, true) != NoError) {
        // The link option may have been switched off already.
        memo.surfacesChanged = linkSwitchedOff && !linkSwitchFailed;
        return MaterialOutcome::ShowDialog;
    }
    top.index = materials[kTop];
    memo.surfacesChanged = true;
    // ShowDialog can be returned here with the forced materials in place, so whether to restore
    // follows from surfacesChanged and not from the outcome.
    return linkSwitchFailed ? MaterialOutcome::ShowDialog : MaterialOutcome::Decided;
}

// Adds the override flag and the material of each surface to the mask and leaves its other fields
// as they are, so the caller clears it first. Forcing and restoring share it and therefore write
// the same six fields.
void MaskSurfaces(API_Element& mask) {
    ACAPI_ELEMENT_MASK_SET(mask, roof, topMat.overridden);
    ACAPI_ELEMENT_MASK_SET(mask, roof, topMat.attributeIndex);
    ACAPI_ELEMENT_MASK_SET(mask, roof, sidMat.overridden);
    ACAPI_ELEMENT_MASK_SET(mask, roof, sidMat.attributeIndex);
    ACAPI_ELEMENT_MASK_SET(mask, roof, botMat.overridden);
    ACAPI_ELEMENT_MASK_SET(mask, roof, botMat.attributeIndex);
}
