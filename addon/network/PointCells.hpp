// Items filed by the plan cells of their points, for a list that grows while
// it is searched (the edges a definer collects, each looked for among those
// before it). A query hands back, in list order, every item with a point in
// the cells the query box meets: a superset of the items with a point in the
// box. Like the grids it keeps its storage in the standard library's memory.
#pragma once

#include "ACAPinc.h"

#include <unordered_map>
#include <vector>

struct PointCells {
    bool indexed = false; // false: every query answers every item
    UInt32 itemCount = 0;
    double cellSize = 1.0;
    std::unordered_map<UInt64, std::vector<UInt32>> cells;
    std::vector<UInt32> everywhere; // items with a point that no cell holds
    std::vector<UInt32> found;      // the last answer
};

// cellSize above twice the widest query margin keeps an answer within four cells.
void StartPointCells(PointCells& cells, double cellSize);
void FreePointCells(PointCells& cells);
// Files the next item (number itemCount) under each of its points; an item
// whose filing fails turns the index off.
void AddPointItem(PointCells& cells, const double (*points)[2], UInt32 pointCount);

struct PointCandidates {
    const UInt32* ids; // null: every item 0 .. count - 1
    UInt32 count;
};
// The items with a point in a cell that the box around (x, y) meets; valid
// until the next query.
PointCandidates QueryPointCells(PointCells& cells, double x, double y, double margin);
