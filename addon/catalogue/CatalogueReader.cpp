// The catalogue text: lines, sections, rows and their fields. The text comes
// from outside, so every line, field and row is cut to the room it has, and
// rows beyond a table's capacity are dropped.
#include "CatalogueReader.hpp"

#include <cstdlib>
#include <cstring>

namespace {

constexpr Int32 kLineSize = 256;       // 255 characters and the NUL
constexpr Int32 kNumberFieldSize = 64; // a number is scanned over 63 characters

// The section state between sections; inside one it is the section's
// number (from 1) in the order of kSections.
constexpr Int16 kNoSection = 0;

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

// ---- The sections: a descriptor for each, in the order of their headers.

template <class T> void ClearRecord(T& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// A section of a table: each row is one record, cleared and then filled.
struct TableSection {
    Int32 capacity;
    Int32* count; // null where the table keeps no count
    void (*readRecord)(Int32 index, FieldCursor* cursor);
};

struct ParentTable {
    const Int32* count;
    Int32 capacity;
    const char* (*code)(Int32 index);
};

const ParentTable kParentTables[kParentKindCount] = {
    {&tileTypeCount, kTileTypeCapacity, [](Int32 i) -> const char* { return tileTypes[i].code; }},
    {&ridgeTypeCount, kRidgeTypeCapacity, [](Int32 i) -> const char* { return ridgeTypes[i].code; }},
    {&accessoryTypeCount, kAccessoryTypeCapacity,
     [](Int32 i) -> const char* { return accessoryTypes[i].code; }},
};

// A section of children: one block of one parent. A child is not cleared
// before its row fills it.
struct ChildSection {
    ParentKind parent;
    Int32 capacity; // children of one parent
    Int16* (*count)(Int32 parent);
    void (*readChild)(Int32 parent, Int32 index, FieldCursor* cursor);
};

// A section is a table's, a parent's children, or neither ("[Utvonal]",
// whose rows the add-on doesn't use).
struct SectionDescriptor {
    const char* header;
    const TableSection* table;
    const ChildSection* children;
};

const TableSection kTileTypeRows = {kTileTypeCapacity, &tileTypeCount, [](Int32 i, FieldCursor* cursor) {
                                        ClearRecord(tileTypes[i]);
                                        ReadTileType(cursor, &tileTypes[i]);
                                    }};
const TableSection kRidgeTypeRows = {kRidgeTypeCapacity, &ridgeTypeCount, [](Int32 i, FieldCursor* cursor) {
                                         ClearRecord(ridgeTypes[i]);
                                         ReadNameCode(cursor, ridgeTypes[i].name, ridgeTypes[i].code);
                                     }};
const TableSection kValleyColorRows = {kValleyColorCapacity, nullptr, [](Int32 i, FieldCursor* cursor) {
                                           ClearRecord(valleyColors[i]);
                                           ReadColor(cursor, &valleyColors[i]);
                                       }};
const TableSection kAccessoryTypeRows = {
    kAccessoryTypeCapacity, &accessoryTypeCount, [](Int32 i, FieldCursor* cursor) {
        ClearRecord(accessoryTypes[i]);
        ReadNameCode(cursor, accessoryTypes[i].name, accessoryTypes[i].code);
    }};
const TableSection kFoilRows = {kFoilCapacity, &foilCount, [](Int32 i, FieldCursor* cursor) {
                                    ClearRecord(foils[i]);
                                    ReadNameCode(cursor, foils[i].name, foils[i].code);
                                }};
const TableSection kSnowGuardRows = {kSnowGuardCapacity, &snowGuardCount, [](Int32 i, FieldCursor* cursor) {
                                         ClearRecord(snowGuards[i]);
                                         ReadNameCode(cursor, snowGuards[i].name, snowGuards[i].code);
                                     }};

const ChildSection kTileColorRows = {
    kTileTypeParent, kColorCapacity, [](Int32 p) { return &tileTypes[p].colorCount; },
    [](Int32 p, Int32 i, FieldCursor* cursor) { ReadColor(cursor, &tileTypes[p].colors[i]); }};
const ChildSection kRidgeTileRows = {kTileTypeParent, kRidgeTileCapacity,
                                     [](Int32 p) { return &tileTypes[p].ridgeTileCount; },
                                     [](Int32 p, Int32 i, FieldCursor* cursor) {
                                         NameCodeEntry& entry = tileTypes[p].ridgeTiles[i];
                                         ReadNameCode(cursor, entry.name, entry.code);
                                     }};
const ChildSection kAccessoryRows = {
    kTileTypeParent, kAccessoryCapacity, [](Int32 p) { return &tileTypes[p].accessoryCount; },
    [](Int32 p, Int32 i, FieldCursor* cursor) { ReadAccessory(cursor, &tileTypes[p].accessories[i]); }};
const ChildSection kLayingModeRows = {kTileTypeParent, kLayingModeCapacity,
                                      [](Int32 p) { return &tileTypes[p].layingModeCount; },
                                      [](Int32 p, Int32 i, FieldCursor* cursor) {
                                          NameCodeEntry& entry = tileTypes[p].layingModes[i];
                                          ReadNameCode(cursor, entry.name, entry.code);
                                      }};
const ChildSection kRidgeColorRows = {
    kRidgeTypeParent, kColorCapacity, [](Int32 p) { return &ridgeTypes[p].colorCount; },
    [](Int32 p, Int32 i, FieldCursor* cursor) { ReadColor(cursor, &ridgeTypes[p].colors[i]); }};
const ChildSection kAccessoryColorRows = {
    kAccessoryTypeParent, kColorCapacity, [](Int32 p) { return &accessoryTypes[p].colorCount; },
    [](Int32 p, Int32 i, FieldCursor* cursor) { ReadColor(cursor, &accessoryTypes[p].colors[i]); }};

// Section n (from 1) is entry n - 1; the section state 0 is between sections.
const SectionDescriptor kSections[] = {
    {"[Csereptipusok]", &kTileTypeRows, nullptr},
    {"[Szinek]", nullptr, &kTileColorRows},
    {"[Gerinccserepek]", nullptr, &kRidgeTileRows},
    {"[Kiegeszitok]", nullptr, &kAccessoryRows},
    {"[Utvonal]", nullptr, nullptr},
    {"[Rakasi mod]", nullptr, &kLayingModeRows},
    {"[Gerinc szin]", nullptr, &kRidgeColorRows},
    {"[Gerinctipusok]", &kRidgeTypeRows, nullptr},
    {"[Vapa szin]", &kValleyColorRows, nullptr},
    {"[Kiegeszito szin]", nullptr, &kAccessoryColorRows},
    {"[Kiegeszitotipusok]", &kAccessoryTypeRows, nullptr},
    {"[Folia]", &kFoilRows, nullptr},
    {"[Hofogas]", &kSnowGuardRows, nullptr},
};
constexpr Int16 kSectionCount = static_cast<Int16>(sizeof kSections / sizeof kSections[0]);
static_assert(kSectionCount == 13, "the catalogue has thirteen sections");

const SectionDescriptor& SectionAt(Int16 section) {
    return kSections[section - 1];
}

Int16 HeaderSection(const Line& line) {
    for (Int16 i = 0; i < kSectionCount; ++i)
        if (std::strcmp(line.text, kSections[i].header) == 0) return static_cast<Int16>(i + 1);
    return kNoSection;
}

// ---- Reading a section's lines.

void TakeTableLine(ReaderState* state, const TableSection& table, const Line& line) {
    if (line.length == 0) {
        if (table.count != nullptr) *table.count = state->rows;
        state->section = kNoSection;
        return;
    }
    if (state->rows >= table.capacity) return;
    FieldCursor cursor = {line.text};
    table.readRecord(state->rows, &cursor);
    ++state->rows;
}

// The first parent whose code is the whole line; otherwise the first record
// past the counted ones, which no reader looks at; -1 when the table is full.
Int32 FindParent(ParentKind kind, const Line& line) {
    const ParentTable& table = kParentTables[kind];
    const Int32 count = *table.count < table.capacity ? *table.count : table.capacity;
    for (Int32 i = 0; i < count; ++i)
        if (std::strcmp(table.code(i), line.text) == 0) return i;
    return count < table.capacity ? count : -1;
}

void TakeChildrenLine(ReaderState* state, const ChildSection& children, const Line& line) {
    Int32& parent = state->parents[children.parent];
    if (state->awaitingParent) {
        // A block without a parent line changes nothing.
        if (line.length == 0) {
            state->section = kNoSection;
            return;
        }
        parent = FindParent(children.parent, line);
        state->awaitingParent = false;
        return;
    }
    if (line.length == 0) {
        if (parent >= 0) *children.count(parent) = static_cast<Int16>(state->rows);
        state->section = kNoSection;
        return;
    }
    if (parent < 0 || state->rows >= children.capacity) return;
    FieldCursor cursor = {line.text};
    children.readChild(parent, state->rows, &cursor);
    ++state->rows;
}

// ---- The walk.

void TakeLine(ReaderState* state, const Line& line) {
    if (state->section == kNoSection) {
        const Int16 section = HeaderSection(line);
        if (section == kNoSection) return;
        state->section = section;
        state->rows = 0;
        state->awaitingParent = SectionAt(section).children != nullptr;
        return;
    }
    const SectionDescriptor& section = SectionAt(state->section);
    if (section.table != nullptr)
        TakeTableLine(state, *section.table, line);
    else if (section.children != nullptr)
        TakeChildrenLine(state, *section.children, line);
    else if (line.length == 0)
        state->section = kNoSection;
}

// ---- The text, taken piece by piece: a line may run across pieces.

struct TextWalk {
    ReaderState state;
    Line line;
    bool cut;     // a carriage return came: the rest of the line is dropped
    bool pending; // bytes of a line whose line feed has not come yet
};

void StartWalk(TextWalk* walk) {
    walk->state = ReaderState();
    walk->line.length = 0;
    walk->cut = false;
    walk->pending = false;
}

void EndLine(TextWalk* walk) {
    walk->line.text[walk->line.length] = '\0';
    TakeLine(&walk->state, walk->line);
    walk->line.length = 0;
    walk->cut = false;
    walk->pending = false;
}

// False once a NUL has ended the text.
bool TakeBytes(TextWalk* walk, const char* bytes, GSSize count) {
    for (GSSize i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\0') return false;
        if (c == '\n') {
            EndLine(walk);
            continue;
        }
        walk->pending = true;
        if (c == '\r') walk->cut = true;
        if (walk->cut || walk->line.length == kLineSize - 1) continue;
        walk->line.text[walk->line.length++] = c;
    }
    return true;
}

// The last line counts without its line feed.
void EndWalk(TextWalk* walk) {
    if (walk->pending) EndLine(walk);
}

} // namespace

GSErrCode ReadCatalogueFrom(CatalogueSource read, void* source, char* buffer, GSSize size) {
    ClearCatalogue();
    if (read == nullptr || buffer == nullptr || size <= 0) return APIERR_GENERAL;
    TextWalk walk;
    StartWalk(&walk);
    for (;;) {
        GSSize got = 0;
        const GSErrCode err = read(source, buffer, size, &got);
        if (err != NoError) {
            ClearCatalogue();
            return err;
        }
        if (got <= 0 || !TakeBytes(&walk, buffer, got < size ? got : size)) break;
    }
    EndWalk(&walk);
    return NoError;
}

void ReadCatalogueText(const char* text, GSSize length) {
    ClearCatalogue();
    if (text == nullptr || length <= 0) return;
    TextWalk walk;
    StartWalk(&walk);
    TakeBytes(&walk, text, length);
    EndWalk(&walk);
}
