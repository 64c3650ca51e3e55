// The host's side of an object's library-part scripts: the parameter script
// run when the object's parameters change, its 2D script for the plan and
// its interface script for the settings dialog, each with the host's
// globals for the object (context, rotation, mirroring, the changed
// parameter, the pressed button).
#pragma once

#include "GdlRuntime.hpp"
#include "Project.hpp"

#include <string>
#include <vector>

namespace host {

class Host;

// Where a script runs (the host's GLOB_CONTEXT).
enum ScriptContext : int {
    Context_Editor = 1,
    Context_Plan = 2,
    Context_3D = 3,
    Context_Section = 4,
    Context_SettingsDialog = 5,
};

// What the host tells a parameter script about the user's action.
struct ParameterChange {
    ScriptContext context = Context_Plan;
    std::string changedParameter; // GLOB_MODPAR_NAME, empty for none
    int buttonId = 0;             // GLOB_UI_BUTTON_ID, 0 outside the settings dialog
};

// The object's part, or null.
const LibPartRecord* PartOf(const Project& project, const ElementRecord& record);
// Whether the part carries any script for the host to run.
bool HasScripts(const LibPartRecord& part);

// The globals of a run for the object: its rotation and mirroring, the change.
gdl::Globals GlobalsFor(const ElementRecord& record, const ParameterChange& change);

// Runs the master and parameter script of the object's part on the values;
// a part without a parameter script hands them back as they are.
gdl::ParameterRun RunParameterScript(const Project& project, const ElementRecord& record,
                                     const std::vector<Parameter>& params, const ParameterChange& change);

// Runs the parameter script on the object and keeps its writes. An error
// goes to the debug output and the host's script log and leaves the
// parameters as they were; false then.
bool ApplyParameterScript(Host& host, ElementRecord& record, const ParameterChange& change);

// Runs the master and 2D script of the object's part in the plan.
gdl::Drawing2D Draw2D(const Project& project, const ElementRecord& record);

// Runs the master and interface script on the values, with the parameter
// script's value lists.
gdl::UiDialog RunInterface(const Project& project, const ElementRecord& record,
                           const std::vector<Parameter>& params,
                           const std::vector<gdl::ValueList>& valueLists);

} // namespace host
