// The whole instrument road against the subsea unit simulator on a
// pseudo-terminal: the real link, the real state machine, the main window
// and its timers, with pop-ups answered by the responder. Time-outs are
// delivered as watchdog events at once rather than waited for.
#include "operation/AppLogic.h"

#include "AppLogicTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SerBufIF.h"
#include "operation/AppLog.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/MainWindowCallbacks.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/SystemTestMontorPanel.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "panels/SystemTestUI.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"

namespace {

using namespace applogictest;

const int32_t kSimSerial = 12345; // the simulator's default serial number

std::string resultBox()
{
    char buf[2048] = "";
    UI_GetCtrlValString(ghMainPanel, MAINPANEL_TEXTBOX_RESULT, buf, sizeof(buf));
    return buf;
}

struct Popup {
    std::string text;
    int state;
    std::string box; // the result box the pop-up stands over
};
std::vector<Popup> gPopups;

// The state in which each of the unit's system test results arrived.
std::vector<int> gResultsSeenIn;

// Every state the machine stands in after an event, in order, and every
// text the result box showed.
std::vector<int> *gStates;
std::vector<std::string> gBoxes;
void noteState()
{
    int s = APPLOGIC_GetSystemState();
    if (gStates && (gStates->empty() || gStates->back() != s))
        gStates->push_back(s);
    std::string box = resultBox();
    if (gStates && (gBoxes.empty() || gBoxes.back() != box))
        gBoxes.push_back(box);
}

// Runs after each event of the link that the state machine took, in the
// same pass of the main loop: a test stalls the main thread there.
std::function<void(int event, int stateBefore)> gAfterEvent;

// The link's, the timers' and the test's events all pass here, so no state
// is missed between two looks.
int linkEvent(int event, const void *record)
{
    int before = APPLOGIC_GetSystemState();
    if (event == APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS)
        gResultsSeenIn.push_back(before);
    APPLOGIC_EventUpdate(event, record);
    noteState();
    if (gAfterEvent)
        gAfterEvent(event, before);
    return 0;
}

int watchdogTick(int panel, int control, int event, void *data, int d1, int d2)
{
    cbFMDTestTimer(panel, control, event, data, d1, d2);
    noteState();
    return 0;
}

int idleTick(int panel, int control, int event, void *data, int d1, int d2)
{
    cbFMDAppLogicIdleUpdateTimer(panel, control, event, data, d1, d2);
    noteState();
    return 0;
}

int responder(const UIPopupRequest *request, char *, size_t, void *)
{
    gPopups.push_back({request->message ? request->message : "", APPLOGIC_GetSystemState(), resultBox()});
    return 0;
}


// Watches the frames the receive-handler thread decodes, from its creation
// on, for one of the given code; holds the main thread away from its events
// (as a busy machine does) until that frame and one more after it were
// decoded: its record is then queued and waits for the main thread with
// whatever came before it.
class DecodedFrames {
public:
    explicit DecodedFrames(unsigned code) : mWanted(code) { UTIL_SetDebugTraceSink(sink, this); }
    ~DecodedFrames() { UTIL_SetDebugTraceSink(nullptr, nullptr); }
    bool holdMainThreadUntilPast(double seconds)
    {
        double end = UTIL_Timer() + seconds;
        while (!(mWantedAt.load() > 0 && mDecoded.load() > mWantedAt.load())) {
            if (UTIL_Timer() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    static void sink(const char *text, void *data)
    {
        DecodedFrames *self = (DecodedFrames *)data;
        unsigned code = 0;
        if (sscanf(text, "RXMSGHANDLER_ProcessRxMessage Cmd %4X.", &code) != 1)
            return;
        int n = ++self->mDecoded;
        int none = 0;
        if (code == self->mWanted)
            self->mWantedAt.compare_exchange_strong(none, n);
    }
    const unsigned mWanted;
    std::atomic<int> mDecoded{0};
    std::atomic<int> mWantedAt{0};
};

class AppLogicSim : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        openWindowAndLinkQueues();
        if (ghMainPanel > 0) {
            // As the panel file binds them in the program.
            UI_InstallCtrlCallback(ghMainPanel, MAINPANEL_TIMER_FMDTEST, watchdogTick, nullptr);
            UI_InstallCtrlCallback(ghMainPanel, MAINPANEL_TIMER_IDLE, idleTick, nullptr);
        }
    }
    static void TearDownTestSuite() { closeWindowAndLinkQueues(); }

    void SetUp() override
    {
        ASSERT_GT(ghMainPanel, 0);
        resetApplication();
        gAppSettings.iMemberDiameter = 1000;
        gPopups.clear();
        gResultsSeenIn.clear();
        gBoxes.clear();
        gAfterEvent = nullptr;
        UI_SetPopupResponder(responder, nullptr);
        states.clear();
        gStates = &states;
        CONNECTION_SetAppEventSink(linkEvent);
        logMark = log().size();
    }
    void TearDown() override
    {
        releaseApplication();
        CONNECTION_SetAppEventSink(nullptr);
        gAfterEvent = nullptr;
        gStates = nullptr;
        sim.stop();
    }

    // Starts the simulator (fast timings) and points the connection at it.
    bool startSim(std::vector<std::string> options)
    {
        std::vector<std::string> all = {"--cycle-ms", "150", "--systest-ms", "400", "--calib-status", "4"};
        all.insert(all.end(), options.begin(), options.end());
        if (!sim.start(all))
            return false;
        RS232_SetPortsFolder(sim.portsDir().c_str());
        APPSETTINGS_SetSubseaConnectionSettings(sim.com(), 115200, 11);
        return true;
    }

    // The main loop: events processed every 10 ms until pred holds or the
    // time-out passes; every state seen on the way is recorded.
    template <typename Pred> bool pump(Pred pred, double seconds = 8.0)
    {
        double end = UTIL_Timer() + seconds;
        for (;;) {
            noteState();
            if (pred())
                return true;
            if (UTIL_Timer() > end)
                return false;
            UI_ProcessSystemEvents();
            UTIL_Delay(0.01);
        }
    }
    bool reach(int wanted, double seconds = 8.0)
    {
        return pump([&] { return APPLOGIC_GetSystemState() == wanted; }, seconds);
    }
    static void send(int event)
    {
        APPLOGIC_EventUpdate(event, nullptr);
        noteState();
    }
    // An operator's action that has the program send a command, taken once
    // the link would take one.
    void operatorAsks(int event)
    {
        ASSERT_TRUE(pump(support::LinkTakesACommand)) << "a command stayed in the transmit queue";
        send(event);
    }

    // The monitor is open and has shown a few levels, so its own command
    // has been answered, as an operator would see before pressing Start.
    bool monitorShowingLevels()
    {
        return pump([] {
            int panel = SystemTestMontorPanel_GetPanelHandle();
            char count[16] = "";
            return panel > 0 && UI_GetCtrlValString(panel, SYSTESTMONITOR_TEXT_COUNT, count, sizeof(count)) == UI_OK &&
                   atoi(count) >= 3;
        });
    }

    // The unit's command log, for a failure message.
    std::string unitHeard() const
    {
        std::string all = "the unit heard:";
        for (const auto &c : sim.commands())
            all += "\n  " + c.line;
        return all;
    }

    static void storePass(int64_t ageSeconds) { storePassedSystemTest(kSimSerial, ageSeconds); }

    void connect()
    {
        send(APPLOGIC_EVENT__IDLE_UPDATE);
        send(APPLOGIC_EVENT__CONNECT);
        ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__CONNECTING);
    }
    // Connects with a valid system test in force: the road ends ready.
    void connectReady()
    {
        storePass(60);
        connect();
        ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    }
    // One FMD test from the ready state to its end.
    void runTest()
    {
        gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
        ASSERT_TRUE(pump([] { return APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY; }));
        operatorAsks(APPLOGIC_EVENT__START_FMDTEST);
        ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__FMDTEST_TESTING);
        ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    }

    static std::string text(int control)
    {
        char buf[2048] = "";
        UI_GetCtrlValString(ghMainPanel, control, buf, sizeof(buf));
        return buf;
    }
    static int ledOn(int control)
    {
        int v = -1;
        UI_GetCtrlValInt(ghMainPanel, control, &v);
        return v;
    }
    static int ledColour(int control)
    {
        int c = -1;
        UI_GetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_ON_COLOR, &c);
        return c;
    }
    static std::string log() { return logText(); }
    bool logged(const std::string &line) const
    {
        std::string all = log();
        return all.size() > logMark && all.find(line, logMark) != std::string::npos;
    }
    static const Popup *popupWith(const std::string &textWanted)
    {
        for (const auto &p : gPopups)
            if (p.text == textWanted)
                return &p;
        return nullptr;
    }
    bool popupShown(const std::string &textWanted) const { return popupWith(textWanted) != nullptr; }

    support::SimProcess sim;
    std::vector<int> states;
    size_t logMark = 0;
};

} // namespace

TEST_F(AppLogicSim, ConnectRunsTheSystemTestThenADryTest)
{
    ASSERT_TRUE(startSim({"--scenario", "calibrated"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 7}));
    ASSERT_TRUE(pump([] { return !gPopups.empty(); }));
    EXPECT_EQ(gPopups[0].text, apcTEXT_SystemTestMessages[1]);

    // Stage 1 opens the monitor; its Start is offered once the signal is good enough.
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    ASSERT_TRUE(monitorShowingLevels());
    int dimmed = 1;
    UI_GetCtrlAttributeInt(SystemTestMontorPanel_GetPanelHandle(), SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 0);
    ASSERT_TRUE(pump(support::LinkTakesACommand));
    UI_SimulateClick(SystemTestMontorPanel_GetPanelHandle(), SYSTESTMONITOR_BUTTON_START);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 4, 11}));
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iResult), SYSTEMTEST_RESULT__PASSED);
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iSerialNumber), kSimSerial);
    EXPECT_EQ(text(MAINPANEL_TEXTBOX_RESULT), "System Test\nPassed");

    runTest();
    const FMDTestRecord *t = FMDTEST_Get();
    EXPECT_EQ(copyOf(t->iResult), FMD_RESULT__DRY);
    EXPECT_EQ(copyOf(t->iCyclesReceived), 3);
    EXPECT_TRUE(t->uiFlags & FMD_TEST_FLAG__COMPLETE);
    EXPECT_EQ(ledOn(MAINPANEL_LED_RESULT), 1);
    EXPECT_EQ(ledColour(MAINPANEL_LED_RESULT), 0x00FF00);
    EXPECT_EQ(text(MAINPANEL_TEXTBOX_RESULT), "Dry");
    EXPECT_NE(text(MAINPANEL_TEXTBOX_CYCLES).find("NOT FLOODED"), std::string::npos);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Comms Link Ok"));
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: System Test Passed!"));
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: FMD Test Started"));
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=2"));

    // The unit heard the factory-mode command once, after the first STATUS,
    // and every command began in the gap after one of its frames.
    auto cmds = sim.commands();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds[0].name, "SET_MODE_FMD");
    EXPECT_EQ(cmds[0].field("mode"), 0);
    EXPECT_EQ(cmds[0].field("start"), 0);
    int factory = 0;
    for (const auto &c : cmds) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(c.inGap);
        EXPECT_TRUE(c.crcOk);
        if (c.name == "SET_MODE_FMD" && c.field("mode") == 0 && c.field("start") == 0)
            factory++;
    }
    EXPECT_EQ(factory, 1);
}

TEST_F(AppLogicSim, UncalibratedSensorIsCalibratedFirst)
{
    ASSERT_TRUE(startSim({"--scenario", "default"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 4, 5}));
    ASSERT_TRUE(pump([] { return !gPopups.empty(); }));
    EXPECT_EQ(gPopups[0].text, "The Probe Position Sensor Requires Calibration\r");
    operatorAsks(APPLOGIC_EVENT__START_PPS_CALIBRATION);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    EXPECT_TRUE(popupShown(apcTEXT_PPSCMessages[0]));
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Done"));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 4, 5, 6, 4, 7}));
}

TEST_F(AppLogicSim, FailedSystemTestShowsItsReasonAndAsksAgain)
{
    ASSERT_TRUE(startSim({"--scenario", "calibrated", "--scenario", "systest-ringdown"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING));
    ASSERT_TRUE(monitorShowingLevels());
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2);
    SystemTestMontorPanel_ClosePanel();
    // The result and the moves after it may all come in one pass of the loop,
    // so the road is counted from the stage 2 start, not from the result.
    size_t mark = states.size();
    ASSERT_TRUE(pump([] { return SYSTEMTEST_GetResults()->iResult == SYSTEMTEST_RESULT__FAILED; }));
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    ASSERT_GT(mark, 0u);
    states.erase(states.begin(), states.begin() + (std::ptrdiff_t)mark - 1);
    EXPECT_EQ(states, (std::vector<int>{9, 10, 4, 7}));
    EXPECT_TRUE(popupShown("System Test FAILED!\r\rProbe Ringdown exceeded the limit"));
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: System Test Failed : Probe Ringdown exceeded the limit"));
    EXPECT_EQ(ledColour(MAINPANEL_LED_RESULT), 0xFF0000);
}

TEST_F(AppLogicSim, FMDTestOutcomes)
{
    const struct {
        const char *scenario;
        int result;
        int ledColour;
        const char *shown; // the result text's first line (line breaks read back as \n)
    } cases[] = {
        {"flooded", FMD_RESULT__FLOODED, 0xFF0000, "Flooded\n"},
        {"partial", FMD_RESULT__PARTIALLY_FLOODED, 0xFF0000, "Partially\nFlooded\n"},
        {"lost-contact", FMD_RESULT__ABORTED, 0xFF0000, "Aborted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        TearDown();
        SetUp();
        gAppSettings.iMemberType = MEMBER_TYPE__HORIZONTAL;
        ASSERT_TRUE(startSim({"--scenario", "calibrated", "--scenario", c.scenario})) << sim.error();
        connectReady();
        runTest();
        EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), c.result);
        EXPECT_EQ(ledOn(MAINPANEL_LED_RESULT), 1);
        EXPECT_EQ(ledColour(MAINPANEL_LED_RESULT), c.ledColour);
        EXPECT_EQ(text(MAINPANEL_TEXTBOX_RESULT).rfind(c.shown, 0), 0u) << text(MAINPANEL_TEXTBOX_RESULT);
    }
}

TEST_F(AppLogicSim, WaitingStatesEndOnTheirWatchdog)
{
    // Connecting to a unit that never speaks.
    ASSERT_TRUE(startSim({"--scenario", "silent"})) << sim.error();
    connect();
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__RESET);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Comms Connect Timeout Error"));
    TearDown();
    SetUp();

    // A link check that gets no answer disconnects.
    ASSERT_TRUE(startSim({"--scenario", "calibrated", "--drop-replies", "5"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__CHECKING_CONNECTION));
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__RESET);
    EXPECT_TRUE(popupShown(pcTEXT_CommsSendToSubseaError));
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Failed TX-RX Check."));
    TearDown();
    SetUp();

    // Calibration that never completes.
    ASSERT_TRUE(startSim({"--scenario", "not-calibrated"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING));
    operatorAsks(APPLOGIC_EVENT__START_PPS_CALIBRATION);
    // Its STATUS messages to let pass have passed (the countdown is set as the calibration starts).
    ASSERT_TRUE(pump([&] {
        return logged("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Started") &&
               gAppStatus.iCalibrationCountdown == 0;
    }));
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(popupShown(apcTEXT_PPSCMessages[1]));
    TearDown();
    SetUp();

    // Monitoring, the system test run, and the FMD test.
    ASSERT_TRUE(startSim({"--scenario", "calibrated", "--systest-ms", "5000"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING));
    send(APPLOGIC_EVENT__IDLE_UPDATE); // entry: the monitor command
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: System Test Monitor Timeout!"));
    SystemTestMontorPanel_ClosePanel();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING));
    ASSERT_TRUE(monitorShowingLevels());
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2);
    SystemTestMontorPanel_ClosePanel();
    send(APPLOGIC_EVENT__IDLE_UPDATE); // entry of 9: the run command
    ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__SYSTEMTEST_TESTING);
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__SYSTEMTEST_FAILED);
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iFailureReason), SYSTEMTEST_FAIL__TIMEOUT);
    // Shown as the watchdog fails the test, and still under the failure
    // pop-up. Not read once the test is required again: that state clears
    // the result area with the first event after it is entered, which on a
    // busy machine comes in the same pass as the STATUS that led there.
    EXPECT_EQ(text(MAINPANEL_TEXTBOX_RESULT), "System Test\nFailed");
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    const Popup *failure = popupWith("System Test FAILED!\r\rTimeout waiting from Reply from Subsea Instrument");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->box, "System Test\nFailed");
    TearDown();
    SetUp();

    ASSERT_TRUE(startSim({"--scenario", "calibrated", "--cycle-ms", "3000"})) << sim.error();
    connectReady();
    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    operatorAsks(APPLOGIC_EVENT__START_FMDTEST);
    ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__FMDTEST_TESTING);
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_EQ(text(MAINPANEL_TEXTBOX_RESULT), "Un-tested");
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: FMD Test Timeout!"));
}

// The watchdog has failed the system test when the unit's own result, a
// pass, comes after all: the failure stands as recorded and shown, and a
// new system test is asked for.
TEST_F(AppLogicSim, TheUnitsResultAfterTheWatchdogFailedTheTestChangesNothing)
{
    ASSERT_TRUE(startSim({"--scenario", "calibrated"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED));
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    ASSERT_TRUE(monitorShowingLevels());
    operatorAsks(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2);
    SystemTestMontorPanel_ClosePanel();
    DecodedFrames results(SYSTEMTEST_RESULTS);
    send(APPLOGIC_EVENT__IDLE_UPDATE); // entry of 9: the run command
    ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__SYSTEMTEST_TESTING);
    size_t stateMark = states.size() - 1;
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    size_t boxMark = gBoxes.size() - 1;
    ASSERT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__SYSTEMTEST_FAILED);

    // The unit's result is queued before the program looks again, behind
    // the STATUS messages that take it on from the failure.
    ASSERT_TRUE(results.holdMainThreadUntilPast(10.0)) << unitHeard();
    ASSERT_TRUE(pump([] {
        return !gResultsSeenIn.empty() && APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED;
    }));
    EXPECT_EQ(gResultsSeenIn.size(), 1u);
    EXPECT_NE(gResultsSeenIn[0], FMD_SYSTEM_STATE__SYSTEMTEST_TESTING);

    const SystemTestRecord *r = SYSTEMTEST_GetResults();
    EXPECT_EQ(copyOf(r->iResult), SYSTEMTEST_RESULT__FAILED);
    EXPECT_EQ(copyOf(r->iFailureReason), SYSTEMTEST_FAIL__TIMEOUT);
    EXPECT_EQ(SYSTEMTEST_GetSystemTestStatus(), SYSTEMTEST_STATUS__FAILED);
    EXPECT_FALSE(logged("APPLOGIC_EventUpdate :: System Test Passed!"));
    states.erase(states.begin(), states.begin() + (std::ptrdiff_t)stateMark);
    EXPECT_EQ(states, (std::vector<int>{9, 10, 4, 7}));
    // The failure until the required state clears the result area.
    std::vector<std::string> boxes(gBoxes.begin() + (std::ptrdiff_t)boxMark, gBoxes.end());
    EXPECT_EQ(boxes, (std::vector<std::string>{"System Test\nFailed", ""}));
    const Popup *failure = popupWith("System Test FAILED!\r\rTimeout waiting from Reply from Subsea Instrument");
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->box, "System Test\nFailed");
    EXPECT_TRUE(popupShown(apcTEXT_SystemTestMessages[0]));
}

// A main thread that stalls while it takes the unit's answer to the link
// check (a slow log write on a busy machine) takes the next monitor status
// in CHECK_SYSTEM_STATUS too, so the command that ends the unit's monitor
// mode can still wait for its gap when the program is ready. Start FMD Test
// waits for the link to take a command, and the test runs.
TEST_F(AppLogicSim, StartAfterALinkCheckAnsweredDuringAStall)
{
    storePass(60);
    ASSERT_TRUE(startSim({"--scenario", "calibrated"})) << sim.error();
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__CHECKING_CONNECTION));
    bool stalled = false;
    gAfterEvent = [&](int event, int before) {
        if (stalled || event != APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS ||
            before != FMD_SYSTEM_STATE__CHECKING_CONNECTION)
            return;
        stalled = true;
        DecodedFrames next(SYSTEMTEST_STATUS);
        EXPECT_TRUE(next.holdMainThreadUntilPast(10.0));
    };
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    gAfterEvent = nullptr;
    ASSERT_TRUE(stalled);

    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    operatorAsks(APPLOGIC_EVENT__START_FMDTEST);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__FMDTEST_TESTING) << text(MAINPANEL_STRING_COMMS_STATUS);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    // The monitor mode ended before the test began.
    int off = -1, test = -1, i = 0;
    for (const auto &c : sim.commands()) {
        if (off < 0 && c.name == "SET_MODE_SYSTEMTEST" && c.field("mode") == 0)
            off = i;
        if (test < 0 && c.name == "SET_MODE_FMD" && c.field("start") == 1)
            test = i;
        i++;
    }
    EXPECT_GE(off, 0) << unitHeard();
    EXPECT_GT(test, off) << unitHeard();
}

TEST_F(AppLogicSim, StaleSystemTestWarnsOncePerLink)
{
    ASSERT_TRUE(startSim({"--scenario", "calibrated"})) << sim.error();
    storePass(2 * 86400);
    connect();
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].text.rfind("The last System Test was last performed over 24 hours ago!", 0), 0u);

    send(APPLOGIC_EVENT__DISCONNECT);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    send(APPLOGIC_EVENT__CONNECT);
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    EXPECT_EQ(gPopups.size(), 1u);
}

TEST_F(AppLogicSim, ExpertModeRepeatsTheTest)
{
    giFullModeSystem = 1;
    gAppSettings.iRepeatCount = 2;
    ASSERT_TRUE(startSim({"--scenario", "calibrated", "--cycles", "1"})) << sim.error();
    connectReady();
    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    gAppStatus.uiCompletedTests = 0;
    operatorAsks(APPLOGIC_EVENT__START_FMDTEST);
    ASSERT_TRUE(pump([] { return gAppStatus.uiCompletedTests == 2; }, 10.0));
    ASSERT_TRUE(reach(FMD_SYSTEM_STATE__FMDTEST_READY));
    // No third test follows.
    pump([] { return false; }, 1.5);
    EXPECT_EQ(copyOf(gAppStatus.uiCompletedTests), 2u);
    EXPECT_EQ(APPLOGIC_GetSystemState(), FMD_SYSTEM_STATE__FMDTEST_READY);
}
