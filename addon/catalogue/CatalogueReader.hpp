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
