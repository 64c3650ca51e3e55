// Changing the selected rooftile and top-ridge objects: which parameters each
// kind receives under which flag, the layer, and the failures on the way.
#include "TileObjectChanges.hpp"

#include "AddOnTest.hpp"
#include "MemoConversion.hpp"
#include "Messages.hpp"
#include "TileSettings.hpp"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The tile parts carry revisions newer than the null one that the add-on searches.
constexpr const char* kRooftileId =
    "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{7B3E91C4-5D2A-4F60-8C17-2E9A4B6D0F85}";
constexpr const char* kTopRidgeId =
    "{A1816764-A796-4FAC-8BF1-3D8799665D9C}-{3F0C6A28-91E4-4B7D-A5D2-6C18E07B4A93}";
// The control case: an object like the tiles in every other way, but with a main GUID that belongs
// to neither tile kind.
constexpr const char* kChairId =
    "{0E5D2C7A-1B3F-4A68-9C0D-7E2B5F8A1D46}-{00000000-0000-0000-0000-000000000000}";

// Objects start on a layer other than the one in the settings, so a missing layer change can't go
// unnoticed.
constexpr API_AttributeIndex kOldLayer = 2;
constexpr Int16 kNewLayer = 3;
constexpr API_AttributeIndex kLockedLayer = 5;

using Names = std::set<std::string>;

host::Parameter Real(const std::string& name, double value) {
    host::Parameter parameter;
    parameter.name = name;
    parameter.real = value;
    return parameter;
}

// The host keeps text as UTF-16, so the UTF-8 literal is converted to make later comparisons work
// on the same form.
host::Parameter Text(const std::string& name, const std::string& utf8) {
    host::Parameter parameter;
    parameter.name = name;
    parameter.type = APIParT_CString;
    parameter.text = GS::UniString::FromUtf8(utf8).Chars();
    return parameter;
}

// The caller must give dim1 times dim2 values, 3 by 2 needing six for example; nothing here checks
// it.
host::Parameter Array(const std::string& name, Int32 dim1, Int32 dim2, std::vector<double> reals) {
    host::Parameter parameter = Real(name, 0.0);
    parameter.isArray = true;
    parameter.dim1 = dim1;
    parameter.dim2 = dim2;
    parameter.reals = std::move(reals);
    return parameter;
}

// Every name that either kind may receive, and the geometry and accessory
// rows that no change touches, all with values that no setting has.
std::vector<host::Parameter> OldParameters() {
    // "folia" and "hofogas" stand beside "foliatip" and "hofogastip" because the settings fields
    // have the shorter names while the change writes the longer parameters. The shorter ones must
    // keep their old text.
    return {Text("fam", "old fam"),
            Real("tile_x", 0.11),
            Real("tile_y", 0.12),
            Text("color", "old color"),
            Text("mat_pan", "old mat_pan"),
            Real("pan", 13.0),
            Text("gcstyp", "old gcstyp"),
            Text("gcolor", "old gcolor"),
            Real("pen1", 14.0),
            Real("ratart", 0.15),
            Text("typ", "old typ"),
            Text("foliatip", "old foliatip"),
            Text("hofogastip", "old hofogastip"),
            Text("folia", "old folia"),
            Text("hofogas", "old hofogas"),
            Real("alpha", 0.6),
            Real("num", 3.0),
            Array("nodes", 3, 2, {0, 0, 4, 0, 4, 3}),
            Array("stat", 3, 1, {11, 22, -1}),
            Real("vveszt", 2.0),
            Real("stat1", 3.0),
            Real("ZZYZX", 1.25),
            Real("num_acc", 1.0),
            Array("acces", 1, 6, {1, 2, 0, 0, 0, 0})};
}

// The settings are global and outlive a test, so they are wiped first. This also leaves every flag
// at 0, and tests that call neither SetAllFlags nor set a flag themselves rely on that.
void SetNewSettings() {
    std::memset(&tileSettings, 0, sizeof tileSettings);
    CHCopyC("T1", tileSettings.fam, sizeof tileSettings.fam);
    CHCopyC("C2", tileSettings.color, sizeof tileSettings.color);
    CHCopyC("V3", tileSettings.mat_pan, sizeof tileSettings.mat_pan);
    CHCopyC("L4", tileSettings.typ, sizeof tileSettings.typ);
    CHCopyC("G5", tileSettings.gcstyp, sizeof tileSettings.gcstyp);
    CHCopyC("GC6", tileSettings.gcolor, sizeof tileSettings.gcolor);
    CHCopyC("F7", tileSettings.folia, sizeof tileSettings.folia);
    CHCopyC("H8", tileSettings.hofogas, sizeof tileSettings.hofogas);
    tileSettings.pen1 = 7;
    tileSettings.tile_x = 0.33;
    tileSettings.tile_y = 0.42;
    tileSettings.ratart = 1.5;
    tileSettings.pan = 4;
    tileSettings.layer = kNewLayer;
}

void SetAllFlags() {
    // The values are assigned by position, one for each flag. A member added to the struct would
    // get 0 here without any compile error, so this list has to grow with it.
    tileSettings.modified = TileSettingsModified{1, 1, 1, 1, 1, 1, 1, 1, 1};
}

// The value that a written parameter must hold afterwards.
host::Parameter NewValue(const std::string& name) {
    // The expected values repeat the literals of SetNewSettings instead of reading the settings,
    // so a change that altered the settings themselves would still be caught. The two functions
    // must be edited together.
    if (name == "tile_x") return Real(name, 0.33);
    if (name == "tile_y") return Real(name, 0.42);
    if (name == "pen1") return Real(name, 7.0);
    if (name == "ratart") return Real(name, 1.5);
    if (name == "pan") return Real(name, 4.0);
    if (name == "fam") return Text(name, "T1");
    if (name == "color") return Text(name, "C2");
    if (name == "mat_pan") return Text(name, "V3");
    if (name == "typ") return Text(name, "L4");
    if (name == "gcstyp") return Text(name, "G5");
    if (name == "gcolor") return Text(name, "GC6");
    if (name == "foliatip") return Text(name, "F7");
    if (name == "hofogastip") return Text(name, "H8");
    // A name in an expected set without a value here is a mistake in the test. The failure names
    // it, and the empty parameter returned then fails the comparison too.
    ADD_FAILURE() << "no new value for " << name;
    return {};
}

// Doubles are compared exactly, since the values are expected to be carried over and not
// recalculated.
bool SameValue(const host::Parameter& a, const host::Parameter& b) {
    return a.name == b.name && a.real == b.real && a.text == b.text && a.dim1 == b.dim1 && a.dim2 == b.dim2 &&
           a.reals == b.reals && a.texts == b.texts;
}

// What a rooftile receives with every flag set. The last two names depend on no flag, and "tile_x"
// and "tile_y" come with "fam".
const Names kRooftileNames = {"fam",  "tile_x", "tile_y", "color",    "mat_pan",   "pan",
                              "pen1", "ratart", "typ",    "foliatip", "hofogastip"};
// A top ridge takes "gcstyp" and "gcolor" in place of "color", "mat_pan" and "pan", and neither of
// the two foil names.
const Names kTopRidgeNames = {"fam", "tile_x", "tile_y", "gcstyp", "gcolor", "pen1", "ratart", "typ"};

// A test adds objects, selects them, sets flags and calls Remember, then runs DoModify and
// compares each object with its remembered copy. Remember must come after the last change that the
// test makes itself, or that change would be taken for one made by the command.
class DoModifyTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        // Indices run from 1 to 5 so that the old, new and locked layers all exist; only the last
        // one is locked.
        for (API_AttributeIndex index = 1; index <= 5; ++index)
            Project().layers.push_back(
                host::Layer{index, "Layer " + std::to_string(index), index == kLockedLayer});
        Project().stories.push_back(host::Story{0, 0.0, "Ground"});
        rooftilePart = AddPart(kRooftileId);
        topRidgePart = AddPart(kTopRidgeId);
        chairPart = AddPart(kChairId);
        StartAddOn();
        SetNewSettings();
    }

    // Returns the index that objects refer to, counted from 1, which equals the list's size right
    // after the addition.
    Int32 AddPart(const std::string& uniqueId, bool unreadable = false) {
        host::LibPartRecord part;
        part.uniqueId = uniqueId;
        part.unreadable = unreadable;
        Project().libParts.push_back(part);
        return static_cast<Int32>(Project().libParts.size());
    }

    // Only objects get a part, a placement and parameters; other types carry just a header. The
    // GUID is returned instead of a reference because a later addition may move the stored
    // records.
    API_Guid AddElement(API_ElemTypeID type, Int32 libInd = 0, API_AttributeIndex layer = kOldLayer) {
        host::ElementRecord record;
        record.element.header.typeID = type;
        record.element.header.guid = GS::Guid::Generate();
        record.element.header.layer = layer;
        if (type == API_ObjectID) {
            record.element.object.libInd = libInd;
            // None of the placement values is zero, so a placement that was reset during the
            // change would show.
            record.element.object.pos = {4.5, -2.25};
            record.element.object.angle = 0.3;
            record.element.object.level = 1.75;
            record.params = OldParameters();
        }
        Project().elements.push_back(record);
        return record.element.header.guid;
    }
    API_Guid AddObject(Int32 libInd, API_AttributeIndex layer = kOldLayer) {
        return AddElement(API_ObjectID, libInd, layer);
    }

    // Replaces the selection, in the given order. Each GUID must already belong to an element of
    // the project, because its type is read through the lookup's result without a null check.
    void Select(const std::vector<API_Guid>& guids) {
        Project().selection.clear();
        for (const API_Guid& guid : guids)
            Project().selection.push_back(
                API_Neig{host::NeigOfType(Project().Find(guid)->element.header.typeID), guid});
    }

    // Copies of the elements as they stand, to compare with after a change.
    void Remember() { before = Project().elements; }
    const host::ElementRecord& Before(const API_Guid& guid) const {
        for (const host::ElementRecord& record : before)
            if (record.element.header.guid == guid) return record;
        throw std::runtime_error("not remembered");
    }
    // Looked up afresh on each call, since some tests replace the whole element list between
    // rounds.
    const host::ElementRecord& Now(const API_Guid& guid) { return *Project().Find(guid); }

    // Only the written names and the layer changed; every other parameter
    // and the placement are as they were.
    void ExpectChanged(const API_Guid& guid, const Names& written) {
        const host::ElementRecord& old = Before(guid);
        const host::ElementRecord& now = Now(guid);
        EXPECT_EQ(now.element.header.layer, kNewLayer);
        ExpectSamePlacement(old, now);
        // The loop indexes both lists by the same position, so a difference in length has to end
        // the check first.
        ASSERT_EQ(now.params.size(), old.params.size());
        for (size_t i = 0; i < now.params.size(); ++i) {
            const std::string& name = old.params[i].name;
            const bool isWritten = written.count(name) != 0;
            // A name in the set must hold the new setting, any other its old value. A parameter
            // written without being listed therefore fails just like one that was missed.
            const host::Parameter expected = isWritten ? NewValue(name) : old.params[i];
            EXPECT_TRUE(SameValue(now.params[i], expected))
                << name << (isWritten ? " not written" : " written");
        }
    }
    // Unlike ExpectChanged with no names, this also requires the old layer.
    void ExpectUnchanged(const API_Guid& guid) {
        const host::ElementRecord& old = Before(guid);
        const host::ElementRecord& now = Now(guid);
        EXPECT_EQ(now.element.header.layer, old.element.header.layer);
        ExpectSamePlacement(old, now);
        ASSERT_EQ(now.params.size(), old.params.size());
        for (size_t i = 0; i < now.params.size(); ++i)
            EXPECT_TRUE(SameValue(now.params[i], old.params[i])) << old.params[i].name;
    }
    static void ExpectSamePlacement(const host::ElementRecord& old, const host::ElementRecord& now) {
        EXPECT_EQ(now.element.header.typeID, old.element.header.typeID);
        EXPECT_EQ(now.element.object.libInd, old.element.object.libInd);
        EXPECT_EQ(now.element.object.pos.x, old.element.object.pos.x);
        EXPECT_EQ(now.element.object.pos.y, old.element.object.pos.y);
        EXPECT_EQ(now.element.object.angle, old.element.object.angle);
        EXPECT_EQ(now.element.object.level, old.element.object.level);
    }

    std::vector<std::string> AlertTexts() const {
        std::vector<std::string> texts;
        for (const standin::AlertRecord& alert : standin::Alerts())
            texts.push_back(alert.largeText);
        return texts;
    }
    void ExpectOneAlert(Int16 message, GSErrCode code) {
        const std::vector<std::string> texts = AlertTexts();
        ASSERT_EQ(texts.size(), 1u);
        // The alert combines the message text with the error code, so both are searched for as
        // parts of it and the wording around them is left open.
        EXPECT_NE(texts[0].find(GetMessageText(message)), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(std::to_string(code)), std::string::npos) << texts[0];
    }

    Int32 rooftilePart = 0;
    Int32 topRidgePart = 0;
    Int32 chairPart = 0;
    std::vector<host::ElementRecord> before;
};

TEST_F(DoModifyTest, AMixedSelectionChangesOnlyTheTileObjectsEachByItsKind) {
    const API_Guid roof = AddElement(API_RoofID);
    const API_Guid rooftile = AddObject(rooftilePart);
    const API_Guid wall = AddElement(API_WallID);
    const API_Guid chair = AddObject(chairPart);
    const API_Guid topRidge = AddObject(topRidgePart);
    SetAllFlags();
    // The roof comes first and other elements stand between the two tile objects, so the loop has
    // to pass over items and still reach the ones behind them.
    Select({roof, rooftile, wall, chair, topRidge});
    Remember();

    DoModify();

    ExpectChanged(rooftile, kRooftileNames);
    ExpectChanged(topRidge, kTopRidgeNames);
    ExpectUnchanged(roof);
    ExpectUnchanged(wall);
    ExpectUnchanged(chair);
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_TRUE(ReportTexts().empty());
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, EachFlagSelectsItsOwnFieldsAndTheFoilGuardAndLayerAreAlwaysWritten) {
    struct Case {
        const char* what;
        // A pointer to a member lets one loop set a different flag in each round.
        Int32 TileSettingsModified::*flag; // null: every flag 0
        Names rooftile;                    // beside foliatip and hofogastip
        Names topRidge;
    };
    // The "fam" flag carries the two tile sizes as well, as they have no flag of their own. A flag
    // that one kind doesn't know leaves that kind with an empty set.
    const Case cases[] = {
        {"no flag", nullptr, {}, {}},
        {"fam", &TileSettingsModified::fam, {"fam", "tile_x", "tile_y"}, {"fam", "tile_x", "tile_y"}},
        {"color", &TileSettingsModified::color, {"color"}, {}},
        {"pen1", &TileSettingsModified::pen1, {"pen1"}, {"pen1"}},
        {"typ", &TileSettingsModified::typ, {"typ"}, {"typ"}},
        {"gcstyp", &TileSettingsModified::gcstyp, {}, {"gcstyp"}},
        {"gcolor", &TileSettingsModified::gcolor, {}, {"gcolor"}},
        {"mat_pan", &TileSettingsModified::mat_pan, {"mat_pan"}, {}},
        {"pan", &TileSettingsModified::pan, {"pan"}, {}},
        {"ratart", &TileSettingsModified::ratart, {"ratart"}, {"ratart"}},
    };
    const API_Guid rooftile = AddObject(rooftilePart);
    const API_Guid topRidge = AddObject(topRidgePart);
    Select({topRidge, rooftile});
    const std::vector<host::ElementRecord> original = Project().elements;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the old values back before each round. The GUIDs are the same as before, so the
        // selection made above still fits.
        Project().elements = original;
        tileSettings.modified = TileSettingsModified{};
        if (c.flag != nullptr) tileSettings.modified.*c.flag = 1;
        Remember();

        DoModify();

        Names rooftileNames = c.rooftile;
        rooftileNames.insert({"foliatip", "hofogastip"});
        ExpectChanged(rooftile, rooftileNames);
        // With only "color" set, for example, the set is empty here: the top ridge moves to the
        // new layer and keeps every parameter, while the rooftile gets its color and the two foil
        // names.
        ExpectChanged(topRidge, c.topRidge);
    }
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, EveryRevisionOfATilePartIsATileObjectAndOnlyTheExactMainGuid) {
    const Int32 nullRevision =
        AddPart("{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}");
    // The same main GUID as the top ridge but in lower case: it is compared as text, so this part
    // does not count as a tile.
    const Int32 lowerCase =
        AddPart("{a1816764-a796-4fac-8bf1-3d8799665d9c}-{00000000-0000-0000-0000-000000000000}");
    // The main GUID alone, with no revision behind it, is enough for a match.
    const Int32 noRevision = AddPart("{A1816764-A796-4FAC-8BF1-3D8799665D9C}");
    const API_Guid newer = AddObject(rooftilePart);
    const API_Guid original = AddObject(nullRevision);
    const API_Guid lookalike = AddObject(lowerCase);
    const API_Guid bare = AddObject(noRevision);
    Select({newer, original, lookalike, bare});
    Remember();

    DoModify();

    ExpectChanged(newer, {"foliatip", "hofogastip"});
    ExpectChanged(original, {"foliatip", "hofogastip"});
    ExpectUnchanged(lookalike);
    // No flag is set in this test, so a top ridge changes its layer and nothing else, while the
    // rooftiles above also receive the two names that need no flag.
    ExpectChanged(bare, {});
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, AnUnreadableElementStopsTheCommandAfterTheItemsBeforeIt) {
    const API_Guid first = AddObject(rooftilePart);
    const API_Guid wall = AddElement(API_WallID);
    const API_Guid unreadable = AddObject(topRidgePart);
    const API_Guid last = AddObject(rooftilePart);
    SetAllFlags();
    Select({first, wall, unreadable, last});
    Remember();
    standin::ClearFaults();
    // The second call is the one for the unreadable object: the first object takes call 1, and the
    // wall is passed over before its element is read.
    standin::FailCall("ACAPI_Element_Get", APIERR_BADID, 2);

    DoModify();

    // The change made before the stop stays; nothing is rolled back.
    ExpectChanged(first, kRooftileNames);
    ExpectUnchanged(unreadable);
    ExpectUnchanged(last);
    // A third call would mean that the command went on to the last object.
    EXPECT_EQ(standin::CallCount("ACAPI_Element_Get"), 2);
    ExpectOneAlert(35, APIERR_BADID);
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, AnUnreadableMemoChangesTheLayerAndKeepsEveryParameter) {
    const API_Guid first = AddObject(rooftilePart);
    const API_Guid second = AddObject(topRidgePart);
    SetAllFlags();
    Select({first, second});
    Remember();
    // Only the first object's memo fails. The command still sends the change for it, but without
    // parameters, so the layer is the only thing that moves, and no alert tells of it.
    standin::FailCall("ACAPI_Element_GetMemo", APIERR_MEMFULL, 1);

    DoModify();

    ExpectChanged(first, {});
    ExpectChanged(second, kTopRidgeNames);
    EXPECT_TRUE(AlertTexts().empty());
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, AFailedChangeLeavesItsItemAndTheNextItemsAreStillChanged) {
    const API_Guid first = AddObject(rooftilePart);
    const API_Guid second = AddObject(topRidgePart);
    SetAllFlags();
    Select({first, second});
    Remember();
    standin::FailCall("ACAPI_Element_ChangeParameters", APIERR_GENERAL, 1);

    DoModify();

    // Neither the layer nor any parameter of the failed object may change, not even in part.
    ExpectUnchanged(first);
    ExpectChanged(second, kTopRidgeNames);
    EXPECT_TRUE(AlertTexts().empty());
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, ItemsWhoseTypeOrLibraryPartCantBeReadArePassedOver) {
    struct Case {
        const char* what;
        const char* call;
    };
    const Case cases[] = {
        {"type query", "APIAny_NeigIDToElemTypeID"},
        {"library part", "ACAPI_LibPart_Get"},
    };
    const API_Guid first = AddObject(rooftilePart);
    const API_Guid second = AddObject(topRidgePart);
    // A second part with the rooftile's GUID that can't be read. It lies between the other two, so
    // one selection holds both an item hit by the fault and one that is unreadable in each round.
    const API_Guid unreadablePart = AddObject(AddPart(kRooftileId, true));
    Select({first, unreadablePart, second});
    const std::vector<host::ElementRecord> original = Project().elements;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project().elements = original;
        Remember();
        // Drops the fault of the round before, so that only the call named in this case fails.
        standin::ClearFaults();
        standin::FailCall(c.call, APIERR_GENERAL, 1);

        DoModify();

        ExpectUnchanged(first);
        ExpectUnchanged(unreadablePart);
        // With no flags set, a top ridge that was reached shows only the new layer; that is enough
        // to prove the loop went on.
        ExpectChanged(second, {});
        EXPECT_TRUE(AlertTexts().empty());
    }
    ExpectNothingLeaked();
}

TEST_F(DoModifyTest, SelectionsThatGiveNoElementsChangeNothing) {
    const API_Guid rooftile = AddObject(rooftilePart);
    const API_Guid locked = AddObject(rooftilePart, kLockedLayer);
    // One copy serves the whole test, because none of its steps may change anything.
    Remember();

    // The first way to get no elements is an error from the selection call, which is the only one
    // here that raises an alert.
    standin::FailCall("ACAPI_Selection_Get", APIERR_GENERAL, 1);
    Select({rooftile});
    DoModify();
    ExpectOneAlert(33, APIERR_GENERAL);
    ExpectUnchanged(rooftile);
    // Cleared so that the check for no alerts at the end covers just the later steps.
    standin::ClearAlerts();

    // Nothing selected, or a marquee: "No selection!"
    Select({});
    DoModify();
    // The rooftile is in the selection list here too, so the marquee type alone must lead to the
    // message.
    Project().marquee = API_MarqueePoly;
    Select({rooftile});
    DoModify();
    // Back to the empty type, or the locked object below would be taken for a marquee as well.
    Project().marquee = API_SelEmpty;
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{"No selection!", "No selection!"}));
    ExpectUnchanged(rooftile);

    // Selected but not editable: an empty list, no message.
    Select({locked});
    DoModify();
    ExpectUnchanged(locked);
    // Still the two reports from above: a selection that holds only locked elements adds none.
    EXPECT_EQ(ReportTexts().size(), 2u);
    EXPECT_TRUE(AlertTexts().empty());
    ExpectNothingLeaked();
}

} // namespace
