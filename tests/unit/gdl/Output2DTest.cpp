// The 2D and 3D output: primitives in model coordinates after the
// transformations, pens, fills and drawing order, styles, hotspot roles,
// PROJECT2 and the top view; the edge definer's own scripts run clean.
#include "GdlTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The 3D script matters only to drawings that call PROJECT2. A script error is reported without
// stopping, since the function has to return a drawing.
gdl::Drawing2D Draw(const std::string& twoD, const std::vector<host::Parameter>& params = {},
                    const std::string& threeD = {}) {
    gdl::Drawing2D drawing = gdl::Run2D(gdltest::Part("", twoD, threeD), params, {});
    EXPECT_FALSE(drawing.error) << drawing.error->Text();
    return drawing;
}

// Turned points pass through sine and cosine, so they are compared with a tolerance and not
// exactly.
void ExpectPoint(const gdl::Point2& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// The transformation added last acts first. DEL 2 takes away MUL2 and ROT2 and leaves the move, so
// the hot line's end (1, 0) lands on (2, 2); DEL TOP then empties the stack.
TEST(GdlOutput2DTest, LinesFollowTheTransformationStack) {
    const auto d = Draw("PEN 3\nDRAWINDEX 10\nADD2 1, 2\nROT2 90\nMUL2 2, 1\nLINE2 0, 0, 1, 0\n"
                        "DEL 2\nHOTLINE2 0, 0, 1, 0\nDEL TOP\nRECT2 0, 0, 1, 1");
    // One line from LINE2, one from HOTLINE2 and four sides from RECT2.
    ASSERT_EQ(d.lines.size(), 6u);
    ExpectPoint(d.lines[0].from, 1, 2);
    ExpectPoint(d.lines[0].to, 1, 4); // scaled by 2 along x, turned to y, moved
    EXPECT_EQ(d.lines[0].pen, 3);
    EXPECT_EQ(d.lines[0].drawIndex, 10);
    EXPECT_FALSE(d.lines[0].hot);
    ExpectPoint(d.lines[1].to, 2, 2);
    EXPECT_TRUE(d.lines[1].hot);
    ExpectPoint(d.lines[2].from, 0, 0); // after DEL TOP
    // Both lines are drawn under the same DRAWINDEX, so order is what keeps them in script
    // sequence.
    EXPECT_LT(d.lines[0].order, d.lines[1].order);
}

// Mirroring turns the sense of an arc round, so its two ends must change places if it is still to
// run from the smaller angle to the larger. Without the exchange the second arc would go from 180
// to 90 and cover the wrong part of the circle.
TEST(GdlOutput2DTest, ArcsKeepTheirSenseWhenMirrored) {
    const auto d = Draw("ARC2 0, 0, 1, 0, 90\nMUL2 -1, 1\nARC2 0, 0, 1, 0, 90\nMUL2 2, 2\nCIRCLE2 1, 0, 0.5");
    ASSERT_EQ(d.arcs.size(), 3u);
    EXPECT_NEAR(d.arcs[0].fromDegrees, 0, 1e-9);
    EXPECT_NEAR(d.arcs[0].toDegrees, 90, 1e-9);
    // Mirrored in x: the quarter from 0 to 90 becomes the one from 90 to 180.
    EXPECT_NEAR(d.arcs[1].fromDegrees, 90, 1e-9);
    EXPECT_NEAR(d.arcs[1].toDegrees, 180, 1e-9);
    // Both scalings apply: the centre (1, 0) is doubled to (2, 0) and then mirrored to (-2, 0),
    // and the radius grows from 0.5 to 1.
    ExpectPoint(d.arcs[2].center, -2, 0);
    EXPECT_NEAR(d.arcs[2].radius, 1.0, 1e-9);
    // A circle is kept as an arc of 360 degrees. Only the sweep is checked, as the angle it starts
    // from makes no difference.
    EXPECT_NEAR(d.arcs[2].toDegrees - d.arcs[2].fromDegrees, 360, 1e-9);
}

// The second argument is a mask in which 1 asks for the contour and 2 for the fill: 7 gives both,
// 2 only the fill and 1 only the contour. The two numbers after it in POLY2_B are the fill pen and
// the background pen.
TEST(GdlOutput2DTest, PolygonsWithContoursFillsAndStatus) {
    const auto d = Draw("PEN 2\nFILL 5\nADD2 10, 0\n"
                        "POLY2_B 9, 7, 4, -1,\n"
                        "  0, 0, 1,  4, 0, 0,  4, 4, 1,  0, 4, 1,  0, 0, -1,\n"
                        "  1, 1, 1,  2, 1, 1,  2, 2, 1,  1, 1, -1\n"
                        "POLY2_B 2, 2, 6, 0, 0, 0, 900, 1, 360, 4001\n"
                        "POLY2 3, 1, 0, 0, 1, 0, 0, 1\n"
                        "POLY2_B{2} 3, 3, 1, 0, 0, 0, 45, 0, 0, 1, 1, 0, 1, 0, 1, 1");
    ASSERT_EQ(d.polygons.size(), 4u);
    // The {2} form has three more numbers before the points, here 0, 0 and 45. Reading them as
    // coordinates would shift all the points that follow.
    EXPECT_EQ(d.polygons[3].contours[0].size(), 3u);
    const gdl::Polygon2& holed = d.polygons[0];
    // Status -1 closes a contour by repeating its first point, and that repeat is not stored. The
    // nine points given therefore become contours of four and three.
    ASSERT_EQ(holed.contours.size(), 2u);
    EXPECT_EQ(holed.contours[0].size(), 4u);
    EXPECT_EQ(holed.contours[1].size(), 3u);
    ExpectPoint(holed.contours[0][1], 14, 0);
    // A point's status belongs to the edge that starts there: the 0 at (4, 0) hides the edge from
    // there to (4, 4).
    EXPECT_EQ(holed.edgeVisible[0], (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(holed.contour && holed.filled);
    EXPECT_EQ(holed.pen, 2);
    EXPECT_EQ(holed.fillType, 5);
    EXPECT_EQ(holed.fillPen, 4);
    EXPECT_EQ(holed.backgroundPen, -1);
    const gdl::Polygon2& disc = d.polygons[1];
    ASSERT_EQ(disc.contours.size(), 1u);
    // Status 900 sets a centre, and 4001 then sweeps an arc by a radius and an angle, here 1 and
    // 360. The disc is stored as a chain of points, and each must lie at distance 1 from the moved
    // centre (10, 0).
    EXPECT_GE(disc.contours[0].size(), 36u);
    for (const gdl::Point2& p : disc.contours[0])
        EXPECT_NEAR(std::hypot(p.x - 10, p.y), 1.0, 1e-9);
    EXPECT_FALSE(disc.contour);
    EXPECT_TRUE(disc.filled);
    EXPECT_FALSE(d.polygons[2].filled);
}

// The cases are a count of three with only two points given, an arc with no centre before it, a
// negative count, and a DEL on an empty stack.
TEST(GdlOutput2DTest, PolygonArgumentsAreChecked) {
    const gdltest::ErrorCase cases[] = {
        {"POLY2_B 3, 7, 1, 0, 0, 0, 1, 1, 0, 1", 1, "wrong number of arguments"},
        {"POLY2_B 2, 7, 1, 0, 0, 0, 4001, 1, 1, 1", 1, "needs a centre"},
        {"POLY2 -1, 1", 1, "out of range"},
        {"DEL 1", 1, "only 0 transformations"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto d = gdl::Run2D(gdltest::Part("", c.script), {}, {});
        ASSERT_TRUE(d.error);
        EXPECT_NE(d.error->message.find(c.message), std::string::npos) << d.error->message;
    }
}

TEST(GdlOutput2DTest, TextsTakeTheStyleAndTurn) {
    const auto d =
        Draw("DEFINE STYLE \"big\" \"Arial\", 5, 8, 1 + 4\nSTYLE \"big\"\nPEN 7\nADD2 1, 1\nROT2 30\n"
             "TEXT2 0, 0, \"edge\"\nTEXT2 1, 0, 12");
    ASSERT_EQ(d.texts.size(), 2u);
    EXPECT_EQ(d.texts[0].text, "edge");
    EXPECT_EQ(d.texts[0].style.name, "big");
    EXPECT_EQ(d.texts[0].style.font, "Arial");
    EXPECT_EQ(d.texts[0].style.size, 5);
    EXPECT_EQ(d.texts[0].style.anchor, 8);
    // The style bits are given as an expression, 1 + 4, and must arrive as the sum.
    EXPECT_EQ(d.texts[0].style.styleBits, 5);
    EXPECT_EQ(d.texts[0].pen, 7);
    // The angle comes from the transformation alone; TEXT2 has no argument for it.
    EXPECT_NEAR(d.texts[0].angleDegrees, 30, 1e-9);
    EXPECT_EQ(d.texts[1].text, "12");
    // The point (1, 0) turned by 30 degrees is (cos 30, sin 30), and the move by (1, 1) is added
    // after that. The text itself was a number and is stored as "12".
    ExpectPoint(d.texts[1].at, 1 + std::cos(M_PI / 6), 1 + std::sin(M_PI / 6));
    const auto undefined = gdl::Run2D(gdltest::Part("", "SET STYLE \"none\""), {}, {});
    ASSERT_TRUE(undefined.error);
    EXPECT_NE(undefined.error->message.find("not defined"), std::string::npos);
}

// After the id come the parameter a hotspot edits and its role: 1 is the base, 2 the moving point,
// 3 the reference, and adding 128 hides the hotspot. Without a parameter the hotspot is plain.
TEST(GdlOutput2DTest, HotspotsCarryTheirRoleAndParameter) {
    const std::vector<host::Parameter> params = {gdltest::Numbers("hx", 3, 1, {0, 0, 0}),
                                                 gdltest::Numbers("grid", 2, 2, {0, 0, 0, 0}),
                                                 gdltest::Number("len", 1)};
    const auto d = Draw("ADD2 5, 0\nHOTSPOT2 0, 0\nHOTSPOT2 0, 1, 7\n"
                        "k = 2\nHOTSPOT2 0, 0, 100, hx[k], 1 + 128\nHOTSPOT2 -1, 0, 101, hx[k], 3\n"
                        "HOTSPOT2 len, 0, 102, len, 2\nHOTSPOT2 0, 0, 103, grid[2][1], 2, len",
                        params);
    ASSERT_EQ(d.hotspots.size(), 6u);
    ExpectPoint(d.hotspots[0].at, 5, 0);
    EXPECT_EQ(d.hotspots[0].role, gdl::HotspotRole::Plain);
    EXPECT_EQ(d.hotspots[1].id, 7);
    EXPECT_EQ(d.hotspots[2].role, gdl::HotspotRole::Base);
    EXPECT_TRUE(d.hotspots[2].hidden);
    EXPECT_EQ(d.hotspots[2].parameter, "hx");
    // The hotspot must remember which element it edits and not just its value: hx[k] with k = 2 is
    // kept as "hx" and row 2.
    EXPECT_EQ(d.hotspots[2].row, 2);
    EXPECT_EQ(d.hotspots[3].role, gdl::HotspotRole::Reference);
    EXPECT_FALSE(d.hotspots[3].hidden);
    EXPECT_EQ(d.hotspots[4].role, gdl::HotspotRole::Moving);
    // Row 0 marks a parameter that is no array, as script indices start at 1.
    EXPECT_EQ(d.hotspots[4].row, 0);
    EXPECT_EQ(d.hotspots[5].row, 2);
    EXPECT_EQ(d.hotspots[5].column, 1);
    // A variable the script made itself can't be edited through a hotspot, because there is no
    // parameter to write the new value to.
    const auto notParameter = gdl::Run2D(gdltest::Part("", "x = 1\nHOTSPOT2 0, 0, 1, x, 2"), {}, {});
    ASSERT_TRUE(notParameter.error);
    EXPECT_NE(notParameter.error->message.find("must be a parameter"), std::string::npos);
}

// The 3D script runs twice, each time with its own parameters. With flag = 0 it skips the text and
// draws the line and the plane; with flag = 1 it draws the text and END stops it before the rest.
// That is why there is one primitive of each kind.
TEST(GdlOutput2DTest, Project2DrawsTheTopViewOfThe3DScript) {
    const std::vector<host::Parameter> params = {gdltest::Number("flag", 0), gdltest::Text("label", "one")};
    const char* threeD = "PEN 4\nDEFINE STYLE \"t\" \"Arial\", 500, 8, 0\nSTYLE \"t\"\n"
                         "IF flag THEN\nTEXT 0.001, 0, label\nEND\nENDIF\n"
                         "ADDZ 3\nROTZ 90\nLIN_ 0, 0, 0, 1, 0, 5\nHOTSPOT 1, 0, 0, 9\n"
                         "PLANE 3, 0, 0, 0, 1, 0, 0, 0, 1, 0";
    const auto d =
        Draw("PEN 2\nADD2 10, 0\nPROJECT2 3, 270, 2\n"
             "PROJECT2{3} 3, 270, 3 + 16 + 32, 8, 5, 0, 0, 0, PARAMETERS flag = 1, label = \"two\"",
             params, threeD);
    ASSERT_EQ(d.lines.size(), 1u);
    ExpectPoint(d.lines[0].from, 10, 0);
    // The end (1, 0, 5) is turned by ROTZ to (0, 1, 5) and raised by ADDZ. The top view drops the
    // height, and the ADD2 of the 2D script moves the result to (10, 1).
    ExpectPoint(d.lines[0].to, 10, 1);
    EXPECT_EQ(d.lines[0].pen, 4); // the 3D pen without bit 32
    ASSERT_EQ(d.polygons.size(), 1u);
    ExpectPoint(d.polygons[0].contours[0][1], 10, 1);
    ASSERT_EQ(d.texts.size(), 1u); // the second run: flag on, the text only
    EXPECT_EQ(d.texts[0].text, "two");
    // The 0.001 in the TEXT command doesn't shift the text: it sits exactly on the moved origin.
    ExpectPoint(d.texts[0].at, 10, 0);
    EXPECT_EQ(d.texts[0].pen, 2); // the current pen with bit 32
    EXPECT_TRUE(d.texts[0].modelSize);
    // View 4 must be refused; the calls above use 3.
    const auto badView = gdl::Run2D(gdltest::Part("", "PROJECT2 4, 270, 2"), {}, {});
    ASSERT_TRUE(badView.error);
    const auto failing3D = gdl::Run2D(gdltest::Part("", "PROJECT2 3, 270, 2", "LIN_ 1"), {}, {});
    ASSERT_TRUE(failing3D.error);
    // An error in the 3D script comes back as the 2D script's error, with the inner script and
    // line kept in its message. Comparing rfind from position 0 with 0 tests that the text starts
    // this way.
    EXPECT_EQ(failing3D.error->Text().rfind("2d 1: PROJECT2: 3d 1: LIN_", 0), 0u) << failing3D.error->Text();
}

// Heights follow from the stack: the line's end (0, 1, 0) is turned upright and lifted by 3 to z =
// 4, and the hotspot at h = 0.5 lands on 3.5. DEL 1 removes only ROTX, so under MULZ 2 the next
// line ends at 2 + 3 = 5.
TEST(GdlOutput3DTest, TransformationsTextsAndHotspots) {
    const std::vector<host::Parameter> params = {gdltest::Number("h", 0.5)};
    const auto model = gdl::Run3D(gdltest::Part("", "",
                                                "ADD 1, 2, 3\nROTX 90\nLIN_ 0, 0, 0, 0, 1, 0\n"
                                                "TEXT 0, 0, \"up\"\nHOTSPOT 0, h, 0, 4, h, 2\nDEL 1\n"
                                                "MULZ 2\nLIN_ 0, 0, 0, 0, 0, 1\nCIRCLE 1"),
                                  params, {});
    ASSERT_FALSE(model.error) << model.error->Text();
    ASSERT_GE(model.lines.size(), 2u);
    EXPECT_NEAR(model.lines[0].to.z, 4, 1e-9); // y turned up into z
    EXPECT_NEAR(model.lines[0].to.y, 2, 1e-9);
    EXPECT_NEAR(model.lines[1].to.z, 5, 1e-9);
    // The circle is broken into at least 36 lines, which follow the two drawn by LIN_.
    EXPECT_GE(model.lines.size(), 2u + 36u);
    ASSERT_EQ(model.texts.size(), 1u);
    EXPECT_NEAR(model.texts[0].yAxis.z, 1, 1e-9);
    ASSERT_EQ(model.hotspots.size(), 1u);
    EXPECT_NEAR(model.hotspots[0].at.z, 3.5, 1e-9);
    EXPECT_EQ(model.hotspots[0].parameter, "h");
    EXPECT_EQ(model.hotspots[0].role, gdl::HotspotRole::Moving);
    // Standing up, the text has no top view; the lines have.
    const auto view = gdl::TopView(model);
    EXPECT_TRUE(view.texts.empty());
    // The first line stands upright and shrinks to a point when seen from above, yet it must still
    // be counted.
    EXPECT_EQ(view.lines.size(), model.lines.size());
    EXPECT_EQ(view.hotspots.size(), 1u);
}

TEST(GdlEdgeDefinerTest, ItsScriptsRunInEveryContext) {
    host::LibPartRecord part = gdltest::EdgeDefiner();
    // Stops here if the part could not be loaded, since EdgeDefiner reports that only through an
    // empty record.
    ASSERT_FALSE(part.params.empty());
    for (host::Parameter& p : part.params)
        if (p.name == "dummyIndex") p.real = 1;
    for (int context : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(context);
        gdl::Globals globals;
        globals.context = context;
        const auto drawing = gdl::Run2D(part, part.params, globals);
        EXPECT_FALSE(drawing.error) << drawing.error->Text();
        EXPECT_FALSE(drawing.hotspots.empty());
        const auto model = gdl::Run3D(part, part.params, globals);
        EXPECT_FALSE(model.error) << model.error->Text();
        // This has to run before the interface script, which takes the parameters it returns and
        // its value lists.
        const auto run = gdl::RunParameterScript(part, part.params, globals);
        EXPECT_FALSE(run.error) << run.error->Text();
        const auto dialog = gdl::RunInterfaceScript(part, run.params, globals, run.valueLists);
        EXPECT_FALSE(dialog.error) << dialog.error->Text();
        EXPECT_EQ(dialog.title, "Roof Edge Settings");
    }
}

// Passes as long as every call returns: the results are not looked at, so a case may end in a
// script error or in a drawing. An exception that escapes a run fails the test.
TEST(GdlEdgeDefinerTest, BadParameterValuesGiveScriptErrorsNotCrashes) {
    const host::LibPartRecord part = gdltest::EdgeDefiner();
    ASSERT_FALSE(part.params.empty());
    // Works on a fresh copy of the parameters, so each case spoils one parameter and leaves the
    // others as the part has them. A name that matches nothing would change nothing, without a
    // warning.
    auto with = [&](const std::string& name, auto change) {
        std::vector<host::Parameter> params = part.params;
        for (host::Parameter& p : params)
            if (p.name == name) change(p);
        return params;
    };
    // The values aim at different limits: an array shorter than its count, a negative count, a
    // count far beyond any integer type, coordinates whose sum overflows to infinity (1e308 +
    // 1e308), and points that all coincide, so that edges have no length.
    const std::vector<std::vector<host::Parameter>> cases = {
        with("iEdgeStatus", [](host::Parameter& p) { p.dim1 = 2, p.reals.resize(2); }), // shorter than nEdge
        with("nEdge", [](host::Parameter& p) { p.real = -3; }),
        with("nEdge", [](host::Parameter& p) { p.real = 1e300; }),
        with("edgeCoords", [](host::Parameter& p) { std::fill(p.reals.begin(), p.reals.end(), 1e308); }),
        with("edgeCoords", [](host::Parameter& p) { std::fill(p.reals.begin(), p.reals.end(), 0.0); }),
    };
    for (const auto& params : cases) {
        for (int context : {2, 3, 5}) {
            gdl::Globals globals;
            globals.context = context;
            gdl::Run2D(part, params, globals);
            gdl::Run3D(part, params, globals);
            gdl::RunParameterScript(part, params, globals);
            gdl::RunInterfaceScript(part, params, globals);
        }
    }
}

} // namespace
