// Small parts and parameter lists for the runtime's tests.
#pragma once

#include "GdlRuntime.hpp"

#include <string>
#include <vector>

namespace gdltest {

host::Parameter Number(const std::string& name, double value, API_AddParID type = APIParT_RealNum);
host::Parameter Text(const std::string& name, const std::string& value);
host::Parameter Numbers(const std::string& name, int rows, int columns, std::vector<double> values,
                        API_AddParID type = APIParT_RealNum);

// A part with these scripts (master, and one other).
host::LibPartRecord Part(const std::string& master, const std::string& twoD = {},
                         const std::string& threeD = {}, const std::string& parameter = {},
                         const std::string& interface = {});

// The edge definer as the add-on carries it, scripts included.
host::LibPartRecord EdgeDefiner();

// A script that fails at a line with a message that holds this text.
struct ErrorCase {
    const char* script;
    int line;
    const char* message;
};

// The 2D script's PRINT messages, or the error as text.
std::vector<std::string> Printed(const std::string& twoD, const std::vector<host::Parameter>& params = {},
                                 const gdl::Globals& globals = {});

} // namespace gdltest
