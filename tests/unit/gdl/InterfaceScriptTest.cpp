// The interface script's dialog: title and size, pages, fields bound to
// parameters with their kind and cells, texts, buttons, pictures, styles.
#include "GdlTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

// The interface tests read these values back: lengths[1] is 1.25, and the integer and boolean
// types must show up on the fields bound to them.
std::vector<host::Parameter> Params() {
    return {gdltest::Number("page", 1, APIParT_Integer), gdltest::Number("status", 2, APIParT_Integer),
            gdltest::Number("bold", 0, APIParT_Boolean), gdltest::Numbers("lengths", 2, 1, {1.25, 2})};
}

// EXPECT rather than ASSERT, because a fatal assertion can't leave a function that returns a
// value. After a script error the caller still gets the dialog, and its own checks run on whatever
// it holds.
gdl::UiDialog Dialog(const std::string& script, const std::vector<gdl::ValueList>& lists = {}) {
    const auto dialog = gdl::RunInterfaceScript(gdltest::Part("", {}, {}, {}, script), Params(), {}, lists);
    EXPECT_FALSE(dialog.error) << dialog.error->Text();
    return dialog;
}

// Items are numbered in script order across both pages. UI_DIALOG, UI_PAGE and UI_STYLE add none
// of their own, so five fields and buttons plus the separator on page 1 and three items on page 2
// make nine.
TEST(GdlInterfaceScriptTest, DescribesTheDialog) {
    const auto d = Dialog("UI_DIALOG \"Settings\", 444, 266\n"
                          "UI_PAGE 1\n"
                          "UI_STYLE 0, 1\nUI_OUTFIELD \"Edge\", 10, 20, 100, 18\nUI_STYLE 0, 0\n"
                          "UI_OUTFIELD STR(\"l=%.2fm\", lengths[1]), 10, 40, 100, 18, 1\n"
                          "UI_BUTTON UI_FUNCTION, \">>\", 10, 60, 20, 20, 2001 UI_TOOLTIP \"Setting edges\"\n"
                          "UI_PICT_BUTTON UI_FUNCTION, \"\", 31, 420, 60, 12, 12, 1500\n"
                          "UI_BUTTON UI_NEXT, \">>\", 400, 5, 30, 20\n"
                          "UI_SEPARATOR 0, 30, 444, 30\n"
                          "UI_PAGE 2\n"
                          "UI_PICT 3, 10, 10, 35, 35\n"
                          "UI_INFIELD \"bold\", 10, 50, 20, 20\n"
                          "UI_PICT_PUSHCHECKBUTTON bold, 20, 40, 50, 20, 20 UI_TOOLTIP \"Bold\"");
    EXPECT_EQ(d.title, "Settings");
    EXPECT_EQ(d.width, 444);
    EXPECT_EQ(d.height, 266);
    ASSERT_EQ(d.pages.size(), 2u);
    ASSERT_EQ(d.items.size(), 9u);
    EXPECT_EQ(d.items[0].kind, gdl::UiKind::OutField);
    // A style holds for the items after it until the next UI_STYLE: the first text gets bit 1, the
    // second comes after the reset to 0.
    EXPECT_EQ(d.items[0].styleBits, 1);
    EXPECT_EQ(d.items[0].page, 1);
    // The text is evaluated while the script runs, so the item holds the formatted 1.25 and not
    // the expression.
    EXPECT_EQ(d.items[1].text, "l=1.25m");
    EXPECT_EQ(d.items[1].styleBits, 0);
    EXPECT_EQ(d.items[1].flags, 1);
    EXPECT_EQ(d.items[2].kind, gdl::UiKind::Button);
    EXPECT_EQ(d.items[2].buttonKind, gdl::UiButtonKind::Function);
    EXPECT_EQ(d.items[2].buttonId, 2001);
    EXPECT_EQ(d.items[2].tooltip, "Setting edges");
    // The script gives the picture as the number 31, but the item keeps it as text, so that a
    // picture name would fit as well.
    EXPECT_EQ(d.items[3].picture, "31");
    EXPECT_EQ(d.items[3].buttonId, 1500);
    EXPECT_EQ(d.items[4].buttonKind, gdl::UiButtonKind::Next);
    EXPECT_EQ(d.items[5].kind, gdl::UiKind::Separator);
    EXPECT_EQ(d.items[5].to.x, 444);
    EXPECT_EQ(d.items[6].kind, gdl::UiKind::Picture);
    EXPECT_EQ(d.items[6].page, 2);
    // The field names its parameter by a string here, and the toggle below by the bare name. The
    // type comes from the parameter list, not from the script.
    EXPECT_EQ(d.items[7].parameter, "bold");
    EXPECT_EQ(d.items[7].parameterType, APIParT_Boolean);
    EXPECT_EQ(d.items[8].kind, gdl::UiKind::Toggle);
    EXPECT_EQ(d.items[8].picture, "20");
    EXPECT_EQ(d.items[8].tooltip, "Bold");
}

// The {2} form gives a picture and a text for each cell, so the values have to come from the value
// list passed in. The {3} form carries the value as a third entry in each cell and needs no list.
TEST(GdlInterfaceScriptTest, PopUpCellsTakeTheirValues) {
    gdl::ValueList pages;
    pages.parameter = "page";
    pages.values = {gdl::Value{false, 1, {}}, gdl::Value{false, 2, {}}};
    const auto d = Dialog("UI_INFIELD{2} \"page\", 10, 5, 100, 20, 2, 1, 2, 1, 100, 20, 20, 20,\n"
                          "  1, \"Edge Settings\", 2, \"Appearance\"\n"
                          "UI_INFIELD{3} status, 10, 30, 200, 30, 8, 100, 14, 1, 30, 30, 30, 30,\n"
                          "  1, \"ridge\", 1, 2, \"hip\", 2",
                          {pages});
    ASSERT_EQ(d.items.size(), 2u);
    const gdl::UiItem& page = d.items[0];
    EXPECT_EQ(page.variant, 2);
    EXPECT_EQ(page.method, 2);
    EXPECT_EQ(page.picture, "1");
    ASSERT_EQ(page.cells.size(), 2u);
    EXPECT_EQ(page.cells[1].text, "Appearance");
    // The value is optional, so this must stop the test before the next line dereferences it.
    ASSERT_TRUE(page.cells[1].value);
    EXPECT_EQ(page.cells[1].value->number, 2);
    ASSERT_EQ(page.valueList.size(), 1u);
    const gdl::UiItem& status = d.items[1];
    EXPECT_EQ(status.parameter, "status");
    EXPECT_EQ(status.parameterType, APIParT_Integer);
    EXPECT_EQ(status.images, 14);
    ASSERT_EQ(status.cells.size(), 2u);
    EXPECT_EQ(status.cells[1].image, 2);
    // The last triple, 2, "hip", 2, gives picture 2, the text and value 2.
    EXPECT_EQ(status.cells[1].value->number, 2);
}

// Each case breaks one rule: an unknown parameter name, a {3} cell that stops after picture and
// text, a string where the button's function belongs, and a text field without its size. The first
// case puts the fault in the second line to show that the reported line is counted within the
// interface script.
TEST(GdlInterfaceScriptTest, WrongFieldsAreScriptErrors) {
    const gdltest::ErrorCase cases[] = {
        {"UI_DIALOG \"x\"\nUI_INFIELD \"nothere\", 0, 0, 10, 10", 2, "\"nothere\" is not a parameter"},
        {"UI_INFIELD{3} \"status\", 0, 0, 10, 10, 8, 100, 14, 1, 30, 30, 30, 30, 1, \"a\"", 1,
         "every cell needs its picture, text and value"},
        {"UI_BUTTON \"x\", \"y\", 0, 0, 1, 1", 1, "must be UI_FUNCTION"},
        {"UI_OUTFIELD \"a\", 0, 0", 1, "wrong number of arguments"},
    };
    // A failing ASSERT ends the whole test, so later cases don't run; the trace names the script
    // that was at fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto d = gdl::RunInterfaceScript(gdltest::Part("", {}, {}, {}, c.script), Params(), {});
        ASSERT_TRUE(d.error);
        EXPECT_EQ(d.error->script, "interface");
        EXPECT_EQ(d.error->line, c.line);
        EXPECT_NE(d.error->message.find(c.message), std::string::npos) << d.error->message;
    }
}

} // namespace
