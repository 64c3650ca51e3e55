/*
 * Keeps one process-wide set of live object counts, which the platform's parts change through
 * MutableLive and others read, compare or print.
 */
#include "Accounting.hpp"

#include <sstream>

namespace standin {

// The static is built on first use, so callers need no set-up order.
LiveCounts& MutableLive() {
    static LiveCounts counts;
    return counts;
}

// Returns a copy, a snapshot that later changes leave alone.
LiveCounts Live() {
    return MutableLive();
}

void CountMemo(int delta) {
    MutableLive().memos += delta;
}
void CountSelectionList(int delta) {
    MutableLive().selectionLists += delta;
}

bool LiveCounts::operator==(const LiveCounts& other) const {
    return handles == other.handles && pointers == other.pointers && memos == other.memos &&
           selectionLists == other.selectionLists && openDialogs == other.openDialogs;
}

std::string LiveCounts::ToString() const {
    std::ostringstream out;
    out << "handles " << handles << ", pointers " << pointers << ", memos " << memos << ", selection lists "
        << selectionLists << ", open dialogs " << openDialogs;
    return out.str();
}

} // namespace standin
