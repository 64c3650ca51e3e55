/*
 * Reads single roofs with ReadRoof and checks the plane records, the messages or dialog, and that
 * the roof's surfaces end as they began. The read finds the top polygons by their material; when
 * the settings do not make that material unique, it changes the roof for a while and puts it back.
 * Most tests load a shed with LoadShed, which also stores the surfaces for the later comparison,
 * then arm a fault or queue a dialog click, read, and check. The last test calls the polygon walk
 * directly with altered counts.
 */
#include "RoofModelFixture.hpp"

#include "RoofExtraction.hpp"
#include "RoofExtractionSteps.hpp"

#include <cmath>

namespace {

using roofmodel_test::Contour;
using roofmodel_test::Json;
using roofmodel_test::OnePlane;
using roofmodel_test::ProjectBuilder;
using roofmodel_test::RoofModelTest;

// Rises 3 over a depth of 6, with its eaves at y = 0 and z = 3.
const Contour kShed{{0, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0, 6, 6}};

// Materials 1 to 5; building materials 1 (shows 1), 2 (shows 2, the top's) and
// 3 (shows 5); composites 1 (skins 1, 3) and 2 (skins 1, 2).
Json TestAttributes() {
    // Material 2 is the top's in the cases below. Building material 2 shows it, and so does
    // composite 2 through its second skin, while composite 1 shows only 1 and 5. Choosing among
    // them makes the top's material unique or not.
    return Json::parse(R"({
      "materials": [{"index": 1, "name": "Generic"}, {"index": 2, "name": "Tile"},
                    {"index": 3, "name": "Edge"}, {"index": 4, "name": "Soffit"}, {"index": 5, "name": "Skin"}],
      "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 1},
                            {"index": 2, "name": "Clay", "surfaceMaterial": 2},
                            {"index": 3, "name": "Board", "surfaceMaterial": 5}],
      "composites": [{"index": 1, "name": "Roof A", "skins": [1, 3]},
                     {"index": 2, "name": "Roof B", "skins": [1, 2]}]})");
}

Json Surface(bool overridden, int material) {
    return Json{{"override", overridden}, {"material", material}};
}

// A copy of the roof settings that a read may change for a while.
struct Surfaces {
    API_OverriddenAttribute top, side, bottom;
    bool linked;
    // The index counts even where overridden is false, so a roof whose override is off again but
    // whose material index was left changed is not equal.
    bool operator==(const Surfaces& o) const {
        auto same = [](const API_OverriddenAttribute& a, const API_OverriddenAttribute& b) {
            return a.overridden == b.overridden && a.attributeIndex == b.attributeIndex;
        };
        return same(top, o.top) && same(side, o.side) && same(bottom, o.bottom) && linked == o.linked;
    }
};

class RoofExtractionTest : public RoofModelTest {
protected:
    // One shed roof "R" with the given settings; the roof is the selection.
    void LoadShed(const Json& settings, const std::vector<std::vector<Contour>>& planes = {OnePlane(kShed)}) {
        ProjectBuilder project;
        project.root["attributes"] = TestAttributes();
        Json& roof = project.Roof("R", planes);
        roof["elementId"] = "RF-007";
        // Written after the defaults, so a setting replaces what the builder or the line above
        // gave the roof under the same key.
        for (auto it = settings.begin(); it != settings.end(); ++it)
            roof[it.key()] = it.value();
        Load(project);
        Select({"R"});
        // Has to be taken after the load and before the first read; ExpectRoofAsBefore compares
        // with it.
        before = SurfacesOf("R");
    }

    Surfaces SurfacesOf(const std::string& id) {
        const API_RoofType& roof = Project().FindBySessionId(id)->element.roof;
        return Surfaces{roof.topMat, roof.sidMat, roof.botMat, roof.materialsChained};
    }

    void ExpectRoofAsBefore() {
        EXPECT_TRUE(SurfacesOf("R") == before) << "the roof's surfaces were not put back";
    }

    // Expects one dialog in the whole history, so a test that opens several has to clear the
    // history before each read it checks this way.
    void ExpectDialogShown(const std::string& idText) {
        ASSERT_EQ(standin::DialogHistory().size(), 1u);
        const standin::DialogRecord& dialog = standin::DialogHistory()[0];
        EXPECT_EQ(dialog.dialogId, 32510);
        EXPECT_EQ(dialog.title, "Choose a different material for the top plain of roof ");
        EXPECT_EQ(dialog.items[2].text,
                  "The plain of the selected roof with unique ID \"" + idText + "\" is not right.");
    }

    // Has to be queued before the read that opens the dialog. Item 1 selects the defective roof,
    // item 2 leaves the selection alone.
    void QueueDialogClick(Int16 item) {
        standin::DialogAction click;
        click.kind = standin::DialogAction::Click;
        click.item = item;
        standin::QueueDialogScript(standin::DialogScript{32510, {click}});
    }

    void ExpectReport(const std::vector<std::string>& texts) { EXPECT_EQ(ReportTexts(), texts); }

    Surfaces before{};
};

// Reported when a read fails after the roof was changed.
const std::string kMessage66 = "The roof tiling module detected an error and quit.";
// Reported when no polygon of the top material is found; host 19 reports kMessage74 in its place.
const std::string kMessage68 = "Defective object in the selection.";
const std::string kMessage74 = "At the roof setting, please turn off the link surfaces option at the surface "
                               "materials! If you get the same "
                               "warning again, than there is a defective object in the selection.";

// A forced read is recognised by its calls to ACAPI_Element_Change. For a basic roof the side's
// material matters only if it overrides; for a composite it matters even without overriding, and
// so do the skins. A profile is always forced, whatever its top surface says.
TEST_F(RoofExtractionTest, TheTopMaterialComesFromTheSettingsOnlyWhenTheyMakeItUnique) {
    struct Case {
        const char* what;
        const char* settings;
        bool forced;
    };
    // In the composite case with a unique top, the top shows 2, the side 3, the bottom 4 and the
    // skins 1 and 5, so nothing else shows 2 and no change is needed. With composite 2, the second
    // skin shows 2 as well and the change is forced.
    const Case cases[] = {
        {"basic, top overridden with a material nothing else shows",
         R"({"topSurface": {"override": true, "material": 2}})", false},
        {"basic, side has the top's material without overriding",
         R"({"topSurface": {"override": true, "material": 2}, "sideSurface": {"override": false, "material": 2}})",
         false},
        {"basic, side overrides with the top's material",
         R"({"topSurface": {"override": true, "material": 2}, "sideSurface": {"override": true, "material": 2}})",
         true},
        {"basic, the building material shows the top's material",
         R"({"buildingMaterial": 2, "topSurface": {"override": true, "material": 2}})", true},
        {"basic, top not overridden", R"({"topSurface": {"override": false, "material": 2}})", true},
        {"composite, unique top",
         R"({"structure": "composite", "composite": 1, "topSurface": {"override": true, "material": 2}, "sideSurface": {"material": 3}, "bottomSurface": {"material": 4}})",
         false},
        {"composite, side has the top's material without overriding",
         R"({"structure": "composite", "composite": 1, "topSurface": {"override": true, "material": 2}, "sideSurface": {"material": 2}})",
         true},
        {"composite, a skin shows the top's material",
         R"({"structure": "composite", "composite": 2, "topSurface": {"override": true, "material": 2}})",
         true},
        {"profile", R"({"structure": "profile", "topSurface": {"override": true, "material": 2}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadShed(Json::parse(c.settings));
        standin::ClearFaults(); // restarts the call counts
        EXPECT_EQ(ReadRoof("R"), NoError);
        EXPECT_EQ(roofPlaneCount, 1u);
        EXPECT_EQ(standin::CallCount("ACAPI_Element_Change") > 0, c.forced);
        ExpectRoofAsBefore();
        ExpectReport({});
        // The add-on has to give up its tables before the leak check, and the next case starts
        // without the planes of this one.
        StopAddOn();
        ExpectNothingLeaked();
    }
}

TEST_F(RoofExtractionTest, ForcedMaterialsAndTheLinkOptionArePutBackAfterTheRead) {
    LoadShed(Json::parse(R"({"topSurface": {"override": false, "material": 2}, "linkSurfaces": true})"));
    const GSErrCode result = ReadRoof("R");
    if (VARDEL_HOST_VERSION == 19) {
        // Its records can't switch the linked surfaces apart.
        EXPECT_EQ(result, APIERR_DELETED);
        EXPECT_EQ(roofPlaneCount, 0u);
        ExpectReport({kMessage74});
    } else {
        EXPECT_EQ(result, NoError);
        EXPECT_EQ(roofPlaneCount, 1u);
        ExpectReport({});
    }
    // Hosts from 20 on switch the link off in one change and set the surfaces in a second, then
    // need two more to put both back. The others change the surfaces once and put them back once.
    EXPECT_EQ(standin::CallCount("ACAPI_Element_Change"), VARDEL_HOST_VERSION >= 20 ? 4 : 2);
    ExpectRoofAsBefore();
}

// Each row makes the nth call of one host function fail at a different stage of the read, from the
// 3D info to the work lists. The code has to come back unchanged, with the surfaces restored and
// one report.
TEST_F(RoofExtractionTest, EveryFailureAfterTheChangePutsTheRoofBackAndTells) {
    struct Case {
        const char* call;
        int nth;
        GSErrCode code;
        GSErrCode result;
    };
    const Case cases[] = {
        {"ACAPI_Element_Get3DInfo", 1, APIERR_GENERAL, APIERR_GENERAL},
        {"ACAPI_3D_GetComponent", 1, APIERR_BADINDEX, APIERR_BADINDEX}, // the body
        {"ACAPI_3D_GetComponent", 5, APIERR_GENERAL, APIERR_GENERAL},   // a polygon edge
        {"ACAPI_3D_GetComponent", 8, APIERR_GENERAL, APIERR_GENERAL},   // a vertex
        {"APIEnv_GetStorySettingsID", 1, APIERR_GENERAL, APIERR_GENERAL},
        {"BMAllocateHandle", 1, APIERR_MEMFULL, APIERR_MEMFULL}, // the work lists
        {"BMReallocHandle", 1, APIERR_MEMFULL, APIERR_MEMFULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        // Host 19 would find no top surface of a linked roof at all.
        LoadShed(Json{{"topSurface", Surface(false, 2)}, {"linkSurfaces", VARDEL_HOST_VERSION != 19}});
        // Armed after the load, so that the fault hits a call made by ReadRoof. The top without an
        // override in the settings above is what forces the change to the roof.
        standin::FailCall(c.call, c.code, c.nth);
        EXPECT_EQ(ReadRoof("R"), c.result);
        // The fault is lifted before the clean-up and the next load, which are not what is being
        // tested.
        standin::ClearFaults();
        ExpectRoofAsBefore();
        ExpectReport({kMessage66});
        StopAddOn();
        ExpectNothingLeaked();
    }
}

TEST_F(RoofExtractionTest, FailuresBeforeAnyChangeReturnTheHostsCodeSilently) {
    struct Case {
        const char* settings;
        const char* call;
        int nth;
    };
    // The structure decides which attributes are asked for: a basic roof needs its building
    // material, a composite its own record, its definition and then its skins, and a profile the
    // number of attributes.
    const Case cases[] = {
        {R"({})", "ACAPI_Element_Get", 1},
        {R"({})", "ACAPI_Attribute_Get", 1}, // the building material
        {R"({"structure": "composite", "composite": 1})", "ACAPI_Attribute_Get", 1},
        {R"({"structure": "composite", "composite": 1})", "ACAPI_Attribute_GetDef", 1},
        {R"({"structure": "composite", "composite": 1})", "ACAPI_Attribute_Get", 2}, // a skin
        {R"({"structure": "profile"})", "ACAPI_Attribute_GetNum", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.call);
        LoadShed(Json::parse(c.settings));
        standin::FailCall(c.call, APIERR_BADINDEX, c.nth);
        EXPECT_EQ(ReadRoof("R"), APIERR_BADINDEX);
        // Has to come before ClearFaults, which restarts the call counts and would make this check
        // pass whatever the read did.
        EXPECT_EQ(standin::CallCount("ACAPI_Element_Change"), 0);
        standin::ClearFaults();
        EXPECT_EQ(roofPlaneCount, 0u);
        ExpectReport({});
        StopAddOn();
        ExpectNothingLeaked();
    }
}

TEST_F(RoofExtractionTest, WithFewerThanThreeReadableMaterialsTheDialogOpensAndNothingChanges) {
    ProjectBuilder project;
    // Index 2 is missing, so only two materials can be read, while forcing the top needs three to
    // try. The top does not override its material, so the read can't do without forcing.
    project.root["attributes"] =
        Json::parse(R"({"materials": [{"index": 1, "name": "A"}, {"index": 3, "name": "C"}],
        "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 1}]})");
    Json& roof = project.Roof("R", {OnePlane(kShed)});
    roof["topSurface"] = Surface(false, 1);
    roof["elementId"] = "RF-007";
    Load(project);
    before = SurfacesOf("R");
    QueueDialogClick(2);
    EXPECT_EQ(ReadRoof("R"), APIERR_GENERAL);
    EXPECT_EQ(standin::CallCount("ACAPI_Element_Change"), 0);
    ExpectDialogShown("RF-007");
    ExpectRoofAsBefore();
    // The dialog has already told the user, so no report is added.
    ExpectReport({});
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(RoofExtractionTest, AFailedChangeOrTopMaterialReadEndsInTheDialogWithTheRoofPutBack) {
    struct Case {
        const char* call;
        int nth;
    };
    // With the link on, hosts 20 to 22 change the roof first to switch it off.
    const bool linkChange = VARDEL_HOST_VERSION >= 20;
    // Below host 20 the first two rows are the same case, since there the surfaces are the first
    // change. In the third row the roof is already changed when the read of the top material
    // fails, so the surfaces have to be put back before the read returns.
    const Case cases[] = {
        {"ACAPI_Element_Change", 1},                  // the link switch, or the surfaces
        {"ACAPI_Element_Change", linkChange ? 2 : 1}, // the surfaces
        {"ACAPI_Attribute_Get", 4},                   // the top material, after the three tried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        LoadShed(Json::parse(R"({"topSurface": {"override": false, "material": 2}, "linkSurfaces": true})"));
        // The loop opens a dialog in each case, and ExpectDialogShown allows just one in the
        // history.
        standin::ClearDialogHistory();
        QueueDialogClick(2);
        standin::FailCall(c.call, APIERR_GENERAL, c.nth);
        EXPECT_EQ(ReadRoof("R"), APIERR_GENERAL);
        standin::ClearFaults();
        ExpectDialogShown("RF-007");
        ExpectRoofAsBefore();
        EXPECT_EQ(roofPlaneCount, 0u);
        ExpectReport({});
        StopAddOn();
        ExpectNothingLeaked();
    }
}

// A single material can't be enough to force the top, so each read here ends in the dialog.
// "Other" is selected first to show whether the click replaces the selection, fails to, or leaves
// it alone.
TEST_F(RoofExtractionTest, DefectiveObjectSelectionSelectsTheRoofAlone) {
    ProjectBuilder project;
    project.root["attributes"] = Json::parse(R"({"materials": [{"index": 1, "name": "A"}],
        "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 1}]})");
    project.Roof("R", {OnePlane(kShed)})["topSurface"] = Surface(false, 1);
    project.Roof("Other", {OnePlane(kShed)})["topSurface"] = Surface(false, 1);
    Load(project);
    Select({"Other"});
    QueueDialogClick(1);
    EXPECT_EQ(ReadRoof("R"), APIERR_GENERAL);
    ASSERT_EQ(Project().selection.size(), 1u);
    EXPECT_EQ(Project().selection[0].guid, Guid("R"));
    EXPECT_EQ(Project().selection[0].neigID, APINeig_Roof);

    Select({"Other"});
    QueueDialogClick(1);
    // With no memory for the new selection, the read returns the memory error instead of
    // APIERR_GENERAL, and the old selection stays.
    standin::FailCall("BMAllocateHandle", APIERR_MEMFULL, 1);
    EXPECT_EQ(ReadRoof("R"), APIERR_MEMFULL);
    standin::ClearFaults();
    EXPECT_EQ(Project().selection[0].guid, Guid("Other"));

    // Item 2 closes the dialog without touching the selection, so "Other" is still selected from
    // above.
    QueueDialogClick(2);
    EXPECT_EQ(ReadRoof("R"), APIERR_GENERAL);
    EXPECT_EQ(Project().selection[0].guid, Guid("Other"));
    StopAddOn();
    ExpectNothingLeaked();
}

TEST_F(RoofExtractionTest, TheDialogShowsTheElementIdOfTheHostsOwnPlace) {
    ProjectBuilder project;
    project.root["attributes"] = Json::parse(R"({"materials": [{"index": 1, "name": "A"}],
        "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 1}]})");
    Json& roof = project.Roof("R", {OnePlane(kShed)});
    roof["topSurface"] = Surface(false, 1);
    // Quotes and percent signs have to reach the dialog as they are: an ID used as a format string
    // would have its %s and %n interpreted.
    roof["elementId"] = "Dach \"Nord\" %s%n";
    Load(project);
    QueueDialogClick(2);
    ReadRoof("R");
    ExpectDialogShown("Dach \"Nord\" %s%n");

    // Host 18 keeps the ID in the element's record; the others answer 'GEIS'.
    standin::ClearDialogHistory();
    QueueDialogClick(2);
    // A failed lookup of the ID does not stop the dialog; where the ID comes from this call, the
    // text has nothing between its quotes.
    standin::FailCall("APIDb_GetElementInfoStringID", APIERR_GENERAL);
    ReadRoof("R");
    ExpectDialogShown(VARDEL_HOST_VERSION == 18 ? "Dach \"Nord\" %s%n" : "");
}

TEST_F(RoofExtractionTest, NoPolygonOfTheTopMaterialIsADefectiveObject) {
    LoadShed(Json::object());
    // For a body, APIERR_DELETED means that it is passed over, not that the read breaks off. With
    // the only body gone no polygon is left, which gives the defective-object message instead of
    // kMessage66.
    standin::FailCall("ACAPI_3D_GetComponent", APIERR_DELETED, 1); // the only body
    EXPECT_EQ(ReadRoof("R"), APIERR_DELETED);
    ExpectReport({VARDEL_HOST_VERSION == 19 ? kMessage74 : kMessage68});
    EXPECT_EQ(roofPlaneCount, 0u);
}

TEST_F(RoofExtractionTest, DeletedBodiesArePassedOver) {
    // Deleted bodies alone are no error as long as another body still has a top polygon.
    LoadShed(Json{{"deletedBodies", 2}});
    EXPECT_EQ(ReadRoof("R"), NoError);
    EXPECT_EQ(roofPlaneCount, 1u);
    ExpectReport({});
}

TEST_F(RoofExtractionTest, EveryTopPolygonBecomesARecordInTheHostsOrder) {
    // Joins the shed along its ridge at y = 6 and falls again to z = 3, so both planes are top
    // polygons of one roof.
    const Contour second{{0, 6, 6}, {10, 6, 6}, {10, 12, 3}, {0, 12, 3}};
    LoadShed(Json::object(), {OnePlane(kShed), OnePlane(second)});
    EXPECT_EQ(ReadRoof("R"), NoError);
    ASSERT_EQ(roofPlaneCount, 2u);
    for (UInt32 p = 0; p < 2; ++p) {
        EXPECT_EQ(Plane(p).roofGuid, Guid("R"));
        EXPECT_EQ(Plane(p).tileObjectGuid, GS::NULLGuid);
        EXPECT_EQ(Plane(p).inWork, 1);
        // Grouping and edge classification are later steps: after the read alone the group is 0
        // and so are the statuses, one for each of the four corners and one for the closing
        // repeat.
        EXPECT_EQ(Plane(p).groupId, 0u);
        EXPECT_EQ(Statuses(p), std::vector<UInt16>(5, 0));
    }
    // The contours start at y = 0 and y = 6, so these values show which plane is which.
    EXPECT_EQ(Plane(0).originY, 0.0);
    EXPECT_EQ(Plane(1).originY, 6.0);
}

TEST_F(RoofExtractionTest, AHoleFollowsTheOuterRingAndIsTakenFromTheArea) {
    const Contour flat{{0, 0, 4}, {10, 0, 4}, {10, 8, 4}, {0, 8, 4}};
    const Contour hole{{2, 2, 4}, {2, 4, 4}, {5, 4, 4}, {5, 2, 4}};
    LoadShed(Json::object(), {OnePlane(flat, {hole})});
    ASSERT_EQ(ReadRoof("R"), NoError);
    const std::vector<Point3> v = Vertices(0);
    ASSERT_EQ(v.size(), 10u);
    // The outer ring takes indices 0 to 3 with its closing repeat at 4, and the hole takes 5 to 8
    // with its repeat at 9, hence the offset of 5.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, flat[k].x);
        EXPECT_EQ(v[5 + k].x, hole[k].x);
        EXPECT_EQ(v[5 + k].y, hole[k].y);
    }
    EXPECT_EQ(v[4].x, 0.0);
    EXPECT_EQ(v[4].y, 0.0);
    EXPECT_EQ(v[9].x, 2.0);
    EXPECT_EQ(v[9].y, 2.0);
    // The outer ring covers 10 by 8 and the hole 3 by 2, which leaves 74.
    EXPECT_NEAR(Plane(0).area, 80.0 - 6.0, 1e-9);
}

TEST_F(RoofExtractionTest, APlaneFallingTowardsPlusYAndAFlatPlane) {
    const Contour falling{{0, 0, 6}, {0, 6, 3}, {10, 6, 3}, {10, 0, 6}};
    const Contour flat{{20, 0, 4}, {30, 0, 4}, {30, 8, 4}, {20, 8, 4}};
    LoadShed(Json::object(), {OnePlane(falling), OnePlane(flat)});
    ASSERT_EQ(ReadRoof("R"), NoError);
    const RoofPlane& f = Plane(0);
    EXPECT_NEAR(f.direction, kPi, 1e-12);
    EXPECT_EQ(f.pitchNegated, 1);
    // The plane drops 3 over 6, so the tangent of its pitch is 0.5.
    EXPECT_NEAR(f.pitch, std::atan(0.5), 1e-12);
    EXPECT_NEAR((*f.planeCoords)[1].u, 0.0, 1e-12);
    // Distances are measured in the slope, not in plan: 6 / cos(atan(0.5)) is about 6.708. The
    // area grows by the same factor, from 60 in plan to about 67.08.
    EXPECT_NEAR((*f.planeCoords)[1].v, 6.0 / std::cos(f.pitch), 1e-12); // grows towards +y
    EXPECT_NEAR((*f.planeCoords)[3].u, 10.0, 1e-12);
    EXPECT_NEAR(f.area, 10.0 * 6.0 / std::cos(f.pitch), 1e-9);
    // The reference line (x0 + ny, y0 - nx) of the unit normal runs along +x.
    EXPECT_NEAR(f.refLine.x1, std::sin(f.pitch), 1e-12);
    EXPECT_EQ(f.refLine.y1, 0.0);
    const RoofPlane& h = Plane(1);
    // A level plane has no direction of fall, so direction and sign take their zero values and the
    // area is the plan area, 10 by 8.
    EXPECT_EQ(h.pitch, 0.0);
    EXPECT_FALSE(std::signbit(h.pitch)); // not -0, which the planes' JSON would show
    EXPECT_EQ(h.direction, 0.0);
    EXPECT_EQ(h.pitchNegated, 0);
    EXPECT_NEAR(h.area, 80.0, 1e-9);
}

TEST_F(RoofExtractionTest, ANearlyFlatPlaneHasThePitchOfItsNormalsWholePlanLength) {
    // The unit normal's plan part, about 0.00067, is below 0.001: the
    // reference line's angle is 0, but the pitch is not.
    LoadShed(Json::object(), {OnePlane({{0, 0, 3}, {10, 0, 3}, {10, 6, 3.004}, {0, 6, 3.004}})});
    ASSERT_EQ(ReadRoof("R"), NoError);
    // The rise is 0.004 over 6, a pitch of about 0.00067. The tolerance of 1e-12 would catch a
    // pitch rounded to 0 with the reference line's angle.
    EXPECT_NEAR(Plane(0).pitch, std::atan(0.004 / 6.0), 1e-12);
    EXPECT_EQ(Plane(0).pitchNegated, 1);
    // Angle 0 gives the direction pi, as for the falling plane above, whose reference line runs
    // along +x.
    EXPECT_NEAR(Plane(0).direction, kPi, 1e-12);
}

TEST_F(RoofExtractionTest, TileLevelsAreMeasuredFromTheCurrentStory) {
    ProjectBuilder project;
    project.root["stories"] = Json::parse(R"([{"index": -1, "level": -3.0}, {"index": 0, "level": 0.0},
                                              {"index": 1, "level": 3.0}])");
    // Story 1 lies at 3.0, so a result measured from the project's zero would be 3.0 too high.
    project.root["currentStory"] = 1;
    project.Roof("R", {OnePlane({{0, 0, 5}, {10, 0, 5}, {10, 6, 8}, {0, 6, 8}})});
    Load(project);
    ASSERT_EQ(ReadRoof("R"), NoError);
    // The lowest corner is at z = 5; with the offset of 0.001 and the story's 3.0 taken off, the
    // level is 2.001.
    EXPECT_DOUBLE_EQ(Plane(0).tileLevel, 5.0 + 0.001 - 3.0);
    EXPECT_DOUBLE_EQ(Plane(0).ridgeBaseLevel, 3.0 - 0.001);
}

TEST_F(RoofExtractionTest, EveryRingEndsWithAnExactRepeatOfItsFirstPoint) {
    struct Case {
        const char* what;
        Contour contour;
    };
    // In the first case the last vertex is 0.009 from the first, adding the x and y distances, and
    // so lies within the 0.01 checked below. In the second the near-duplicate follows the first
    // point instead of closing the ring.
    const Case cases[] = {
        {"the last vertex 0.005 from the first", {{0, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0.005, 0.004, 3.003}}},
        {"the second vertex 0.0005 from the first",
         {{0, 0, 3}, {0.0005, 0, 3}, {10, 0, 3}, {10, 6, 6}, {0, 6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadShed(Json::object(), {OnePlane(c.contour)});
        ASSERT_EQ(ReadRoof("R"), NoError);
        const std::vector<Point3> v = Vertices(0);
        // A triangle with its closing repeat is the smallest ring that makes sense.
        ASSERT_GE(v.size(), 4u);
        // Compared without a tolerance on purpose: a closing point that is only near the first is
        // not enough.
        EXPECT_EQ(v.front().x, v.back().x);
        EXPECT_EQ(v.front().y, v.back().y);
        EXPECT_EQ(v.front().z, v.back().z);
        // Leaves out both ends, which have to be equal; a vertex in between that nearly repeats
        // the first point would form a tiny edge.
        for (size_t k = 1; k + 1 < v.size(); ++k)
            EXPECT_GT(std::fabs(v[k].x - v[0].x) + std::fabs(v[k].y - v[0].y), 0.01) << "vertex " << k;
        StopAddOn();
    }
}

// The walk reads only indices that the body's counts allow: a model whose
// polygon, edge or vertex indices run past them is refused, not read.
TEST_F(RoofExtractionTest, TheWalkRefusesIndicesPastTheBodysCounts) {
    LoadShed(Json::object());
    API_Elem_Head head{};
    head.typeID = API_RoofID;
    head.guid = Guid("R");
    API_ElemInfo3D info;
    ASSERT_EQ(ACAPI_Element_Get3DInfo(head, &info), NoError);
    API_Component3D body{};
    body.header.typeID = API_BodyID;
    // The body has to be fetched before its polygon, because the host counts polygon and edge
    // indices within the body fetched last.
    body.header.index = info.fbody;
    ASSERT_EQ(ACAPI_3D_GetComponent(&body), NoError);
    API_Component3D top{};
    top.header.typeID = API_PgonID;
    top.header.index = 1;
    ASSERT_EQ(ACAPI_3D_GetComponent(&top), NoError);
    const API_PgonType pgon = top.pgon;
    // The walk needs a real range of polygon edges, or the cases below would prove nothing.
    ASSERT_LT(pgon.fpedg, pgon.lpedg);

    struct Case {
        const char* what;
        // Points to the count in the body record that a case lowers by lessBy.
        Int32 API_BodyType::*count;
        Int32 lessBy;
        GSErrCode result;
    };
    // The second row lowers nPedg to lpedg - 1, so that just the polygon's last edge index lies
    // past the count. The last two rows lower their count to 0, so the first edge or vertex looked
    // up is already out of range.
    const Case cases[] = {
        {"the body as it is", &API_BodyType::nPedg, 0, NoError},
        {"polygon edges past the count", &API_BodyType::nPedg, body.body.nPedg - pgon.lpedg + 1,
         APIERR_BADINDEX},
        {"no edges", &API_BodyType::nEdge, body.body.nEdge, APIERR_BADINDEX},
        {"no vertices", &API_BodyType::nVert, body.body.nVert, APIERR_BADINDEX},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a lowered count does not carry over to the next.
        API_BodyType counts = body.body;
        counts.*c.count -= c.lessBy;
        PolygonPoints lists{};
        EXPECT_EQ(WalkPolygonEdges(pgon.fpedg, pgon.lpedg, counts, lists), c.result) << c.what;
        // Freed after a refused walk as well, since it may have allocated lists before it met the
        // bad index.
        FreePolygonPoints(lists);
    }
    PolygonPoints lists{};
    // The lower bound: indices start at 1, so 0 is refused even though it is below the count.
    EXPECT_EQ(WalkPolygonEdges(0, pgon.lpedg, body.body, lists), APIERR_BADINDEX);
    // The smallest Int32 has no positive counterpart, so a walk that negated it would overflow. It
    // is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(WalkPolygonEdges(pgon.fpedg, -2147483647 - 1, body.body, lists), APIERR_BADINDEX);
    FreePolygonPoints(lists);
    StopAddOn();
    ExpectNothingLeaked();
}

} // namespace
