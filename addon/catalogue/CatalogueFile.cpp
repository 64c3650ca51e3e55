// The catalogue file: located beside the add-on and read whole into memory.
#include "AddOnFiles.hpp"
#include "CatalogueReader.hpp"

namespace {

// The file's bytes in a new handle, or the failing call's code.
GSErrCode ReadWholeFile(const IO::Location& location, GSHandle* content, GSSize* length) {
    IO::File file(location);
    GSErrCode err = file.Open(IO::File::ReadMode);
    if (err != NoError) return err;
    UInt64 fileLength = 0;
    err = file.GetDataLength(&fileLength);
    if (err == NoError) {
        *content = BMAllocateHandle(static_cast<GSSize>(fileLength), 0);
        if (*content == nullptr) err = APIERR_MEMFULL;
    }
    if (err == NoError) err = file.ReadBin(**content, static_cast<GSSize>(fileLength), length);
    file.Close();
    if (err != NoError) BMKillHandle(content);
    return err;
}

} // namespace

GSErrCode ReadCatalogueFile(const IO::Location& location) {
    ClearCatalogue();
    GSHandle content = nullptr;
    GSSize length = 0;
    const GSErrCode err = ReadWholeFile(location, &content, &length);
    if (err != NoError) return err;
    ReadCatalogueText(*content, length);
    BMKillHandle(&content);
    return NoError;
}

void ReadIniFile() {
    IO::Location location = addOnFolder;
    location.AppendToLocal(IO::Name("Vardel.ini"));
    ReadCatalogueFile(location);
}
