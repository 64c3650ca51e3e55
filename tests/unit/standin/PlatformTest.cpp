// The platform stand-ins: memory, text, GUIDs, locations, faults, resources.
#include "AddOnTest.hpp"
#include "GSRoot.hpp"
#include "IO.hpp"
#include "Standin.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Exercises the platform layer beneath the add-on: counted memory blocks, injected failures, code
// page conversion, GUIDs, file locations and files, string resources and debug output. Most memory
// tests end by checking that nothing is still allocated, so every block they take must be released
// first. An injected fault is tied to a function's name and strikes either at each call or at one
// numbered call.
class PlatformTest : public testing_support::AddOnTest {};

TEST_F(PlatformTest, HandlesGrowKeepTheirContentAndAreCounted) {
    GSHandle handle = BMAllocateHandle(4, ALLCL);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(standin::Live().handles, 1);
    std::memcpy(*handle, "abcd", 4);
    // The handle stays the same while the block it points to may move, so a pointer taken from
    // *handle earlier must be read again after a resize.
    ASSERT_EQ(BMReallocHandle(handle, 1000, ALLCL), handle);
    EXPECT_EQ(BMGetHandleSize(handle), 1000);
    EXPECT_EQ(std::memcmp(*handle, "abcd", 4), 0);
    // ALLCL clears the bytes that a resize adds; this is the last of them.
    EXPECT_EQ((*handle)[999], 0);
    BMKillHandle(&handle);
    EXPECT_EQ(handle, nullptr);
    ExpectNothingLeaked();
}

// Grown by one record at a time with another block taken right after each
// step, a handle without spare room would move at every step.
TEST_F(PlatformTest, HandlesGrowByOneRecordInAmortizedConstantTime) {
    constexpr int kRecords = 20000;
    GSHandle handle = BMAllocateHandle(0, ALLCL);
    // A handle of size 0 is still a real handle and can be grown.
    ASSERT_NE(handle, nullptr);
    std::vector<GSHandle> blockers;
    int moves = 0;
    for (int n = 1; n <= kRecords; ++n) {
        // The block's address before the resize. A change afterwards means that the content was
        // moved.
        char* before = *handle;
        ASSERT_EQ(BMReallocHandle(handle, n * static_cast<GSSize>(sizeof(int)), ALLCL), handle);
        if (*handle != before) ++moves;
        reinterpret_cast<int*>(*handle)[n - 1] = n;
        // Takes memory between the steps, so the block can't simply keep extending into free space
        // behind it.
        if (n % 16 == 0) blockers.push_back(BMAllocateHandle(8, 0));
    }
    // The block reaches 80,000 bytes. Doubling gets there in about 17 moves, while moving at each
    // step would take 20,000.
    EXPECT_LT(moves, 64);
    EXPECT_EQ(BMGetHandleSize(handle), kRecords * static_cast<GSSize>(sizeof(int)));
    for (int n = 1; n <= kRecords; ++n)
        ASSERT_EQ(reinterpret_cast<int*>(*handle)[n - 1], n);
    // The accounting counts handles, not their room.
    EXPECT_EQ(standin::Live().handles, 1 + static_cast<int>(blockers.size()));
    // Shrinking keeps the room; growing back into it clears what it hands out.
    ASSERT_EQ(BMReallocHandle(handle, 4, 0), handle);
    char* kept = *handle;
    ASSERT_EQ(BMReallocHandle(handle, 400, ALLCL), handle);
    EXPECT_EQ(*handle, kept);
    EXPECT_EQ(reinterpret_cast<int*>(*handle)[0], 1);
    // Entry 99 held 100 before the shrink, so a 0 here proves that the reused room was cleared.
    // Entry 0 lay within the four bytes kept and still holds 1.
    EXPECT_EQ(reinterpret_cast<int*>(*handle)[99], 0);
    for (GSHandle& blocker : blockers)
        BMKillHandle(&blocker);
    BMKillHandle(&handle);
    ExpectNothingLeaked();
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. That test is
// nested because a compiler without __has_feature couldn't parse it in the same condition.
#define VARDEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARDEL_ASAN 1
#endif
#endif

#ifdef VARDEL_ASAN
// The spare room past a handle's size is the sanitizer's to guard.
TEST_F(PlatformTest, SpareRoomOfAHandleIsNotReadable) {
    // Grown to 100 bytes and shrunk to 10, so the byte at offset 10 lies inside the allocated room
    // but outside the handle's size.
    GSHandle handle = BMAllocateHandle(64, ALLCL);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(BMReallocHandle(handle, 100, ALLCL), handle);
    ASSERT_EQ(BMReallocHandle(handle, 10, 0), handle);
    const char* past = *handle + 10;
    // The volatile read can't be optimised away. It runs in a child process, which the sanitizer
    // is expected to end.
    EXPECT_DEATH({ std::printf("%d", static_cast<int>(*static_cast<const volatile char*>(past))); },
                 "use-after-poison");
    // The last byte within the size must stay readable, which pins the guard to the exact
    // boundary.
    EXPECT_NO_FATAL_FAILURE({ [[maybe_unused]] volatile char last = (*handle)[9]; });
    BMKillHandle(&handle);
}
#endif

TEST_F(PlatformTest, AFailedResizeLeavesTheHandleAsItWas) {
    GSHandle handle = BMAllocateHandle(8, ALLCL);
    // The third argument picks the call that fails, here the second.
    standin::FailCall("BMReallocHandle", APIERR_MEMFULL, 2);
    EXPECT_NE(BMReallocHandle(handle, 16, 0), nullptr); // first use goes through
    // Failure shows in the return value alone. Assigning it to handle would lose the block, which
    // is still valid at 16 bytes.
    EXPECT_EQ(BMReallocHandle(handle, 32, 0), nullptr); // the second fails
    EXPECT_EQ(BMGetHandleSize(handle), 16);
    EXPECT_NE(BMReallocHandle(handle, 64, 0), nullptr); // and only the second
    BMKillHandle(&handle);
    ExpectNothingLeaked();
}

TEST_F(PlatformTest, FaultsFailAlwaysOrOnTheirUse) {
    standin::FailCall("ACAPI_Element_Get", APIERR_BADID);
    EXPECT_EQ(standin::ShouldFail("ACAPI_Element_Get"), APIERR_BADID);
    EXPECT_EQ(standin::ShouldFail("ACAPI_Element_Get"), APIERR_BADID);
    EXPECT_EQ(standin::ShouldFail("ACAPI_Element_Create"), 0);
    // ShouldFail counts each question as a call, under the name asked for.
    EXPECT_EQ(standin::CallCount("ACAPI_Element_Get"), 2);
    standin::ClearFaults();
    EXPECT_EQ(standin::ShouldFail("ACAPI_Element_Get"), 0);
}

TEST_F(PlatformTest, HeapPointersResizeAndAreCounted) {
    GSPtr text = BMAllocatePtr(3, ALLCL);
    std::memcpy(text, "ab", 3);
    // A pointer block, unlike a handle, can change its address on a resize, so the result has to
    // be stored back. Six bytes hold "abcd" and its terminator.
    text = BMReallocPtr(text, 6, 0);
    std::strcat(text, "cd");
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(standin::Live().pointers, 1);
    BMKillPtr(&text);
    ExpectNothingLeaked();
}

TEST_F(PlatformTest, EveryByteSurvivesTheCodePageRoundTrip) {
    char bytes[256];
    // Starts at 1 because a zero byte would end the text; the values 1 to 255 fill places 0 to
    // 254.
    for (int i = 1; i < 256; ++i)
        bytes[i - 1] = static_cast<char>(i);
    bytes[255] = '\0';
    char16_t wide[300];
    // The length -1 means up to the terminator, and the returned 255 leaves the terminator out.
    ASSERT_EQ(CHANSI2Unicode(bytes, -1, wide, 300, CC_Default), 255);
    char back[300];
    ASSERT_EQ(CHUnicode2ANSI(wide, -1, back, 300, CC_Catalogue), 255);
    // Compares 256 bytes, so the terminator written by the conversion is checked as well.
    EXPECT_EQ(std::memcmp(bytes, back, 256), 0);
    EXPECT_EQ(GS::UniString(bytes, CC_Catalogue).ToCStr(CC_Default), std::string(bytes));
}

TEST_F(PlatformTest, CentralEuropeanLettersMapToTheirCharacters) {
    // "Ő" is 0xD5 and "ű" 0xFB in the code page.
    const GS::UniString text("\xD5r\xFB", CC_Catalogue);
    EXPECT_EQ(text.ToUtf8(), "\xC5\x90r\xC5\xB1");
    EXPECT_EQ(GS::UniString::FromUtf8("\xE2\x82\xAC").ToCStr(), "\x80"); // the euro sign
    EXPECT_EQ(GS::UniString::FromUtf8("\xE4\xB8\xAD").ToCStr(), "?");    // not in the code page
}

TEST_F(PlatformTest, ConversionsStopAtTheirLimits) {
    std::string longText(2000, 'x');
    std::vector<char16_t> wide(3000);
    // The target has room for all 2000 characters, so it is the conversion's own limit that cuts
    // the text.
    EXPECT_EQ(CHANSI2Unicode(longText.c_str(), -1, wide.data(), 3000, CC_Default), CHMaxConvertedChars);
    char small[4];
    // Four bytes hold three characters and the terminator, and the result counts the characters
    // alone.
    EXPECT_EQ(CHUnicode2ANSI(wide.data(), -1, small, sizeof small, CC_Default), 3);
    EXPECT_STREQ(small, "xxx");
    char copy[4];
    CHCopyC("abcdef", copy, sizeof copy);
    EXPECT_STREQ(copy, "abc");
}

TEST_F(PlatformTest, GuidsReadTheirTextInEitherCase) {
    GS::Guid guid;
    ASSERT_TRUE(GS::Guid::FromString("{4c02f4bf-ab94-4d00-b869-3d64f44eee15}", &guid));
    EXPECT_EQ(guid.ToString(), "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}");
    // One digit short in the last group; the next text has a plus sign in place of the first dash.
    EXPECT_FALSE(GS::Guid::FromString("{4C02F4BF-AB94-4D00-B869-3D64F44EEE1}", &guid));
    EXPECT_FALSE(GS::Guid::FromString("{4C02F4BF+AB94-4D00-B869-3D64F44EEE15}", &guid));
    EXPECT_TRUE(GS::NULLGuid.IsNull());
    EXPECT_EQ(GS::NULLGuid.ToString(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_NE(GS::Guid::Generate(), GS::Guid::Generate());
}

TEST_F(PlatformTest, LocationsDropAndAppendNames) {
    IO::Location location("/opt/host/Add-Ons//Vardel.apx");
    ASSERT_EQ(location.DeleteLastLocalName(), NoError);
    // Besides losing its last name, the path compares equal although one side was written with a
    // doubled slash.
    EXPECT_EQ(location, IO::Location("/opt/host/Add-Ons/"));
    ASSERT_EQ(location.AppendToLocal(IO::Name("VardelTmp.lib")), NoError);
    EXPECT_EQ(location.ToPath(), "/opt/host/Add-Ons/VardelTmp.lib");
    EXPECT_NE(location.AppendToLocal(IO::Name("../x")), NoError); // a name is one name
}

TEST_F(PlatformTest, FilesReadTheirBytes) {
    // The explicit length 5 keeps the zero byte and what follows it.
    WriteFile("data.bin", std::string("a\0b\r\n", 5));
    IO::File file(IO::Location(AddOnFolder() + "/data.bin"));
    ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
    UInt64 length = 0;
    ASSERT_EQ(file.GetDataLength(&length), NoError);
    EXPECT_EQ(length, 5u);
    char buffer[8] = {};
    GSSize read = 0;
    // Asks for more than the file holds. A short read succeeds, and the count tells how much of
    // the buffer is valid.
    ASSERT_EQ(file.ReadBin(buffer, 8, &read), NoError);
    EXPECT_EQ(read, 5);
    EXPECT_EQ(std::string(buffer, 5), std::string("a\0b\r\n", 5));
    IO::File missing(IO::Location(AddOnFolder() + "/missing"));
    EXPECT_NE(missing.Open(IO::File::ReadMode), NoError);
}

// The C library would open a folder and give it a length of 8 EiB.
TEST_F(PlatformTest, AFolderIsNoFile) {
    std::filesystem::create_directory(AddOnFolder() + "/Vardel.ini");
    IO::File folder(IO::Location(AddOnFolder() + "/Vardel.ini"));
    EXPECT_NE(folder.Open(IO::File::ReadMode), NoError);
    UInt64 length = 0;
    // The calls after the failed opening must fail too and leave their outputs at 0.
    EXPECT_NE(folder.GetDataLength(&length), NoError);
    EXPECT_EQ(length, 0u);
    char buffer[8] = {};
    GSSize read = 0;
    EXPECT_NE(folder.ReadBin(buffer, 8, &read), NoError);
    EXPECT_EQ(read, 0);
}

TEST_F(PlatformTest, ResourceModulesReadStringListsAndRejectBadSources) {
    // A source may be a list of objects, whose string lists are merged into one module.
    const GSResModule module = standin::RegisterResourceModule(
        R"([{"stringLists": {"7": ["one", "\u0150"]}}, {"stringLists": {"8": ["x"]}}])", "test resources");
    char text[8];
    ASSERT_TRUE(RSGetIndString_ParamAdapter(text, sizeof text, 7, 2, module));
    // Strings are numbered from 1, and the text comes out in the code page: U+0150 is the single
    // byte 0xD5.
    EXPECT_STREQ(text, "\xD5");
    EXPECT_TRUE(RSGetIndString_ParamAdapter(text, sizeof text, 8, 1, module));
    // Three ways to miss: a string past the end of its list, an unknown list and an unknown
    // module.
    EXPECT_FALSE(RSGetIndString_ParamAdapter(text, sizeof text, 7, 3, module));
    EXPECT_FALSE(RSGetIndString_ParamAdapter(text, sizeof text, 9, 1, module));
    EXPECT_FALSE(RSGetIndString_ParamAdapter(text, sizeof text, 7, 1, module + 100));
    standin::UnregisterResourceModule(module);
    // A list's key has to be a number; the second source is cut off after its opening brace.
    EXPECT_THROW(standin::RegisterResourceModule("{\"stringLists\": {\"x\": []}}", "bad"),
                 std::runtime_error);
    EXPECT_THROW(standin::RegisterResourceModule("{", "bad"), std::runtime_error);
}

TEST_F(PlatformTest, DebugOutputIsCapturedLineByLine) {
    standin::ClearDebugLines();
    // The call ends in the middle of a line. "sec" is held back until the next call completes it
    // to "second 2", which makes two lines and not three.
    DBPrintf("%s", "first\nsec");
    DBPrintf("ond %d\n", 2);
    ASSERT_EQ(standin::DebugLines().size(), 2u);
    EXPECT_EQ(standin::DebugLines()[1], "second 2");
}

} // namespace
