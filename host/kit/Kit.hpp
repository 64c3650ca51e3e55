// The add-on kit: what every add-on build links to reach the host. Calls go
// through the function table that the host hands over in SetImportedFuncAddrs.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Registration.h"

namespace kit {

// The host's function of that name, or null before the table arrived or
// when the host has none.
void* ImportRaw(const char* name);

template <class Fn> Fn Import(const char* name) {
    return reinterpret_cast<Fn>(ImportRaw(name));
}

// What a forwarded call answers when the host has no such function.
template <class R> R NotImported() {
    return static_cast<R>(APIERR_GENERAL);
}
template <> inline void NotImported<void>() {}

Int32 HostVersion();

} // namespace kit

// Defines a host call that forwards to the host's function of the same name.
#define VARDEL_FORWARD(ret, name, params, args)                                                              \
    ret name params {                                                                                        \
        auto fn = kit::Import<decltype(&name)>(#name);                                                       \
        return fn != nullptr ? fn args : kit::NotImported<ret>();                                            \
    }
