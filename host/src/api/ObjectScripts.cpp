/*
 * Connects an object's record to the script runtime. A run finds the part through the record's
 * libInd, builds the globals from the object's placement and the user's change, and hands both to
 * gdl with a parameter list. Only ApplyParameterScript writes to the record; the other runs return
 * their result and leave the project as it is.
 */
#include "ObjectScripts.hpp"

#include "Host.hpp"

namespace host {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Accepts null, so a PartOf result can be passed in unchecked.
bool HasParameterScript(const LibPartRecord* part) {
    return part != nullptr && !part->scripts.parameter.empty();
}

} // namespace

// Null for other element types, and for an object whose libInd is still 0, since parts count from
// 1.
const LibPartRecord* PartOf(const Project& project, const ElementRecord& record) {
    if (record.element.header.typeID != API_ObjectID) return nullptr;
    return project.LibPartAt(record.element.object.libInd);
}

bool HasScripts(const LibPartRecord& part) {
    const LibPartScripts& s = part.scripts;
    return !(s.master.empty() && s.twoD.empty() && s.threeD.empty() && s.parameter.empty() &&
             s.interface.empty());
}

gdl::Globals GlobalsFor(const ElementRecord& record, const ParameterChange& change) {
    gdl::Globals globals;
    globals.context = change.context;
    // The record holds the angle in radians and the scripts get degrees: an angle of pi / 2
    // arrives as 90.
    globals.objectRotation = record.element.object.angle * kDegreesPerRadian;
    globals.objectMirrored = record.element.object.reflected;
    globals.changedParameter = change.changedParameter;
    globals.buttonId = change.buttonId;
    return globals;
}

gdl::ParameterRun RunParameterScript(const Project& project, const ElementRecord& record,
                                     const std::vector<Parameter>& params, const ParameterChange& change) {
    const LibPartRecord* part = PartOf(project, record);
    if (!HasParameterScript(part)) {
        gdl::ParameterRun unchanged;
        unchanged.params = params;
        return unchanged;
    }
    return gdl::RunParameterScript(*part, params, GlobalsFor(record, change));
}

// True also when there is no parameter script to run, so false means a script error.
bool ApplyParameterScript(Host& host, ElementRecord& record, const ParameterChange& change) {
    if (!HasParameterScript(PartOf(host.project(), record))) return true;
    gdl::ParameterRun run = RunParameterScript(host.project(), record, record.params, change);
    if (run.error) {
        const std::string line = record.sessionId + ": " + run.error->Text();
        DBPrintf("%s\n", line.c_str());
        host.scriptLog().push_back(line);
        return false;
    }
    // Reached only after a run without error, so a failed script leaves no partial values behind.
    record.params = std::move(run.params);
    return true;
}

gdl::Drawing2D Draw2D(const Project& project, const ElementRecord& record) {
    const LibPartRecord* part = PartOf(project, record);
    if (part == nullptr) return gdl::Drawing2D();
    return gdl::Run2D(*part, record.params, GlobalsFor(record, ParameterChange{Context_Plan, "", 0}));
}

// Takes the values separately from the record, so a caller can show ones that the object doesn't
// hold.
gdl::UiDialog RunInterface(const Project& project, const ElementRecord& record,
                           const std::vector<Parameter>& params,
                           const std::vector<gdl::ValueList>& valueLists) {
    const LibPartRecord* part = PartOf(project, record);
    if (part == nullptr) return gdl::UiDialog();
    return gdl::RunInterfaceScript(
        *part, params, GlobalsFor(record, ParameterChange{Context_SettingsDialog, "", 0}), valueLists);
}

} // namespace host
