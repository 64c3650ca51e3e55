/*
 * Loads an add-on's shared library, takes it through its start sequence and later calls its menu
 * handlers and release function. Opening yields two entry points; StartAddOn uses them to fill the
 * AddOnState kept in the host, and StopAddOn and RunMenuCommand work from that state. Each of
 * these three holds a HostScope for the host while add-on code runs. The library must stay open as
 * long as the state's function pointers may be called.
 */
#include "AddOnRunner.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

namespace host {

std::unique_ptr<DynamicAddOn> DynamicAddOn::Open(const std::string& path, std::string* error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = path + ": no such add-on file";
        return nullptr;
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // add-on's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        *error = path + ": can't load the add-on: " + (why != nullptr ? why : "unknown reason");
        return nullptr;
    }
    std::unique_ptr<DynamicAddOn> addOn(new DynamicAddOn());
    // The object owns the handle before the exports are looked up, so the early return below
    // closes the library through the destructor.
    addOn->handle = handle;
    addOn->procs.getExportedFuncAddrs =
        reinterpret_cast<decltype(addOn->procs.getExportedFuncAddrs)>(dlsym(handle, "GetExportedFuncAddrs"));
    addOn->procs.setImportedFuncAddrs =
        reinterpret_cast<decltype(addOn->procs.setImportedFuncAddrs)>(dlsym(handle, "SetImportedFuncAddrs"));
    if (addOn->procs.getExportedFuncAddrs == nullptr || addOn->procs.setImportedFuncAddrs == nullptr) {
        *error = path + ": not an add-on: GetExportedFuncAddrs and SetImportedFuncAddrs are not exported";
        return nullptr;
    }
    return addOn;
}

DynamicAddOn::~DynamicAddOn() {
    if (handle != nullptr) dlclose(handle);
}

Int32 HostVersionOfWord(UInt32 versionWord) {
    // The version is the upper half of the word: 0x001B0000 gives 27.
    return static_cast<Int32>(versionWord >> 16);
}

std::string StartAddOn(Host& host, const AddOnProcs& procs, const std::string& addOnPath) {
    HostScope scope(host);
    AddOnState& addOn = host.addOn();
    // Starts from a fresh state, so no handlers or results of an earlier start remain.
    addOn = AddOnState();
    addOn.path = addOnPath;
    if (procs.getExportedFuncAddrs(&addOn.exports) != NoError)
        return addOnPath + ": GetExportedFuncAddrs failed";
    const API_ExportedFuncs& exports = addOn.exports;
    const Int32 builtFor = HostVersionOfWord(exports.versionWord);
    // Both numbers must match exactly: host version 27 accepts only interface version 27000.
    if (builtFor != host.HostVersion() || exports.interfaceVersion != host.HostVersion() * 1000)
        return addOnPath + ": built for host version " + std::to_string(builtFor) + " (interface version " +
               std::to_string(exports.interfaceVersion) + "), but this host is version " +
               std::to_string(host.HostVersion());
    if (exports.checkEnvironment == nullptr || exports.registerInterface == nullptr ||
        exports.initialize == nullptr || exports.freeData == nullptr)
        return addOnPath + ": the add-on left an entry point empty";
    // The add-on gets the function table before its other entry points run, since they may call
    // the host through it.
    if (procs.setImportedFuncAddrs(&host.FunctionTable()) != NoError)
        return addOnPath + ": SetImportedFuncAddrs failed";
    addOn.envir.hostVersion = host.HostVersion();
    // The results of these three calls are kept in the state for the caller to examine; they don't
    // alter the returned text.
    addOn.checkEnvironmentResult = exports.checkEnvironment(&addOn.envir);
    addOn.registerResult = exports.registerInterface();
    addOn.initializeResult = exports.initialize(&addOn);
    return std::string();
}

GSErrCode StopAddOn(Host& host) {
    HostScope scope(host);
    AddOnState& addOn = host.addOn();
    // Without a filled export table there is nothing to release.
    if (addOn.exports.freeData == nullptr) return APIERR_GENERAL;
    return addOn.exports.freeData();
}

GSErrCode RunMenuCommand(Host& host, GSResID menuId, Int32 itemIndex) {
    HostScope scope(host);
    const auto& handlers = host.addOn().menuHandlers;
    auto handler = handlers.find(menuId);
    if (handler == handlers.end()) return APIERR_BADID;
    // The parameters live on this stack frame, so they are valid only during the handler's call.
    const API_MenuParams params{menuId, itemIndex};
    return handler->second(&params);
}

} // namespace host
