/*
 * Exercises the JSON project format in both directions: ParseProject turns text into a
 * host::Project or throws a ProjectError, and ProjectToJson turns the project back into text. One
 * group of tests reads a broad sample, writes it, reads it again and runs a table of malformed
 * texts whose messages must name the place of the error. The other group covers objects and
 * groups, where reading comes first, the library part is added next, and ResolveObjectParts then
 * joins the two. The tests share constant texts and small helpers but no project, so their order
 * does not matter.
 */
#include "ProjectFile.hpp"
#include "AddOnTest.hpp"
#include "RoofModel3D.hpp"

#include <cmath>

namespace {

using nlohmann::json;

const char* const kValid = R"({
  "description": "every kind of content",
  "stories": [{"index": -1, "level": -2.8, "name": "Cellar"}, {"index": 0, "level": 0.0}, {"index": 1, "level": 3.1}],
  "currentStory": 1,
  "layers": [{"index": 1, "name": "Roofs"}, {"index": 4, "name": "Walls", "locked": true}],
  "attributes": {
    "materials": [{"index": 1, "name": "Plaster"}, {"index": 2, "name": "Tile \u00e9"}, {"index": 5, "name": "Zinc"}],
    "buildingMaterials": [{"index": 1, "name": "Timber", "surfaceMaterial": 1}],
    "composites": [{"index": 2, "name": "Warm roof", "skins": [1, 1]}]
  },
  "elements": [
    {"id": "R1", "type": "roof", "elementId": "RF-1", "layer": 1, "thickness": 0.35, "structure": "composite",
     "composite": 2, "topSurface": {"override": true, "material": 2}, "sideSurface": {"material": 5},
     "linkSurfaces": true, "deletedBodies": 1, "slopeAngles": [26.5, 40],
     "planes": [{"contours": [[[0, 0, 3], [10, 0, 3], [10, 6, 6], [0, 6, 6]], [[2, 2, 4], [2, 3, 4.5], [4, 3, 4.5]]]}]},
    {"id": "R2", "type": "roof", "polygon": [[[0, 0], [10, 0], [10, 6], [0, 6]]], "pivot": [[0, 0], [10, 0]],
     "slope": 30, "level": 3},
    {"id": "W1", "type": "wall", "story": -1, "layer": 4, "outline": [[[0, 0], [5, 0], [5, 0.3], [0, 0.3], [0, 0]]],
     "bottomOffset": 0.2, "height": 2.5, "arcs": [{"from": 1, "to": 2, "angle": 0.5}]},
    {"id": "F1", "type": "fill", "outline": [[[0, 0], [1, 0], [1, 1]], [[0.2, 0.2], [0.4, 0.2], [0.4, 0.4]]], "arcs": true},
    {"id": "H1", "type": "hotspot", "position": [1, 2], "height": 3, "pen": 10}
  ],
  "selection": ["R1", "W1"]
})";

// Reads the sample once and checks the records field by field, both what the text states and what
// the reader fills in where the text is silent.
TEST(ProjectFileTest, EveryKindOfContentIsRead) {
    const host::Project project = host::ParseProject(kValid, "valid.project.json");
    ASSERT_EQ(project.stories.size(), 3u);
    EXPECT_EQ(project.currentStory, 1);
    EXPECT_TRUE(project.FindLayer(4)->locked);
    // The JSON escape for U+00E9 has to arrive as UTF-8, which is the two bytes C3 A9.
    EXPECT_EQ(project.attributes.FindMaterial(2)->name, "Tile \xc3\xa9");
    EXPECT_EQ(project.attributes.FindComposite(2)->skins, (std::vector<API_AttributeIndex>{1, 1}));
    ASSERT_EQ(project.elements.size(), 5u);

    const host::ElementRecord& r1 = project.elements[0];
    EXPECT_EQ(r1.element.header.typeID, API_RoofID);
    EXPECT_EQ(r1.element.header.floorInd, 1); // the current story by default
    EXPECT_EQ(r1.elementIdText, "RF-1");
    EXPECT_EQ(r1.element.roof.modelElemStructureType, API_CompositeStructure);
    EXPECT_TRUE(r1.element.roof.topMat.overridden);
    // R1's side names material 5 without "override", so the index is stored while the flag stays
    // false. A reader that inferred the flag from the index would fail here.
    EXPECT_FALSE(r1.element.roof.sidMat.overridden);
    EXPECT_EQ(r1.element.roof.sidMat.attributeIndex, 5);
    EXPECT_TRUE(r1.element.roof.materialsChained);
    EXPECT_EQ(r1.roof.deletedBodies, 1);
    ASSERT_EQ(r1.roof.planes.size(), 1u);
    // A plane is a list of contours with the outer ring first, so one ring and one opening give
    // two.
    EXPECT_EQ(r1.roof.planes[0].size(), 2u);

    // A single plane given in plan rises to the left of its pivot line.
    const host::ElementRecord& r2 = project.elements[1];
    EXPECT_EQ(r2.element.roof.roofClass, API_PlaneRoofID);
    EXPECT_EQ(r2.elementIdText, "R2");
    // The pivot runs along y = 0 from x = 0 to x = 10 at level 3. Vertex 2 is (10, 6), 6 m to its
    // left, so at 30 degrees it lies at 3 + 6 * tan(30), about 6.464.
    EXPECT_NEAR(r2.roof.planes[0][0][2].z, 3.0 + 6.0 * std::tan(30.0 * 3.14159265358979 / 180.0), 1e-12);
    // Vertex 1 is (10, 0), on the pivot itself, so its distance is zero and the level must come
    // back exactly, without a tolerance.
    EXPECT_EQ(r2.roof.planes[0][0][1].z, 3.0);
    // R2 gives a "slope" but no "slopeAngles", so the reader derives a single angle for its one
    // plane and stores it in radians.
    ASSERT_EQ(r2.element.roof.slopeAngles.count, 1);
    EXPECT_NEAR(r2.element.roof.slopeAngles.angles[0], 30.0 * 3.14159265358979 / 180.0, 1e-9);
    // R1 has one plane but lists two angles; the count of 2 shows that a given list is not cut
    // down to the number of planes.
    ASSERT_EQ(r1.element.roof.slopeAngles.count, 2); // as given, not derived
    EXPECT_NEAR(r1.element.roof.slopeAngles.angles[1], 40.0 * 3.14159265358979 / 180.0, 1e-12);
    EXPECT_TRUE(r2.element.roof.topMat.overridden); // no surface settings
    // The sample's one building material shows material 1, so a default top of 2 stays
    // distinguishable from it.
    EXPECT_EQ(r2.element.roof.topMat.attributeIndex, 2);

    // Outlines as the memo holds them: each contour closed once, pends from 1.
    const host::ElementRecord& w1 = project.elements[2];
    EXPECT_EQ(w1.element.header.floorInd, -1);
    // The text already lists five points with the last equal to the first, so no further closing
    // point is added.
    EXPECT_EQ(w1.coords.size(), 5u);
    EXPECT_EQ(w1.pends, (std::vector<Int32>{0, 5}));
    ASSERT_EQ(w1.arcs.size(), 1u);
    EXPECT_EQ(w1.element.wall.bottomOffset, 0.2);
    const host::ElementRecord& f1 = project.elements[3];
    // F1's two triangles are open in the text. Closing turns 3 points into 4 for each, so the
    // contours end at vertices 4 and 8; the leading 0 is the start mark before the first contour.
    EXPECT_EQ(f1.pends, (std::vector<Int32>{0, 4, 8}));
    // The pends count vertices from 1 while this vector counts from 0, so the last vertex, 8, is
    // coords[7]. It repeats the hole's first point, (0.2, 0.2).
    EXPECT_EQ(f1.coords[7].x, 0.2);
    // "arcs" may be a list, as in W1, or simply true, as here, which yields one arc.
    EXPECT_EQ(f1.arcs.size(), 1u);
    EXPECT_EQ(project.elements[4].element.hotspot.pen, 10);
    ASSERT_EQ(project.selection.size(), 2u);
    // The file's selection holds ids alone; the kind of the neig is derived from the type of the
    // element that the id finds.
    EXPECT_EQ(project.selection[1].neigID, APINeig_Wall);
}

// Every member the writer emits is one the reader takes.
TEST(ProjectFileTest, WrittenProjectsReadBackTheSame) {
    const host::Project project = host::ParseProject(kValid, "valid.project.json");
    const std::string written = host::ProjectToJson(project);
    const host::Project again = host::ParseProject(written, "written.project.json");
    // The second writing is compared with the first, not with kValid, because the writer also
    // spells out members that kValid leaves to their defaults. What is tested is that writing,
    // reading and writing again changes nothing.
    EXPECT_EQ(host::ProjectToJson(again), written);
    const json elements = json::parse(written)["elements"];
    // R2 came in as a plan polygon and goes out in that form, although the record also holds its
    // planes in space.
    EXPECT_TRUE(elements[1].contains("polygon"));
    // JSON numbers compare exactly, so the trip from degrees to radians and back must end on 26.5
    // and 40 with no rounding residue.
    EXPECT_EQ(elements[0]["slopeAngles"], json::parse("[26.5, 40.0]"));
    EXPECT_FALSE(elements[1].contains("slopeAngles")); // the derived ones
    // "bottomSurface" and "story" are not in R1's text, so their presence shows that defaults are
    // written out too.
    for (const char* member : {"structure", "composite", "topSurface", "sideSurface", "bottomSurface",
                               "linkSurfaces", "deletedBodies", "thickness", "elementId", "story", "layer"})
        EXPECT_TRUE(elements[0].contains(member)) << member;
}

// With no stories, layers or attributes in the text, the reader supplies one story and one layer,
// and materials that let the top of the roof be told apart from its other surfaces.
TEST(ProjectFileTest, DefaultsGiveARoofATopMaterialThatNoOtherSurfaceShows) {
    const host::Project project = host::ParseProject(
        R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]}]})",
        "small.project.json");
    EXPECT_EQ(project.stories.size(), 1u);
    EXPECT_EQ(project.layers.size(), 1u);
    // The version is an argument of RoofSurfaceMaterials, so one build can check the surfaces for
    // several hosts.
    for (Int32 version : {18, 19, 22}) {
        const host::SurfaceMaterials shown =
            host::RoofSurfaceMaterials(project, project.elements[0].element.roof, version);
        EXPECT_NE(shown.top, shown.side);
        EXPECT_NE(shown.top, shown.bottom);
    }
}

// Pairs malformed texts with the message expected for each: the file name, then a line and column
// for broken JSON or a JSON pointer for content that does not fit, then the reason. Positions in
// the pointers count from 0, so /elements/1/id is the second element.
TEST(ProjectFileTest, AMalformedFileGivesOneErrorNamingThePlace) {
    struct Case {
        const char* text;
        // Compared as the beginning of the message, so an entry may stop early. The first one
        // leaves out the parser's own wording after "syntax error".
        const char* error;
    };
    const Case cases[] = {
        {R"({"elements": [)", "bad.project.json: line 1, column 15: not JSON: syntax error"},
        {"{\"stories\": [{\"index\": 0,\n \"level\": 1e400}]}",
         "bad.project.json: line 2, column 15: not JSON: number overflow parsing '1e400'"},
        {R"({"currentStory": 0, "currentStory": 0})",
         "bad.project.json: /currentStory: the member \"currentStory\" is given twice"},
        {R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0], "pen": 1, "pen": 2}]})",
         "bad.project.json: /elements/0/pen: the member \"pen\" is given twice"},
        {R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0], "story": 18446744073709551615}]})",
         "bad.project.json: /elements/0/story: expected an integer from -32768 to 32767"},
        {R"({"currentStory": 4294967295})",
         "bad.project.json: /currentStory: expected an integer from -32768"},
        {R"({"attributes": {"materials": [{"index": 1073741824, "name": "M"}]}})",
         "bad.project.json: /attributes/materials/0/index: expected an integer from 1 to 32767"},
        {R"({"layers": [{"index": 40000}]})",
         "bad.project.json: /layers/0/index: expected an integer from 1 to 32767"},
        {R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0], "pen": 256}]})",
         "bad.project.json: /elements/0/pen: expected an integer from 1 to 255"},
        {R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1e154, 0, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/planes/0/contours/0/1/0: expected a number from -10000000 to "
         "10000000"},
        {R"({"elements": [{"id": "R", "type": "roof", "polygon": [[[0, 0], [1, 0], [1, 1]]],
             "pivot": [[0, 0], [0.005, 0]], "slope": 30, "level": 0}]})",
         "bad.project.json: /elements/0/pivot: expected a pivot line of at least 0.01 m"},
        {R"({"elements": [{"id": "R", "type": "roof", "polygon": [[[0, 0], [1, 0], [1, 1]]],
             "pivot": [[5, 5], [5, 5]], "slope": 30, "level": 0}]})",
         "bad.project.json: /elements/0/pivot: expected a pivot line of at least 0.01 m"},
        {R"({"elements": [{"id": "R", "type": "roof", "polygon": [[[0, 0], [1e6, 0], [1e6, 1e6]]],
             "pivot": [[0, 0], [1, 0]], "slope": 89.99, "level": 0}]})",
         "bad.project.json: /elements/0/slope: at this slope the plane rises beyond 10000000 m"},
        {R"({"elements": [{"id": "W", "type": "wall", "height": 1e8, "outline": [[[0, 0], [1, 0], [1, 1]]]}]})",
         "bad.project.json: /elements/0/height: expected a number from -10000000 to 10000000"},
        {R"({"stories": [{"index": 0, "level": -2e7}]})",
         "bad.project.json: /stories/0/level: expected a number from -10000000 to 10000000"},
        {R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}],
             "pivot": [[0, 0], [1, 0]]}]})",
         "bad.project.json: /elements/0/pivot: a roof given by \"planes\" has no \"pivot\""},
        {R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}],
             "polygon": [[[0, 0], [1, 0], [1, 1]]]}]})",
         "bad.project.json: /elements/0/polygon: a roof given by \"planes\" has no \"polygon\""},
        {R"({"elements": [{"id": "R", "type": "roof", "polygon": [[[0, 0], [1, 0], [1, 1]]], "slope": 30, "level": 0}]})",
         "bad.project.json: /elements/0: missing \"pivot\""},
        {R"({"attributes": {"materials": [{"index": 1, "name": "M"}], "buildingMaterials": [{"index": 1, "name": "B", "surfaceMaterial": 1}],
             "composites": [{"index": 1, "name": "C", "skins": [1]}]},
             "elements": [{"id": "R", "type": "roof", "structure": "composite", "composite": 1, "buildingMaterial": 1,
             "topSurface": {"material": 1}, "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/buildingMaterial: a composite roof has no building material of its "
         "own"},
        {R"({"elements": [{"id": "R", "type": "roof", "composite": 1,
             "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/composite: only a roof of \"structure\": \"composite\" has a "
         "composite"},
        {R"({"colour": 1})", "bad.project.json: /colour: unknown member \"colour\""},
        {R"({"stories": [{"index": 0, "level": 0}, {"index": 2, "level": 6}]})",
         "bad.project.json: /stories: the story indices skip from 0 to 2"},
        {R"({"stories": [{"index": 0}]})", "bad.project.json: /stories/0: missing \"level\""},
        {R"({"currentStory": 4})", "bad.project.json: /currentStory: no story has the index 4"},
        {R"({"layers": [{"index": 1}, {"index": 1}]})",
         "bad.project.json: /layers/1/index: two layers have this index"},
        {R"({"attributes": {"buildingMaterials": [{"index": 1, "name": "B", "surfaceMaterial": 3}]}})",
         "bad.project.json: /attributes/buildingMaterials/0/surfaceMaterial: no material has the index 3"},
        {R"({"elements": [{"id": "T", "type": "tree"}]})",
         "bad.project.json: /elements/0/type: unknown element type \"tree\""},
        {R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/planes/0/contours/0/1: expected a point [x, y, z]"},
        {R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0], [1, 0, 0]]]}]}]})",
         "bad.project.json: /elements/0/planes/0/contours/0: expected a contour of at least three points"},
        {R"({"elements": [{"id": "R", "type": "roof", "planes": []}]})",
         "bad.project.json: /elements/0/planes: expected at least one plane"},
        {R"({"elements": [{"id": "R", "type": "roof", "thickness": "thin",
             "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/thickness: expected a number"},
        {R"({"elements": [{"id": "R", "type": "roof", "topSurface": {"override": true, "material": 9},
             "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/topSurface: no material has the index 9"},
        {R"({"elements": [{"id": "R", "type": "roof", "structure": "composite", "composite": 3,
             "planes": [{"contours": [[[0, 0, 0], [1, 0, 0], [1, 1, 1]]]}]}]})",
         "bad.project.json: /elements/0/composite: no composite has the index 3"},
        {R"({"elements": [{"id": "W", "type": "wall", "layer": 5, "outline": [[[0, 0], [1, 0], [1, 1]]]}]})",
         "bad.project.json: /elements/0/layer: no layer has the index 5"},
        {R"({"elements": [{"id": "W", "type": "wall", "height": 0, "outline": [[[0, 0], [1, 0], [1, 1]]]}]})",
         "bad.project.json: /elements/0/height: expected a height above 0"},
        {R"({"elements": [{"id": "W", "type": "wall", "outline": [[[0, 0], [1, 0], [1, 1]]], "arcs": [{"from": 2, "to": 4, "angle": 1}]}]})",
         "bad.project.json: /elements/0/arcs/0: \"from\" and \"to\" are not the two ends of one edge of a "
         "contour"},
        {R"({"elements": [{"id": "W", "type": "wall", "outline": [[[0, 0], [1, 0], [1, 1]]]},
                          {"id": "W", "type": "fill", "outline": [[[0, 0], [1, 0], [1, 1]]]}]})",
         "bad.project.json: /elements/1/id: another element has the id \"W\""},
        {R"({"elements": [{"id": "F", "type": "fill", "outline": [[[0, 0], [1, 0], [1, 1]]], "heigth": 2}]})",
         "bad.project.json: /elements/0/heigth: unknown member \"heigth\""},
        {R"({"selection": ["X"]})", "bad.project.json: /selection/0: no element has the id \"X\""},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW would check the type of the exception alone; the explicit try gives access
        // to its message as well.
        try {
            host::ParseProject(c.text, "bad.project.json");
            // ADD_FAILURE records the miss without leaving the test, so the remaining texts still
            // run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const host::ProjectError& e) {
            // With a start position of 0, rfind can match at the very beginning or not at all, so
            // a result of 0 means the message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    // A file that cannot be opened gives the same exception type as bad content, so a caller needs
    // one handler for both.
    EXPECT_THROW(host::LoadProjectFile("/nonexistent/x.project.json"), host::ProjectError);
    const std::string folder = testing::TempDir();
    try {
        // A folder has a path that exists, so it gets a message of its own. This one is compared
        // whole, with the path exactly as it was passed.
        host::LoadProjectFile(folder);
        ADD_FAILURE() << "a folder was read as a project";
    } catch (const host::ProjectError& e) {
        EXPECT_EQ(std::string(e.what()), folder + ": a folder, not a project file");
    }
}

// ParseProject throws while the argument of SetProject is still being evaluated, so SetProject is
// not entered and the host keeps the five elements of the earlier project. This holds as long as
// parsing builds a separate project instead of filling the host's own.
TEST(ProjectFileTest, NothingOfAMalformedFileIsKept) {
    host::Host host(22);
    host.SetProject(host::ParseProject(kValid, "valid.project.json"));
    EXPECT_THROW(
        host.SetProject(host::ParseProject(
            R"({"elements": [{"id": "R", "type": "roof", "planes": [{"contours": [[[0, 0, 0]]]}]}]})",
            "bad")),
        host::ProjectError);
    EXPECT_EQ(host.project().elements.size(), 5u);
}

} // namespace

namespace {

// T1 leaves out "a", "b" and the parameter "pen1", so these must come from the library part, while
// T2 gives its own size. The group names T1 twice on purpose. No library part is described here;
// the tests add it afterwards.
const char* const kTiles = R"({
  "layers": [{"index": 1, "name": "Roofs"}, {"index": 3, "name": "Tiles"}],
  "elements": [
    {"id": "R1", "type": "roof", "planes": [{"contours": [[[0, 0, 3], [10, 0, 3], [10, 6, 6]]]}]},
    {"id": "T1", "type": "object", "libpart": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "position": [1, 2],
     "level": 0.5, "angle": 30, "mirrored": true, "elementId": "Vardel_000", "layer": 3,
     "params": {"fam": "BRA", "nodes": [[0, 0], [1.5, 2]], "cod_acc": [["a"], ["b"]]}},
    {"id": "T2", "type": "object", "libpart": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "position": [0, 0],
     "a": 4, "b": 5}
  ],
  "groups": [["R1", "T1", "T2", "T1"]]
})";

// Builds the part that both objects of kTiles refer to, with a default size of 2 by 3 and four
// parameters whose order the resolved objects must follow.
host::LibPartRecord TilePart() {
    host::LibPartRecord part;
    // A part's id joins two GUIDs, while "libpart" in the project text holds the first alone; the
    // objects are matched on that first half.
    part.uniqueId = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{7B3E91C4-5D2A-4F60-8C17-2E9A4B6D0F85}";
    part.a = 2;
    part.b = 3;
    part.library = "VardelTmp.lib";
    // Appends a parameter and returns a pointer into the vector. The next push_back may move the
    // elements, so the pointer has to be used at once, as the pen1 line does, and not kept.
    const auto add = [&](const char* name, API_AddParID type) {
        host::Parameter p;
        p.name = name;
        p.type = type;
        part.params.push_back(p);
        return &part.params.back();
    };
    add("fam", APIParT_CString);
    add("pen1", APIParT_PenCol)->real = 2;
    add("nodes", APIParT_Length);
    add("cod_acc", APIParT_CString);
    return part;
}

// Finds a written element by its id, so the checks do not depend on the order of writing. An
// unknown id gives a null value.
json Element(const json& project, const std::string& id) {
    for (const json& element : project["elements"])
        if (element["id"] == id) return element;
    return json();
}

TEST(ProjectObjectsTest, ObjectsAndGroupsReadBackAsWritten) {
    host::Project project = host::ParseProject(kTiles, "tiles.project.json");
    project.libParts.push_back(TilePart()); // the library arrives after the project
    // Has to follow the push_back above, since an object can take its number, parameters and size
    // from the part only once the part is in the project.
    host::ResolveObjectParts(project);
    const host::ElementRecord& t1 = *project.FindBySessionId("T1");
    // Library parts are numbered from 1, so the single part has the number 1 and not 0.
    EXPECT_EQ(t1.element.object.libInd, 1);
    EXPECT_NEAR(t1.element.object.angle, 3.14159265358979323846 / 6, 1e-12);
    // The text gives three parameters and the part lists four; the result follows the part, which
    // puts pen1 second.
    ASSERT_EQ(t1.params.size(), 4u); // the part's list, in its order
    EXPECT_EQ(t1.params[0].text, u"BRA");
    EXPECT_EQ(t1.params[1].real, 2.0); // not in the file: the part's default
    // The rows [0, 0] and [1.5, 2] are stored one after the other in a flat list.
    EXPECT_EQ(t1.params[2].reals, (std::vector<double>{0, 0, 1.5, 2}));
    EXPECT_EQ(t1.element.object.xRatio, 2.0); // the part's size
    EXPECT_EQ(project.FindBySessionId("T2")->element.object.xRatio, 4.0);
    ASSERT_EQ(project.Groups().size(), 1u);
    // The text lists four names, but T1 occurs twice and is counted once, at its first place.
    EXPECT_EQ(project.Groups()[0].members.size(), 3u);

    const json written = json::parse(host::ProjectToJson(project));
    const json object = Element(written, "T1");
    EXPECT_EQ(object["libpart"], "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}");
    EXPECT_EQ(object["angle"], 30.0); // degrees, as read
    // T1's text has no "a"; once resolved, the size taken from the part is written as the object's
    // own.
    EXPECT_EQ(object["a"], 2.0);
    EXPECT_EQ(object["story"], 0);
    EXPECT_EQ(object["layer"], 3);
    EXPECT_EQ(object["params"]["pen1"], 2.0);
    // The rows are restored from the stored values, so a column of two texts comes back as two
    // rows of one.
    EXPECT_EQ(object["params"]["cod_acc"], json::parse(R"([["a"], ["b"]])"));
    EXPECT_EQ(written["groups"], json::parse(R"([["R1", "T1", "T2"]])"));

    host::Project again = host::ParseProject(written.dump(), "again.project.json");
    // The second project gets the same part and the same resolving step before it is written, so
    // the comparison below sets one resolved project against another.
    again.libParts.push_back(TilePart());
    host::ResolveObjectParts(again);
    EXPECT_EQ(json::parse(host::ProjectToJson(again)), written);
}

TEST(ProjectObjectsTest, CreatedElementsAreWrittenWithTheirIds) {
    host::Project project = host::ParseProject(kTiles, "tiles.project.json");
    // A copy of the whole record, including T2's guid and session id. Both are replaced before it
    // is added, or two elements would answer to the same identity.
    host::ElementRecord created = *project.FindBySessionId("T2");
    created.element.header.guid = GS::Guid::Generate();
    // The id is built from the element type and a running number; with no created object so far,
    // this gives "object-1".
    created.sessionId = project.NextCreatedId(API_ObjectID);
    project.elements.push_back(created);
    const json written = json::parse(host::ProjectToJson(project));
    EXPECT_EQ(written["elements"].back()["id"], "object-1");
    // Unresolved, the part is named as the file named it.
    EXPECT_EQ(written["elements"].back()["libpart"], "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}");
}

TEST(ProjectObjectsTest, ObjectsAndGroupsThatDoNotFitAreRefused) {
    // Ends inside the third element with its brace still open, so a case can add members to O
    // first, or close it at once with "}" and go on to the groups.
    const std::string head = R"({"elements": [
      {"id": "A", "type": "hotspot", "position": [0, 0]}, {"id": "B", "type": "hotspot", "position": [0, 0]},
      {"id": "O", "type": "object", "libpart": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "position": [0, 0])";
    struct Case {
        std::string text;
        // A fragment looked for anywhere in the message, unlike the table of malformed files,
        // which compares from the start.
        const char* where;
    };
    // In the nodes cases the pointer ends at the row, then the column: [[1, "x"]] fails at 0/1,
    // and [[1], [1, 2]] at row 1, the first whose length differs. The group ["A", "A"] has two
    // names but one member, so it is too small. An element may belong to one group, so "B" is
    // refused in the second.
    const Case cases[] = {
        {head + R"(, "params": {"nodes": [[1, "x"]]}}]})", "/elements/2/params/nodes/0/1: expected a number"},
        {head + R"(, "params": {"nodes": [[1], [1, 2]]}}]})", "/elements/2/params/nodes/1: rows differ"},
        {head + R"(}], "groups": [["A", "A"]]})", "/groups/0: a group has at least two members"},
        {head + R"(}], "groups": [["A", "B"], ["O", "B"]]})", "/groups/1/1: \"B\" is in another group"},
        {head + R"(}], "groups": [["A", "X"]]})", "/groups/0/1: no element has the id \"X\""},
        {head + R"(}, {"id": "P", "type": "object", "libpart": "4C02", "position": [0, 0]}]})",
         "/elements/3/libpart: expected a library part's main GUID"},
    };
    for (const Case& c : cases) {
        try {
            host::ParseProject(c.text, "bad.project.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::ProjectError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

// The file is read before the types of the parameters are known, so a mismatch cannot be refused
// then. Resolving settles it: the number given for the text "fam" is dropped in favour of the
// default.
TEST(ProjectObjectsTest, AValueOfTheWrongKindKeepsThePartsDefault) {
    host::Project project = host::ParseProject(R"({"elements": [{"id": "O", "type": "object",
      "libpart": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "position": [0, 0],
      "params": {"fam": 3, "extra": 1}}]})",
                                               "kinds.project.json");
    project.libParts.push_back(TilePart());
    host::ResolveObjectParts(project);
    const host::ElementRecord& object = project.elements[0];
    EXPECT_EQ(object.params[0].text, u"");         // fam is a text
    // A name that the part does not list is placed after the part's own parameters, so their
    // positions stay as they are.
    EXPECT_EQ(object.params.back().name, "extra"); // kept, not lost
}

} // namespace
