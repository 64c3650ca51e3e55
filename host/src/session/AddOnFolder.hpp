// The folder the add-on's own file is said to lie in: a fresh temporary one
// holding copies of the sample catalogue and library, or the session's own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace session {

class AddOnFolder {
public:
    // The given folder as it is, or a fresh one with "Vardel.ini" and
    // "VardelTmp.lib" copied from samplesFolder. Throws SessionError.
    AddOnFolder(const std::optional<std::string>& given, const std::string& samplesFolder);
    ~AddOnFolder();
    AddOnFolder(const AddOnFolder&) = delete;
    AddOnFolder& operator=(const AddOnFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    bool temporary = false;
};

} // namespace session
