// Stories and layers of a project file.
#include "ProjectParts.hpp"

#include <algorithm>
#include <set>

namespace host {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The host lists stories by index from the first one, so there are no gaps.
void ExpectConsecutive(const JsonInput& stories, std::vector<Story> sorted) {
    // Sorts its own copy, so the project keeps the stories in the order of the file.
    std::sort(sorted.begin(), sorted.end(), [](const Story& a, const Story& b) { return a.index < b.index; });
    for (size_t i = 1; i < sorted.size(); ++i) {
        // Tested before the gap, since a repeated index would otherwise be reported as a skip from
        // a number to itself.
        if (sorted[i].index == sorted[i - 1].index)
            stories.Fail("two stories have the index " + std::to_string(sorted[i].index));
        // The sum is computed as int, so an index of 32767 doesn't overflow. Indices -1, 0 and 2
        // fail with a skip from 0 to 2; the numbering may start anywhere.
        if (sorted[i].index != sorted[i - 1].index + 1)
            stories.Fail("the story indices skip from " + std::to_string(sorted[i - 1].index) + " to " +
                         std::to_string(sorted[i].index));
    }
}

} // namespace

void ReadStories(const JsonInput& root, Project& project) {
    if (!root.Has("stories")) {
        // A file without stories gets one at level 0. An empty list is an error instead, so after
        // this block there is at least one story.
        project.stories = {Story{0, 0.0, "Ground Floor"}};
    } else {
        const JsonInput stories = root["stories"];
        for (const JsonInput& item : stories.Items()) {
            item.ExpectOnly({"index", "level", "name"});
            Story story;
            // The range is exactly that of Int16, so the cast keeps the value.
            story.index = static_cast<Int16>(item["index"].Integer(-32768, 32767));
            story.level = item["level"].Coordinate();
            story.name = item.Text("name", "");
            project.stories.push_back(story);
        }
        if (project.stories.empty()) stories.Fail("expected at least one story");
        ExpectConsecutive(stories, project.stories);
    }
    // Dereferencing the result is allowed because the list can't be empty here.
    const Int16 lowest =
        std::min_element(project.stories.begin(), project.stories.end(), [](const Story& a, const Story& b) {
            return a.index < b.index;
        })->index;
    // Story 0 is preferred when it exists. A project with stories 1 to 3 starts on 1.
    // "currentStory" in the file replaces this choice but must name an existing story.
    project.currentStory = project.FindStory(0) != nullptr ? 0 : lowest;
    if (root.Has("currentStory")) {
        const JsonInput current = root["currentStory"];
        project.currentStory = static_cast<Int16>(current.Integer(-32768, 32767));
        if (project.FindStory(project.currentStory) == nullptr)
            current.Fail("no story has the index " + std::to_string(project.currentStory));
    }
}

void ReadLayers(const JsonInput& root, Project& project) {
    if (!root.Has("layers")) {
        project.layers = {Layer{1, "Generic", false}};
        return;
    }
    const JsonInput layers = root["layers"];
    // Layer indices may have gaps, unlike those of stories, but each may occur only once.
    std::set<API_AttributeIndex> indices;
    for (const JsonInput& item : layers.Items()) {
        item.ExpectOnly({"index", "name", "locked"});
        Layer layer;
        layer.index = item["index"].Integer(1, kMaxAttributeIndex);
        // insert reports false in second when the index is already in the set, so the error points
        // at the later of the two layers.
        if (!indices.insert(layer.index).second) item["index"].Fail("two layers have this index");
        layer.name = item.Text("name", "");
        layer.locked = item.Boolean("locked", false);
        project.layers.push_back(layer);
    }
    if (project.layers.empty()) layers.Fail("expected at least one layer");
}

OrderedJson StoriesToJson(const Project& project) {
    OrderedJson stories = OrderedJson::array();
    for (const Story& story : project.stories) {
        OrderedJson item;
        item["index"] = story.index;
        item["level"] = story.level;
        // An empty name is left out; ReadStories reads a missing name as empty, so nothing is
        // lost.
        if (!story.name.empty()) item["name"] = story.name;
        stories.push_back(item);
    }
    return stories;
}

// Writes every member of each layer, in the project's order. A default layer is written out like
// the others, so the saved file no longer relies on the default.
OrderedJson LayersToJson(const Project& project) {
    OrderedJson layers = OrderedJson::array();
    for (const Layer& layer : project.layers) {
        OrderedJson item;
        item["index"] = layer.index;
        item["name"] = layer.name;
        item["locked"] = layer.locked;
        layers.push_back(item);
    }
    return layers;
}

} // namespace host
