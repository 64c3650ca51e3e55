// Scripted point inputs: the cursor moves and the click (or cancel) of each
// 'IPOI', and the rubber lines drawn while it runs.
#include "ScriptErrors.hpp"
#include "Standin.hpp"

#include <deque>

namespace standin {

namespace {

struct PointInputs {
    std::deque<PointInputScript> scripts;
    std::vector<PointInputRecord> history;
    bool running = false; // the last history entry is the input that runs
};

PointInputs& Inputs() {
    static PointInputs inputs;
    return inputs;
}

} // namespace

void QueuePointInput(PointInputScript script) {
    Inputs().scripts.push_back(std::move(script));
}
void ClearPointInputs() {
    Inputs().scripts.clear();
}
size_t PendingPointInputs() {
    return Inputs().scripts.size();
}
const std::vector<PointInputRecord>& PointInputHistory() {
    return Inputs().history;
}
void ClearPointInputHistory() {
    Inputs().history.clear();
    // The flag must fall with the history, as it vouches for a last entry that MoveCursor and
    // RecordRubberLine append to.
    Inputs().running = false;
}

// Takes the next script from the queue and files the record before the input runs, so that
// MoveCursor and RecordRubberLine can add to that last history entry until EndPointInput.
PointInputScript BeginPointInput(PointInputRecord record) {
    PointInputs& inputs = Inputs();
    PointInputScript script;
    if (inputs.scripts.empty()) {
        RecordScriptError("point input \"" + record.prompt + "\": no scripted point is left");
        // With no script left the input counts as cancelled, so the caller gets a definite outcome
        // along with the recorded error.
        script.cancel = true;
    } else {
        script = std::move(inputs.scripts.front());
        inputs.scripts.pop_front();
    }
    record.cancelled = script.cancel;
    if (!script.cancel) record.click = script.click;
    inputs.history.push_back(std::move(record));
    inputs.running = true;
    return script;
}

void MoveCursor(const PlanCoord& position) {
    PointInputs& inputs = Inputs();
    if (inputs.running && !inputs.history.empty()) inputs.history.back().cursor.push_back(position);
}

void EndPointInput() {
    Inputs().running = false;
}

bool RecordRubberLine(RubberLineRecord line) {
    PointInputs& inputs = Inputs();
    if (!inputs.running || inputs.history.empty()) return false;
    PointInputRecord& input = inputs.history.back();
    // Ties the line to the latest cursor position: after three moves the index is 2. Lines drawn
    // before any move get 0, the same as those drawn after the first.
    line.cursorIndex = input.cursor.empty() ? 0 : input.cursor.size() - 1;
    input.rubberLines.push_back(line);
    return true;
}

// Keeps the lines that share the cursor index of the last one recorded: indices 0, 0, 1, 1 give
// the final two. Cursor moves that drew nothing afterwards do not empty the result.
std::vector<RubberLineRecord> LastDrawnLines(const PointInputRecord& input) {
    std::vector<RubberLineRecord> lines;
    if (input.rubberLines.empty()) return lines;
    const size_t last = input.rubberLines.back().cursorIndex;
    for (const RubberLineRecord& line : input.rubberLines)
        if (line.cursorIndex == last) lines.push_back(line);
    return lines;
}

} // namespace standin
