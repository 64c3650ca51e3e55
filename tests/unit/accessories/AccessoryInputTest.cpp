// The footprints drawn under the cursor and the end of a row by two points.
#include "AccessoryInput.hpp"
#include "AccessoryCommand.hpp"
#include "AccessoryDialog.hpp"
#include "AccessoryFixture.hpp"
#include "AccessoryState.hpp"
#include "Geometry.hpp"

#include <cmath>

namespace accessories_test {
namespace {

// The expected corners are decimal literals, while the drawn ones come from sines and cosines, so
// they agree only up to rounding.
constexpr double kTolerance = 1e-6;

using AccessoryInputTest = AccessoryTest;

// The direction counts: a line drawn from its end to its start fails.
void ExpectLine(const standin::RubberLineRecord& line, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(line.from.x, x1, kTolerance);
    EXPECT_NEAR(line.from.y, y1, kTolerance);
    EXPECT_NEAR(line.to.x, x2, kTolerance);
    EXPECT_NEAR(line.to.y, y2, kTolerance);
}

TEST_F(AccessoryInputTest, TheFootprintTurnsWithTheObject) {
    ObjectSpec spec;
    spec.angle = kPi / 2;
    Start({spec});
    ASSERT_TRUE(Select({"T1"}));
    QueueDialog(kAccessoryDialogId, {SelectRow(kAccessoryList, 1), ClickItem(kAccessoryOk)});
    QueueClick(1, 1, {{4, 4}});
    Run(kAccessoryPlace);
    ASSERT_EQ(standin::PointInputHistory().size(), 1u);
    const standin::PointInputRecord& input = standin::PointInputHistory()[0];
    EXPECT_EQ(input.prompt, "Select the Accessory placement startpoint!");
    EXPECT_EQ(input.filters, (std::vector<Int32>{12, 13, 15, 14, 16, 17, 18, 19}));
    // A move and the click: four lines each. Width 0.3 along +y, depth 0.4 toward -x.
    ASSERT_EQ(input.rubberLines.size(), 8u);
    // The four sides form a closed outline, each starting where the one before ended, and the last
    // returns to the clicked point.
    ExpectLine(input.rubberLines[4], 1, 1, 1, 1.3);
    ExpectLine(input.rubberLines[5], 1, 1.3, 0.6, 1.3);
    ExpectLine(input.rubberLines[6], 0.6, 1.3, 0.6, 1);
    ExpectLine(input.rubberLines[7], 0.6, 1, 1, 1);
}

TEST_F(AccessoryInputTest, AMultipliedFootprintIsPiecesTimesWidthTimesStepLong) {
    ObjectSpec spec;
    // The object's id stays "T1"; only its tile type is T2, whose single accessory is "hook".
    spec.params = R"("fam": "T2", "alpha": 0)";
    Start({spec});
    ASSERT_TRUE(Select({"T1"}));
    // "hook": 4 pieces proposed; T2 is 0.25 wide.
    QueueDialog(kAccessoryDialogId,
                {SelectRow(kAccessoryList, 1), SetValue(kTileStepEdit, 2), ClickItem(kAccessoryOk)});
    QueueClick(1, 1);
    Run(kAccessoryPlace);
    const standin::PointInputRecord& input = standin::PointInputHistory().at(0);
    ASSERT_EQ(input.rubberLines.size(), 4u);
    // 4 pieces times 0.25 times a step of 2 gives 2.0, so the lower side runs from x 1 to x 3.
    ExpectLine(input.rubberLines[0], 1, 1, 3, 1);
}

TEST_F(AccessoryInputTest, ARowByTwoPointsDrawsOneTileThenTheRowBackwards) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    QueueDialog(kAccessoryDialogId, {SelectRow(kAccessoryList, 3), ClickItem(kAccessoryOk)});
    // The object lies unturned, so its axis is the x direction. The second click at (3, 4) is
    // behind the first and projects to (3, 3).
    QueueClick(5, 3);
    QueueClick(3, 4);
    Run(kAccessoryPlace);
    ASSERT_EQ(standin::PointInputHistory().size(), 2u);
    const standin::PointInputRecord& start = standin::PointInputHistory()[0];
    const standin::PointInputRecord& end = standin::PointInputHistory()[1];
    EXPECT_EQ(end.prompt, "Click the Accessory placement endpoint!");
    // The first input shows a single tile 0.3 wide, although "gline" proposes 4 pieces, since the
    // length isn't known until the second point.
    ExpectLine(start.rubberLines.at(0), 5, 3, 5.3, 3);
    ExpectLine(end.rubberLines.at(0), 5, 3, 3, 3);
    // A row running backwards keeps its depth of 0.4 on the same side, toward +y.
    ExpectLine(end.rubberLines.at(1), 3, 3, 3, 3.4);
}

struct EndCase {
    const char* what;
    double theta;
    double x, y; // the cursor; the start point is (0, 0)
    // 1 ahead of the start and -1 behind it; the length carries the same sign, so -2 lies two
    // units behind.
    double direction;
    double length;
};

TEST_F(AccessoryInputTest, TheEndIsTheCursorProjectedOntoTheObjectsAxis) {
    // The sign follows from the angle between cursor and axis. For 6.0 and -2.5 it is 8.5, less 2
    // pi about 2.22, which is past pi / 2 and so behind. Exactly pi / 2 counts as behind with
    // length 0. Closer than 0.001 the cursor's own direction is not used but taken as 0, hence
    // cos(-0.5) and not the cosine of pi / 4 - 0.5.
    const EndCase cases[] = {
        {"ahead", 0.0, 2, 1, 1, 2},
        {"behind", 0.0, -2, 1, -1, -2},
        {"square to the axis", 0.0, 0, 1, -1, 0},
        {"ahead of an object with a negative angle", -0.5, std::cos(-0.4), std::sin(-0.4), 1, std::cos(0.1)},
        // 6.0 + 2.5 passes 2 pi: only brought back below it is the point behind.
        {"behind an object turned below -pi/2", -2.5, std::cos(6.0), std::sin(6.0), -1, std::cos(8.5)},
        {"within 0.001 of the start", 0.5, 0.0005, 0.0005, 1, std::hypot(0.0005, 0.0005) * std::cos(-0.5)},
    };
    Start();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        accessoryStartPoint = API_Coord{0, 0};
        const double length = TakeAccessoryEnd(API_Coord{c.x, c.y}, c.theta);
        EXPECT_EQ(accessoryEndDirection, c.direction);
        EXPECT_NEAR(length, c.length, kTolerance);
        // The start is the origin, so the end point is just the signed length laid along the axis.
        EXPECT_NEAR(accessoryEndPoint.x, c.length * std::cos(c.theta), kTolerance);
        EXPECT_NEAR(accessoryEndPoint.y, c.length * std::sin(c.theta), kTolerance);
    }
}

} // namespace
} // namespace accessories_test
