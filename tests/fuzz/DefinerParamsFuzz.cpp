// The edge definers' parameters as a user may have edited them while the
// palette is open: their counts and arrays overwritten from the fuzz bytes
// (any size, any value) before "Finalize roof tiles" reads them back. The
// session must run to its end or stop clearly, and hold nothing after it.
#include "ElementQuery.hpp"
#include "FuzzSessions.hpp"
#include "SessionRunner.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kDefinerGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";
constexpr std::array<const char*, 5> kParameters = {"nEdge", "edgeCoords", "iEdgeStatus", "iApiStatus",
                                                    "dummyIndex"};
constexpr std::array<const char*, 3> kProjects = {"gable.project.json", "hipped.project.json",
                                                  "shed-against-wall.project.json"};

std::string SessionText(const char* project) {
    return std::string(R"({"project": ")") + VARDEL_SOURCE_DIR + "/samples/" + project +
           R"(", "addOnFolder": ")" + fuzzing::WorkFolder() + R"(", "steps": [{"select": "all"},)" +
           R"({"menu": "Place Rooftile", "dialogs": [{"dialog": 32504, "actions": [{"select": 19, "row": 2}, {"click": 1}]}]},)" +
           R"({"palette": "finalize"}]})";
}

class DefinerEdits : public session::RunObserver {
public:
    explicit DefinerEdits(FuzzedDataProvider& data) : data(data) {}

    void BeforeStep(host::Host& host, const session::Step& step) override {
        if (step.kind != "palette") return;
        for (host::ElementRecord& record : host.project().elements) {
            if (session::MainGuidOf(host.project(), record) != kDefinerGuid) continue;
            if (!data.ConsumeBool()) continue;
            const size_t edits = data.ConsumeIntegralInRange<size_t>(1, 8);
            for (size_t i = 0; i < edits; ++i)
                fuzzing::FuzzParameter(
                    data, record, kParameters[data.ConsumeIntegralInRange<size_t>(0, kParameters.size() - 1)],
                    40);
        }
    }

private:
    FuzzedDataProvider& data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    static const std::array<std::string, kProjects.size()> sessions = {
        SessionText(kProjects[0]), SessionText(kProjects[1]), SessionText(kProjects[2])};
    const std::string& text = sessions[data.ConsumeIntegralInRange<size_t>(0, sessions.size() - 1)];
    DefinerEdits edits(data);
    fuzzing::RunChecked(text, &edits);
    return 0;
}
