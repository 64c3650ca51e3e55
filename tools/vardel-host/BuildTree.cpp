/*
 * Builds paths as text without checking that they exist, one from the running executable's place
 * as Linux's /proc gives it, one from a folder compiled in.
 */
#include "BuildTree.hpp"

#include <filesystem>

namespace tools {

std::string AddOnPathForVersion(int hostVersion) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Two levels up: /b/bin/host gives /b. If the link can't be read, the working directory stands
    // in.
    const std::filesystem::path buildDir =
        error ? std::filesystem::path(".") : self.parent_path().parent_path();
    return (buildDir / "addon" / ("Vardel_" + std::to_string(hostVersion) + "_x64_int.so")).string();
}

} // namespace tools

namespace tools {

std::string SamplesFolder() {
    return std::string(VARDEL_SOURCE_DIR) + "/samples";
}

} // namespace tools
