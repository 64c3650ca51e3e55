// The stand-in host: the project it holds, what the add-on registered, the
// report window, undo, and the table of host calls handed to the add-on.
#pragma once

#include "ACAPinc.h"
#include "Project.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Host calls by name, as the add-on's kit looks them up.
class FunctionRegistry {
public:
    template <class Fn> void Add(const char* name, Fn fn) { functions[name] = reinterpret_cast<void*>(fn); }
    void* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, void*> functions;
};

struct MenuRegistration {
    GSResID menuStrResID = 0;
    GSResID promptStrResID = 0;
    Int32 flags = 0;
};

// One loaded add-on build: its exports and what it registered.
struct AddOnState {
    API_ExportedFuncs exports;
    std::string path; // the add-on's own file
    GSResModule resModule = 0;
    API_EnvirParams envir;
    std::vector<MenuRegistration> menus;
    std::map<GSResID, APIMenuCommandProc> menuHandlers;
    bool builtInLibraryRegistered = false;
    // The parts of the built-in library, kept beside the model so that
    // every project the host holds has them.
    std::vector<LibPartRecord> builtInLibrary;
    std::string builtInLibraryError; // why the last registration failed
    bool keepInMemory = false;
    Int32 checkEnvironmentResult = 0;
    GSErrCode registerResult = 0;
    GSErrCode initializeResult = 0;
};

class Host {
public:
    explicit Host(Int32 hostVersion);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Int32 HostVersion() const { return hostVersion; }
    const API_HostFuncTable& FunctionTable() const { return table; }
    const FunctionRegistry& Functions() const { return registry; }

    Project& project() { return current; }
    const Project& project() const { return current; }
    // The project takes the built-in library and resolves its objects' parts.
    void SetProject(Project project);

    AddOnState& addOn() { return addon; }

    // The report window, line by line as the add-on wrote it.
    struct ReportLine {
        std::string text; // UTF-8
        bool withDialog = false;
    };
    std::vector<ReportLine>& reportWindow() { return report; }

    // Tool, utility and automation calls that leave no trace in the model
    // (group tool, bring to front, parameter script, redraw), for tests.
    struct CallRecord {
        std::string call; // e.g. "APITool_Group", "APIAny_RunGDLParScriptID", "APIDo_RedrawID"
        std::vector<API_Guid> guids;
        UInt32 mode = 0;
    };
    std::vector<CallRecord>& callLog() { return calls; }

    // Errors of library-part scripts the host ran, one line each:
    // "element: script line: what is wrong".
    std::vector<std::string>& scriptLog() { return scriptErrors; }

    // Undo: each undoable command keeps the project as it was before it, as
    // far back as a host's undo levels reach; the oldest step goes first.
    static constexpr size_t kUndoLevels = 20;
    void PushUndoStep();
    bool Undo();
    size_t UndoStepCount() const { return undoSteps.size(); }
    bool InUndoableCommand() const { return undoDepth > 0; }
    int& UndoDepth() { return undoDepth; }

private:
    Int32 hostVersion;
    FunctionRegistry registry;
    API_HostFuncTable table;
    Project current;
    AddOnState addon;
    std::vector<ReportLine> report;
    std::vector<CallRecord> calls;
    std::vector<std::string> scriptErrors;
    std::deque<Project> undoSteps;
    int undoDepth = 0;
};

// The host whose calls the add-on is making. One at a time.
Host& Current();
bool HasCurrent();

// Makes a host current for its lifetime.
class HostScope {
public:
    explicit HostScope(Host& host);
    ~HostScope();
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

private:
    Host* previous;
};

// Each area of host calls registers its functions here.
void RegisterRegistrationCalls(FunctionRegistry& registry);
void RegisterElementCalls(FunctionRegistry& registry);
void RegisterAttributeCalls(FunctionRegistry& registry);
void RegisterModel3DCalls(FunctionRegistry& registry);
void RegisterGoodiesCalls(FunctionRegistry& registry);
void RegisterDatabaseCalls(FunctionRegistry& registry);
void RegisterLibPartCalls(FunctionRegistry& registry);
void RegisterInterfaceCalls(FunctionRegistry& registry);
void RegisterToolCalls(FunctionRegistry& registry);

} // namespace host
