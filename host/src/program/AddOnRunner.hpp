// Loading an add-on build and running the host's start and stop sequence.
#pragma once

#include "Host.hpp"

#include <memory>
#include <string>

namespace host {

struct AddOnProcs {
    GSErrCode (*getExportedFuncAddrs)(API_ExportedFuncs*) = nullptr;
    GSErrCode (*setImportedFuncAddrs)(const API_HostFuncTable*) = nullptr;
};

// An add-on build opened with dlopen; closed when destroyed.
class DynamicAddOn {
public:
    // Null with *error set when the file can't be loaded or lacks the exports.
    static std::unique_ptr<DynamicAddOn> Open(const std::string& path, std::string* error);
    ~DynamicAddOn();
    DynamicAddOn(const DynamicAddOn&) = delete;
    DynamicAddOn& operator=(const DynamicAddOn&) = delete;

    const AddOnProcs& Procs() const { return procs; }

private:
    DynamicAddOn() = default;
    void* handle = nullptr;
    AddOnProcs procs;
};

// The host's order: exports, function table, environment check, interface
// registration, initialisation. Returns an error text, empty on success.
std::string StartAddOn(Host& host, const AddOnProcs& procs, const std::string& addOnPath);
// The release: FreeData. Returns its result.
GSErrCode StopAddOn(Host& host);

// The user picks item itemIndex of the add-on's menu menuId: the handler the
// add-on installed for it runs. APIERR_BADID when it installed none.
GSErrCode RunMenuCommand(Host& host, GSResID menuId, Int32 itemIndex = 1);

// The host version an add-on build was made for, from its version word.
Int32 HostVersionOfWord(UInt32 versionWord);

} // namespace host
