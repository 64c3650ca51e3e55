// Errors of a session's script, recorded by the platform's parts and taken
// by the session runner (standin::TakeScriptError).
#pragma once

#include <string>

namespace standin {

void RecordScriptError(const std::string& what);

} // namespace standin
