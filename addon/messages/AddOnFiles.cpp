/*
 * Works out where the add-on's library lies and gets it among the host's libraries;
 * InitLibraryLocation must run before LoadAddOnLibrary, which searches for and adds whatever
 * location addOnLibraryLocation then holds.
 */
#include "AddOnFiles.hpp"

IO::Location addOnFolder;
IO::Location addOnLibraryLocation;

void InitLibraryLocation() {
    addOnFolder.Clear();
    IO::Location ownFile;
    ACAPI_GetOwnLocation(&ownFile);
    // Dropping the file name leaves the folder that holds the add-on.
    ownFile.DeleteLastLocalName();
    addOnFolder = ownFile;
    addOnLibraryLocation.Clear();
    IO::Location library = addOnFolder;
    library.AppendToLocal(IO::Name("VardelTmp.lib"));
    addOnLibraryLocation = library;
}

GSErrCode LoadAddOnLibrary() {
    GS::Array<API_LibraryInfo> libraries;
    GSErrCode err = ACAPI_Environment(APIEnv_GetLibrariesID, &libraries);
    if (err != NoError) return err;
    for (const API_LibraryInfo& library : libraries)
        if (library.location == addOnLibraryLocation) return NoError;
    return ACAPI_Environment(APIEnv_AddLibrariesID, &addOnLibraryLocation);
}
