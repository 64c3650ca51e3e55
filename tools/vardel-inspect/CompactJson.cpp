/*
 * Writes a JSON value recursively: what fits in the width, and any scalar or empty container,
 * stays as its one-line dump, and the rest puts one member on a line, one space deeper per level.
 */
#include "CompactJson.hpp"

namespace inspect {

namespace {

void Write(const nlohmann::ordered_json& value, size_t indent, size_t width, std::string& out) {
    std::string oneLine = value.dump();
    // The key before a value and the comma after it aren't counted, so a line can run past the
    // width.
    if (!value.is_structured() || value.empty() || indent + oneLine.size() <= width) {
        out += oneLine;
        return;
    }
    const std::string inner(indent + 1, ' ');
    const bool array = value.is_array();
    out += array ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        if (!array) out += nlohmann::ordered_json(it.key()).dump() + ": ";
        Write(*it, indent + 1, width, out);
    }
    out += "\n" + std::string(indent, ' ') + (array ? "]" : "}");
}

} // namespace

std::string CompactJson(const nlohmann::ordered_json& value, size_t width) {
    std::string out;
    Write(value, 0, width, out);
    return out;
}

} // namespace inspect
