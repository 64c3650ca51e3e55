/*
 * Turns JSON text into a document in two passes. The first runs DocumentCheck over the parser's
 * events, keeping a stack of the open objects and arrays, and stops at the first repeated member
 * or fault. Only a text that passes is parsed again into the returned tree. Failures of either
 * kind leave as a ProjectError that starts with the file name.
 */
#include "JsonDocument.hpp"

#include "JsonInput.hpp"

#include <algorithm>
#include <set>
#include <vector>

namespace host {

namespace {

using Json = nlohmann::json;

// "line L, column C" of the byte (from 1) at which the parser stopped.
std::string LineAndColumn(const std::string& text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < end; ++i) {
        column = text[i] == '\n' ? 1 : column + 1;
        if (text[i] == '\n') ++line;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its exception id and its place, which the
// error gives in the reader's form.
std::string ParserWords(const std::string& what) {
    std::string words = what;
    const size_t id = words.find("] ");
    if (words.rfind("[json.exception.", 0) == 0 && id != std::string::npos) words = words.substr(id + 2);
    if (words.rfind("parse error at line ", 0) == 0) {
        const size_t place = words.find(": ");
        if (place != std::string::npos) words = words.substr(place + 2);
    }
    return words;
}

// Walks the document once to find what the DOM parser would pass over or
// report without a place: the first repeated member and the first fault.
class DocumentCheck : public nlohmann::json_sax<Json> {
public:
    explicit DocumentCheck(PlaceStyle style) : style(style) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }

    bool start_object(std::size_t) override {
        // Counts the new object in the enclosing array before its own level is pushed; afterwards
        // the array is no longer on top.
        Value();
        levels.push_back(Level{true});
        return true;
    }
    bool key(string_t& name) override {
        Level& level = levels.back();
        // Set before the duplicate test, because Place reads the key from the level.
        level.key = name;
        if (level.keys.insert(name).second) return true;
        isRepeated = true;
        repeated = name;
        repeatedPlace = Place();
        // Returning false stops the parser without a parse_error call, so broken stays empty in
        // this case.
        return false;
    }
    bool end_object() override {
        levels.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Value();
        levels.push_back(Level{false});
        return true;
    }
    bool end_array() override {
        levels.pop_back();
        return true;
    }
    // Also called for a number too large for a double, which the parser reports as out of range.
    bool parse_error(std::size_t position, const std::string&, const Json::exception& error) override {
        brokenAt = position;
        broken = ParserWords(error.what());
        return false;
    }

    std::string broken; // what the parser found wrong, at brokenAt
    size_t brokenAt = 0;
    bool isRepeated = false;
    std::string repeated; // the member given twice, at repeatedPlace
    std::string repeatedPlace;

private:
    // One open object or array. Objects use keys and key, arrays use items, the count of elements
    // begun so far.
    struct Level {
        bool object;
        std::set<std::string> keys = {};
        std::string key = {};
        size_t items = 0;
    };

    bool Value() {
        if (!levels.empty() && !levels.back().object) ++levels.back().items;
        return true;
    }

    // Joins one step per open level. In {"parts": [{}, {"b": 1, "b": 2}]} the array has counted 2
    // items at the second "b", giving "/parts/1/b" or "parts[1].b". It is called only from key(),
    // so every array on the stack has counted at least one item and items - 1 can't wrap.
    std::string Place() const {
        std::string place;
        for (const Level& level : levels) {
            if (style == PlaceStyle::Pointer)
                place += "/" + (level.object ? PointerToken(level.key) : std::to_string(level.items - 1));
            else if (level.object)
                place += (place.empty() ? "" : ".") + level.key;
            else
                place += "[" + std::to_string(level.items - 1) + "]";
        }
        return place;
    }

    PlaceStyle style;
    std::vector<Level> levels;
};

} // namespace

// Escapes in a single pass, so the "~" written for a slash is not escaped again: "a~/b" becomes
// "a~0~1b".
std::string PointerToken(const std::string& key) {
    std::string token;
    for (char c : key) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

Json ParseDocument(const std::string& text, const std::string& file, PlaceStyle style) {
    DocumentCheck check(style);
    if (!Json::sax_parse(text, &check)) {
        // Tested first, since a repeated member has its own place and leaves brokenAt at 0.
        if (check.isRepeated)
            throw ProjectError(file + ": " + check.repeatedPlace + ": the member \"" + check.repeated +
                               "\" is given twice");
        throw ProjectError(file + ": " + LineAndColumn(text, check.brokenAt) + ": not JSON: " + check.broken);
    }
    // Any parser exception left in the second pass is turned into a ProjectError too, so callers
    // need to catch only that type.
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw ProjectError(file + ": not JSON: " + ParserWords(e.what()));
    }
}

} // namespace host
