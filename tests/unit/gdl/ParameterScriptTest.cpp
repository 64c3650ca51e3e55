// The parameter script's results: PARAMETERS writes, VALUES lists, hidden and
// locked parameters; an error leaves the parameters as they were.
#include "GdlTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using gdltest::Number;
using gdltest::Numbers;

// One parameter of each kind the tests write to. The expected numbers below are worked out from
// these values, so a change here must be carried through to them.
std::vector<host::Parameter> Params() {
    return {Number("count", 2, APIParT_Integer), Number("width", 1.5, APIParT_Length),
            Number("pen", 1, APIParT_PenCol),    Number("on", 0, APIParT_Boolean),
            gdltest::Text("font", "Arial"),      Numbers("rows", 3, 1, {1, 2, 3}, APIParT_Integer),
            Numbers("grid", 2, 2, {1, 2, 3, 4})};
}

gdl::ParameterRun RunScript(const std::string& script, const gdl::Globals& globals = {}) {
    return gdl::RunParameterScript(gdltest::Part("", {}, {}, script), Params(), globals);
}

// Returns a reference into the run, so the run has to outlive it. The name must match exactly, in
// the lower case used above; an unknown one throws, which ends the test as a failure.
const host::Parameter& Find(const gdl::ParameterRun& run, const std::string& name) {
    for (const host::Parameter& p : run.params)
        if (p.name == name) return p;
    throw std::runtime_error("no parameter " + name);
}

// Assigning rows[2] changes only the script's variable, and PARAMETERS rows = rows then writes it
// to the parameter. The later write from longer replaces the whole array, dimensions included.
TEST(GdlParameterScriptTest, WritesScalarsAndArraysInTheirKind) {
    const auto run = RunScript("PARAMETERS width = width * 2, count = 2.6, on = 5\n"
                               "rows[2] = 7\nPARAMETERS rows = rows\n"
                               "PARAMETERS grid[2][1] = 9, FONT = \"Verdana\"\n"
                               "PRINT width, rows[2]\n"
                               "DIM longer[4]\nlonger[4] = 1\nPARAMETERS rows = longer");
    ASSERT_FALSE(run.error) << run.error->Text();
    EXPECT_EQ(Find(run, "width").real, 3.0);
    EXPECT_EQ(Find(run, "count").real, 3.0); // an integer parameter takes the nearest whole number
    // A boolean takes any number other than zero as 1, so 5 is stored as 1.
    EXPECT_EQ(Find(run, "on").real, 1.0);
    EXPECT_EQ(Find(run, "rows").dim1, 4);
    // Elements of a DIM array that were never set count as 0.
    EXPECT_EQ(Find(run, "rows").reals, (std::vector<double>{0, 0, 0, 1}));
    // Row 2, column 1 of the 2 by 2 array is the third number.
    EXPECT_EQ(Find(run, "grid").reals, (std::vector<double>{1, 2, 9, 4}));
    EXPECT_EQ(Find(run, "font").text, u"Verdana");
    // Names are listed in the order of their first write and once each, although rows is written
    // twice. FONT is reported in the parameter's own spelling.
    EXPECT_EQ(run.written, (std::vector<std::string>{"width", "count", "on", "rows", "grid", "font"}));
    EXPECT_EQ(run.messages, std::vector<std::string>{"3 7"}); // the variable changes at once
}

// In the first and third case the write to width succeeds before a later line fails, so finding
// 1.5 at the end proves that it was taken back.
TEST(GdlParameterScriptTest, AnErrorKeepsTheParametersAsTheyWere) {
    const gdltest::ErrorCase cases[] = {
        {"PARAMETERS width = 5\nPARAMETERS font = 3", 2, "wrong argument type for font"},
        {"PARAMETERS nothere = 1", 1, "NOTHERE is not a parameter"},
        {"PARAMETERS width = 5\nx = rows[4]", 2, "index out of range"},
        {"VALUES \"nothere\" 1, 2", 1, "\"nothere\" is not a parameter"},
        {"PARAMETERS rows = 1", 1, "ROWS is an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto run = RunScript(c.script);
        ASSERT_TRUE(run.error);
        EXPECT_EQ(run.error->script, "parameter");
        EXPECT_EQ(run.error->line, c.line);
        EXPECT_NE(run.error->message.find(c.message), std::string::npos) << run.error->message;
        EXPECT_EQ(Find(run, "width").real, 1.5);
    }
}

// There are five lists for six VALUES commands, because the second one for count replaces the
// first and keeps its place at index 3.
TEST(GdlParameterScriptTest, ValueLists) {
    const auto run = RunScript("DIM fonts[2]\nfonts[1] = \"Arial\"\nfonts[2] = \"Verdana\"\n"
                               "VALUES \"font\" fonts, CUSTOM\n"
                               "VALUES \"pen\" RANGE [1, 255]\n"
                               "VALUES \"width\" 0.5, RANGE (1, ], RANGE [2, 4] STEP 2, 0.5\n"
                               "VALUES \"count\" 1, 2\nVALUES \"count\" 3\n"
                               "VALUES{2} \"on\", 0, \"off\", 1, \"on\"");
    ASSERT_FALSE(run.error) << run.error->Text();
    ASSERT_EQ(run.valueLists.size(), 5u);
    const gdl::ValueList& font = run.valueLists[0];
    EXPECT_EQ(font.parameter, "font");
    // An array given to VALUES is spread into its elements, while CUSTOM sets a flag and adds no
    // value.
    ASSERT_EQ(font.values.size(), 2u);
    EXPECT_TRUE(font.values[1].isText);
    EXPECT_EQ(font.values[1].text, "Verdana");
    EXPECT_TRUE(font.custom);
    const gdl::ValueList& pen = run.valueLists[1];
    ASSERT_EQ(pen.ranges.size(), 1u);
    EXPECT_EQ(pen.ranges[0].lower, 1.0);
    EXPECT_EQ(pen.ranges[0].upper, 255.0);
    const gdl::ValueList& width = run.valueLists[2];
    // Only the leading 0.5 is a value. The one at the end belongs to STEP 2, 0.5, which gives the
    // start and the width of the step.
    ASSERT_EQ(width.values.size(), 1u);
    ASSERT_EQ(width.ranges.size(), 2u);
    // The round bracket leaves the bound 1 itself out, and the missing second number leaves the
    // range open at the top.
    EXPECT_FALSE(width.ranges[0].lowerIncluded);
    EXPECT_FALSE(width.ranges[0].upper.has_value());
    EXPECT_EQ(width.ranges[1].step, 0.5);
    EXPECT_EQ(width.ranges[1].lower, 2.0);
    ASSERT_EQ(run.valueLists[3].values.size(), 1u); // the last list counts
    EXPECT_EQ(run.valueLists[3].values[0].number, 3.0);
    // The {2} form takes pairs of value and description.
    EXPECT_EQ(run.valueLists[4].descriptions, (std::vector<std::string>{"off", "on"}));
}

// Names are matched without regard to case and stored as the parameter spells them. Locking font
// twice lists it once, and the HIDEPARAMETER ALL behind the false condition must have no effect.
TEST(GdlParameterScriptTest, HiddenAndLockedParameters) {
    const auto run = RunScript(
        "HIDEPARAMETER \"font\", \"PEN\"\nLOCK \"font\"\nLOCK \"font\"\nIF 0 THEN HIDEPARAMETER ALL");
    ASSERT_FALSE(run.error) << run.error->Text();
    EXPECT_EQ(run.hidden, (std::vector<std::string>{"font", "pen"}));
    EXPECT_EQ(run.locked, std::vector<std::string>{"font"});
    const auto all = RunScript("LOCK ALL");
    EXPECT_EQ(all.locked.size(), Params().size());
}

// APPLICATION_QUERY hands its answer back through the last argument, so first becomes false here.
// With width as the changed parameter both halves of the condition hold, and count goes from 2 to
// 10.
TEST(GdlParameterScriptTest, SeesTheChangedParameterAndTheFirstRun) {
    gdl::Globals globals;
    globals.changedParameter = "width";
    globals.firstOccasion = false;
    const auto run =
        RunScript("ok = APPLICATION_QUERY(\"parameter_script\", \"firstoccasion_in_progress\", first)\n"
                  "IF GLOB_MODPAR_NAME = \"width\" AND NOT(first) THEN PARAMETERS count = 10",
                  globals);
    ASSERT_FALSE(run.error) << run.error->Text();
    EXPECT_EQ(Find(run, "count").real, 10.0);
}

TEST(GdlParameterScriptTest, OutputCommandsOfOtherScriptsAreLeftAlone) {
    // The master script runs before every script: its VALUES count only for
    // the parameter script, and a 2D script's PARAMETERS only sets its variable.
    const auto part = gdltest::Part("VALUES \"count\" 1, 2", "PARAMETERS count = 5\nPRINT count");
    const auto drawing = gdl::Run2D(part, Params(), {});
    ASSERT_FALSE(drawing.error) << drawing.error->Text();
    // Printing 5 shows the variable was set, although count came in as 2.
    EXPECT_EQ(drawing.messages, std::vector<std::string>{"5"});
    const auto run = gdl::RunParameterScript(part, Params(), {});
    // The one list comes from the master script, as the part has no parameter script of its own.
    EXPECT_EQ(run.valueLists.size(), 1u);
}

} // namespace
