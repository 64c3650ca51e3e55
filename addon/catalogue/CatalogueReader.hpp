// Reading the catalogue file "Vardel.ini" into the tables.
#pragma once

#include "CatalogueTables.hpp"

// Reads "Vardel.ini" in the add-on's folder. A missing or unreadable file
// leaves every table empty.
void ReadIniFile();

// Reads the catalogue file at location into emptied tables; the host's code
// when the file can't be read (the tables then stay empty).
GSErrCode ReadCatalogueFile(const IO::Location& location);

// Reads a catalogue text of length bytes (it ends earlier at a NUL) into
// emptied tables.
void ReadCatalogueText(const char* text, GSSize length);

// Hands the reader the next piece of a catalogue text: up to size bytes into
// buffer, their number in *got (0 at the end of the text).
typedef GSErrCode (*CatalogueSource)(void* source, char* buffer, GSSize size, GSSize* got);

// Reads a catalogue text piece by piece through buffer (size bytes), so that
// no more of it than one piece is ever in memory. An error of read ends the
// reading and leaves the tables empty.
GSErrCode ReadCatalogueFrom(CatalogueSource read, void* source, char* buffer, GSSize size);
