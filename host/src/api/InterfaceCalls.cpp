// The host's interface calls: user controls that become host controls, and
// the point input with its rubber lines, played from the session's script.
#include "Host.hpp"
#include "Standin.hpp"

#include <iterator>

namespace host {

namespace {

constexpr Int32 kPenCount = 255;

std::vector<Int32> PenIndices() {
    std::vector<Int32> pens;
    // Pen indexes count from 1, and the last one, 255, is included.
    for (Int32 pen = 1; pen <= kPenCount; ++pen)
        pens.push_back(pen);
    return pens;
}

// The values are the layers' own attribute indexes, not their positions in the list, and are a
// snapshot of the project at the time of the call.
std::vector<Int32> LayerIndices(const Project& project) {
    std::vector<Int32> layers;
    for (const Layer& layer : project.layers)
        layers.push_back(layer.index);
    return layers;
}

GSErrCode SetUserControl(const API_UCCallbackType* control) {
    if (GSErrCode fault = standin::ShouldFail("APIIo_SetUserControlCallbackID")) return fault;
    if (control == nullptr) return APIERR_BADPARS;
    // A control type other than pen or layer returns before anything is registered.
    bool registered = false;
    switch (control->type) {
    case APIUserControlType_Pen:
        registered = standin::RegisterUserControl(control->dialogID, control->itemID, "pen", PenIndices());
        break;
    case APIUserControlType_Layer:
        registered = standin::RegisterUserControl(control->dialogID, control->itemID, "layer",
                                                  LayerIndices(Current().project()));
        break;
    default:
        return APIERR_BADPARS;
    }
    return registered ? NoError : APIERR_BADPARS;
}

// Copies what the add-on asked for into the record that BeginPointInput takes.
standin::PointInputRecord InputRecordOf(const API_GetPointType& point) {
    standin::PointInputRecord record;
    record.prompt = point.prompt.ToUtf8();
    record.changeFilter = point.changeFilter;
    record.filters.assign(std::begin(point.filters), std::end(point.filters));
    return record;
}

void Feedback(RubberLineInfoProc proc, const standin::PlanCoord& cursor) {
    standin::MoveCursor(cursor);
    if (proc == nullptr) return;
    API_RubberLineInfo info;
    // The plan input has no height, so z is 0 here, as it is in the point GetPoint returns.
    info.pos = API_Coord3D{cursor.x, cursor.y, 0.0};
    proc(&info);
}

// The routine sees every scripted cursor position, the click's last, so the
// last feedback always agrees with the point returned.
GSErrCode GetPoint(API_GetPointType* point, RubberLineInfoProc proc) {
    if (GSErrCode fault = standin::ShouldFail("APIIo_GetPointID")) return fault;
    if (point == nullptr) return APIERR_BADPARS;
    // From here on each way out has to call EndPointInput, or the input would stay open after the
    // call.
    const standin::PointInputScript script = standin::BeginPointInput(InputRecordOf(*point));
    // A cancelled input gives no feedback at all and leaves the caller's pos untouched.
    if (script.cancel) {
        standin::EndPointInput();
        return APIERR_CANCEL;
    }
    // With two moves and a click, the routine is called three times. It runs while the input is
    // open, so the rubber lines it draws can be recorded.
    for (const standin::PlanCoord& move : script.moves)
        Feedback(proc, move);
    Feedback(proc, script.click);
    standin::EndPointInput();
    // The result is written after the input has ended, so the routine can't find the clicked point
    // in the caller's record while it is still running.
    point->pos = API_Coord3D{script.click.x, script.click.y, 0.0};
    return NoError;
}

// Meant to be called from the feedback routine of GetPoint. Only the x and y of both ends are
// recorded, with the thickness and draw mode as given.
GSErrCode DrawRubberLine(const API_RubberLineType* line) {
    if (GSErrCode fault = standin::ShouldFail("APIIo_DrawRubberLineID")) return fault;
    if (line == nullptr) return APIERR_BADPARS;
    standin::RubberLineRecord record;
    record.from = standin::PlanCoord{line->c1.x, line->c1.y};
    record.to = standin::PlanCoord{line->c2.x, line->c2.y};
    record.lineThick = line->lineThick;
    record.drawMode = line->drawMode;
    // Rubber lines belong to a running point input; there is nowhere else to draw them.
    return standin::RecordRubberLine(record) ? NoError : APIERR_GENERAL;
}

// Parameters arrive untyped, and the code alone decides what they are cast to, so a caller must
// pass the type that belongs to its code. Only the point input uses par2, which carries a function
// pointer.
GSErrCode Interface(API_InterfaceID code, void* par1, void* par2) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Interface")) return fault;
    switch (code) {
    case APIIo_SetUserControlCallbackID:
        return SetUserControl(static_cast<const API_UCCallbackType*>(par1));
    case APIIo_GetPointID:
        return GetPoint(static_cast<API_GetPointType*>(par1), reinterpret_cast<RubberLineInfoProc>(par2));
    case APIIo_DrawRubberLineID:
        return DrawRubberLine(static_cast<const API_RubberLineType*>(par1));
    }
    // Reached only by a code with no case above.
    return APIERR_BADID;
}

} // namespace

void RegisterInterfaceCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Interface)>("ACAPI_Interface", Interface);
}

} // namespace host
