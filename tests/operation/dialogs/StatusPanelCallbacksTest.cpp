// The status window: how each STATUS field is shown, the LEDs and the
// activity LED with its timer, showing and hiding, the state machine
// passing STATUS on only while the window is shown, and the window filled
// from the simulator's STATUS through the Config menu.
#include "operation/dialogs/StatusPanelCallbacks.h"

#include <gtest/gtest.h>
#include <string.h>

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <thread>

#include "link/Connection.h"
#include "link/RxMessageHandler.h"
#include "link/RxMessageQueue.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenuCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/PopupRecorder.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"
#include "surveys/Surveys.h"

namespace {

// Feeds STATUS records to the status window and reads its controls back through the global panel
// handle. The fixture loads the main and status panels itself, and the tests then show the window,
// pass it a record and check the text, numbers and LEDs. Later tests send records through the
// state machine and finally from a running simulator. Flag n of a record is bit n % 8 of byte n /
// 8, so flag 10 would be bit 2 of byte 1; flags are only ever added here, so the bytes must be
// cleared first.
void setFlag(StatusMessage *s, int flag)
{
    s->aucStatusFlags[flag / 8] = (uint8_t)(s->aucStatusFlags[flag / 8] | (1u << (flag % 8)));
}

// Builds a record whose values differ from field to field, so that a control fed from the wrong
// field shows a wrong number. It is cleared first, which also gives the flags their empty start.
StatusMessage sampleStatus()
{
    StatusMessage s;
    memset(&s, 0, sizeof(s));
    s.iSize = 72;
    s.iGaugeType = 11;
    // Read as a signed 16-bit number this would show as -536.
    s.uiFV = 65000; // unsigned
    s.uiMV = 12;
    s.iSerialNumber = 42;
    // Too large for 16 bits: cut to that size it would come out as -4464.
    s.iValue16 = -70000;
    s.iValue20 = -2;
    s.iLevelIndex = 3;
    s.iFMDModeSettingA = 800;
    s.ucTxMode = 2;
    s.iValue31 = 123456;
    s.iValue35 = -9;
    s.iValue39 = -1500;
    s.iValue41 = 2500;
    s.iValue43 = 7;
    s.iValue45 = -45;
    s.iValue47 = 4747; // not shown
    s.iValue49 = 49;
    s.iValue51 = -51;
    // This and the next value are the two ends of the signed 16-bit range.
    s.iValue53 = -32768;
    s.iValue55 = 32767;
    s.iValue57 = 57;
    s.iValue64 = 640000;
    s.iValue68 = -68;
    setFlag(&s, STATUS_FLAG__PROBE_CONNECTED);
    setFlag(&s, STATUS_FLAG__BIT6);
    setFlag(&s, STATUS_FLAG__EXTENDED_RANGE);
    return s;
}

// Returns an empty string if the read fails, which is also what a field not yet filled gives; the
// failed read itself is reported here.
std::string text(int control)
{
    char buffer[64] = "";
    EXPECT_EQ(UI_OK, UI_GetCtrlValString(ghStatusPanel, control, buffer, sizeof(buffer))) << control;
    return buffer;
}

// Starts from a value that no test expects, so a read that does nothing cannot pass unnoticed.
double number(int control)
{
    double value = -12345.0;
    EXPECT_EQ(UI_OK, UI_GetCtrlValDouble(ghStatusPanel, control, &value)) << control;
    return value;
}

// The -1 is neither on nor off, so a failed read matches no expected state.
int led(int control)
{
    int value = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlValInt(ghStatusPanel, control, &value)) << control;
    return value;
}

int timerEnabled()
{
    int value = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlAttributeInt(ghStatusPanel, STATUSPANEL_TIMER_ACTIVITY, UI_ATTR_ENABLED, &value));
    return value;
}

int visible()
{
    int value = -1;
    EXPECT_EQ(UI_OK, UI_GetPanelAttributeInt(ghStatusPanel, UI_ATTR_VISIBLE, &value));
    return value;
}

TEST(StatusPanelFormat, LevelTransmitModeAndSerial)
{
    // Levels 0 to 4 show as (level + 1) * 100, so 3 gives 400. Anything outside that range,
    // negative included, shows 0.
    const struct {
        int16_t level;
        int shown;
    } levels[] = {{0, 100}, {1, 200}, {2, 300}, {3, 400}, {4, 500}, {5, 0}, {-1, 0}, {32767, 0}};
    for (const auto &c : levels)
        EXPECT_EQ(c.shown, STATUSPANEL_LevelShown(c.level)) << c.level;
    // Only mode 1 reads "Burst"; every other mode tried here falls back to "Single".
    const struct {
        uint8_t mode;
        const char *shown;
    } modes[] = {{1, "Burst"}, {0, "Single"}, {2, "Single"}, {255, "Single"}};
    for (const auto &c : modes)
        EXPECT_STREQ(c.shown, STATUSPANEL_TxModeText(c.mode)) << (int)c.mode;
    // Zeros pad the number to six characters and a minus sign takes one of them, so -5 becomes
    // "-00005". A longer number is not cut.
    const struct {
        int32_t serial;
        const char *shown;
    } serials[] = {{42, "000042"}, {0, "000000"}, {123456, "123456"}, {1234567, "1234567"}, {-5, "-00005"}};
    for (const auto &c : serials) {
        // Room enough for the longest 32-bit number, eleven characters with its sign, and the
        // closing zero.
        char out[16];
        STATUSPANEL_FormatSerial(c.serial, out, sizeof(out));
        EXPECT_STREQ(c.shown, out) << c.serial;
    }
}

class StatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ghStatusPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, STATUSPANEL);
        // If the panel did not load, the test body is skipped, but TearDown still runs.
        ASSERT_GT(ghStatusPanel, 0);
        giStatusPanelVisible = 0;
    }
    void TearDown() override
    {
        // Both handles are set to 0 before the queued events are handled, so no handler can reach
        // a discarded panel through them.
        UI_DiscardPanel(ghStatusPanel);
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = ghStatusPanel = 0;
        giStatusPanelVisible = 0;
        UI_ProcessSystemEvents();
    }
    support::UserFolderSandbox sandbox;
};

TEST_F(StatusPanelTest, EveryFieldIsShownAsTheUnitSentIt)
{
    StatusPanel_DisplayStatusPanel();
    StatusMessage s = sampleStatus();
    StatusPanel_UpdateStatusPanelControls(&s);
    EXPECT_EQ("000042", text(STATUSPANEL_STRING_SERIAL));
    EXPECT_EQ("65000", text(STATUSPANEL_STRING_FV));
    EXPECT_EQ("12", text(STATUSPANEL_STRING_MV));
    EXPECT_EQ("Extended 4.5m", text(STATUSPANEL_STRING_RANGE));
    EXPECT_EQ("Single", text(STATUSPANEL_STRING_TX_MODE));
    // Three of the fields are shown divided by 1000: 2500 as 2.5, -1500 as -1.5 and 7 as 0.007.
    // Level 3 appears as 400, and the others appear as they were sent.
    const struct {
        int control;
        double shown;
    } numbers[] = {
        {STATUSPANEL_NUMERIC_LEVEL, 400},        {STATUSPANEL_NUMERIC_VALUE26, 800},
        {STATUSPANEL_NUMERIC_VALUE16, -70000},   {STATUSPANEL_NUMERIC_VALUE20, -2},
        {STATUSPANEL_NUMERIC_VALUE31, 123456},   {STATUSPANEL_NUMERIC_VALUE35, -9},
        {STATUSPANEL_NUMERIC_VALUE41, 2.5},      {STATUSPANEL_NUMERIC_VALUE39, -1.5},
        {STATUSPANEL_NUMERIC_VALUE43, 0.007},    {STATUSPANEL_NUMERIC_VALUE45, -45},
        {STATUSPANEL_NUMERIC_VALUE64, 640000},   {STATUSPANEL_NUMERIC_VALUE68, -68},
        {STATUSPANEL_NUMERIC_VALUE49, 49},       {STATUSPANEL_NUMERIC_VALUE51, -51},
        {STATUSPANEL_NUMERIC_VALUE53, -32768},   {STATUSPANEL_NUMERIC_VALUE55, 32767},
        {STATUSPANEL_NUMERIC_VALUE57, 57},
    };
    for (const auto &n : numbers)
        EXPECT_DOUBLE_EQ(n.shown, number(n.control)) << n.control;
    EXPECT_EQ(0, led(STATUSPANEL_LED_BIT0));
    EXPECT_EQ(1, led(STATUSPANEL_LED_PROBE_CONNECTED));
    EXPECT_EQ(0, led(STATUSPANEL_LED_PROBE_CONTACT));
    EXPECT_EQ(1, led(STATUSPANEL_LED_BIT6));

    // The other values of the two text cases.
    memset(s.aucStatusFlags, 0, sizeof(s.aucStatusFlags));
    // The reverse of the first record for all four LEDs, and with the extended range flag now
    // clear, so each LED and the range text is seen in both states.
    setFlag(&s, STATUS_FLAG__BIT0);
    setFlag(&s, STATUS_FLAG__PROBE_CONTACT);
    s.ucTxMode = 1;
    // One past the last level, which must show 0 and not keep the earlier 400.
    s.iLevelIndex = 5;
    StatusPanel_UpdateStatusPanelControls(&s);
    EXPECT_EQ("Standard 2.5m", text(STATUSPANEL_STRING_RANGE));
    EXPECT_EQ("Burst", text(STATUSPANEL_STRING_TX_MODE));
    EXPECT_DOUBLE_EQ(0, number(STATUSPANEL_NUMERIC_LEVEL));
    EXPECT_EQ(1, led(STATUSPANEL_LED_BIT0));
    EXPECT_EQ(0, led(STATUSPANEL_LED_PROBE_CONNECTED));
    EXPECT_EQ(1, led(STATUSPANEL_LED_PROBE_CONTACT));
    EXPECT_EQ(0, led(STATUSPANEL_LED_BIT6));
    // Without a record the controls must keep what they showed before.
    StatusPanel_UpdateStatusPanelControls(nullptr); // nothing
    EXPECT_EQ("Burst", text(STATUSPANEL_STRING_TX_MODE));
}

TEST_F(StatusPanelTest, TheActivityLedLightsPerStatusAndGoesOffOnTheTimersTick)
{
    StatusPanel_DisplayStatusPanel();
    EXPECT_EQ(1, giStatusPanelVisible);
    EXPECT_EQ(1, visible());
    EXPECT_EQ(0, led(STATUSPANEL_LED_ACTIVITY));
    // Showing the window does not start the timer; only a STATUS does.
    EXPECT_EQ(0, timerEnabled());
    double interval = 0;
    UI_GetCtrlAttributeDouble(ghStatusPanel, STATUSPANEL_TIMER_ACTIVITY, UI_ATTR_INTERVAL, &interval);
    EXPECT_DOUBLE_EQ(0.25, interval);

    StatusMessage s = sampleStatus();
    StatusPanel_UpdateStatusPanelControls(&s);
    EXPECT_EQ(1, led(STATUSPANEL_LED_ACTIVITY));
    EXPECT_EQ(1, timerEnabled());
    // Calls the timer's handler at once, so this part does not depend on real time. The handler
    // must also stop the timer.
    ASSERT_EQ(UI_OK, UI_SimulateTimerTick(ghStatusPanel, STATUSPANEL_TIMER_ACTIVITY));
    EXPECT_EQ(0, led(STATUSPANEL_LED_ACTIVITY));
    EXPECT_EQ(0, timerEnabled());

    // The real timer: on after a STATUS, off again a quarter second later.
    StatusPanel_UpdateStatusPanelControls(&s);
    EXPECT_EQ(1, led(STATUSPANEL_LED_ACTIVITY));
    // The last argument is only the longest wait allowed; the wait ends as soon as the LED is off.
    EXPECT_TRUE(support::WaitForMain([] { return led(STATUSPANEL_LED_ACTIVITY) == 0; }, 10000));
    EXPECT_EQ(0, timerEnabled());
}

// The unit sends a STATUS every 0.1 s: each one starts the quarter second
// over, so the LED never goes off between them. What is checked is that
// the LED never goes off sooner after the latest STATUS than a restarted
// timer could tick (a coarse timer may tick 5 % early); a busy machine that
// holds the loop past the quarter second may let it go off, and the next
// STATUS lights it again.
TEST_F(StatusPanelTest, StatusFasterThanTheTimerKeepsTheActivityLedOn)
{
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    const double kSpacing = 0.1;
    // A tick 5 % early would come at 0.2375 s, so 0.2 leaves some room below that. It still
    // catches a timer that is not restarted: with records at 0, 0.1 and 0.2 s it would tick at
    // 0.25 s, only 0.05 s after the third.
    const double kEarliestTick = 0.2;
    StatusPanel_DisplayStatusPanel();
    StatusMessage s = sampleStatus();
    // Collects each early tick with its STATUS number, so that one failure message shows them all.
    std::string tooSoon;
    for (int i = 0; i < 12; i++) {
        StatusPanel_UpdateStatusPanelControls(&s);
        Clock::time_point sent = Clock::now();
        ASSERT_EQ(1, led(STATUSPANEL_LED_ACTIVITY));
        while (since(sent) < kSpacing) {
            UI_ProcessSystemEvents();
            // Measured after the events were handled, so the true tick was no later than this. A
            // small number therefore proves an early tick, while a large one may only mean that
            // the machine was busy.
            double by = since(sent); // the tick, if any, came no later than this
            if (led(STATUSPANEL_LED_ACTIVITY) == 0) {
                if (by < kEarliestTick)
                    tooSoon += " STATUS " + std::to_string(i + 1) + " (" + std::to_string(by) + " s)";
                // Goes straight on to the next STATUS, which must light the LED again.
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    EXPECT_EQ("", tooSoon) << "the LED went off too soon after";
    // After the last one it goes off, and the timer stops.
    EXPECT_TRUE(support::WaitForMain([] { return led(STATUSPANEL_LED_ACTIVITY) == 0; }, 10000));
    EXPECT_EQ(0, timerEnabled());
}

TEST_F(StatusPanelTest, CloseHidesTheWindowAndReopeningShowsTheOldValuesWithTheLedOff)
{
    for (int how : {0, 1}) { // Close button, close box
        StatusPanel_DisplayStatusPanel();
        StatusMessage s = sampleStatus();
        // A different serial number in each pass, so the text read after reopening cannot be left
        // over from the pass before.
        s.iSerialNumber = 7 + how;
        StatusPanel_UpdateStatusPanelControls(&s);
        if (how == 0)
            ASSERT_EQ(UI_OK, UI_SimulateClick(ghStatusPanel, STATUSPANEL_BUTTON_CLOSE));
        else
            ASSERT_EQ(UI_OK, UI_SimulatePanelClose(ghStatusPanel));
        EXPECT_EQ(0, giStatusPanelVisible);
        EXPECT_EQ(0, visible());
        EXPECT_EQ(0, timerEnabled());
        // Closing stops the timer, so nothing would turn the LED off later. Showing the window
        // again has to do it, as checked below.
        EXPECT_EQ(1, led(STATUSPANEL_LED_ACTIVITY)); // left as it was

        StatusPanel_DisplayStatusPanel();
        EXPECT_EQ(1, giStatusPanelVisible);
        EXPECT_EQ(0, led(STATUSPANEL_LED_ACTIVITY));
        // The panel is only hidden and not discarded, which is why its controls keep their values.
        EXPECT_EQ(how == 0 ? "000007" : "000008", text(STATUSPANEL_STRING_SERIAL));
    }
}

TEST_F(StatusPanelTest, TheStateMachinePassesStatusOnOnlyWhileTheWindowIsShown)
{
    // Starts the state machine afresh, and the call at the end does so again for the tests that
    // follow.
    APPLOGIC_Initialise();
    StatusMessage s = sampleStatus();
    s.iSerialNumber = 111;
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__RX_STATUS, &s);
    // The window is loaded but not shown, so the field must still be empty.
    EXPECT_EQ("", text(STATUSPANEL_STRING_SERIAL));
    StatusPanel_DisplayStatusPanel();
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__RX_STATUS, &s);
    EXPECT_EQ("000111", text(STATUSPANEL_STRING_SERIAL));
    EXPECT_EQ(1, led(STATUSPANEL_LED_ACTIVITY));
    UI_SimulateClick(ghStatusPanel, STATUSPANEL_BUTTON_CLOSE);
    s.iSerialNumber = 222;
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__RX_STATUS, &s);
    // Still the earlier serial number: the record sent after closing was not passed on.
    EXPECT_EQ("000111", text(STATUSPANEL_STRING_SERIAL));
    APPLOGIC_Initialise();
}

TEST_F(StatusPanelTest, TheConfigMenuShowsTheSimulatorsStatus)
{
    QTemporaryDir ports;
    ASSERT_TRUE(ports.isValid());
    support::PopupRecorder popups;
    support::SimProcess sim;
    giDemoModeSystem = 1;
    // The state machine, surveys, connection and receive queues are set up before the simulator
    // starts, so that they are ready when the link opens.
    APPLOGIC_Initialise();
    SURVEYS_Init();
    ASSERT_EQ(0, CONNECTION_Initialise());
    ASSERT_EQ(0, RXMSGQUEUES_Create());
    ASSERT_TRUE(support::StartRoadSim(sim, ports.path().toStdString(), "dry")) << sim.error();
    // A plain if and not an ASSERT, so that a failed connection still reaches the clean-up below.
    if (support::ConnectToRoadSim()) {
        // Opens the window through the menu's own handler instead of calling the display function
        // directly.
        cbMenuConfig(0, MENUBAR_CONFIG_STATUS, nullptr, ghMainPanel);
        EXPECT_EQ(1, giStatusPanelVisible);
        std::string serial;
        // The STATUS arrives some time after the connection, so the text is polled until it is no
        // longer empty.
        EXPECT_TRUE(support::WaitForMain(
            [&] {
                serial = text(STATUSPANEL_STRING_SERIAL);
                return !serial.empty();
            },
            10000));
        char want[16];
        // Compared with the record the program itself has kept, so the test does not depend on
        // which serial number the simulator uses.
        STATUSPANEL_FormatSerial(gAppStatus.sStatus.iSerialNumber, want, sizeof(want));
        EXPECT_EQ(want, serial);
        // The LED may be off at any one moment, so the test waits for it to light.
        EXPECT_TRUE(support::WaitForMain([] { return led(STATUSPANEL_LED_ACTIVITY) == 1; }, 10000));
    } else {
        ADD_FAILURE() << "no connection to the simulator";
    }
    support::CloseRoadLink();
    sim.stop();
    // Demo mode is a global, so it is switched off here for the tests that follow.
    giDemoModeSystem = 0;
    APPLOGIC_Initialise();
}

} // namespace
