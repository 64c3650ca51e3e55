// The session reader on arbitrary bytes: a session or one SessionError, never a crash.
#include "Session.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const session::Session session = session::ParseSession(text, "fuzz.session.json");
        for (const session::Step& step : session.steps)
            (void)session::StepPlace(session.file, step);
    } catch (const session::SessionError&) {
    }
    return 0;
}
