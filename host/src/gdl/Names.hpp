// What the parser needs to know of the name tables: which names are
// functions and which are commands.
#pragma once

#include <string>

namespace gdl {

bool IsFunctionName(const std::string& upper);
bool IsCommandName(const std::string& upper);
// Commands whose first argument (a name) may stand without a comma after it.
bool TakesLeadingName(const std::string& upper);

} // namespace gdl
