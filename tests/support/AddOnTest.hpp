// A test fixture with the stand-in host in-process and the add-on build of
// this test program started as the host program starts it.
#pragma once

#include "AddOnRunner.hpp"
#include "Host.hpp"
#include "Standin.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

// The add-on's own file lies in a fresh folder of its own, so tests can put
// "Vardel.ini" and "VardelTmp.lib" beside it.
class AddOnTest : public ::testing::Test {
protected:
    AddOnTest();
    ~AddOnTest() override;

    // Starts the add-on (exports, table, entry points); call after arranging
    // the files and the project. Fails the test when the start fails.
    void StartAddOn();
    void StopAddOn();

    host::Host& Host() { return *hostPtr; }
    host::Project& Project() { return hostPtr->project(); }
    const std::string& AddOnFolder() const { return folder; }
    std::string AddOnFile() const { return folder + "/Vardel.apx"; }
    void WriteFile(const std::string& name, const std::string& content) const;

    // The report window's texts, in order.
    std::vector<std::string> ReportTexts() const;
    // Expects every handle, pointer, memo, selection list and dialog taken
    // since the fixture started to be released.
    void ExpectNothingLeaked() const;

private:
    std::unique_ptr<host::Host> hostPtr;
    std::unique_ptr<host::HostScope> scope;
    std::string folder;
    standin::LiveCounts baseline;
    bool started = false;
};

// The in-process add-on's exports.
host::AddOnProcs InProcessAddOn();

} // namespace testing_support
