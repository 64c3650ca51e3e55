/*
 * Gives each test a reset platform, its own host and an empty temporary folder, and takes them
 * down in the reverse order. The live counts noted at the end of construction are what
 * ExpectNothingLeaked compares with later.
 */
#include "AddOnTest.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

host::AddOnProcs InProcessAddOn() {
    host::AddOnProcs procs;
    procs.getExportedFuncAddrs = &GetExportedFuncAddrs;
    procs.setImportedFuncAddrs = &SetImportedFuncAddrs;
    return procs;
}

AddOnTest::AddOnTest() {
    standin::ResetPlatform();
    hostPtr = std::make_unique<host::Host>(VARDEL_HOST_VERSION);
    scope = std::make_unique<host::HostScope>(*hostPtr);
    std::string pattern = (std::filesystem::temp_directory_path() / "vardel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("can't make a temporary folder");
    folder = pattern;
    // Taken after the host exists, so what the host itself holds doesn't count as a leak.
    baseline = standin::Live();
}

AddOnTest::~AddOnTest() {
    if (started) StopAddOn();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Released by hand because members are destroyed only after this body, which would be after
    // the platform reset.
    scope.reset();
    standin::ResetPlatform();
}

void AddOnTest::StartAddOn() {
    const std::string error = host::StartAddOn(*hostPtr, InProcessAddOn(), AddOnFile());
    // A failed assertion returns here, so started stays false and the destructor won't stop an
    // add-on that never started.
    ASSERT_EQ(error, "");
    started = true;
}

void AddOnTest::StopAddOn() {
    if (!started) return;
    host::StopAddOn(*hostPtr);
    started = false;
}

void AddOnTest::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << content;
}

std::vector<std::string> AddOnTest::ReportTexts() const {
    std::vector<std::string> texts;
    for (const auto& line : hostPtr->reportWindow())
        texts.push_back(line.text);
    return texts;
}

void AddOnTest::ExpectNothingLeaked() const {
    EXPECT_EQ(standin::Live().ToString(), baseline.ToString());
}

} // namespace testing_support
