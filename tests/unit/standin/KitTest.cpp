// The kit's exports, tried on each add-on build loaded afresh.
#include "AddOnRunner.hpp"
#include "AddOnTest.hpp"

namespace {

// Loads the add-on builds for versions 18 to 22 one after another and calls their exported
// functions before and after handing over the host's function table. Without the table the exports
// answer by themselves with fixed results; with it the calls reach the add-on, which names itself
// and registers its menus and library. The other tests go through the whole start and stop, with
// and without injected failures.
class KitTest : public testing_support::AddOnTest {};

// VARDEL_BINARY_DIR comes from the build. Version 18 gives "/addon/Vardel_18_x64_int.so" below it.
std::string BuildPath(int version) {
    return std::string(VARDEL_BINARY_DIR) + "/addon/Vardel_" + std::to_string(version) + "_x64_int.so";
}

TEST_F(KitTest, EachBuildAnswersForItselfUntilItHasTheHostsTable) {
    for (int version = 18; version <= 22; ++version) {
        SCOPED_TRACE(version);
        std::string error;
        auto library = host::DynamicAddOn::Open(BuildPath(version), &error);
        ASSERT_NE(library, nullptr) << error;
        API_ExportedFuncs exports;
        ASSERT_EQ(library->Procs().getExportedFuncAddrs(&exports), NoError);
        // The version sits in the upper 16 bits with a 1 below, so 18 gives 0x00120001, while the
        // interface version is 18000.
        EXPECT_EQ(exports.versionWord, (static_cast<UInt32>(version) << 16) | 1u);
        EXPECT_EQ(exports.interfaceVersion, version * 1000);

        // Before the table: the kit answers, the add-on is not called.
        API_EnvirParams envir;
        EXPECT_EQ(exports.checkEnvironment(&envir), 0);
        EXPECT_TRUE(envir.addOnInfo.name.IsEmpty());
        EXPECT_EQ(exports.registerInterface(), APIERR_GENERAL);
        EXPECT_EQ(exports.initialize(nullptr), APIERR_GENERAL);
        EXPECT_EQ(exports.freeData(), APIERR_GENERAL);
        // This is the fixture's host, which the failed calls must leave untouched. The version's
        // own host is created further down.
        EXPECT_TRUE(Host().addOn().menus.empty());

        // After it: the add-on's own entry points.
        host::Host versionHost(version);
        // Declared after the host it refers to, so it ends first and the scope never outlasts its
        // host.
        host::HostScope scope(versionHost);
        ASSERT_EQ(library->Procs().setImportedFuncAddrs(&versionHost.FunctionTable()), NoError);
        EXPECT_EQ(exports.checkEnvironment(&envir), 1);
        EXPECT_EQ(envir.addOnInfo.name.ToUtf8(), "Vardel");
        EXPECT_EQ(envir.addOnInfo.description.ToUtf8(), "Vardel rooftile solution for ArchiCAD.");
        EXPECT_EQ(exports.registerInterface(), NoError);
        ASSERT_EQ(versionHost.addOn().menus.size(), 4u);
        EXPECT_EQ(versionHost.addOn().menus[3].menuStrResID, 32503);
        EXPECT_EQ(versionHost.addOn().menus[3].promptStrResID, 32513);
        EXPECT_EQ(versionHost.addOn().menus[3].flags, 1);
        EXPECT_TRUE(versionHost.addOn().builtInLibraryRegistered);
        EXPECT_EQ(exports.freeData(), NoError);
    }
}

TEST_F(KitTest, ARefusedLibraryRegistrationIsWhatRegistrationReturns) {
    // Both faults are set before the start, as registration runs inside it. The two codes differ
    // on purpose: the result must be the library's APIERR_REFUSEDCMD, not the menus'
    // APIERR_GENERAL.
    standin::FailCall("ACAPI_Register_Menu", APIERR_GENERAL);
    standin::FailCall("ACAPI_Register_BuiltInLibrary", APIERR_REFUSEDCMD);
    StartAddOn();
    EXPECT_EQ(Host().addOn().registerResult, APIERR_REFUSEDCMD);
    EXPECT_TRUE(Host().addOn().menus.empty());
}

TEST_F(KitTest, FreeDataWithNoTilingFreesNothing) {
    StartAddOn();
    EXPECT_EQ(Host().addOn().initializeResult, NoError);
    // Stops the add-on with no command run before, so freeing has to cope with having nothing to
    // free.
    EXPECT_EQ(host::StopAddOn(Host()), NoError);
    ExpectNothingLeaked();
}

} // namespace
