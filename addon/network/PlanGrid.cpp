/*
 * Sorts rectangles into a uniform grid over the plan, so that a query looks at nearby items
 * instead of the whole list. BuildPlanGrid must run before QueryPlanGrid; when it can't index, or
 * plain scans are on, queries answer with the full list and callers still get correct, only
 * slower, results. Found items come in ascending order, as a plain loop would meet them. A query's
 * answer lives in a buffer inside the grid and is overwritten by the next query.
 */
#include "PlanGrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// Unset, the environment decides: VARDEL_PLAIN_SCANS=1 turns the plain scans
// on in a build that is loaded by a host program.
enum class ScanMode { FromEnvironment, Indexed, Plain };
ScanMode scanMode = ScanMode::FromEnvironment;

// An item spread over more cells than this is kept out of the cells and
// handed back by every query instead.
constexpr double kMaxCellsPerItem = 1024.0;
// A query over more cells than this answers every item: cheaper than the cells.
constexpr double kMaxCellsPerQuery = 4096.0;
// Caps the grid at 4096 x 4096 = 16,777,216 cells, which fits a UInt32 index.
constexpr UInt32 kMaxSide = 4096;

bool IsFinite(const PlanRect& r) {
    return std::isfinite(r.minX) && std::isfinite(r.minY) && std::isfinite(r.maxX) && std::isfinite(r.maxY);
}

double Cells(double extent, double cellSize) {
    // The added one covers the far edge: an extent of 100 with cells of 10 reaches index 10, so 11
    // cells are needed.
    return std::floor(extent / cellSize) + 1.0;
}

UInt32 CellOf(double v, double origin, double cellSize, UInt32 side) {
    const double cell = std::floor((v - origin) / cellSize);
    // Written so that a value that is not a number lands in cell 0 too. Values beyond the grid go
    // to a border cell, and the limit is tested before the cast because converting a double that
    // is too large is undefined.
    if (!(cell > 0.0)) return 0;
    return cell >= static_cast<double>(side - 1) ? side - 1 : static_cast<UInt32>(cell);
}

bool SpreadsWide(const PlanRect& r, double cellSize) {
    return Cells(r.maxX - r.minX, cellSize) * Cells(r.maxY - r.minY, cellSize) > kMaxCellsPerItem;
}

// A cell about as large as the mean item and the plan's share of one item.
void ChooseCells(PlanGrid& grid, const PlanRect& bounds, double extentSum, UInt32 finiteCount) {
    const double width = bounds.maxX - bounds.minX;
    const double height = bounds.maxY - bounds.minY;
    const double share = std::sqrt(width * height / std::max<UInt32>(1, finiteCount));
    const double mean = extentSum / std::max<UInt32>(1, 2 * finiteCount);
    // For 100 items of 2 x 2 on a plan of 100 x 100, the share is 10 and the mean 2, so cells are
    // 10 wide. The 1e-6 keeps the size above zero when the boxes are one single point, and the
    // last term keeps the longer side near kMaxSide cells.
    double size = std::max({share, mean, 1e-6, std::max(width, height) / kMaxSide});
    grid.originX = bounds.minX;
    grid.originY = bounds.minY;
    grid.cellSize = size;
    grid.columns = static_cast<UInt32>(std::min<double>(kMaxSide, Cells(width, size)));
    grid.rows = static_cast<UInt32>(std::min<double>(kMaxSide, Cells(height, size)));
}

template <class Visit> void ForEachCellOf(const PlanGrid& grid, const PlanRect& r, Visit visit) {
    const UInt32 x0 = CellOf(r.minX, grid.originX, grid.cellSize, grid.columns);
    const UInt32 x1 = CellOf(r.maxX, grid.originX, grid.cellSize, grid.columns);
    const UInt32 y0 = CellOf(r.minY, grid.originY, grid.cellSize, grid.rows);
    const UInt32 y1 = CellOf(r.maxY, grid.originY, grid.cellSize, grid.rows);
    for (UInt32 y = y0; y <= y1; ++y)
        for (UInt32 x = x0; x <= x1; ++x)
            visit(y * grid.columns + x);
}

// Stores the cells' lists back to back in cellItems, with cell c running from cellFirst[c] up to
// cellFirst[c + 1]. One pass counts and a second one places the items; both must skip the same
// wide ones, or the places would not match the counts.
void FillCells(PlanGrid& grid) {
    const UInt32 cellCount = grid.columns * grid.rows;
    grid.cellFirst.assign(cellCount + 1, 0);
    std::vector<bool> wide(grid.itemCount, false);
    for (UInt32 i = 0; i < grid.itemCount; ++i) {
        const PlanRect& r = grid.boxes[i];
        wide[i] = !IsFinite(r) || SpreadsWide(r, grid.cellSize);
        if (wide[i]) {
            grid.everywhere.push_back(i);
            continue;
        }
        // Counted one slot ahead, so that the running sum turns counts into starts: counts of 2, 0
        // and 1 become 0, 2, 2, 3.
        ForEachCellOf(grid, r, [&](UInt32 cell) { ++grid.cellFirst[cell + 1]; });
    }
    for (UInt32 c = 0; c < cellCount; ++c)
        grid.cellFirst[c + 1] += grid.cellFirst[c];
    grid.cellItems.resize(grid.cellFirst[cellCount]);
    // The next free place in each cell. Items are placed in ascending order, so each cell's list
    // is sorted.
    std::vector<UInt32> next(grid.cellFirst.begin(), grid.cellFirst.end() - 1);
    for (UInt32 i = 0; i < grid.itemCount; ++i)
        if (!wide[i])
            ForEachCellOf(grid, grid.boxes[i], [&](UInt32 cell) { grid.cellItems[next[cell]++] = i; });
}

void Index(PlanGrid& grid) {
    // Starts inside out, so the first finite box replaces every side.
    PlanRect bounds{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double extentSum = 0.0;
    UInt32 finiteCount = 0;
    for (const PlanRect& r : grid.boxes) {
        if (!IsFinite(r)) continue;
        bounds = PlanRect{std::min(bounds.minX, r.minX), std::min(bounds.minY, r.minY),
                          std::max(bounds.maxX, r.maxX), std::max(bounds.maxY, r.maxY)};
        extentSum += (r.maxX - r.minX) + (r.maxY - r.minY);
        ++finiteCount;
    }
    // With no finite box there is no extent to divide; a unit square gives the grid a valid size.
    if (finiteCount == 0 || !IsFinite(bounds)) bounds = PlanRect{0.0, 0.0, 1.0, 1.0};
    ChooseCells(grid, bounds, extentSum, finiteCount);
    FillCells(grid);
    grid.marks.assign(grid.itemCount, 0);
    // An item is found at most once per query, so the buffer has no need to grow later.
    grid.found.reserve(grid.itemCount);
}

} // namespace

void SetPlainScans(bool plain) {
    scanMode = plain ? ScanMode::Plain : ScanMode::Indexed;
}

bool PlainScans() {
    if (scanMode != ScanMode::FromEnvironment) return scanMode == ScanMode::Plain;
    const char* value = std::getenv("VARDEL_PLAIN_SCANS");
    // Unset, empty or starting with 0 means off.
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

// The corners may come in either order. The margin widens the rectangle on all four sides.
PlanRect RectAround(double x0, double y0, double x1, double y1, double margin) {
    return PlanRect{std::min(x0, x1) - margin, std::min(y0, y1) - margin, std::max(x0, x1) + margin,
                    std::max(y0, y1) + margin};
}

// A side that is not a number meets everything.
bool RectsMeet(const PlanRect& a, const PlanRect& b) {
    // Rectangles that merely touch count as meeting.
    return !(a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY);
}

bool RectWithin(const PlanRect& inner, const PlanRect& outer) {
    return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX &&
           inner.maxY <= outer.maxY;
}

void BuildPlanGrid(PlanGrid& grid, const PlanRect* boxes, UInt32 count) {
    FreePlanGrid(grid);
    // Set even when no index is built, because a query then answers with this count.
    grid.itemCount = count;
    if (count == 0 || PlainScans()) return;
    try {
        grid.boxes.assign(boxes, boxes + count);
        Index(grid);
        grid.indexed = true;
    } catch (const std::bad_alloc&) {
        FreePlanGrid(grid);
        // Freeing also reset the count, which the plain answer still needs.
        grid.itemCount = count;
    }
}

void FreePlanGrid(PlanGrid& grid) {
    grid = PlanGrid();
}

GridCandidates QueryPlanGrid(PlanGrid& grid, const PlanRect& query) {
    // A null list with the full count stands for every item.
    const GridCandidates every{nullptr, grid.itemCount};
    if (!grid.indexed || !IsFinite(query)) return every;
    const double queryCells =
        Cells(query.maxX - query.minX, grid.cellSize) * Cells(query.maxY - query.minY, grid.cellSize);
    if (queryCells > kMaxCellsPerQuery) return every;
    // Each query has its own mark, which saves clearing the marks every time. After the counter
    // wraps to 0, old marks could equal new ones, so they are wiped and counting restarts at 1.
    if (++grid.mark == 0) {
        std::fill(grid.marks.begin(), grid.marks.end(), 0);
        grid.mark = 1;
    }
    grid.found.clear();
    UInt32 cellsVisited = 0;
    auto take = [&](UInt32 item) {
        // A box that covers several cells turns up in each of them but is taken once. Sharing a
        // cell does not mean meeting the query, so the boxes are compared as well.
        if (grid.marks[item] == grid.mark || !RectsMeet(grid.boxes[item], query)) return;
        grid.marks[item] = grid.mark;
        grid.found.push_back(item);
    };
    ForEachCellOf(grid, query, [&](UInt32 cell) {
        ++cellsVisited;
        for (UInt32 n = grid.cellFirst[cell]; n < grid.cellFirst[cell + 1]; ++n)
            take(grid.cellItems[n]);
    });
    for (UInt32 item : grid.everywhere)
        take(item);
    // One cell's items are in list order already.
    if (cellsVisited > 1 || !grid.everywhere.empty()) std::sort(grid.found.begin(), grid.found.end());
    return GridCandidates{grid.found.data(), static_cast<UInt32>(grid.found.size())};
}
