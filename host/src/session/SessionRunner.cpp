/*
 * Plays a scripted session against a simulated host and hands back what it leaves behind.
 * RunSession resets the platform, loads the project, starts the add-on and passes the steps in
 * order to a StepRunner, whose Take overloads turn each one into host calls. Dialog, alert and
 * point-input answers have to be queued before a menu command runs, because the command consumes
 * them while it is running. Failures surface as SessionError carrying the session file or step,
 * and once the add-on has started it is stopped on success and failure alike.
 */
#include "SessionRunner.hpp"

#include "AddOnFolder.hpp"
#include "AddOnRunner.hpp"
#include "ElementQuery.hpp"
#include "HotspotDrag.hpp"
#include "JsonInput.hpp"
#include "MemoConversion.hpp"
#include "ObjectScripts.hpp"
#include "PlanSvg.hpp"
#include "ProjectFile.hpp"
#include "SettingsDialog.hpp"
#include "Standin.hpp"
#include "UserEdits.hpp"

#include <filesystem>

namespace session {

namespace {

// Item number that a palette step clicks when its finalize flag is set; otherwise the step closes
// the palette.
constexpr Int16 kPaletteFinalize = 1;
// The edge definer's status hotspots edit these lists, one entry per edge.
constexpr const char* kPaletteParameter = "edgeHotspotsY";
constexpr const char* kChoiceParameter = "edgeHotspotsX";

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// The DialogAction arguments are positional: kind, item, value, text, row, x, y. Kinds that need a
// later argument fill the earlier ones with 0.0 and an empty text. Item, row and coordinates are
// narrowed to Int16, so session values have to fit that range.
standin::DialogAction ToStandin(const DialogActionStep& action) {
    using standin::DialogAction;
    const Int16 item = static_cast<Int16>(action.item);
    switch (action.kind) {
    case DialogActionStep::Click:
        return DialogAction(DialogAction::Click, item);
    case DialogActionStep::Set:
        return DialogAction(DialogAction::SetValue, item, action.value);
    case DialogActionStep::SetText:
        return DialogAction(DialogAction::SetText, item, 0.0, action.text);
    case DialogActionStep::Select:
        return DialogAction(DialogAction::SelectRow, item, 0.0, {}, static_cast<Int16>(action.row));
    case DialogActionStep::ListClick:
        return DialogAction(DialogAction::ListClick, item, 0.0, {}, static_cast<Int16>(action.row),
                            static_cast<Int16>(action.x), static_cast<Int16>(action.y));
    // Close leaves the switch and is built by the final return, which also gives the function a
    // result for a kind outside the enum.
    case DialogActionStep::Close:
        break;
    }
    return DialogAction(DialogAction::Close, item);
}

standin::PointInputScript ToStandin(const PointStep& point) {
    standin::PointInputScript script;
    script.cancel = point.cancel;
    for (const auto& [x, y] : point.moves)
        script.moves.push_back(standin::PlanCoord{x, y});
    // Without a click in the step, script.click keeps its default, so a script can hold moves
    // alone or a cancel.
    if (point.click) script.click = standin::PlanCoord{point.click->first, point.click->second};
    return script;
}

// What the user will do in the command's dialogs, alerts and point inputs.
void QueueAnswers(const MenuStep& menu) {
    // Emptying the three queues first means the command sees this step's answers alone, in the
    // order the session lists them.
    standin::ClearDialogScripts();
    standin::ClearAlertAnswers();
    standin::ClearPointInputs();
    for (const DialogStep& dialog : menu.dialogs) {
        standin::DialogScript script;
        script.dialogId = static_cast<GSResID>(dialog.dialogId);
        for (const DialogActionStep& action : dialog.actions)
            script.actions.push_back(ToStandin(action));
        standin::QueueDialogScript(std::move(script));
    }
    for (int answer : menu.alerts)
        standin::QueueAlertAnswer(static_cast<Int16>(answer));
    for (const PointStep& point : menu.points)
        standin::QueuePointInput(ToStandin(point));
}

// Carries out one step at a time on the host it refers to. Host and session are held by reference
// and must outlive the runner.
class StepRunner {
public:
    StepRunner(host::Host& host, const Session& session) : host(host), session(session) {}

    void Run(const Step& step) {
        // Set before dispatch because the Take overloads put it at the front of their error
        // messages.
        place = StepPlace(session.file, step);
        try {
            // Overload resolution picks the Take for the step's type, so a new step type in the
            // variant needs its own overload to compile.
            std::visit([this](const auto& action) { Take(action); }, step.action);
        } catch (const standin::ScriptError& e) {
            throw SessionError(place + ": " + e.what());
        }
        // Answers the step did not use are dropped here, so they can't answer a dialog in a later
        // step. When a step throws, these lines are skipped.
        standin::ClearDialogScripts();
        standin::ClearAlertAnswers();
        standin::ClearPointInputs();
        // Catches a script error that was recorded instead of thrown, so a step that seemed to
        // succeed still fails the session.
        if (const std::optional<std::string> error = standin::TakeScriptError())
            throw SessionError(place + ": " + *error);
    }

private:
    host::Project& Project() { return host.project(); }
    host::ElementRecord& Element(const ElementRef& ref) { return FindElement(Project(), ref, place); }
    // A user's edit is one undo step of its own, as the host's tools make it.
    host::ElementRecord& EditedElement(const ElementRef& ref) {
        host::ElementRecord& record = Element(ref);
        // The element is looked up before the push, so a reference that can't be resolved throws
        // without adding an undo step. The second lookup, by session id, gives the caller the
        // record as the project holds it after the push.
        host.PushUndoStep();
        return *Project().FindBySessionId(record.sessionId);
    }

    // Builds the new selection aside and then replaces the old one, so an unknown element leaves
    // the selection as it was. A step with neither all nor elements clears it. With both, a named
    // element is listed twice: once from the full list and once by name.
    void Take(const SelectStep& step) {
        host::Project& project = Project();
        std::vector<API_Neig> selection;
        if (step.all)
            for (const host::ElementRecord& record : project.elements)
                selection.push_back(
                    API_Neig{host::NeigOfType(record.element.header.typeID), record.element.header.guid});
        for (const ElementRef& ref : step.elements) {
            const host::ElementRecord& record = Element(ref);
            selection.push_back(
                API_Neig{host::NeigOfType(record.element.header.typeID), record.element.header.guid});
        }
        project.selection = std::move(selection);
        project.marquee = API_SelEmpty;
    }

    void Take(const MenuStep& step) {
        QueueAnswers(step);
        host::RunMenuCommand(host, static_cast<GSResID>(step.menuId));
    }

    void Take(const PaletteStep& step) {
        const Int16 palette = standin::OpenPaletteId();
        if (palette == 0) throw SessionError(place + ": no palette is open");
        using standin::DialogAction;
        // Lives to the end of the function, so it spans the palette script below.
        host::HostScope scope(host);
        standin::RunPaletteScript(palette,
                                  {step.finalize ? DialogAction(DialogAction::Click, kPaletteFinalize)
                                                 : DialogAction(DialogAction::Close, 0)});
    }

    void Take(const MoveStep& step) { MoveElement(EditedElement(step.element), step.dx, step.dy, step.dz); }
    void Take(const RotateStep& step) { RotateElement(EditedElement(step.element), step.radians); }
    void Take(const MirrorStep& step) { MirrorElement(EditedElement(step.element)); }
    void Take(const DeleteStep& step) {
        const API_Guid guid = EditedElement(step.element).element.header.guid;
        DeleteElement(Project(), guid);
    }
    void Take(const CopyStep& step) {
        // A copy, not a reference, so the source does not depend on the project's storage while
        // CopyElement changes that project.
        const host::ElementRecord original = EditedElement(step.element);
        CopyElement(Project(), original, place);
    }
    // The change is made on a copy, so if SetParameter throws, the project is untouched and no
    // undo step is added. Only then is the step pushed, the copy moved into the record found again
    // by id, and the parameter script run with the changed parameter's name.
    void Take(const SetParameterStep& step) {
        host::ElementRecord& record = Element(step.element);
        host::ElementRecord changed = record;
        SetParameter(changed, step, place);
        host.PushUndoStep();
        host::ElementRecord& target = *Project().FindBySessionId(changed.sessionId);
        target = std::move(changed);
        host::ApplyParameterScript(host, target, host::ParameterChange{host::Context_Plan, step.name, 0});
    }
    // Finds the hotspot by drawing the element's 2D view, then drags it. Palette and Choice look
    // it up by parameter name and edge, ById by its hotspot number. A drawing error or a missing
    // hotspot throws before the undo step is pushed; a refusal from DragHotspot comes after it.
    void Take(const DragStep& step) {
        host::ElementRecord& record = Element(step.element);
        const gdl::Drawing2D drawing = host::Draw2D(Project(), record);
        if (drawing.error)
            throw SessionError(place + ": \"" + record.sessionId +
                               "\" draws no hotspots: " + drawing.error->Text());
        const std::vector<host::EditableHotspot> hotspots =
            host::EditableHotspots(drawing, record.element.object);
        const host::EditableHotspot* hotspot = nullptr;
        std::string named;
        switch (step.handle) {
        case DragStep::Palette:
            hotspot = host::FindEditable(hotspots, kPaletteParameter, step.edge);
            named = "palette hotspot of edge " + std::to_string(step.edge);
            break;
        case DragStep::Choice:
            hotspot = host::FindEditable(hotspots, kChoiceParameter, step.edge);
            named = "palette-choice hotspot of edge " + std::to_string(step.edge);
            break;
        case DragStep::ById:
            hotspot = host::FindEditableById(hotspots, step.hotspotId);
            named = "editable hotspot " + std::to_string(step.hotspotId);
            break;
        }
        if (hotspot == nullptr)
            throw SessionError(place + ": \"" + record.sessionId + "\" shows no " + named);
        host::DragTarget target;
        target.distance = step.distance;
        if (step.point) target.point = gdl::Point2{step.point->first, step.point->second};
        // The hotspot and the id are copied before the push, so the drag relies on neither the
        // hotspot pointer nor the earlier record reference.
        const host::EditableHotspot chosen = *hotspot;
        const std::string id = record.sessionId;
        host.PushUndoStep();
        if (std::optional<std::string> why =
                host::DragHotspot(host, *Project().FindBySessionId(id), chosen, target))
            throw SessionError(place + ": " + *why);
    }
    void Take(const SnapshotStep& step) {
        PlanContent content = CollectPlanContent(Project());
        // The footprint comes from the point inputs recorded so far, not from the project, so it
        // depends on the steps that ran earlier.
        content.footprint = LastFootprint(standin::PointInputHistory());
        for (const std::string& error : content.scriptErrors)
            host.scriptLog().push_back(error);
        snapshots.emplace_back(step.name, PlanSvg(content));
    }
    // The actions must close the dialog exactly at the end. With three actions where the second
    // closes it, the third throws; if none closes it, the check after the loop throws. No undo
    // step is pushed here.
    void Take(const SettingsStep& step) {
        const host::ElementRecord& record = Element(step.element);
        host::SettingsDialog dialog(host, record);
        for (const SettingsActionStep& action : step.actions) {
            if (!dialog.IsOpen())
                throw SessionError(place + ": the settings dialog closed before all its actions");
            if (std::optional<std::string> why = Perform(dialog, action))
                throw SessionError(place + ": " + *why);
        }
        for (const std::string& error : dialog.ScriptErrors())
            host.scriptLog().push_back(record.sessionId + ": " + error);
        if (dialog.IsOpen())
            throw SessionError(place + ": the settings dialog is still open after its actions");
    }
    // Returns the reason an action failed, or nullopt when it worked. Close calls Cancel and
    // reports no failure.
    static std::optional<std::string> Perform(host::SettingsDialog& dialog,
                                              const SettingsActionStep& action) {
        switch (action.kind) {
        case SettingsActionStep::ClickId:
            return dialog.ClickButton(action.buttonId);
        case SettingsActionStep::ClickText:
            return dialog.ClickText(action.name);
        case SettingsActionStep::Set:
            return dialog.SetValue(action.name, action.value);
        case SettingsActionStep::SetText:
            return dialog.SetText(action.name, action.text);
        case SettingsActionStep::Select:
            return dialog.SelectRow(action.name, action.row);
        case SettingsActionStep::Close:
            dialog.Cancel();
            return std::nullopt;
        }
        return std::nullopt;
    }
    void Take(const CurrentStoryStep& step) { SetCurrentStory(Project(), step.index, place); }
    // A count of 3 with two undo steps left undoes both and then throws, so the project is already
    // changed when the error is reported.
    void Take(const UndoStep& step) {
        for (int i = 0; i < step.count; ++i)
            if (!host.Undo()) throw SessionError(place + ": nothing left to undo");
    }
    // Run does not clear faults between steps, so one set here can still be pending in later steps
    // until a ClearFaultStep.
    void Take(const FailStep& step) {
        standin::FailCall(step.call, static_cast<GSErrCode>(step.code), step.nth);
    }
    void Take(const ClearFaultStep&) { standin::ClearFaults(); }
    // The part is placed in a copy of the project. The undo step is pushed while the host still
    // holds the old state, and then the copy replaces it. A failed placement therefore changes
    // neither the project nor the undo steps.
    void Take(const PlaceStep& step) {
        host::Project before = Project();
        PlaceLibPart(before, step, place);
        host.PushUndoStep();
        Project() = std::move(before);
    }
    void Take(const RemoveLibraryStep& step) { RemoveLibrary(Project(), step.name, place); }

public:
    // Name and SVG text in the order the steps ran; a repeated name adds another entry and
    // replaces nothing.
    std::vector<std::pair<std::string, std::string>> snapshots;

private:
    host::Host& host;
    const Session& session;
    std::string place;
};

host::Project LoadProject(const Session& session) {
    try {
        return host::LoadProjectFile(session.projectPath);
    } catch (const std::runtime_error& e) {
        throw SessionError(session.file + ": project: " + e.what());
    }
}

std::vector<std::string> ReportTexts(host::Host& host) {
    std::vector<std::string> lines;
    for (const host::Host::ReportLine& line : host.reportWindow())
        lines.push_back(line.text);
    return lines;
}

// "Vardel Error: large text | small text [OK]", one line per alert.
std::vector<std::string> AlertLines() {
    std::vector<std::string> lines;
    for (const standin::AlertRecord& alert : standin::Alerts()) {
        std::string line = alert.title + ": " + alert.largeText;
        if (!alert.smallText.empty()) line += " | " + alert.smallText;
        // Answers count from 1 and buttons from 0, so answer 2 shows buttons[1]. Any answer
        // outside 1 to 3 leaves the bracket off.
        if (alert.answer >= 1 && alert.answer <= 3) line += " [" + alert.buttons[alert.answer - 1] + "]";
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

SessionResult RunSession(const Session& session, const RunOptions& options) {
    standin::ResetPlatform();
    host::Project project = LoadProject(session);
    const AddOnFolder folder(session.addOnFolder, options.samplesFolder);

    std::string error;
    // Declared outside the host's block so that the loaded library outlives the host that calls
    // into it. It stays null when an in-process add-on is given.
    std::unique_ptr<host::DynamicAddOn> build;
    if (!options.inProcessAddOn) {
        build = host::DynamicAddOn::Open(options.addOnBuild, &error);
        if (build == nullptr) throw SessionError(session.file + ": " + error);
    }
    const host::AddOnProcs procs = options.inProcessAddOn ? *options.inProcessAddOn : build->Procs();
    // A do-nothing observer stands in for a null one, so the calls below need no check.
    RunObserver none;
    RunObserver& observer = options.observer != nullptr ? *options.observer : none;
    SessionResult result;
    {
        host::Host host(session.hostVersion);
        host.SetProject(std::move(project));
        // Joins the session's folder with the build's bare file name: a build at out/lib/A.so
        // becomes A.so inside that folder. This applies to an in-process add-on too.
        const std::string ownFile =
            (folder.Path() / std::filesystem::path(options.addOnBuild).filename()).string();
        observer.BeforeStart(host);
        error = host::StartAddOn(host, procs, ownFile);
        if (!error.empty()) {
            // After a failed start the observer is still told, but StopAddOn is not called, unlike
            // when a step fails.
            observer.Released(host);
            throw SessionError(session.file + ": the add-on did not start: " + error);
        }

        StepRunner runner(host, session);
        try {
            for (const Step& step : session.steps) {
                observer.BeforeStep(host, step);
                runner.Run(step);
                observer.AfterStep(host, step);
            }
        } catch (...) {
            // The host releases the add-on whatever became of the session.
            host::StopAddOn(host);
            observer.Released(host);
            throw;
        }
        // Stopping comes before the results are gathered, so report lines, alerts and project
        // changes made during the stop are included.
        result.freeDataResult = host::StopAddOn(host);
        observer.Released(host);
        result.report = ReportTexts(host);
        result.alerts = AlertLines();
        result.pointInputs = standin::PointInputHistory();
        result.scriptErrors = host.scriptLog();
        result.snapshots = std::move(runner.snapshots);
        result.project = host.project();
    }
    // Runs after the host is destroyed and after alerts and point inputs have been copied into the
    // result. A run that throws does not get here; the reset at the start of the next run covers
    // that case.
    standin::ResetPlatform();
    return result;
}

} // namespace session
