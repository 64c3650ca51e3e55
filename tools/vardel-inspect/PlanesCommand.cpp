#include "Commands.hpp"

#include <iostream>

namespace inspect {

int RunPlanes(const std::string& /*projectPath*/, const std::vector<std::string>& /*selectIds*/) {
    std::cerr << "vardel-inspect: planes is not built yet\n";
    return 1;
}

} // namespace inspect
