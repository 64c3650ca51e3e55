/*
 * Reads typed values out of a parsed JSON document while tracking where each one stands. Stepping
 * to a member or element makes a new JsonInput with a longer path, and the typed getters check the
 * value and pass any mismatch to Fail, which throws with file and path. The keyed getters build on
 * Has, operator[] and the plain getters. The JSON values are held by reference, so the document
 * must outlive every JsonInput made from it.
 */
#include "JsonInput.hpp"

#include "JsonDocument.hpp"

#include <cmath>

namespace host {

JsonInput::JsonInput(const nlohmann::json& value, std::string file, std::string path)
    : value(value), file(std::move(file)), path(std::move(path)) {}

void JsonInput::Fail(const std::string& what) const {
    // The root has an empty path and is shown as "/".
    throw ProjectError(file + ": " + (path.empty() ? "/" : path) + ": " + what);
}

bool JsonInput::Has(const char* key) const {
    // False for a value that isn't an object, so the keyed getters then return their fallback
    // instead of failing.
    return value.is_object() && value.contains(key);
}

JsonInput JsonInput::operator[](const char* key) const {
    if (!value.is_object()) Fail("expected an object");
    auto it = value.find(key);
    // Reported at the object's own place, as the missing member has none.
    if (it == value.end()) Fail(std::string("missing \"") + key + "\"");
    return JsonInput(*it, file, path + "/" + PointerToken(key));
}

void JsonInput::ExpectOnly(const std::vector<std::string>& keys) const {
    if (!value.is_object()) Fail("expected an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (const std::string& key : keys)
            known = known || it.key() == key;
        // Fails through the member's own JsonInput, so the message names the path of the unknown
        // member and not that of the object.
        if (!known)
            JsonInput(*it, file, path + "/" + PointerToken(it.key()))
                .Fail("unknown member \"" + it.key() + "\"");
    }
}

std::vector<JsonInput> JsonInput::Items() const {
    if (!value.is_array()) Fail("expected an array");
    std::vector<JsonInput> items;
    // The index becomes the path step, so the third element of "/elements" reports as
    // "/elements/2".
    for (size_t i = 0; i < value.size(); ++i)
        items.emplace_back(value[i], file, path + "/" + std::to_string(i));
    return items;
}

std::vector<std::pair<std::string, JsonInput>> JsonInput::Members() const {
    if (!value.is_object()) Fail("expected an object");
    std::vector<std::pair<std::string, JsonInput>> members;
    for (auto it = value.begin(); it != value.end(); ++it)
        members.emplace_back(it.key(), JsonInput(*it, file, path + "/" + PointerToken(it.key())));
    return members;
}

double JsonInput::Number() const {
    if (!value.is_number()) Fail("expected a number");
    const double number = value.get<double>();
    // A text read by ParseDocument can't hold such a number; this covers a json value made in
    // another way.
    if (!std::isfinite(number)) Fail("expected a finite number");
    return number;
}

double JsonInput::Coordinate() const {
    const double number = Number();
    // The limit itself is allowed: 1e7 passes.
    if (std::fabs(number) > kMaxCoordinate)
        Fail("expected a number from -10000000 to 10000000, within any building's extent");
    return number;
}

Int32 JsonInput::Integer(Int32 min, Int32 max) const {
    // Goes by how the number was written: 3.0 is stored as floating point and refused.
    if (!value.is_number_integer()) Fail("expected an integer");
    // Taken as signed, a large unsigned number would wrap (2^64 - 1 to -1).
    const bool fits = !value.is_number_unsigned() ||
                      (max >= 0 && value.get<unsigned long long>() <= static_cast<unsigned long long>(max));
    // The signed reads happen only once fits holds. With a range of 1 to 10, 0 passes the first
    // test and fails here on min; a negative max refuses every value stored as unsigned.
    const bool inRange = fits && value.get<long long>() >= min && value.get<long long>() <= max;
    if (!inRange) Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<Int32>(value.get<long long>());
}

bool JsonInput::Boolean() const {
    if (!value.is_boolean()) Fail("expected true or false");
    return value.get<bool>();
}

std::string JsonInput::Text() const {
    if (!value.is_string()) Fail("expected a text");
    return value.get<std::string>();
}

double JsonInput::Number(const char* key, double fallback) const {
    // The fallback replaces only a missing member and isn't checked itself. A member that is
    // present with the wrong type, null included, still fails; the other keyed getters work the
    // same way.
    return Has(key) ? (*this)[key].Number() : fallback;
}

double JsonInput::Coordinate(const char* key, double fallback) const {
    return Has(key) ? (*this)[key].Coordinate() : fallback;
}

Int32 JsonInput::Integer(const char* key, Int32 min, Int32 max, Int32 fallback) const {
    return Has(key) ? (*this)[key].Integer(min, max) : fallback;
}

bool JsonInput::Boolean(const char* key, bool fallback) const {
    return Has(key) ? (*this)[key].Boolean() : fallback;
}

std::string JsonInput::Text(const char* key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].Text() : fallback;
}

API_Coord JsonInput::PlanPoint() const {
    const std::vector<JsonInput> items = Items();
    // A wrong count is reported at the array's place, a bad coordinate at its element's, such as
    // "/origin/1".
    if (items.size() != 2) Fail("expected a plan point [x, y]");
    return API_Coord{items[0].Coordinate(), items[1].Coordinate()};
}

API_Coord3D JsonInput::Point() const {
    const std::vector<JsonInput> items = Items();
    if (items.size() != 3) Fail("expected a point [x, y, z]");
    // Braces evaluate from left to right, so the first bad coordinate is the one reported.
    return API_Coord3D{items[0].Coordinate(), items[1].Coordinate(), items[2].Coordinate()};
}

} // namespace host
