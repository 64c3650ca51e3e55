/*
 * Loads small roof projects and reads their 3D model back through the host's component calls.
 * ACAPI_Element_Get3DInfo gives an element's range of bodies; from a body the tests go on to
 * polygons, their edge lists, edges and vertices, with normals and materials looked up by index.
 * The body has to be read before its polygons, since polygon indices count from 1 within the body
 * read last. Each new request for the 3D info gives new body indices and retires the old ones.
 */
#include "AddOnTest.hpp"
#include "ProjectFile.hpp"

#include <cmath>

namespace {

class Model3DTest : public testing_support::AddOnTest {
protected:
    void Load(const std::string& text) {
        Host().SetProject(host::ParseProject(text, "test.project.json"));
        StartAddOn();
    }

    // The id must exist in the loaded project, as the record found is dereferenced unchecked.
    API_Elem_Head Head(const std::string& id) {
        API_Elem_Head head;
        head.guid = Project().FindBySessionId(id)->element.header.guid;
        return head;
    }

    // Reads one component and checks the error code on the way. With an expected error the call
    // serves only as a check, and the returned component is not meant to be used.
    API_Component3D Read(API_3DTypeID type, Int32 index, GSErrCode expected = NoError) {
        API_Component3D component;
        component.header.typeID = type;
        component.header.index = index;
        EXPECT_EQ(ACAPI_3D_GetComponent(&component), expected) << type << " " << index;
        return component;
    }

    // The polygon's contours as the walk of its polygon edges gives them.
    std::vector<std::vector<API_VertType>> Contours(const API_PgonType& pgon) {
        std::vector<std::vector<API_VertType>> contours(1);
        for (Int32 k = pgon.fpedg; k <= pgon.lpedg; ++k) {
            const Int32 edge = Read(API_PedgID, k).pedg.pedg;
            // A zero entry separates contours: the edges after it belong to the next one, here a
            // hole.
            if (edge == 0) {
                contours.emplace_back();
                continue;
            }
            // The sign of the entry gives the direction: a positive edge runs from vert1 to vert2,
            // a negative one from vert2 to vert1. The vertex kept is the one where the walk enters
            // the edge, so each corner appears once.
            const API_EdgeType ends = Read(API_EdgeID, std::abs(edge)).edge;
            contours.back().push_back(Read(API_VertID, edge > 0 ? ends.vert1 : ends.vert2).vert);
            // Consecutive edges meet.
            if (k > pgon.fpedg && contours.back().size() > 1) {
                // The previous edge must end where this one starts. The first edge of a contour
                // has no predecessor, and the closing step back to the first vertex is not
                // compared.
                const Int32 previous = Read(API_PedgID, k - 1).pedg.pedg;
                if (previous != 0) {
                    const API_EdgeType last = Read(API_EdgeID, std::abs(previous)).edge;
                    EXPECT_EQ(previous > 0 ? last.vert2 : last.vert1, edge > 0 ? ends.vert1 : ends.vert2);
                }
            }
        }
        return contours;
    }

    std::string MaterialName(Int32 iumat) { return Read(API_UmatID, iumat).umat.name; }
};

// The first plane rises from z 3 to 5 over 4 in y and has a hole; the second lies flat at z 7.
// Top, side and bottom have different materials, so a polygon's material name tells which setting
// it took.
const char* const kTwoPlanes = R"({
  "attributes": {"materials": [{"index": 1, "name": "Plaster"}, {"index": 2, "name": "Tile"}, {"index": 3, "name": "Edge"},
                               {"index": 4, "name": "Soffit"}],
                 "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 1}]},
  "elements": [{"id": "R", "type": "roof", "thickness": 0.3,
    "topSurface": {"override": true, "material": 2}, "sideSurface": {"override": true, "material": 3},
    "bottomSurface": {"override": true, "material": 4}, "linkSurfaces": true,
    "planes": [
      {"contours": [[[0, 0, 3], [10, 0, 3], [10, 4, 5], [0, 4, 5]], [[2, 1, 3.5], [2, 2, 4], [4, 2, 4], [4, 1, 3.5]]]},
      {"contours": [[[0, 8, 7], [0, 4, 7], [10, 4, 7], [10, 8, 7]]]}]}]})";

TEST_F(Model3DTest, ExplicitPlanesAreTheTopPolygonsOfOneBodyInTheirOrder) {
    Load(kTwoPlanes);
    API_ElemInfo3D info;
    ASSERT_EQ(ACAPI_Element_Get3DInfo(Head("R"), &info), NoError);
    ASSERT_EQ(info.fbody, info.lbody);
    // The 12 side polygons come from three contours of four edges: the first plane's outline, its
    // hole and the second plane's outline.
    const API_BodyType body = Read(API_BodyID, info.fbody).body;
    // Two top, two bottom and one side polygon per contour edge.
    EXPECT_EQ(body.nPgon, 2 + 2 + 12);

    const API_PgonType first = Read(API_PgonID, 1).pgon;
    const auto contours = Contours(first);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0][1].x, 10.0);
    EXPECT_EQ(contours[0][3].z, 5.0);
    EXPECT_EQ(contours[1][0].x, 2.0);
    EXPECT_EQ(contours[1][1].y, 2.0);
    // The Newell normal, of unit length and upwards.
    const API_VectType n = Read(API_VectID, first.ivect).vect;
    EXPECT_GT(first.ivect, 0);
    EXPECT_NEAR(n.x, 0.0, 1e-12);
    // A rise of 2 over a run of 4 gives the upward normal (0, -2, 4), whose length is the root of
    // 20.
    EXPECT_NEAR(n.y, -2.0 / std::sqrt(20.0), 1e-12);
    EXPECT_NEAR(n.z, 4.0 / std::sqrt(20.0), 1e-12);
    // From host version 19 linked surfaces show the side material on top and bottom as well;
    // before that each side keeps its own.
    const bool linked = VARDEL_HOST_VERSION >= 19;
    EXPECT_EQ(MaterialName(first.iumat), linked ? "Edge" : "Tile");

    const API_PgonType second = Read(API_PgonID, 2).pgon;
    const API_VectType flat = Read(API_VectID, second.ivect).vect;
    EXPECT_EQ(flat.x, 0.0);
    EXPECT_EQ(flat.y, 0.0);
    EXPECT_EQ(flat.z, 1.0);
    const API_PgonType bottom = Read(API_PgonID, 3).pgon;
    // A negative vector index stands for the same vector turned round, so the bottom shares the
    // top's normal.
    EXPECT_EQ(bottom.ivect, -first.ivect);
    EXPECT_EQ(MaterialName(bottom.iumat), linked ? "Edge" : "Soffit");
    // Polygons 1 and 2 are the tops, 3 and 4 the bottoms, so 5 is the first side.
    EXPECT_EQ(MaterialName(Read(API_PgonID, 5).pgon.iumat), "Edge");
}

TEST_F(Model3DTest, PlanesMeetingAtAnEdgeShareItAndDeletedBodiesComeFirst) {
    Load(R"({"elements": [{"id": "R", "type": "roof", "deletedBodies": 2, "planes": [
      {"contours": [[[0, 0, 3], [10, 0, 3], [10, 4, 5], [0, 4, 5]]]},
      {"contours": [[[0, 8, 3], [0, 4, 5], [10, 4, 5], [10, 8, 3]]]}]}]})");
    API_ElemInfo3D info;
    ASSERT_EQ(ACAPI_Element_Get3DInfo(Head("R"), &info), NoError);
    ASSERT_EQ(info.lbody - info.fbody, 2);
    Read(API_BodyID, info.fbody, APIERR_DELETED);
    Read(API_BodyID, info.fbody + 1, APIERR_DELETED);
    // The two deleted bodies still take up indices. Reading the live one last makes it the body
    // whose polygons are read next.
    Read(API_BodyID, info.lbody);
    const API_PgonType second = Read(API_PgonID, 2).pgon;
    int reversed = 0;
    for (Int32 k = second.fpedg; k <= second.lpedg; ++k)
        reversed += Read(API_PedgID, k).pedg.pedg < 0 ? 1 : 0;
    // The first plane runs the shared edge from x 10 to x 0, the second from 0 to 10. The second
    // reuses that edge with a negative sign instead of adding its own.
    EXPECT_EQ(reversed, 1);
    const auto contours = Contours(second);
    EXPECT_EQ(contours[0][1].y, 4.0); // vertex order as given, from the first
    EXPECT_EQ(contours[0][1].z, 5.0);

    // Asking again rebuilds the model: the earlier bodies are gone.
    API_ElemInfo3D again;
    ASSERT_EQ(ACAPI_Element_Get3DInfo(Head("R"), &again), NoError);
    EXPECT_GT(again.fbody, info.lbody);
    Read(API_BodyID, info.lbody, APIERR_DELETED);
    // A retired index answers as deleted, an index past the last body as a bad one.
    Read(API_BodyID, again.lbody + 1, APIERR_BADINDEX);
}

} // namespace
