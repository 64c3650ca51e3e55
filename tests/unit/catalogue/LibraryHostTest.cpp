// The stand-in host's library parts, library files and the calls the
// catalogue makes of it.
#include "AddOnFiles.hpp"
#include "CatalogueFixtures.hpp"
#include "LibraryFile.hpp"

#include <algorithm>
#include <filesystem>

namespace {

// VARDEL_SOURCE_DIR must be defined at build time as a text, since a std::string is made from it
// here.
std::string SampleLibrary() {
    return std::string(VARDEL_SOURCE_DIR) + "/samples/VardelTmp.lib";
}

// The names keep the order of part.params, duplicates included, so a position in the result is the
// same position in the part.
std::vector<std::string> NamesOf(const host::LibPartRecord& part) {
    std::vector<std::string> names;
    for (const host::Parameter& parameter : part.params)
        names.push_back(parameter.name);
    return names;
}

// The names the rooftile and top-ridge objects are written and read by.
TEST(LibraryFile, TheSampleLibraryHoldsBothTilePartsWithEveryParameter) {
    const std::vector<host::LibPartRecord> parts = host::ReadLibraryFile(SampleLibrary());
    // An ASSERT, because parts[0] and parts[1] are read below and a shorter list would be indexed
    // past its end.
    ASSERT_EQ(parts.size(), 2u);
    // A GUID in braces takes 38 characters: 36 for the GUID and 2 for the braces. The unique ID
    // goes on with a second braced GUID, the revision, which is left out of the comparison.
    EXPECT_EQ(parts[0].uniqueId.substr(0, 38), "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}");
    EXPECT_EQ(parts[1].uniqueId.substr(0, 38), "{A1816764-A796-4FAC-8BF1-3D8799665D9C}");
    const std::vector<std::string> rooftile = {
        "fam",   "color",    "mat_pan",    "pan",    "tile_x",      "tile_y", "pen1", "ratart",
        "typ",   "foliatip", "hofogastip", "vveszt", "vveszt_auto", "alpha",  "surf", "num",
        "nodes", "stat",     "num_acc",    "acces",  "cod_acc",     "mat_acc"};
    const std::vector<std::string> topRidge = {"alpha",  "gcstyp", "fam",   "gcolor", "ratart",
                                               "stat1",  "stat2",  "pen1",  "ZZYZX",  "typ",
                                               "tile_x", "tile_y", "folia", "hofogas"};
    // The pairs point at the parts, so the records are not copied; parts outlives the loop. The
    // search ignores order and lets further parameters pass: a missing name is what fails, and the
    // output gives the part and the name.
    for (const auto& [part, names] : {std::pair{&parts[0], rooftile}, std::pair{&parts[1], topRidge}}) {
        const std::vector<std::string> present = NamesOf(*part);
        for (const std::string& name : names)
            EXPECT_NE(std::find(present.begin(), present.end(), name), present.end())
                << part->name << ": " << name;
    }
    // Unlike the search above, this fixes a position: acces must be the twentieth parameter, index
    // 19, as it is in the rooftile list. It is an array of 1 by 6 even in the sample file.
    const host::Parameter& acces = parts[0].params[19];
    EXPECT_EQ(acces.name, "acces");
    EXPECT_TRUE(acces.isArray);
    EXPECT_EQ(acces.dim1, 1);
    EXPECT_EQ(acces.dim2, 6);
}

class LibraryHostTest : public catalogue_test::ProjectTest {
protected:
    // Returns the reader's error text for the given content. Each call writes the same file again,
    // so a case does not depend on the one before. If the reader throws nothing the result is
    // "accepted", which lacks the file's path and therefore fails the caller's first check. An
    // exception of another kind is not caught here and fails the test.
    std::string Malformed(const std::string& content) {
        WriteFile("Broken.lib", content);
        try {
            host::ReadLibraryFile(AddOnFolder() + "/Broken.lib");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "accepted";
    }
};

TEST_F(LibraryHostTest, AMalformedLibraryIsNamedWithThePlaceAndWhatIsWrong) {
    // The beginning of a valid part, left open after "parameters". A case adds the parameter array
    // and then closes the part, the list of parts and the library, which is why many of them end
    // in "}]}".
    const std::string part =
        R"({"name": "P", "mainGuid": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "parameters": )";
    // The expected text is a piece of the message, without the path of the file that the loop
    // checks separately.
    struct Case {
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"{\n  \"parts\": [}", "line 2, column 13: not JSON: syntax error"},
        {R"({"parts": [)" + part + R"([{"name": "a", "type": "real", "value": 1e400}]}]})",
         "line 1, column 138: not JSON: number overflow parsing '1e400'"},
        {R"({"parts": [)" + part + R"([{"name": "a", "name": "b", "type": "real", "value": 1}]}]})",
         "parts[0].parameters[0].name: the member \"name\" is given twice"},
        {R"({"prats": []})", "prats: is no member of a library (library, parts)"},
        {R"({"parts": [{"name": "P", "mainGuid": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "revison": "x",
             "parameters": []}]})",
         "parts[0].revison: is no member of a part"},
        {R"({"parts": [)" + part + R"([{"name": "a", "type": "real", "vaule": 1}]}]})",
         "parts[0].parameters[0].vaule: is no member of a parameter (name, type, label, flags, value)"},
        {R"({"parts": [)" + part + R"([]}, {"name": "Q", "mainGuid": "{4c02f4bf-ab94-4d00-b869-3d64f44eee15}",
             "parameters": []}]})",
         "parts[1].mainGuid: a second part with the main GUID {4c02f4bf-ab94-4d00-b869-3d64f44eee15}"},
        {R"({"parts": [)" + part + R"([{"name": "n", "type": "integer", "value": 1.5}]}]})",
         "parts[0].parameters[0].value: an integer must be a whole number"},
        {R"({"parts": [)" + part + R"([{"name": "n", "type": "integer", "value": [[1, 2.5]]}]}]})",
         "parts[0].parameters[0].value[0][1]: an integer must be a whole number"},
        {R"({"parts": [)" + part + R"([{"name": "n", "type": "integer", "value": 4294967296}]}]})",
         "parts[0].parameters[0].value: an integer must be from -2147483648 to 2147483647"},
        {R"({"parts": [)" + part + R"([{"name": "p", "type": "pen", "value": 300}]}]})",
         "parts[0].parameters[0].value: a pen must be from 1 to 255"},
        {R"({"parts": [)" + part + R"([{"name": "p", "type": "pen", "value": 0}]}]})",
         "parts[0].parameters[0].value: a pen must be from 1 to 255"},
        {R"({"parts": [)" + part + R"([{"name": "b", "type": "boolean", "value": 7}]}]})",
         "parts[0].parameters[0].value: a boolean (true, false, 1 or 0) must be from 0 to 1"},
        {R"({"parts": [)" + part + R"([{"name": "f", "type": "fill", "value": 1073741824}]}]})",
         "parts[0].parameters[0].value: a fill pattern's index must be from 1 to 32767"},
        {R"({"parts": [)" + part + R"([{"name": "s", "type": "string", "value": [["x", ")" +
             std::string(256, 'y') + R"("]]}]}]})",
         "parts[0].parameters[0].value[0][1]: a text has at most 255 characters"},
        {"[]", "the document: must be a JSON object"},
        {R"({"parts": [{"name": "P", "parameters": []}]})", "parts[0]: \"mainGuid\" is missing"},
        {R"({"parts": [{"name": "P", "mainGuid": "4C02F4BF-AB94-4D00-B869-3D64F44EEE15", "parameters": []}]})",
         "parts[0].mainGuid: \"4C02F4BF-AB94-4D00-B869-3D64F44EEE15\" is no GUID in braces"},
        {R"({"parts": [)" + part + R"([{"name": "x", "type": "colour", "value": 1}]}]})",
         "parts[0].parameters[0].type: \"colour\" is no parameter type"},
        {R"({"parts": [)" + part + R"([{"name": ")" + std::string(32, 'n') +
             R"(", "type": "real", "value": 1}]}]})",
         "parts[0].parameters[0].name: a name has 1 to 31 characters"},
        {R"({"parts": [)" + part +
             R"([{"name": "a", "type": "real", "value": 1}, {"name": "a", "type": "real", "value": 2}]}]})",
         "parts[0].parameters[1]: a second parameter named \"a\""},
        {R"({"parts": [)" + part + R"([{"name": "a", "type": "real", "value": [[1, 2], [3]]}]}]})",
         "parts[0].parameters[0].value[1]: rows differ in length"},
        {R"({"parts": [)" + part + R"([{"name": "a", "type": "string", "value": 5}]}]})",
         "parts[0].parameters[0].value: must be a text"},
    };
    // The message must begin with the file's path, which rfind with start 0 tests because it can
    // match at position 0 alone. The expected piece may then stand anywhere after it. SCOPED_TRACE
    // adds the content to a failure, since the cases share these lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string message = Malformed(c.content);
        EXPECT_EQ(message.rfind(AddOnFolder() + "/Broken.lib: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // A folder can carry the name of a library file, and the reader has to refuse it with a
    // message of its own. ADD_FAILURE is reached only when no exception was thrown.
    std::filesystem::create_directory(AddOnFolder() + "/Folder.lib");
    try {
        host::ReadLibraryFile(AddOnFolder() + "/Folder.lib");
        ADD_FAILURE() << "a folder was read as a library";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  AddOnFolder() + "/Folder.lib: the file: is a folder, not a library file");
    }
}

// What the checks let through: the forms the library format names.
TEST_F(LibraryHostTest, WellFormedValuesOfEveryTypeAreTaken) {
    // Several values sit on the limits that the malformed cases overstep: the smallest 32-bit
    // integer, pen 255 and a text of 255 characters. A boolean may be given as true or as 1, and
    // the title has no value at all. The members library, type, a and b are accepted too.
    const std::string content = R"({"library": "L", "parts": [{"name": "P",
      "mainGuid": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}", "type": "object", "a": 1, "b": 2,
      "parameters": [
        {"name": "i", "type": "integer", "value": -2147483648}, {"name": "p", "type": "pen", "value": 255},
        {"name": "b", "type": "boolean", "value": true}, {"name": "b1", "type": "boolean", "value": 1},
        {"name": "f", "type": "fill", "value": 65}, {"name": "r", "type": "real", "value": 1.5},
        {"name": "t", "type": "title"}, {"name": "s", "type": "string", "value": [[")" +
                                std::string(255, 's') + R"("]]}]}]})";
    WriteFile("Good.lib", content);
    const std::vector<host::LibPartRecord> parts = host::ReadLibraryFile(AddOnFolder() + "/Good.lib");
    ASSERT_EQ(parts.size(), 1u);
    // Eight parameters, so the title counts as one although it holds no value. The indexes below
    // rely on this number and on the order in the file.
    ASSERT_EQ(parts[0].params.size(), 8u);
    // Integers and booleans are held in the same real member as real numbers; true becomes 1.0. A
    // double holds any 32-bit integer exactly, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(parts[0].params[0].real, -2147483648.0);
    EXPECT_EQ(parts[0].params[2].real, 1.0);
    EXPECT_EQ(parts[0].params[7].texts[0].size(), 255u);
}

// Adding the add-on's library to the active ones loads its parts once; a
// broken library file adds nothing.
TEST_F(LibraryHostTest, AddingTheLibraryLoadsItsParts) {
    // The parts list is emptied first, so that the counts below come from the library file alone.
    Project().libParts.clear();
    // The main GUID "{X}" is not a valid one, so the file is refused after its JSON has been read.
    // Both lists must then still be empty: neither the part nor the library may stay behind.
    WriteFile("VardelTmp.lib", R"({"parts": [{"name": "broken", "mainGuid": "{X}", "parameters": []}]})");
    EXPECT_EQ(LoadAddOnLibrary(), APIERR_GENERAL); // the host refuses it; nothing unwinds through the add-on
    EXPECT_TRUE(Project().libParts.empty());
    EXPECT_TRUE(Project().activeLibraries.empty());

    // Read straight from the sample file, to compare with what arrives through the add-on's own
    // loading.
    host::LibPartRecord sample = host::ReadLibraryFile(SampleLibrary())[0];
    // The broken file has to go first: std::filesystem::copy_file without options reports an error
    // when the target exists.
    std::remove((AddOnFolder() + "/VardelTmp.lib").c_str());
    std::filesystem::copy_file(SampleLibrary(), AddOnFolder() + "/VardelTmp.lib");
    EXPECT_EQ(LoadAddOnLibrary(), NoError);
    EXPECT_EQ(Project().libParts.size(), 2u);
    // A second load of the same library must find its parts already there. The count stays at 2
    // instead of growing to 4.
    host::LoadLibraryFile(Project(), addOnLibraryLocation.ToPath());
    EXPECT_EQ(Project().libParts.size(), 2u);
    EXPECT_EQ(Project().libParts[0].params.size(), sample.params.size());
}

TEST_F(LibraryHostTest, LibraryPartsAreFoundAndReadByTheirIdentity) {
    // The main GUID is given in lower case and still found. The search fills in the part's index
    // and overwrites ownUnID with the ID as the library holds it, which is why the same field is
    // compared afterwards.
    API_LibPart part{};
    CHCopyC("{a1816764-a796-4fac-8bf1-3d8799665d9c}-{00000000-0000-0000-0000-000000000000}", part.ownUnID,
            sizeof part.ownUnID);
    part.typeID = APILib_ObjectID;
    ASSERT_EQ(ACAPI_LibPart_Search(&part, false), NoError); // a null revision matches any
    EXPECT_EQ(part.index, topRidgePart);
    EXPECT_STREQ(part.ownUnID, catalogue_test::kTopRidgeId);

    // The main GUID is right but the revision is neither null nor the part's own, so the search
    // must fail. Together with the case above, this shows that only a null revision is a wildcard.
    CHCopyC("{A1816764-A796-4FAC-8BF1-3D8799665D9C}-{11111111-0000-0000-0000-000000000000}", part.ownUnID,
            sizeof part.ownUnID);
    EXPECT_EQ(ACAPI_LibPart_Search(&part, false), APIERR_BADNAME);

    API_LibPart byIndex{};
    byIndex.index = rooftilePart;
    ASSERT_EQ(ACAPI_LibPart_Get(&byIndex), NoError);
    EXPECT_STREQ(byIndex.ownUnID, catalogue_test::kRooftileId);
    byIndex.index = 99;
    EXPECT_EQ(ACAPI_LibPart_Get(&byIndex), APIERR_BADINDEX);
    // The part is added with the flag true, and reading it then fails although its index is valid.
    // The code is compared as a number and again by its constant, so a changed constant is
    // noticed.
    byIndex.index = AddPart(catalogue_test::kChairId, true);
    EXPECT_EQ(ACAPI_LibPart_Get(&byIndex), APIErr(0x810603EA));
    EXPECT_EQ(APIERR_LIBPARTUNREADABLE, APIErr(0x810603EA));

    // Part indexes start at 1 while libParts starts at 0. The parameters are replaced by two known
    // ones, so that the count and the name below do not depend on the fixture's own.
    Project().libParts[rooftilePart - 1].params = {catalogue_test::Real("pen1", 3.0),
                                                   catalogue_test::Text("fam", "x")};
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    API_AddParType** params = nullptr;
    // The caller owns the handle that comes back and must dispose of it. Disposal also sets params
    // to null, and ExpectNothingLeaked would report a handle that was kept.
    ASSERT_EQ(ACAPI_LibPart_GetParams(rooftilePart, &a, &b, &count, &params), NoError);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ((*params)[1].name, "fam");
    EXPECT_EQ(ACAPI_DisposeAddParHdl(&params), NoError);
    EXPECT_EQ(params, nullptr);
    ExpectNothingLeaked();
}

// The part index is checked when the element is created: 99 names no part and is refused. The same
// structure is then used again with a valid index, and its angle, mirroring and layer must come
// back unchanged.
TEST_F(LibraryHostTest, ObjectsNeedALibraryPart) {
    API_Element object{};
    object.header.typeID = API_ObjectID;
    object.header.layer = 2;
    object.object.libInd = 99;
    EXPECT_EQ(ACAPI_Element_Create(&object, nullptr), APIERR_BADINDEX);
    object.object.libInd = rooftilePart;
    object.object.angle = 0.5;
    object.object.reflected = true;
    ASSERT_EQ(ACAPI_Element_Create(&object, nullptr), NoError);
    API_Element read{};
    // Creating the element wrote its new GUID into the header, and that GUID alone is enough to
    // read it back into an empty structure.
    read.header.guid = object.header.guid;
    ASSERT_EQ(ACAPI_Element_Get(&read), NoError);
    EXPECT_EQ(read.object.libInd, rooftilePart);
    EXPECT_EQ(read.object.angle, 0.5);
    EXPECT_TRUE(read.object.reflected);
    EXPECT_EQ(read.header.layer, 2);
}

TEST_F(LibraryHostTest, NeigsNameTheirElementTypes) {
    const std::pair<API_NeigID, API_ElemTypeID> known[] = {{APINeig_Wall, API_WallID},
                                                           {APINeig_Symb, API_ObjectID},
                                                           {APINeig_Roof, API_RoofID},
                                                           {APINeig_Hatch, API_HatchID},
                                                           {APINeig_Hot, API_HotspotID}};
    for (auto [neig, type] : known) {
        // Starting from the zombie type makes a call that reports success without writing a type
        // fail the comparison below.
        API_ElemTypeID found = API_ZombieElemID;
        EXPECT_EQ(ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neig, &found), NoError);
        EXPECT_EQ(found, type);
    }
    // A neig of no element has no type, so the call must report bad parameters.
    API_NeigID none = APINeig_None;
    API_ElemTypeID found = API_ZombieElemID;
    EXPECT_EQ(ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &none, &found), APIERR_BADPARS);
}

TEST_F(LibraryHostTest, LayersAreReadByIndex) {
    API_Attribute layer{};
    layer.header.typeID = API_LayerID;
    layer.header.index = 3;
    ASSERT_EQ(ACAPI_Attribute_Get(&layer), NoError);
    EXPECT_STREQ(layer.header.name, "Layer 3");
    // The project has layers 1 to 5, so 9 is out of range.
    layer.header.index = 9;
    EXPECT_EQ(ACAPI_Attribute_Get(&layer), APIERR_BADINDEX);
}

// A user control takes values only once the host made it a pen or layer control.
constexpr DGUserData kNoControl = -1;

// The dialog's handler. A click returns the item's number, which ends the dialog. On opening,
// userData gives the kind of control to register, unless it is kNoControl, in which case item 2
// stays unregistered.
Int16 RegisterItem2(Int16 message, Int16 dialId, Int16 item, DGUserData userData, DGMessageData) {
    if (message == DG_MSG_CLICK) return item;
    if (message != DG_MSG_INIT || userData == kNoControl) return 0;
    API_UCCallbackType control;
    control.dialogID = dialId;
    control.type = static_cast<Int32>(userData);
    // Item 1 is a button, so registering it must fail with APIERR_BADPARS; item 2 is the user
    // control and must succeed. The calls share one structure and differ in itemID alone.
    for (Int16 number : {1, 2}) {
        control.itemID = number;
        const GSErrCode err = ACAPI_Interface(APIIo_SetUserControlCallbackID, &control, nullptr);
        EXPECT_EQ(err, number == 2 ? NoError : APIERR_BADPARS);
    }
    return 0;
}

TEST_F(LibraryHostTest, OnlyRegisteredUserControlsTakeValues) {
    // A small dialog for this test: item 1 is the button that ends it, item 2 the user control
    // that is given values.
    const GSResModule module = standin::RegisterResourceModule(
        R"({"dialogs": {"600": {"items": [{"kind": "button"}, {"kind": "usercontrol"}]}}})", "controls");
    using A = standin::DialogAction;
    // The kind travels as userData to RegisterItem2, which registers the control before the script
    // sets its value. The script is queued first, since DGModalDialog does not return until the
    // dialog is over.
    auto run = [&](DGUserData kind, double value) {
        standin::QueueDialogScript({600, {A(A::SetValue, 2, value), A(A::Click, 1)}});
        DGModalDialog(module, 600, module, RegisterItem2, kind);
    };
    run(kNoControl, 1.0);
    const std::string error =
        standin::TakeScriptError().value_or("an unregistered user control took a value");
    EXPECT_NE(error.find("item 2 is a user control that the host has not registered"), std::string::npos)
        << error;
    // Values just outside the range are refused: layer 6 of 5, then pen 0, as pens start at 1. The
    // runs after them use the upper limits, 255 and 5, and must leave no error.
    run(APIUserControlType_Layer, 6.0); // layers 1 to 5
    EXPECT_NE(standin::TakeScriptError(), std::nullopt);
    run(APIUserControlType_Pen, 0.0);
    EXPECT_NE(standin::TakeScriptError(), std::nullopt);
    run(APIUserControlType_Pen, 255.0);
    run(APIUserControlType_Layer, 5.0);
    EXPECT_EQ(standin::TakeScriptError(), std::nullopt);
    // The last run registered a layer control, so the record of item 2, at index 1, shows that
    // kind.
    EXPECT_EQ(standin::DialogHistory().back().items[1].controlKind, "layer");
    standin::UnregisterResourceModule(module);
    ExpectNothingLeaked();
}

} // namespace
