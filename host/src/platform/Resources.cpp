// Resource modules are JSON documents (docs/resources.md); texts in them are
// UTF-8 and become 8-bit text of the platform's code page when read.
#include "Resources.hpp"
#include "Standin.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace standin {

namespace {

std::map<GSResModule, ResourceModule>& Modules() {
    static std::map<GSResModule, ResourceModule> modules;
    return modules;
}

// The counter only goes up, so the id of an unregistered module is not handed out again to another
// one.
GSResModule& NextModule() {
    static GSResModule next = 1;
    return next;
}

std::string To8Bit(const std::string& utf8) {
    return GS::UniString::FromUtf8(utf8).ToCStr();
}

// The whole key has to be consumed as a number: "128" gives 128, while "12a" stops after two of
// three characters and is refused with the place it was found.
GSResID IdOf(const std::string& key, const std::string& origin, const std::string& where) {
    size_t used = 0;
    long id = 0;
    try {
        id = std::stol(key, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != key.size())
        throw std::runtime_error(origin + ": " + where + ": \"" + key + "\" is not a resource id");
    return static_cast<GSResID>(id);
}

// Only "kind" is required; an absent field keeps the default of DialogItemDef. A field of the
// wrong JSON type throws a json exception, which ParseDocument turns into a runtime_error naming
// the origin.
DialogItemDef ReadItem(const nlohmann::json& item, const std::string& where) {
    DialogItemDef def;
    if (!item.is_object() || !item.contains("kind") || !item["kind"].is_string())
        throw std::runtime_error(where + ": an item needs a \"kind\"");
    def.kind = item["kind"].get<std::string>();
    if (item.contains("rect")) {
        const auto& rect = item["rect"];
        if (!rect.is_array() || rect.size() != 4)
            throw std::runtime_error(where + ": \"rect\" needs four numbers");
        for (int k = 0; k < 4; ++k)
            def.rect[k] = rect[k].get<int>();
    }
    if (item.contains("text")) def.text = To8Bit(item["text"].get<std::string>());
    if (item.contains("icon")) def.iconId = item["icon"].get<GSResID>();
    if (item.contains("min")) def.minValue = item["min"].get<double>();
    if (item.contains("max")) def.maxValue = item["max"].get<double>();
    return def;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Binary content arrives as {"hex": "<two digits per byte>"}.
std::string HexBytes(const nlohmann::json& value, const std::string& where) {
    // The key must exist, because indexing a const JSON object does not add a missing one.
    // ResourceContent checks that before calling.
    const auto& digits = value["hex"];
    if (!digits.is_string()) throw std::runtime_error(where + ": \"hex\" must be a text of hex digits");
    const std::string& text = digits.get_ref<const std::string&>();
    if (text.size() % 2 != 0) throw std::runtime_error(where + ": \"hex\" has an odd number of digits");
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            throw std::runtime_error(where + ": \"hex\" has a character other than a hex digit at " +
                                     std::to_string(i + (high < 0 ? 0 : 1)));
        // "4F" gives 4 * 16 + 15 = 79.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// A JSON string is kept as its UTF-8 bytes, without the code page conversion that titles and
// string lists get. An object whose sole key is "hex" becomes raw bytes; anything else, including
// an object with "hex" and further keys, is stored as serialized JSON text.
std::string ResourceContent(const nlohmann::json& value, const std::string& where) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object() && value.size() == 1 && value.contains("hex")) return HexBytes(value, where);
    return value.dump();
}

const nlohmann::json& Member(const nlohmann::json& doc, const char* key) {
    // Static, so the returned reference outlives the call; a missing section then reads as an
    // empty object and the loops over it run zero times.
    static const nlohmann::json none = nlohmann::json::object();
    auto it = doc.find(key);
    return it == doc.end() ? none : *it;
}

// Adds to the module rather than replacing it, so several documents can fill one module. Texts of
// a repeated string list id are appended, while a repeated dialog, icon, image, file or folder id
// takes the later value.
void ParseDocument(const nlohmann::json& doc, const std::string& origin, ResourceModule& module) {
    if (!doc.is_object()) throw std::runtime_error(origin + ": a resource document is a JSON object");
    try {
        for (const auto& [key, list] : Member(doc, "stringLists").items()) {
            auto& texts = module.stringLists[IdOf(key, origin, "stringLists")];
            for (const auto& text : list)
                texts.push_back(To8Bit(text.get<std::string>()));
        }
        for (const auto& [key, dialog] : Member(doc, "dialogs").items()) {
            DialogDef def;
            def.id = IdOf(key, origin, "dialogs");
            const std::string where = origin + ": dialog " + key;
            def.kind = dialog.value("kind", std::string("modal"));
            def.title = To8Bit(dialog.value("title", std::string()));
            def.width = dialog.value("width", 0);
            def.height = dialog.value("height", 0);
            // Items are numbered from 1 in error messages.
            int number = 1;
            for (const auto& item : Member(dialog, "items"))
                def.items.push_back(ReadItem(item, where + " item " + std::to_string(number++)));
            module.dialogs[def.id] = def;
        }
        for (const char* kind : {"icons", "images", "files", "folders"}) {
            for (const auto& [key, value] : Member(doc, kind).items()) {
                const GSResID id = IdOf(key, origin, kind);
                const std::string text = ResourceContent(value, origin + ": " + kind + " " + key);
                std::string k = kind;
                auto& target = k == "icons"    ? module.icons
                               : k == "images" ? module.images
                               : k == "files"  ? module.files
                                               : module.folders;
                target[id] = text;
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // Only json exceptions are wrapped here. The runtime_errors thrown by the helpers already
        // carry the origin and pass through unchanged.
        throw std::runtime_error(origin + ": " + e.what());
    }
}

// A source is one resource document or an array of them.
ResourceModule Parse(const std::string& source, const std::string& origin) {
    ResourceModule module;
    module.origin = origin;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(source);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(origin + ": " + e.what());
    }
    if (doc.is_array()) {
        // Parts are merged in array order, which decides which definition of a repeated id wins.
        for (const auto& part : doc)
            ParseDocument(part, origin, module);
    } else {
        ParseDocument(doc, origin, module);
    }
    return module;
}

} // namespace

GSResModule RegisterResourceModule(const std::string& source, const std::string& origin) {
    // Parsing comes first: if it throws, no id has been used up and the registry is unchanged.
    ResourceModule module = Parse(source, origin);
    const GSResModule id = NextModule()++;
    Modules()[id] = std::move(module);
    return id;
}

void UnregisterResourceModule(GSResModule module) {
    // Ends the life of the module, so pointers obtained from FindResourceModule for it dangle
    // afterwards. An unknown id is ignored.
    Modules().erase(module);
}

// The pointer leads into the registry. Registering or removing other modules does not move it,
// since map nodes stay in place.
const ResourceModule* FindResourceModule(GSResModule module) {
    auto it = Modules().find(module);
    return it == Modules().end() ? nullptr : &it->second;
}

namespace {

// The member pointer selects which id-to-content map of the module is searched, so files and
// folders share one lookup. The content is returned as a copy that survives unregistering, and
// nullopt stands for a missing module as well as a missing id, which keeps empty content
// distinguishable.
std::optional<std::string> Lookup(GSResModule module, GSResID id,
                                  std::map<GSResID, std::string> ResourceModule::*kind) {
    const ResourceModule* found = FindResourceModule(module);
    if (found == nullptr) return std::nullopt;
    auto it = (found->*kind).find(id);
    if (it == (found->*kind).end()) return std::nullopt;
    return it->second;
}

} // namespace

std::optional<std::string> ResourceFile(GSResModule module, GSResID id) {
    return Lookup(module, id, &ResourceModule::files);
}

std::optional<std::string> ResourceFolder(GSResModule module, GSResID id) {
    return Lookup(module, id, &ResourceModule::folders);
}

} // namespace standin

namespace {

// Both RSGetIndString forms come through here, so they share one fault name and one use count. The
// result points into the module and has to be copied before that module goes away.
const std::string* FindString(GSResID listId, Int32 index, GSResModule module) {
    if (standin::ShouldFail("RSGetIndString") != 0) return nullptr;
    const standin::ResourceModule* found = standin::FindResourceModule(module);
    if (found == nullptr) return nullptr;
    auto list = found->stringLists.find(listId);
    // Indices start at 1: a list of three texts accepts 1 to 3, and index 1 reads element 0.
    // Testing for less than 1 first keeps a negative index from becoming a huge size_t.
    if (list == found->stringLists.end() || index < 1 || static_cast<size_t>(index) > list->second.size())
        return nullptr;
    return &list->second[static_cast<size_t>(index - 1)];
}

} // namespace

bool RSGetIndString_ParamAdapter(char* buffer, size_t bufferSize, GSResID listId, Int32 index,
                                 GSResModule module) {
    const std::string* text = FindString(listId, index, module);
    // On failure the buffer is left untouched, so the caller has to look at the result before
    // reading it.
    if (text == nullptr) return false;
    CHCopyC(text->c_str(), buffer, bufferSize);
    return true;
}

bool RSGetIndString(GS::UniString* text, GSResID listId, Int32 index, GSResModule module) {
    const std::string* found = FindString(listId, index, module);
    if (found == nullptr) return false;
    // A null text turns the call into a check that the string exists.
    if (text != nullptr) *text = GS::UniString(found->c_str());
    return true;
}
