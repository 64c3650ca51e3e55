// Sessions run in-process on the add-on linked into a fuzz target: a work
// folder with the sample catalogue and library beside the add-on, and a run
// that must end without a crash and with nothing held after FreeData.
#pragma once

#include "Project.hpp"
#include "SessionRunner.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

namespace fuzzing {

// Aborts, so libFuzzer keeps the input, when a property does not hold.
void Require(bool condition, const char* what);

// A fresh folder for this process holding "Vardel.ini" and "VardelTmp.lib";
// made on first use.
const std::string& WorkFolder();
// Writes a file into the work folder; its path.
std::string WriteWorkFile(const std::string& name, const std::string& content);

// Runs the session text (its project and add-on folder in the work folder)
// with the observer. Nothing may be held after FreeData, whether the session
// ran to its end or stopped with a SessionError (nothing returned then, and
// its text in *error when given).
std::optional<session::SessionResult> RunChecked(const std::string& sessionText,
                                                 session::RunObserver* observer = nullptr,
                                                 std::string* error = nullptr);

// The project as a project file would hold it, written into the work folder.
std::string WriteProject(const std::string& name, const host::Project& project);

// What a user may type into a number field, or a host script may set: the
// numbers that test the edges of counts and indices, or any finite one.
double FuzzedNumber(FuzzedDataProvider& data);

// Overwrites the element's parameter from the fuzz bytes as the host holds
// it: a scalar gets a new value; an array new dimensions (rows and columns
// up to maxDim) and new values, texts of up to 300 characters. The
// parameter may also be dropped. No such parameter: nothing happens.
void FuzzParameter(FuzzedDataProvider& data, host::ElementRecord& record, const std::string& name,
                   int maxDim);

} // namespace fuzzing
