/*
 * Builds what the runtime tests run: parameters and library parts made in memory, and the edge
 * definer put together from its files in the source tree. Part and EdgeDefiner both fill the
 * script list in the order master, 2D, 3D, parameter, interface, and that order must stay the same
 * in both. Printed wraps a 2D script in such a part, runs it and reduces the result to a list of
 * strings.
 */
#include "GdlTestSupport.hpp"

#include "LibraryFile.hpp"
#include "Values.hpp"

#include <fstream>
#include <sstream>

namespace gdltest {

host::Parameter Number(const std::string& name, double value, API_AddParID type) {
    host::Parameter p;
    p.name = name;
    p.type = type;
    p.real = value;
    return p;
}

host::Parameter Text(const std::string& name, const std::string& value) {
    host::Parameter p;
    p.name = name;
    p.type = APIParT_CString;
    p.text = gdl::ToUtf16(value);
    return p;
}

// The values lie row by row: in a 2 by 2 array, element [2][1] is the third number. Nothing checks
// that there are rows * columns of them.
host::Parameter Numbers(const std::string& name, int rows, int columns, std::vector<double> values,
                        API_AddParID type) {
    host::Parameter p;
    p.name = name;
    p.type = type;
    p.isArray = true;
    p.dim1 = rows;
    p.dim2 = columns;
    p.reals = std::move(values);
    return p;
}

host::LibPartRecord Part(const std::string& master, const std::string& twoD, const std::string& threeD,
                         const std::string& parameter, const std::string& interface) {
    host::LibPartRecord part;
    part.name = "test part";
    part.scripts = {master, twoD, threeD, parameter, interface};
    return part;
}

namespace {

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// A description that doesn't parse, or holds no part, gives an empty record, so callers assert
// that there are parameters before they go on.
host::LibPartRecord EdgeDefiner() {
    const std::string folder = std::string(VARDEL_SOURCE_DIR) + "/addon/resources/libpart/roof_edge_status/";
    const std::string library = "{\"parts\": [" + ReadFile(folder + "part.json") + "]}";
    std::vector<host::LibPartRecord> parts;
    try {
        parts = host::ParseLibrary(library, "part.json");
    } catch (const std::exception&) {
        return {};
    }
    if (parts.empty()) return {};
    host::LibPartRecord part = parts.front();
    part.scripts = {ReadFile(folder + "master.gdl"), ReadFile(folder + "2d.gdl"), ReadFile(folder + "3d.gdl"),
                    ReadFile(folder + "parameter.gdl"), ReadFile(folder + "interface.gdl")};
    return part;
}

// On an error the messages printed before it are dropped and the error text is the only entry.
std::vector<std::string> Printed(const std::string& twoD, const std::vector<host::Parameter>& params,
                                 const gdl::Globals& globals) {
    const gdl::Drawing2D drawing = gdl::Run2D(Part("", twoD), params, globals);
    if (drawing.error) return {drawing.error->Text()};
    return drawing.messages;
}

} // namespace gdltest
