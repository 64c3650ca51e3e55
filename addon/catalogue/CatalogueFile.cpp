// The catalogue file: located beside the add-on and read piece by piece, so
// that a huge file (or one that isn't a catalogue) never fills the memory.
#include "AddOnFiles.hpp"
#include "CatalogueReader.hpp"

namespace {

constexpr GSSize kPieceSize = 4096;

// The part of the file not read yet: no more than its length, which the
// host gave when the reading began.
struct FilePieces {
    IO::File* file;
    UInt64 left;
};

GSErrCode ReadPiece(void* source, char* buffer, GSSize size, GSSize* got) {
    FilePieces* pieces = static_cast<FilePieces*>(source);
    *got = 0;
    if (pieces->left == 0) return NoError;
    const GSSize count = pieces->left < static_cast<UInt64>(size) ? static_cast<GSSize>(pieces->left) : size;
    const GSErrCode err = pieces->file->ReadBin(buffer, count, got);
    if (err != NoError) return err;
    // A file that ends early (or a count out of range) ends the text.
    if (*got <= 0 || *got > count) {
        *got = 0;
        pieces->left = 0;
    } else {
        pieces->left -= static_cast<UInt64>(*got);
    }
    return NoError;
}

} // namespace

GSErrCode ReadCatalogueFile(const IO::Location& location) {
    ClearCatalogue();
    IO::File file(location);
    GSErrCode err = file.Open(IO::File::ReadMode);
    if (err != NoError) return err;
    UInt64 length = 0;
    err = file.GetDataLength(&length);
    GSHandle piece = nullptr;
    if (err == NoError) {
        piece = BMAllocateHandle(kPieceSize, 0);
        if (piece == nullptr) err = APIERR_MEMFULL;
    }
    if (err == NoError) {
        FilePieces pieces = {&file, length};
        err = ReadCatalogueFrom(ReadPiece, &pieces, *piece, kPieceSize);
    }
    file.Close();
    BMKillHandle(&piece);
    return err;
}

void ReadIniFile() {
    IO::Location location = addOnFolder;
    location.AppendToLocal(IO::Name("Vardel.ini"));
    ReadCatalogueFile(location);
}
