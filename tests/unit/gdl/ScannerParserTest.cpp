// The scanner and parser on the constructs scripts use, and the syntax
// errors they report with the script and line.
#include "GdlTestSupport.hpp"
#include "Program.hpp"

#include <gtest/gtest.h>

namespace {

using gdltest::Printed;

// One script and the lines it must print. The vector holds one string for each PRINT that runs,
// with the values of one PRINT joined by single blanks, so PRINT 1, 2, 3 gives the one string "1 2
// 3".
struct ParseCase {
    const char* what;
    const char* script;
    std::vector<std::string> printed;
};

TEST(GdlParserTest, ReadsTheConstructs) {
    const ParseCase cases[] = {
        {"comments and blank lines", "! a comment\n\n  PRINT 1 ! after\n", {"1"}},
        {"all quote kinds", "PRINT \"a\", 'b', `c`", {"a b c"}},
        {"numbers", "PRINT 1.5e2, .25, 3E-1", {"150 0.25 0.3"}},
        {"names ignore case", "Abc = 2\nPRINT aBC + ABC", {"4"}},
        {"an argument list over lines after commas", "PRINT 1,\n  2,\n  3", {"1 2 3"}},
        {"parentheses over lines", "PRINT (1 +\n 2)", {"3"}},
        {"an operator at the end of a line", "x = 1 +\n 2\nPRINT x", {"3"}},
        {"a block IF with ELSE", "IF 0 THEN\nPRINT 1\nELSE\nPRINT 2\nENDIF", {"2"}},
        {"ELSE IF chains", "x = 3\nIF x = 1 THEN\nPRINT 1\nELSE IF x = 3 THEN\nPRINT 3\nENDIF\nENDIF", {"3"}},
        {"a one-line IF with ELSE", "IF 1 THEN PRINT \"yes\" ELSE PRINT \"no\"", {"yes"}},
        {"IF THEN a label", "IF 1 THEN 10\nPRINT 1\n10:\nPRINT 2", {"2"}},
        {"IF GOTO and IF GOSUB",
         "IF 1 GOSUB 5\nIF 1 GOTO \"e\"\n5: PRINT 5\nRETURN\n\"e\": PRINT 6",
         {"5", "6"}},
        {"a label before a statement on its line", "GOTO 20\n20: PRINT 20", {"20"}},
        {"WHILE with and without DO",
         "i = 0\nWHILE i < 2 DO\ni = i + 1\nENDWHILE\nWHILE i < 4\ni = i + 1\nENDWHILE\nPRINT i",
         {"4"}},
        {"DO ... WHILE", "i = 0\nDO\ni = i + 1\nWHILE i < 3\nPRINT i", {"3"}},
        {"REPEAT ... UNTIL", "i = 0\nREPEAT\ni = i + 1\nUNTIL i >= 3\nPRINT i", {"3"}},
        {"a command's leading name without comma",
         "DEFINE STYLE \"s\" \"Arial\", 2, 5, 0\nSET STYLE \"s\"\nPRINT 1",
         {"1"}},
        {"an index in one or two brackets", "DIM a[2][2]\na[1][2] = 3\nPRINT a[1, 2]", {"3"}},
    };
    // A failed EXPECT lets the loop go on, and the trace names the construct that failed.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Printed(c.script), c.printed);
    }
}

TEST(GdlParserTest, ReportsSyntaxErrorsWithTheirLine) {
    const gdltest::ErrorCase cases[] = {
        {"PRINT 1\nx = \"open", 2, "unterminated string"},
        {"x = 1\nx = $", 2, "unexpected character '$'"},
        {"IF 1 THEN\nPRINT 1", 1, "IF without ENDIF"},
        {"PRINT 1\nNEXT i", 2, "NEXT without FOR"},
        {"FOR i = 1 TO 2\nNEXT j", 2, "NEXT j closes the loop of another variable"},
        {"ENDWHILE", 1, "ENDWHILE without WHILE"},
        {"REPEAT\nPRINT 1", 1, "REPEAT without UNTIL"},
        {"PRINT 1\n\nFROB 1, 2", 3, "unknown command FROB"},
        {"x = FROB(1)", 1, "unknown function FROB"},
        {"10: PRINT 1\n10: PRINT 2", 2, "label 10 defined twice"},
        {"x = (1 + 2", 1, "')' expected"},
        {"x = 1 2", 1, "syntax error"},
        {"LINE2 0, 0, 1, 1 ELSE", 1, "syntax error before 'ELSE'"},
    };
    for (const gdltest::ErrorCase& c : cases) {
        SCOPED_TRACE(c.script);
        // The first argument of Part is the master script, here empty, and the second the 2D
        // script, hence the name "2d" expected below.
        const auto drawing = gdl::Run2D(gdltest::Part("", c.script), {}, {});
        // The error is dereferenced from here on, so the test must stop if there is none.
        ASSERT_TRUE(drawing.error);
        EXPECT_EQ(drawing.error->script, "2d");
        EXPECT_EQ(drawing.error->line, c.line);
        // The case holds only a part of the message, which may say more around it.
        EXPECT_NE(drawing.error->message.find(c.message), std::string::npos) << drawing.error->message;
    }
}

TEST(GdlParserTest, AnErrorInTheMasterScriptNamesIt) {
    const auto drawing = gdl::Run2D(gdltest::Part("x = 1\ny = (", "PRINT 1"), {}, {});
    ASSERT_TRUE(drawing.error);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(drawing.error->Text().rfind("master 2: ", 0), 0u) << drawing.error->Text();
}

TEST(GdlParserTest, DeepNestingIsAnErrorNotACrash) {
    // 5000 open parentheses, closed correctly: the depth alone is the error, not the syntax.
    const std::string deep = "x = " + std::string(5000, '(') + "1" + std::string(5000, ')');
    const auto drawing = gdl::Run2D(gdltest::Part("", deep), {}, {});
    ASSERT_TRUE(drawing.error);
    EXPECT_NE(drawing.error->message.find("nested too deeply"), std::string::npos);
    // Signs nest without any parenthesis and must meet a limit as well. Only the presence of an
    // error is tested, not its text.
    const std::string minus = "x = " + std::string(5000, '-') + "1";
    EXPECT_TRUE(gdl::Run2D(gdltest::Part("", minus), {}, {}).error);
}

} // namespace
