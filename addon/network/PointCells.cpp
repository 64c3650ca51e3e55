/*
 * Files numbered items under the square plan cells of their points and answers a box query with
 * the sorted numbers found in the cells the box touches. StartPointCells empties the store and
 * fixes the cell size, so it comes before the first AddPointItem; additions and queries can then
 * alternate. What the cells can't serve is answered with a null list, which stands for all items
 * so far.
 */
#include "PointCells.hpp"

#include "PlanGrid.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Cell numbers stay well inside 32 bits; a point farther out is kept out of
// the cells.
constexpr double kMaxCell = 1.0e9;

// Rounds down, not towards zero: with cells of 0.5, -0.2 falls in cell -1 and 0.2 in cell 0.
bool CellOf(double v, double cellSize, Int64* cell) {
    const double c = std::floor(v / cellSize);
    // Negated so that NaN, which compares false, is refused too.
    if (!(std::fabs(c) < kMaxCell)) return false;
    *cell = static_cast<Int64>(c);
    return true;
}

UInt64 KeyOf(Int64 cx, Int64 cy) {
    return (static_cast<UInt64>(static_cast<UInt32>(cx)) << 32) | static_cast<UInt32>(cy);
}

void File(PointCells& cells, const double (*points)[2], UInt32 pointCount, UInt32 item) {
    UInt64 keys[2];
    UInt32 keyCount = 0;
    for (UInt32 k = 0; k < pointCount; ++k) {
        Int64 cx = 0;
        Int64 cy = 0;
        // Keys are gathered before anything is filed, so an item with a point out of range is held
        // in everywhere alone.
        if (!CellOf(points[k][0], cells.cellSize, &cx) || !CellOf(points[k][1], cells.cellSize, &cy)) {
            cells.everywhere.push_back(item);
            return;
        }
        const UInt64 key = KeyOf(cx, cy);
        if (std::find(keys, keys + keyCount, key) != keys + keyCount) continue;
        if (keyCount < 2) keys[keyCount++] = key;
    }
    for (UInt32 k = 0; k < keyCount; ++k)
        cells.cells[keys[k]].push_back(item);
}

} // namespace

void StartPointCells(PointCells& cells, double cellSize) {
    FreePointCells(cells);
    cells.cellSize = cellSize;
    cells.indexed = !PlainScans();
}

void FreePointCells(PointCells& cells) {
    cells = PointCells();
}

// Two points an item at most: the ends of an edge.
void AddPointItem(PointCells& cells, const double (*points)[2], UInt32 pointCount) {
    const UInt32 item = cells.itemCount++;
    if (!cells.indexed) return;
    try {
        File(cells, points, std::min<UInt32>(pointCount, 2), item);
    } catch (const std::bad_alloc&) {
        // The item may sit in only one of its two cells by now; with the index off no query relies
        // on them.
        cells.indexed = false;
    }
}

PointCandidates QueryPointCells(PointCells& cells, double x, double y, double margin) {
    const PointCandidates every{nullptr, cells.itemCount};
    Int64 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!cells.indexed || !CellOf(x - margin, cells.cellSize, &x0) ||
        !CellOf(x + margin, cells.cellSize, &x1) || !CellOf(y - margin, cells.cellSize, &y0) ||
        !CellOf(y + margin, cells.cellSize, &y1) || x1 - x0 > 1 || y1 - y0 > 1)
        return every;
    try {
        cells.found.assign(cells.everywhere.begin(), cells.everywhere.end());
        for (Int64 cx = x0; cx <= x1; ++cx)
            for (Int64 cy = y0; cy <= y1; ++cy) {
                const auto cell = cells.cells.find(KeyOf(cx, cy));
                if (cell != cells.cells.end())
                    cells.found.insert(cells.found.end(), cell->second.begin(), cell->second.end());
            }
    } catch (const std::bad_alloc&) {
        return every;
    }
    // An edge with its ends in two visited cells is found twice; sorting restores list order and
    // brings the repeats together for unique.
    std::sort(cells.found.begin(), cells.found.end());
    cells.found.erase(std::unique(cells.found.begin(), cells.found.end()), cells.found.end());
    return PointCandidates{cells.found.data(), static_cast<UInt32>(cells.found.size())};
}
