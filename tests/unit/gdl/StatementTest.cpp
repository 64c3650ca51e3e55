// Each statement's, operator's and function's meaning, as small scripts
// whose PRINT shows the result; run-time errors with their line; the step limit.
#include "GdlTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using gdltest::Printed;

// A script that must run exactly one PRINT, and the line that PRINT gives.
struct Case {
    const char* script;
    const char* printed;
};

// Runs the cases from begin up to, but not including, end. The size is asserted before the first
// line is read, as an error or a missing PRINT may leave the list empty. That ASSERT leaves the
// function, so the remaining cases are then not run.
void ExpectPrinted(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->script);
        const auto printed = Printed(c->script);
        ASSERT_EQ(printed.size(), 1u) << (printed.empty() ? "nothing printed" : printed[0]);
        EXPECT_EQ(printed[0], c->printed);
    }
}

// The values fix precedence and grouping. Powers go first: 2 + 3 * 16 is 50. They group from the
// right: 2 ^ (3 ^ 2) is 2 ^ 9, or 512, where grouping from the left would give 64. A leading minus
// applies after the power, so -2 ^ 2 is -4. MOD takes the sign of its left operand, and a variable
// never set counts as 0.
TEST(GdlStatementTest, Operators) {
    const Case cases[] = {
        {"PRINT 2 + 3 * 4 ^ 2", "50"},
        {"PRINT 2 ^ 3 ^ 2", "512"},
        {"PRINT -2 ^ 2", "-4"},
        {"PRINT 7 MOD 3, 7 % 3, -7 MOD 3", "1 1 -1"},
        {"PRINT 7 / 2", "3.5"},
        {"PRINT 1 = 1, 1 <> 1, 1 # 2, 2 <= 2, 3 >= 4, 1 < 2, 1 > 2", "1 0 1 1 0 1 0"},
        {"PRINT 1 AND 0, 1 OR 0, 1 EXOR 1, 1 & 1, 0 | 0, 1 @ 0", "0 1 0 1 0 1"},
        {"PRINT NOT 0, NOT(2)", "1 0"},
        {"PRINT 1 + 1 = 2 AND 3 > 2", "1"},
        {"PRINT \"ab\" + \"cd\", \"a\" = \"a\", \"a\" < \"b\"", "abcd 1 1"},
        {"PRINT unset + 1", "1"},
    };
    ExpectPrinted(std::begin(cases), std::end(cases));
}

// Angles are in degrees. INT rounds down, so -1.5 gives -2, while ROUND_INT takes halves away from
// zero: 2.5 gives 3 and -2.5 gives -3. Positions in strings count from 1 and bits from 0: 5 is
// binary 101, so bit 2 is set, bit 1 is not, and setting bit 1 gives 7. STRSUB stops at the end of
// the text. 1.005 prints as 1.00 because the nearest double lies just below it.
TEST(GdlStatementTest, Functions) {
    const Case cases[] = {
        {"PRINT ABS(-2), SQR(16), SGN(-3), SGN(0)", "2 4 -1 0"},
        {"PRINT ROUND_INT(SIN(30) * 100), ROUND_INT(COS(60) * 100), ROUND_INT(TAN(45))", "50 50 1"},
        {"PRINT ATN(1), ACS(0), ASN(1)", "45 90 90"},
        {"PRINT INT(-1.5), FRA(2.25), ROUND_INT(2.5), ROUND_INT(-2.5), CEIL(1.1)", "-2 0.25 3 -3 2"},
        {"PRINT MIN(3, 1, 2), MAX(3, 1, 2)", "1 3"},
        {"DIM a[3]\na[1] = 5\na[2] = -1\nPRINT MAX(a), MIN(a, -4)", "5 -4"},
        {"PRINT ROUND_INT(PI * 1000)", "3142"},
        {"PRINT STR(3.14159, 6, 2), STR(\"%.3f\", 2), STR(\"l=%.2fm\", 1.005)", "  3.14 2.000 l=1.00m"},
        {"PRINT STR(\"%.1mm\", 1.25)", "1250.0"},
        {"PRINT STRLEN(\"abc\"), STRSUB(\"abcdef\", 2, 3), STRSUB(\"abc\", 3, 10), STRSTR(\"abcabc\", "
         "\"ca\")",
         "3 bcd c 3"},
        {"n = SPLIT(\"12.5 cm wide\", \"%n %s\", x, unit)\nPRINT n, x, unit", "2 12.5 cm"},
        {"PRINT STRTOUPPER(\"aB\"), STRTOLOWER(\"aB\")", "AB ab"},
        {"PRINT BITTEST(5, 2), BITTEST(5, 1), BITSET(5, 1)", "1 0 7"},
        {"DIM a[4][3]\nDIM b[]\nPRINT VARDIM1(a), VARDIM2(a), VARDIM1(b), VARDIM1(x)", "4 3 0 0"},
        {"PRINT VARTYPE(1), VARTYPE(\"a\")", "1 2"},
    };
    ExpectPrinted(std::begin(cases), std::end(cases));
}

// A FOR loop tests before its first run, so 5 TO 1 runs zero times, and after a full loop the
// variable stands one step past the end: 1 TO 4 leaves 5. A GOTO out of the loop keeps the current
// value, 3. GET removes what it reads from the buffer and USE does not: after PUT 1, 2, 3, GET(1)
// gives 1, USE(1) gives 2, and NSP is still 2.
TEST(GdlStatementTest, ControlFlow) {
    const Case cases[] = {
        {"s = 0\nFOR i = 1 TO 4\ns = s + i\nNEXT i\nPRINT s, i", "10 5"},
        {"s = \"\"\nFOR i = 3 TO 1 STEP -1\ns = s + STR(i, 1, 0)\nNEXT i\nPRINT s", "321"},
        {"s = 0\nFOR i = 0 TO 1 STEP 0.25\ns = s + 1\nNEXT i\nPRINT s", "5"},
        {"s = 0\nFOR i = 5 TO 1\ns = s + 1\nNEXT i\nPRINT s", "0"},
        {"n = 0\nFOR i = 1 TO 3\nFOR j = 1 TO i\nn = n + 1\nNEXT j\nNEXT i\nPRINT n", "6"},
        {"FOR i = 1 TO 10\nIF i = 3 THEN GOTO 9\nNEXT i\n9: PRINT i", "3"},
        {"GOSUB \"sub\"\nGOSUB 100\nPRINT r\nEND\n\"sub\": r = 1\nRETURN\n100: r = r + 10\nRETURN", "11"},
        {"x = 100\nGOTO x\n100: PRINT \"computed\"", "computed"},
        {"PRINT 1\nEND\nPRINT 2", "1"},
        {"PRINT 1\nEXIT\nPRINT 2", "1"},
        {"BREAKPOINT 1\nPRINT 1", "1"},
        {"PUT 1, 2, 3\nn = NSP\na = GET(1)\nb = USE(1)\nPRINT n, a, b, NSP", "3 1 2 2"},
    };
    ExpectPrinted(std::begin(cases), std::end(cases));
}

// Indices start at 1 and unset elements read as 0. An array declared with empty brackets grows to
// the highest index assigned, so a[5] = 1 makes its size 5. Assigning an array copies it: changing
// b[1] to 8 leaves a[1] at 7.
TEST(GdlStatementTest, Arrays) {
    const Case cases[] = {
        {"DIM a[3]\na[2] = 4\nPRINT a[1], a[2]", "0 4"},
        {"DIM a[]\na[5] = 1\nPRINT VARDIM1(a)", "5"},
        {"DIM a[][]\na[2][3] = 1\nPRINT VARDIM1(a), VARDIM2(a), a[2][3]", "2 3 1"},
        {"DIM a[2]\na[1] = 7\nb = a\nb[1] = 8\nPRINT a[1], b[1]", "7 8"},
        {"DIM t[2]\nt[1] = \"x\"\nt[2] = \"y\"\nPRINT t[1] + t[2]", "xy"},
    };
    ExpectPrinted(std::begin(cases), std::end(cases));
    // A parameter array of one column reads with one index or two.
    const auto printed =
        Printed("PRINT VARDIM1(s), VARDIM2(s), s[2], s[2][1]", {gdltest::Numbers("s", 2, 1, {3, 4})});
    // The values 3 and 4 fill two rows of one column, so s[2] and s[2][1] are both the second row,
    // 4.
    EXPECT_EQ(printed, std::vector<std::string>{"2 1 4 4"});
}

// eps is set by the master script and read by the 2D script, so variables of the first carry over
// into the second. Each global has a different value, so that two mixed-up names would show; the
// mirrored flag reads as 1.
TEST(GdlStatementTest, MasterConstantsAndGlobalsAreSeen) {
    gdl::Globals globals;
    globals.context = 5;
    globals.scale = 50;
    globals.objectRotation = 30;
    globals.objectMirrored = true;
    globals.eye = {1, 2, 3};
    globals.target = {4, 5, 6};
    globals.changedParameter = "penEdge";
    globals.buttonId = 1501;
    const auto part =
        gdltest::Part("eps = 0.0001", "PRINT eps, GLOB_CONTEXT, GLOB_SCALE, SYMB_ROTANGLE, SYMB_MIRRORED\n"
                                      "PRINT GLOB_EYEPOS_X, GLOB_EYEPOS_Y, GLOB_EYEPOS_Z\n"
                                      "PRINT GLOB_TARGPOS_X, GLOB_TARGPOS_Y, GLOB_TARGPOS_Z\n"
                                      "PRINT GLOB_MODPAR_NAME, GLOB_UI_BUTTON_ID");
    const auto drawing = gdl::Run2D(part, {}, globals);
    // The message is built only when the assertion fails, which is when an error exists to be
    // dereferenced.
    ASSERT_FALSE(drawing.error) << drawing.error->Text();
    EXPECT_EQ(drawing.messages,
              (std::vector<std::string>{"0.0001 5 50 30 1", "1 2 3", "4 5 6", "penEdge 1501"}));
}

// A request returns how many values it delivered and writes them to the variable passed last. An
// unknown style gives 0 and h2 prints as 0, without stopping the script; the font list gives 2 and
// sizes the open array to 2.
TEST(GdlStatementTest, HostRequests) {
    gdl::Globals globals;
    globals.viewRotation = 45;
    globals.fonts = {"Arial", "Verdana"};
    globals.firstOccasion = false;
    // The host measures styles through this callback. The style defined in the script has size 3,
    // so the height printed must be 6, which shows that the script's own definition reached it.
    globals.styleHeight = [](const gdl::TextStyle& style) { return style.size * 2; };
    const char* script =
        "n1 = REQUEST(\"View_Rotangle\", \"\", rot)\n"
        "DEFINE STYLE \"s\" \"Arial\", 3, 1, 0\n"
        "n2 = REQUEST(\"Height_of_style\", \"s\", h)\n"
        "n3 = REQUEST(\"Height_of_style\", \"none\", h2)\n"
        "DIM fonts[]\n"
        "n4 = REQUEST(\"FONTNAMES_LIST\", \"\", fonts)\n"
        "n5 = REQUEST(\"Name_of_program\", \"\", program)\n"
        "n6 = APPLICATION_QUERY(\"parameter_script\", \"firstoccasion_in_progress\", first)\n"
        "PRINT n1, rot, n2, h, n3, h2\n"
        "PRINT n4, VARDIM1(fonts), fonts[2], n5, program, n6, first";
    const auto drawing = gdl::Run2D(gdltest::Part("", script), {}, globals);
    ASSERT_FALSE(drawing.error) << drawing.error->Text();
    EXPECT_EQ(drawing.messages, (std::vector<std::string>{"1 45 3 6 0 0", "2 2 Verdana 1 ARCHICAD 1 0"}));
}

TEST(GdlStatementTest, RunTimeErrorsStopWithTheirLine) {
    const gdltest::ErrorCase cases[] = {
        {"x = 1\ny = x / 0", 2, "division by zero"},
        {"y = 5 MOD 0", 1, "division by zero"},
        {"DIM a[3]\nPRINT 1\nPRINT a[4]", 3, "index out of range: A[4]"},
        {"DIM a[3]\na[0] = 1", 2, "index out of range"},
        {"DIM a[2][2]\nPRINT a[1]", 2, "two indices"},
        {"x[1] = 2", 1, "X is not an array"},
        {"x = 1 + \"a\"", 1, "wrong argument type"},
        {"LINE2 0, 0, 1", 1, "LINE2: wrong number of arguments: 3 given, 4 arguments needed"},
        {"LINE2 0, 0, 1, \"a\"", 1, "LINE2: wrong argument type"},
        {"PRINT ACS(1.5)", 1, "ACS argument out of range"},
        {"PRINT SQR(-1)", 1, "SQR of a negative number"},
        {"GOTO 99", 1, "label 99 not found"},
        {"RETURN", 1, "RETURN without GOSUB"},
        {"x = GET(1)", 1, "the buffer is empty"},
        {"IF \"a\" THEN PRINT 1", 1, "a condition must be a number"},
        {"DIM a[2000000000]", 1, "array size out of range"},
        {"DIM a[]\na[2000000] = 1", 2, "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The extra PRINT comes after the failing line and would show if the script ran on.
        const auto drawing =
            gdl::Run2D(gdltest::Part("", std::string(c.script) + "\nPRINT \"after\""), {}, {});
        ASSERT_TRUE(drawing.error);
        EXPECT_EQ(drawing.error->line, c.line);
        EXPECT_NE(drawing.error->message.find(c.message), std::string::npos) << drawing.error->message;
        // Output from before the error is allowed; only a last line "after" would mean that the
        // script went on. back() must not be called on an empty list, hence the test for empty
        // first.
        EXPECT_TRUE(drawing.messages.empty() || drawing.messages.back() != "after");
    }
}

// Each script would run for ever without a limit: jumps, WHILE and DO loops whose condition stays
// true, a subroutine calling itself, and a FOR whose step of 0 never reaches 2.
TEST(GdlStatementTest, TheStepLimitEndsEndlessLoopsAndRecursion) {
    gdl::Globals globals;
    globals.stepLimit = 10000;
    const char* scripts[] = {"10: GOTO 10", "WHILE 1\nENDWHILE", "x = 1\nDO\nx = x + 1\nWHILE x > 0",
                             "GOSUB 5\nEND\n5: GOSUB 5\nRETURN", "FOR i = 1 TO 2 STEP 0\nNEXT i"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const auto drawing = gdl::Run2D(gdltest::Part("", script), {}, globals);
        ASSERT_TRUE(drawing.error);
        // Either message will do, as the subroutine that calls itself may meet the limit on
        // nesting before it has used up 10000 steps.
        EXPECT_TRUE(drawing.error->message.find("step limit") != std::string::npos ||
                    drawing.error->message.find("nested too deeply") != std::string::npos)
            << drawing.error->message;
    }
}

} // namespace
