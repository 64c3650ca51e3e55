// Placing, deleting and clearing the accessory rows of rooftile objects.
#include "AccessoryCommand.hpp"
#include "AccessoryFixture.hpp"
#include "AccessoryState.hpp"
#include "Geometry.hpp"

#include <cmath>
#include <sstream>

namespace accessories_test {
namespace {

// The accessory list is item 5 in both dialogs, 32501 for placing and 32503 for deleting. In both,
// item 1 is OK.
constexpr Int16 kList = 5;
constexpr Int16 kTileStep = 11;
constexpr double kTolerance = 1e-6;

const std::vector<double> kZeroRow = {0, 0, 0, 0, 0, 0};

// The size check returns before the loop, so a short row fails without being read past its end.
void ExpectRow(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], kTolerance) << "value " << k + 1;
}

// The codes differ from each other because the deletion test finds rows and materials by code. The
// middle one is a row of kind 2 with an end and a step, so values mixed up between neighbours
// would show.
std::vector<Accessory> ThreeAccessories() {
    return {{{1, 1, 1, 0, 0, 0}, "vent", "vred"},
            {{2, 2, 2, 4, 2, 1}, "guard", "gblack"},
            {{1, 3, 3, 0, 0, 0}, "gline", "vred"}};
}

using AccessoryRowsTest = AccessoryTest;

TEST_F(AccessoryRowsTest, AFreshObjectGetsItsFirstAccessory) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    QueueDialog(32501, {SelectRow(kList, 1), ClickItem(1)});
    QueueClick(3, 5, {{9, 9}});
    EXPECT_EQ(Run(kAccessoryPlace), NoError);
    EXPECT_EQ(Param("T1", "num_acc").real, 1);
    // The object stands at (2, 3), so the click at (3, 5) is stored as (1, 2), relative to it. The
    // move to (9, 9) leaves no trace.
    ExpectRow(Reals("T1", "acces"), {1, 1, 2, 0, 0, 0});
    EXPECT_EQ(Texts("T1", "cod_acc"), std::vector<std::string>{"vent"});
    EXPECT_EQ(Texts("T1", "mat_acc"), std::vector<std::string>{"vred"});
    EXPECT_EQ(ScriptRuns("T1"), 1);
    EXPECT_TRUE(ReportTexts().empty());
    ExpectNothingLeaked();
}

TEST_F(AccessoryRowsTest, AnIndividualAccessoryGetsZerosWhereAnEarlierCommandLeftValues) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    // The table is global and keeps its values between commands. Filled with 7, it would show in
    // the end and step values if placing a single piece did not set them to 0.
    for (int k = 0; k < kAccessoryRowTableSize; ++k)
        placedAccessoryRows[k] = 7.0;
    QueueDialog(32501, {SelectRow(kList, 1), ClickItem(1)});
    QueueClick(3, 5);
    Run(kAccessoryPlace);
    ExpectRow(Reals("T1", "acces"), {1, 1, 2, 0, 0, 0});
}

TEST_F(AccessoryRowsTest, ARowByCountEndsPiecesTimesWidthTimesStepFurther) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    // "guard": 3 pieces proposed; T1 is 0.3 wide; every second tile.
    QueueDialog(32501, {SelectRow(kList, 2), SetValue(kTileStep, 2), ClickItem(1)});
    QueueClick(3, 5);
    Run(kAccessoryPlace);
    const std::vector<double> row = Reals("T1", "acces");
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[kRowKind], 2);
    // 3 pieces times 0.3 times a step of 2 is 1.8, measured from the start, so it does not depend
    // on where the click fell.
    EXPECT_NEAR(row[kRowEndX] - row[kRowStartX], 1.8, kTolerance);
    // A row runs along the object's axis, so both ends have the same y without any tolerance.
    EXPECT_EQ(row[kRowEndY], row[kRowStartY]);
    EXPECT_EQ(row[kRowTileStep], 2);
    EXPECT_EQ(Texts("T1", "mat_acc"), std::vector<std::string>{"gblack"});
}

TEST_F(AccessoryRowsTest, ARowByTwoPointsEndsAtTheProjectionOfTheSecondPoint) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    // "gline" is given by two points; its end lies behind the start.
    QueueDialog(32501, {SelectRow(kList, 3), ClickItem(1)});
    QueueClick(5, 3);
    // The move to (8, 8) lies ahead of the start and the click behind it; the direction and end
    // must be those of the click, not of the last footprint drawn.
    QueueClick(3, 4, {{8, 8}});
    Run(kAccessoryPlace);
    const std::vector<double> row = Reals("T1", "acces");
    ASSERT_EQ(row.size(), 6u);
    EXPECT_NEAR(row[kRowStartX], 3.0, kTolerance);
    // The second point projects to x 3 in the plan, which is 1 from the object's position at x 2.
    EXPECT_NEAR(row[kRowEndX], 1.0, kTolerance);
    EXPECT_EQ(accessoryEndDirection, -1.0);
    // Neither the start tile nor the row's end is taken from the dialog's other accessories.
    EXPECT_EQ(Texts("T1", "cod_acc"), std::vector<std::string>{"gline"});
    // "gline" has no line among the catalogue's accessory types, yet it is stored with "vred".
    EXPECT_EQ(Texts("T1", "mat_acc"), std::vector<std::string>{"vred"});
}

struct StartCase {
    const char* what;
    double angle;
    double alphaDegrees;
    double x, y; // the click
    double startX, startY;
};

TEST_F(AccessoryRowsTest, TheStartPointIsTakenAlongAndAcrossTheObjectsAxis) {
    const double theta = 0.5;
    // The click is (1, 2) away from the object. A pitch of 60 degrees divides the 2 by cos 60,
    // giving 4. Turned by 90 degrees the axis points along +y, so 2 lies along it and -1 across.
    // In the last case the distance is about 0.00064; the direction is then taken as pi, and pi -
    // 0.5 gives minus the cosine and plus the sine.
    const StartCase cases[] = {
        {"flat", 0.0, 0.0, 3, 5, 1, 2},
        {"a pitch of 60 degrees doubles startY", 0.0, 60.0, 3, 5, 1, 4},
        {"turned by 90 degrees", kPi / 2, 0.0, 3, 5, 2, -1},
        {"on the object's position", theta, 0.0, 2.0005, 3.0004,
         -std::hypot(0.0005, 0.0004) * std::cos(theta), std::hypot(0.0005, 0.0004) * std::sin(theta)},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectSpec spec;
        spec.angle = c.angle;
        std::ostringstream params;
        params.precision(17);
        // The object holds its pitch in radians, and the table gives degrees to stay readable. The
        // text has no accessory arrays, so each case starts from a fresh object.
        params << R"("fam": "T1", "alpha": )" << c.alphaDegrees * kPi / 180.0;
        spec.params = params.str();
        Start({spec});
        ASSERT_TRUE(Select({"T1"}));
        QueueDialog(32501, {SelectRow(kList, 1), ClickItem(1)});
        QueueClick(c.x, c.y);
        Run(kAccessoryPlace);
        const std::vector<double> row = Reals("T1", "acces");
        ASSERT_EQ(row.size(), 6u);
        EXPECT_NEAR(row[kRowStartX], c.startX, kTolerance);
        EXPECT_NEAR(row[kRowStartY], c.startY, kTolerance);
        // Each case starts the add-on anew, so it has to be stopped before the next Start.
        StopAddOn();
    }
}

struct KeepCase {
    const char* what;
    std::vector<standin::DialogAction> actions;
    std::vector<std::string> codes;
};

TEST_F(AccessoryRowsTest, DeletingKeepsTheTickedAccessoriesInTheirOrder) {
    // A click at x 10 hits the icon and toggles the row, so a second one ticks it again. At x 30
    // the click lands in the name column and changes nothing.
    const auto untick = [](Int16 row) { return ListClick(kList, row, 10, 6); };
    const KeepCase cases[] = {
        {"the middle one unticked", {untick(2), ClickItem(1)}, {"vent", "gline"}},
        {"unticked twice", {untick(2), untick(2), ClickItem(1)}, {"vent", "guard", "gline"}},
        {"a click beside the icon", {ListClick(kList, 2, 30, 6), ClickItem(1)}, {"vent", "guard", "gline"}},
        {"the first and the last unticked", {untick(1), untick(3), ClickItem(1)}, {"guard"}},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectSpec spec;
        spec.params = WithAccessories(ThreeAccessories());
        Start({spec});
        ASSERT_TRUE(Select({"T1"}));
        QueueDialog(32503, c.actions);
        EXPECT_EQ(Run(kAccessoryDelete), NoError);
        std::vector<double> rows;
        std::vector<std::string> materials;
        // The expected arrays are gathered in the order of the codes, so a row that kept its code
        // but took a neighbour's values or material fails.
        for (const std::string& code : c.codes)
            for (const Accessory& a : ThreeAccessories())
                if (a.code == code) {
                    rows.insert(rows.end(), a.row.begin(), a.row.end());
                    materials.push_back(a.material);
                }
        EXPECT_EQ(Param("T1", "num_acc").real, static_cast<double>(c.codes.size()));
        // Kept rows are copied and not recomputed, so they are compared without a tolerance.
        EXPECT_EQ(Reals("T1", "acces"), rows);
        EXPECT_EQ(Texts("T1", "cod_acc"), c.codes);
        EXPECT_EQ(Texts("T1", "mat_acc"), materials);
        ExpectNothingLeaked();
        StopAddOn();
    }
}

TEST_F(AccessoryRowsTest, DeletingAllAndClearingLeaveOneRowOfZerosAndOneEmptyStringEach) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "mode 3" : "every row unticked");
        ObjectSpec spec;
        spec.params = WithAccessories(ThreeAccessories());
        Start({spec});
        ASSERT_TRUE(Select({"T1"}));
        // Clearing opens no dialog; a script queued for it would be left over for the next
        // command.
        if (!clear)
            QueueDialog(32503, {ListClick(kList, 1, 10, 6), ListClick(kList, 2, 10, 6),
                                ListClick(kList, 3, 10, 6), ClickItem(1)});
        Run(clear ? kAccessoryClear : kAccessoryDelete);
        EXPECT_EQ(Param("T1", "num_acc").real, 0);
        // The arrays never shrink to nothing: num_acc alone says that the object has no
        // accessories, and one blank entry remains in each array.
        EXPECT_EQ(Reals("T1", "acces"), kZeroRow);
        EXPECT_EQ(Texts("T1", "cod_acc"), std::vector<std::string>{""});
        EXPECT_EQ(Texts("T1", "mat_acc"), std::vector<std::string>{""});
        EXPECT_EQ(ScriptRuns("T1"), 1);
        ExpectNothingLeaked();
        StopAddOn();
    }
}

TEST_F(AccessoryRowsTest, ClearingEmptiesTheSelectedRooftileObjectsOnly) {
    ObjectSpec a, b, other;
    a.params = b.params = other.params = WithAccessories(ThreeAccessories());
    b.id = "T2";
    other.id = "T3";
    Start({a, b, other});
    // The last accessory command's object is not among the selected ones.
    Select({"T3"});
    // The selection is written directly because Select would run ProperSelection, which would
    // remember another object.
    Project().selection.clear();
    for (const char* id : {"T1", "T2"})
        Project().selection.push_back(API_Neig{APINeig_Symb, Object(id).element.header.guid});
    EXPECT_EQ(Run(kAccessoryClear), NoError);
    EXPECT_EQ(Param("T1", "num_acc").real, 0);
    EXPECT_EQ(Param("T2", "num_acc").real, 0);
    EXPECT_EQ(Param("T3", "num_acc").real, 3);
    EXPECT_EQ(Texts("T3", "cod_acc"), (std::vector<std::string>{"vent", "guard", "gline"}));
    EXPECT_EQ(ScriptRuns("T3"), 0);
    ExpectNothingLeaked();
}

TEST_F(AccessoryRowsTest, ClearingWithAnUnreadableSelectionChangesNothing) {
    ObjectSpec spec;
    spec.params = WithAccessories(ThreeAccessories());
    Start({spec});
    // Selected without ProperSelection, which would meet the same call; the fault is thus left for
    // the clearing itself.
    Project().selection = {API_Neig{APINeig_Symb, Object("T1").element.header.guid}};
    standin::FailCall("ACAPI_Selection_Get", APIERR_GENERAL);
    EXPECT_EQ(Run(kAccessoryClear), APIERR_GENERAL);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_NE(standin::Alerts()[0].largeText.find("DoClearKieg: error in ACAPI_Selection_Init"),
              std::string::npos);
    EXPECT_EQ(Param("T1", "num_acc").real, 3);
    ExpectNothingLeaked();
}

TEST_F(AccessoryRowsTest, AFailedScriptRunKeepsTheChange) {
    Start();
    ASSERT_TRUE(Select({"T1"}));
    QueueDialog(32501, {SelectRow(kList, 1), ClickItem(1)});
    QueueClick(3, 5);
    // The script runs after the parameters have been changed, so its failure is passed over: the
    // command returns NoError and the accessory stays.
    standin::FailCall("APIAny_RunGDLParScriptID", APIERR_GENERAL);
    EXPECT_EQ(Run(kAccessoryPlace), NoError);
    EXPECT_EQ(Param("T1", "num_acc").real, 1);
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_TRUE(standin::Alerts().empty());
    ExpectNothingLeaked();
}

TEST_F(AccessoryRowsTest, AHundredAccessoriesRefusePlacingBeforeTheDialog) {
    ObjectSpec spec;
    // 100 is the most an object may hold for placing to go on; at 99 there would still be room for
    // one.
    spec.params = WithAccessories(std::vector<Accessory>(100, Accessory{{1, 0, 0, 0, 0, 0}, "vent", "vred"}));
    Start({spec});
    ASSERT_TRUE(Select({"T1"}));
    EXPECT_EQ(Run(kAccessoryPlace), APIERR_GENERAL);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"It is not possible to place more accessories on this roof!"});
    EXPECT_TRUE(standin::DialogHistory().empty());
    EXPECT_EQ(Param("T1", "num_acc").real, 100);
    EXPECT_EQ(ScriptRuns("T1"), 0);
    // Deleting is not limited.
    QueueDialog(32503, {ListClick(kList, 100, 10, 6), ClickItem(1)});
    EXPECT_EQ(Run(kAccessoryDelete), NoError);
    EXPECT_EQ(Param("T1", "num_acc").real, 99);
    ExpectNothingLeaked();
}

struct HandEditCase {
    const char* what;
    // A plain function pointer is enough since the edits capture nothing. They are applied to the
    // loaded element after Start, because the project text can't easily express counts and arrays
    // that disagree.
    void (*edit)(host::ElementRecord&);
    std::vector<std::string> codes; // after OK with every row ticked
};

// Returns null when the object has no such parameter. The pointer leads into the object's own list
// and is only good until that list changes.
host::Parameter* Named(host::ElementRecord& object, const std::string& name) {
    for (host::Parameter& p : object.params)
        if (p.name == name) return &p;
    return nullptr;
}

// The parameter must exist. Its first dimension is set with the texts, as a stale one would
// disagree with the number of strings.
void SetStrings(host::ElementRecord& object, const std::string& name, const std::vector<std::string>& texts) {
    host::Parameter* p = Named(object, name);
    p->texts.clear();
    for (const std::string& text : texts)
        p->texts.push_back(GS::UniString::FromUtf8(text).Chars());
    p->dim1 = static_cast<Int32>(texts.size());
    p->dim2 = 1;
}

TEST_F(AccessoryRowsTest, HandEditedObjectsAreCutToWhatFits) {
    // A count of 150 still yields three accessories, as the arrays hold no more, and -3 counts as
    // none. A missing code drops its accessory although row and material exist. A code of 1500
    // characters is cut to 1024 and keeps its place, while a code that no longer fits the packed
    // list is dropped with its row.
    const HandEditCase cases[] = {
        {"num_acc above 100",
         [](host::ElementRecord& o) { Named(o, "num_acc")->real = 150; },
         {"vent", "guard", "gline"}},
        {"num_acc below 0", [](host::ElementRecord& o) { Named(o, "num_acc")->real = -3; }, {""}},
        {"arrays shorter than the count",
         [](host::ElementRecord& o) {
             SetStrings(o, "cod_acc", {"vent", "guard"});
         },
         {"vent", "guard"}},
        {"a code past the converter's limit",
         [](host::ElementRecord& o) {
             SetStrings(o, "cod_acc", {std::string(1500, 'x'), "guard", "gline"});
         },
         {std::string(1024, 'x'), "guard", "gline"}},
        {"codes past the packed list",
         [](host::ElementRecord& o) {
             // Each code of 1000 characters is below the limit of 1024 for a single one, so only
             // their total can cost the fourth its place.
             const std::string y(1000, 'y');
             SetStrings(o, "cod_acc", {y, y, y, y});
             SetStrings(o, "mat_acc", {"a", "b", "c", "d"});
             Named(o, "num_acc")->real = 4;
             // Three accessories have 18 values; the fourth row is filled with zeros so that only
             // the codes are too much, not the rows too few.
             Named(o, "acces")->reals.resize(24, 0.0);
             Named(o, "acces")->dim1 = 4;
         },
         {std::string(1000, 'y'), std::string(1000, 'y'), std::string(1000, 'y')}},
        {"a parameter list shorter than the part's",
         [](host::ElementRecord& o) {
             // mat_acc is the last of the part's parameters.
             o.params.pop_back();
         },
         {"vent", "guard", "gline"}},
    };
    for (const HandEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectSpec spec;
        spec.params = WithAccessories(ThreeAccessories());
        Start({spec});
        c.edit(Object("T1"));
        ASSERT_TRUE(Select({"T1"}));
        // OK without a click keeps what the dialog was given, so the object is written back with
        // just what was read from it.
        QueueDialog(32503, {ClickItem(1)});
        EXPECT_EQ(Run(kAccessoryDelete), NoError);
        // A single empty code stands for no accessories: the count is then 0, while the arrays
        // still hold one blank row of six values.
        const bool none = c.codes.size() == 1 && c.codes[0].empty();
        EXPECT_EQ(Param("T1", "num_acc").real, none ? 0.0 : static_cast<double>(c.codes.size()));
        EXPECT_EQ(Texts("T1", "cod_acc"), c.codes);
        EXPECT_EQ(Reals("T1", "acces").size(), 6 * c.codes.size());
        ExpectNothingLeaked();
        StopAddOn();
    }
}

struct FailureCase {
    const char* call;
    GSErrCode result;
};

TEST_F(AccessoryRowsTest, AFailedReadChangeOrInputLeavesTheObjectAsItWas) {
    const GSErrCode code = APIERR_BADINDEX;
    // A failure while reading the object comes back as APIERR_GENERAL, whatever the call returned.
    // The point input and the parameter change hand on their own code.
    const FailureCase cases[] = {
        {"ACAPI_Element_Get", APIERR_GENERAL},
        {"ACAPI_Element_GetMemo", APIERR_GENERAL},
        {"ACAPI_LibPart_Search", APIERR_GENERAL},
        {"ACAPI_LibPart_GetParams", APIERR_GENERAL},
        {"APIIo_GetPointID", code},
        {"ACAPI_Element_ChangeParameters", code},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.call);
        ObjectSpec spec;
        spec.params = WithAccessories(ThreeAccessories());
        Start({spec});
        ASSERT_TRUE(Select({"T1"}));
        QueueDialog(32501, {SelectRow(kList, 1), ClickItem(1)});
        QueueClick(3, 5);
        // Set only now, so that starting the add-on and selecting run without the fault and it
        // meets the command alone.
        standin::FailCall(c.call, code);
        EXPECT_EQ(Run(kAccessoryPlace), c.result);
        standin::ClearFaults();
        EXPECT_EQ(Param("T1", "num_acc").real, 3);
        EXPECT_EQ(Texts("T1", "cod_acc"), (std::vector<std::string>{"vent", "guard", "gline"}));
        EXPECT_EQ(ScriptRuns("T1"), 0);
        EXPECT_TRUE(ReportTexts().empty());
        EXPECT_TRUE(standin::Alerts().empty());
        ExpectNothingLeaked();
        // A case that fails early may leave its dialog script and click unused; the next case
        // would then play them instead of its own.
        standin::ClearDialogScripts();
        standin::ClearPointInputs();
        StopAddOn();
    }
}

TEST_F(AccessoryRowsTest, ACancelledDialogOrInputChangesNothing) {
    for (const bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "dialog cancelled" : "second point cancelled");
        Start();
        ASSERT_TRUE(Select({"T1"}));
        // "gline" is used because it asks for two points: the first is given and the second
        // refused, so a start already taken must not reach the object.
        QueueDialog(32501, {SelectRow(kList, 3), ClickItem(dialog ? 2 : 1)});
        if (!dialog) {
            QueueClick(5, 3);
            QueueCancelledInput();
        }
        // Leaving the dialog by Cancel is a normal end of the command, while a cancelled point
        // input is returned as APIERR_CANCEL.
        EXPECT_EQ(Run(kAccessoryPlace), dialog ? NoError : APIERR_CANCEL);
        EXPECT_EQ(Param("T1", "num_acc").real, 0);
        EXPECT_EQ(ScriptRuns("T1"), 0);
        ExpectNothingLeaked();
        StopAddOn();
    }
}

} // namespace
} // namespace accessories_test
