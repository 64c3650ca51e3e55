/*
 * Checks the numbered message texts, the names of API error codes, and the alerts and reports
 * built from them. GetMessageText writes into a ring of ten buffers shared by all its callers, so
 * a returned pointer holds its text only until the ring comes round again. Alerts and report lines
 * are recorded by the simulated host, and the tests read them back from there. SetUp starts the
 * add-on before each test.
 */
#include "Messages.hpp"
#include "AddOnTest.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

class MessagesTest : public testing_support::AddOnTest {
protected:
    void SetUp() override { StartAddOn(); }
};

// The first call and the nine in the loop use up the ten buffers; the call after them gets the
// first buffer again. A caller must copy a text it wants to keep longer.
TEST_F(MessagesTest, RingKeepsATextForNineMoreCallsAndReusesItsBufferOnTheTenth) {
    const char* first = GetMessageText(2);
    std::vector<const char*> buffers{first};
    for (int i = 0; i < 9; ++i)
        buffers.push_back(GetMessageText(4));
    EXPECT_STREQ(first, "Vardel Error"); // the tenth call left it alone
    const char* eleventh = GetMessageText(9);
    EXPECT_EQ(eleventh, first);
    // The old pointer now shows the new text, as both name the same buffer.
    EXPECT_STREQ(first, "Missing Library: VardelTmp.lib");
    for (size_t i = 1; i < buffers.size(); ++i)
        EXPECT_NE(buffers[i], first);
}

TEST_F(MessagesTest, MessagesOutsideTheListGiveTheFailureTextWithTheBufferNumber) {
    // 74 is a message of the list, so 75 lies just past its end; 0 and -3 lie below its start.
    for (Int16 n : {Int16(75), Int16(0), Int16(-3)}) {
        const char* text = GetMessageText(n);
        const char* prefix = "Error getting resource string: resInd:130, strInd:";
        // The test must stop here if the prefix is missing, since the search for "retI:" below
        // would then give a null pointer.
        ASSERT_EQ(std::strncmp(text, prefix, std::strlen(prefix)), 0) << text;
        // The buffer's number follows "retI:"; the next call uses the next buffer.
        const int retI = std::atoi(std::strstr(text, "retI:") + 5);
        EXPECT_EQ(std::string(text), "Error getting resource string: resInd:130, strInd:" +
                                         std::to_string(n) + " (retI:" + std::to_string(retI) + ")!");
        // The number wraps after the last buffer: 9 is followed by (9 + 1) % 10 = 0.
        const char* next = GetMessageText(75);
        EXPECT_NE(std::strstr(next, ("retI:" + std::to_string((retI + 1) % 10) + ")").c_str()), nullptr);
    }
}

TEST_F(MessagesTest, TextsKeepTheirLineBreaks) {
    EXPECT_STREQ(GetMessageText(27), "Ridge: error in ACAPI_LibPart_Search\r\n(Is VardelTmp.lib OK?)\r\n");
    const std::string m69 = GetMessageText(69);
    EXPECT_NE(m69.find("foil.\r\n\r\nYou chose"), std::string::npos);
    // The %s comes back unfilled, so a caller has to format this text itself.
    EXPECT_STREQ(GetMessageText(51), "The plain of the selected roof with unique ID \"%s\" is not right.");
    EXPECT_STREQ(GetMessageText(74),
                 "At the roof setting, please turn off the link surfaces option at the surface "
                 "materials! If you get the same warning again, than there is a defective "
                 "object in the selection.");
}

TEST_F(MessagesTest, AlertsNameTheCode) {
    struct Case {
        Int32 code;
        std::string expected;
    };
    errno = ENOENT;
    // The system's own text is fetched at run time, as its wording differs between platforms.
    const std::string systemText = std::string("Operating system error: ") + std::strerror(ENOENT) + "\n";
    const Case cases[] = {
        {APIERR_GENERAL, "\nX: -2130313215 APIERR_GENERAL"},
        {APIERR_REFUSEDPAR, "\nX: -2130312311 APIERR_REFUSEDPAR"},
        {0, "\nX: 0 ???"},
        {APIErr(0x81060004), "\nX: -2130313212 ???"}, // between two codes of the table
        {2, "X: 2 " + systemText},
    };
    for (const Case& c : cases) {
        standin::ClearAlerts();
        // Set again right before the call, because library calls since the last case may have
        // changed errno.
        errno = ENOENT;
        AlertError("X", c.code);
        // ClearAlerts has emptied the record, so one entry means that this call showed exactly one
        // alert. The entry is read only after that is certain.
        ASSERT_EQ(standin::Alerts().size(), 1u);
        const standin::AlertRecord& alert = standin::Alerts()[0];
        EXPECT_EQ(alert.largeText, c.expected);
        EXPECT_EQ(alert.kind, DG_ERROR);
        EXPECT_EQ(alert.title, "Vardel Error");
        EXPECT_EQ(alert.smallText, "");
        EXPECT_EQ(alert.buttons[0], "OK");
        EXPECT_EQ(alert.buttons[1], "");
        EXPECT_EQ(alert.buttons[2], "");
    }
}

TEST_F(MessagesTest, ErrorNamesCoverTheTable) {
    EXPECT_STREQ(ApiErrorName(APIERR_MEMFULL), "APIERR_MEMFULL");
    EXPECT_STREQ(ApiErrorName(APIERR_DELETED), "APIERR_DELETED");
    EXPECT_STREQ(ApiErrorName(APIERR_MODULCMDVERSNOTSUPPORTED), "APIERR_MODULCMDVERSNOTSUPPORTED");
    EXPECT_STREQ(ApiErrorName(APIERR_LIBPARTUNREADABLE), "???");
    EXPECT_STREQ(ApiErrorName(1), "???");
}

TEST_F(MessagesTest, ReportsGoToTheReportWindowWithTheDialog) {
    ReportMessage(GetMessageText(16));
    ASSERT_EQ(Host().reportWindow().size(), 1u);
    EXPECT_EQ(Host().reportWindow()[0].text, "No selection!");
    EXPECT_TRUE(Host().reportWindow()[0].withDialog);
    // A text is shown as it stands, never taken as a format.
    ReportMessage("100% %s %n");
    EXPECT_EQ(Host().reportWindow()[1].text, "100% %s %n");
}

} // namespace
