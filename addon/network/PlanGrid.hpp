// A uniform grid over the plan boxes of a fixed list of items (wall segments,
// roof-plane edges, network edges), built once while the list stands still.
// A query hands back the items whose box meets the query box in the list's
// order, so a scan over them meets its candidates as a scan over the whole
// list would, less those that can't relate. The storage is the standard
// library's, not the host's: the index adds no host call, so every host call,
// and every fault injected into one, is the plain scan's.
#pragma once

#include "ACAPinc.h"

#include <vector>

// On, the grids hand back every item: the plain scans, for comparison. Until
// it is set, the environment's VARDEL_PLAIN_SCANS=1 turns them on. Read when
// an index is built, not in a scan.
void SetPlainScans(bool plain);
bool PlainScans();

struct PlanRect {
    double minX;
    double minY;
    double maxX;
    double maxY;
};

PlanRect RectAround(double x0, double y0, double x1, double y1, double margin);
bool RectsMeet(const PlanRect& a, const PlanRect& b);
bool RectWithin(const PlanRect& inner, const PlanRect& outer);

struct PlanGrid {
    bool indexed = false; // false: every query answers every item
    UInt32 itemCount = 0;
    std::vector<PlanRect> boxes;
    double originX = 0.0;
    double originY = 0.0;
    double cellSize = 1.0;
    UInt32 columns = 0;
    UInt32 rows = 0;
    std::vector<UInt32> cellFirst; // cell c holds cellItems[cellFirst[c] .. cellFirst[c + 1])
    std::vector<UInt32> cellItems;
    std::vector<UInt32> everywhere; // items too large or not numbers: in every answer
    std::vector<UInt32> marks;
    UInt32 mark = 0;
    std::vector<UInt32> found; // the last answer
};

// The items of one answer, in list order.
struct GridCandidates {
    const UInt32* ids; // null: every item 0 .. count - 1
    UInt32 count;
};

inline UInt32 CandidateAt(const GridCandidates& candidates, UInt32 n) {
    return candidates.ids != nullptr ? candidates.ids[n] : n;
}

// Indexes the boxes; without the memory, or with the plain scans on, the
// grid answers every item.
void BuildPlanGrid(PlanGrid& grid, const PlanRect* boxes, UInt32 count);
void FreePlanGrid(PlanGrid& grid);
// The items whose box meets the query; valid until the next query.
GridCandidates QueryPlanGrid(PlanGrid& grid, const PlanRect& query);
