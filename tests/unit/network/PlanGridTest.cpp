// The plan grids behind the scans: an answer holds every item whose box
// meets the query, in list order, whatever the boxes are.
#include "PlanGrid.hpp"
#include "PointCells.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<UInt32> Answer(PlanGrid& grid, const PlanRect& query) {
    const GridCandidates found = QueryPlanGrid(grid, query);
    std::vector<UInt32> items;
    for (UInt32 n = 0; n < found.count; ++n)
        items.push_back(CandidateAt(found, n));
    return items;
}

// What a scan over every item would keep.
std::vector<UInt32> Meeting(const std::vector<PlanRect>& boxes, const PlanRect& query) {
    std::vector<UInt32> items;
    for (UInt32 i = 0; i < boxes.size(); ++i)
        if (RectsMeet(boxes[i], query)) items.push_back(i);
    return items;
}

// The answer in list order, each item once, and none that meets left out.
void ExpectCovers(PlanGrid& grid, const std::vector<PlanRect>& boxes, const PlanRect& query) {
    const std::vector<UInt32> answer = Answer(grid, query);
    for (size_t n = 1; n < answer.size(); ++n)
        ASSERT_LT(answer[n - 1], answer[n]);
    std::vector<UInt32> meeting;
    for (UInt32 item : answer)
        if (RectsMeet(boxes[item], query)) meeting.push_back(item);
    EXPECT_EQ(meeting, Meeting(boxes, query));
}

class PlanGridTest : public ::testing::Test {
protected:
    PlanGridTest() { SetPlainScans(false); }
    ~PlanGridTest() override { SetPlainScans(false); }
    PlanGrid grid;
};

std::vector<PlanRect> RandomBoxes(unsigned seed, int count, double spread, double size) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(-spread, spread);
    std::uniform_real_distribution<double> extent(0.0, size);
    std::vector<PlanRect> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = at(random);
        const double y = at(random);
        boxes.push_back(PlanRect{x, y, x + extent(random), y + extent(random)});
    }
    return boxes;
}

TEST_F(PlanGridTest, AnswersHoldEveryMeetingBoxInListOrder) {
    struct Case {
        const char* name;
        double spread;
        double size;
        double querySize;
    };
    const Case cases[] = {
        {"small boxes, small queries", 100.0, 1.0, 0.5},
        {"small boxes, queries over many cells", 100.0, 1.0, 60.0},
        {"boxes of every size", 100.0, 80.0, 3.0},
        {"points far apart", 1.0e7, 0.0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PlanRect> boxes = RandomBoxes(7, 2000, c.spread, c.size);
        BuildPlanGrid(grid, boxes.data(), static_cast<UInt32>(boxes.size()));
        EXPECT_TRUE(grid.indexed);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> at(-c.spread, c.spread);
        for (int q = 0; q < 200; ++q) {
            const double x = at(random);
            const double y = at(random);
            ExpectCovers(grid, boxes, PlanRect{x, y, x + c.querySize, y + c.querySize});
        }
        // A query on an item's own box finds it.
        ExpectCovers(grid, boxes, boxes[1234]);
        EXPECT_FALSE(Answer(grid, boxes[1234]).empty());
    }
}

// Boxes that are not numbers or reach to infinity meet every query; a query
// that is not a number answers every item.
TEST_F(PlanGridTest, BoxesNotNumbersOrHugeAreInEveryAnswer) {
    std::vector<PlanRect> boxes = RandomBoxes(3, 500, 50.0, 2.0);
    boxes[10] = PlanRect{kNaN, 0.0, 1.0, 1.0};
    boxes[20] = PlanRect{-kInf, -kInf, kInf, kInf};
    boxes[30] = PlanRect{-1.0e300, -1.0e300, 1.0e300, 1.0e300};
    boxes[40] = PlanRect{kNaN, kNaN, kNaN, kNaN};
    BuildPlanGrid(grid, boxes.data(), static_cast<UInt32>(boxes.size()));
    EXPECT_TRUE(grid.indexed);
    const std::vector<UInt32> answer = Answer(grid, PlanRect{1000.0, 1000.0, 1001.0, 1001.0});
    // A side that is not a number meets everything; box 10's others don't.
    EXPECT_EQ(answer, (std::vector<UInt32>{20, 30, 40}));
    ExpectCovers(grid, boxes, PlanRect{0.5, 0.5, 1000.0, 1000.0});
    ExpectCovers(grid, boxes, PlanRect{0.0, 0.0, 3.0, 3.0});
    EXPECT_EQ(Answer(grid, PlanRect{kNaN, 0.0, 1.0, 1.0}).size(), boxes.size());
    EXPECT_EQ(Answer(grid, PlanRect{-kInf, 0.0, 1.0, 1.0}).size(), boxes.size());
}

TEST_F(PlanGridTest, OnlyBoxesNotNumbersStillIndex) {
    const std::vector<PlanRect> boxes(3, PlanRect{kNaN, kNaN, kNaN, kNaN});
    BuildPlanGrid(grid, boxes.data(), 3);
    EXPECT_EQ(Answer(grid, PlanRect{0.0, 0.0, 1.0, 1.0}), (std::vector<UInt32>{0, 1, 2}));
    BuildPlanGrid(grid, nullptr, 0);
    EXPECT_TRUE(Answer(grid, PlanRect{0.0, 0.0, 1.0, 1.0}).empty());
}

// The plain scans: every query answers every item, and the grid holds nothing.
TEST_F(PlanGridTest, PlainScansAnswerEveryItem) {
    const std::vector<PlanRect> boxes = RandomBoxes(5, 300, 100.0, 1.0);
    SetPlainScans(true);
    EXPECT_TRUE(PlainScans());
    BuildPlanGrid(grid, boxes.data(), static_cast<UInt32>(boxes.size()));
    EXPECT_FALSE(grid.indexed);
    EXPECT_TRUE(grid.cellItems.empty());
    const GridCandidates found = QueryPlanGrid(grid, PlanRect{0.0, 0.0, 1.0, 1.0});
    EXPECT_EQ(found.ids, nullptr);
    EXPECT_EQ(found.count, boxes.size());
    SetPlainScans(false);
    BuildPlanGrid(grid, boxes.data(), static_cast<UInt32>(boxes.size()));
    EXPECT_NE(QueryPlanGrid(grid, PlanRect{0.0, 0.0, 1.0, 1.0}).ids, nullptr);
}

std::vector<UInt32> Answer(PointCells& cells, double x, double y, double margin) {
    const PointCandidates found = QueryPointCells(cells, x, y, margin);
    std::vector<UInt32> items;
    for (UInt32 n = 0; n < found.count; ++n)
        items.push_back(found.ids != nullptr ? found.ids[n] : n);
    return items;
}

// The cells of a growing list: every item with a point near the query, in
// list order, an item with both points in one cell once; points that no
// cell holds in every answer.
TEST_F(PlanGridTest, PointCellsFindTheItemsNearAPoint) {
    PointCells cells;
    StartPointCells(cells, 0.01);
    const double points[][2][2] = {{{0.0, 0.0}, {5.0, 5.0}},     {{5.0005, 5.0}, {9.0, 9.0}},
                                   {{1.0, 1.0}, {1.001, 1.0}},   {{kNaN, 0.0}, {3.0, 3.0}},
                                   {{1.0e300, 0.0}, {4.0, 4.0}}, {{0.0049, 0.0049}, {7.0, 7.0}}};
    for (const auto& item : points)
        AddPointItem(cells, item, 2);
    EXPECT_EQ(Answer(cells, 5.0, 5.0, 0.002), (std::vector<UInt32>{0, 1, 3, 4}));
    // item 0 is found by its end at the origin, item 5 is in the same cell
    EXPECT_EQ(Answer(cells, 0.0, 0.0, 0.002), (std::vector<UInt32>{0, 3, 4, 5}));
    EXPECT_EQ(Answer(cells, 1.0005, 1.0, 0.002), (std::vector<UInt32>{2, 3, 4}));
    EXPECT_EQ(Answer(cells, kNaN, 1.0, 0.002).size(), 6u);
    FreePointCells(cells);
    SetPlainScans(true);
    StartPointCells(cells, 0.01);
    for (const auto& item : points)
        AddPointItem(cells, item, 2);
    EXPECT_EQ(QueryPointCells(cells, 5.0, 5.0, 0.002).ids, nullptr);
    EXPECT_EQ(QueryPointCells(cells, 5.0, 5.0, 0.002).count, 6u);
}

} // namespace
