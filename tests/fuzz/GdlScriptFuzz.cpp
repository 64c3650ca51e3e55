// The script runtime's scanner and parser on arbitrary bytes, and a short run
// of what parses: a program or one script error, never a crash or a hang.
#include "GdlRuntime.hpp"
#include "Program.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const gdl::ParseResult parsed = gdl::Parse(text, "2d");
    if (parsed.error) return 0;
    host::LibPartRecord part;
    part.scripts.twoD = text;
    host::Parameter edges;
    edges.name = "edges";
    edges.isArray = true;
    edges.dim1 = 2;
    edges.dim2 = 2;
    edges.reals = {0, 0, 1, 1};
    gdl::Globals globals;
    globals.stepLimit = 20000;
    (void)gdl::Run2D(part, {edges}, globals);
    (void)gdl::RunParameterScript(part, {edges}, globals);
    return 0;
}
