/*
 * Checks how LoadAddOnLibrary enters the add-on's library in the project's list of active
 * libraries. SetUp starts the add-on before each test; the test then fills the list or makes an
 * API call fail, and compares the returned code, the list and the number of calls.
 */
#include "AddOnFiles.hpp"
#include "AddOnTest.hpp"

namespace {

class AddOnFilesTest : public testing_support::AddOnTest {
protected:
    void SetUp() override { StartAddOn(); }
    IO::Location Library() const { return IO::Location(AddOnFolder() + "/VardelTmp.lib"); }
    size_t ActiveCount() { return Project().activeLibraries.size(); }
};

TEST_F(AddOnFilesTest, TheLibraryLiesBesideTheAddOn) {
    EXPECT_EQ(addOnFolder, IO::Location(AddOnFolder()));
    EXPECT_EQ(addOnLibraryLocation, Library());
}

TEST_F(AddOnFilesTest, AnActiveLibraryIsNotAddedAgain) {
    Project().activeLibraries = {IO::Location("/elsewhere/Other.lib"), Library()};
    EXPECT_EQ(LoadAddOnLibrary(), NoError);
    EXPECT_EQ(ActiveCount(), 2u);
}

TEST_F(AddOnFilesTest, AMissingLibraryIsAddedOnce) {
    Project().activeLibraries = {IO::Location("/elsewhere/Other.lib")};
    EXPECT_EQ(LoadAddOnLibrary(), NoError);
    ASSERT_EQ(ActiveCount(), 2u);
    // The new library goes behind those already active, which keep their places.
    EXPECT_EQ(Project().activeLibraries[1], Library());
    EXPECT_EQ(LoadAddOnLibrary(), NoError);
    EXPECT_EQ(ActiveCount(), 2u);
}

TEST_F(AddOnFilesTest, AFailingLibraryListIsPassedOnAndNothingIsAdded) {
    standin::FailCall("APIEnv_GetLibrariesID", APIERR_GENERAL);
    EXPECT_EQ(LoadAddOnLibrary(), APIERR_GENERAL);
    EXPECT_EQ(ActiveCount(), 0u);
    // Without the list it cannot be known whether the library is already active, so no addition
    // may be tried.
    EXPECT_EQ(standin::CallCount("APIEnv_AddLibrariesID"), 0);
}

// A refusal is not remembered: two loads make two calls, and each returns the error.
TEST_F(AddOnFilesTest, ARefusedAdditionIsAskedAgainEveryTime) {
    standin::FailCall("APIEnv_AddLibrariesID", APIERR_REFUSEDCMD);
    EXPECT_EQ(LoadAddOnLibrary(), APIERR_REFUSEDCMD);
    EXPECT_EQ(LoadAddOnLibrary(), APIERR_REFUSEDCMD);
    EXPECT_EQ(standin::CallCount("APIEnv_AddLibrariesID"), 2);
}

} // namespace
