// Reading catalogue texts: sections, rows, fields and the limits of the tables.
#include "CatalogueFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using catalogue_test::CatalogueBytes;
using catalogue_test::LoadCatalogue;

// The closing empty line ends the section and stores its count, so tests can append further
// sections directly. "hrex" becomes record 0 and "hduna" record 1.
const char* const kTwoTileTypes = "[Csereptipusok]\n"
                                  "Rex,hrex,300,0.18,0.38,egyenes\n"
                                  "Duna,hduna,301,0.3,0.42,hullamosprofilu\n"
                                  "\n";

// An array and not a pointer, so that sizeof sees past the embedded NUL. Users pass sizeof - 1 to
// leave out the terminator that the language adds; building a string from the bare pointer would
// stop before the second section and test nothing.
const char kEndsAtNul[] = "[Folia]\nA,a\n\n[Folia]\0\nB,b\n\n";

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

// The count and the first record are checked separately because rows are written as they are read,
// while the count is stored only when an empty line closes the section. "[Folia]\nA,a\n" therefore
// leaves the code "a" in record 0 and a count of 0.
TEST(CatalogueReader, SectionsOpenOnWholeHeadersAndCloseOnEmptyLines) {
    struct Case {
        const char* what;
        std::string file;
        Int32 expectedFoils;
        const char* firstFoilCode;
    };
    // The order of the cases matters little, since a load begins with cleared tables: the case
    // without a final empty line expects 0 although the one before it counted 1. In the carriage
    // return case "A,a\r\r,x" is cut to "A,a", and the line that holds only "\r" is empty and
    // closes the section.
    const Case cases[] = {
        {"a section of two rows", "[Folia]\nA,a\nB,b\n\n", 2, "a"},
        {"a header then an empty line stores 0", "[Folia]\nA,a\n\n[Folia]\n\n", 0, "a"},
        {"a header with a trailing blank opens nothing", "[Folia] \nA,a\n\n", 0, ""},
        {"a comment between sections is ignored", "; note\n[Folia]\nA,a\n\n; more\n", 1, "a"},
        {"no final empty line keeps the count", "[Folia]\nA,a\n", 0, "a"},
        {"a header inside a section is a row", "[Folia]\nA,a\n[Hofogas]\nS,s\n\n", 3, "a"},
        {"a carriage return cuts the line", "[Folia]\r trailing\nA,a\r\r,x\n\r\n", 1, "a"},
        {"a NUL ends the text", std::string(kEndsAtNul, sizeof kEndsAtNul - 1), 1, "a"},
        {"[Utvonal] takes its rows up to the empty line", "[Utvonal]\n[Folia]\nA,a\n\n[Folia]\n\n", 0, ""},
        {"a second section writes from the first record", "[Folia]\nA,a\nB,b\n\n[Folia]\nC,c\n\n", 1, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadCatalogue(c.file);
        EXPECT_EQ(foilCount, c.expectedFoils);
        EXPECT_STREQ(foils[0].code, c.firstFoilCode);
    }
    // Shows where the inner header went: it is stored whole as the name of the second foil, and no
    // snow guard section is opened.
    LoadCatalogue("[Folia]\nA,a\n[Hofogas]\nS,s\n\n");
    EXPECT_STREQ(foils[1].name, "[Hofogas]");
    EXPECT_EQ(snowGuardCount, 0);
}

TEST(CatalogueReader, CrLfAndLfGiveTheSameTables) {
    const std::string lf =
        std::string(kTwoTileTypes) +
        "[Szinek]\nhrex\nRed,r,401\nBlack,k,402\n\n[Kiegeszitok]\nhduna\nVent,v,430,0,1,2,0\n\n"
        "[Vapa szin]\nValley,vv,440\n\n[Hofogas]\nNone,n\nHook,h\n\n";
    std::string crlf;
    // Each line feed gets a carriage return before it and every other character is copied, so the
    // two texts differ in their line ends only.
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    LoadCatalogue(lf);
    const std::string fromLf = CatalogueBytes();
    LoadCatalogue(crlf);
    EXPECT_EQ(CatalogueBytes(), fromLf);
    // Two empty catalogues would be equal as well, so these counts show that the rows were really
    // read.
    EXPECT_EQ(tileTypes[0].colorCount, 2);
    EXPECT_EQ(snowGuardCount, 2);
}

TEST(CatalogueReader, TileTypeRowsTakeEveryField) {
    LoadCatalogue(kTwoTileTypes);
    ASSERT_EQ(tileTypeCount, 2);
    const TileType& duna = tileTypes[1];
    EXPECT_STREQ(duna.name, "Duna");
    EXPECT_STREQ(duna.code, "hduna");
    EXPECT_EQ(duna.iconId, 301);
    EXPECT_EQ(duna.tileSizeX, static_cast<double>(0.3f));
    EXPECT_STREQ(duna.profile, "hullamosprofilu");
}

// The reader stores a float widened to double. 0.1f widened is not the double 0.1, so expected
// values must take the same way through float, or an exact comparison fails.
TEST(CatalogueReader, RealsGoThroughSinglePrecision) {
    LoadCatalogue("[Csereptipusok]\nA,a,1,0.1,1e-1\n\n");
    EXPECT_EQ(tileTypes[0].tileSizeX, static_cast<double>(0.1f));
    EXPECT_NE(tileTypes[0].tileSizeX, 0.1);
    EXPECT_EQ(tileTypes[0].tileSizeY, static_cast<double>(0.1f));

    struct Case {
        const char* field;
        double expected;
    };
    // The longest leading part that forms a number counts: "+2.5m" stops at the "m", and "0x1p-2"
    // is 1 times 2 to the power -2, which is 0.25. Without a number the result is 0.0, unlike
    // integers, which keep their old value. 0.25 and 2.5 are exact in single precision, so they
    // need no cast.
    const Case cases[] = {{" 0.25", 0.25}, {"+2.5m", 2.5}, {"0x1p-2", 0.25},
                          {"abc", 0.0},    {"", 0.0},      {"-", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        LoadCatalogue(std::string("[Csereptipusok]\nA,a,1,") + c.field + "\n\n");
        EXPECT_EQ(tileTypes[0].tileSizeX, c.expected);
    }
}

// Integers scan like "%hd"; a field without a number leaves the value that
// an earlier block of the same parent wrote.
TEST(CatalogueReader, IntegersScanAsSixteenBitsOrLeaveTheValue) {
    struct Case {
        const char* field;
        Int16 expected;
    };
    // Values out of range wrap modulo 65536: 70000 - 65536 = 4464, and -32769 + 65536 = 32767. A
    // sign must stand directly before its digits, so " - 5" holds no number and the 9 stays.
    const Case cases[] = {{"12", 12},    {" \t7", 7},     {"+7", 7},         {"-3", -3},
                          {"12abc", 12}, {"70000", 4464}, {"-32769", 32767}, {"x", 9},
                          {"", 9},       {"-", 9},        {" - 5", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The first block puts 9 into the sixth field. The second block starts again at the same
        // record, so its field either replaces the 9 or leaves it visible.
        LoadCatalogue(std::string(kTwoTileTypes) + "[Kiegeszitok]\nhrex\nA,a,401,1,1,9,1\n\n" +
                      "[Kiegeszitok]\nhrex\nA,a,401,1,1," + c.field + ",1\n\n");
        EXPECT_EQ(tileTypes[0].accessories[0].defaultPieces, c.expected);
    }
}

TEST(CatalogueReader, FlagsAreZeroOnlyForALeadingZero) {
    // Only the first character of a flag decides: "01" gives 0, while "x", an empty field and a
    // missing field give 1. The first row ends after its sixth field, so its last flag is the
    // missing one.
    LoadCatalogue(std::string(kTwoTileTypes) +
                  "[Kiegeszitok]\nhrex\nPart,p,431,,0,3\nRow,r,432,01,x,2,0\n\n");
    ASSERT_EQ(tileTypes[0].accessoryCount, 2);
    const AccessoryEntry& part = tileTypes[0].accessories[0];
    EXPECT_EQ(part.multiplyAllowed, 1); // empty
    EXPECT_EQ(part.countAllowed, 0);
    EXPECT_EQ(part.defaultPieces, 3);
    EXPECT_EQ(part.extraFlag, 1); // missing
    const AccessoryEntry& row = tileTypes[0].accessories[1];
    EXPECT_EQ(row.multiplyAllowed, 0);
    EXPECT_EQ(row.countAllowed, 1);
    EXPECT_EQ(row.extraFlag, 0);
}

TEST(CatalogueReader, MissingFieldsReadAsEmptyTextAndUnchangedNumbers) {
    // The second tile type section writes record 0 again. A tile type row clears its record before
    // filling it, so the icon number falls from 300 to 0 and no old size remains.
    LoadCatalogue(std::string(kTwoTileTypes) + "[Szinek]\nhrex\nRed,r,401\n\n[Szinek]\nhrex\nCrimson\n\n" +
                  "[Csereptipusok]\nOnly\n\n");
    EXPECT_STREQ(tileTypes[0].name, "Only");
    EXPECT_STREQ(tileTypes[0].code, "");
    EXPECT_EQ(tileTypes[0].iconId, 0);
    EXPECT_EQ(tileTypes[0].tileSizeX, 0.0);
    EXPECT_EQ(tileTypeCount, 1);
    // A colour row does not clear its record first: the missing code is stored as empty text, but
    // the missing number leaves the 401 of the earlier block in place.
    LoadCatalogue(std::string(kTwoTileTypes) + "[Szinek]\nhrex\nRed,r,401\n\n[Szinek]\nhrex\nCrimson\n\n");
    const ColorEntry& color = tileTypes[0].colors[0];
    EXPECT_STREQ(color.name, "Crimson");
    EXPECT_STREQ(color.code, "");
    EXPECT_EQ(color.imageId, 401);
}

TEST(CatalogueReader, ChildrenFindTheirParentByCode) {
    // In a child section the first line names the parent's code and the rows follow. The blocks
    // for "hduna" must land in record 1, which a reader that took the first or the latest parent
    // for every block would not manage for both tile types. Ridge and accessory types are parents
    // too, so their own sections come before those of their colours.
    const std::string file = std::string(kTwoTileTypes) +
                             "[Gerinctipusok]\nRex ridge,grex\n\n"
                             "[Szinek]\nhduna\nNatural,n,410\nSlate,s,411\n\n"
                             "[Gerinccserepek]\nhduna\nDuna ridge,gduna\n\n"
                             "[Rakasi mod]\nhrex\nDouble,dbl\n\n"
                             "[Gerinc szin]\ngrex\nRed ridge,gr,404\n\n"
                             "[Kiegeszitotipusok]\nVent,avent\n\n[Kiegeszito szin]\navent\nGrey,ag,450\n\n";
    LoadCatalogue(file);
    EXPECT_EQ(tileTypes[0].colorCount, 0);
    ASSERT_EQ(tileTypes[1].colorCount, 2);
    EXPECT_STREQ(tileTypes[1].colors[1].code, "s");
    EXPECT_EQ(tileTypes[1].colors[1].imageId, 411);
    EXPECT_STREQ(tileTypes[1].ridgeTiles[0].code, "gduna");
    EXPECT_EQ(tileTypes[0].layingModeCount, 1);
    EXPECT_STREQ(ridgeTypes[0].colors[0].code, "gr");
    EXPECT_EQ(ridgeTypes[0].colorCount, 1);
    EXPECT_EQ(accessoryTypes[0].colorCount, 1);
    EXPECT_EQ(accessoryTypes[0].colors[0].imageId, 450);
}

TEST(CatalogueReader, ABlockWithoutItsParentIsNotPartOfTheCatalogue) {
    // The parent is listed only later: the rows land past the counted records
    // and the tile type's own row clears them.
    LoadCatalogue("[Szinek]\nlate\nRed,r,401\n\n[Csereptipusok]\nLate,late,300,1,1,p\n\n");
    EXPECT_EQ(tileTypeCount, 1);
    EXPECT_EQ(tileTypes[0].colorCount, 0);
    EXPECT_STREQ(tileTypes[0].colors[0].code, "");

    // An unknown code: the record past the counted ones, which no one reads.
    LoadCatalogue(std::string(kTwoTileTypes) + "[Szinek]\nnone\nRed,r,401\n\n");
    EXPECT_EQ(tileTypes[0].colorCount + tileTypes[1].colorCount, 0);
    EXPECT_EQ(tileTypes[2].colorCount, 1);
    EXPECT_EQ(tileTypeCount, 2);

    // A full table has no such record: the block is dropped.
    std::string full = "[Csereptipusok]\n";
    // The codes run from t0 up to the last record, so none of them matches the "none" looked up
    // below and the search runs through the whole table.
    for (int i = 0; i < kTileTypeCapacity; ++i)
        full += "T,t" + std::to_string(i) + ",300,1,1,p\n";
    full += "\n";
    LoadCatalogue(full);
    // The snapshot covers all tables, so it would also show a dropped block that had written into
    // a neighbouring one.
    const std::string before = CatalogueBytes();
    LoadCatalogue(full + "[Szinek]\nnone\nRed,r,401\n\n");
    EXPECT_EQ(CatalogueBytes(), before);
}

TEST(CatalogueReader, LaterBlocksOfAParentStartAgainAndEmptyBlocksChangeNothing) {
    const std::string first = std::string(kTwoTileTypes) + "[Szinek]\nhrex\nA,a,401\nB,b,402\nC,c,403\n\n";
    // The second block writes from colour 0 and its count replaces the old one: D takes the place
    // of A and the count goes from 3 to 1, while B and C stay in memory behind it.
    LoadCatalogue(first + "[Szinek]\nhrex\nD,d,404\n\n");
    EXPECT_EQ(tileTypes[0].colorCount, 1);
    EXPECT_STREQ(tileTypes[0].colors[0].code, "d");
    EXPECT_STREQ(tileTypes[0].colors[1].code, "b"); // stored, not counted

    LoadCatalogue(first);
    const std::string before = CatalogueBytes();
    // The empty line stands where the parent's code would be, so the section closes before a
    // parent is chosen. The three colours and their count must remain as they were.
    LoadCatalogue(first + "[Szinek]\n\n[Gerinccserepek]\n\n");
    EXPECT_EQ(CatalogueBytes(), before);
}

TEST(CatalogueReader, OverlongLinesAndFieldsAreCutToTheirRoom) {
    // This row is 250 characters long (70 + 1 + 20 + 5 + 70 + 4 + 80), so it fits into a line and
    // only the limits of the single fields cut it. The foil row of 300 characters is cut by the
    // line limit, which also removes its comma and "lost".
    LoadCatalogue("[Csereptipusok]\n" + Repeat('n', 70) + "," + Repeat('c', 20) + ",300," + Repeat(' ', 70) +
                  "5,1," + Repeat('p', 80) + "\n\n[Folia]\n" + Repeat('x', 300) + ",lost\nNext,next\n\n");
    ASSERT_EQ(tileTypeCount, 1);
    EXPECT_EQ(std::string(tileTypes[0].name), Repeat('n', 63));
    EXPECT_EQ(std::string(tileTypes[0].code), Repeat('c', 15));
    EXPECT_EQ(tileTypes[0].iconId, 300);
    EXPECT_EQ(tileTypes[0].tileSizeX, 0.0); // the figure lies past 63 characters
    // The field after an overlong one is still found at its comma: a cut shortens the stored text
    // but does not shift the fields that follow.
    EXPECT_EQ(tileTypes[0].tileSizeY, 1.0);
    EXPECT_EQ(std::string(tileTypes[0].profile), Repeat('p', 69));
    // The long line keeps 255 characters; its rest becomes no line.
    ASSERT_EQ(foilCount, 2);
    EXPECT_EQ(std::string(foils[0].name), Repeat('x', 63));
    EXPECT_STREQ(foils[0].code, "");
    EXPECT_STREQ(foils[1].code, "next");
}

// A line keeps 255 characters: the code at the end of a 255-character row is
// whole, and a 256-character row loses its last one.
TEST(CatalogueReader, ALineKeeps255Characters) {
    struct Case {
        int length;
        const char* code;
    };
    for (const Case& c : {Case{255, "xy"}, Case{256, "x"}}) {
        // The three characters ",xy" bring the row to exactly the given length. With 256, 253
        // letters, the comma and "x" fill the 255 places and the "y" is lost.
        const std::string row = Repeat('n', c.length - 3) + ",xy";
        LoadCatalogue("[Folia]\n" + row + "\nNext,next\n\n");
        // A count of 3 would mean that the cut-off rest had been taken for a row of its own.
        ASSERT_EQ(foilCount, 2) << c.length;
        EXPECT_STREQ(foils[0].code, c.code) << c.length;
        EXPECT_STREQ(foils[1].code, "next") << c.length;
    }
}

// Rows past a capacity are dropped and not counted, and every other record
// and table is as it would be without them.
TEST(CatalogueReader, RowsPastACapacityTouchNothingElse) {
    // Numbers the rows from 0, so each can be told apart: rows("C", 2) gives "C0,c0,401" and
    // "C1,c1,401", each with its line feed.
    auto rows = [](const char* prefix, int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += std::string(prefix) + std::to_string(i) + ",c" + std::to_string(i) + ",401\n";
        return text;
    };
    // Supplies the parents that the child sections below refer to (hrex, hduna and grex), and a
    // foil as a neighbouring table that must not change.
    const std::string base =
        std::string(kTwoTileTypes) + "[Gerinctipusok]\nRex ridge,grex\n\n[Folia]\nF,f\n\n";
    struct Case {
        const char* what;
        std::string section;
        std::string exact; // the same section filled exactly to its capacity
    };
    // The second text of each case must fill its table exactly. If a capacity changes, the number
    // here must change with it, or the two snapshots no longer describe the same catalogue.
    const Case cases[] = {
        {"colours of a tile type", "[Szinek]\nhrex\n" + rows("C", 40) + "\n",
         "[Szinek]\nhrex\n" + rows("C", 32) + "\n"},
        {"laying modes", "[Rakasi mod]\nhduna\n" + rows("L", 9) + "\n",
         "[Rakasi mod]\nhduna\n" + rows("L", 4) + "\n"},
        {"ridge colours", "[Gerinc szin]\ngrex\n" + rows("G", 33) + "\n",
         "[Gerinc szin]\ngrex\n" + rows("G", 32) + "\n"},
        {"accessories", "[Kiegeszitok]\nhrex\n" + rows("A", 101) + "\n",
         "[Kiegeszitok]\nhrex\n" + rows("A", 100) + "\n"},
        {"valley colours", "[Vapa szin]\n" + rows("V", 20) + "\n", "[Vapa szin]\n" + rows("V", 16) + "\n"},
        {"snow guards", "[Hofogas]\n" + rows("S", 65) + "\n", "[Hofogas]\n" + rows("S", 64) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The exactly filled section is the yardstick: 40 colours must leave the same bytes as 32.
        // A 33rd row written into the next field, or a count that went on to 40, would show as a
        // difference.
        LoadCatalogue(base + c.exact);
        const std::string exact = CatalogueBytes();
        LoadCatalogue(base + c.section);
        EXPECT_EQ(CatalogueBytes(), exact);
    }
    LoadCatalogue(base + "[Hofogas]\n" + rows("S", 70) + "\n");
    EXPECT_EQ(snowGuardCount, kSnowGuardCapacity);

    std::string tileTypeRows = "[Csereptipusok]\n";
    for (int i = 0; i < 20; ++i)
        tileTypeRows += "T,t" + std::to_string(i) + ",300,1,1,p\n";
    // Of the 20 rows t0 to t15 are kept and t16 to t19 dropped. The dropped ones must still be
    // consumed up to the empty line, so that the foil section after them opens.
    LoadCatalogue(tileTypeRows + "\n[Folia]\nF,f\n\n");
    EXPECT_EQ(tileTypeCount, kTileTypeCapacity);
    EXPECT_STREQ(tileTypes[kTileTypeCapacity - 1].code, "t15");
    EXPECT_EQ(foilCount, 1);
}

// A text handed over piece by piece, failing at one piece when asked to.
struct Pieces {
    std::string text;
    // Offset of the next byte to hand over.
    size_t at;
    int failAt; // 0: never
    // Calls so far, including one that failed.
    int handed;
};

GSErrCode NextPiece(void* source, char* buffer, GSSize size, GSSize* got) {
    Pieces* pieces = static_cast<Pieces*>(source);
    // The count is raised before the comparison, so the first call is number 1 and a failAt of 0
    // never matches. A failing call copies nothing and leaves *got untouched.
    if (++pieces->handed == pieces->failAt) return APIERR_GENERAL;
    // The last piece may be shorter than asked for, and once the text is used up the call succeeds
    // with 0 bytes.
    const size_t count = std::min(static_cast<size_t>(size), pieces->text.size() - pieces->at);
    std::memcpy(buffer, pieces->text.data() + pieces->at, count);
    pieces->at += count;
    *got = static_cast<GSSize>(count);
    return NoError;
}

// Opened as binary, so that the line ends reach the reader as they stand in the file; text mode on
// Windows would turn CR LF into LF.
std::string SampleText() {
    std::ifstream in(std::string(VARDEL_SOURCE_DIR) + "/samples/Vardel.ini", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Lines that run across pieces (long ones cut at 255 characters, CR LF ends,
// a last line without its line feed, a NUL) come out as from the whole text.
TEST(CatalogueReader, PiecesOfAnySizeGiveTheTablesOfTheWholeText) {
    const std::string texts[] = {
        SampleText(),
        "[Folia]\r\n" + Repeat('n', 300) + "," + Repeat('c', 20) + "\r\nB," + Repeat('b', 400) + "\r\n\r\n",
        std::string(kEndsAtNul, sizeof kEndsAtNul - 1),
        "[Folia]\nA,a\n\n[Hofogas]\nS,s\n\r",
        "[Hofogas]\nS,s\n" + Repeat(';', 5000) + "\n\n",
    };
    for (const std::string& text : texts) {
        LoadCatalogue(text);
        const std::string whole = CatalogueBytes();
        // Size 1 separates every CR from its LF and every header into single characters, 255 to
        // 257 lie around the limit of a line, and 4096 takes a short text in one piece.
        for (GSSize size : {1, 2, 3, 7, 255, 256, 257, 4096}) {
            SCOPED_TRACE(testing::Message() << "pieces of " << size << " bytes of " << text.substr(0, 20));
            // Built anew for each size, since reading moves the offset and the call count forward.
            Pieces pieces{text, 0, 0, 0};
            std::vector<char> buffer(static_cast<size_t>(size));
            ASSERT_EQ(ReadCatalogueFrom(NextPiece, &pieces, buffer.data(), size), NoError);
            EXPECT_EQ(CatalogueBytes(), whole);
        }
    }
    // Sees the tables of the last text only, as each load replaces them. Its snow guard section is
    // closed by an empty line, so a count above 0 shows that the comparison was not between empty
    // tables.
    EXPECT_GT(foilCount + snowGuardCount, 0);
}

// A piece that can't be read leaves no half catalogue.
TEST(CatalogueReader, AFailingPieceLeavesTheTablesEmpty) {
    // Loading an empty text gives the snapshot of cleared tables to compare with.
    LoadCatalogue("");
    const std::string empty = CatalogueBytes();
    // Two pieces of up to 64 bytes arrive and the third call fails, so the reader has already
    // worked on part of the text when it must clear the tables. It must pass the error on and not
    // ask for a fourth piece.
    Pieces pieces{SampleText(), 0, 3, 0};
    char buffer[64];
    EXPECT_EQ(ReadCatalogueFrom(NextPiece, &pieces, buffer, sizeof buffer), APIERR_GENERAL);
    EXPECT_EQ(pieces.handed, 3);
    EXPECT_EQ(CatalogueBytes(), empty);
}

TEST(CatalogueReader, TheSampleCatalogueReadsWhole) {
    const GSErrCode err =
        ReadCatalogueFile(IO::Location(std::string(VARDEL_SOURCE_DIR) + "/samples/Vardel.ini"));
    ASSERT_EQ(err, NoError);
    EXPECT_EQ(tileTypeCount, 3);
    EXPECT_EQ(ridgeTypeCount, 3);
    EXPECT_EQ(accessoryTypeCount, 3);
    EXPECT_EQ(foilCount, 3);
    EXPECT_EQ(snowGuardCount, 4);
    bool wavy = false;
    for (Int32 i = 0; i < tileTypeCount; ++i) {
        const TileType& type = tileTypes[i];
        wavy = wavy || std::strcmp(type.profile, kWavyProfile) == 0;
        EXPECT_GE(type.iconId, 300);
        EXPECT_LE(type.iconId, 365);
        EXPECT_GT(type.colorCount, 0);
        EXPECT_GT(type.layingModeCount, 0);
        for (Int32 j = 0; j < type.colorCount; ++j) {
            EXPECT_GE(type.colors[j].imageId, 401);
            EXPECT_LE(type.colors[j].imageId, 466);
        }
        // Compares by position: ridge type i must be the first ridge tile of tile type i, so
        // reordering one section of the sample means reordering the other.
        EXPECT_STREQ(ridgeTypes[i].code, type.ridgeTiles[0].code); // ridge types stand at their tile type
    }
    EXPECT_TRUE(wavy);
    int combinations = 0;
    // Each pair of flags gives a number from 0 to 3, and the bit of that number is set:
    // multiplyAllowed 1 with countAllowed 0 is number 2 and sets 4. A result of 0xF means that the
    // accessories of the first tile type show all four combinations.
    for (Int32 k = 0; k < tileTypes[0].accessoryCount; ++k)
        combinations |=
            1 << (2 * tileTypes[0].accessories[k].multiplyAllowed + tileTypes[0].accessories[k].countAllowed);
    EXPECT_EQ(combinations, 0xF);
}

} // namespace
