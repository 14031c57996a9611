// The state machine driven event by event with crafted records. A real
// connect is made to a pseudo-terminal that nobody answers, so the link
// threads run but no frame arrives: every command the state machine queues
// stays in the transmit queue, where the test takes it out and, for a
// command that expects one, plays the unit's reply to the reply tracking.
#include "operation/AppLogic.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AppLogicTestSupport.h"
#include "support/PtyPort.h"
#include "link/CheckSubseaDIPPanel.h"
#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SendToGauge.h"
#include "link/SerBufIF.h"
#include "operation/AppLog.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/SystemTestMontorPanel.h"
#include "panels/PanelFiles.h"
#include "panels/MainWindowUI.h"
#include "platform/rs232/RS232.h"
#include "platform/threads/TSQ.h"
#include "platform/threads/ThreadPool.h"
#include "surveys/Surveys.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"

namespace {

using namespace applogictest;

// The pseudo-terminal is created under this number and the connection settings name the same one,
// so a CONNECT event opens the test's own terminal. The two uses must stay equal.
const int kComPort = 7;

// One entry for each pop-up the responder sees, except file dialogs. Keeping the state lets a test
// prove whether the machine had already moved on before the pop-up opened.
struct Popup {
    std::string title;
    std::string text;
    int state; // the state machine's state while the pop-up was up
};

// What takeCommand read from a frame. Start and mode come from unsigned bytes, so their -1
// defaults can't be mistaken for values that were really sent.
struct Command {
    int code = 0; // 0: none queued
    int start = -1;
    int mode = -1;
};

// SetUp empties this list, but the roads to some states raise pop-ups of their own. A test that
// counts later ones must clear it again or index past the early entries.
std::vector<Popup> gPopups;
std::string gFileToChoose; // the answer of a file dialog
// Run once from inside the next pop-up, as an operator's action or a link
// event would while it is open.
int gNestedEvent;

// Answers dialogs without an operator. A file dialog gets gFileToChoose, or a cancel when that is
// empty, and is not recorded; anything else is recorded, may trigger the nested event, and returns
// 0.
int responder(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *)
{
    if (request->kind == UI_POPUP_FILE_SELECT) {
        snprintf(textOut, textOutSize, "%s", gFileToChoose.c_str());
        return gFileToChoose.empty() ? UI_POPUP_CANCELLED : UI_POPUP_SELECTED;
    }
    // Null title or message becomes an empty string, because a std::string can't be built from a
    // null pointer.
    gPopups.push_back({request->title ? request->title : "", request->message ? request->message : "",
                       APPLOGIC_GetSystemState()});
    if (gNestedEvent) {
        int event = gNestedEvent;
        // Cleared before the event is sent, since that event may itself open a pop-up and re-enter
        // this responder. Left set, it would fire again inside each nested pop-up.
        gNestedEvent = 0;
        APPLOGIC_EventUpdate(event, nullptr);
    }
    return 0;
}

// The defaults describe a unit that is connected, in contact and calibrated, so a test spells out
// just what differs. Serial 1234 is also the one storePass uses; a pass stored there counts for
// this unit.
StatusMessage status(bool probeConnected = true, bool contact = true, bool ppsNotCalibrated = false,
                     int32_t serial = 1234)
{
    StatusMessage s;
    memset(&s, 0, sizeof(s));
    s.iSize = 72;
    s.iGaugeType = 11;
    // These two numbers come back in the system test record: the passed-test case expects (3 <<
    // 16) | 17, which is 196625.
    s.uiFV = 3;
    s.uiMV = 17;
    s.iSerialNumber = serial;
    uint8_t flags0 = 0, flags1 = 0;
    if (probeConnected)
        flags0 |= 1u << STATUS_FLAG__PROBE_CONNECTED;
    if (contact)
        flags0 |= 1u << STATUS_FLAG__PROBE_CONTACT;
    // Flag numbers run on across the bytes, so a flag from 8 to 15 lives in the second byte at its
    // number minus 8.
    if (ppsNotCalibrated)
        flags1 |= 1u << (STATUS_FLAG__PPS_NOT_CALIBRATED - 8);
    s.aucStatusFlags[0] = flags0;
    s.aucStatusFlags[1] = flags1;
    return s;
}

// Contact is the sole status bit set here; without it the word is zero, which the state machine
// reads as the probe being lifted.
SystemTestStatusMessage systemTestStatus(int signal, bool contact)
{
    SystemTestStatusMessage m;
    memset(&m, 0, sizeof(m));
    m.iLength = 28;
    m.iSignalLevel = (int16_t)signal;
    m.iStatusBits = contact ? SYSTEMTEST_STATUS_BIT__PROBE_CONTACT : 0;
    return m;
}

SystemTestResultsMessage systemTestResults(int code)
{
    // The qualified name is needed: an unqualified call would find this one-argument function
    // first and stop looking, and the two arguments would not fit it.
    return applogictest::systemTestResults(code, 1234);
}

// Builds one cycle record. The gain follows the cycle number, so cycle 0 has gain 19 and cycle 2
// has gain 21, which lets the expected log lines show which cycle was handled. A flooded position
// is given against a default member size of 1000.
FMDCycleResult cycle(int number, uint32_t bits, int32_t flooded = 0, int32_t memberSize = 1000)
{
    FMDCycleResult c;
    memset(&c, 0, sizeof(c));
    c.iSize = 681;
    c.iCycleNumber = (int16_t)number;
    c.iGain = (int16_t)(19 + number);
    c.uiCycleStatus = bits;
    c.iFloodedPosition = flooded;
    c.iMemberSize = memberSize;
    return c;
}

// Short names for the cycle tables. In the expected log lines EVAL | FINAL prints as 0022, and
// adding FLOOD makes it 0026.
const uint32_t EVAL = CYCLE_STATUS__EVALUATED;
const uint32_t FLOOD = CYCLE_STATUS__FLOODED;
const uint32_t FINAL = CYCLE_STATUS__FINAL;

// Idle timer stand-in that acknowledges the switch check pop-up while it is up.
int gDipChecks;
int acknowledgeDipCheck(int, int, int event, void *, int, int)
{
    // The panel opens inside the event call under test, so it can't be clicked from the test body.
    // Ticks that find no positive handle do nothing, which makes gDipChecks a count of
    // acknowledgements and not of ticks.
    int dip = CheckSubseaDIPPanel_GetPanelHandle();
    if (event == UI_EVENT_TIMER_TICK && dip > 0) {
        gDipChecks++;
        UI_SimulateClick(dip, 2);
    }
    return 0;
}

// An operator's Start that arrives while the final cycle's call waits in
// the survey save of Auto Save: a queue callback, run by the first event
// processing of that wait.
int gNestedStarts;
int gStateAfterNestedStart;
int gResultAfterNestedStart;
void startDuringSave(int queue, unsigned int, int, void *)
{
    int item;
    // Reads one item at a time with no wait until the queue is empty, so each press written gives
    // exactly one Start.
    while (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1) {
        gNestedStarts++;
        APPLOGIC_EventUpdate(APPLOGIC_EVENT__START_FMDTEST, nullptr);
        // State and result are copied here, inside the save, because by the time the outer event
        // returns the held Start has already begun another test and both have changed.
        gStateAfterNestedStart = APPLOGIC_GetSystemState();
        gResultAfterNestedStart = FMDTEST_Get()->iResult;
    }
}


// Fixture for the whole state machine. Each to... helper builds on an earlier one, so one call
// takes a freshly set up application to the wanted state. From the system check the road forks:
// with a stored pass it leads to ready, without one to system test required. An ASSERT inside a
// helper ends that helper alone, not the calling test.
class AppLogicRoad : public ::testing::Test {
protected:
    // The window and the link queues are opened once and shared by the tests of this suite; what
    // differs from test to test is set up in SetUp and released in TearDown.
    static void SetUpTestSuite() { openWindowAndLinkQueues(); }
    static void TearDownTestSuite() { closeWindowAndLinkQueues(); }

    void SetUp() override
    {
        // Without a main panel the timer and text checks would have nothing to read, so the test
        // stops here.
        ASSERT_GT(ghMainPanel, 0);
        resetApplication();
        std::string ports = std::string(APPSETTINGS_GetLocalAppDataPath()) + "/ports";
        UTIL_MakeDir(ports.c_str());
        // The folder, the terminal in it and the port settings must be in place before a test
        // sends CONNECT, since that event makes a real connection.
        RS232_SetPortsFolder(ports.c_str());
        ASSERT_TRUE(pty.create(ports, kComPort));
        APPSETTINGS_SetSubseaConnectionSettings(kComPort, 115200, 11);
        gPopups.clear();
        gNestedEvent = 0;
        UI_SetPopupResponder(responder, nullptr);
        // Taken last, so lines logged while the application was being reset don't count as the
        // test's own.
        logMark = log().size();
    }
    // Table-driven tests also call this by hand, followed by SetUp, to give each row a fresh
    // application. The order matters: the framework has already run SetUp once, and it runs
    // TearDown for the last row.
    void TearDown() override { releaseApplication(); }

    static std::string log() { return logText(); }
    // The log written since the test began.
    std::string newLog() const
    {
        std::string all = log();
        // The size is compared first because substr throws when its start lies beyond the end, as
        // it would if the log had become shorter than the mark.
        return all.size() > logMark ? all.substr(logMark) : "";
    }
    // Looks for the text anywhere in the new log. It proves neither order nor number, and a line
    // from an earlier step of the same test still matches.
    bool logged(const char *line) const { return newLog().find(line) != std::string::npos; }

    static int state() { return APPLOGIC_GetSystemState(); }
    // A change of state doesn't run the new state's entry actions; those come at the start of the
    // next event, whatever it is. That is why so many roads send an event and then call idle(),
    // and why a single STATUS can both enter a state and leave it.
    static void send(int event, const void *record = nullptr) { APPLOGIC_EventUpdate(event, record); }
    static void idle() { send(APPLOGIC_EVENT__IDLE_UPDATE); }
    static void statusEvent(const StatusMessage &s) { send(APPLOGIC_EVENT__RX_STATUS, &s); }

    // Takes the command waiting in the transmit queue; a command that
    // expects a reply is answered as the unit would, so the next can go.
    static Command takeCommand()
    {
        Command c;
        uint8_t *frame = nullptr;
        uint16_t length = 0, sequence = 0;
        int released = 0;
        // With nothing queued the untouched default goes back, and its code 0 is what
        // expectNoCommand looks for.
        if (CONNECTION_TXQueue_ReadMessage(&frame, &length, &sequence, &released) != 0 || !frame)
            return c;
        // The fields are copied out now because the frame may be freed just below.
        c.code = FRAME_GetUINT16(frame, FRAME_OFFSET_COMMAND);
        c.start = frame[7];
        c.mode = frame[8];
        // When the queue has released the frame it belongs to the caller, who frees it. Otherwise
        // the queue still holds it while waiting for a reply, so it must not be freed here; it has
        // to be answered instead.
        if (released) {
            free(frame);
        } else {
            uint8_t reply[16] = {0x02, 0x55, 0x55, 0, 0, 16, 0};
            // The reply's command depends on what was sent: an FMD mode command gets FMD_RESULTS,
            // anything else gets SYSTEMTEST_STATUS.
            FRAME_PutUINT16(reply, FRAME_OFFSET_COMMAND,
                            c.code == SET_MODE_FMD ? (uint16_t)FMD_RESULTS : (uint16_t)SYSTEMTEST_STATUS);
            RxQueueItem item;
            memset(&item, 0, sizeof(item));
            // The item points at the local array, so it is good for this one call and must not be
            // kept.
            item.pucFrame = reply;
            item.uiLength = sizeof(reply);
            CONNECTION_TXQueue_CheckRxMessageForAck(&item);
        }
        return c;
    }
    // Takes the command as well as checking it, which frees the transmit slot for the next one.
    // Mind the argument order: code, mode, start, whereas the frame and the struct have start
    // before mode.
    static void expectCommand(int code, int mode, int start)
    {
        Command c = takeCommand();
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.mode, mode);
        EXPECT_EQ(c.start, start);
    }
    // Not a mere look: if a command is waiting, it is removed and answered before the check fails.
    static void expectNoCommand() { EXPECT_EQ(takeCommand().code, 0); }

    static int watchdogEnabled()
    {
        // Starting from -1 keeps a value that was never written from passing as off (0) or on (1).
        int enabled = -1;
        UI_GetCtrlAttributeInt(ghMainPanel, 16, UI_ATTR_ENABLED, &enabled);
        return enabled;
    }
    static double watchdogInterval()
    {
        double interval = -1;
        UI_GetCtrlAttributeDouble(ghMainPanel, 16, UI_ATTR_INTERVAL, &interval);
        return interval;
    }
    // Used for control 33, the comms line, and for controls 9 and 10, which show the outcome of a
    // test. Text beyond the buffer is not seen.
    static std::string text(int control)
    {
        char buf[1024] = "";
        UI_GetCtrlValString(ghMainPanel, control, buf, sizeof(buf));
        return buf;
    }

    // Roads to the states, as the unit would answer.
    void toWaiting()
    {
        idle(); // 0 -> 1
        idle(); // entry of 1
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    }
    // Stops with the state just changed: the entry actions of connecting have not run yet, so the
    // caller's next event triggers them.
    void toConnecting()
    {
        toWaiting();
        send(APPLOGIC_EVENT__CONNECT);
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__CONNECTING);
    }
    // The factory mode command has to be taken between the two STATUS messages. Left in the queue
    // it would block the link check that the entry of the next state sends.
    void toChecking()
    {
        toConnecting();
        statusEvent(status()); // entry; first STATUS
        expectCommand(SET_MODE_FMD, FMD_MODE__TEST, 0);
        statusEvent(status());
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__CHECKING_CONNECTION);
    }
    void toCheckSystemStatus()
    {
        toChecking();
        SystemTestStatusMessage m = systemTestStatus(50, true);
        // This one message does two jobs: the entry actions queue the monitor command, and the
        // same message then counts as its answer. The command is therefore still waiting after the
        // state has moved on.
        send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &m); // entry sends the check; the answer
        expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__MONITOR, 1);
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    }
    static void storePass(int64_t ageSeconds) { storePassedSystemTest(1234, ageSeconds); }
    void toReady()
    {
        // Must be stored before the STATUS that judges it. At 60 seconds old and for the same
        // serial number, it is valid and raises no warning.
        storePass(60);
        toCheckSystemStatus();
        statusEvent(status()); // entry of 4; valid -> 11
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
        idle(); // entry of 11
    }
    void toTesting()
    {
        toReady();
        // Unlike the system test states, the command goes out while Start is handled and not on
        // entry. The entry actions of testing are still pending on return, so tests that need them
        // call idle().
        send(APPLOGIC_EVENT__START_FMDTEST);
        expectCommand(SET_MODE_FMD, FMD_MODE__TEST, 1);
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_TESTING);
    }
    // Relies on no system test being stored, so storePass must not have been called before. Its
    // last idle() runs the entry actions, which also raise a pop-up.
    void toSystemTestRequired()
    {
        toCheckSystemStatus();
        statusEvent(status()); // never done -> 7
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED);
        idle(); // entry of 7
    }
    void toMonitoring()
    {
        toSystemTestRequired();
        send(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
        // Stage 1 itself only changes the state; the monitor command is queued by the entry
        // actions, so idle() has to come before the check. Stage 2 works the same way.
        idle(); // entry of 8
        expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__MONITOR, 1);
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING);
    }
    void toSystemTesting()
    {
        toMonitoring();
        send(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2);
        idle(); // entry of 9
        expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__RUN, 1);
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__SYSTEMTEST_TESTING);
    }

    support::PtyPort pty;
    size_t logMark = 0;
};

} // namespace

TEST_F(AppLogicRoad, FirstEventOnlyMovesToWaitingWithoutClearing)
{
    // Flags planted before the first event must survive it. Later returns to the reset state
    // behave differently: there the next event clears them all.
    gAppStatus.uiFlags = APP_FLAG__MEMBER_DETAILS_SET | APP_FLAG__STALE_WARNING_SHOWN;
    idle();
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    EXPECT_EQ(copyOf(gAppStatus.uiFlags), (uint32_t)(APP_FLAG__MEMBER_DETAILS_SET | APP_FLAG__STALE_WARNING_SHOWN));
    idle();
    EXPECT_EQ(watchdogEnabled(), 0);
    EXPECT_EQ(text(33), "Disconnected from Subsea Instrument");
}

TEST_F(AppLogicRoad, ConnectingSendsTheFactoryModeCommandOnlyAfterTheFirstStatus)
{
    toConnecting();
    // Planted so that the clearing done on entry can be seen; without it the check below would
    // pass even if nothing was cleared.
    gAppStatus.uiFlags |= APP_FLAG__LINK_VERIFIED;
    send(APPLOGIC_EVENT__COMMS_PORT_OPENED); // entry of 2, then the port event
    EXPECT_EQ(copyOf(gAppStatus.uiFlags) & (APP_FLAG__LINK_VERIFIED | APP_FLAG__STATUS_SEEN), 0u);
    EXPECT_EQ(watchdogEnabled(), 1);
    EXPECT_DOUBLE_EQ(watchdogInterval(), 5.0);
    EXPECT_EQ(text(33), "COM Port Opened - Waiting Data");
    // Neither connecting nor opening the port may send anything; the unit has to be heard first.
    expectNoCommand();

    statusEvent(status());
    expectCommand(SET_MODE_FMD, FMD_MODE__TEST, 0);
    EXPECT_EQ(copyOf(gAppStatus.iStatusMessageCount), 1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CONNECTING);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__STATUS_SEEN);
    EXPECT_EQ(copyOf(gAppStatus.sStatus.iSerialNumber), 1234);

    statusEvent(status());
    expectNoCommand(); // the link check goes with the entry of state 3
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECKING_CONNECTION);
    EXPECT_EQ(copyOf(gAppStatus.iStatusMessageCount), 2);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Connected to FMD Unit"));
}

TEST_F(AppLogicRoad, SensorNotCalibratedSkipsTheLinkCheck)
{
    toConnecting();
    statusEvent(status());
    // Empties the slot, so the missing link check can't be put down to a blocked queue.
    takeCommand();
    statusEvent(status(true, true, true));
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: PPS Not Calibrated - Aborting TX Check."));
    // The link now counts as verified although no check was answered. The same STATUS first runs
    // the entry of the system check and then moves on to calibration required.
    statusEvent(status(true, true, true)); // entry of 4, then to 5
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED);
    idle();
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].title, "OrvFMD");
    EXPECT_EQ(gPopups[0].text, "The Probe Position Sensor Requires Calibration\r");
}

TEST_F(AppLogicRoad, ConnectingStateOtherEvents)
{
    // A system test status while connecting takes the unit out of its monitor mode.
    toConnecting();
    SystemTestStatusMessage m = systemTestStatus(10, false);
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &m);
    expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__OFF, 1);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Aborting SystemTest Monitor Mode"));

    // No STATUS within the watchdog: back to 0, which clears everything, then 1.
    gAppStatus.uiFlags |= APP_FLAG__STALE_WARNING_SHOWN;
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    // The time-out only puts the machine in reset; the flags are cleared by the event after it.
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__RESET);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Comms Connect Timeout Error"));
    idle();
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    EXPECT_EQ(copyOf(gAppStatus.uiFlags), 0u);

    // The RS-232/RS-485 mismatch: comms error, the switch check pop-up
    // (the operator acknowledges it), back to 0.
    send(APPLOGIC_EVENT__CONNECT);
    ASSERT_EQ(state(), FMD_SYSTEM_STATE__CONNECTING);
    idle();
    // Installed before the event because the pop-up opens and closes within that one call, and
    // removed right after so no later tick can click anything.
    UI_InstallCtrlCallback(ghMainPanel, MAINPANEL_TIMER_IDLE, acknowledgeDipCheck, nullptr);
    gDipChecks = 0;
    send(APPLOGIC_EVENT__COMMS_LINK_ERROR);
    UI_InstallCtrlCallback(ghMainPanel, MAINPANEL_TIMER_IDLE, nullptr, nullptr);
    EXPECT_EQ(gDipChecks, 1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__RESET);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Comms Link Error RS232-485"));

    // No data: the comms line says so in any state.
    idle();
    idle();
    ASSERT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    send(APPLOGIC_EVENT__COMMS_NO_DATA);
    EXPECT_EQ(text(33), "No data from Subsea Instrument!");
}

TEST_F(AppLogicRoad, LinkCheckAnsweredVerifiesTheLink)
{
    toChecking();
    // The same record gets two different treatments: in the checking state it proves the link, in
    // the next state it is a unit still in monitor mode that must be switched off.
    SystemTestStatusMessage m = systemTestStatus(50, true);
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &m);
    expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__MONITOR, 1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Comms Link Ok"));
    EXPECT_EQ(text(33), "Connected to Subsea Instrument");

    // Entry of 4: the link counts as verified, the watchdog stops; a late
    // check answer takes the unit out of monitor mode.
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &m);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED);
    EXPECT_EQ(watchdogEnabled(), 0);
    expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__OFF, 1);
}

TEST_F(AppLogicRoad, LinkCheckTimeOutDisconnectsAndResets)
{
    toChecking();
    statusEvent(status()); // entry of 3 sends the check and starts 5 s
    expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__MONITOR, 1);
    EXPECT_EQ(watchdogEnabled(), 1);
    EXPECT_DOUBLE_EQ(watchdogInterval(), 5.0);
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__RESET);
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].text, pcTEXT_CommsSendToSubseaError);
    // The time-out takes the machine from checking to waiting, shows the pop-up there, and only
    // then goes to reset. The cleared serial number comes from that disconnect.
    EXPECT_EQ(gPopups[0].state, FMD_SYSTEM_STATE__WAITING_CONNECTION); // the disconnect came first
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Failed TX-RX Check."));
    EXPECT_EQ(copyOf(gAppStatus.sStatus.iSerialNumber), 0);
}

TEST_F(AppLogicRoad, LinkCheckThatCannotBeQueuedLeavesTheWatchdogRunning)
{
    toConnecting();
    statusEvent(status());
    // The factory-mode command is left in the queue: the check cannot go.
    statusEvent(status());
    ASSERT_EQ(state(), FMD_SYSTEM_STATE__CHECKING_CONNECTION);
    // The entry actions run with the slot still taken. The failed send is logged and the state
    // stays put, so the running watchdog is what keeps the wait from being endless.
    idle(); // entry of 3
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Failed to Send Command (9)"));
    EXPECT_EQ(watchdogEnabled(), 1); // still the 5 s of the connecting state
    takeCommand();
    // A STATUS saying the sensor is not calibrated ends the check.
    statusEvent(status(true, true, true));
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
}

TEST_F(AppLogicRoad, SystemStatusDecidesTheNextState)
{
    // Ages are in seconds. The second row is 86394, six short of the 86400 of a full day, which
    // leaves room for the time the test itself takes. An expired pass still leads to ready, but
    // with a warning.
    const struct {
        const char *name;
        int64_t passedAgo; // -1: none stored; -2: failed
        int32_t serial;
        int demo;
        int state;
        bool warning;
    } cases[] = {
        {"valid", 60, 1234, 0, FMD_SYSTEM_STATE__FMDTEST_READY, false},
        {"one second short of a day", 86399 - 5, 1234, 0, FMD_SYSTEM_STATE__FMDTEST_READY, false},
        {"expired", 2 * 86400, 1234, 0, FMD_SYSTEM_STATE__FMDTEST_READY, true},
        {"another unit", 60, 999, 0, FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED, false},
        {"never done", -1, 1234, 0, FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED, false},
        {"failed", -2, 1234, 0, FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED, false},
        {"never done, demo mode", -1, 1234, 1, FMD_SYSTEM_STATE__FMDTEST_READY, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.passedAgo >= 0) {
            storePass(c.passedAgo);
        } else if (c.passedAgo == -2) {
            // Result code 4 is stored as a test that did not pass, so unlike the row with no test
            // at all there is a record, and it must still be refused.
            SystemTestResultsMessage m = systemTestResults(4);
            SYSTEMTEST_AddSysTestResults(&m);
        }
        giDemoModeSystem = (int16_t)c.demo;
        toCheckSystemStatus();
        // Drops what the road here may have shown, so the count below belongs to the deciding
        // STATUS alone.
        gPopups.clear();
        // Only this last STATUS carries the row's serial number. For 999 the pass stored for 1234
        // must not count, although it is just 60 seconds old.
        statusEvent(status(true, true, false, c.serial));
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(gPopups.size(), c.warning ? 1u : 0u);
    }
}

TEST_F(AppLogicRoad, StaleWarningIsShownOnceUntilTheNextReset)
{
    // The expected text holds a date and time of day, which depend on the time zone. The C library
    // takes up a changed TZ when tzset is called.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2026-12-28 10:20:30 UTC
    pastTime() = 1798453230;
    // The clock is replaced only while the result is being stored, which gives the record its
    // fixed time; the hook is gone again before the age is judged.
    SYSTEMTEST_SetClock(pastClock);
    SystemTestResultsMessage m = systemTestResults(3);
    SYSTEMTEST_AddSysTestResults(&m);
    SYSTEMTEST_SetClock(nullptr);

    toCheckSystemStatus();
    statusEvent(status());
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].text,
              "The last System Test was last performed over 24 hours ago!\r\r> Last System Test date 28-Dec-26 "
              "time 10:20:30\r\rIt is reccomended to perform a System Test before each deployment\rto ensure "
              "the system is operating to specification.\r\rThe Probability of Detection relies on this test "
              "being carried out\rsucessfully.");
    EXPECT_EQ(gPopups[0].state, FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__STALE_WARNING_SHOWN);

    // A plain disconnect and reconnect does not show it again...
    send(APPLOGIC_EVENT__DISCONNECT);
    // A disconnect goes straight to waiting and doesn't pass through reset, so the flag that the
    // warning was shown is kept.
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    idle();
    send(APPLOGIC_EVENT__CONNECT);
    statusEvent(status());
    takeCommand();
    statusEvent(status());
    SystemTestStatusMessage answer = systemTestStatus(50, true);
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &answer);
    takeCommand();
    statusEvent(status());
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_EQ(gPopups.size(), 1u);

    // ...a return through state 0 does.
    send(APPLOGIC_EVENT__DISCONNECT);
    idle();
    send(APPLOGIC_EVENT__CONNECT);
    idle();
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT); // connect time-out: to 0
    // This event clears the flags in reset and moves to waiting; the next one runs the entry
    // actions there.
    idle();
    idle();
    send(APPLOGIC_EVENT__CONNECT);
    statusEvent(status());
    takeCommand();
    statusEvent(status());
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &answer);
    takeCommand();
    statusEvent(status());
    EXPECT_EQ(gPopups.size(), 2u);
    unsetenv("TZ");
    tzset();
}

TEST_F(AppLogicRoad, CalibrationIgnoresThreeStatusMessagesThenJudges)
{
    toSystemTestRequired();
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].text, apcTEXT_SystemTestMessages[1]); // never recorded
    send(APPLOGIC_EVENT__START_PPS_CALIBRATION);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);

    statusEvent(status()); // entry: the command and 10 s; countdown 3 -> 2
    expectCommand(SET_MODE_FMD, FMD_MODE__PPS_CALIBRATION, 1);
    EXPECT_DOUBLE_EQ(watchdogInterval(), 10.0);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Started"));
    // The countdown starts at 3: the entry STATUS made it 2, this one makes it 1 and the next
    // makes it 0. All three say calibrated, yet none may end the calibration; the fourth is the
    // first to be judged.
    statusEvent(status());
    statusEvent(status());
    EXPECT_EQ(copyOf(gAppStatus.iCalibrationCountdown), 0);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
    statusEvent(status(true, true, true)); // still not calibrated: the watchdog decides
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
    statusEvent(status());
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Done"));
    ASSERT_EQ(gPopups.size(), 2u);
    EXPECT_EQ(gPopups[1].text, apcTEXT_PPSCMessages[0]);
    // The state is changed before the success pop-up opens, so an event arriving while it is up
    // meets the system check and not a calibration still running.
    EXPECT_EQ(gPopups[1].state, FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
}

TEST_F(AppLogicRoad, CalibrationTimeOutAndUnqueuedCommand)
{
    toCheckSystemStatus();
    statusEvent(status(true, true, true)); // to 5
    idle();
    send(APPLOGIC_EVENT__START_PPS_CALIBRATION);
    idle();
    expectCommand(SET_MODE_FMD, FMD_MODE__PPS_CALIBRATION, 1);
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Timeout!"));
    EXPECT_EQ(gPopups.back().text, apcTEXT_PPSCMessages[1]);

    // With the transmit slot taken the calibration returns to 4 at once.
    statusEvent(status(true, true, true)); // entry of 4, then to 5
    idle();
    send(APPLOGIC_EVENT__START_PPS_CALIBRATION);
    SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1); // occupies the slot
    idle();
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    // Still at its start value: the command was not queued, so no STATUS was counted against it.
    EXPECT_EQ(copyOf(gAppStatus.iCalibrationCountdown), 3);
}

TEST_F(AppLogicRoad, SystemTestMonitorRoads)
{
    toMonitoring();
    EXPECT_DOUBLE_EQ(watchdogInterval(), 10.0);
    gAppStatus.uiFlags |= APP_FLAG__SHOWING_LOGGED_TEST;

    // Wiped so that the flags checked below can only have come from the system test status, which
    // has to keep them up to date while no STATUS arrives.
    memset(gAppStatus.sStatus.aucStatusFlags, 0, sizeof(gAppStatus.sStatus.aucStatusFlags));
    SystemTestStatusMessage touching = systemTestStatus(72, true);
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &touching);
    EXPECT_TRUE(RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__PROBE_CONNECTED));
    EXPECT_TRUE(RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__PROBE_CONTACT));
    int led = -1;
    UI_GetCtrlValInt(ghMainPanel, 12, &led);
    EXPECT_EQ(led, 1);
    SystemTestStatusMessage lifted = systemTestStatus(5, false);
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &lifted);
    EXPECT_FALSE(RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__PROBE_CONTACT));
    // The variable still holds 1 from the read above, so a 0 here shows that the LED really went
    // off.
    UI_GetCtrlValInt(ghMainPanel, 12, &led);
    EXPECT_EQ(led, 0);

    // Abort and time-out both switch the monitor off and return to 4.
    send(APPLOGIC_EVENT__ABORT_SYSTEMTEST);
    expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__OFF, 1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);

    // Aborting stored no result, so the check leads back to system test required and the monitor
    // can be started once more for the time-out.
    statusEvent(status()); // to 7 again
    idle();
    send(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    idle();
    takeCommand();
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    expectCommand(SET_MODE_SYSTEMTEST, SYSTEMTEST_MODE__OFF, 1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: System Test Monitor Timeout!"));
}

TEST_F(AppLogicRoad, SystemTestPassedReturnsToCheckAndThenReady)
{
    toSystemTesting();
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: System Test Started"));
    EXPECT_DOUBLE_EQ(watchdogInterval(), 10.0);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iSize), FMD_TEST_RECORD_SIZE); // a new test record was begun
    SystemTestResultsMessage passed = systemTestResults(3);
    send(APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS, &passed);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iResult), SYSTEMTEST_RESULT__PASSED);
    // Built from the last STATUS: 3 in the upper half and 17 in the lower.
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->uiUnitVersion), (3u << 16) | 17u);
    statusEvent(status());
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
}

TEST_F(AppLogicRoad, SystemTestFailedShowsItsReasonAfterLeavingTheState)
{
    const struct { int code; const char *reason; } cases[] = {
        {8, "Signal was below the minimum limit"},
        {7, "Probe Ringdown exceeded the limit"},
        {6, "Excessive noise detected on Ultrasound signal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        toSystemTesting();
        // The road here raised the pop-up about the missing system test; without this the next
        // check would not find the list empty.
        gPopups.clear();
        SystemTestResultsMessage failed = systemTestResults(c.code);
        send(APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS, &failed);
        EXPECT_EQ(state(), FMD_SYSTEM_STATE__SYSTEMTEST_FAILED);
        EXPECT_TRUE(gPopups.empty());
        idle(); // the pop-up comes with the next event
        ASSERT_EQ(gPopups.size(), 1u);
        EXPECT_EQ(gPopups[0].text, std::string("System Test FAILED!\r\r") + c.reason);
        // On this event the machine first moves to the system check and then shows the reason, so
        // the operator reads it with the failed state already left.
        EXPECT_EQ(gPopups[0].state, FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        EXPECT_TRUE(logged((std::string("APPLOGIC_EventUpdate :: System Test Failed : ") + c.reason).c_str()));
        statusEvent(status());
        // The failed result was stored, so the check that follows asks for a new system test.
        EXPECT_EQ(state(), FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED);
    }
}

TEST_F(AppLogicRoad, DisconnectDuringTheFailurePopupStaysDisconnected)
{
    toSystemTesting();
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT); // no results: failed on time-out
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iFailureReason), SYSTEMTEST_FAIL__TIMEOUT);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: System Test Timeout!"));
    gPopups.clear();
    // Sent by the responder while the failure pop-up is open, inside the idle() below.
    gNestedEvent = APPLOGIC_EVENT__DISCONNECT;
    idle();
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].text, "System Test FAILED!\r\rTimeout waiting from Reply from Subsea Instrument");
    // The machine was in the system check when the pop-up opened and the nested disconnect moved
    // it to waiting. The outer call must not write its own state back after the pop-up returns.
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    EXPECT_EQ(copyOf(gAppStatus.uiFlags) & APP_FLAG__LINK_VERIFIED, 0u);
}

TEST_F(AppLogicRoad, FailureReasonOutsideTheTableShowsNoReasonText)
{
    toSystemTesting();
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    // The reason is used to pick a text, so a number outside the table must give just the heading
    // and not read past the end.
    SYSTEMTEST_GetResults()->iFailureReason = 57;
    gPopups.clear();
    idle();
    ASSERT_EQ(gPopups.size(), 1u);
    EXPECT_EQ(gPopups[0].text, "System Test FAILED!\r\r");
}

TEST_F(AppLogicRoad, FMDTestDryFloodedAndPartial)
{
    // Each row plays a full test. For the dry one, the last cycle is number 2, with gain 19 + 2 =
    // 21 and bits 0022. The partially flooded row needs a horizontal member and has its flooded
    // position at 500 of 1000.
    const struct {
        const char *name;
        int memberType;
        std::vector<FMDCycleResult> cycles;
        int result;
        const char *lastCycleLine;
    } cases[] = {
        {"dry", MEMBER_TYPE__VERTICAL, {cycle(0, EVAL), cycle(1, EVAL), cycle(2, EVAL | FINAL)}, FMD_RESULT__DRY,
         "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=2 Gain=21 SB=0022"},
        {"flooded", MEMBER_TYPE__VERTICAL, {cycle(0, EVAL | FLOOD | FINAL, 900)}, FMD_RESULT__FLOODED,
         "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=0 Gain=19 SB=0026"},
        {"partially flooded", MEMBER_TYPE__HORIZONTAL, {cycle(0, EVAL), cycle(1, EVAL | FLOOD | FINAL, 500)},
         FMD_RESULT__PARTIALLY_FLOODED, "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=1 Gain=20 SB=0026"},
        {"aborted", MEMBER_TYPE__VERTICAL, {cycle(0, CYCLE_STATUS__LOST_CONTACT | FINAL)}, FMD_RESULT__ABORTED,
         "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=0 Gain=19 SB=0030"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set ahead of the road to testing, because the row's expected result depends on the
        // member type.
        gAppSettings.iMemberType = c.memberType;
        toTesting();
        EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__TESTING);
        EXPECT_DOUBLE_EQ(watchdogInterval(), 10.0);
        idle(); // entry of 12
        EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: FMD Test Started"));
        for (const auto &cy : c.cycles)
            send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &cy);
        EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
        EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), c.result);
        EXPECT_TRUE(logged(c.lastCycleLine));
        EXPECT_TRUE(FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE);
        // The final cycle is what counts a test as completed, so even the aborted row gives 1. A
        // time-out, by contrast, is not counted.
        EXPECT_EQ(copyOf(gAppStatus.uiCompletedTests), 1u);
        EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__REPEAT_REQUESTED);
        EXPECT_EQ(watchdogEnabled(), 1); // until the next entry actions of 11
        idle();
        EXPECT_EQ(watchdogEnabled(), 0);
    }
}

TEST_F(AppLogicRoad, FMDTestTimeOutLeavesAnIncompleteTest)
{
    toTesting();
    idle();
    // Planted so that its clearing by the time-out can be seen.
    gAppStatus.uiFlags |= APP_FLAG__STATUS_SEEN;
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_TRUE(logged("APPLOGIC_EventUpdate :: FMD Test Timeout!"));
    EXPECT_EQ(copyOf(gAppStatus.uiFlags) & APP_FLAG__STATUS_SEEN, 0u);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__REPEAT_REQUESTED);
    EXPECT_EQ(copyOf(gAppStatus.uiCompletedTests), 0u);
    // No result is worked out after a time-out: the record stays marked as testing and without the
    // complete flag, and only the display says the test was aborted.
    EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__TESTING);
    EXPECT_FALSE(FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE);
    EXPECT_EQ(text(9), "Un-tested");
    EXPECT_EQ(text(10), "Test Aborted:\nNo Reply from instrument.\n"); // line breaks read back as \n
}

TEST_F(AppLogicRoad, FinalCycleOutsideTheSlotsStillEndsTheTest)
{
    toTesting();
    FMDCycleResult c0 = cycle(0, EVAL);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &c0);
    // Cycle 5 has no slot in the record, but its FINAL bit must still end the test or the machine
    // would wait for the watchdog. Its flooding is not used: one cycle counts as received and the
    // result stays dry.
    FMDCycleResult odd = cycle(5, EVAL | FLOOD | FINAL, 300);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &odd);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_EQ(copyOf(gAppStatus.uiCompletedTests), 1u);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iCyclesReceived), 1);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__DRY);

    // A cycle outside state 12 changes nothing.
    idle();
    FMDCycleResult late = cycle(1, EVAL | FLOOD, 400);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &late);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iCyclesReceived), 1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
}

TEST_F(AppLogicRoad, StartThatCannotBeQueuedStaysReady)
{
    toReady();
    SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1); // occupies the slot
    send(APPLOGIC_EVENT__START_FMDTEST);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_EQ(text(33), "Could not Start FMD Test!");

    // A member diameter outside the gain table: nothing is sent either.
    takeCommand();
    // The slot was emptied just before, so when no command appears the diameter is the cause and
    // not a full queue.
    gAppSettings.iMemberDiameter = 150;
    send(APPLOGIC_EVENT__START_FMDTEST);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    expectNoCommand();
}

TEST_F(AppLogicRoad, ReadyStateOtherRoads)
{
    toReady();
    // A STATUS that says the sensor is not calibrated goes to 4, then 5.
    statusEvent(status(true, true, true));
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    statusEvent(status(true, true, true));
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING);

    TearDown();
    SetUp();
    toReady();
    send(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING);

    TearDown();
    SetUp();
    toReady();
    send(APPLOGIC_EVENT__START_PPS_CALIBRATION);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
}

TEST_F(AppLogicRoad, ExpertModeRepeatsUpToTheRepeatCount)
{
    giFullModeSystem = 1;
    gAppSettings.iRepeatCount = 3;
    toTesting();
    int started = 1;
    // Round 0 completes test 1 and starts test 2, round 1 completes 2 and starts 3, round 2
    // completes 3 and starts nothing, which ends the loop. The limit of four leaves room for one
    // start too many to show up as a wrong count.
    for (int round = 0; round < 4; round++) {
        FMDCycleResult last = cycle(0, EVAL | FINAL);
        send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &last);
        ASSERT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
        idle(); // the first event after the final cycle starts the next one
        if (takeCommand().code == SET_MODE_FMD) {
            started++;
            ASSERT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_TESTING);
        } else {
            break;
        }
    }
    EXPECT_EQ(started, 3);
    EXPECT_EQ(copyOf(gAppStatus.uiCompletedTests), 3u);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);

    // A time-out asks for a repeat without counting.
    gAppStatus.uiCompletedTests = 2;
    gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__REPEAT_REQUESTED;
    send(APPLOGIC_EVENT__START_FMDTEST);
    takeCommand();
    send(APPLOGIC_EVENT__FMDTEST_TIMEOUT);
    idle();
    EXPECT_EQ(takeCommand().code, SET_MODE_FMD);
    EXPECT_EQ(copyOf(gAppStatus.uiCompletedTests), 2u);
}

TEST_F(AppLogicRoad, RepeatNeedsExpertMode)
{
    gAppSettings.iRepeatCount = 3;
    toTesting();
    FMDCycleResult last = cycle(0, EVAL | FINAL);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &last);
    idle();
    expectNoCommand();
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_READY);
    // The request is recorded in either mode; expert mode decides only whether it is acted on.
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__REPEAT_REQUESTED);
}

TEST_F(AppLogicRoad, DisconnectFromAnyStateReturnsToWaiting)
{
    toTesting();
    // One cycle is delivered first, so the disconnect meets a test that is half done and has data
    // to clear.
    FMDCycleResult c0 = cycle(0, EVAL);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &c0);
    send(APPLOGIC_EVENT__DISCONNECT);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
    EXPECT_EQ(copyOf(gAppStatus.sStatus.iSerialNumber), 0);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iSize), 0); // the current test is cleared
    EXPECT_EQ(copyOf(gAppStatus.uiFlags) & APP_FLAG__LINK_VERIFIED, 0u);
    EXPECT_EQ(watchdogEnabled(), 0);
    EXPECT_EQ(text(33), "Disconnected from Subsea Instrument");
    // A second disconnect is harmless.
    send(APPLOGIC_EVENT__DISCONNECT);
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__WAITING_CONNECTION);
}

TEST_F(AppLogicRoad, AutoLogAndSaveHoldAStartUntilTheFinishedTestIsShown)
{
    SURVEYS_Init();
    // The Save As dialog is answered with this path by the responder. The survey then has a file
    // name, which Auto Save needs to write without asking.
    gFileToChoose = std::string(APPSETTINGS_GetLocalAppDataPath()) + "/autosave.osf";
    SURVEYS_FromMenu_SaveAs();
    ASSERT_STREQ(SURVEYS_GetOpenSurveyFilename(), gFileToChoose.c_str());
    gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG | APPSETTINGS_OPTION__TEST_AUTO_SAVE;

    toTesting();
    FMDCycleResult c0 = cycle(0, EVAL);
    FMDCycleResult c1 = cycle(1, EVAL | FINAL);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &c0);

    int operatorQueue = 0;
    ASSERT_EQ(TSQ_New(1, sizeof(int), TSQ_OPT_NONE, &operatorQueue), 0);
    // Tied to the current thread, so the callback runs when this thread processes events, which
    // next happens inside the send of the final cycle.
    ASSERT_EQ(TSQ_InstallCallback(operatorQueue, 1, startDuringSave, nullptr, THREADPOOL_GetCurrentThreadID()), 0);
    gNestedStarts = 0;
    int press = 1;
    // Written before the final cycle is sent, so the press is already waiting when the save starts
    // to process events.
    TSQ_Write(operatorQueue, &press, 1, 0);
    send(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &c1);
    TSQ_Discard(operatorQueue);

    ASSERT_EQ(gNestedStarts, 1);
    // Inside the wait the Start was held: the finished test stayed current.
    EXPECT_EQ(gStateAfterNestedStart, FMD_SYSTEM_STATE__FMDTEST_READY);
    EXPECT_EQ(gResultAfterNestedStart, FMD_RESULT__DRY);
    // The survey holds the finished test, saved.
    ASSERT_EQ(SURVEYS_NumberOfTestResults(), 1);
    FMDTestRecord logged;
    // Tests in a survey are numbered from 1, so this is the one just logged. Both of its cycles
    // must be there, with the result of the finished test and not of the new one.
    ASSERT_EQ(SURVEYS_GetTest(1, &logged), 0);
    EXPECT_EQ(copyOf(logged.iResult), FMD_RESULT__DRY);
    EXPECT_EQ(copyOf(logged.iCyclesReceived), 2);
    EXPECT_EQ(copyOf(SURVEY_Get()->iUnsaved), 0);
    // Once the final cycle was dealt with, the held Start began the next test.
    EXPECT_EQ(state(), FMD_SYSTEM_STATE__FMDTEST_TESTING);
    expectCommand(SET_MODE_FMD, FMD_MODE__TEST, 1);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__TESTING);
    // SetUp doesn't reset this, so it is emptied here to make file dialogs in later tests come
    // back as cancelled.
    gFileToChoose.clear();
}
