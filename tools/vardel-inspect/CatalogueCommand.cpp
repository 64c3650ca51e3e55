#include "Commands.hpp"

#include <iostream>

namespace inspect {

int RunCatalogue(const std::string& /*catalogueFile*/) {
    std::cerr << "vardel-inspect: catalogue is not built yet\n";
    return 1;
}

} // namespace inspect
