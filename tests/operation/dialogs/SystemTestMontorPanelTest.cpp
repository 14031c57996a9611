// The system test monitor: a pop-up without a loop of its own. Signal
// levels against the minimum, the count, and the four ways it ends.
#include "operation/dialogs/SystemTestMontorPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UserFolderSandbox.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "panels/PanelFiles.h"
#include "panels/SystemTestUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

// Both lists are filled by the receiver and stay matched by position, so the first handle belongs
// to the first event. They are global and outlive a fixture, so SetUp empties them, and a test
// that loops over several endings has to empty them again itself.
std::vector<int> gEvents;
std::vector<int> gOpenAtEvent; // the monitor's handle when each event arrived

// The handle is read inside the callback because only there can a test see whether the panel
// closed before or after the event went out. Once the ending is over, the handle is 0 either way.
int receiver(int event, const void *record)
{
    EXPECT_EQ(nullptr, record);
    gEvents.push_back(event);
    gOpenAtEvent.push_back(SystemTestMontorPanel_GetPanelHandle());
    return 0;
}

class SystemTestMonitorTest : public ::testing::Test {
protected:
    // The minimum is set after the defaults, which would otherwise replace it. The level cases
    // below depend on exactly 50.
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        gAppSettings.SystemTest.iMinimumSignalLevel = 50;
        gEvents.clear();
        gOpenAtEvent.clear();
        SystemTestMontorPanel_SetEventReceiver(receiver);
    }
    // Several tests finish with the monitor still up. Loading it again while it is up changes
    // nothing, so without this close the next test would start with the old panel and its count.
    void TearDown() override
    {
        SystemTestMontorPanel_ClosePanel();
        SystemTestMontorPanel_SetEventReceiver(nullptr);
    }
    // LoadPanel also returns 1 when the panel cannot be loaded, so the handle above 0 is the real
    // sign of an open monitor. EXPECT is used because ASSERT does not compile in a function that
    // returns a value.
    int open()
    {
        EXPECT_EQ(1, SystemTestMontorPanel_LoadPanel());
        int panel = SystemTestMontorPanel_GetPanelHandle();
        EXPECT_GT(panel, 0);
        return panel;
    }
    std::string log() const { return support::readText(sandbox.file("logfile.txt")); }
    support::UserFolderSandbox sandbox;
};

// Starts from -1, so a read that leaves the value untouched does not pass for an attribute of 0 or
// 1.
int intAttr(int panel, int control, int attribute)
{
    int value = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, control, attribute, &value));
    return value;
}

std::string countShown(int panel)
{
    char text[32] = "";
    UI_GetCtrlValString(panel, SYSTESTMONITOR_TEXT_COUNT, text, sizeof(text));
    return text;
}

TEST_F(SystemTestMonitorTest, OpensAtOnceWithItsTimeOutRunningAndStartUnavailable)
{
    int panel = open();
    EXPECT_EQ(1, intAttr(panel, SYSTESTMONITOR_TIMER, UI_ATTR_ENABLED));
    double interval = 0;
    UI_GetCtrlAttributeDouble(panel, SYSTESTMONITOR_TIMER, UI_ATTR_INTERVAL, &interval);
    EXPECT_DOUBLE_EQ(10.0, interval);
    EXPECT_EQ(1, intAttr(panel, SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED));
    EXPECT_EQ("0", countShown(panel));
    // Opening again while it is up changes nothing.
    EXPECT_EQ(1, SystemTestMontorPanel_LoadPanel());
    EXPECT_EQ(panel, SystemTestMontorPanel_GetPanelHandle());
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(SystemTestMonitorTest, EachLevelIsJudgedAgainstTheMinimum)
{
    struct Case {
        int level;
        int startDimmed;
        int colour;
    };
    // 49 and 50 lie on either side of the minimum and show that a level equal to it is enough.
    // -32768 and 32767 are the ends of the signed 16-bit range. Low and high levels alternate, so
    // from the second case on the Start button has to change state each time.
    const Case cases[] = {
        {49, 1, 0xFF0000}, {50, 0, 0x00FF00}, {-32768, 1, 0xFF0000}, {32767, 0, 0x00FF00}, {0, 1, 0xFF0000},
    };
    int panel = open();
    int shown = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        SystemTestMontorPanel_UpdateSignalLevel(c.level);
        // Levels below the minimum count as well, so the text reads 5 after the five cases.
        shown++;
        int value = 0;
        UI_GetCtrlValInt(panel, SYSTESTMONITOR_NUMERIC_LEVEL, &value);
        EXPECT_EQ(c.level, value);
        EXPECT_EQ(c.startDimmed, intAttr(panel, SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED));
        EXPECT_EQ(c.colour, intAttr(panel, SYSTESTMONITOR_NUMERIC_LEVEL, UI_ATTR_TEXT_BGCOLOR));
        EXPECT_EQ(std::to_string(shown), countShown(panel));
    }
}

TEST_F(SystemTestMonitorTest, StartCancelAndCloseEndItWithTheirEvent)
{
    struct Case {
        const char *name;
        std::function<void(int)> end;
        int event;
    };
    const Case cases[] = {
        {"Start", [](int panel) { UI_SimulateClick(panel, SYSTESTMONITOR_BUTTON_START); },
         APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2},
        {"Cancel", [](int panel) { UI_SimulateClick(panel, SYSTESTMONITOR_BUTTON_CANCEL); },
         APPLOGIC_EVENT__ABORT_SYSTEMTEST},
        {"close box", [](int panel) { UI_SimulatePanelClose(panel); }, APPLOGIC_EVENT__ABORT_SYSTEMTEST},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gEvents.clear();
        gOpenAtEvent.clear();
        int panel = open();
        // 80 is above the minimum of 50 and frees Start, which is dimmed on opening. The Start
        // case needs this before its click.
        SystemTestMontorPanel_UpdateSignalLevel(80);
        c.end(panel);
        EXPECT_EQ(std::vector<int>{c.event}, gEvents);
        EXPECT_EQ(std::vector<int>{0}, gOpenAtEvent) << "closed before the event goes out";
        EXPECT_EQ(0, SystemTestMontorPanel_GetPanelHandle());
    }
}

TEST_F(SystemTestMonitorTest, TheTimeOutLogsTheCountAbortsAndThenCloses)
{
    int panel = open();
    for (int i = 0; i < 10; i++)
        SystemTestMontorPanel_UpdateSignalLevel(60);
    // The tick is fired by hand instead of waiting out the 10 s.
    ASSERT_EQ(UI_OK, UI_SimulateTimerTick(panel, SYSTESTMONITOR_TIMER));
    EXPECT_EQ(std::vector<int>{APPLOGIC_EVENT__ABORT_SYSTEMTEST}, gEvents);
    // This is the reverse of Start, Cancel and the close box, where the receiver sees 0. Moving
    // all endings to one shared order would break this test or the one before it.
    EXPECT_EQ(std::vector<int>{panel}, gOpenAtEvent) << "the abort goes out before the monitor closes";
    EXPECT_EQ(0, SystemTestMontorPanel_GetPanelHandle());
    EXPECT_NE(std::string::npos, log().find("SystemTestMonitor : Panel Timeout (10 Status Messages)\r\n")) << log();

    // A new opening counts from 0 again.
    int again = open();
    EXPECT_EQ("0", countShown(again));
    SystemTestMontorPanel_UpdateSignalLevel(10);
    EXPECT_EQ("1", countShown(again));
}

TEST_F(SystemTestMonitorTest, LevelsWhileClosedAreIgnored)
{
    // 70 is above the minimum, so a level kept for later would show as a count of 1 and a free
    // Start button after opening.
    SystemTestMontorPanel_UpdateSignalLevel(70);
    int panel = open();
    EXPECT_EQ("0", countShown(panel));
    EXPECT_EQ(1, intAttr(panel, SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED));
}

TEST_F(SystemTestMonitorTest, APanelThatCannotBeLoadedLeavesTheMonitorClosed)
{
    UI_UnregisterPanelFile(SYSTEMTESTUI_FILE);
    EXPECT_EQ(1, SystemTestMontorPanel_LoadPanel());
    // Registers the panel file again, since the removal would otherwise outlast this test.
    PANELS_RegisterAll();
    EXPECT_EQ(0, SystemTestMontorPanel_GetPanelHandle());
    SystemTestMontorPanel_UpdateSignalLevel(80); // nothing to show it in
    EXPECT_TRUE(gEvents.empty());
}

} // namespace
