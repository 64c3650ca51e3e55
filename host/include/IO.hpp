// The host's file library: locations, names and files opened for reading.
#pragma once

#include "GSRoot.hpp"

#include <cstdio>
#include <string>

namespace IO {

class Name {
public:
    Name() = default;
    explicit Name(const char* text) : text(text) {}
    const std::string& ToString() const { return text; }

private:
    std::string text;
};

// A file-system location made of names; the stand-in keeps it as a path.
class Location {
public:
    Location() = default;
    explicit Location(std::string path) : path(std::move(path)) {}

    void Clear() { path.clear(); }
    bool IsEmpty() const { return path.empty(); }
    GSErrCode DeleteLastLocalName();
    GSErrCode AppendToLocal(const Name& name);
    bool operator==(const Location& other) const;
    bool operator!=(const Location& other) const { return !(*this == other); }
    const std::string& ToPath() const { return path; }

private:
    std::string path;
};

class File {
public:
    enum OpenMode { ReadMode };

    explicit File(const Location& location) : location(location) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    GSErrCode Open(OpenMode mode);
    GSErrCode GetDataLength(UInt64* length) const;
    // Reads up to count bytes; *read receives the number read.
    GSErrCode ReadBin(char* buffer, GSSize count, GSSize* read);
    GSErrCode Close();

private:
    Location location;
    std::FILE* handle = nullptr;
};

} // namespace IO
