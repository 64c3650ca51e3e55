// The project reader on arbitrary bytes: a project or one ProjectError,
// never a crash. A project it reads is written and read back to the same
// file: every member the writer emits is read, and nothing non-finite gets in.
#include "ProjectFile.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::Project project;
    try {
        project = host::ParseProject(text, "fuzz.project.json");
    } catch (const host::ProjectError&) {
        return 0;
    }
    const std::string written = host::ProjectToJson(project);
    try {
        if (host::ProjectToJson(host::ParseProject(written, "written.project.json")) == written) return 0;
        std::fprintf(stderr, "fuzz: the written project reads back differently\n");
    } catch (const host::ProjectError& e) {
        std::fprintf(stderr, "fuzz: the written project is refused: %s\n", e.what());
    }
    std::abort();
}
