/*
 * Moves a rooftile object's accessories between its parameters and the shared working copy, and
 * changes them there. Rows, codes and materials are three parallel tables: entry i of each belongs
 * to the same accessory, and one count applies to all of them. Reading limits that count to what
 * the arrays hold, appending and filtering keep the tables in step, and writing rebuilds the
 * arrays from them. A successful read owns the memo until it is released, either directly or by
 * the write, which ends the cycle.
 */
#include "AccessoryRows.hpp"

#include "AccessoryState.hpp"
#include "CatalogueText.hpp"
#include "Geometry.hpp"
#include "HostArrays.hpp"
#include "PackedLists.hpp"
#include "TileLibraryParts.hpp"
#include "TileObjectPlacement.hpp"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kRooftileUniqueId =
    "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}";

// The rooftile part's own parameter count; its list is not kept.
GSErrCode ReadPartParameterCount(GSSize* count) {
    API_LibPart libPart{};
    libPart.typeID = APILib_ObjectID;
    CHCopyC(kRooftileUniqueId, libPart.ownUnID, sizeof libPart.ownUnID);
    GSErrCode err = ACAPI_LibPart_Search(&libPart, false);
    if (err != NoError) return err;
    double a = 0.0;
    double b = 0.0;
    Int32 n = 0;
    API_AddParType** params = nullptr;
    err = ACAPI_LibPart_GetParams(libPart.index, &a, &b, &n, &params);
    // The list may be allocated even when the call reports an error, so it is released before the
    // code is returned.
    if (params != nullptr) ACAPI_DisposeAddParHdl(&params);
    *count = n > 0 ? n : 0;
    return err;
}

Int32 CountInRange(double value) {
    // Written as a negation so that NaN also gives 0. Otherwise 3.9 becomes 3 and 250 becomes 100.
    if (!(value > 0.0)) return 0;
    return value < kMaxAccessories ? static_cast<Int32>(value) : kMaxAccessories;
}

// Numbers in the handle, up to the declared dim1 x dim2.
Int64 HeldNumbers(const API_AddParType& par) {
    // The product is formed in 64 bits so that large dimensions can't overflow. Dimensions 10 x 6
    // declare 60 numbers, but a handle of 240 bytes holds only 30, and 30 is returned.
    if (par.array == nullptr || par.dim1 <= 0 || par.dim2 <= 0) return 0;
    const Int64 declared = static_cast<Int64>(par.dim1) * par.dim2;
    const Int64 held = BMGetHandleSize(par.array) / static_cast<GSSize>(sizeof(double));
    return declared < held ? declared : held;
}

// Copies at most the 600 numbers of the table and returns complete rows only: 20 numbers give 3
// rows, and the last 2 are not counted.
Int32 ReadRows(const API_AddParType& par) {
    const Int64 held = HeldNumbers(par);
    const Int32 values = held < kAccessoryRowTableSize ? static_cast<Int32>(held) : kAccessoryRowTableSize;
    if (values == 0) return 0;
    std::memcpy(placedAccessoryRows, *par.array, static_cast<size_t>(values) * sizeof(double));
    return values / kAccessoryRowValues;
}

void ReadParameters(AccessoryObject* object) {
    // The tables are shared between objects, so shorter data would otherwise leave entries of the
    // previous object behind the new ones.
    std::memset(placedAccessoryRows, 0, sizeof placedAccessoryRows);
    std::memset(placedAccessoryCodes, 0, sizeof placedAccessoryCodes);
    std::memset(placedAccessoryMaterials, 0, sizeof placedAccessoryMaterials);
    // A missing parameter limits nothing: it is neither read nor written.
    Int32 count = 0;
    // Starting at the maximum means a parameter that is not found can't lower the count. With
    // num_acc 5, 4 rows and 5 codes, the count becomes 4.
    Int32 rows = kMaxAccessories;
    Int32 codes = kMaxAccessories;
    Int32 materials = kMaxAccessories;
    // The parameters may come in any order, because the count is compared with the array sizes
    // only after the loop.
    for (GSSize k = 0; k < object->parameterCount; ++k) {
        const API_AddParType& par = (*object->memo.params)[k];
        if (ParameterNameIs(par, "fam"))
            CHUnicode2ANSI(par.uStr, static_cast<Int32>(sizeof par.uStr / sizeof par.uStr[0]), object->fam,
                           sizeof object->fam, CC_Default);
        else if (ParameterNameIs(par, "alpha"))
            object->alpha = par.real;
        else if (ParameterNameIs(par, "num_acc"))
            count = CountInRange(par.real);
        else if (ParameterNameIs(par, "acces"))
            rows = ReadRows(par);
        else if (ParameterNameIs(par, "cod_acc"))
            codes = UniArrayToAnsiList(par, placedAccessoryCodes);
        else if (ParameterNameIs(par, "mat_acc"))
            materials = UniArrayToAnsiList(par, placedAccessoryMaterials);
    }
    // A hand-edited object may claim more than its arrays hold.
    for (Int32 held : {rows, codes, materials})
        if (held < count) count = held;
    placedAccessoryCount = count;
}

void FindTileType(const char* fam) {
    // Type 0 stays when no code matches; otherwise the first match wins.
    accessoryTileType = 0;
    for (Int16 t = 0; t < kTileTypeCapacity; ++t) {
        if (FieldEquals(tileTypes[t].code, sizeof tileTypes[t].code, fam)) {
            accessoryTileType = t;
            return;
        }
    }
}

// Takes ownership of the new handle and frees the old one, so the caller must not release either
// of them. The dimensions change with it to describe count strings in one column.
void ReplaceStrings(API_AddParType& par, GSHandle strings, Int32 count) {
    BMKillHandle(&par.array);
    par.array = strings;
    par.dim1 = count;
    par.dim2 = 1;
}

// The four parameters from the working copy; false when a value can't be built.
bool WriteParameters(AccessoryObject* object) {
    const Int32 c = placedAccessoryCount;
    // The arrays keep at least one entry: with no accessories num_acc is 0, while the arrays are
    // written with a single row.
    const Int32 m = c > 1 ? c : 1;
    for (GSSize k = 0; k < object->parameterCount; ++k) {
        API_AddParType& par = (*object->memo.params)[k];
        if (ParameterNameIs(par, "num_acc")) {
            WriteNumber(par, c);
        } else if (ParameterNameIs(par, "cod_acc") || ParameterNameIs(par, "mat_acc")) {
            const char* list =
                ParameterNameIs(par, "cod_acc") ? placedAccessoryCodes : placedAccessoryMaterials;
            // Built before the old array is freed, so a failure leaves the parameter with its own
            // handle for the later release of the memo.
            GSHandle strings = AnsiListToUniHandle(list, m);
            if (strings == nullptr) return false;
            ReplaceStrings(par, strings, m);
        } else if (ParameterNameIs(par, "acces")) {
            // The array gets m rows of 6 numbers, so the copy below fits exactly; for m = 2 it is
            // 12 doubles.
            double* values = ResizeNumberArray(par, m, kAccessoryRowValues);
            if (values == nullptr) return false;
            std::memcpy(values, placedAccessoryRows,
                        static_cast<size_t>(m * kAccessoryRowValues) * sizeof(double));
        }
    }
    return true;
}

GSErrCode ChangeParameters(AccessoryObject* object) {
    API_Elem_Head** heads = AllocateArray<API_Elem_Head>(1);
    if (heads == nullptr) return APIERR_MEMFULL;
    (*heads)[0].guid = object->element.header.guid;
    API_Element mask;
    // In a change mask, set bits mark the fields to apply; filling it with 0xFF marks the whole
    // element.
    std::memset(static_cast<void*>(&mask), 0xFF, sizeof mask);
    const GSErrCode err = ACAPI_Element_ChangeParameters(heads, 1, &object->element, &object->memo, &mask);
    // The header array is only needed for the call and is freed whatever its result.
    FreeArray(heads);
    return err;
}

} // namespace

// The holder is reset first, so the release after any failed step finds either empty handles or
// those just read.
GSErrCode ReadAccessoryObject(const API_Guid& guid, AccessoryObject* object) {
    *object = AccessoryObject();
    object->element.header.guid = guid;
    GSSize partCount = 0;
    if (ACAPI_Element_Get(&object->element) != NoError ||
        ACAPI_Element_GetMemo(guid, &object->memo, APIMemoMask_All) != NoError ||
        ReadPartParameterCount(&partCount) != NoError) {
        ReleaseAccessoryObject(object);
        return APIERR_GENERAL;
    }
    const GSSize listCount = ParameterCount(object->memo);
    // The smaller count bounds the walk, so no index passes the end of the object's own list.
    object->parameterCount = partCount < listCount ? partCount : listCount;
    ReadParameters(object);
    // Needs the fam text that ReadParameters has just filled in.
    FindTileType(object->fam);
    return NoError;
}

void ReleaseAccessoryObject(AccessoryObject* object) {
    ACAPI_DisposeElemMemoHdls(&object->memo);
}

// Both lists are tested because codes and materials use up their space independently. The strict
// comparison leaves at least one byte beyond a code of full width.
bool RoomForAnotherAccessory() {
    const Int32 n = placedAccessoryCount;
    return n < kMaxAccessories && PackedListUsed(placedAccessoryCodes, n) + kCodeSize < kPackedListSize &&
           PackedListUsed(placedAccessoryMaterials, n) + kCodeSize < kPackedListSize;
}

void AppendChosenAccessory(const AccessoryObject& object) {
    const double theta = object.element.object.angle;
    const API_Coord& origin = object.element.object.pos;
    const API_Coord& start = accessoryStartPoint;
    const Int32 n = placedAccessoryCount;
    // Only valid for n below kMaxAccessories, so RoomForAnotherAccessory must have agreed first.
    double* row = placedAccessoryRows + n * kAccessoryRowValues;
    row[kRowKind] = accessoryIndividual == 1 ? kKindIndividual : kKindRow;
    const double d = std::hypot(origin.x - start.x, origin.y - start.y);
    const double a = DirAngle(Point3{start.x, start.y, 0.0}, Point3{origin.x, origin.y, 0.0});
    // The angle is taken from the start point towards the object; the minus sign turns the vector
    // round, so that it leads from the object to the start.
    row[kRowStartX] = -d * std::cos(a - theta);
    row[kRowStartY] = -d * std::sin(a - theta) / std::cos(object.alpha);
    if (accessoryIndividual != 0) {
        // Whatever the table held there belongs to another object.
        row[kRowEndX] = 0.0;
        row[kRowEndY] = 0.0;
        row[kRowTileStep] = 0.0;
    } else {
        // A counted row of 4 pieces with width 0.3 and step 2 is 2.4 long, so a start at 3 ends at
        // 5.4. By two points, the direction restores the sign that the distance has lost, and a
        // row behind the start gets a smaller end value.
        const double length =
            accessoryByTwoPoints == 0
                ? accessoryPieces * tileTypes[accessoryTileType].tileSizeX * accessoryTileStep
                : accessoryEndDirection *
                      std::hypot(start.x - accessoryEndPoint.x, start.y - accessoryEndPoint.y);
        row[kRowEndX] = row[kRowStartX] + length;
        // The row runs parallel to the object's x axis, so both ends have the same distance across
        // it.
        row[kRowEndY] = row[kRowStartY];
        row[kRowTileStep] = accessoryTileStep;
    }
    AppendToPackedList(placedAccessoryCodes, n, accessoryCode, sizeof accessoryCode);
    AppendToPackedList(placedAccessoryMaterials, n, accessoryMaterial, sizeof accessoryMaterial);
    // Raised only after both strings are appended, since n is the index they go to.
    placedAccessoryCount = n + 1;
}

// Closes the gaps in place: flags 1, 0, 1 move row 2 to row 1 and leave a count of 2. As kept
// never exceeds i, no unread row is overwritten. The strings are collected in local lists because
// the old lists are still being read.
void KeepFlaggedAccessories() {
    char codes[kPackedListSize] = {};
    char materials[kPackedListSize] = {};
    Int32 kept = 0;
    for (Int32 i = 0; i < kMaxAccessories && i < placedAccessoryCount; ++i) {
        if (accessoryKeepFlags[i] != 1) continue;
        std::memmove(placedAccessoryRows + kept * kAccessoryRowValues,
                     placedAccessoryRows + i * kAccessoryRowValues, kAccessoryRowValues * sizeof(double));
        // The fresh lists hold at most what the old ones did.
        AppendToPackedList(codes, kept, PackedListString(placedAccessoryCodes, i), kPackedListSize);
        AppendToPackedList(materials, kept, PackedListString(placedAccessoryMaterials, i), kPackedListSize);
        ++kept;
    }
    placedAccessoryCount = kept;
    // Clears from the first unused row to the end of the table; with 2 rows kept, this is numbers
    // 12 to 599.
    std::memset(placedAccessoryRows + kept * kAccessoryRowValues, 0,
                static_cast<size_t>(kAccessoryRowTableSize - kept * kAccessoryRowValues) * sizeof(double));
    std::memcpy(placedAccessoryCodes, codes, sizeof codes);
    std::memcpy(placedAccessoryMaterials, materials, sizeof materials);
}

// Ends the use of the object: its memo is released on every path, so the caller must not release
// it or read its parameters afterwards.
GSErrCode WriteAccessoryObject(AccessoryObject* object) {
    if (!WriteParameters(object)) {
        ReleaseAccessoryObject(object);
        return APIERR_MEMFULL;
    }
    const GSErrCode err = ChangeParameters(object);
    ReleaseAccessoryObject(object);
    if (err != NoError) return err;
    // Runs only once the change has succeeded. The guid is still readable here, because it lies in
    // the element and not in the released memo.
    RunParameterScript(object->element.header.guid);
    return NoError;
}
