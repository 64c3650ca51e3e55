// The edge definer's scripts as the build carries them: signs and glyphs in
// plan and 3D, the status palette's hotspots, the parameter script's rules
// and the settings dialog.
#include "GdlRuntime.hpp"
#include "LibraryFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Params = std::vector<host::Parameter>;
using Edge = std::array<double, 6>;

// Runs the definer's own scripts in the GDL runtime and checks the parameters, drawings and
// dialogs that come out. A test builds parameters with PlacedDefiner, changes some as a user's
// drag or dialog entry would, and passes them on with a context that says where the script runs
// and what changed. A run returns a new set of parameters, so tests chain runs by feeding one
// result into the next. Statuses are 1 to 14, and a palette column stands for one status, counted
// from the edge's proposal.
constexpr double tolerance = 1e-6;
constexpr double pi = 3.14159265358979323846;

// The library file is read once and shared by the tests, so callers copy the parameters before
// changing them. A file without a part throws here.
const host::LibPartRecord& Definer() {
    static const host::LibPartRecord part =
        host::ReadLibraryFile(std::string(VARDEL_BINARY_DIR) + "/addon/libpart_" +
                              std::to_string(VARDEL_HOST_VERSION) + "/roof_edge_status.lib")
            .at(0);
    return part;
}

// A missing name throws, so a misspelt or renamed parameter stops the test instead of being
// compared as zero.
host::Parameter& Param(Params& params, const std::string& name) {
    const auto found =
        std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.name == name; });
    if (found == params.end()) throw std::runtime_error("no parameter " + name);
    return *found;
}

// The cast picks the other overload; without it this function would call itself forever. Nothing
// is written through it, and the result is const again.
const host::Parameter& Param(const Params& params, const std::string& name) {
    return Param(const_cast<Params&>(params), name);
}

// Writes the number field only, so it suits numeric parameters and not texts or arrays.
void Set(Params& params, const std::string& name, double value) {
    Param(params, name).real = value;
}

double Get(const Params& params, const std::string& name) {
    return Param(params, name).real;
}

// Replaces the array as a whole, one row per value. The row count follows the list, so the caller
// must give one value for each edge of the definer.
void SetColumn(Params& params, const std::string& name, const std::vector<double>& values) {
    auto& p = Param(params, name);
    p.isArray = true;
    p.dim1 = static_cast<Int32>(values.size());
    p.dim2 = 1;
    p.reals = values;
}

std::vector<double> Column(const Params& params, const std::string& name) {
    return Param(params, name).reals;
}

// A definer placed by the add-on on these edges with these proposals.
Params PlacedDefiner(const std::vector<Edge>& edges, const std::vector<double>& proposals) {
    Params params = Definer().params;
    Set(params, "nEdge", static_cast<double>(edges.size()));
    // One row per edge with six numbers: x, y, z of its start, then of its end. The rows lie one
    // after another in a flat list, which is why both dimensions are set with it.
    auto& coords = Param(params, "edgeCoords");
    coords.dim1 = static_cast<Int32>(edges.size());
    coords.dim2 = 6;
    coords.reals.clear();
    for (const auto& edge : edges)
        coords.reals.insert(coords.reals.end(), edge.begin(), edge.end());
    // The chosen status starts equal to the proposal. Palette positions are measured from
    // iApiStatus, so a test that wants a different choice changes iEdgeStatus alone.
    SetColumn(params, "iEdgeStatus", proposals);
    SetColumn(params, "iApiStatus", proposals);
    // Zero heights mean closed palettes, and a zero x means the choice still stands on the
    // proposal.
    const std::vector<double> zeros(edges.size(), 0.0);
    SetColumn(params, "edgeHotspotsX", zeros);
    SetColumn(params, "edgeHotspotsY", zeros);
    SetColumn(params, "edgeHotspotsY2", zeros);
    // Marks the definer as placed by the add-on; with 0 its dialog shows the information text
    // alone.
    Set(params, "dummyIndex", 1);
    return params;
}

// Edges along x, 10 apart, each `length` long.
std::vector<Edge> EdgesAlongX(int count, double length) {
    std::vector<Edge> edges;
    for (int k = 0; k < count; ++k)
        edges.push_back({0, 10.0 * k, 0, length, 10.0 * k, 0});
    return edges;
}

// The context is 1 for the library-part editor, 2 for the plan, 3 for 3D and 5 for the settings
// dialog. The changed parameter and the button default to none, as when a script runs without a
// user's action.
gdl::Globals Context(int context, const std::string& changed = "", int button = 0) {
    gdl::Globals globals;
    globals.context = context;
    globals.changedParameter = changed;
    globals.buttonId = button;
    return globals;
}

Params RunParameters(const Params& params, const gdl::Globals& globals) {
    const gdl::ParameterRun run = gdl::RunParameterScript(Definer(), params, globals);
    // The streamed text is evaluated only when the expectation fails, so the error is not
    // dereferenced when there is none.
    EXPECT_FALSE(run.error) << run.error->Text();
    return run.params;
}

gdl::Drawing2D Draw(const Params& params, const gdl::Globals& globals = Context(2)) {
    gdl::Drawing2D drawing = gdl::Run2D(Definer(), params, globals);
    EXPECT_FALSE(drawing.error) << drawing.error->Text();
    return drawing;
}

bool Near(gdl::Point2 a, gdl::Point2 b) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

// The glyph of status 14 is the one line (-0.4, -0.4)-(0.4, 0.4).
std::optional<gdl::Line2> FreeStandingGlyph(const gdl::Drawing2D& drawing, gdl::Point2 signCentre,
                                            double signSize) {
    // The glyph is drawn for a sign of 1.5 and scaled with it: a sign of 1.0 gives 0.4 / 1.5 =
    // 0.267 for half its width.
    const double half = 0.4 * signSize / 1.5;
    for (const auto& line : drawing.lines) {
        // Hot lines are left out, so one of the same length at the same place is not taken for the
        // glyph.
        if (line.hot) continue;
        const gdl::Point2 middle{(line.from.x + line.to.x) / 2, (line.from.y + line.to.y) / 2};
        const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
        // Only the middle and the length are compared, not the direction, so that the tests of
        // turned objects can find the line first and then check where it points.
        if (Near(middle, signCentre) && std::abs(length - 2 * half * std::sqrt(2.0)) < tolerance) return line;
    }
    return std::nullopt;
}

TEST(EdgeDefinerScriptsTest, SignSizeFollowsTheEdgeUpToItsFullSize) {
    struct Case {
        double length;
        double signSize;
    };
    // The sign is a quarter of the edge's length, up to 1.5: 4 gives 1.0, while 9 would give 2.25
    // and stops at 1.5.
    for (const Case c : {Case{4, 1.0}, Case{2, 0.5}, Case{6, 1.5}, Case{9, 1.5}}) {
        SCOPED_TRACE(c.length);
        // The proposal 13 and the choice 14 lie one column apart, so the hotspot's x must come out
        // as exactly one sign size.
        Params params = PlacedDefiner({{0, 0, 0, c.length, 0, 0}}, {13});
        SetColumn(params, "iEdgeStatus", {14});

        // the glyph, scaled by sign size / 1.5, stands on the edge's midpoint
        const auto glyph = FreeStandingGlyph(Draw(params), {c.length / 2, 0}, c.signSize);
        ASSERT_TRUE(glyph);
        // and one palette column is one sign size wide
        EXPECT_NEAR(Column(RunParameters(params, Context(2)), "edgeHotspotsX")[0], c.signSize, tolerance);
    }
}

TEST(EdgeDefinerScriptsTest, PaletteChoiceDragPicksTheStatusUnderItAndSnaps) {
    struct Case {
        double x;
        double status;
    };
    // The column is x / 1.5, rounded and added to the proposal 8. So 1.6 gives 1.07 and status 9;
    // 0.75 is exactly half a column and stays at 8, while 0.76 goes on to 9. Beyond the ends the
    // status is held: -12 would give 0 and becomes 1, and 20 would give 21 and becomes 14.
    for (const Case c : {Case{1.6, 9}, Case{0.75, 8}, Case{0.76, 9}, Case{-12, 1}, Case{20, 14}}) {
        SCOPED_TRACE(c.x);
        Params params = PlacedDefiner(EdgesAlongX(3, 8), {7, 8, 9});
        SetColumn(params, "edgeHotspotsY", {0, 1.5, 0});
        SetColumn(params, "edgeHotspotsY2", {0, 1.5, 0});
        SetColumn(params, "edgeHotspotsX", {0, c.x, 0});

        const Params after = RunParameters(params, Context(2, "edgeHotspotsX"));
        EXPECT_EQ(Column(after, "iEdgeStatus"), (std::vector<double>{7, c.status, 9}));
        // The hotspot snaps to the column of the status finally chosen, not to where it was
        // dropped: -12 ends at (1 - 8) * 1.5 = -10.5.
        EXPECT_EQ(Column(after, "edgeHotspotsX"), (std::vector<double>{0, (c.status - 8) * 1.5, 0}));
        EXPECT_EQ(Column(after, "edgeHotspotsY"), (std::vector<double>{0, 1.5, 0}));
        // The number of the dragged edge counts from 1.
        EXPECT_EQ(Get(after, "nMovedPoint"), 2);
    }
}

TEST(EdgeDefinerScriptsTest, OpeningOnePaletteClosesTheOtherAndDraggingDownClosesIt) {
    Params params = PlacedDefiner(EdgesAlongX(3, 8), {7, 8, 9});
    // The first palette is open, with both columns equal. The third row has 0.8 against 0, which
    // marks it as the one being dragged.
    SetColumn(params, "edgeHotspotsY", {1.5, 0, 0.8});
    SetColumn(params, "edgeHotspotsY2", {1.5, 0, 0});

    Params after = RunParameters(params, Context(2, "edgeHotspotsY"));
    // The height snaps from 0.8 to the full 1.5, and the first palette goes back to 0 so that one
    // stays open at a time.
    EXPECT_EQ(Column(after, "edgeHotspotsY"), (std::vector<double>{0, 0, 1.5}));
    EXPECT_EQ(Column(after, "edgeHotspotsY2"), (std::vector<double>{0, 0, 1.5}));
    EXPECT_EQ(Get(after, "nMovedPoint"), 3);
    EXPECT_EQ(Column(after, "iEdgeStatus"), (std::vector<double>{7, 8, 9}));

    // the settings dialog opening closes it
    EXPECT_EQ(Column(RunParameters(after, Context(5)), "edgeHotspotsY"), (std::vector<double>{0, 0, 0}));

    // and so does dragging it down
    SetColumn(after, "edgeHotspotsY", {0, 0, -0.5});
    EXPECT_EQ(Column(RunParameters(after, Context(2, "edgeHotspotsY")), "edgeHotspotsY"),
              (std::vector<double>{0, 0, 0}));
}

TEST(EdgeDefinerScriptsTest, OpenPaletteOffersFourteenSquaresTheStatusTextAndItsHotspots) {
    Params params = PlacedDefiner({{0, 0, 0, 8, 0, 0}}, {8});
    SetColumn(params, "iEdgeStatus", {9});
    // The choice 9 is one column past the proposal 8, so its hotspot has to stand at 1.5 to agree
    // with it.
    SetColumn(params, "edgeHotspotsX", {1.5});

    // Counts four-cornered polygons whose first side is 1.5, the full sign size on an edge of
    // length 8. Sign outlines with more corners are not counted.
    const auto squares = [](const gdl::Drawing2D& drawing) {
        return std::count_if(drawing.polygons.begin(), drawing.polygons.end(), [](const auto& polygon) {
            const auto& points = polygon.contours.at(0);
            return points.size() == 4 &&
                   std::abs(std::hypot(points[1].x - points[0].x, points[1].y - points[0].y) - 1.5) <
                       tolerance;
        });
    };
    const auto hasText = [](const gdl::Drawing2D& drawing, const std::string& text) {
        return std::any_of(drawing.texts.begin(), drawing.texts.end(),
                           [&](const auto& t) { return t.text == text; });
    };

    // Drawn closed first, to show that the squares and the status text come from the palette and
    // not from the sign itself.
    const gdl::Drawing2D closed = Draw(params);
    EXPECT_EQ(squares(closed), 0);
    EXPECT_FALSE(hasText(closed, "valley"));

    SetColumn(params, "edgeHotspotsY", {1.5});
    const gdl::Drawing2D open = Draw(params);
    EXPECT_EQ(squares(open), 14);
    EXPECT_TRUE(hasText(open, "valley"));

    // The palette-choice hotspot slides along x at the palette's height over
    // the sign at (4, 0); the palette-opening one slides up and down.
    struct Expected {
        int id;
        gdl::HotspotRole role;
        gdl::Point2 at;
        const char* parameter;
    };
    // The edge's sign stands at (4, 0). The choice is one column to the right, so the moving point
    // of the first group is at 4 + 1.5 = 5.5, and the second group stands at that x too. A
    // reference point lies one unit from its base, on the side away from the movement.
    const Expected expected[] = {
        {100000, gdl::HotspotRole::Base, {4, 1.5}, "edgeHotspotsX"},
        {100001, gdl::HotspotRole::Reference, {3, 1.5}, "edgeHotspotsX"},
        {100002, gdl::HotspotRole::Moving, {5.5, 1.5}, "edgeHotspotsX"},
        {100003, gdl::HotspotRole::Base, {5.5, 0}, "edgeHotspotsY"},
        {100004, gdl::HotspotRole::Reference, {5.5, -1}, "edgeHotspotsY"},
        {100005, gdl::HotspotRole::Moving, {5.5, 1.5}, "edgeHotspotsY"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        const auto found = std::find_if(open.hotspots.begin(), open.hotspots.end(),
                                        [&](const auto& h) { return h.id == e.id; });
        ASSERT_NE(found, open.hotspots.end());
        EXPECT_EQ(found->role, e.role);
        // Of the three points of a group, the base alone is hidden.
        EXPECT_EQ(found->hidden, e.role == gdl::HotspotRole::Base);
        EXPECT_TRUE(Near(found->at, e.at)) << found->at.x << ", " << found->at.y;
        EXPECT_EQ(found->parameter, e.parameter);
        // The hotspot edits a single row of the column, here the first, so dragging it leaves the
        // other edges' values to the script.
        EXPECT_EQ(found->row, 1);
    }
}

TEST(EdgeDefinerScriptsTest, TurnedOrMirroredObjectShowsUprightUnmirroredSigns) {
    struct Case {
        double rotation;
        bool mirrored;
        double viewRotation;
    };
    const Params params = PlacedDefiner({{0, 0, 0, 8, 0, 0}}, {14});
    // The turns add up: 45 with a view of 45 must look like 90, and so must 120 with a view of
    // -30, apart from the mirroring.
    for (const Case c : {Case{0, false, 0}, Case{90, false, 0}, Case{200, false, 0}, Case{0, true, 0},
                         Case{30, true, 0}, Case{45, false, 45}, Case{120, true, -30}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rotation << (c.mirrored ? " mirrored" : "") << " view " << c.viewRotation);
        gdl::Globals globals = Context(2);
        globals.objectRotation = c.rotation;
        globals.objectMirrored = c.mirrored;
        globals.viewRotation = c.viewRotation;
        // The glyph is searched at (4, 0) in the object's own coordinates, because the sign turns
        // about its centre and the centre does not move.
        const auto glyph = FreeStandingGlyph(Draw(params, globals), {4, 0}, 1.5);
        ASSERT_TRUE(glyph);

        // On the screen the object is mirrored, then turned by its rotation
        // and the view's.
        double dx = glyph->to.x - glyph->from.x;
        const double dy = glyph->to.y - glyph->from.y;
        // Mirroring comes before the turn; the other order would give a different direction as
        // soon as the angle is not 0 or 180.
        if (c.mirrored) dx = -dx;
        const double turn = (c.rotation + c.viewRotation) * pi / 180;
        const double screenX = dx * std::cos(turn) - dy * std::sin(turn);
        const double screenY = dx * std::sin(turn) + dy * std::cos(turn);
        // Upright, the glyph runs from (-0.4, -0.4) to (0.4, 0.4), so its screen vector is (0.8,
        // 0.8). For a turn of 90 the script has to draw (0.8, -0.8), which the rotation above
        // brings back to that.
        EXPECT_NEAR(screenX, 0.8, tolerance);
        EXPECT_NEAR(screenY, 0.8, tolerance);
    }
}

TEST(EdgeDefinerScriptsTest, SignsIn3DTurnToTheViewerAlsoAlongTheYAxis) {
    struct Case {
        gdl::Point3 eye;
        double rightX, rightY; // the viewer's right, in plan
    };
    const Params params = PlacedDefiner({{0, 0, 0, 8, 0, 0}}, {14});
    // The right side follows from the line from eye to target, not from eye to sign: looking from
    // (0, -10) to the origin it is +x, and from (10, 0) it is +y. The eye lies exactly on an axis,
    // or a hair beside it, where an angle worked out from a quotient can divide by zero or jump to
    // the other side.
    for (const Case c : {Case{{0, -10, 5}, 1, 0}, Case{{-1e-9, -10, 5}, 1, 0}, Case{{0, 10, 5}, -1, 0},
                         Case{{10, 0, 5}, 0, 1}, Case{{-10, 0, 5}, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.eye.x << ", " << c.eye.y);
        gdl::Globals globals = Context(3);
        globals.eye = c.eye;
        globals.target = {0, 0, 0};
        const gdl::Model3D model = gdl::Run3D(Definer(), params, globals);
        ASSERT_FALSE(model.error) << model.error->Text();

        // the glyph's one line rises to the viewer's right
        const auto glyph = std::find_if(model.lines.begin(), model.lines.end(), [](const auto& line) {
            // A rise of 0.8 in either direction picks out the glyph, since its ends may be stored
            // in either order.
            return std::abs(std::abs(line.to.z - line.from.z) - 0.8) < tolerance;
        });
        ASSERT_NE(glyph, model.lines.end());
        // The rise keeps its sign. Dividing by it cancels the order of the ends, so the result
        // points right for the upward direction.
        const double rise = glyph->to.z - glyph->from.z;
        EXPECT_NEAR((glyph->to.x - glyph->from.x) / rise, c.rightX, tolerance);
        EXPECT_NEAR((glyph->to.y - glyph->from.y) / rise, c.rightY, tolerance);
    }
}

TEST(EdgeDefinerScriptsTest, PenChangeInTheDialogClosesPalettesAndKeepsTheTwinEqual) {
    struct Case {
        const char* changed;
        const char* pen;
        const char* twin;
        double value;    // of the changed one
        double expected; // of both
    };
    // Ordinary pens are held between 1 and 255, so 0 becomes 1 and 300 becomes 255. The fill pens
    // also allow -1, and -5 is raised to it. Either twin may be the changed one, and its value is
    // the one that both get.
    const Case cases[] = {
        {"penEdge", "penEdge", "iPenEdge", 0, 1},
        {"iPenEdge", "penEdge", "iPenEdge", 0, 1},
        {"iPenSign", "penSign", "iPenSign", 300, 255},
        {"fillPen", "fillPen", "iFillPen", 7, 7},
        {"fillBackPen", "fillBackPen", "iFillBackPen", -1, -1},
        {"iFillBackPen", "fillBackPen", "iFillBackPen", -5, -1},
        {"penText", "penText", "iPenText", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed);
        Params params = PlacedDefiner(EdgesAlongX(2, 8), {8, 8});
        // The second edge's palette starts open, so its closing can be seen after the pen change.
        SetColumn(params, "edgeHotspotsY", {0, 1.5});
        SetColumn(params, "edgeHotspotsY2", {0, 1.5});
        Set(params, c.changed, c.value);

        const Params after = RunParameters(params, Context(5, c.changed));
        EXPECT_EQ(Get(after, c.pen), c.expected);
        EXPECT_EQ(Get(after, c.twin), c.expected);
        EXPECT_EQ(Column(after, "edgeHotspotsY"), (std::vector<double>{0, 0}));
    }
}

TEST(EdgeDefinerScriptsTest, StatusPopUpChangesOnlyTheSelectedEdge) {
    Params params = PlacedDefiner(EdgesAlongX(3, 8), {7, 8, 9});
    // The pop-up has one value for the whole dialog, and nSelected says which edge it belongs to,
    // counted from 1.
    Set(params, "nSelected", 2);
    Set(params, "edgeStat", 11);

    Params after = RunParameters(params, Context(5, "edgeStat"));
    EXPECT_EQ(Column(after, "iEdgeStatus"), (std::vector<double>{7, 11, 9}));
    // its hotspot follows, so that a later drag of another edge keeps this choice
    EXPECT_EQ(Column(after, "edgeHotspotsX"), (std::vector<double>{0, 3 * 1.5, 0}));
    Params drag = after;
    // The third edge is dragged to 1.6, one column past its proposal 9, which gives 10. The second
    // row's 4.5 is three columns past 8 and so still reads as 11; with 0 there it would fall back
    // to the proposal.
    SetColumn(drag, "edgeHotspotsX", {0, 4.5, 1.6});
    const Params dragged = RunParameters(drag, Context(2, "edgeHotspotsX"));
    EXPECT_EQ(Column(dragged, "iEdgeStatus"), (std::vector<double>{7, 11, 10}));

    // another row's button selects its edge and shows its status
    after = RunParameters(after, Context(5, "", 2003));
    EXPECT_EQ(Get(after, "nSelected"), 3);
    EXPECT_EQ(Get(after, "edgeStat"), 9);
}

TEST(EdgeDefinerScriptsTest, SelectionLeftFromALargerDefinerStaysInsideThisOne) {
    Params params = PlacedDefiner(EdgesAlongX(2, 8), {8, 8});
    // The selection 7 lies beyond the two edges and is brought down to the last one before the
    // status is written, so the 3 goes to row 2.
    Set(params, "nSelected", 7);
    Set(params, "edgeStat", 3);
    Params after = RunParameters(params, Context(5, "edgeStat"));
    EXPECT_EQ(Get(after, "nSelected"), 2);
    EXPECT_EQ(Column(after, "iEdgeStatus"), (std::vector<double>{8, 3}));

    // a definer without edges has no status to change
    Set(params, "nEdge", 0);
    after = RunParameters(params, Context(5, "edgeStat"));
    EXPECT_EQ(Get(after, "nSelected"), 1);
    EXPECT_EQ(Column(after, "iEdgeStatus"), (std::vector<double>{8, 8}));
}

TEST(EdgeDefinerScriptsTest, ListButtonsScrollTwelveEdgesFromOneToEight) {
    struct Step {
        int button;
        double start;
    };
    // Five rows are visible, so the last possible start for twelve edges is 12 - 5 + 1 = 8.
    Params params = PlacedDefiner(EdgesAlongX(12, 8), std::vector<double>(12, 8));
    // Button 1500 goes to the first row, 1501 one up, 1502 one down and 1503 to the last start.
    // Each step goes on from the result of the one before, so 1502 at 8 and 1501 at 1 test the two
    // ends.
    for (const Step step :
         {Step{1503, 8}, Step{1502, 8}, Step{1501, 7}, Step{1500, 1}, Step{1501, 1}, Step{1502, 2}}) {
        SCOPED_TRACE(step.button);
        params = RunParameters(params, Context(5, "", step.button));
        EXPECT_EQ(Get(params, "nUiStart"), step.start);
    }

    // a later run for the same click leaves the list where it is
    gdl::Globals again = Context(5, "", 1502);
    // A script can run more than once for one click. Without this flag, the second run would
    // scroll again and give 3.
    again.firstOccasion = false;
    EXPECT_EQ(Get(RunParameters(params, again), "nUiStart"), 2);

    // the list shows the five edges from nUiStart, the selected one without its button
    Set(params, "nUiStart", 8);
    Set(params, "nSelected", 9);
    const gdl::UiDialog dialog = gdl::RunInterfaceScript(Definer(), params, Context(5));
    ASSERT_FALSE(dialog.error) << dialog.error->Text();
    std::vector<int> rows;
    for (const auto& item : dialog.items)
        if (item.kind == gdl::UiKind::Button && item.buttonId > 2000) rows.push_back(item.buttonId - 2000);
    EXPECT_EQ(rows, (std::vector<int>{8, 10, 11, 12}));
}

TEST(EdgeDefinerScriptsTest, DefinerPlacedByHandOffersOnlyTheInformation) {
    Params params = PlacedDefiner(EdgesAlongX(2, 8), {8, 8});
    // This is the one value that tells a definer placed by hand from one placed by the add-on;
    // edges and statuses are otherwise complete.
    Set(params, "dummyIndex", 0);

    const gdl::UiDialog dialog = gdl::RunInterfaceScript(Definer(), params, Context(5));
    ASSERT_FALSE(dialog.error) << dialog.error->Text();
    EXPECT_EQ(dialog.title, "Roof Edge Settings");
    EXPECT_EQ(dialog.width, 444);
    ASSERT_EQ(dialog.items.size(), 2u);
    EXPECT_EQ(dialog.items[0].kind, gdl::UiKind::Picture);
    EXPECT_EQ(dialog.items[1].text,
              "This element can only be placed with api. Please, use the rooftiling add-on.");

    const gdl::ParameterRun run = gdl::RunParameterScript(Definer(), params, Context(5));
    ASSERT_FALSE(run.error) << run.error->Text();
    for (const char* name : {"bShowEdgeText", "gs_2D_representation"}) {
        // Hiding and locking are checked separately because the script has to do both: a hidden
        // parameter can still be changed from elsewhere.
        EXPECT_NE(std::find(run.hidden.begin(), run.hidden.end(), name), run.hidden.end()) << name;
        EXPECT_NE(std::find(run.locked.begin(), run.locked.end(), name), run.locked.end()) << name;
    }

    // The counter-check with the same parameters, showing that the hiding depends on dummyIndex
    // and not on the context.
    Set(params, "dummyIndex", 1);
    const gdl::ParameterRun placed = gdl::RunParameterScript(Definer(), params, Context(5));
    EXPECT_EQ(std::find(placed.hidden.begin(), placed.hidden.end(), "bShowEdgeText"), placed.hidden.end());
    EXPECT_GT(gdl::RunInterfaceScript(Definer(), params, Context(5)).items.size(), 2u);
}

// The builds for 18 to 20 carry the older revision, whose ui rules hold only
// in the library-part editor and the settings dialog.
TEST(EdgeDefinerScriptsTest, OlderRevisionLeavesPensAloneOutsideEditorAndDialog) {
    // The revision is fixed by the host version of the build, so one build tests one side of the
    // rule.
    constexpr bool olderRevision = VARDEL_HOST_VERSION <= 20;
    for (const int context : {1, 2, 3, 5}) {
        SCOPED_TRACE(context);
        Params params = PlacedDefiner(EdgesAlongX(2, 8), {8, 8});
        // The twins differ and neither is named as changed. Where the rules apply, penEdge leads:
        // its 0 is raised to 1 and iPenEdge gets the same, losing its 5.
        Set(params, "penEdge", 0);
        Set(params, "iPenEdge", 5);
        SetColumn(params, "edgeHotspotsX", {0, 1.6});

        const Params after = RunParameters(params, Context(context, "edgeHotspotsX"));
        // The newer revision applies the rules in each of the four contexts, the older one in 1
        // and 5 alone. In plan and 3D the older one must leave the 0 and the 5 as they are.
        const bool rulesApply = !olderRevision || context == 1 || context == 5;
        EXPECT_EQ(Get(after, "penEdge"), rulesApply ? 1 : 0);
        EXPECT_EQ(Get(after, "iPenEdge"), rulesApply ? 1 : 5);
        // the drag itself counts everywhere
        EXPECT_EQ(Column(after, "iEdgeStatus"), (std::vector<double>{8, 9}));
        EXPECT_EQ(Get(after, "migVersion"), 20130923);
    }
}

TEST(EdgeDefinerScriptsTest, ZeroAndTinyEdgesDrawWithoutScriptErrors) {
    // The second edge starts and ends at the same point. The third is 0.002 long, which makes its
    // sign 0.002 / 4 = 0.0005 wide.
    const Params params =
        PlacedDefiner({{0, 0, 0, 8, 0, 0}, {3, 3, 1, 3, 3, 1}, {5, 5, 0, 5.002, 5, 0}}, {8, 8, 8});

    const gdl::Drawing2D drawing = Draw(params);
    // The zero length is reported as a message of the script and not as an error, so the other
    // edges are still drawn.
    EXPECT_NE(std::find(drawing.messages.begin(), drawing.messages.end(), "Error: Edge length is zero"),
              drawing.messages.end());

    // a sign radius below 0.0005 still finds its arc step
    const gdl::Model3D model = gdl::Run3D(Definer(), params, Context(3));
    EXPECT_FALSE(model.error) << model.error->Text();

    Params opened = params;
    // Tries to open the palette of the edge without length. Its sign size is 0, so the full height
    // it snaps to is 0 as well and the palette stays closed.
    SetColumn(opened, "edgeHotspotsY", {0, 0.5, 0});
    SetColumn(opened, "edgeHotspotsY2", {0, 0, 0});
    const Params after = RunParameters(opened, Context(2, "edgeHotspotsY"));
    EXPECT_EQ(Column(after, "edgeHotspotsY"), (std::vector<double>{0, 0, 0}));
}

} // namespace
