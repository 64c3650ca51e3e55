// Reading a JSON document with the place of every value: a malformed value
// throws one ProjectError naming the file, the JSON path and what is wrong.
#pragma once

#include "ACAPinc.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace host {

class ProjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No building reaches this far from the origin, in metres: coordinates,
// levels and sizes beyond it are refused, so that nothing the add-on
// computes from them overflows.
constexpr double kMaxCoordinate = 1e7;

// One value of the document and its JSON pointer ("/elements/2/planes").
class JsonInput {
public:
    JsonInput(const nlohmann::json& value, std::string file, std::string path = "");

    const std::string& Path() const { return path; }
    [[noreturn]] void Fail(const std::string& what) const;

    bool Has(const char* key) const;
    bool IsBoolean() const { return value.is_boolean(); }
    bool IsText() const { return value.is_string(); }
    bool IsArray() const { return value.is_array(); }
    // A member; a missing one fails.
    JsonInput operator[](const char* key) const;
    // Fails when the object has a member outside the list.
    void ExpectOnly(const std::vector<std::string>& keys) const;
    std::vector<JsonInput> Items() const; // the elements of an array
    // The members of an object with their keys, in key order.
    std::vector<std::pair<std::string, JsonInput>> Members() const;

    double Number() const;     // finite
    double Coordinate() const; // within kMaxCoordinate
    Int32 Integer(Int32 min, Int32 max) const;
    bool Boolean() const;
    std::string Text() const;

    // Members with a fallback when missing.
    double Number(const char* key, double fallback) const;
    double Coordinate(const char* key, double fallback) const;
    Int32 Integer(const char* key, Int32 min, Int32 max, Int32 fallback) const;
    bool Boolean(const char* key, bool fallback) const;
    std::string Text(const char* key, const std::string& fallback) const;

    // [x, y] and [x, y, z], coordinates each.
    API_Coord PlanPoint() const;
    API_Coord3D Point() const;

private:
    const nlohmann::json& value;
    std::string file;
    std::string path;
};

} // namespace host
