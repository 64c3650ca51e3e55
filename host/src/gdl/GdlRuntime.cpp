// The runtime's entry points: one interpreter per run, its outputs handed back.
#include "GdlRuntime.hpp"

#include "Interpreter.hpp"

namespace gdl {

// Each entry point builds an empty result, hands its address to a fresh Interpreter in the
// matching Outputs slot, runs one kind of script and returns the result with the error Run gave.
// The other slots stay null, and that is how commands such as the UI_ ones know their output is
// not wanted.
Drawing2D Run2D(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                const Globals& globals) {
    Drawing2D drawing;
    Interpreter interpreter(part, params, globals, Outputs{&drawing, nullptr, nullptr, nullptr});
    drawing.error = interpreter.Run(ScriptKind::TwoD);
    return drawing;
}

Model3D Run3D(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
              const Globals& globals) {
    Model3D model;
    Interpreter interpreter(part, params, globals, Outputs{nullptr, &model, nullptr, nullptr});
    model.error = interpreter.Run(ScriptKind::ThreeD);
    return model;
}

ParameterRun RunParameterScript(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                                const Globals& globals) {
    ParameterRun run;
    run.params = params;
    Interpreter interpreter(part, params, globals, Outputs{nullptr, nullptr, &run, nullptr});
    run.error = interpreter.Run(ScriptKind::Parameter);
    // A run that failed may already have written some parameters, so the input list is put back;
    // the other results are not reset here.
    if (run.error) run.params = params;
    return run;
}

UiDialog RunInterfaceScript(const host::LibPartRecord& part, const std::vector<host::Parameter>& params,
                            const Globals& globals, const std::vector<ValueList>& valueLists) {
    UiDialog dialog;
    Interpreter interpreter(part, params, globals, Outputs{nullptr, nullptr, nullptr, &dialog});
    // Must be set before Run, as the UI_INFIELD handler reads these lists while the script runs.
    interpreter.valueLists = valueLists;
    dialog.error = interpreter.Run(ScriptKind::Interface);
    return dialog;
}

} // namespace gdl
