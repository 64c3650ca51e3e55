// File locations as paths, and files opened for reading.
#include "IO.hpp"
#include "APIdefs_Base.h"
#include "Standin.hpp"

#include <cerrno>

#include <sys/stat.h>

namespace IO {

namespace {

// Collapses runs of slashes and drops trailing ones but keeps a lone root: "//a///b/" becomes
// "/a/b" and "///" becomes "/". Dot segments stay as they are.
std::string Normalized(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

} // namespace

GSErrCode Location::DeleteLastLocalName() {
    const std::string normal = Normalized(path);
    const size_t slash = normal.find_last_of('/');
    if (slash == std::string::npos) {
        // A single relative name leaves an empty path behind, but a path that is already empty has
        // nothing to delete.
        if (normal.empty()) return APIERR_BADNAME;
        path.clear();
    } else {
        // "/a/b" becomes "/a" and "/a" becomes "/". The root itself stays "/" and still reports
        // success.
        path = slash == 0 ? "/" : normal.substr(0, slash);
    }
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name) {
    const std::string& local = name.ToString();
    // The name must be exactly one path component, since a slash or dots would lead to another
    // folder. A refused name leaves the path unchanged.
    if (local.empty() || local.find('/') != std::string::npos || local == "." || local == "..")
        return APIERR_BADNAME;
    // No slash is put before the first name of an empty path, which would turn a relative location
    // into a rooted one.
    if (!path.empty() && path.back() != '/') path += '/';
    path += local;
    return NoError;
}

bool Location::operator==(const Location& other) const {
    return Normalized(path) == Normalized(other.path);
}

File::~File() {
    Close();
}

// The C library opens a folder for reading, but a host's file is never one:
// its length would read as 8 EiB.
GSErrCode File::Open(OpenMode /*mode*/) {
    if (GSErrCode fault = standin::ShouldFail("IO::File::Open")) return fault;
    // A scripted fault returns before this, leaving a file that was already open as it was.
    Close();
    // Cleared first so that a stale errno is not reported as the reason when fopen fails without
    // setting one.
    errno = 0;
    handle = std::fopen(location.ToPath().c_str(), "rb");
    if (handle == nullptr) return errno != 0 ? errno : APIERR_GENERAL;
    struct stat status {};
    if (fstat(fileno(handle), &status) == 0 && S_ISDIR(status.st_mode)) {
        Close();
        return EISDIR;
    }
    return NoError;
}

GSErrCode File::GetDataLength(UInt64* length) const {
    if (GSErrCode fault = standin::ShouldFail("IO::File::GetDataLength")) return fault;
    if (handle == nullptr || length == nullptr) return APIERR_GENERAL;
    const long here = std::ftell(handle);
    if (here < 0 || std::fseek(handle, 0, SEEK_END) != 0) return APIERR_GENERAL;
    const long size = std::ftell(handle);
    // The read position is put back, so asking for the length between two ReadBin calls does not
    // disturb them.
    std::fseek(handle, here, SEEK_SET);
    if (size < 0) return APIERR_GENERAL;
    *length = static_cast<UInt64>(size);
    return NoError;
}

GSErrCode File::ReadBin(char* buffer, GSSize count, GSSize* read) {
    if (GSErrCode fault = standin::ShouldFail("IO::File::ReadBin")) return fault;
    if (handle == nullptr || buffer == nullptr || count < 0) return APIERR_GENERAL;
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), handle);
    if (read != nullptr) *read = static_cast<GSSize>(got);
    // Reaching the end is no error: asking for 100 bytes with 40 left gives NoError and a read
    // count of 40.
    if (got < static_cast<size_t>(count) && std::ferror(handle)) return APIERR_GENERAL;
    return NoError;
}

GSErrCode File::Close() {
    if (handle != nullptr) {
        std::fclose(handle);
        // A null handle makes a second Close do nothing, which Open and the destructor rely on.
        handle = nullptr;
    }
    return NoError;
}

} // namespace IO
