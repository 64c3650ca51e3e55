/*
 * Checks the host calls that the add-on uses on roofs, walls and attributes, against a project
 * loaded from JSON. The fixture puts the project in the host and starts the add-on; the tests then
 * go through the ACAPI functions and compare the results with the project or with fixed values.
 * Where hosts differ, the expected value depends on the version the tests are built for.
 */
#include "AddOnTest.hpp"
#include "ProjectFile.hpp"

namespace {

// The material indices 1 and 3 leave a gap at 2, which the attribute test needs. The roof gives no
// thickness, so the change test can rely on the default of 0.3.
const char* const kProject = R"({
  "attributes": {"materials": [{"index": 1, "name": "Plaster"}, {"index": 3, "name": "Zinc"}],
                 "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 3}],
                 "composites": [{"index": 1, "name": "Warm", "skins": [1, 1, 1]}]},
  "layers": [{"index": 1, "name": "Roofs"}, {"index": 2, "name": "Old", "locked": true}],
  "elements": [{"id": "R", "type": "roof", "elementId": "RF-9", "linkSurfaces": true,
                "topSurface": {"override": true, "material": 3},
                "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]},
               {"id": "W", "type": "wall", "outline": [[[0, 0], [1, 0], [1, 1]], [[5, 5], [6, 5], [6, 6]]], "arcs": true}]})";

class RoofHostCallsTest : public testing_support::AddOnTest {
protected:
    // The project is in place before the add-on starts, so the add-on finds it from its first call
    // on.
    void SetUp() override {
        Host().SetProject(host::ParseProject(kProject, "test.project.json"));
        StartAddOn();
    }

    // Fetches an element as an add-on would, by guid. The result is a separate record: changing it
    // leaves the project alone until ACAPI_Element_Change is called.
    API_Element Element(const std::string& id) {
        API_Element element;
        element.header.guid = Project().FindBySessionId(id)->element.header.guid;
        EXPECT_EQ(ACAPI_Element_Get(&element), NoError);
        return element;
    }
};

TEST_F(RoofHostCallsTest, AttributesByTypeAndNumber) {
    struct Case {
        API_AttrTypeID type;
        API_AttributeIndex index;
        GSErrCode result;
        const char* name;
    };
    // Index 2 lies below the highest material index, 3, but is unused, so it counts as deleted;
    // index 4 lies beyond it and is a bad index.
    const Case cases[] = {
        {API_MaterialID, 3, NoError, "Zinc"},     {API_MaterialID, 2, APIERR_DELETED, ""},
        {API_MaterialID, 4, APIERR_BADINDEX, ""}, {API_BuildingMaterialID, 1, NoError, "Timber"},
        {API_CompWallID, 1, NoError, "Warm"},     {API_LayerID, 2, NoError, "Old"},
    };
    for (const Case& c : cases) {
        API_Attribute attribute;
        attribute.header.typeID = c.type;
        attribute.header.index = c.index;
        EXPECT_EQ(ACAPI_Attribute_Get(&attribute), c.result) << c.type << " " << c.index;
        if (c.result != NoError) continue;
        EXPECT_STREQ(attribute.header.name, c.name);
        if (c.type == API_BuildingMaterialID) {
            EXPECT_EQ(attribute.buildingMaterial.surfaceMaterial, 3);
        } else if (c.type == API_CompWallID) {
            EXPECT_EQ(attribute.compWall.nComps, 3);
        } else if (c.type == API_LayerID) {
            EXPECT_TRUE(attribute.layer.locked);
        }
    }
    API_AttributeIndex count = 0;
    EXPECT_EQ(ACAPI_Attribute_GetNum(API_MaterialID, &count), NoError);
    // The count is the highest index in use, not the number of materials, which is two. A loop
    // from 1 to this count therefore meets deleted entries.
    EXPECT_EQ(count, 3);
    API_AttributeDef defs;
    ASSERT_EQ(ACAPI_Attribute_GetDef(API_CompWallID, 1, &defs), NoError);
    EXPECT_EQ((*defs.cwall_compItems)[2].buildingMaterial, 1);
    // The handles in defs belong to the caller and must be released before the leak check at the
    // end.
    ACAPI_DisposeAttrDefsHdls(&defs);
    // Material 1 exists, so the error below can come from the injected failure alone. It is
    // cleared again before the add-on stops.
    standin::FailCall("ACAPI_Attribute_Get", APIERR_GENERAL);
    API_Attribute attribute;
    attribute.header.typeID = API_MaterialID;
    attribute.header.index = 1;
    EXPECT_EQ(ACAPI_Attribute_Get(&attribute), APIERR_GENERAL);
    standin::ClearFaults();
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(RoofHostCallsTest, TheRoofRecordAsEachHostVersionHasIt) {
    API_Element roof = Element("R");
    EXPECT_EQ(roof.roof.materialsChained, VARDEL_HOST_VERSION >= 20);
    const std::u16string idText(roof.roof.elemIDText);
    EXPECT_EQ(idText, VARDEL_HOST_VERSION == 18 ? u"RF-9" : u"");

    // A masked change takes only the named fields; hosts before 20 keep the link option.
    roof.roof.materialsChained = false;
    // Changed in the record but left out of the mask, so the stored thickness must remain 0.3.
    roof.roof.thickness = 9.0;
    roof.roof.sidMat = API_OverriddenAttribute{true, 1};
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, roof, sidMat);
    ACAPI_ELEMENT_MASK_SET(mask, roof, materialsChained);
    ASSERT_EQ(ACAPI_Element_Change(&roof, &mask, nullptr, 0, true), NoError);
    const API_RoofType& stored = Project().FindBySessionId("R")->element.roof;
    EXPECT_TRUE(stored.sidMat.overridden);
    EXPECT_EQ(stored.thickness, 0.3);
    // The option was true and the masked change sets it to false. Hosts from 20 on take that,
    // while for earlier ones the stored value stays true.
    EXPECT_EQ(stored.materialsChained, VARDEL_HOST_VERSION < 20);

    GS::UniString text;
    API_Guid guid = roof.header.guid;
    // Reaches the ID text by guid on each host version, also where the roof record itself leaves
    // it empty.
    EXPECT_EQ(ACAPI_Database(APIDb_GetElementInfoStringID, &guid, &text), NoError);
    EXPECT_EQ(text.ToUtf8(), "RF-9");
}

TEST_F(RoofHostCallsTest, WallsCountTheirOutlineAndNeigsName) {
    const API_Element wall = Element("W");
    // Two triangles of three points, each closed by repeating its first, give 2 * 4 = 8.
    EXPECT_EQ(wall.wall.poly.nCoords, 8);
    EXPECT_EQ(wall.wall.poly.nSubPolys, 2);
    EXPECT_EQ(wall.wall.poly.nArcs, 1);
    struct Case {
        API_NeigID neig;
        API_ElemTypeID type;
    };
    for (const Case& c : {Case{APINeig_Roof, API_RoofID}, Case{APINeig_Wall, API_WallID},
                          Case{APINeig_Hatch, API_HatchID}, Case{APINeig_Symb, API_ObjectID}}) {
        API_NeigID neig = c.neig;
        // Starts from a type that no case expects, so a call that succeeds without setting the
        // result is noticed.
        API_ElemTypeID type = API_ZombieElemID;
        EXPECT_EQ(ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neig, &type), NoError);
        EXPECT_EQ(type, c.type);
    }
}

} // namespace
