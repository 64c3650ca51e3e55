/*
 * Unpacks the library from the add-on's resources in stages: fetch both resources, check the
 * length prefix, parse, and only then store the parts and update the project. Each refusal leaves
 * its reason in the add-on's state.
 */
#include "BuiltInLibrary.hpp"

#include "LibraryFile.hpp"
#include "Standin.hpp"

#include <stdexcept>

namespace host {

namespace {

GSErrCode Refuse(AddOnState& addOn, GSErrCode code, const std::string& why) {
    addOn.builtInLibraryError = why;
    return code;
}

// Starts at the highest byte: 05 01 00 00 gives 0x105, or 261. The caller must supply at least
// four bytes.
UInt32 LittleEndian32(const std::string& bytes) {
    UInt32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<UInt8>(bytes[static_cast<size_t>(i)]);
    return value;
}

} // namespace

GSErrCode RegisterBuiltInLibrary(Host& host) {
    AddOnState& addOn = host.addOn();
    const std::optional<std::string> fileName =
        standin::ResourceFolder(addOn.resModule, kBuiltInLibraryFolder);
    const std::optional<std::string> file = standin::ResourceFile(addOn.resModule, kBuiltInLibraryFile);
    if (!fileName || fileName->empty()) return Refuse(addOn, APIERR_NOLIB, "no folder resource 128");
    if (!file) return Refuse(addOn, APIERR_NOLIB, "no file resource 1");
    if (file->size() < 4) return Refuse(addOn, APIERR_BADPARS, "file resource 1 is shorter than its length");
    const UInt32 length = LittleEndian32(*file);
    // The size check above keeps this subtraction from wrapping. Bytes beyond the given length are
    // ignored.
    if (length > file->size() - 4)
        return Refuse(addOn, APIERR_BADPARS,
                      "file resource 1 gives the length " + std::to_string(length) + " but holds " +
                          std::to_string(file->size() - 4) + " bytes");
    // Parsed into a local list, so a malformed file leaves the earlier library in place.
    std::vector<LibPartRecord> parts;
    try {
        parts = ParseLibrary(file->substr(4, length), *fileName);
    } catch (const std::exception& e) {
        return Refuse(addOn, APIERR_BADPARS, e.what());
    }
    addOn.builtInLibrary = std::move(parts);
    addOn.builtInLibraryError.clear();
    // The parts must be in the project before its objects are matched to them.
    AddMissingParts(host.project(), addOn.builtInLibrary);
    ResolveObjectParts(host.project());
    return NoError;
}

} // namespace host
