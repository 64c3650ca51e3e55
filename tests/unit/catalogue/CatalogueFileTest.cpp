// "Vardel.ini" beside the add-on, read when the add-on is initialised.
#include "CatalogueFixtures.hpp"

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

} // namespace
