// A rooftile object's accessory parameters as a user may have edited them:
// num_acc, acces, cod_acc and mat_acc overwritten from the fuzz bytes (any
// size, any value), then Place Accessories or Delete Accessories run on it
// with dialog answers and a clicked point from the fuzz bytes too. The
// session must run to its end or stop clearly, and hold nothing after it.
#include "ElementQuery.hpp"
#include "FuzzSessions.hpp"
#include "SessionRunner.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// TileOnce compares each element's main GUID with this text, so the spelling must match what
// MainGuidOf returns, braces and capitals included.
constexpr const char* kRooftileGuid = "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}";
constexpr std::array<const char*, 4> kParameters = {"num_acc", "acces", "cod_acc", "mat_acc"};

// The gable roof tiled once: its project file and its rooftile objects.
struct TiledRoof {
    std::string projectPath;
    std::vector<std::string> rooftiles;
};

// Runs one full tiling session without an observer and saves the resulting project, so that every
// input starts from the finished tiling instead of repeating it. A failure here aborts, because no
// input could be run without the tiled roof.
TiledRoof TileOnce() {
    const Json session = {
        {"project", std::string(VARDEL_SOURCE_DIR) + "/samples/gable.project.json"},
        {"addOnFolder", fuzzing::WorkFolder()},
        {"steps",
         Json::array(
             {Json{{"select", "all"}},
              Json{{"menu", "Place Rooftile"},
                   {"dialogs", Json::array({Json{{"dialog", 32504},
                                                 {"actions", Json::array({Json{{"select", 19}, {"row", 2}},
                                                                          Json{{"click", 1}}})}}})}},
              Json{{"palette", "finalize"}}})}};
    std::string error;
    const auto result = fuzzing::RunChecked(session.dump(), nullptr, &error);
    fuzzing::Require(result.has_value(), error.c_str());
    TiledRoof roof;
    // Session ids are kept rather than pointers: the records belong to this result, while later
    // runs read the project back from the file and find the object by its id.
    for (const host::ElementRecord& record : result->project.elements)
        if (session::MainGuidOf(result->project, record) == kRooftileGuid)
            roof.rooftiles.push_back(record.sessionId);
    // The target draws an index from 0 to size() - 1, which would wrap around to a huge number if
    // the list were empty.
    fuzzing::Require(!roof.rooftiles.empty(), "no rooftile object on the gable roof");
    roof.projectPath = fuzzing::WriteProject("tiled.project.json", result->project);
    return roof;
}

// Builds the menu step with its dialog answers and the clicked point. Each of the three number
// fields is set only when a drawn bool says so and otherwise keeps what the dialog shows.
Json PlaceStep(FuzzedDataProvider& data) {
    Json actions = Json::array({Json{{"select", 5}, {"row", data.ConsumeIntegralInRange<int>(1, 6)}}});
    for (int item : {7, 9, 11})
        if (data.ConsumeBool())
            actions.push_back(Json{{"set", item}, {"value", data.ConsumeIntegralInRange<int>(-2, 120)}});
    actions.push_back(Json{{"click", 1}});
    // Two numbers in braces become a JSON array, and braces evaluate from left to right, so x is
    // always drawn before y. The same point serves as the cursor's move and as the click.
    const Json click = {data.ConsumeFloatingPointInRange<double>(-2.0, 12.0),
                        data.ConsumeFloatingPointInRange<double>(-2.0, 10.0)};
    return Json{{"menu", "Place Accessories"},
                {"dialogs", Json::array({Json{{"dialog", 32501}, {"actions", actions}}})},
                {"points", Json::array({Json{{"moves", Json::array({click})}, {"click", click}}})}};
}

// Between zero and three list clicks come before the closing click, so the dialog may also be
// closed with nothing clicked in the list.
Json DeleteStep(FuzzedDataProvider& data) {
    Json actions = Json::array();
    const size_t clicks = data.ConsumeIntegralInRange<size_t>(0, 3);
    for (size_t i = 0; i < clicks; ++i)
        actions.push_back(
            Json{{"listClick", 5}, {"row", data.ConsumeIntegralInRange<int>(1, 8)}, {"x", 10}, {"y", 7}});
    actions.push_back(Json{{"click", 1}});
    return Json{{"menu", "Delete Accessories"},
                {"dialogs", Json::array({Json{{"dialog", 32503}, {"actions", actions}}})}};
}

class AccessoryEdits : public session::RunObserver {
public:
    // Keeps a reference to the provider the step was built from, so the edits use the bytes left
    // over after it. The provider must outlive the run.
    AccessoryEdits(FuzzedDataProvider& data, std::string objectId)
        : data(data), objectId(std::move(objectId)) {}

    // Changes the object just before the menu command reads it. The select step passes untouched
    // and draws no bytes.
    void BeforeStep(host::Host& host, const session::Step& step) override {
        if (step.kind != "menu") return;
        host::ElementRecord* record = host.project().FindBySessionId(objectId);
        fuzzing::Require(record != nullptr, "the rooftile object is gone");
        // The same name may come up more than once: if the first edit drops a parameter, later
        // edits of it do nothing.
        const size_t edits = data.ConsumeIntegralInRange<size_t>(1, 6);
        for (size_t i = 0; i < edits; ++i)
            fuzzing::FuzzParameter(
                data, *record, kParameters[data.ConsumeIntegralInRange<size_t>(0, kParameters.size() - 1)],
                120);
    }

private:
    FuzzedDataProvider& data;
    std::string objectId;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Made on the first call only and before any byte is drawn, so the tiled roof is the same for
    // every input.
    static const TiledRoof roof = TileOnce();
    FuzzedDataProvider data(bytes, size);
    const std::string& object =
        roof.rooftiles[data.ConsumeIntegralInRange<size_t>(0, roof.rooftiles.size() - 1)];
    const Json menu = data.ConsumeBool() ? PlaceStep(data) : DeleteStep(data);
    const Json session = {{"project", roof.projectPath},
                          {"addOnFolder", fuzzing::WorkFolder()},
                          {"steps", Json::array({Json{{"select", Json::array({object})}}, menu})}};
    AccessoryEdits edits(data, object);
    // The result is ignored because a session stopped by a SessionError is an accepted outcome;
    // RunChecked itself aborts when something is still held.
    fuzzing::RunChecked(session.dump(), &edits);
    return 0;
}
