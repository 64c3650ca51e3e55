// What plan.svg draws: rooftile objects' nodes mapped back to plan, definer
// edges relative to their position, top ridges along their length.
#include "PlanContent.hpp"
#include "LibraryFile.hpp"
#include "Session.hpp"
#include "SessionRun.hpp"
#include "SessionRunner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace session_test {
namespace {

// In plan units. Positions pass through sines and cosines on their way to plan, so they can't be
// compared for equality.
constexpr double kTolerance = 1e-6;

// Projects p onto the line through a and b and clamps the foot to the segment, so a point beyond
// an end is measured to that end. For p (5, 4), a (0, 0) and b (2, 0), t is 10 / 4 = 2.5, clamped
// to 1, and the distance is hypot(3, 4) = 5. A segment of no length counts as the point a.
double DistanceToSegment(const session::PlanPoint& p, const session::PlanPoint& a,
                         const session::PlanPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// On the outline of some roof plane, holes included.
bool OnARoofPlane(const session::PlanContent& content, const session::PlanPoint& p) {
    // The modulo joins the last point to the first, so a contour needn't repeat its first point,
    // and an empty contour is passed over. A point inside a plane but away from its outline
    // doesn't count.
    for (const auto& plane : content.roofPlanes)
        for (const session::PlanContour& contour : plane)
            for (size_t i = 0; i < contour.size(); ++i)
                if (DistanceToSegment(p, contour[i], contour[(i + 1) % contour.size()]) < kTolerance)
                    return true;
    return false;
}

// The add-on's own rooftile and top-ridge objects, drawn back in plan, lie on
// the roof edges they were made from, whatever each plane's slope and direction.
TEST(PlanContentTest, TileObjectsOfARealTilingLieOnTheRoofEdges) {
    // Runs the session within the test process instead of through the host tool, so the project
    // can be handed to CollectPlanContent directly.
    session::Session tiling = session::LoadSessionFile(Sample("tile-l-shaped.session.json"));
    session::RunOptions options;
    options.addOnBuild = std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    const session::SessionResult result = session::RunSession(tiling, options);
    const session::PlanContent content = session::CollectPlanContent(result.project);

    EXPECT_EQ(content.tileLabels.size(), 4u);
    EXPECT_FALSE(content.ridges.empty());
    // Without these two checks an empty plan would pass, since the loops below would have nothing
    // to look at.
    ASSERT_FALSE(content.edges.empty());
    for (const session::PlanEdge& edge : content.edges) {
        // The value 0 means that no definer's mark goes with the edge: these edges come from the
        // tiles.
        EXPECT_EQ(edge.definerStatus, 0);
        EXPECT_TRUE(OnARoofPlane(content, edge.from)) << edge.from.x << ", " << edge.from.y;
        EXPECT_TRUE(OnARoofPlane(content, edge.to)) << edge.to.x << ", " << edge.to.y;
    }
    for (const session::PlanRidge& ridge : content.ridges) {
        EXPECT_TRUE(OnARoofPlane(content, ridge.from)) << ridge.from.x << ", " << ridge.from.y;
        EXPECT_TRUE(OnARoofPlane(content, ridge.to)) << ridge.to.x << ", " << ridge.to.y;
    }
}

// The values run row by row, the last column fastest, and there must be rows x columns of them,
// which isn't checked here. Rows("edgeCoords", 2, 6, ...) takes twelve numbers, six for each edge.
host::Parameter Rows(const std::string& name, Int32 rows, Int32 columns, std::vector<double> values) {
    host::Parameter param;
    param.name = name;
    param.type = APIParT_Length;
    param.isArray = true;
    param.dim1 = rows;
    param.dim2 = columns;
    param.reals = std::move(values);
    return param;
}

// The value goes into real although the type says integer, so fractions such as the 0.3 of tile_x
// are kept.
host::Parameter Scalar(const std::string& name, double value) {
    host::Parameter param;
    param.name = name;
    param.type = APIParT_Integer;
    param.real = value;
    return param;
}

// A definer turned or mirrored by the user is drawn where it now stands.
TEST(PlanContentTest, DefinerEdgesFollowTheDefinersPlacement) {
    // The edge's end is mirrored or turned about the definer's position (10, 20). A quarter turn
    // takes (2, 1) to (-1, 2), hence (9, 22); mirroring negates x and gives (-2, 1), hence (8,
    // 21).
    const struct {
        double angle;
        bool mirrored;
        session::PlanPoint far; // where the edge's end (2, 1) relative to the definer lands
    } cases[] = {
        {0.0, false, {12.0, 21.0}},
        {M_PI / 2.0, false, {9.0, 22.0}},
        {0.0, true, {8.0, 21.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        host::Project project;
        host::LibPartRecord part;
        part.uniqueId = "{87E846A9-898D-47D3-80C6-82561FFA3251}-{00000000-0000-0000-0000-000000000000}";
        project.libParts.push_back(part);
        host::ElementRecord definer;
        definer.element.header.typeID = API_ObjectID;
        // libInd counts from 1, so this is the part just added to libParts.
        definer.element.object.libInd = 1;
        definer.element.object.pos = API_Coord{10.0, 20.0};
        definer.element.object.angle = c.angle;
        definer.element.object.reflected = c.mirrored;
        // Two edges from the definer's position; nEdge says only the first counts.
        definer.params = {Scalar("nEdge", 1), Rows("edgeCoords", 2, 6, {0, 0, 3, 2, 1, 4, 5, 5, 5, 6, 6, 6}),
                          Rows("iEdgeStatus", 2, 1, {9, 8})};
        project.elements.push_back(definer);

        // In an edgeCoords row the plan reads columns 1 and 2 as the start and 4 and 5 as the end.
        // The 3 and the 4 in the remaining columns must not turn up in the result.
        const session::PlanContent content = session::CollectPlanContent(project);
        ASSERT_EQ(content.edges.size(), 1u);
        const session::PlanEdge& edge = content.edges.front();
        EXPECT_NEAR(edge.from.x, 10.0, kTolerance);
        EXPECT_NEAR(edge.from.y, 20.0, kTolerance);
        EXPECT_NEAR(edge.to.x, c.far.x, kTolerance);
        EXPECT_NEAR(edge.to.y, c.far.y, kTolerance);
        // The definer's own number is kept next to the rooftile's number for the same kind of
        // edge: 9 there is 42 here.
        EXPECT_EQ(edge.definerStatus, 9);
        EXPECT_EQ(edge.status, 42); // a valley
    }
}

// Accessory rows as the add-on writes them: along the object's x axis from
// its position, across it up the slope (halved in plan at 60 degrees).
TEST(PlanContentTest, AccessoryRowsMapBackToPlanWithATickPerTileStep) {
    host::Project project;
    host::LibPartRecord part;
    part.uniqueId = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}";
    project.libParts.push_back(part);
    host::ElementRecord tile;
    tile.element.header.typeID = API_ObjectID;
    tile.element.object.libInd = 1;
    tile.element.object.pos = API_Coord{10.0, 20.0};
    // With a quarter turn the object's x axis runs along plan y, so a mix-up of the two axes would
    // show in the numbers below.
    tile.element.object.angle = M_PI / 2.0;
    // num_acc claims more rows than acces holds: only the rows there are drawn.
    tile.params = {Scalar("num_acc", 5), Scalar("alpha", M_PI / 3.0), Scalar("tile_x", 0.3),
                   Rows("acces", 3, 6, {1, 1, 2, 9, 9, 9, 2, 0, 0, 1.8, 0, 2, 2, 0, 0, -1.2, 0, 2})};
    project.elements.push_back(tile);

    // Three rows of six columns are there although num_acc says five; reading on to the fifth
    // would run past the end of the values.
    const session::PlanContent content = session::CollectPlanContent(project);
    ASSERT_EQ(content.accessories.size(), 3u);
    // The first row starts with 1, a single piece, at x 1 and 2 up the slope. In plan 2 shrinks to
    // 2 x cos 60 = 1, and the quarter turn takes (1, 1) to (-1, 1), so the piece lies at (9, 21).
    // The 9s in its end columns must give no ticks.
    const session::PlanAccessory& piece = content.accessories[0];
    EXPECT_FALSE(piece.isRow);
    EXPECT_NEAR(piece.start.x, 9.0, kTolerance);
    EXPECT_NEAR(piece.start.y, 21.0, kTolerance);
    EXPECT_TRUE(piece.ticks.empty());

    // The other two rows start with 2 and hold an end as well as a step of 2 tiles, which is 2 x
    // 0.3 = 0.6 between ticks. From 20 the first runs 1.8 up to 21.8 with four ticks; the second
    // has the end -1.2 and runs down to 18.8 with three. Both ends get a tick.
    const struct {
        double endY;
        std::vector<double> tickYs;
    } rows[] = {{21.8, {20.0, 20.6, 21.2, 21.8}}, {18.8, {20.0, 19.4, 18.8}}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const session::PlanAccessory& row = content.accessories[i + 1];
        EXPECT_TRUE(row.isRow);
        EXPECT_NEAR(row.end.x, 10.0, kTolerance);
        EXPECT_NEAR(row.end.y, rows[i].endY, kTolerance);
        // Stops the test before the loop below would index past the shorter list.
        ASSERT_EQ(row.ticks.size(), rows[i].tickYs.size());
        for (size_t k = 0; k < row.ticks.size(); ++k)
            EXPECT_NEAR(row.ticks[k].y, rows[i].tickYs[k], kTolerance);
    }
}

// The edge definer of the build, with one edge 6 long from (0, 0) to (6, 0):
// proposed and current eaves, its sign of size 1.5 at (3, 0).
host::Project DefinerProject(double angle, bool mirrored, const std::string& twoD = "") {
    host::Project project;
    // Takes the part from the built library file, so the drawing tests run the definer's real 2D
    // script. A non-empty twoD takes the place of that script, which is how a failing one is
    // tried.
    project.libParts =
        host::ReadLibraryFile(std::string(VARDEL_BINARY_DIR) + "/addon/libpart_22/roof_edge_status.lib");
    if (!twoD.empty()) project.libParts.front().scripts.twoD = twoD;
    host::ElementRecord definer;
    definer.sessionId = "object-1";
    definer.element.header.typeID = API_ObjectID;
    definer.element.object.libInd = 1;
    definer.element.object.pos = API_Coord{10.0, 20.0};
    definer.element.object.angle = angle;
    definer.element.object.reflected = mirrored;
    // The arrays have one row because nEdge is 1. The zeros in edgeHotspotsX and edgeHotspotsY
    // stand for a closed palette, which leaves just the sign at the edge's middle.
    definer.params = host::WithValues(
        project.libParts.front().params,
        {Scalar("nEdge", 1), Scalar("dummyIndex", 1), Rows("edgeCoords", 1, 6, {0, 0, 0, 6, 0, 0}),
         Rows("iEdgeStatus", 1, 1, {8}), Rows("iApiStatus", 1, 1, {8}), Rows("edgeHotspotsX", 1, 1, {0}),
         Rows("edgeHotspotsY", 1, 1, {0}), Rows("edgeHotspotsY2", 1, 1, {0})});
    project.elements.push_back(definer);
    return project;
}

// What lies within the sign's disc, relative to its centre, rounded and sorted.
std::vector<std::vector<double>> SignAround(const session::PlanDrawing& drawing,
                                            const session::PlanPoint& centre) {
    // Half the sign size is 0.75, and the extra 0.01 keeps points that lie right on the disc's
    // rim.
    const auto near = [&](const session::PlanPoint& p) {
        return std::hypot(p.x - centre.x, p.y - centre.y) < 0.76;
    };
    // Rounding to six decimals takes away the noise of the rotation, so signs can be compared for
    // equality. Adding 0.0 turns a -0 into 0.
    const auto rounded = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
    std::vector<std::vector<double>> sign;
    // The leading 0 or 1 keeps lines and arcs apart in the sorted list. A line counts only with
    // both ends near the centre, so the long edge through the sign is left out; other kinds of
    // primitive are ignored.
    for (const session::PlanPrimitive& p : drawing.primitives) {
        if (p.kind == session::PlanPrimitive::Line && near(p.from) && near(p.to))
            sign.push_back({0, rounded(p.from.x - centre.x), rounded(p.from.y - centre.y),
                            rounded(p.to.x - centre.x), rounded(p.to.y - centre.y)});
        // An arc is kept as its start in 0 to 360 degrees and its sweep, so the same arc written
        // with other turns compares equal: 270 to 450 and -90 to 90 both become start 270, sweep
        // 180. A full circle gets the sweep 0.
        if (p.kind == session::PlanPrimitive::Arc && near(p.centre))
            sign.push_back({1, rounded(p.centre.x - centre.x), rounded(p.centre.y - centre.y),
                            rounded(p.radius), rounded(std::fmod(p.fromDegrees + 720.0, 360.0)),
                            rounded(std::fmod(p.toDegrees - p.fromDegrees + 720.0, 360.0))});
    }
    // The order of drawing doesn't matter for how the sign looks, so it is sorted away.
    std::sort(sign.begin(), sign.end());
    return sign;
}

// Whatever the object's rotation and mirroring, the sign reads the same on the screen.
TEST(PlanContentTest, ADefinersSignsStandUprightAndUnmirroredInPlan) {
    // The sign sits at (3, 0) from the definer. Mirroring comes before turning: (3, 0) becomes
    // (-3, 0) and then (-3 cos 2, -3 sin 2), which is the centre in the last case.
    const struct {
        const char* name;
        double angle;
        bool mirrored;
        session::PlanPoint centre;
    } cases[] = {
        {"placed", 0.0, false, {13.0, 20.0}},
        {"turned", M_PI / 2.0, false, {10.0, 23.0}},
        {"mirrored", 0.0, true, {7.0, 20.0}},
        {"turned and mirrored", 2.0, true, {10.0 - 3.0 * std::cos(2.0), 20.0 - 3.0 * std::sin(2.0)}}};
    // Filled by the first case, the definer as placed; the later cases are compared with it, so
    // that case has to stay first.
    std::vector<std::vector<double>> upright;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const session::PlanContent content = session::CollectPlanContent(DefinerProject(c.angle, c.mirrored));
        // The message is built only when the check fails, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(content.scriptErrors.empty()) << content.scriptErrors.front();
        ASSERT_EQ(content.drawings.size(), 1u);
        ASSERT_EQ(content.edges.size(), 1u);
        EXPECT_EQ(content.edges.front().definerStatus, 0) << "no plain mark under the script's drawing";
        const std::vector<std::vector<double>> sign = SignAround(content.drawings.front(), c.centre);
        // Keeps the comparison from passing with empty signs, which would be equal in every case.
        EXPECT_GE(sign.size(), 4u) << "the disc and the eaves glyph";
        if (upright.empty())
            upright = sign;
        else
            EXPECT_EQ(sign, upright);
    }
}

// The script breaks off after a comma, in the middle of its arguments. The definer then gets no
// drawing and the plain mark with its status 8 comes back, so a broken script doesn't make the
// edge vanish from the plan.
TEST(PlanContentTest, ADefinerWhose2DScriptFailsKeepsThePlainMark) {
    const session::PlanContent content =
        session::CollectPlanContent(DefinerProject(0.0, false, "LINE2 0, 0,\n"));
    EXPECT_TRUE(content.drawings.empty());
    ASSERT_EQ(content.edges.size(), 1u);
    EXPECT_EQ(content.edges.front().definerStatus, 8);
    ASSERT_EQ(content.scriptErrors.size(), 1u);
    // Finding the text with rfind at position 0 means that the error starts with it: the element's
    // id first, then the script that failed.
    EXPECT_EQ(content.scriptErrors.front().rfind("object-1: 2d ", 0), 0u) << content.scriptErrors.front();
}

} // namespace
} // namespace session_test
