/*
 * Settles on one folder for the life of an object: a given folder is only checked and kept, while
 * a fresh one is filled with copies and deleted by the destructor, with the temporary flag telling
 * the two cases apart.
 */
#include "AddOnFolder.hpp"

#include "Session.hpp"

#include <cstdlib>
#include <system_error>

namespace session {

namespace {

constexpr const char* kAddOnFiles[] = {"Vardel.ini", "VardelTmp.lib"};

std::filesystem::path MakeTemporaryFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vardel-addon-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in pattern itself, so the text returned below
    // names the folder it made.
    if (error || mkdtemp(pattern.data()) == nullptr)
        throw SessionError("can't make a temporary folder for the add-on");
    return pattern;
}

} // namespace

AddOnFolder::AddOnFolder(const std::optional<std::string>& given, const std::string& samplesFolder) {
    if (given) {
        path = *given;
        if (!std::filesystem::is_directory(path)) throw SessionError(*given + ": no such add-on folder");
        return;
    }
    path = MakeTemporaryFolder();
    temporary = true;
    for (const char* name : kAddOnFiles) {
        std::error_code error;
        std::filesystem::copy_file(std::filesystem::path(samplesFolder) / name, path / name, error);
        if (error) {
            // A constructor that throws gets no destructor call, so the partly filled folder has
            // to go here.
            std::filesystem::remove_all(path, error);
            throw SessionError("can't copy " + (std::filesystem::path(samplesFolder) / name).string() +
                               " into the add-on folder");
        }
    }
}

AddOnFolder::~AddOnFolder() {
    if (!temporary) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

} // namespace session
