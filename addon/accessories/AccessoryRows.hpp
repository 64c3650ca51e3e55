// The accessory rows of one rooftile object: read into the working copy,
// changed there, and written back in one parameter change.
#pragma once

#include "ACAPinc.h"

constexpr Int32 kObjectTextSize = 256; // a text parameter's whole value

// The object as one call of the accessory command holds it.
struct AccessoryObject {
    API_Element element;
    API_ElementMemo memo;
    GSSize parameterCount; // walked: the library part's count, within the object's list
    char fam[kObjectTextSize];
    double alpha;
};

// Reads the object, its memo and the rooftile part's parameter count, then
// its accessories into the working copy, cut to what the tables and the
// object's own arrays hold, and its tile type into accessoryTileType.
// APIERR_GENERAL, with nothing held, when a read fails.
GSErrCode ReadAccessoryObject(const API_Guid& guid, AccessoryObject* object);
void ReleaseAccessoryObject(AccessoryObject* object);

// Room for one more accessory: fewer than 100, and a code and a material of
// catalogue width fit the packed lists.
bool RoomForAnotherAccessory();
// Appends the accessory chosen in the dialog at start point S, as seen from
// the object's position along and across its x axis; a row's end as the
// dialog and the input left it.
void AppendChosenAccessory(const AccessoryObject& object);
// Keeps the accessories whose keep flag is 1, in their order; every row
// past them becomes zeros.
void KeepFlaggedAccessories();
// Writes the working copy into the object's four accessory parameters, has
// the host change them and run the object's parameter script. Releases the
// object's memo; the host's code when the change fails.
GSErrCode WriteAccessoryObject(AccessoryObject* object);
