// The starting values of the tile settings, taken from the catalogue's first rows.
#include "StartingValues.hpp"
#include "CatalogueFixtures.hpp"

namespace {

// Fills the catalogue tables from the sample ini, then checks what the starting-value functions
// copy from them into the global tile settings. SetUp has to run first: it loads the rows and
// stores a roof default on layer 4, which the rooftile function takes as its layer. The tests then
// change settings, rows or defaults in place before calling the function, so each one shows which
// source a value comes from.
class StartingValuesTest : public catalogue_test::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        ASSERT_EQ(ReadCatalogueFile(IO::Location(std::string(VARDEL_SOURCE_DIR) + "/samples/Vardel.ini")),
                  NoError);
        API_Element roof{};
        roof.header.typeID = API_RoofID;
        roof.header.layer = 4;
        Project().defaults[API_RoofID] = roof;
    }
};

TEST_F(StartingValuesTest, APlaceRooftileStartsFromTheFirstRows) {
    // These three fields are set beforehand because the call must leave them as they are.
    tileSettings.ratart = 0.75;
    CHCopyC("vlsupr", tileSettings.folia, sizeof tileSettings.folia);
    CHCopyC("hfhorog", tileSettings.hofogas, sizeof tileSettings.hofogas);
    SetRooftileStartingValues();
    const TileSettings& s = tileSettings;
    EXPECT_STREQ(s.fam, "hrex");
    EXPECT_STREQ(s.color, "tvor");
    EXPECT_STREQ(s.gcstyp, "grex");
    EXPECT_STREQ(s.gcolor, "gtvor");
    EXPECT_STREQ(s.typ, "kettos");
    EXPECT_STREQ(s.mat_pan, "vvor");
    // The expected value is widened from float, since 0.18f as a double is not equal to 0.18.
    EXPECT_EQ(s.tile_x, static_cast<double>(0.18f));
    EXPECT_EQ(s.tile_y, static_cast<double>(0.38f));
    EXPECT_EQ(s.pen1, 2);
    EXPECT_EQ(s.pan, 1);
    EXPECT_EQ(s.layer, 4);
    EXPECT_EQ(s.ratart, 0.75);
    EXPECT_STREQ(s.folia, "vlsupr");
    EXPECT_STREQ(s.hofogas, "hfhorog");
    ExpectNothingLeaked();
}

TEST_F(StartingValuesTest, ARidgeTileWithoutItsRidgeTypeGivesNoRidgeColour) {
    // With its code overwritten, the first ridge type no longer matches "grex", so the colour has
    // no row to come from.
    CHCopyC("other", ridgeTypes[0].code, sizeof ridgeTypes[0].code);
    SetRooftileStartingValues();
    EXPECT_STREQ(tileSettings.gcolor, "");

    // Among the loaded ridge types, the first of that code.
    CHCopyC("grex", ridgeTypes[2].code, sizeof ridgeTypes[2].code);
    SetRooftileStartingValues();
    EXPECT_STREQ(tileSettings.gcolor, "gvor");
}

TEST_F(StartingValuesTest, TheLoadStartsWithTheFirstFoilAndSnowGuard) {
    SetLoadStartingValues();
    EXPECT_STREQ(tileSettings.folia, "vlstd");
    EXPECT_STREQ(tileSettings.hofogas, "valassz");
    EXPECT_EQ(cuttingLoss, 2.0);
    EXPECT_EQ(cuttingLossAuto, 0);
}

TEST_F(StartingValuesTest, WithoutRoofDefaultsTheLayerIsTheHostsFirst) {
    Project().defaults.clear();
    SetRooftileStartingValues();
    EXPECT_EQ(tileSettings.layer, 1);
}

} // namespace
