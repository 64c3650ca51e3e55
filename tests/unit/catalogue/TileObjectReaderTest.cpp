// Reading the selected rooftile and top-ridge objects into the tile settings.
#include "TileObjectReader.hpp"
#include "CatalogueFixtures.hpp"
#include "Messages.hpp"

#include <cmath>
#include <cstring>

namespace {

using catalogue_test::Real;
using catalogue_test::Text;

std::vector<host::Parameter> RooftileParams() {
    return {Text("fam", "hrex"),   Text("color", "tvor"),      Text("mat_pan", "vvor"),
            Text("typ", "kettos"), Real("pan", 3.0),           Real("tile_x", 0.18),
            Real("tile_y", 0.38),  Real("pen1", 5.0),          Real("ratart", 0.25),
            Text("gcolor", "no"),  Text("gcstyp", "no"),       Text("folia", "no"),
            Text("hofogas", "no"), Text("foliatip", "vlbasi"), Text("hofogastip", "hfracs")};
}

// The last five entries are fields the reader takes from rooftile objects alone. If it took them
// from a ridge too, 9.0 or "no" would replace the rooftile's values in the mixed selection.
std::vector<host::Parameter> TopRidgeParams() {
    return {Text("fam", "hduna"),  Text("gcolor", "gnatur"), Text("gcstyp", "gduna"),
            Text("typ", "normal"), Text("folia", "vlsupr"),  Text("hofogas", "hfhorog"),
            Real("pen1", 7.9),     Real("ratart", 0.5),      Text("color", "no"),
            Text("mat_pan", "no"), Real("pan", 9.0),         Real("tile_x", 9.0),
            Real("tile_y", 9.0)};
}

class TileObjectReaderTest : public catalogue_test::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // Marker values that no parameter list contains, so that an untouched field can be told
        // from one that was read.
        CHCopyC("start", tileSettings.fam, sizeof tileSettings.fam);
        CHCopyC("startfoil", tileSettings.folia, sizeof tileSettings.folia);
        CHCopyC("startguard", tileSettings.hofogas, sizeof tileSettings.hofogas);
        tileSettings.pen1 = 2;
        tileSettings.layer = 1;
    }
    // The raw bytes of the whole struct, so comparing two copies also catches a write to a field
    // the test does not name.
    std::string Bytes() const {
        return std::string(reinterpret_cast<const char*>(&tileSettings), sizeof tileSettings);
    }
};

TEST_F(TileObjectReaderTest, SelectionsWithoutTileObjectsReadNothingButAnObjectsLayer) {
    const API_Guid roof = AddRoof({30.0});
    const API_Guid chair = AddObject(chairPart, 4, {Text("fam", "chair")});
    // This object has full rooftile parameters, so only the part's GUID can keep it from being
    // read as a tile.
    const API_Guid lowerCase =
        AddObject(AddPart("{4c02f4bf-ab94-4d00-b869-3d64f44eee15}-{00000000-0000-0000-0000-000000000000}"), 3,
                  RooftileParams());
    const std::string before = Bytes();

    Select({roof});
    EXPECT_EQ(getCserep(tileSettings), 0);
    EXPECT_EQ(Bytes(), before);

    Select({roof, chair});
    EXPECT_EQ(getCserep(tileSettings), 0);
    // The layer is taken before the object is known to be a tile: the chair's 4 arrives although
    // the result is 0 and fam stays.
    EXPECT_EQ(tileSettings.layer, 4);
    EXPECT_STREQ(tileSettings.fam, "start");

    Select({lowerCase}); // the main GUID differs in letter case only
    EXPECT_EQ(getCserep(tileSettings), 0);
    EXPECT_EQ(tileSettings.layer, 3);
    EXPECT_STREQ(tileSettings.fam, "start");
    ExpectNothingLeaked();
}

TEST_F(TileObjectReaderTest, EachKindOfObjectGivesItsOwnFieldsAndTheLastOneWins) {
    const API_Guid rooftile = AddObject(rooftilePart, 2, RooftileParams());
    const API_Guid topRidge = AddObject(topRidgePart, 5, TopRidgeParams());
    // The order of selection matters. With the ridge last, its fam, typ, pen and layer replace
    // those of the rooftile, while the rooftile's own fields survive from the first read.
    Select({rooftile, topRidge});
    EXPECT_EQ(getCserep(tileSettings), 1);
    const TileSettings& s = tileSettings;
    // From the top ridge, the later object:
    EXPECT_STREQ(s.fam, "hduna");
    EXPECT_STREQ(s.typ, "normal");
    EXPECT_EQ(s.pen1, 7); // 7.9 truncated
    EXPECT_EQ(s.ratart, 0.5);
    EXPECT_STREQ(s.gcolor, "gnatur");
    EXPECT_STREQ(s.gcstyp, "gduna");
    EXPECT_STREQ(s.folia, "vlsupr");
    EXPECT_STREQ(s.hofogas, "hfhorog");
    EXPECT_EQ(s.layer, 5);
    // Only rooftile objects carry these:
    EXPECT_STREQ(s.color, "tvor");
    EXPECT_STREQ(s.mat_pan, "vvor");
    EXPECT_EQ(s.pan, 3);
    EXPECT_EQ(s.tile_x, 0.18);
    EXPECT_EQ(s.tile_y, 0.38);
    ExpectNothingLeaked();
}

TEST_F(TileObjectReaderTest, ARooftileObjectAloneLeavesTheFoilAndSnowGuard) {
    // The object does carry folia, hofogas and gcolor, each as "no". None of them may arrive: the
    // first two keep their markers and gcolor stays empty.
    Select({AddObject(rooftilePart, 2, RooftileParams())});
    EXPECT_EQ(getCserep(tileSettings), 1);
    EXPECT_STREQ(tileSettings.folia, "startfoil");
    EXPECT_STREQ(tileSettings.hofogas, "startguard");
    EXPECT_STREQ(tileSettings.gcolor, "");
    EXPECT_EQ(tileSettings.pen1, 5);
}

TEST_F(TileObjectReaderTest, AFailingReadAfterTwoTileObjectsKeepsTheirValues) {
    const API_Guid rooftile = AddObject(rooftilePart, 2, RooftileParams());
    const API_Guid topRidge = AddObject(topRidgePart, 5, TopRidgeParams());
    const API_Guid third = AddObject(rooftilePart, 3, {Text("color", "third")});
    Select({rooftile, topRidge, third});
    // The third element read fails, after the first two objects were copied. The result drops to 0
    // although their values stay in the settings, so a caller cannot take 0 to mean that nothing
    // was written.
    standin::FailCall("ACAPI_Element_Get", APIERR_BADID, 3);
    EXPECT_EQ(getCserep(tileSettings), 0);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_NE(standin::Alerts()[0].largeText.find(GetMessageText(24)), std::string::npos);
    EXPECT_NE(standin::Alerts()[0].largeText.find(std::to_string(APIERR_BADID)), std::string::npos);
    EXPECT_STREQ(tileSettings.fam, "hduna");
    EXPECT_STREQ(tileSettings.color, "tvor");
    // Still the ridge's layer: the third object's 3 was not reached, because the read of the
    // element itself failed.
    EXPECT_EQ(tileSettings.layer, 5);
    ExpectNothingLeaked();
}

TEST_F(TileObjectReaderTest, HostFailuresPassTheElementOverOrReadNothing) {
    const API_Guid rooftile = AddObject(rooftilePart, 2, RooftileParams());
    // The second object's part is set up as unreadable, so it adds nothing to the count and its
    // "hduna" must not appear in fam. The result of each case therefore depends on the rooftile
    // alone.
    const API_Guid unreadable = AddObject(AddPart(catalogue_test::kTopRidgeId, true), 4, TopRidgeParams());
    struct Case {
        const char* what;
        const char* call;
        int nth;
        int result;
        const char* fam;
    };
    // The count rises once the part is recognised, before the memo is fetched. That is why a
    // failed memo gives 1 with fam unchanged, while a failure in an earlier call gives 0.
    const Case cases[] = {
        {"selection read", "ACAPI_Selection_Get", 0, 0, "start"},
        {"type query of the first", "APIAny_NeigIDToElemTypeID", 1, 0, "start"},
        {"library part of the first", "ACAPI_LibPart_Get", 1, 0, "start"},
        {"memo of the first: nothing copied, still counted", "ACAPI_Element_GetMemo", 1, 1, "start"},
        {"an unreadable part is passed over", nullptr, 0, 1, "hrex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHCopyC("start", tileSettings.fam, sizeof tileSettings.fam);
        // A fault left from the previous case would also hit this one, and the last case needs a
        // host without faults.
        standin::ClearFaults();
        if (c.call != nullptr) standin::FailCall(c.call, APIERR_GENERAL, c.nth);
        Select({rooftile, unreadable});
        EXPECT_EQ(getCserep(tileSettings), c.result);
        EXPECT_STREQ(tileSettings.fam, c.fam);
    }
    // These failures are silent, unlike a failed element read, which raises an alert.
    EXPECT_TRUE(standin::Alerts().empty());

    CHCopyC("start", tileSettings.fam, sizeof tileSettings.fam);
    standin::ClearFaults();
    Project().selection.clear();
    EXPECT_EQ(getCserep(tileSettings), 0); // empty
    Select({rooftile});
    // The rooftile is still selected here, but a marquee selection is not read.
    Project().marquee = API_MarqueePoly;
    EXPECT_EQ(getCserep(tileSettings), 0);
    EXPECT_STREQ(tileSettings.fam, "start");
    ExpectNothingLeaked();
}

TEST_F(TileObjectReaderTest, ValuesAreCutToTheirFieldsAndNumbersTruncated) {
    struct Case {
        double pen;
        double pan;
        Int32 expectedPen;
        Int32 expectedPan;
    };
    // Fractions are dropped toward zero, so -7.9 gives -7. Values too large stop at the limit of
    // the field: 1e9 becomes 32767 for the pen and 1e12 becomes 2147483647 for pan. NAN becomes 0.
    const Case cases[] = {
        {7.9, 2.9, 7, 2}, {-7.9, -2.9, -7, -2}, {1e9, 1e12, 32767, 2147483647}, {NAN, NAN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        Project().elements.clear();
        // The texts are longer than their fields: 100 letters for fam and 40 for typ. The accented
        // letter takes two bytes in UTF-8.
        Select({AddObject(rooftilePart, 2,
                          {Text("fam", std::string(100, 'f')), Text("typ", std::string(40, 't')),
                           Text("color", "sz\xC3\xADn"), Real("pen1", c.pen), Real("pan", c.pan)})});
        EXPECT_EQ(getCserep(tileSettings), 1);
        // One byte of each field is kept for the terminator, which leaves 63 letters in fam and 15
        // in typ. Building a string from the array would run on past the end if the terminator
        // were missing.
        EXPECT_EQ(std::string(tileSettings.fam), std::string(63, 'f'));
        EXPECT_EQ(std::string(tileSettings.typ), std::string(15, 't'));
        EXPECT_STREQ(tileSettings.color, "sz\xEDn"); // the default code page's byte
        EXPECT_EQ(tileSettings.pen1, c.expectedPen);
        EXPECT_EQ(tileSettings.pan, c.expectedPan);
    }
}

// Each build asks for the memo with its host version's mask, which the
// stand-in checks against the version it stands for.
TEST_F(TileObjectReaderTest, TheMemoMaskIsTheBuildsHostVersions) {
    const API_Guid rooftile = AddObject(rooftilePart, 2, RooftileParams());
    API_ElementMemo memo{};
    EXPECT_EQ(ACAPI_Element_GetMemo(rooftile, &memo, APIMemoMask_All), NoError);
    EXPECT_NE(memo.params, nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
    for (Int32 version : {18, 19, 21, 22}) {
        SCOPED_TRACE(version);
        // A version's mask is accepted when it has no bit outside this build's own mask. A mask
        // with fewer bits passes too, so more than one version may be accepted.
        const bool accepted = (APIMemoMask_AllOf(version) & ~APIMemoMask_All) == 0;
        EXPECT_EQ(ACAPI_Element_GetMemo(rooftile, &memo, APIMemoMask_AllOf(version)) == NoError, accepted);
        // The same memo is used for the next request, so its handles are released first; otherwise
        // the leak check at the end would count them.
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    // A mask that asks for polygon data alone succeeds but leaves the parameters null, so a reader
    // must ask for them and not rely on NoError.
    EXPECT_EQ(ACAPI_Element_GetMemo(rooftile, &memo, APIMemoMask_Polygon), NoError);
    EXPECT_EQ(memo.params, nullptr);
    ACAPI_DisposeElemMemoHdls(&memo);
    ExpectNothingLeaked();
}

} // namespace
