// Host calls for registration, menus, undo, reports and the environment.
#include "BuiltInLibrary.hpp"
#include "Host.hpp"
#include "LibraryFile.hpp"
#include "Standin.hpp"

#include <algorithm>

namespace host {

namespace {

// Each call adds an entry, even for a menu resource that is registered already. The menu position
// isn't kept.
GSErrCode RegisterMenu(GSResID menuStrResID, GSResID promptStrResID, API_MenuCodeID /*menuPosCode*/,
                       Int32 menuFlags) {
    // Asked before the parameters are looked at, here and in the other calls, so a simulated
    // failure takes precedence over APIERR_BADPARS and leaves the host's state untouched.
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Register_Menu")) return fault;
    Current().addOn().menus.push_back(MenuRegistration{menuStrResID, promptStrResID, menuFlags});
    return NoError;
}

GSErrCode InstallMenuHandler(GSResID menuStrResID, APIMenuCommandProc handlerProc) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Install_MenuHandler")) return fault;
    if (handlerProc == nullptr) return APIERR_BADPARS;
    // Keyed by the menu's resource ID: installing a second handler for the same menu replaces the
    // first.
    Current().addOn().menuHandlers[menuStrResID] = handlerProc;
    return NoError;
}

GSErrCode RegisterBuiltInLibraryCall() {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Register_BuiltInLibrary")) return fault;
    const GSErrCode err = RegisterBuiltInLibrary(Current());
    // Set only after success, so a failed registration doesn't count as done.
    if (err == NoError) Current().addOn().builtInLibraryRegistered = true;
    return err;
}

GSErrCode KeepInMemory(bool keepIt) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_KeepInMemory")) return fault;
    Current().addOn().keepInMemory = keepIt;
    return NoError;
}

// Runs the command as one undo step and returns the command's own error code. The undo text isn't
// used.
GSErrCode CallUndoableCommand(const GS::UniString& /*undoString*/, APICommandProc command) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_CallUndoableCommand")) return fault;
    if (command == nullptr) return APIERR_BADPARS;
    Host& host = Current();
    // An open undoable session raises the same depth, so a command can't start within a session
    // either.
    if (host.InUndoableCommand()) return APIERR_NESTING;
    // Pushed before the command runs, so that the step holds the project as it was before the
    // changes.
    host.PushUndoStep();
    ++host.UndoDepth();
    GSErrCode err = NoError;
    try {
        err = command();
    } catch (...) {
        // Without this an exception would leave the depth raised, and every later command would be
        // refused with APIERR_NESTING.
        --host.UndoDepth();
        throw;
    }
    --host.UndoDepth();
    return err;
}

// Does the first half of CallUndoableCommand and leaves the depth raised on return. The changes
// that follow belong to this step until CloseUndoableSession lowers the depth again.
GSErrCode OpenUndoableSession(const GS::UniString& /*undoString*/) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_OpenUndoableSession")) return fault;
    Host& host = Current();
    if (host.InUndoableCommand()) return APIERR_NESTING;
    host.PushUndoStep();
    ++host.UndoDepth();
    return NoError;
}

GSErrCode CloseUndoableSession() {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_CloseUndoableSession")) return fault;
    Host& host = Current();
    // Refuses a close with nothing open, which would take the depth below zero.
    if (!host.InUndoableCommand()) return APIERR_GENERAL;
    --host.UndoDepth();
    return NoError;
}

GSErrCode GetOwnLocation(IO::Location* ownFileLoc) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_GetOwnLocation")) return fault;
    if (ownFileLoc == nullptr) return APIERR_BADPARS;
    *ownFileLoc = IO::Location(Current().addOn().path);
    return NoError;
}

GSErrCode WriteReport(const GS::UniString& text, bool withDialog) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_WriteReport")) return fault;
    // Stored as UTF-8, with the dialog wish kept beside the text; no dialog is opened here.
    Current().reportWindow().push_back(Host::ReportLine{text.ToUtf8(), withDialog});
    return NoError;
}

// Hands the stories out in ascending order of index, in a new handle that passes to the caller.
// Stories stored as 1, -1, 0 give firstStory -1, lastStory 1 and records for -1, 0, 1.
GSErrCode GetStorySettings(API_StoryInfo* info) {
    if (GSErrCode fault = standin::ShouldFail("APIEnv_GetStorySettingsID")) return fault;
    const Project& project = Current().project();
    if (info == nullptr) return APIERR_BADPARS;
    // Also protects front() and back() below, which need at least one story.
    if (project.stories.empty()) return APIERR_GENERAL;
    // Sorts a copy, so the project keeps its own order.
    std::vector<Story> stories = project.stories;
    std::sort(stories.begin(), stories.end(),
              [](const Story& a, const Story& b) { return a.index < b.index; });
    // ALLCL clears the memory, so record fields that the loop doesn't set are zero.
    GSHandle data = BMAllocateHandle(static_cast<GSSize>(stories.size() * sizeof(API_StoryType)), ALLCL);
    if (data == nullptr) return APIERR_MEMFULL;
    auto* records = reinterpret_cast<API_StoryType*>(*data);
    for (size_t i = 0; i < stories.size(); ++i) {
        records[i].index = stories[i].index;
        records[i].level = stories[i].level;
    }
    // The caller's struct is written only from here on, so an error return leaves it unchanged.
    info->firstStory = stories.front().index;
    info->lastStory = stories.back().index;
    info->actStory = project.currentStory;
    info->data = reinterpret_cast<API_StoryType**>(data);
    return NoError;
}

// The code decides what par1 points to: a bool, an API_StoryInfo, an array of API_LibraryInfo or
// an IO::Location. A mismatch can't be detected, because the casts from void* are unchecked. Each
// code also has a simulated failure under its own name, besides the one for the whole call.
GSErrCode Environment(API_EnvironmentID code, void* par1, void* /*par2*/) {
    if (GSErrCode fault = standin::ShouldFail("ACAPI_Environment")) return fault;
    Project& project = Current().project();
    switch (code) {
    case APIEnv_IsSuspendGroupOnID:
        if (GSErrCode fault = standin::ShouldFail("APIEnv_IsSuspendGroupOnID")) return fault;
        if (par1 == nullptr) return APIERR_BADPARS;
        *static_cast<bool*>(par1) = project.groupsSuspended;
        return NoError;
    case APIEnv_GetStorySettingsID:
        // Null and the simulated failure for this code are checked in GetStorySettings.
        return GetStorySettings(static_cast<API_StoryInfo*>(par1));
    case APIEnv_GetLibrariesID: {
        if (GSErrCode fault = standin::ShouldFail("APIEnv_GetLibrariesID")) return fault;
        auto* libraries = static_cast<GS::Array<API_LibraryInfo>*>(par1);
        if (libraries == nullptr) return APIERR_BADPARS;
        // Drops what the caller's array held, so the result lists just the active libraries.
        libraries->Clear();
        for (const IO::Location& location : project.activeLibraries)
            libraries->Push(API_LibraryInfo{location, {}});
        return NoError;
    }
    case APIEnv_AddLibrariesID: {
        if (GSErrCode fault = standin::ShouldFail("APIEnv_AddLibrariesID")) return fault;
        auto* location = static_cast<IO::Location*>(par1);
        if (location == nullptr || location->IsEmpty()) return APIERR_BADPARS;
        // A broken library is the host's to report, never an exception in the add-on.
        try {
            LoadLibraryFile(project, location->ToPath());
        } catch (const std::exception& e) {
            DBPrintf("%s\n", e.what());
            return APIERR_GENERAL;
        }
        // Reached only when loading didn't throw, so a library that failed to load isn't listed as
        // active.
        project.activeLibraries.push_back(*location);
        return NoError;
    }
    }
    // Codes without a case end up here.
    return APIERR_BADID;
}

void NoteOwnResModule(GSResModule module) {
    Current().addOn().resModule = module;
}

// The kit's way to the platform's resource modules: 0 when the source is malformed.
GSResModule RegisterResourceModule(const char* source, size_t size, const char* origin) {
    // Must come before the std::string below, which may not be built from a null pointer.
    if (source == nullptr) return 0;
    try {
        // The explicit size means that source needs no terminating zero, while origin is read up
        // to its own.
        return standin::RegisterResourceModule(std::string(source, size), origin != nullptr ? origin : "");
    } catch (const std::exception& e) {
        DBPrintf("%s\n", e.what());
        return 0;
    }
}

} // namespace

// Binds each name to its handler in this file. For the ACAPI calls the type comes from the kit's
// own declaration; the two Host entries at the end spell out their function types.
void RegisterRegistrationCalls(FunctionRegistry& registry) {
    registry.Add<decltype(&ACAPI_Register_Menu)>("ACAPI_Register_Menu", RegisterMenu);
    registry.Add<decltype(&ACAPI_Install_MenuHandler)>("ACAPI_Install_MenuHandler", InstallMenuHandler);
    registry.Add<decltype(&ACAPI_Register_BuiltInLibrary)>("ACAPI_Register_BuiltInLibrary",
                                                           RegisterBuiltInLibraryCall);
    registry.Add<decltype(&ACAPI_KeepInMemory)>("ACAPI_KeepInMemory", KeepInMemory);
    registry.Add<decltype(&ACAPI_CallUndoableCommand)>("ACAPI_CallUndoableCommand", CallUndoableCommand);
    registry.Add<decltype(&ACAPI_OpenUndoableSession)>("ACAPI_OpenUndoableSession", OpenUndoableSession);
    registry.Add<decltype(&ACAPI_CloseUndoableSession)>("ACAPI_CloseUndoableSession", CloseUndoableSession);
    registry.Add<decltype(&ACAPI_GetOwnLocation)>("ACAPI_GetOwnLocation", GetOwnLocation);
    registry.Add<decltype(&ACAPI_WriteReport)>("ACAPI_WriteReport", WriteReport);
    registry.Add<decltype(&ACAPI_Environment)>("ACAPI_Environment", Environment);
    registry.Add<void (*)(GSResModule)>("HostNoteOwnResModule", NoteOwnResModule);
    registry.Add<GSResModule (*)(const char*, size_t, const char*)>("HostRegisterResourceModule",
                                                                    RegisterResourceModule);
}

} // namespace host
