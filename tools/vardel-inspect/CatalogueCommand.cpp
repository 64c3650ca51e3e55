// vardel-inspect catalogue: the tables that the add-on reads from a catalogue file.
#include "CatalogueReader.hpp"
#include "Commands.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>

namespace inspect {

namespace {

using Json = nlohmann::ordered_json;

// 8-bit catalogue text as the code page shows it.
std::string Text(const char* text) {
    return GS::UniString(text, CC_Default).ToUtf8();
}

Json NameCode(const NameCodeEntry& entry) {
    return {{"name", Text(entry.name)}, {"code", Text(entry.code)}};
}

Json Color(const ColorEntry& entry) {
    return {{"name", Text(entry.name)}, {"code", Text(entry.code)}, {"imageId", entry.imageId}};
}

Json Accessory(const AccessoryEntry& entry) {
    return {{"name", Text(entry.name)},           {"code", Text(entry.code)},
            {"imageId", entry.imageId},           {"multiplyAllowed", entry.multiplyAllowed},
            {"countAllowed", entry.countAllowed}, {"defaultPieces", entry.defaultPieces},
            {"extraFlag", entry.extraFlag}};
}

// Converts the first count slots in order; a count of 0 gives an empty array, not null. The table
// has no end mark, so count must stay within it.
template <class Entry, class Convert> Json List(const Entry* entries, Int32 count, Convert convert) {
    Json list = Json::array();
    for (Int32 i = 0; i < count; ++i)
        list.push_back(convert(entries[i]));
    return list;
}

// Each nested table is cut at the count stored beside it, so slots past that count are not
// printed.
Json Tile(const TileType& type) {
    return {{"name", Text(type.name)},
            {"code", Text(type.code)},
            {"iconId", type.iconId},
            {"colors", List(type.colors, type.colorCount, Color)},
            {"ridgeTiles", List(type.ridgeTiles, type.ridgeTileCount, NameCode)},
            {"accessories", List(type.accessories, type.accessoryCount, Accessory)},
            {"tileSizeX", type.tileSizeX},
            {"tileSizeY", type.tileSizeY},
            {"layingModes", List(type.layingModes, type.layingModeCount, NameCode)},
            {"profile", Text(type.profile)}};
}

// Serves the ridge types and the accessory types, whose tables share this entry type.
Json ColoredType(const RidgeType& type) {
    return {{"name", Text(type.name)},
            {"code", Text(type.code)},
            {"colors", List(type.colors, type.colorCount, Color)}};
}

// Valley colours have no count: the slots up to the last one the file filled.
Int32 FilledValleyColors() {
    // Steps back from the end over slots without name, code and image. With the first and third
    // slots filled it returns 3, so the empty second one is printed too and the others keep their
    // positions; with none filled it returns 0.
    Int32 filled = kValleyColorCapacity;
    while (filled > 0) {
        const ColorEntry& entry = valleyColors[filled - 1];
        if (entry.name[0] != '\0' || entry.code[0] != '\0' || entry.imageId != 0) break;
        --filled;
    }
    return filled;
}

} // namespace

// Reads the file into shared tables and prints them as one JSON object. ReadCatalogueFile has to
// run first, because it returns only an error code and the tables are where its result lies.
int RunCatalogue(const std::string& catalogueFile) {
    std::error_code folderError;
    // A missing path gives false here and doesn't throw, so it is left to the reader's error code
    // below.
    if (std::filesystem::is_directory(catalogueFile, folderError)) {
        std::cerr << "vardel-inspect: " << catalogueFile << ": a folder, not a catalogue file\n";
        return 1;
    }
    const GSErrCode err = ReadCatalogueFile(IO::Location(catalogueFile));
    if (err != NoError) {
        std::cerr << "vardel-inspect: can't read " << catalogueFile << " (error " << err << ")\n";
        return 1;
    }
    // This JSON type keeps keys in the order they are assigned, so moving a line below changes the
    // output; the library's default type would sort them by name.
    Json tables;
    tables["tileTypeCount"] = tileTypeCount;
    tables["tileTypes"] = List(tileTypes, tileTypeCount, Tile);
    tables["ridgeTypeCount"] = ridgeTypeCount;
    tables["ridgeTypes"] = List(ridgeTypes, ridgeTypeCount, ColoredType);
    tables["accessoryTypeCount"] = accessoryTypeCount;
    tables["accessoryTypes"] = List(accessoryTypes, accessoryTypeCount, ColoredType);
    // The one list without a stored count, so its length is worked out from the slots.
    tables["valleyColors"] = List(valleyColors, FilledValleyColors(), Color);
    tables["foilCount"] = foilCount;
    tables["foils"] = List(foils, foilCount, NameCode);
    tables["snowGuardCount"] = snowGuardCount;
    tables["snowGuards"] = List(snowGuards, snowGuardCount, NameCode);
    std::cout << tables.dump(1) << "\n";
    return 0;
}

} // namespace inspect
