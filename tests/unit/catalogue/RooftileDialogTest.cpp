// The Rooftile dialog, driven by scripted user actions.
#include "RooftileDialog.hpp"
#include "CatalogueFixtures.hpp"
#include "FoilCheck.hpp"
#include "Messages.hpp"

#include <cstring>

namespace {

using A = standin::DialogAction;

// Tile type 3 has the name of tile type 1 and a wavy profile.
const char* const kCatalogue = "[Csereptipusok]\n"
                               "Rex,hrex,300,0.18,0.38,egyenes\n"
                               "Duna,hduna,301,0.3,0.42,hullamosprofilu\n"
                               "Rex,hrex2,302,0.5,0.5,hullamosprofilu\n\n"
                               "[Szinek]\nhrex\nRed,tvor,401\nBlack,antr,402\n\n"
                               "[Szinek]\nhduna\nNatural,natur,410\n\n"
                               "[Szinek]\nhrex2\nRed,tvor2,420\n\n"
                               "[Gerinccserepek]\nhrex\nRex ridge,grex\n\n"
                               "[Gerinccserepek]\nhduna\nDuna ridge,gduna\n\n"
                               "[Rakasi mod]\nhrex\nDouble,kettos\n\n"
                               "[Rakasi mod]\nhduna\nNormal,normal\n\n"
                               "[Gerinctipusok]\nRex ridge,grex\nDuna ridge,gduna\n\n"
                               "[Gerinc szin]\ngrex\nRed ridge,gtvor,404\nBlack ridge,gantr,405\n\n"
                               "[Folia]\nStandard,vlstd\nBasis,vlbasi\nSupra,vlsupr\nNone,\n\n"
                               "[Hofogas]\nChoose,valassz\nGrid,hfracs\nHook,hfhorog\n\n";

// Rows are counted from 1 in the order of kCatalogue. The first three number the tile types and
// the other four the foils, so equal values in the two groups have nothing to do with each other.
enum Entry : Int16 {
    kRex = 1,
    kDuna = 2,
    kSecondRex = 3,
    kStandard = 1,
    kBasis = 2,
    kSupra = 3,
    kNoFoil = 4
};

// Answers are button numbers counted from 1: the first button reads "No" and the second "Yes", as
// TheSelectedRoofsDecideTheQuestion checks.
constexpr Int16 kAnswerNo = 1;
constexpr Int16 kAnswerYes = 2;

// Runs the dialog on a fixed catalogue and known settings. The outcome is read from three places:
// the recorded items, the recorded alerts and tileSettings, which the dialog changes.
class RooftileDialogTest : public catalogue_test::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The catalogue has to be loaded before the dialog runs, since the pop-ups and the colour
        // list take their rows from it.
        catalogue_test::LoadCatalogue(kCatalogue);
        // "read" is no code of the catalogue, so a field that still holds it after a run was not
        // stored. The size is written out because sizeof on the char pointer would give the size
        // of a pointer, not of the field.
        for (char* field : {tileSettings.fam, tileSettings.color, tileSettings.gcolor, tileSettings.gcstyp})
            CHCopyC("read", field, 16);
        tileSettings.pen1 = 5;
        tileSettings.layer = 3;
        // Foil and snow guard start on real codes, both in row 2 of their lists. The snow guard is
        // past the first entry, so OK is enabled when the dialog opens.
        CHCopyC("vlbasi", tileSettings.folia, sizeof tileSettings.folia);
        CHCopyC("hfracs", tileSettings.hofogas, sizeof tileSettings.hofogas);
    }

    // userData chooses the title: 1 shows message 7, 0 shows "Properties/Selection".
    Int16 Run(std::vector<A> actions, DGUserData userData = 0) {
        standin::QueueDialogScript({kRooftileDialogId, std::move(actions)});
        return DGModalDialog(ACAPI_GetOwnResModule(), kRooftileDialogId, ACAPI_GetOwnResModule(),
                             RooftileDialog_Handler, userData);
    }
    const standin::ItemState& Item(Int16 number) const {
        return standin::DialogHistory().back().items[number - 1];
    }
    // Rows count from 1. The 0.0 and the empty text fill parameters that a row selection does not
    // need.
    static A Pick(Int16 item, Int16 row) { return A(A::SelectRow, item, 0.0, "", row); }

    // The number of every question shown, in order.
    std::vector<std::string> Questions() const {
        // Alerts of other kinds are left out, so an empty result means that no question was asked,
        // not that no alert appeared.
        std::vector<std::string> texts;
        for (const standin::AlertRecord& alert : standin::Alerts())
            if (alert.kind == DG_QUESTION) texts.push_back(alert.largeText);
        return texts;
    }
    static std::string Message(Int16 n) { return GS::UniString(GetMessageText(n)).ToUtf8(); }

    // True only when all eight flags are set. A false result therefore shows that at least one is
    // unset, not that none is set.
    bool TileChoiceFlagged() const {
        const TileSettingsModified& m = tileSettings.modified;
        return m.fam && m.color && m.typ && m.gcstyp && m.gcolor && m.mat_pan && m.pan && m.ratart;
    }
};

TEST_F(RooftileDialogTest, OkAtOnceTakesTheFirstTileTypeAndColourAndShowsWhatWasRead) {
    // No colour is clicked, yet the first tile type and its first colour are preselected, so OK
    // stores the whole choice: hrex with tvor, the ridge grex with gtvor, and the laying pattern
    // kettos.
    EXPECT_EQ(Run({A(A::Click, kRooftileOk)}, 1), kRooftileOk);
    EXPECT_EQ(Item(kRooftileTitle).text, Message(7));
    EXPECT_EQ(Item(kTileTypePopUp).rows, (std::vector<std::string>{"Rex", "Duna", "Rex"}));
    EXPECT_EQ(Item(kTileTypePopUp).rowIcons, (std::vector<GSResID>{300, 301, 302}));
    EXPECT_EQ(Item(kTileColorList).rows, (std::vector<std::string>{"Rex Red", "Rex Black"}));
    EXPECT_EQ(Item(kTileColorList).rowImages, (std::vector<GSResID>{401, 402}));
    EXPECT_EQ(Item(kPenEdit).value, 5.0);
    EXPECT_EQ(Item(kPenControl).value, 5.0);
    EXPECT_EQ(Item(kPenControl).controlKind, "pen");
    EXPECT_EQ(Item(kLayerControl).value, 3.0);
    EXPECT_EQ(Item(kLayerControl).controlKind, "layer");
    EXPECT_EQ(Item(kFoilPopUp).selectedRow, kBasis);
    EXPECT_EQ(Item(kSnowGuardPopUp).selectedRow, 2);

    const TileSettings& s = tileSettings;
    EXPECT_STREQ(s.fam, "hrex");
    EXPECT_STREQ(s.color, "tvor");
    EXPECT_STREQ(s.gcstyp, "grex");
    EXPECT_STREQ(s.gcolor, "gtvor");
    EXPECT_STREQ(s.typ, "kettos");
    // The sizes pass through float on their way from the catalogue. 0.18f widened to double is not
    // equal to 0.18, so the expected value has to take the same path.
    EXPECT_EQ(s.tile_x, static_cast<double>(0.18f));
    EXPECT_EQ(s.tile_y, static_cast<double>(0.38f));
    EXPECT_EQ(s.pen1, 5);
    EXPECT_STREQ(s.folia, "vlbasi");
    EXPECT_STREQ(s.hofogas, "hfracs");
    EXPECT_TRUE(TileChoiceFlagged());
    // The pen was shown but not changed, so its flag stays 0 although OK was clicked.
    EXPECT_EQ(s.modified.pen1, 0);
    ExpectNothingLeaked();

    Run({A(A::Click, kRooftileCancel)}, 0);
    EXPECT_EQ(Item(kRooftileTitle).text, "Properties/Selection");
}

TEST_F(RooftileDialogTest, ATileTypeChangeWithoutAColourStoresNothing) {
    // Changing the tile type refills the colour list and leaves no row selected. OK still closes
    // the dialog, but without a colour nothing is stored, not even the foil picked in the same
    // run: folia stays at vlbasi, not vlsupr.
    EXPECT_EQ(Run({Pick(kTileTypePopUp, kDuna), Pick(kFoilPopUp, kSupra), A(A::Click, kRooftileOk)}),
              kRooftileOk);
    EXPECT_EQ(Item(kTileColorList).rows, (std::vector<std::string>{"Duna Natural"}));
    EXPECT_EQ(Item(kTileColorList).selectedRow, 0);
    EXPECT_STREQ(tileSettings.fam, "read");
    EXPECT_STREQ(tileSettings.gcolor, "read");
    EXPECT_STREQ(tileSettings.folia, "vlbasi");
    EXPECT_FALSE(TileChoiceFlagged());

    // A colour clicked before the change: the list was modified, so OK flags the tile choice.
    Run({Pick(kTileColorList, 2), Pick(kTileTypePopUp, kDuna), A(A::Click, kRooftileOk)});
    // Flags and values part here: the flags are set, while fam still holds the marker because no
    // colour was selected when OK was clicked.
    EXPECT_STREQ(tileSettings.fam, "read");
    EXPECT_TRUE(TileChoiceFlagged());
}

TEST_F(RooftileDialogTest, TheFirstSnowGuardKeepsOkDisabled) {
    // valassz is the first snow guard entry, which does not count as a choice. Picking a foil does
    // not change that, so the click on OK hits a disabled item and leaves a script error.
    CHCopyC("valassz", tileSettings.hofogas, sizeof tileSettings.hofogas);
    Run({Pick(kFoilPopUp, kSupra), A(A::Click, kRooftileOk)});
    EXPECT_NE(standin::TakeScriptError(), std::nullopt); // OK was disabled
    EXPECT_FALSE(Item(kRooftileOk).enabled);

    // Going to row 3 and back to row 1 must disable OK again; the state follows the present row,
    // not whether something was picked before.
    Run({Pick(kSnowGuardPopUp, 3), Pick(kSnowGuardPopUp, 1), A(A::Click, kRooftileCancel)});
    EXPECT_FALSE(Item(kRooftileOk).enabled);
    EXPECT_EQ(Run({Pick(kSnowGuardPopUp, 3), A(A::Click, kRooftileOk)}), kRooftileOk);
    EXPECT_STREQ(tileSettings.hofogas, "hfhorog");
    ExpectNothingLeaked();
}

// Without snow guards the pop-up shows no entry: opening leaves OK enabled,
// while a change of either pop-up enables it only past the first entry.
TEST_F(RooftileDialogTest, WithoutSnowGuardsAPopUpChangeDisablesOk) {
    // This catalogue has no snow guard section, so the snow guard pop-up has no rows and no
    // selection.
    catalogue_test::LoadCatalogue("[Csereptipusok]\nRex,hrex,300,0.18,0.38,egyenes\n\n"
                                  "[Folia]\nStandard,vlstd\nSupra,vlsupr\n\n");
    Run({A(A::Click, kRooftileCancel)});
    EXPECT_TRUE(Item(kRooftileOk).enabled);
    Run({Pick(kFoilPopUp, 2), A(A::Click, kRooftileCancel)});
    EXPECT_FALSE(Item(kRooftileOk).enabled);
}

TEST_F(RooftileDialogTest, PitchBandsOfBothProfiles) {
    struct Case {
        const char* profile;
        double degrees;
        const char* foil;
        Int16 message;
    };
    // The cases sit on both sides of a limit, and the limit itself asks nothing. For the wavy
    // profile vlsupr needs 10 degrees, vlbasi 12 and no foil code 16; for the other one vlbasi
    // needs 20 and vlstd 24. So vlbasi at 11.9 gives message 70 when wavy, and at 12.0 gives 0.
    const Case cases[] = {
        {kWavyProfile, 9.99, "vlsupr", 73}, {kWavyProfile, 10.0, "vlsupr", 0},
        {kWavyProfile, 11.9, "vlbasi", 70}, {kWavyProfile, 12.0, "vlbasi", 0},
        {kWavyProfile, 15.9, "", 69},       {kWavyProfile, 16.0, "", 0},
        {"egyenes", 9.99, "vlsupr", 73},    {"egyenes", 19.9, "vlbasi", 70},
        {"egyenes", 20.0, "vlbasi", 0},     {"egyenes", 23.9, "vlstd", 69},
        {"egyenes", 24.0, "vlstd", 0},      {"", 999.0 * 57.3, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.degrees) + " " + c.foil);
        EXPECT_EQ(LowPitchMessage(c.profile, c.degrees, c.foil), c.message);
    }
}

// The smallest pitch of the selected roofs and the shown tile type's profile
// decide; the question's answer "Yes" goes on with OK.
TEST_F(RooftileDialogTest, TheSelectedRoofsDecideTheQuestion) {
    // Each inner list holds the slopes of one roof, in degrees; more than one slope makes a
    // multi-plane roof. Message 0 stands for no question.
    struct Case {
        const char* what;
        std::vector<std::vector<double>> roofs;
        Int16 tileType;
        Int16 foil;
        Int16 message;
    };
    // The smallest slope counts: of 35 and 11 it is 11, below the 20 that vlbasi needs on hrex, so
    // message 70 appears. The second Rex is wavy itself, where 14 is already past the limit of 12
    // for message 70. Getting 70 shows that the profile is taken from the first tile type of that
    // name, whose limit is 20.
    const Case cases[] = {
        {"two roofs: the lower decides", {{35.0}, {11.0}}, kRex, kBasis, 70},
        {"a multi-plane roof's lowest level", {{30.0, 8.0}}, kRex, kSupra, 73},
        {"wavy at 12.0 with vlbasi", {{12.0}}, kDuna, kBasis, 0},
        {"wavy at 11.9 with vlbasi", {{11.9}}, kDuna, kBasis, 70},
        {"wavy at 15.9 with an empty code", {{15.9}}, kDuna, kNoFoil, 69},
        {"other at 20.0 with vlbasi", {{20.0}}, kRex, kBasis, 0},
        {"the first tile type of the shown name", {{14.0}}, kSecondRex, kStandard, 70},
        {"no roof", {}, kRex, kStandard, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Elements and alerts are emptied for each case, so that roofs and questions of the case
        // before do not count.
        Project().elements.clear();
        std::vector<API_Guid> selected;
        for (const std::vector<double>& slopes : c.roofs)
            selected.push_back(AddRoof(slopes));
        Select(selected);
        standin::ClearAlerts();
        // An answer is queued only where a question is due, so none is left over for a later case.
        if (c.message != 0) standin::QueueAlertAnswer(kAnswerYes);
        EXPECT_EQ(Run({Pick(kTileTypePopUp, c.tileType), Pick(kFoilPopUp, c.foil), A(A::Click, kRooftileOk)}),
                  kRooftileOk);
        if (c.message == 0) {
            EXPECT_TRUE(Questions().empty());
            continue;
        }
        // An ASSERT, because back() below needs an alert to exist.
        ASSERT_EQ(Questions(), std::vector<std::string>{Message(c.message)});
        const standin::AlertRecord& alert = standin::Alerts().back();
        EXPECT_EQ(alert.title, "Vardel Error");
        EXPECT_EQ(alert.smallText, "");
        EXPECT_EQ(alert.buttons[0], "No");
        EXPECT_EQ(alert.buttons[1], "Yes");
        EXPECT_EQ(alert.buttons[2], "");
    }
}

TEST_F(RooftileDialogTest, NoKeepsTheDialogOpenAndYesStoresTheChoice) {
    // At 5 degrees the foil vlbasi raises a question on each click of OK. The first answer keeps
    // the dialog open, the second lets it close, hence two questions from one run.
    Select({AddRoof({5.0})});
    standin::QueueAlertAnswer(kAnswerNo);
    standin::QueueAlertAnswer(kAnswerYes);
    EXPECT_EQ(Run({Pick(kTileColorList, 2), A(A::Click, kRooftileOk), A(A::Click, kRooftileOk)}),
              kRooftileOk);
    EXPECT_EQ(Questions().size(), 2u);
    EXPECT_STREQ(tileSettings.color, "antr");
    // Colour row 2 brings the ridge colour of row 2 with it: antr goes with gantr.
    EXPECT_STREQ(tileSettings.gcolor, "gantr");

    // "No" alone: the choice is kept and nothing is stored.
    CHCopyC("read", tileSettings.color, sizeof tileSettings.color);
    // The run above set the flags, and they stay set between runs. Without this reset the last
    // check would see the old ones.
    tileSettings.modified = TileSettingsModified();
    standin::QueueAlertAnswer(kAnswerNo);
    EXPECT_EQ(Run({Pick(kTileColorList, 2), A(A::Click, kRooftileOk), A(A::Click, kRooftileCancel)}),
              kRooftileCancel);
    EXPECT_EQ(Item(kTileColorList).selectedRow, 2);
    EXPECT_STREQ(tileSettings.color, "read");
    EXPECT_FALSE(TileChoiceFlagged());
    ExpectNothingLeaked();
}

TEST_F(RooftileDialogTest, PenAndLayerChangeAtOnceAndSurviveCancel) {
    // Pen and layer are written to tileSettings while the dialog is open, so Cancel does not take
    // them back. The colour waits for OK and is dropped. The pen's flag also waits for OK: pen1 is
    // 9 here while modified.pen1 is still 0.
    EXPECT_EQ(Run({A(A::SetValue, kPenEdit, 9.0), A(A::SetValue, kLayerControl, 4.0), Pick(kTileColorList, 2),
                   A(A::Click, kRooftileCancel)}),
              kRooftileCancel);
    EXPECT_EQ(Item(kPenControl).value, 9.0);
    EXPECT_EQ(tileSettings.pen1, 9);
    EXPECT_EQ(tileSettings.layer, 4);
    EXPECT_STREQ(tileSettings.color, "read");
    EXPECT_FALSE(TileChoiceFlagged());
    EXPECT_EQ(tileSettings.modified.pen1, 0);

    // The pen edit and the pen control follow each other. The run above changed the edit and
    // checked the control; this one goes the other way.
    EXPECT_EQ(Run({A(A::SetValue, kPenControl, 12.0), A(A::Click, kRooftileOk)}), kRooftileOk);
    EXPECT_EQ(Item(kPenEdit).value, 12.0);
    EXPECT_EQ(tileSettings.pen1, 12);
    EXPECT_EQ(tileSettings.modified.pen1, 1);

    // Host controls take only the host's pens and layers.
    Run({A(A::SetValue, kPenControl, 300.0)});
    EXPECT_NE(standin::TakeScriptError(), std::nullopt);
    Run({A(A::SetValue, kLayerControl, 42.0)});
    EXPECT_NE(standin::TakeScriptError(), std::nullopt);
    ExpectNothingLeaked();
}

TEST_F(RooftileDialogTest, ALayerThatIsNotThereShowsAsOne) {
    // The project has no layer 42. The dialog falls back to 1 and writes that to the settings on
    // opening, so the change remains even after Cancel.
    tileSettings.layer = 42;
    Run({A(A::Click, kRooftileCancel)});
    EXPECT_EQ(Item(kLayerControl).value, 1.0);
    EXPECT_EQ(tileSettings.layer, 1);
}

TEST_F(RooftileDialogTest, AnEmptyCatalogueShowsNothingAndStoresNothing) {
    catalogue_test::LoadCatalogue("");
    CHCopyC("", tileSettings.folia, sizeof tileSettings.folia);
    Select({AddRoof({22.0})}); // the other profile's band asks for vlbasi or vlsupr
    standin::QueueAlertAnswer(kAnswerYes);
    // Without rows no tile type is selected, so the roof is judged by the other profile: 22 lies
    // between its limits 20 and 24, which gives message 69. OK is enabled since no pop-up was
    // changed, and with nothing selected the settings keep their values.
    EXPECT_EQ(Run({A(A::Click, kRooftileOk)}), kRooftileOk);
    EXPECT_TRUE(Item(kTileTypePopUp).rows.empty());
    EXPECT_TRUE(Item(kTileColorList).rows.empty());
    EXPECT_TRUE(Item(kSnowGuardPopUp).rows.empty());
    EXPECT_EQ(Questions(), std::vector<std::string>{Message(69)});
    EXPECT_STREQ(tileSettings.fam, "read");
    EXPECT_STREQ(tileSettings.hofogas, "hfracs");
    EXPECT_FALSE(TileChoiceFlagged());
}

TEST_F(RooftileDialogTest, TwoTileTypesOfOneNameStoreTheFirstsCodes) {
    // The list shows the colours of the third tile type, one row instead of two. The codes are
    // then looked up by the name Rex, which finds the first tile type, so hrex and tvor are stored
    // rather than hrex2 and tvor2.
    EXPECT_EQ(Run({Pick(kTileTypePopUp, kSecondRex), Pick(kTileColorList, 1), A(A::Click, kRooftileOk)}),
              kRooftileOk);
    EXPECT_EQ(Item(kTileColorList).rows, (std::vector<std::string>{"Rex Red"}));
    EXPECT_STREQ(tileSettings.fam, "hrex");
    EXPECT_STREQ(tileSettings.color, "tvor");
}

TEST_F(RooftileDialogTest, FailingReadsOfTheSelectionAskNothing) {
    // A roof of 5 degrees would raise a question with these settings, as
    // NoKeepsTheDialogOpenAndYesStoresTheChoice shows, so the missing question is due to the
    // failing call.
    const API_Guid low = AddRoof({5.0});
    Select({low});
    for (const char* call : {"ACAPI_Selection_Get", "APIAny_NeigIDToElemTypeID", "ACAPI_Element_Get"}) {
        SCOPED_TRACE(call);
        // The fault of the previous round is removed first, so that one call fails at a time.
        // Whichever of the three fails, OK must still close the dialog.
        standin::ClearFaults();
        standin::ClearAlerts();
        standin::FailCall(call, APIERR_GENERAL);
        EXPECT_EQ(Run({A(A::Click, kRooftileOk)}), kRooftileOk);
        EXPECT_TRUE(Questions().empty());
    }
}

} // namespace
