// The kit's two exports, the entry points' guards and the add-on's own
// resource module.
#include "Kit.hpp"

#ifndef VARDEL_HOST_VERSION
#error "VARDEL_HOST_VERSION names the host version of the build"
#endif

// Connects the add-on with the host through one shared KitState. GetExportedFuncAddrs hands out
// guarded entry points, and SetImportedFuncAddrs registers the resource module, stores the host's
// table and only then opens the guards. From then on ImportRaw serves every forwarded call from
// that table.
static_assert(VARDEL_HOST_VERSION >= 18 && VARDEL_HOST_VERSION <= 22, "host versions 18 to 22");

// The add-on's resource source, compiled into every build.
extern const char AddOnResourceSource[];
extern const size_t AddOnResourceSourceSize;

namespace {

struct KitState {
    // Meaningful only while imported is true; ImportRaw and HostVersion test the flag before
    // reading it.
    API_HostFuncTable table;
    bool imported = false;
    API_Token token = nullptr;
    GSResModule ownResModule = 0;
};

// The static local is built on first use, so the state exists even if a call comes in during
// static initialization.
KitState& State() {
    static KitState state;
    return state;
}

// The host version fills the upper 16 bits: version 22 gives 0x00160001.
constexpr UInt32 kVersionWord = (static_cast<UInt32>(VARDEL_HOST_VERSION) << 16) | 1u;
constexpr Int32 kInterfaceVersion = VARDEL_HOST_VERSION * 1000;

// Until the host's function table arrived, the kit answers for the add-on.
Int32 GuardedCheckEnvironment(API_EnvirParams* envir) {
    return State().imported ? CheckEnvironment(envir) : 0;
}

GSErrCode GuardedRegisterInterface() {
    return State().imported ? RegisterInterface() : APIERR_GENERAL;
}

GSErrCode GuardedInitialize(API_Token token) {
    if (!State().imported) return APIERR_GENERAL;
    State().token = token;
    return Initialize();
}

GSErrCode GuardedFreeData() {
    if (!State().imported) return APIERR_GENERAL;
    const GSErrCode err = FreeData();
    State().token = nullptr;
    return err;
}

} // namespace

namespace kit {

// Null covers three cases alike: no table yet, a table without a lookup, and a name the host does
// not know.
void* ImportRaw(const char* name) {
    const KitState& state = State();
    if (!state.imported || state.table.lookup == nullptr) return nullptr;
    return state.table.lookup(name);
}

Int32 HostVersion() {
    return State().imported ? State().table.hostVersion : 0;
}

} // namespace kit

extern "C" {

__attribute__((visibility("default"))) GSErrCode GetExportedFuncAddrs(API_ExportedFuncs* exports) {
    if (exports == nullptr) return APIERR_BADPARS;
    exports->versionWord = kVersionWord;
    exports->checkEnvironment = GuardedCheckEnvironment;
    exports->registerInterface = GuardedRegisterInterface;
    exports->initialize = GuardedInitialize;
    exports->freeData = GuardedFreeData;
    exports->interfaceVersion = kInterfaceVersion;
    return NoError;
}

__attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(const API_HostFuncTable* table) {
    if (table == nullptr || table->lookup == nullptr) return APIERR_BADPARS;
    KitState& state = State();
    // The host reads the add-on's resources (menu texts, dialogs, the
    // built-in library) from the module it registers for the kit.
    if (state.ownResModule == 0) {
        using RegisterProc = GSResModule (*)(const char* source, size_t size, const char* origin);
        // Goes straight to the passed table, because kit::Import answers null until imported is
        // set.
        auto registerModule = reinterpret_cast<RegisterProc>(table->lookup("HostRegisterResourceModule"));
        if (registerModule == nullptr) return APIERR_GENERAL;
        state.ownResModule =
            registerModule(AddOnResourceSource, AddOnResourceSourceSize, "the add-on's resources");
        // The module is still 0 here, so a later call tries the registration again.
        if (state.ownResModule == 0) return APIERR_GENERAL;
    }
    // The table is copied, so the host's own struct need not outlive this call.
    state.table = *table;
    state.imported = true;
    // Import works from here on. The note is optional: a host without that function is no error.
    if (auto note = kit::Import<void (*)(GSResModule)>("HostNoteOwnResModule")) note(state.ownResModule);
    return NoError;
}

} // extern "C"

GSResModule ACAPI_GetOwnResModule() {
    return State().ownResModule;
}
