// The library reader on arbitrary bytes: its parts or one error naming the
// file and the place, never a crash.
#include "LibraryFile.hpp"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)host::ParseLibrary(text, "fuzz.lib");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
