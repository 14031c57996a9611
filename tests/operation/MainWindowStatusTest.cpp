// What the status display shows per application state: the system status
// line and the dimming of the result area.
#include <gtest/gtest.h>

#include <string.h>
#include <time.h>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/FMDTest.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"

namespace {

// Checks both the return value and the buffer for each state, so a state with nothing to say can
// be told apart from one that writes a line.
TEST(MainWindowStatusText, SystemStatusLinePerState)
{
    struct Case {
        int state;
        int changes;
        const char *text;
    };
    // A null text pairs with a return of 0 and means the caller's buffer must stay as it was. The
    // negative state belongs to that group too.
    const Case cases[] = {
        {0, 1, ""},
        {1, 1, "Not Connected to Subsea Instrument"},
        {2, 0, nullptr},
        {3, 0, nullptr},
        {4, 0, nullptr},
        {5, 1, "Probe Position Sensor Calibration Required"},
        {6, 1, "Calibrating Probe Position Sensor.."},
        {7, 1, "System Test Required"},
        {8, 0, nullptr},
        {9, 1, "System Test in Progress"},
        {10, 1, "System Test Failed!"},
        {12, 0, nullptr},
        {13, 0, nullptr},
        {-1, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        char out[256] = "untouched";
        EXPECT_EQ(c.changes, MAINPANEL_GetSystemStatusText(c.state, out, sizeof out));
        EXPECT_STREQ(c.text ? c.text : "untouched", out);
    }
}

TEST(MainWindowStatusText, ReadyStateNamesTheStoredSystemTest)
{
    // The ready text depends on the stored system test time, so the shared record is cleared first
    // to get the "Not Done" wording.
    SYSTEMTEST_ClearSystemTestResults();
    char out[256];
    ASSERT_EQ(1, MAINPANEL_GetSystemStatusText(FMD_SYSTEM_STATE__FMDTEST_READY, out, sizeof out));
    EXPECT_STREQ("System Test Not Done", out);

    struct tm when;
    memset(&when, 0, sizeof when);
    // struct tm counts years from 1900 and months from 0, so 124 and 10 mean November 2024. Hour
    // 15 must come out as 03 PM.
    when.tm_year = 124;
    when.tm_mon = 10;
    when.tm_mday = 3;
    when.tm_hour = 15;
    when.tm_min = 4;
    // A negative value lets mktime work out daylight saving itself, so the local hour is not
    // shifted.
    when.tm_isdst = -1;
    SYSTEMTEST_GetResults()->uiTestTime = (uint32_t)mktime(&when);
    ASSERT_EQ(1, MAINPANEL_GetSystemStatusText(FMD_SYSTEM_STATE__FMDTEST_READY, out, sizeof out));
    EXPECT_STREQ("System Test done on 03-Nov-24 03:04 PM", out);
    SYSTEMTEST_ClearSystemTestResults();
}

TEST(MainWindowStatusText, ResultAreaDimmingPerState)
{
    // States 1 and 7 are left out of both lists because a viewed logged test or demo mode changes
    // their answer; they are checked separately below.
    const int dimmedIn[] = {0, 2, 3, 5, 6, 8, 10, 13, 40};
    const int litIn[] = {4, 9, 11, 12};
    giDemoModeSystem = 0;
    gAppStatus.uiFlags = 0;
    FMDTEST_ClearResults();
    for (int s : dimmedIn)
        EXPECT_EQ(1, MAINPANEL_IsResultAreaDimmed(s)) << s;
    for (int s : litIn)
        EXPECT_EQ(0, MAINPANEL_IsResultAreaDimmed(s)) << s;
    EXPECT_EQ(1, MAINPANEL_IsResultAreaDimmed(1));
    EXPECT_EQ(1, MAINPANEL_IsResultAreaDimmed(7));

    FMDTEST_Get()->uiFlags = FMD_TEST_FLAG__VIEWING_LOGGED;
    EXPECT_EQ(0, MAINPANEL_IsResultAreaDimmed(1));
    FMDTEST_ClearResults();
    giDemoModeSystem = 1;
    EXPECT_EQ(0, MAINPANEL_IsResultAreaDimmed(7));
    giDemoModeSystem = 0;

    // This flag lifts the dimming even in the states that were dimmed above.
    gAppStatus.uiFlags = APP_FLAG__SHOWING_LOGGED_TEST;
    for (int s : dimmedIn)
        EXPECT_EQ(0, MAINPANEL_IsResultAreaDimmed(s)) << s;
    gAppStatus.uiFlags = 0;
}

} // namespace
