// "Vardel.ini" beside the add-on, read when the add-on is initialised.
#include "CatalogueFixtures.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string SampleCatalogue() {
    std::ifstream in(std::string(VARDEL_SOURCE_DIR) + "/samples/Vardel.ini", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class CatalogueFileTest : public testing_support::AddOnTest {};

TEST_F(CatalogueFileTest, InitializeReadsTheCatalogueBesideTheAddOn) {
    WriteFile("Vardel.ini", SampleCatalogue());
    StartAddOn();
    EXPECT_EQ(tileTypeCount, 3);
    EXPECT_EQ(snowGuardCount, 4);
    EXPECT_TRUE(ReportTexts().empty());
    ExpectNothingLeaked();
}

// A file that can't be read gives empty tables, also after an earlier load.
TEST_F(CatalogueFileTest, AnUnreadableCatalogueGivesEmptyTables) {
    struct Case {
        const char* what;
        const char* failingCall;
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"open fails", "IO::File::Open"},
        {"length fails", "IO::File::GetDataLength"},
        {"no memory", "BMAllocateHandle"},
        {"read fails", "IO::File::ReadBin"},
    };
    StartAddOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        catalogue_test::LoadCatalogue(SampleCatalogue());
        WriteFile("Vardel.ini", c.failingCall == nullptr ? std::string() : SampleCatalogue());
        if (c.failingCall == nullptr) std::remove((AddOnFolder() + "/Vardel.ini").c_str());
        standin::ClearFaults();
        if (c.failingCall != nullptr) standin::FailCall(c.failingCall, APIERR_GENERAL);
        ReadIniFile();
        if (c.failingCall != nullptr) {
            EXPECT_EQ(standin::CallCount(c.failingCall), 1);
        }
        EXPECT_EQ(tileTypeCount, 0);
        EXPECT_EQ(foilCount, 0);
        EXPECT_STREQ(tileTypes[0].code, "");
        ExpectNothingLeaked();
    }
}

// A folder named "Vardel.ini" is no catalogue: nothing is allocated for it.
TEST_F(CatalogueFileTest, AFolderWhereTheCatalogueShouldBeGivesEmptyTables) {
    std::filesystem::create_directory(AddOnFolder() + "/Vardel.ini");
    StartAddOn();
    EXPECT_EQ(tileTypeCount, 0);
    catalogue_test::LoadCatalogue(SampleCatalogue());
    standin::ClearFaults();
    ReadIniFile();
    EXPECT_EQ(standin::CallCount("BMAllocateHandle"), 0);
    EXPECT_EQ(tileTypeCount, 0);
    EXPECT_EQ(foilCount, 0);
    EXPECT_TRUE(ReportTexts().empty());
    ExpectNothingLeaked();
}

// The file goes through a small buffer, never whole into memory: a long one
// takes many reads, and a sparse 3 GB one ends at its first NUL at once.
TEST_F(CatalogueFileTest, TheCatalogueIsReadInPieces) {
    StartAddOn();
    WriteFile("Vardel.ini", SampleCatalogue() + "\n" + std::string(1 << 20, ';') + "\n");
    standin::ClearFaults();
    ReadIniFile();
    EXPECT_EQ(tileTypeCount, 3);
    EXPECT_GT(standin::CallCount("IO::File::ReadBin"), 16);
    ExpectNothingLeaked();

    WriteFile("Vardel.ini", SampleCatalogue());
    std::filesystem::resize_file(AddOnFolder() + "/Vardel.ini", 3ull << 30);
    standin::ClearFaults();
    ReadIniFile();
    EXPECT_EQ(tileTypeCount, 3);
    EXPECT_EQ(snowGuardCount, 4);
    EXPECT_LT(standin::CallCount("IO::File::ReadBin"), 16);
    ExpectNothingLeaked();
}

} // namespace
