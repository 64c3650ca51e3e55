// The add-on's built-in library, and the host running the add-on's menu commands.
#include "AddOnRunner.hpp"
#include "AddOnTest.hpp"
#include "Standin.hpp"

namespace {

// Feeds library resources to the add-on's registration and checks which parts reach the host's
// project and with what content. Hex and WithLength turn a JSON description into a resource file:
// four length bytes, then the text, written as hex digits. RegisterFrom makes such a resource the
// module the add-on registers from, so those tests start the add-on first and then swap the
// module. The other tests look at the library registered at start, at raw resource reading, and at
// how a menu id reaches its handler.
const char* const kDefinerGuid = "{87E846A9-898D-47D3-80C6-82561FFA3251}";

GS::Guid DefinerGuid() {
    GS::Guid guid;
    GS::Guid::FromString(kDefinerGuid, &guid);
    return guid;
}

// Bytes as the resource JSON carries them.
std::string Hex(const std::string& bytes) {
    // The loop variable is unsigned so that a byte above 0x7F can't give a negative index. The
    // high half comes first: 0xD5 becomes "d5".
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Puts the length in front as four bytes, lowest first, so 12 becomes 0C 00 00 00. The length is a
// separate argument so that a test can claim more or fewer bytes than the content has.
std::string WithLength(const std::string& content, UInt32 length) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes + content;
}

// The fill stands at index 1, behind the title, and carries two flags, so a reader that drops
// titles or keeps a single flag is noticed.
const std::string kPart =
    R"({"parts": [{"name": "p.gsm", "mainGuid": "{11111111-2222-3333-4444-555555555555}",
  "scripts": {"2d": "LINE2 0, 0, 1, 1"}, "parameters": [{"name": "t", "type": "title", "label": "Title"},
  {"name": "f", "type": "fill", "value": 65, "flags": ["child", "bold"]}]}]})";

class BuiltInLibraryTest : public testing_support::AddOnTest {
protected:
    // Registers the library of a resource source of our own in place of the add-on's.
    GSErrCode RegisterFrom(const std::string& resources) {
        const GSResModule module = standin::RegisterResourceModule(resources, "test resources");
        // Kept for TearDown, which unregisters every module a test has added, even when an
        // assertion ends the test early.
        modules.push_back(module);
        // The registration call takes no argument; the module set here decides which resources it
        // reads.
        Host().addOn().resModule = module;
        return ACAPI_Register_BuiltInLibrary();
    }
    void TearDown() override {
        for (GSResModule module : modules)
            standin::UnregisterResourceModule(module);
    }
    std::vector<GSResModule> modules;
};

TEST_F(BuiltInLibraryTest, TheAddOnsEdgeDefinerIsFoundLikeAnyPart) {
    StartAddOn();
    // Registration has already run inside StartAddOn, so its stored result and error text are
    // examined here.
    ASSERT_EQ(Host().addOn().registerResult, NoError) << Host().addOn().builtInLibraryError;
    const Int32 index = Project().FindLibPart(DefinerGuid());
    // Index 0 means not found, so the test must stop before LibPartAt is dereferenced.
    ASSERT_NE(index, 0);
    const host::LibPartRecord& part = *Project().LibPartAt(index);
    EXPECT_EQ(part.library, "roof_edge_status [vardel].gsm");
    EXPECT_EQ(part.params.size(), 45u);
    EXPECT_EQ(part.params[6].type, APIParT_Title);
    EXPECT_EQ(part.params[7].label, "No. Edge");
    EXPECT_EQ(part.params[7].flags, host::ParFlag_Child | host::ParFlag_Unique);

    API_LibPart found;
    // This search id is two GUIDs joined by a dash, the main one first. The search must arrive at
    // the same index as FindLibPart.
    CHCopyC((std::string(kDefinerGuid) + "-{00000000-0000-0000-0000-000000000000}").c_str(), found.ownUnID,
            sizeof found.ownUnID);
    EXPECT_EQ(ACAPI_LibPart_Search(&found, false), NoError);
    EXPECT_EQ(found.index, index);
}

TEST_F(BuiltInLibraryTest, ItStaysAcrossUndoAndANewProject) {
    StartAddOn();
    Project().libParts.clear(); // as a project taken before the add-on registered
    // The step is pushed while the part list is empty, so the undo goes back to a project without
    // the library and the host has to supply it again.
    Host().PushUndoStep();
    ASSERT_TRUE(Host().Undo());
    EXPECT_NE(Project().FindLibPart(DefinerGuid()), 0);
    Host().SetProject(host::Project());
    EXPECT_NE(Project().FindLibPart(DefinerGuid()), 0);
    EXPECT_EQ(Project().libParts.size(), 1u); // once
}

TEST_F(BuiltInLibraryTest, ABrokenLibraryRegistersNothing) {
    StartAddOn();
    const std::string folder = R"("folders": {"128": "p.gsm"})";
    // Wraps the bytes as resource file 1. Together with the folder entry 128 it forms a complete
    // library resource.
    const auto file = [](const std::string& bytes) {
        return R"("files": {"1": {"hex": ")" + Hex(bytes) + "\"}}";
    };
    struct Case {
        std::string resources;
        GSErrCode result;
    };
    // In order: no folder entry, no file, two bytes where four are needed for the length, a length
    // one byte beyond the content, and a correct length of 12 over JSON whose "parts" is a number
    // instead of a list. A missing half gives APIERR_NOLIB, an unreadable file APIERR_BADPARS.
    const Case cases[] = {
        {"{" + file(WithLength(kPart, static_cast<UInt32>(kPart.size()))) + "}", APIERR_NOLIB},
        {"{" + folder + "}", APIERR_NOLIB},
        {"{" + folder + ", " + file("ab") + "}", APIERR_BADPARS},
        {"{" + folder + ", " + file(WithLength(kPart, static_cast<UInt32>(kPart.size() + 1))) + "}",
         APIERR_BADPARS},
        {"{" + folder + ", " + file(WithLength("{\"parts\": 3}", 12)) + "}", APIERR_BADPARS},
    };
    // The add-on's own part is already present, so the check is for an unchanged count, not for an
    // empty list.
    const size_t before = Project().libParts.size();
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterFrom(c.resources), c.result) << c.resources;
        EXPECT_EQ(Project().libParts.size(), before) << c.resources;
        EXPECT_FALSE(Host().addOn().builtInLibraryError.empty());
    }
}

TEST_F(BuiltInLibraryTest, AGoodLibraryKeepsScriptsTitlesAndFills) {
    StartAddOn();
    // The stated length covers kPart alone. The ten bytes of "  trailing" after it would break the
    // JSON if they were read too.
    const std::string resources = R"({"folders": {"128": "p.gsm"}, "files": {"1": {"hex": ")" +
                                  Hex(WithLength(kPart + "  trailing", static_cast<UInt32>(kPart.size()))) +
                                  "\"}}}";
    ASSERT_EQ(RegisterFrom(resources), NoError) << Host().addOn().builtInLibraryError;
    // The new part is appended behind the one registered at start, hence back().
    const host::LibPartRecord& part = Project().libParts.back();
    EXPECT_EQ(part.library, "p.gsm");
    EXPECT_EQ(part.scripts.twoD, "LINE2 0, 0, 1, 1");
    EXPECT_EQ(part.params[1].type, APIParT_FillPat);
    EXPECT_EQ(part.params[1].real, 65.0);
    EXPECT_EQ(part.params[1].flags, host::ParFlag_Child | host::ParFlag_Bold);
}

TEST_F(BuiltInLibraryTest, HexResourcesAreBytesAndPlainTextsStayAsTheyAre) {
    const GSResModule module = standin::RegisterResourceModule(
        R"({"files": {"1": {"hex": "00ff41"}, "2": "plain"}, "folders": {"128": "a.gsm"}})", "hex");
    modules.push_back(module);
    // The explicit size 3 keeps the leading zero byte, and the literal is split because "\xffA"
    // would be read as one longer hex escape.
    EXPECT_EQ(standin::ResourceFile(module, 1), std::string("\0\xff"
                                                            "A",
                                                            3));
    EXPECT_EQ(standin::ResourceFile(module, 2), "plain");
    EXPECT_EQ(standin::ResourceFolder(module, 128), "a.gsm");
    // A missing file is nullopt, which keeps it distinct from a file that is present but empty.
    EXPECT_EQ(standin::ResourceFile(module, 3), std::nullopt);
    // Bad hex is refused at registration, not at reading: first a character that is no hex digit,
    // then an odd number of digits.
    EXPECT_THROW(standin::RegisterResourceModule(R"({"files": {"1": {"hex": "0g"}}})", "bad"),
                 std::runtime_error);
    EXPECT_THROW(standin::RegisterResourceModule(R"({"files": {"1": {"hex": "abc"}}})", "odd"),
                 std::runtime_error);
}

// Packs both fields into the result, so one comparison shows which menu and which item arrived:
// menu 32501 with item 3 gives 325013.
GSErrCode RecordingHandler(const API_MenuParams* params) {
    return params->menuResID * 10 + params->itemIndex;
}

TEST_F(BuiltInLibraryTest, AMenuCommandRunsTheHandlerInstalledForItsMenu) {
    StartAddOn();
    // Drops the handlers installed at start, so that 32500 has none and must answer APIERR_BADID.
    Host().addOn().menuHandlers.clear();
    EXPECT_EQ(host::RunMenuCommand(Host(), 32500), APIERR_BADID);
    ASSERT_EQ(ACAPI_Install_MenuHandler(32501, RecordingHandler), NoError);
    // With no item given the command runs item 1, hence the final 1 in 325011.
    EXPECT_EQ(host::RunMenuCommand(Host(), 32501), 325011);
    EXPECT_EQ(host::RunMenuCommand(Host(), 32501, 3), 325013);
}

} // namespace
