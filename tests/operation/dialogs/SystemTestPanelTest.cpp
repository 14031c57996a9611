// The system test start dialog: Start with its three refusals, Cancel, the
// close box and the inactivity tick, and the test pot diameter in mm and
// inches at the limits.
#include "operation/dialogs/SystemTestPanel.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/DialogScript.h"
#include "support/PopupRecorder.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "panels/PanelFiles.h"
#include "panels/SystemTestUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"

namespace {

// A result of 0 from the dialog stands for an accepted Start, which stores the set-up and sends
// the stage one event. The other endings tested here give 1, send nothing and leave gAppSettings
// as it was. The list is global so that the plain receiver function can reach it, and SetUp
// empties it for each test.
std::vector<int> gEvents;

int receiver(int event, const void *record)
{
    EXPECT_EQ(nullptr, record);
    gEvents.push_back(event);
    return 0;
}

// Clears the whole flag array first, so nothing from an earlier case survives, then builds byte 0
// from the three states. The STATUS_FLAG__ values are bit numbers, hence the shifts.
void setStatusFlags(bool busy, bool probeConnected, bool contact)
{
    memset(gAppStatus.sStatus.aucStatusFlags, 0, sizeof(gAppStatus.sStatus.aucStatusFlags));
    uint8_t flags = 0;
    if (busy)
        flags |= 1u << STATUS_FLAG__BUSY;
    if (probeConnected)
        flags |= 1u << STATUS_FLAG__PROBE_CONNECTED;
    if (contact)
        flags |= 1u << STATUS_FLAG__PROBE_CONTACT;
    gAppStatus.sStatus.aucStatusFlags[0] = flags;
}

class SystemTestPanelTest : public ::testing::Test {
protected:
    // The status set here passes all three Start checks, so a test meets a refusal only when it
    // asks for one through setStatusFlags.
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_SetDefaultValues();
        gAppSettings.iDisplayUnits = UNITS__MM;
        gAppSettings.SystemTest.iTestPotDiameter = 325;
        setStatusFlags(false, true, true);
        gEvents.clear();
        SystemTestStart_SetEventReceiver(receiver);
    }
    void TearDown() override { SystemTestStart_SetEventReceiver(nullptr); }
    // The load call returns only when the dialog has ended, so the operator's steps are handed
    // over to run while it is open. They have to end the dialog themselves, by Start, Cancel, the
    // close box or a tick.
    int run(const std::function<void(int panel)> &actions)
    {
        return support::runModal(SystemTestStart_LoadPanel, SystemTestStart_GetPanelHandle, actions);
    }
    support::PopupRecorder popups;
};

TEST_F(SystemTestPanelTest, AcceptedStartStoresTheSetUpAndSendsStageOne)
{
    gAppSettings.SystemTest.abReserved[5] = 0x5A; // the whole block travels
    EXPECT_EQ(0, run([](int panel) {
        UI_SimulateClick(panel, SYSTESTSTART_RADIO_INCH);
        UI_SimulateTyping(panel, SYSTESTSTART_NUMERIC_DIAMETER, "12.8");
        UI_SimulateClick(panel, SYSTESTSTART_BUTTON_START);
    }));
    EXPECT_EQ(325, gAppSettings.SystemTest.iTestPotDiameter);
    EXPECT_EQ(UNITS__INCH, gAppSettings.iDisplayUnits);
    EXPECT_EQ(0x5A, gAppSettings.SystemTest.abReserved[5]);
    EXPECT_EQ(std::vector<int>{APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1}, gEvents);
    EXPECT_EQ(0u, popups.count());
    EXPECT_EQ(0, SystemTestStart_GetPanelHandle());
}

TEST_F(SystemTestPanelTest, StartIsRefusedForTheFirstFailingCheck)
{
    const char *busy = "FMD System is Busy - try again later.";
    const char *noProbe = "Probe is not Connected!\rCan not start System Test.";
    const char *noContact = "Probe is not in contact with test member!\rCan not start System Test.";
    struct Case {
        bool busy, probe, contact;
        const char *text;
    };
    // The flags read busy, probe, contact. Row two fails all three checks and must report busy.
    // Rows three and four lack the probe and report that whether or not the contact flag is set.
    // Missing contact is reported only when the probe is connected, so the table fixes the order
    // of the checks.
    const Case cases[] = {
        {true, true, true, busy},         {true, false, false, busy}, {false, false, false, noProbe},
        {false, false, true, noProbe},    {false, true, false, noContact},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        setStatusFlags(c.busy, c.probe, c.contact);
        popups.clear();
        // The units are switched to inch in the dialog before Start, so equal bytes afterwards
        // show that neither the refused Start nor the Cancel stored that choice.
        const AppSettingsRecord before = gAppSettings;
        int stillOpen = 0;
        EXPECT_EQ(1, run([&](int panel) {
            UI_SimulateClick(panel, SYSTESTSTART_RADIO_INCH);
            UI_SimulateClick(panel, SYSTESTSTART_BUTTON_START);
            // Read straight after the refused Start and before the Cancel, because the handle no
            // longer tells anything once the dialog has ended.
            stillOpen = SystemTestStart_GetPanelHandle() == panel;
            UI_SimulateClick(panel, SYSTESTSTART_BUTTON_CANCEL);
        }));
        EXPECT_TRUE(stillOpen) << "a refused Start leaves the dialog open";
        ASSERT_EQ(1u, popups.count());
        EXPECT_EQ("Start System Test", popups.last().title);
        EXPECT_EQ(c.text, popups.last().message);
        EXPECT_TRUE(gEvents.empty());
        EXPECT_EQ(0, memcmp(&before, &gAppSettings, sizeof(before)));
    }
}

TEST_F(SystemTestPanelTest, CancelCloseAndTimeOutStoreNothingAndSendNothing)
{
    // One copy serves all three cases, since each of them must leave the settings as it found
    // them.
    const AppSettingsRecord before = gAppSettings;
    struct Case {
        const char *name;
        std::function<void(int)> end;
    };
    const Case cases[] = {
        {"Cancel", [](int panel) { UI_SimulateClick(panel, SYSTESTSTART_BUTTON_CANCEL); }},
        {"close box", [](int panel) { UI_SimulatePanelClose(panel); }},
        {"inactivity", [](int panel) { UI_SimulateTimerTick(panel, SYSTESTSTART_TIMER); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(1, run([&](int panel) {
            UI_SimulateClick(panel, SYSTESTSTART_RADIO_INCH);
            // 15.0 in is about 381 mm, which is within the limits and differs from the stored 325,
            // so an entry stored by mistake would show in the comparison.
            UI_SimulateTyping(panel, SYSTESTSTART_NUMERIC_DIAMETER, "15.0");
            c.end(panel);
        }));
        EXPECT_EQ(0, memcmp(&before, &gAppSettings, sizeof(before)));
        EXPECT_TRUE(gEvents.empty());
    }
}

TEST_F(SystemTestPanelTest, TheInactivityTimerRunsTwentySecondsWhileOpen)
{
    run([](int panel) {
        int enabled = 0;
        double interval = 0;
        UI_GetCtrlAttributeInt(panel, SYSTESTSTART_TIMER, UI_ATTR_ENABLED, &enabled);
        UI_GetCtrlAttributeDouble(panel, SYSTESTSTART_TIMER, UI_ATTR_INTERVAL, &interval);
        EXPECT_EQ(1, enabled);
        EXPECT_DOUBLE_EQ(20.0, interval);
        // The Cancel is there only to end the modal run; its result is not looked at.
        UI_SimulateClick(panel, SYSTESTSTART_BUTTON_CANCEL);
    });
}

TEST_F(SystemTestPanelTest, EntriesAtAndBeyondTheLimitsStoreMillimetresWithinThem)
{
    struct Case {
        int units;
        const char *typed;
        int expectedMm;
    };
    // The inch factor is 25.4f, a little below 25.4, and the fraction is cut off. 12.8 gives about
    // 325.12 and stores 325, while 10.0 gives about 253.999996 and stores 253, not 254. The two
    // long values are 200 and 500 divided by that same float, so they come back as 200 and 500.
    // 1.0 and 40.0 are about 25 and 1016 mm and are held to the limits.
    const Case cases[] = {
        {UNITS__INCH, "12.8", 325},
        {UNITS__INCH, "10.0", 253},
        {UNITS__INCH, "7.874015866287349", 200},
        {UNITS__INCH, "19.685039665718374", 500},
        {UNITS__INCH, "1.0", 200},
        {UNITS__INCH, "40.0", 500},
        {UNITS__MM, "200", 200},
        {UNITS__MM, "500", 500},
        {UNITS__MM, "199", 200},
        {UNITS__MM, "501", 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        gAppSettings.iDisplayUnits = c.units;
        // 400 is not among the expected values, so a case cannot pass on a starting value that was
        // simply left in place.
        gAppSettings.SystemTest.iTestPotDiameter = 400;
        EXPECT_EQ(0, run([&](int panel) {
            UI_SimulateTyping(panel, SYSTESTSTART_NUMERIC_DIAMETER, c.typed);
            UI_SimulateClick(panel, SYSTESTSTART_BUTTON_START);
        }));
        EXPECT_EQ(c.expectedMm, gAppSettings.SystemTest.iTestPotDiameter);
    }
}

// A live pot diameter outside the limits shows held to them; typing exactly
// what is shown is still the operator's entry.
TEST_F(SystemTestPanelTest, AnEntryEqualToTheHeldValueOfAnOutOfRangeDiameterIsTaken)
{
    // With 150 live the input shows 200, so typing 200 leaves the shown number unchanged. A
    // comparison of the number before and after would take that for no entry and keep 150. The
    // first and last rows together require that the operator's entry decides, not a difference in
    // value.
    const struct {
        int units;
        int liveMm;
        const char *typed;
        int storedMm;
    } cases[] = {
        {UNITS__MM, 150, "200", 200},
        {UNITS__MM, 600, "500", 500},
        {UNITS__INCH, 150, "7.874015866287349", 200},
        {UNITS__MM, 150, nullptr, 150}, // no entry: nothing changes
    };
    for (const auto &c : cases) {
        // The row without an entry has a null pointer here, so the trace gets a label instead.
        SCOPED_TRACE(c.typed ? c.typed : "no entry");
        gAppSettings.iDisplayUnits = c.units;
        gAppSettings.SystemTest.iTestPotDiameter = c.liveMm;
        EXPECT_EQ(0, run([&](int panel) {
            if (c.typed)
                UI_SimulateTyping(panel, SYSTESTSTART_NUMERIC_DIAMETER, c.typed);
            UI_SimulateClick(panel, SYSTESTSTART_BUTTON_START);
        }));
        EXPECT_EQ(c.storedMm, gAppSettings.SystemTest.iTestPotDiameter);
    }
}

// The 20 s run from the operator's last commit: a commit half way through
// the interval moves the tick a whole interval on. (The interval is made
// short here; its own value is checked above.)
TEST_F(SystemTestPanelTest, AnOperatorCommitRestartsTheInactivityTime)
{
    // The commit falls about 1 s after the start. With a restart the tick follows 2 s after the
    // commit, without one only 1 s after it. The factor 0.75 below puts the bound at 1.5 s, midway
    // between the two, which leaves half a second for inexact timing.
    const double interval = 2.0;
    double started = 0, committed = 0;
    support::DialogScript script(30000);
    script.when([] { return SystemTestStart_GetPanelHandle() > 0; },
                [&] {
                    UI_SetCtrlAttributeDouble(SystemTestStart_GetPanelHandle(), SYSTESTSTART_TIMER, UI_ATTR_INTERVAL,
                                              interval);
                    // The condition of the next step reads this time, so it means something only
                    // after this step has run.
                    started = UTIL_Timer();
                });
    script.when([&] { return UTIL_Timer() >= started + interval / 2; },
                [&] {
                    UI_SimulateTyping(SystemTestStart_GetPanelHandle(), SYSTESTSTART_NUMERIC_DIAMETER, "330");
                    committed = UTIL_Timer();
                });
    script.rescue([] { UI_SimulatePanelClose(SystemTestStart_GetPanelHandle()); });
    EXPECT_EQ(1, SystemTestStart_LoadPanel()) << "ended by the inactivity tick";
    double ended = UTIL_Timer();
    // Had the tick come first, committed would still be 0 and the difference below would pass by
    // its sheer size, so the test has to stop here.
    ASSERT_TRUE(script.finished()) << "the tick came before the commit";
    // A close of the panel also gives the result 1, so the result alone does not prove that the
    // inactivity tick ended the dialog.
    EXPECT_FALSE(script.timedOut());
    // Without the restart the tick would come half an interval after the commit.
    EXPECT_GE(ended - committed, interval * 0.75);
    EXPECT_EQ(325, gAppSettings.SystemTest.iTestPotDiameter) << "a time-out stores nothing";
}

TEST_F(SystemTestPanelTest, InchModeLimitsAndSwitchingKeepTheMillimetres)
{
    gAppSettings.SystemTest.iTestPotDiameter = 205;
    EXPECT_EQ(0, run([](int panel) {
        UI_SimulateClick(panel, SYSTESTSTART_RADIO_INCH);
        double minimum = 0, maximum = 0, value = 0;
        int precision = -1;
        UI_GetCtrlAttributeDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_MIN_VALUE, &minimum);
        UI_GetCtrlAttributeDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_MAX_VALUE, &maximum);
        UI_GetCtrlAttributeInt(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_PRECISION, &precision);
        UI_GetCtrlValDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, &value);
        EXPECT_DOUBLE_EQ(7.874015866287349, minimum);
        EXPECT_DOUBLE_EQ(19.685039665718374, maximum);
        EXPECT_EQ(1, precision);
        // The control holds the full quotient, about 8.0709, although it displays one decimal. The
        // comparison is exact, so the expected value has to divide by the float widened to double;
        // a plain 25.4 would give a different number.
        EXPECT_EQ(205.0 / (double)25.4f, value);
        // Commits without typing anything. If this turned the inches back into millimetres,
        // rounding could leave the product just under 205 and the cut would store 204.
        UI_SimulateCommit(panel, SYSTESTSTART_NUMERIC_DIAMETER);
        UI_SimulateClick(panel, SYSTESTSTART_RADIO_MM);
        UI_GetCtrlValDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, &value);
        // Exact again, because switching back has to show the kept millimetres and not a number
        // worked out from the inches.
        EXPECT_EQ(205.0, value);
        UI_SimulateClick(panel, SYSTESTSTART_BUTTON_START);
    }));
    EXPECT_EQ(205, gAppSettings.SystemTest.iTestPotDiameter);
    EXPECT_EQ(UNITS__MM, gAppSettings.iDisplayUnits);
}

TEST_F(SystemTestPanelTest, APanelThatCannotBeLoadedEndsAsCancelledAtOnce)
{
    const AppSettingsRecord before = gAppSettings;
    UI_UnregisterPanelFile(SYSTEMTESTUI_FILE);
    // Called directly and not through run, since no panel opens for the operator's steps to act
    // on. The caller gets the same 1 as after a Cancel.
    EXPECT_EQ(1, SystemTestStart_LoadPanel());
    PANELS_RegisterAll();
    EXPECT_EQ(0, memcmp(&before, &gAppSettings, sizeof(before)));
    EXPECT_TRUE(gEvents.empty());
}

} // namespace
