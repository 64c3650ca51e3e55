// Object elements of a project file: a library part placed with its own
// parameter values. Angles in the file are degrees, in the host radians.
#include "ProjectParts.hpp"

#include <cmath>

namespace host {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Used in both directions: ReadObject multiplies by kPi / 180 on the way in and Degrees divides it
// out again on the way out.
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kGuidTextLength = 38;
// One less than the host's fixed buffer, which leaves room for the terminating null. A name's
// length is counted in UTF-8 bytes, a text's in UTF-16 units.
constexpr size_t kMaxNameLength = sizeof(API_AddParType::name) - 1;
constexpr size_t kMaxTextLength = sizeof(API_AddParType::uStr) / sizeof(char16_t) - 1;

// The GUID is parsed only to prove that it is one; the text itself is returned as written and kept
// in the record.
std::string ReadPartGuid(const JsonInput& value) {
    const std::string text = value.Text();
    GS::Guid guid;
    // The length test comes first, so front() and back() are never called on an empty string.
    if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}' ||
        !GS::Guid::FromString(text, &guid))
        value.Fail("expected a library part's main GUID in braces");
    return text;
}

// The limit is checked after the conversion to UTF-16, because the host's buffer holds char16_t
// units. A character that needs a surrogate pair counts as two.
std::u16string ReadText(const JsonInput& value) {
    std::u16string text = GS::UniString::FromUtf8(value.Text()).Chars();
    if (text.size() > kMaxTextLength)
        value.Fail("expected a text of at most " + std::to_string(kMaxTextLength) + " characters");
    return text;
}

// Rows of equal length, all numbers or all texts.
void ReadArrayValue(const JsonInput& value, Parameter& parameter) {
    // Cells are stored flat, row after row, in either reals or texts. ParameterToJson relies on
    // this order to find a cell again.
    const std::vector<JsonInput> rows = value.Items();
    if (rows.empty()) value.Fail("expected at least one row");
    parameter.isArray = true;
    parameter.dim1 = static_cast<Int32>(rows.size());
    // -1 means that no row has been seen yet. The first row sets the width and later rows must
    // match it.
    parameter.dim2 = -1;
    for (const JsonInput& row : rows) {
        const std::vector<JsonInput> cells = row.Items();
        if (parameter.dim2 < 0) parameter.dim2 = static_cast<Int32>(cells.size());
        if (cells.size() != static_cast<size_t>(parameter.dim2)) row.Fail("rows differ in length");
        for (const JsonInput& cell : cells) {
            // Both lists are empty only at the very first cell, so that cell alone decides the
            // type of the whole array.
            if (parameter.reals.empty() && parameter.texts.empty())
                parameter.type = cell.IsText() ? APIParT_CString : APIParT_RealNum;
            if (parameter.type == APIParT_CString) {
                if (!cell.IsText()) cell.Fail("expected a text like the array's first value");
                parameter.texts.push_back(ReadText(cell));
            } else {
                parameter.reals.push_back(cell.Number());
            }
        }
    }
}

// The JSON kind of the value picks the parameter's type: array, text, boolean, and whatever is
// left must be a number. For a plain number the type stays as Parameter initializes it.
Parameter ReadParameterValue(const std::string& name, const JsonInput& value) {
    // The name is a JSON key without an input of its own, so a bad name is reported at its value.
    if (name.empty() || name.size() > kMaxNameLength)
        value.Fail("a parameter name has 1 to " + std::to_string(kMaxNameLength) + " characters");
    Parameter parameter;
    parameter.name = name;
    if (value.IsArray()) {
        ReadArrayValue(value, parameter);
    } else if (value.IsText()) {
        parameter.type = APIParT_CString;
        parameter.text = ReadText(value);
    } else if (value.IsBoolean()) {
        parameter.type = APIParT_Boolean;
        // The host keeps a boolean in the same field as a number, as 1.0 or 0.0.
        parameter.real = value.Boolean() ? 1.0 : 0.0;
    } else {
        parameter.real = value.Number();
    }
    return parameter;
}

std::vector<Parameter> ReadParams(const JsonInput& element) {
    std::vector<Parameter> values;
    if (!element.Has("params")) return values;
    for (const auto& [name, value] : element["params"].Members())
        values.push_back(ReadParameterValue(name, value));
    return values;
}

// Degrees as written, without the noise of the conversion to radians and back.
double Degrees(double radians) {
    // Rounds to nine decimals. An angle of 30 that comes back from radians as 30.000000000000004
    // is written as 30.
    return std::round(radians * 180.0 / kPi * 1e9) / 1e9;
}

// Scalars become a single JSON value and arrays a list of rows, the shape that ReadArrayValue
// takes apart.
OrderedJson ParameterToJson(const Parameter& p) {
    const auto text = [](const std::u16string& t) { return GS::UniString(t.c_str()).ToUtf8(); };
    if (!p.isArray) return p.type == APIParT_CString ? OrderedJson(text(p.text)) : OrderedJson(p.real);
    OrderedJson rows = OrderedJson::array();
    for (Int32 i = 0; i < p.dim1; ++i) {
        OrderedJson row = OrderedJson::array();
        for (Int32 j = 0; j < p.dim2; ++j) {
            // Inverse of the flat storage: in an array of 2 rows by 3 columns, row 1 and column 2
            // (from 0) give k = 1 * 3 + 2 = 5, the last cell.
            const size_t k = static_cast<size_t>(i) * static_cast<size_t>(p.dim2) + static_cast<size_t>(j);
            if (p.type == APIParT_CString)
                row.push_back(k < p.texts.size() ? text(p.texts[k]) : std::string());
            else
                row.push_back(k < p.reals.size() ? p.reals[k] : 0.0);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// The object waits for its part (libInd 0): the project's libraries are
// loaded after its file, and ResolveObjectParts gives it the part's index,
// size and defaults then.
void ReadObject(const JsonInput& element, const Project& /*project*/, ElementRecord& record) {
    element.ExpectOnly(
        ElementKeys({"libpart", "position", "level", "angle", "mirrored", "a", "b", "params"}));
    API_ObjectType& object = record.element.object;
    record.libPartGuid = ReadPartGuid(element["libpart"]);
    object.libInd = 0;
    object.pos = element["position"].PlanPoint();
    object.level = element.Coordinate("level", 0.0);
    object.angle = element.Number("angle", 0.0) * kPi / 180.0;
    object.reflected = element.Boolean("mirrored", false);
    // One of the two sizes is enough to set the flag. With only "a": 2 the ratios read here are 2
    // and 1, and the flag is true.
    object.useXYFixSize = element.Has("a") || element.Has("b");
    object.xRatio = element.Coordinate("a", 1.0);
    object.yRatio = element.Coordinate("b", 1.0);
    record.params = ReadParams(element);
}

void WriteObject(const ElementRecord& record, const Project& project, OrderedJson& element) {
    const API_ObjectType& object = record.element.object;
    // A part found in the project gives its main GUID. Without one, the GUID read from the file is
    // written back, so an object whose part was never found keeps its reference.
    const LibPartRecord* part = project.LibPartAt(object.libInd);
    element["libpart"] = part != nullptr ? MainGuidText(part->uniqueId) : record.libPartGuid;
    element["position"] = PlanPointToJson(object.pos);
    element["level"] = object.level;
    element["angle"] = Degrees(object.angle);
    element["mirrored"] = object.reflected;
    element["a"] = object.xRatio;
    element["b"] = object.yRatio;
    OrderedJson params = OrderedJson::object();
    // Title entries only head a group in the parameter list and carry no value, so they are left
    // out.
    for (const Parameter& p : record.params)
        if (p.type != APIParT_Title) params[p.name] = ParameterToJson(p);
    element["params"] = params;
}

} // namespace host
