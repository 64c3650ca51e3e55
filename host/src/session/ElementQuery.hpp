// Finding the element that a session step names: by its id, or by a query
// on its library part and parameter values that must match exactly one.
#pragma once

#include "Project.hpp"
#include "Session.hpp"

#include <string>

namespace session {

// The record, or a SessionError with `place` and what is wrong.
host::ElementRecord& FindElement(host::Project& project, const ElementRef& ref, const std::string& place);

// The library part whose main GUID is the text (either letter case), or 0.
Int32 FindLibPartByMainGuid(const host::Project& project, const std::string& mainGuid);

// An object's library part by its main GUID text in upper case; empty for
// other elements.
std::string MainGuidOf(const host::Project& project, const host::ElementRecord& record);

// The parameter's value as a session would give it (for queries and errors).
bool ParamMatches(const host::Parameter& param, const ParamValue& value);

} // namespace session
