/*
 * Runs sessions on the add-on linked into the process and turns a broken property into an abort.
 * RunChecked parses the text, runs it with the entry points from Options, then compares the live
 * counts with zero. During the run an observer can call FuzzParameter to change elements between
 * steps. Files go into one temporary folder shared by the whole process, which is made on first
 * use and removed at a normal exit.
 */
#include "FuzzSessions.hpp"

#include "AddOnRunner.hpp"
#include "ProjectFile.hpp"
#include "Standin.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fuzzing {

// abort() skips the atexit handlers, so the work folder stays on disk after a failure.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

namespace {

std::string MakeWorkFolder() {
    // mkdtemp replaces the six X's in this buffer, so afterwards the pattern itself is the new
    // folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vardel-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "can't make a temporary folder");
    const std::filesystem::path samples = std::filesystem::path(VARDEL_SOURCE_DIR) / "samples";
    for (const char* name : {"Vardel.ini", "VardelTmp.lib"})
        std::filesystem::copy_file(samples / name, std::filesystem::path(pattern) / name);
    return pattern;
}

// The observer is passed on as a bare pointer and must live until the run has ended.
session::RunOptions Options(session::RunObserver* observer) {
    session::RunOptions options;
    options.addOnBuild = "Vardel_22_x64_int.so";
    options.samplesFolder = std::string(VARDEL_SOURCE_DIR) + "/samples";
    host::AddOnProcs procs;
    procs.getExportedFuncAddrs = &GetExportedFuncAddrs;
    procs.setImportedFuncAddrs = &SetImportedFuncAddrs;
    options.inProcessAddOn = procs;
    options.observer = observer;
    return options;
}

} // namespace

const std::string& WorkFolder() {
    static const std::string folder = MakeWorkFolder();
    // Registered after the folder string is constructed, so the handler runs before that string is
    // destroyed and can still read the path.
    static const bool removedAtExit = std::atexit([] {
                                          // With an error code a failed removal doesn't throw; an
                                          // exception leaving an exit handler would terminate the
                                          // process.
                                          std::error_code ignored;
                                          std::filesystem::remove_all(WorkFolder(), ignored);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

std::string WriteWorkFile(const std::string& name, const std::string& content) {
    const std::string path = WorkFolder() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::optional<session::SessionResult> RunChecked(const std::string& sessionText,
                                                 session::RunObserver* observer, std::string* error) {
    // Parsing stays outside the try block: text the reader refuses throws out of RunChecked
    // instead of counting as a stopped session.
    const session::Session parsed = session::ParseSession(sessionText, WorkFolder() + "/fuzz.session.json");
    // The platform is reset when a run starts, so nothing may be held at its end.
    const standin::LiveCounts none{};
    std::optional<session::SessionResult> result;
    try {
        result = session::RunSession(parsed, Options(observer));
    } catch (const session::SessionError& e) {
        if (error != nullptr) *error = e.what();
    }
    // Reached after a finished run and after a SessionError alike, so an early stop must release
    // everything too.
    if (!(standin::Live() == none)) {
        std::fprintf(stderr, "fuzz: %s\n", standin::Live().ToString().c_str());
        Require(false, "held after FreeData");
    }
    return result;
}

std::string WriteProject(const std::string& name, const host::Project& project) {
    return WriteWorkFile(name, host::ProjectToJson(project));
}

// Half of the draws pick an edge value, such as 2147483648, one more than a signed 32-bit integer
// holds. The others pick any double, and a non-finite one becomes 0.
double FuzzedNumber(FuzzedDataProvider& data) {
    static constexpr std::array<double, 16> kEdges = {
        0.0,   1.0,     -1.0,    2.0,          3.0,          0.5,           99.0,         100.0,
        101.0, 65535.0, 65536.0, 2147483647.0, 2147483648.0, -2147483649.0, 4294967296.0, 1e300};
    if (data.ConsumeBool()) return kEdges[data.ConsumeIntegralInRange<size_t>(0, kEdges.size() - 1)];
    const double value = data.ConsumeFloatingPoint<double>();
    return std::isfinite(value) ? value : 0.0;
}

namespace {

std::u16string FuzzedText(FuzzedDataProvider& data) {
    const size_t length = data.ConsumeIntegralInRange<size_t>(0, 300);
    std::u16string text;
    // Stops when the bytes run out, since the provider would then return the lowest value for
    // every further character. The range leaves out the null character and the surrogates.
    for (size_t i = 0; i < length && data.remaining_bytes() > 0; ++i)
        text.push_back(static_cast<char16_t>(data.ConsumeIntegralInRange<int>(1, 0x2FF)));
    return text;
}

// Keeps cells and dimensions in step: the vector matching the type gets dim1 x dim2 values and the
// other stays empty. With dim1 drawn as 3 and a kept dim2 of 0 raised to 1, three values are
// drawn; a dimension of 0 leaves the array empty.
void FuzzArray(FuzzedDataProvider& data, host::Parameter& parameter, int maxDim) {
    parameter.dim1 = data.ConsumeIntegralInRange<Int32>(0, maxDim);
    parameter.dim2 = data.ConsumeBool() ? std::max<Int32>(parameter.dim2, 1)
                                        : data.ConsumeIntegralInRange<Int32>(0, maxDim);
    const size_t cells = static_cast<size_t>(parameter.dim1) * static_cast<size_t>(parameter.dim2);
    parameter.reals.clear();
    parameter.texts.clear();
    if (parameter.type == APIParT_CString) {
        for (size_t i = 0; i < cells; ++i)
            parameter.texts.push_back(FuzzedText(data));
    } else {
        for (size_t i = 0; i < cells; ++i)
            parameter.reals.push_back(FuzzedNumber(data));
    }
}

} // namespace

void FuzzParameter(FuzzedDataProvider& data, host::ElementRecord& record, const std::string& name,
                   int maxDim) {
    auto found = std::find_if(record.params.begin(), record.params.end(),
                              [&](const host::Parameter& parameter) { return parameter.name == name; });
    if (found == record.params.end()) return;
    // Of the eight cases, 0 drops the parameter. For an array, 1 and 2 replace it whole, 3 changes
    // one cell and 4 to 7 leave it as it is. A scalar gets a new value in all cases from 1 to 7.
    switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        // Erasing invalidates the iterator, so nothing may use it after this.
        record.params.erase(found);
        return;
    case 1:
    case 2:
        if (found->isArray) {
            FuzzArray(data, *found, maxDim);
            return;
        }
        break;
    case 3:
        if (found->isArray) {
            // One cell, as a user changes it in the settings dialog.
            if (found->type != APIParT_CString && !found->reals.empty())
                found->reals[data.ConsumeIntegralInRange<size_t>(0, found->reals.size() - 1)] =
                    FuzzedNumber(data);
            else if (!found->texts.empty())
                found->texts[data.ConsumeIntegralInRange<size_t>(0, found->texts.size() - 1)] =
                    FuzzedText(data);
            return;
        }
        break;
    default:
        break;
    }
    if (found->isArray) return;
    if (found->type == APIParT_CString)
        found->text = FuzzedText(data);
    else
        found->real = FuzzedNumber(data);
}

} // namespace fuzzing
