// The catalogue text: lines, sections, rows and their fields. The text comes
// from outside, so every line, field and row is cut to the room it has, and
// rows beyond a table's capacity are dropped.
#include "CatalogueReader.hpp"

#include <cstdlib>
#include <cstring>

namespace {

constexpr Int32 kLineSize = 256;       // 255 characters and the NUL
constexpr Int32 kNumberFieldSize = 64; // a number is scanned over 63 characters

// Section states, in the order of their headers; 0 is between sections.
enum Section : Int16 {
    kNoSection = 0,
    kTileTypeSection = 1,
    kTileColorSection = 2,
    kRidgeTileSection = 3,
    kAccessorySection = 4,
    kRouteSection = 5,
    kLayingModeSection = 6,
    kRidgeColorSection = 7,
    kRidgeTypeSection = 8,
    kValleyColorSection = 9,
    kAccessoryColorSection = 10,
    kAccessoryTypeSection = 11,
    kFoilSection = 12,
    kSnowGuardSection = 13,
};

const char* const kHeaders[] = {
    "[Csereptipusok]",     "[Szinek]",      "[Gerinccserepek]", "[Kiegeszitok]", "[Utvonal]",
    "[Rakasi mod]",        "[Gerinc szin]", "[Gerinctipusok]",  "[Vapa szin]",   "[Kiegeszito szin]",
    "[Kiegeszitotipusok]", "[Folia]",       "[Hofogas]",
};
constexpr Int16 kHeaderCount = static_cast<Int16>(sizeof kHeaders / sizeof kHeaders[0]);

// The kinds of parent that children sections belong to.
enum ParentKind { kTileTypeParent, kRidgeTypeParent, kAccessoryTypeParent, kParentKindCount };

struct ReaderState {
    Int16 section = kNoSection;
    Int32 rows = 0;                              // rows taken into the section's table or block
    bool awaitingParent = false;                 // a children section's first line names its parent
    Int32 parents[kParentKindCount] = {0, 0, 0}; // -1: the block has no room and is dropped
};

// ---- Lines.

// One line of the text: cut at its first carriage return and to 255
// characters; only a line feed ends it.
struct Line {
    char text[kLineSize];
    Int32 length;
};

// Reads the line at *at (before end) and moves *at past its line feed.
void NextLine(const char** at, const char* end, Line* line) {
    const char* p = *at;
    bool cut = false;
    line->length = 0;
    for (; p < end && *p != '\n'; ++p) {
        if (*p == '\r') cut = true;
        if (cut || line->length == kLineSize - 1) continue;
        line->text[line->length++] = *p;
    }
    line->text[line->length] = '\0';
    *at = p < end ? p + 1 : p;
}

Int16 HeaderSection(const Line& line) {
    for (Int16 i = 0; i < kHeaderCount; ++i)
        if (std::strcmp(line.text, kHeaders[i]) == 0) return static_cast<Int16>(i + 1);
    return kNoSection;
}

// ---- Fields.

// The fields of a row, taken one after the other; a field runs to the next comma.
struct FieldCursor {
    const char* next; // null once the last field was taken
};

struct Field {
    const char* start;
    Int32 length;
    bool present;
};

Field TakeField(FieldCursor* cursor) {
    Field field = {"", 0, false};
    if (cursor->next == nullptr) return field;
    field.start = cursor->next;
    field.present = true;
    const char* comma = std::strchr(cursor->next, ',');
    if (comma == nullptr) {
        field.length = static_cast<Int32>(std::strlen(cursor->next));
        cursor->next = nullptr;
    } else {
        field.length = static_cast<Int32>(comma - cursor->next);
        cursor->next = comma + 1;
    }
    return field;
}

// A text field cut to its slot; a missing field reads as empty.
void ReadText(FieldCursor* cursor, char* slot, Int32 slotSize) {
    const Field field = TakeField(cursor);
    const Int32 length = field.length < slotSize - 1 ? field.length : slotSize - 1;
    std::memcpy(slot, field.start, static_cast<size_t>(length));
    slot[length] = '\0';
}

// The first 63 characters of a number field.
void NumberText(const Field& field, char* buffer) {
    const Int32 length = field.length < kNumberFieldSize - 1 ? field.length : kNumberFieldSize - 1;
    std::memcpy(buffer, field.start, static_cast<size_t>(length));
    buffer[length] = '\0';
}

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Scans like "%hd": white space skipped, a sign, decimal digits; a value out
// of range keeps its low 16 bits. False when the text holds no number.
bool ScanInt16(const char* text, Int16* value) {
    const char* p = text;
    while (IsCSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(*p)) return false;
    UInt32 low = 0;
    for (; IsDigit(*p); ++p)
        low = (low * 10u + static_cast<UInt32>(*p - '0')) & 0xFFFFu;
    if (negative) low = (0x10000u - low) & 0xFFFFu;
    *value = static_cast<Int16>(low >= 0x8000u ? static_cast<Int32>(low) - 0x10000 : static_cast<Int32>(low));
    return true;
}

// An integer field; a missing field or one without a number leaves the value.
void ReadInt16(FieldCursor* cursor, Int16* value) {
    const Field field = TakeField(cursor);
    char buffer[kNumberFieldSize];
    NumberText(field, buffer);
    ScanInt16(buffer, value);
}

// A real field scanned like "%f" into single precision, then widened; a
// missing field or one without a number leaves the value.
void ReadReal(FieldCursor* cursor, double* value) {
    const Field field = TakeField(cursor);
    char buffer[kNumberFieldSize];
    NumberText(field, buffer);
    char* end = nullptr;
    const float scanned = std::strtof(buffer, &end);
    if (end != buffer) *value = static_cast<double>(scanned);
}

// 0 when the field starts with the digit 0, otherwise 1 (also when empty or missing).
void ReadFlag(FieldCursor* cursor, Int32* value) {
    const Field field = TakeField(cursor);
    *value = field.length > 0 && field.start[0] == '0' ? 0 : 1;
}

// ---- Rows.

void ReadColor(FieldCursor* cursor, ColorEntry* entry) {
    ReadText(cursor, entry->name, kNameSize);
    ReadText(cursor, entry->code, kCodeSize);
    ReadInt16(cursor, &entry->imageId);
}

void ReadNameCode(FieldCursor* cursor, char* name, char* code) {
    ReadText(cursor, name, kNameSize);
    ReadText(cursor, code, kCodeSize);
}

void ReadAccessory(FieldCursor* cursor, AccessoryEntry* entry) {
    ReadText(cursor, entry->name, kNameSize);
    ReadText(cursor, entry->code, kCodeSize);
    ReadInt16(cursor, &entry->imageId);
    ReadFlag(cursor, &entry->multiplyAllowed);
    ReadFlag(cursor, &entry->countAllowed);
    ReadInt16(cursor, &entry->defaultPieces);
    ReadFlag(cursor, &entry->extraFlag);
}

void ReadTileType(FieldCursor* cursor, TileType* entry) {
    ReadText(cursor, entry->name, kNameSize);
    ReadText(cursor, entry->code, kCodeSize);
    ReadInt16(cursor, &entry->iconId);
    ReadReal(cursor, &entry->tileSizeX);
    ReadReal(cursor, &entry->tileSizeY);
    ReadText(cursor, entry->profile, kProfileSize);
}

// ---- Table sections: each row is one record, cleared and then filled.

bool IsTableSection(Int16 section) {
    return section == kTileTypeSection || section == kRidgeTypeSection || section == kValleyColorSection ||
           section == kAccessoryTypeSection || section == kFoilSection || section == kSnowGuardSection;
}

Int32 TableCapacity(Int16 section) {
    switch (section) {
    case kTileTypeSection:
        return kTileTypeCapacity;
    case kRidgeTypeSection:
        return kRidgeTypeCapacity;
    case kValleyColorSection:
        return kValleyColorCapacity;
    case kAccessoryTypeSection:
        return kAccessoryTypeCapacity;
    case kFoilSection:
        return kFoilCapacity;
    case kSnowGuardSection:
        return kSnowGuardCapacity;
    default:
        return 0;
    }
}

void ReadTableRow(Int16 section, Int32 index, const Line& line) {
    FieldCursor cursor = {line.text};
    switch (section) {
    case kTileTypeSection:
        std::memset(&tileTypes[index], 0, sizeof(TileType));
        ReadTileType(&cursor, &tileTypes[index]);
        break;
    case kRidgeTypeSection:
        std::memset(&ridgeTypes[index], 0, sizeof(RidgeType));
        ReadNameCode(&cursor, ridgeTypes[index].name, ridgeTypes[index].code);
        break;
    case kValleyColorSection:
        std::memset(&valleyColors[index], 0, sizeof(ColorEntry));
        ReadColor(&cursor, &valleyColors[index]);
        break;
    case kAccessoryTypeSection:
        std::memset(&accessoryTypes[index], 0, sizeof(AccessoryType));
        ReadNameCode(&cursor, accessoryTypes[index].name, accessoryTypes[index].code);
        break;
    case kFoilSection:
        std::memset(&foils[index], 0, sizeof(NameCodeEntry));
        ReadNameCode(&cursor, foils[index].name, foils[index].code);
        break;
    case kSnowGuardSection:
        std::memset(&snowGuards[index], 0, sizeof(NameCodeEntry));
        ReadNameCode(&cursor, snowGuards[index].name, snowGuards[index].code);
        break;
    default:
        break;
    }
}

void StoreTableCount(Int16 section, Int32 count) {
    switch (section) {
    case kTileTypeSection:
        tileTypeCount = count;
        break;
    case kRidgeTypeSection:
        ridgeTypeCount = count;
        break;
    case kAccessoryTypeSection:
        accessoryTypeCount = count;
        break;
    case kFoilSection:
        foilCount = count;
        break;
    case kSnowGuardSection:
        snowGuardCount = count;
        break;
    default:
        break; // valley colours have no count
    }
}

void TakeTableLine(ReaderState* state, const Line& line) {
    if (line.length == 0) {
        StoreTableCount(state->section, state->rows);
        state->section = kNoSection;
        return;
    }
    if (state->rows >= TableCapacity(state->section)) return;
    ReadTableRow(state->section, state->rows, line);
    ++state->rows;
}

// ---- Children sections: one block of one parent.

ParentKind ParentKindOf(Int16 section) {
    switch (section) {
    case kRidgeColorSection:
        return kRidgeTypeParent;
    case kAccessoryColorSection:
        return kAccessoryTypeParent;
    default:
        return kTileTypeParent;
    }
}

struct ParentTable {
    Int32 count;
    Int32 capacity;
};

ParentTable ParentTableOf(ParentKind kind) {
    switch (kind) {
    case kTileTypeParent:
        return {tileTypeCount, kTileTypeCapacity};
    case kRidgeTypeParent:
        return {ridgeTypeCount, kRidgeTypeCapacity};
    default:
        return {accessoryTypeCount, kAccessoryTypeCapacity};
    }
}

const char* ParentCode(ParentKind kind, Int32 index) {
    switch (kind) {
    case kTileTypeParent:
        return tileTypes[index].code;
    case kRidgeTypeParent:
        return ridgeTypes[index].code;
    default:
        return accessoryTypes[index].code;
    }
}

// The first parent whose code is the whole line; otherwise the first record
// past the counted ones, which no reader looks at; -1 when the table is full.
Int32 FindParent(ParentKind kind, const Line& line) {
    const ParentTable table = ParentTableOf(kind);
    const Int32 count = table.count < table.capacity ? table.count : table.capacity;
    for (Int32 i = 0; i < count; ++i)
        if (std::strcmp(ParentCode(kind, i), line.text) == 0) return i;
    return count < table.capacity ? count : -1;
}

// Where a block's parent keeps the count of its children, and their capacity.
struct ChildSlot {
    Int16* count;
    Int32 capacity;
};

ChildSlot ChildrenOf(Int16 section, Int32 parent) {
    switch (section) {
    case kTileColorSection:
        return {&tileTypes[parent].colorCount, kColorCapacity};
    case kRidgeTileSection:
        return {&tileTypes[parent].ridgeTileCount, kRidgeTileCapacity};
    case kAccessorySection:
        return {&tileTypes[parent].accessoryCount, kAccessoryCapacity};
    case kLayingModeSection:
        return {&tileTypes[parent].layingModeCount, kLayingModeCapacity};
    case kRidgeColorSection:
        return {&ridgeTypes[parent].colorCount, kColorCapacity};
    default:
        return {&accessoryTypes[parent].colorCount, kColorCapacity};
    }
}

// Fills child index of the parent; the child is not cleared first.
void ReadChildRow(Int16 section, Int32 parent, Int32 index, const Line& line) {
    FieldCursor cursor = {line.text};
    switch (section) {
    case kTileColorSection:
        ReadColor(&cursor, &tileTypes[parent].colors[index]);
        break;
    case kRidgeTileSection: {
        NameCodeEntry& entry = tileTypes[parent].ridgeTiles[index];
        ReadNameCode(&cursor, entry.name, entry.code);
        break;
    }
    case kAccessorySection:
        ReadAccessory(&cursor, &tileTypes[parent].accessories[index]);
        break;
    case kLayingModeSection: {
        NameCodeEntry& entry = tileTypes[parent].layingModes[index];
        ReadNameCode(&cursor, entry.name, entry.code);
        break;
    }
    case kRidgeColorSection:
        ReadColor(&cursor, &ridgeTypes[parent].colors[index]);
        break;
    default:
        ReadColor(&cursor, &accessoryTypes[parent].colors[index]);
        break;
    }
}

void TakeChildrenLine(ReaderState* state, const Line& line) {
    Int32& parent = state->parents[ParentKindOf(state->section)];
    if (state->awaitingParent) {
        // A block without a parent line changes nothing.
        if (line.length == 0) {
            state->section = kNoSection;
            return;
        }
        parent = FindParent(ParentKindOf(state->section), line);
        state->awaitingParent = false;
        return;
    }
    if (line.length == 0) {
        if (parent >= 0) *ChildrenOf(state->section, parent).count = static_cast<Int16>(state->rows);
        state->section = kNoSection;
        return;
    }
    if (parent < 0 || state->rows >= ChildrenOf(state->section, parent).capacity) return;
    ReadChildRow(state->section, parent, state->rows, line);
    ++state->rows;
}

// ---- The walk.

void TakeLine(ReaderState* state, const Line& line) {
    if (state->section == kNoSection) {
        const Int16 section = HeaderSection(line);
        if (section == kNoSection) return;
        state->section = section;
        state->rows = 0;
        state->awaitingParent = !IsTableSection(section) && section != kRouteSection;
        return;
    }
    if (IsTableSection(state->section)) {
        TakeTableLine(state, line);
    } else if (state->section == kRouteSection) {
        if (line.length == 0) state->section = kNoSection;
    } else {
        TakeChildrenLine(state, line);
    }
}

} // namespace

void ReadCatalogueText(const char* text, GSSize length) {
    ClearCatalogue();
    if (text == nullptr || length <= 0) return;
    const void* nul = std::memchr(text, '\0', static_cast<size_t>(length));
    const char* end = nul != nullptr ? static_cast<const char*>(nul) : text + length;
    ReaderState state;
    Line line;
    for (const char* at = text; at < end;) {
        NextLine(&at, end, &line);
        TakeLine(&state, line);
    }
}
