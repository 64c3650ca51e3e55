// String and real arrays of an object's parameter list through a memo and
// the parameter change, as the accessory rows travel.
#include "AddOnTest.hpp"
#include "MemoConversion.hpp"

#include <cstring>

namespace {

// A one-column array, so the number of texts should equal rows.
host::Parameter Texts(const char* name, Int32 rows, std::vector<std::u16string> texts) {
    host::Parameter p;
    p.name = name;
    p.type = APIParT_CString;
    p.isArray = true;
    p.dim1 = rows;
    p.dim2 = 1;
    p.texts = std::move(texts);
    return p;
}

// The values are listed row by row, and there should be rows times columns of them.
host::Parameter Reals(const char* name, Int32 rows, Int32 columns, std::vector<double> reals) {
    host::Parameter p;
    p.name = name;
    p.type = APIParT_RealNum;
    p.isArray = true;
    p.dim1 = rows;
    p.dim2 = columns;
    p.reals = std::move(reals);
    return p;
}

// Takes the length from the handle's size, not from a terminator, so the NULs between and after
// the strings stay in the result and can be compared.
std::u16string HandleText(GSHandle handle) {
    return std::u16string(reinterpret_cast<const char16_t*>(*handle),
                          static_cast<size_t>(BMGetHandleSize(handle)) / sizeof(char16_t));
}

// Copies exactly the given characters and adds no NUL: the caller writes the terminators, or
// leaves them out to test a short handle. The handle belongs to the caller, or to the memo it is
// put into.
GSHandle TextHandle(const std::u16string& chars) {
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(chars.size() * sizeof(char16_t)), ALLCL);
    std::memcpy(*handle, chars.data(), chars.size() * sizeof(char16_t));
    return handle;
}

// Gives each test one object with two string arrays and one real array, always at positions 0, 1
// and 2 of its parameter list.
class ParameterArraysTest : public testing_support::AddOnTest {
protected:
    void SetUp() override {
        // The add-on is started first because the tile is then added directly to the running
        // host's project.
        StartAddOn();
        host::ElementRecord tile;
        tile.sessionId = "T";
        tile.element.header.typeID = API_ObjectID;
        tile.element.header.guid = GS::Guid::Generate();
        tile.params = {Texts("cod_acc", 2, {u"SG-1", u"VENT"}), Texts("mat_acc", 2, {u"RED", u""}),
                       Reals("acces", 2, 6, {1, 0.5, 0.2, 0, 0, 0, 2, 1, 1, 2.8, 1, 2})};
        guid = tile.element.header.guid;
        Project().elements.push_back(tile);
    }

    // Passes the memo back with the element's current data and a mask of all bits set. The memo
    // stays the caller's, who has to dispose it afterwards.
    GSErrCode Change(const API_ElementMemo& memo) {
        API_Element element;
        element.header.guid = guid;
        EXPECT_EQ(ACAPI_Element_Get(&element), NoError);
        API_Element mask;
        std::memset(static_cast<void*>(&mask), 0xFF, sizeof mask);
        API_Elem_Head head;
        head.guid = guid;
        API_Elem_Head* heads = &head;
        return ACAPI_Element_ChangeParameters(&heads, 1, &element, &memo, &mask);
    }

    // Looks the tile up anew each time, so no test holds on to an old address.
    const host::ElementRecord& Tile() { return *Project().Find(guid); }

    API_Guid guid;
};

// A string array is its dim1 x dim2 strings one after the other, each with
// its NUL; an empty string is the NUL alone.
TEST_F(ParameterArraysTest, AMemoHoldsStringArraysAsConsecutiveTerminatedStrings) {
    API_ElementMemo memo;
    ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
    const API_AddParType* params = *memo.params;
    // The length must be given, or the text would end at the first NUL. It is 4 + 1 + 4 + 1 = 10
    // here, and 3 + 1 + 1 = 5 below, where the empty string adds only its NUL.
    EXPECT_EQ(HandleText(params[0].array), std::u16string(u"SG-1\0VENT\0", 10));
    EXPECT_EQ(HandleText(params[1].array), std::u16string(u"RED\0\0", 5));
    EXPECT_EQ(params[2].dim1, 2);
    EXPECT_EQ(params[2].dim2, 6);
    EXPECT_EQ(BMGetHandleSize(params[2].array), static_cast<GSSize>(12 * sizeof(double)));
    // Rows follow one another with six values each, so index 9 is the second row's fourth value.
    EXPECT_EQ(reinterpret_cast<const double*>(*params[2].array)[9], 2.8);
    ACAPI_DisposeElemMemoHdls(&memo);
    ExpectNothingLeaked();
}

// What the accessory command writes: new handles, new dimensions, read back
// unchanged by the next memo.
TEST_F(ParameterArraysTest, ChangedArraysComeBackFromTheNextMemo) {
    // The cases run one after the other on the same tile: the second shrinks the three rows left
    // by the first to one, so growing and shrinking are both covered.
    const struct {
        const char* name;
        Int32 rows;
        std::u16string codes;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"a third accessory",
         3,
         std::u16string(u"SG-1\0VENT\0RIDGE-7\0", 18),
         {u"SG-1", u"VENT", u"RIDGE-7"}},
        {"all deleted", 1, std::u16string(u"\0", 1), {u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        API_ElementMemo memo;
        ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
        API_AddParType& codes = (*memo.params)[0];
        // The old array has to be released before its handle is overwritten, or it would show as a
        // leak at the end. dim1 is set along with the new array, since it tells how many strings
        // to read.
        BMKillHandle(&codes.array);
        codes.array = TextHandle(c.codes);
        codes.dim1 = c.rows;
        API_AddParType& rows = (*memo.params)[2];
        BMKillHandle(&rows.array);
        // Six columns for each row: 18 values for three rows, 6 for one.
        const std::vector<double> reals(static_cast<size_t>(c.rows) * 6, 0.25);
        rows.array = BMAllocateHandle(static_cast<GSSize>(reals.size() * sizeof(double)), ALLCL);
        std::memcpy(*rows.array, reals.data(), reals.size() * sizeof(double));
        rows.dim1 = c.rows;
        ASSERT_EQ(Change(memo), NoError);
        // Disposed before the checks, so the tile must hold its own copy of the arrays.
        ACAPI_DisposeElemMemoHdls(&memo);

        EXPECT_EQ(Tile().params[0].texts, c.expected);
        EXPECT_EQ(Tile().params[1].texts, (std::vector<std::u16string>{u"RED", u""})); // untouched
        EXPECT_EQ(Tile().params[2].reals, reals);
        ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
        EXPECT_EQ(HandleText((*memo.params)[0].array), c.codes);
        EXPECT_EQ((*memo.params)[0].dim1, c.rows);
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    ExpectNothingLeaked();
}

// A handle shorter than its dimensions is read up to its end, never past it.
TEST_F(ParameterArraysTest, AShortStringHandleIsReadToItsEndOnly) {
    API_ElementMemo memo;
    ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
    API_AddParType& codes = (*memo.params)[0];
    BMKillHandle(&codes.array);
    codes.array = TextHandle(u"SG-1"); // no NUL, and room for one of three strings
    codes.dim1 = 3;
    ASSERT_EQ(Change(memo), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);
    // The single text ends with the handle, and the two strings with no data left become empty, so
    // the list still has dim1 entries.
    EXPECT_EQ(Tile().params[0].texts, (std::vector<std::u16string>{u"SG-1", u"", u""}));
    ExpectNothingLeaked();
}

} // namespace
