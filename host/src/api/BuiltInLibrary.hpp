// The library that an add-on carries in its own resources: folder 128 names
// the part's file, file 1 holds its length (unsigned 32-bit, little-endian)
// and then the file itself, a library document of the stand-in
// (docs/library.md).
#pragma once

#include "Host.hpp"

namespace host {

constexpr GSResID kBuiltInLibraryFolder = 128;
constexpr GSResID kBuiltInLibraryFile = 1;

// Reads the built-in library from the add-on's resource module and adds its
// parts to the project (library name: the folder's file name). Nothing is
// registered on failure: APIERR_NOLIB for a missing resource, APIERR_BADPARS
// for a bad length or a malformed file; addOn().builtInLibraryError says why.
GSErrCode RegisterBuiltInLibrary(Host& host);

} // namespace host
