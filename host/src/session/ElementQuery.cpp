/*
 * Turns a step's reference into one element record of the project. An id is looked up directly;
 * without one, each element's main GUID is compared first and then its parameters, and the search
 * must end with a single match. GUID texts are put in upper case on both sides before they are
 * compared, so letter case never decides.
 */
#include "ElementQuery.hpp"

#include <cctype>
#include <cmath>

namespace session {

namespace {

// A GUID with its braces and hyphens: 2 + 32 + 4 characters. Library part ids are cut to this
// length, so whatever follows the first GUID plays no part in a comparison.
constexpr size_t kMainGuidLength = 38;
constexpr double kNumberTolerance = 1e-9;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Utf8(const std::u16string& text) {
    return GS::UniString(text).ToUtf8();
}

// The parameter's type picks the alternative that the cell must hold: a number given for a text
// parameter, or a text for a numeric one, is a mismatch and not an error.
bool CellMatches(const host::Parameter& param, size_t at, const std::variant<double, std::string>& cell) {
    if (param.type == APIParT_CString) {
        const std::string* text = std::get_if<std::string>(&cell);
        return text != nullptr && at < param.texts.size() && Utf8(param.texts[at]) == *text;
    }
    const double* number = std::get_if<double>(&cell);
    return number != nullptr && at < param.reals.size() &&
           std::fabs(param.reals[at] - *number) <= kNumberTolerance;
}

bool ScalarMatches(const host::Parameter& param, const std::variant<double, std::string>& scalar) {
    if (param.type == APIParT_CString) {
        const std::string* text = std::get_if<std::string>(&scalar);
        return text != nullptr && Utf8(param.text) == *text;
    }
    const double* number = std::get_if<double>(&scalar);
    return number != nullptr && std::fabs(param.real - *number) <= kNumberTolerance;
}

const host::Parameter* FindParam(const host::ElementRecord& record, const std::string& name) {
    for (const host::Parameter& param : record.params)
        if (param.name == name) return &param;
    return nullptr;
}

// Each named parameter must exist and match. A reference without parameters accepts any record,
// which leaves the choice to the GUID alone.
bool MatchesQuery(const host::ElementRecord& record, const ElementRef& ref) {
    for (const auto& [name, value] : ref.params) {
        const host::Parameter* param = FindParam(record, name);
        if (param == nullptr || !ParamMatches(*param, value)) return false;
    }
    return true;
}

std::string Describe(const ElementRef& ref) {
    return "the query {\"libpart\": \"" + ref.libpart + "\"" +
           (ref.params.empty() ? "" : ", \"params\": ...") + "}";
}

} // namespace

bool ParamMatches(const host::Parameter& param, const ParamValue& value) {
    // The shapes must agree first: a scalar never matches an array, not even one of a single cell.
    if (!value.isArray) return !param.isArray && ScalarMatches(param, value.scalar);
    if (!param.isArray || static_cast<size_t>(param.dim1) != value.rows.size()) return false;
    for (size_t r = 0; r < value.rows.size(); ++r) {
        if (static_cast<size_t>(param.dim2) != value.rows[r].size()) return false;
        // Cells are stored row by row: in a 2 by 3 array, row 1 and column 2 give index 1 * 3 + 2
        // = 5.
        for (size_t c = 0; c < value.rows[r].size(); ++c)
            if (!CellMatches(param, r * value.rows[r].size() + c, value.rows[r][c])) return false;
    }
    return true;
}

std::string MainGuidOf(const host::Project& project, const host::ElementRecord& record) {
    if (record.element.header.typeID != API_ObjectID) return std::string();
    // The GUID kept on the record wins over the library index, which is consulted only when the
    // record has none.
    if (!record.libPartGuid.empty()) return Upper(record.libPartGuid.substr(0, kMainGuidLength));
    const Int32 index = record.element.object.libInd;
    // Library indices count from 1, so index 1 is libParts[0]; 0 and indices past the end give an
    // empty text.
    if (index < 1 || static_cast<size_t>(index) > project.libParts.size()) return std::string();
    return Upper(project.libParts[static_cast<size_t>(index - 1)].uniqueId.substr(0, kMainGuidLength));
}

Int32 FindLibPartByMainGuid(const host::Project& project, const std::string& mainGuid) {
    const std::string wanted = Upper(mainGuid);
    for (size_t i = 0; i < project.libParts.size(); ++i)
        if (Upper(project.libParts[i].uniqueId.substr(0, kMainGuidLength)) == wanted)
            return static_cast<Int32>(i + 1);
    return 0;
}

host::ElementRecord& FindElement(host::Project& project, const ElementRef& ref, const std::string& place) {
    // An id settles the matter alone: libpart and params are then not looked at.
    if (!ref.id.empty()) {
        host::ElementRecord* record = project.FindBySessionId(ref.id);
        if (record == nullptr) throw SessionError(place + ": the project has no element \"" + ref.id + "\"");
        return *record;
    }
    const std::string wanted = Upper(ref.libpart);
    // All matches are gathered instead of stopping at the first, so that an ambiguous query fails
    // and the error can give the count.
    std::vector<host::ElementRecord*> matches;
    for (host::ElementRecord& record : project.elements)
        if (MainGuidOf(project, record) == wanted && MatchesQuery(record, ref)) matches.push_back(&record);
    if (matches.size() == 1) return *matches.front();
    throw SessionError(place + ": " + Describe(ref) + " matches " + std::to_string(matches.size()) +
                       " elements, not exactly one");
}

} // namespace session
