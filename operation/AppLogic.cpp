/*
 * Runs the gauge link, sensor calibration, system test and FMD test as one state machine.
 * APPLOGIC_EventUpdate takes an event, does the work common to the states, passes it to the
 * handler of the current state and then refreshes the display. Handlers move on through
 * APPLOGIC_SetSystemState, and takeEntry lets the new state's entry actions run once, on the next
 * event pass. They share gAppStatus, with the last STATUS and the APP_FLAG bits, and one watchdog
 * timer. Pop-ups, disconnects and the survey save can re-enter the dispatcher, so the order of
 * state changes around them matters. APPLOGIC_Initialise has to run before the first event.
 */
#include "operation/AppLogic.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "link/CheckSubseaDIPPanel.h"
#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SendToGauge.h"
#include "operation/AScanGraphs.h"
#include "operation/AppLog.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/MainMenu.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/SystemTestMontorPanel.h"
#include "operation/dialogs/StatusPanelCallbacks.h"
#include "panels/MainWindowUI.h"
#include "reports/ResultsOutput.h"
#include "surveys/Surveys.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

// The RESET entry clears the whole record. A disconnect event clears only sStatus and the
// link-verified flag, so the completed test count and the stale warning flag survive it.
AppStatusRecord gAppStatus;

// Bit in sStateFlags: set when the state changes, cleared by takeEntry.
#define APPLOGIC_ENTRY_FLAG 0x1u
#define POPUP_TEXT_SIZE 480
// STATUS messages ignored at the start of a calibration, so the fourth one is the first that can
// report it done.
#define CALIBRATION_STATUS_TO_SKIP 3

static int sState;
static uint32_t sStateFlags;
// Set while a final cycle is being logged and shown: a Start that arrives
// in a nested event loop meanwhile is held until that call is done.
static int sFinalCycleDepth;
// A flag and not a count: several Starts held during one final cycle lead to a single test.
static int sStartHeld;

// ---- links to the platform and to the modules this one drives ----------

static void debugLine(const char *format, ...) APPLOG_PRINTF_FORMAT(1, 2);
// Text beyond 479 characters is cut. Unlike logLine, it adds no line ending, so callers put "\r\n"
// in the format.
static void debugLine(const char *format, ...)
{
    char text[POPUP_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    UTIL_DebugPrintf("%s", text);
}

static void logLine(const char *format, ...) APPLOG_PRINTF_FORMAT(1, 2);
// Goes through LogVPrintf because the arguments are already a va_list; the log adds time stamp and
// line ending, so formats here carry neither.
static void logLine(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    LogVPrintf(format, args);
    va_end(args);
}

static void popup(const char *text)
{
    UI_MessagePopup(TEXT_GetAppName(), text);
}

static void processDrawEvents(void)
{
    UI_ProcessDrawEvents();
}

static void delaySeconds(double seconds)
{
    UTIL_Delay(seconds);
}

// Idle timer: 1.0 s, counting from now.
static void restartIdleTimer(void)
{
    UI_SetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_IDLE, UI_ATTR_INTERVAL, 1.0);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_IDLE, UI_ATTR_ENABLED, 1);
    UI_ResetTimer(ghMainPanel, MAINPANEL_TIMER_IDLE);
}

// Restarts the count only; interval and enabled state stay as restartIdleTimer left them.
static void resetIdleTimer(void)
{
    UI_ResetTimer(ghMainPanel, MAINPANEL_TIMER_IDLE);
}

// One timer guards connecting, link check, calibration, system test and FMD test. Starting it
// replaces the interval of the previous state, so a state that needs a limit sets its own on entry
// and waits for APPLOGIC_EVENT__FMDTEST_TIMEOUT.
static void startWatchdog(double seconds)
{
    UI_ResetTimer(ghMainPanel, MAINPANEL_TIMER_FMDTEST);
    UI_SetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_FMDTEST, UI_ATTR_INTERVAL, seconds);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_FMDTEST, UI_ATTR_ENABLED, 1);
}

// Starts the current interval again. Called for each monitor message and each FMD cycle, it makes
// the limit there the longest gap between two messages, not the length of the whole test.
static void resetWatchdog(void)
{
    UI_ResetTimer(ghMainPanel, MAINPANEL_TIMER_FMDTEST);
}

static void stopWatchdog(void)
{
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_FMDTEST, UI_ATTR_ENABLED, 0);
}

static void setCommsStatusLine(const char *text)
{
    UI_SetCtrlValString(ghMainPanel, MAINPANEL_STRING_COMMS_STATUS, text);
}

// Sets both colours on each call, so the LED shows green or black whatever colours it had before.
static void showContactLed(int contact)
{
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_LED_CONTACT, UI_ATTR_ON_COLOR, 0x00FF00);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_LED_CONTACT, UI_ATTR_OFF_COLOR, 0x000000);
    UI_SetCtrlValInt(ghMainPanel, MAINPANEL_LED_CONTACT, contact);
}

static void showTestTimedOut(void)
{
    UI_SetCtrlValInt(ghMainPanel, MAINPANEL_LED_RESULT, 0);
    UI_ResetTextBox(ghMainPanel, MAINPANEL_TEXTBOX_RESULT, "Un-tested");
    UI_ResetTextBox(ghMainPanel, MAINPANEL_TEXTBOX_CYCLES, "Test Aborted:\r");
    UI_SetCtrlValString(ghMainPanel, MAINPANEL_TEXTBOX_CYCLES, "No Reply from instrument.\r");
}

static void connectMenuState(int verified)
{
    MAINMENU_Connect_UpdateConnectionState(verified);
}

static void checkSubseaDipSwitch(void)
{
    CheckSubseaDIPPanel_LoadPanel();
}

static void openSystemTestMonitor(void)
{
    SystemTestMontorPanel_LoadPanel();
}

static void showSystemTestSignalLevel(int level)
{
    SystemTestMontorPanel_UpdateSignalLevel(level);
}

// The status window's own display is not part of the program yet; the
// STATUS it would show is kept in gAppStatus meanwhile.
static int autoLogEnabled(void)
{
    return (gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) != 0;
}

static void logCurrentTestIntoSurvey(void)
{
    SURVEYS_LogCurrentTestIntoSurvey(0);
}

static int resultsOutputEnabled(void)
{
    return gAppSettings.ResultsOutput.iEnabled != 0;
}

// The output reports its own failures in the log; the state machine goes on.
static void sendResultsOutput(const FMDTestRecord *test)
{
    RESULTSOUTPUT_SendFMDTestResults(test);
}

// Indexed by the state value: the order must follow the FMD_SYSTEM_STATE__ constants, and a new
// state needs its name at the same position.
static const char *const sStateNames[] = {
    "FMD_SYSTEM_STATE__RESET",
    "FMD_SYSTEM_STATE__WAITING_CONNECTION",
    "FMD_SYSTEM_STATE__CONNECTING",
    "FMD_SYSTEM_STATE__CHECKING_CONNECTION",
    "FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS",
    "FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING",
    "FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING",
    "FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED",
    "FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING",
    "FMD_SYSTEM_STATE__SYSTEMTEST_TESTING",
    "FMD_SYSTEM_STATE__SYSTEMTEST_FAILED",
    "FMD_SYSTEM_STATE__FMDTEST_READY",
    "FMD_SYSTEM_STATE__FMDTEST_TESTING",
};

// Setting the state it already has does not arm the entry actions again. Nothing of the new state
// runs here; its handler is first called by a later pass of APPLOGIC_EventUpdate, or by the same
// pass when the change comes before the dispatch, as on a disconnect.
static void APPLOGIC_SetSystemState(int state)
{
    if (state != sState)
        sStateFlags |= APPLOGIC_ENTRY_FLAG;
    sState = state;
}

// True once per entry into the current state; clears the entry flag first,
// so a nested call made while the entry actions wait never repeats them.
static int takeEntry(void)
{
    if (!(sStateFlags & APPLOGIC_ENTRY_FLAG))
        return 0;
    sStateFlags &= ~APPLOGIC_ENTRY_FLAG;
    // The range check keeps the table index valid. RESET lies below it and is not traced.
    if (sState >= FMD_SYSTEM_STATE__WAITING_CONNECTION && sState <= FMD_SYSTEM_STATE__FMDTEST_TESTING)
        debugLine("%s\r\n", sStateNames[sState]);
    return 1;
}

static int statusFlag(int flag)
{
    return RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, flag);
}

// Flag n is bit n % 8 of byte n / 8, so flag 10 is mask 0x04 in byte 1. Only the stored copy of
// the STATUS changes, and the next STATUS message overwrites it.
static void setStatusFlag(int flag, int on)
{
    uint8_t bit = (uint8_t)(1u << (flag % 8));
    if (on)
        gAppStatus.sStatus.aucStatusFlags[flag / 8] |= bit;
    else
        gAppStatus.sStatus.aucStatusFlags[flag / 8] &= (uint8_t)~bit;
}

static int ppsNotCalibrated(void)
{
    return statusFlag(STATUS_FLAG__PPS_NOT_CALIBRATED);
}

// The entry flag starts clear, so the first pass skips the entry actions of RESET and goes on to
// WAITING_CONNECTION, whose own entry clears the display.
void APPLOGIC_Initialise(void)
{
    sState = FMD_SYSTEM_STATE__RESET;
    sStateFlags = 0;
    sFinalCycleDepth = 0;
    sStartHeld = 0;
    restartIdleTimer();
}

int APPLOGIC_GetSystemState(void)
{
    return sState;
}

// Returns the result of the send; stateCalibrating takes 0 as success and anything else as
// failure.
int APPLOGIC_StartProbeCalibrationMode(void)
{
    return SENDTOGAUGE_SetModeFMD(FMD_MODE__PPS_CALIBRATION, 1);
}

// Lasts one pass: it moves on whatever the event was, and takes no event itself, so a Connect
// arriving here has no effect.
static void stateReset(void)
{
    if (takeEntry()) {
        // Also forgets that the stale system test warning was shown, so it can appear again after
        // the next connection.
        memset(&gAppStatus, 0, sizeof(gAppStatus));
        restartIdleTimer();
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__DISCONNECTED);
        connectMenuState(0);
    }
    APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__WAITING_CONNECTION);
}

static void stateWaitingConnection(int event)
{
    if (takeEntry()) {
        // A disconnect can lead here from any state, with that state's watchdog still running.
        stopWatchdog();
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__DISCONNECTED);
        connectMenuState(0);
    }
    if (event == APPLOGIC_EVENT__CONNECT) {
        // A failed connect leaves the state unchanged, so the operator can simply try again.
        if (CONNECTION_ConnectToGauge(&gAppSettings.SubseaConnection) == 0)
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CONNECTING);
    }
}

// Waits for two STATUS messages: the first is answered with a mode command, the second proves the
// link is delivering and ends the state. The 5 seconds cover both, since nothing here restarts the
// watchdog.
static void stateConnecting(int event)
{
    if (takeEntry()) {
        gAppStatus.uiFlags &= ~(uint32_t)(APP_FLAG__LINK_VERIFIED | APP_FLAG__STATUS_SEEN);
        gAppStatus.iStatusMessageCount = 0;
        startWatchdog(5.0);
    }
    switch (event) {
    case APPLOGIC_EVENT__COMMS_PORT_OPENED:
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__PORT_OPENED);
        break;
    // The instrument is still in system test monitor mode, so it is told to leave it; the state
    // goes on waiting for STATUS.
    case APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS:
        SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__OFF, 1);
        logLine("APPLOGIC_EventUpdate :: Aborting SystemTest Monitor Mode");
        break;
    case APPLOGIC_EVENT__COMMS_LINK_ERROR:
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__ERROR);
        connectMenuState(0);
        checkSubseaDipSwitch();
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__RESET);
        logLine("APPLOGIC_EventUpdate :: Comms Link Error RS232-485");
        break;
    // With the count at 0 the mode command goes out and the count becomes 1. The next STATUS finds
    // 1 and leaves the state, towards the link check or, with an uncalibrated sensor, past it.
    case APPLOGIC_EVENT__RX_STATUS:
        if (gAppStatus.iStatusMessageCount == 0) {
            debugLine("First STATUS Msg - Sending SET_MODE_FMD to Abort FactoryTestMode\r\n");
            SENDTOGAUGE_SetModeFMD(FMD_MODE__TEST, 0);
        } else {
            if (ppsNotCalibrated()) {
                APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
                logLine("APPLOGIC_EventUpdate :: PPS Not Calibrated - Aborting TX Check.");
            } else {
                APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECKING_CONNECTION);
            }
            logLine("APPLOGIC_EventUpdate :: Connected to FMD Unit");
        }
        gAppStatus.iStatusMessageCount++;
        break;
    case APPLOGIC_EVENT__FMDTEST_TIMEOUT:
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__RESET);
        logLine("APPLOGIC_EventUpdate :: Comms Connect Timeout Error");
        break;
    default:
        break;
    }
}

// Tests the sending direction too: it asks for monitor mode, and only a system test status in
// reply shows that the command got through. Plain STATUS messages prove reception alone and do not
// end the check.
static void stateCheckingConnection(int event)
{
    if (takeEntry()) {
        int status = SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1);
        if (status == 0)
            startWatchdog(5.0);
        else
            logLine("APPLOGIC_EventUpdate :: Failed to Send Command (%d)", status);
    }
    // An uncalibrated sensor ends the check early; CHECK_SYSTEM_STATUS then asks for the
    // calibration on its next STATUS.
    if (event == APPLOGIC_EVENT__RX_STATUS && ppsNotCalibrated()) {
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        logLine("APPLOGIC_EventUpdate :: PPS Not Calibrated - Aborting TX Check.");
    } else if (event == APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS) {
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__CONNECTED);
        connectMenuState(1);
        logLine("APPLOGIC_EventUpdate :: Comms Link Ok");
        // Monitor mode is left on here; CHECK_SYSTEM_STATUS turns it off when the next system test
        // status arrives.
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    } else if (event == APPLOGIC_EVENT__FMDTEST_TIMEOUT) {
        // The disconnect re-enters with event 2, which leaves the connected states.
        CONNECTION_DisconnectFromGauge();
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__ERROR);
        logLine("APPLOGIC_EventUpdate :: Failed TX-RX Check.");
        popup(pcTEXT_CommsSendToSubseaError);
        // Replaces the WAITING_CONNECTION set by the nested disconnect, so that the next pass
        // clears the whole of gAppStatus.
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__RESET);
    }
}

static void showStaleSystemTestWarning(void)
{
    uint32_t testTime = 0;
    SYSTEMTEST_GetSystemTestTime(&testTime);
    time_t when = (time_t)testTime;
    struct tm local;
    RXMSGHANDLER_LocalTime(when, &local);
    char text[POPUP_TEXT_SIZE];
    // When the text does not fit, strftime returns 0 and leaves the buffer contents undefined,
    // hence the reset to an empty string. A longer message has to stay within POPUP_TEXT_SIZE,
    // terminator included.
    if (strftime(text, sizeof(text),
                 "The last System Test was last performed over 24 hours ago!\r\r> Last System Test date "
                 "%d-%b-%y time %H:%M:%S\r\rIt is reccomended to perform a System Test before each "
                 "deployment\rto ensure the system is operating to specification.\r\rThe Probability of "
                 "Detection relies on this test being carried out\rsucessfully.",
                 &local) == 0)
        text[0] = 0;
    popup(text);
}

// The junction of the connected states: link check, calibration and system test all come back
// here, and the next STATUS decides where to go. Calibration is judged before the system test, so
// an uncalibrated sensor always comes first.
static void stateCheckSystemStatus(int event)
{
    if (takeEntry()) {
        // Set on every entry, including the one from CONNECTING that skipped the link check.
        gAppStatus.uiFlags |= APP_FLAG__LINK_VERIFIED;
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__STATUS_SEEN;
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__CONNECTED);
        connectMenuState(1);
        stopWatchdog();
    }
    // A system test status here means monitor mode is still on, for instance from the link check.
    if (event == APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS) {
        SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__OFF, 1);
    } else if (event == APPLOGIC_EVENT__RX_STATUS) {
        if (ppsNotCalibrated()) {
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING);
            return;
        }
        // Judged for the serial number in the STATUS just stored, so a different instrument gets
        // its own verdict. The update must come before the status is read.
        SYSTEMTEST_UpdateSystemTestStatus(gAppStatus.sStatus.iSerialNumber);
        switch (SYSTEMTEST_GetSystemTestStatus()) {
        case SYSTEMTEST_STATUS__VALID:
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__FMDTEST_READY);
            break;
        case SYSTEMTEST_STATUS__EXPIRED:
            // An expired test warns but does not block FMD testing. The state is set before the
            // pop-up, so events handled while it waits already see FMDTEST_READY.
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__FMDTEST_READY);
            if (!(gAppStatus.uiFlags & APP_FLAG__STALE_WARNING_SHOWN)) {
                // Marked before the pop-up waits, so a nested pass cannot show it twice.
                gAppStatus.uiFlags |= APP_FLAG__STALE_WARNING_SHOWN;
                showStaleSystemTestWarning();
            }
            break;
        default:
            // Any status other than valid or expired, a failed test among them, blocks FMD testing
            // until a system test is done.
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED);
            break;
        }
    }
}

// Stays until the operator starts a calibration or the link goes; STATUS messages are not examined
// here, even if the sensor has become calibrated.
static void stateRequiresCalibrating(int event)
{
    if (takeEntry()) {
        stopWatchdog();
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        popup("The Probe Position Sensor Requires Calibration\r");
    }
    if (event == APPLOGIC_EVENT__START_PPS_CALIBRATION)
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
}

// Ends in CHECK_SYSTEM_STATUS on success, timeout or failed send. If the sensor still reports
// uncalibrated, that state leads back to the request for calibration. STATUS messages do not
// restart the watchdog, so the 10 seconds cover the whole calibration.
static void stateCalibrating(int event)
{
    if (takeEntry()) {
        if (APPLOGIC_StartProbeCalibrationMode() == 0) {
            MAINPANEL_ClearAllTestResultsAndAScanControls();
            startWatchdog(10.0);
        } else {
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        }
        gAppStatus.iCalibrationCountdown = CALIBRATION_STATUS_TO_SKIP;
        logLine("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Started");
    }
    if (event == APPLOGIC_EVENT__RX_STATUS) {
        // The first three STATUS messages only count 3, 2, 1 down to 0, and their calibration flag
        // is ignored.
        if (gAppStatus.iCalibrationCountdown > 0) {
            gAppStatus.iCalibrationCountdown--;
        } else if (!ppsNotCalibrated()) {
            // State first, pop-up last: events handled while the pop-up waits must not find the
            // calibration still in progress.
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
            logLine("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Done");
            popup(apcTEXT_PPSCMessages[0]);
        }
    } else if (event == APPLOGIC_EVENT__FMDTEST_TIMEOUT) {
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        logLine("APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Timeout!");
        popup(apcTEXT_PPSCMessages[1]);
    }
}

static void stateSystemTestRequired(int event)
{
    if (takeEntry()) {
        stopWatchdog();
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        MAINPANEL_UpdateFromStatus();
        int status = SYSTEMTEST_GetSystemTestStatus();
        // A valid status can occur here, because a monitor or run command that could not be sent
        // also leads to this state. No pop-up appears then.
        if (status == SYSTEMTEST_STATUS__EXPIRED || status == SYSTEMTEST_STATUS__FAILED)
            popup(apcTEXT_SystemTestMessages[0]);
        else if (status != SYSTEMTEST_STATUS__VALID)
            popup(apcTEXT_SystemTestMessages[1]);
    }
    if (event == APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1) {
        debugLine("APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1\r\n");
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING);
    } else if (event == APPLOGIC_EVENT__START_PPS_CALIBRATION) {
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
    }
}

// Shows live signal level and probe contact until the operator goes on to stage 2 or aborts. A gap
// of 10 seconds between monitor messages counts as a timeout and returns to the status check.
static void stateSystemTestMonitoring(int event, const void *record)
{
    if (takeEntry()) {
        if (SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1) == 0) {
            startWatchdog(10.0);
            gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__SHOWING_LOGGED_TEST;
            // Opened only once the command was sent, so the monitor panel does not appear for an
            // instrument that was not reached.
            openSystemTestMonitor();
        } else {
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED);
        }
    }
    switch (event) {
    case APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS: {
        debugLine("APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS\r\n");
        if (record) {
            const SystemTestStatusMessage *st = (const SystemTestStatusMessage *)record;
            int32_t bits = st->iStatusBits;
            int contact = (bits & SYSTEMTEST_STATUS_BIT__PROBE_CONTACT) != 0;
            showSystemTestSignalLevel(st->iSignalLevel);
            // A monitor message has its own contact bit. Copying it into the stored STATUS keeps
            // both in step, and a message of this kind is taken as proof that a probe is
            // connected.
            setStatusFlag(STATUS_FLAG__PROBE_CONNECTED, 1);
            setStatusFlag(STATUS_FLAG__PROBE_CONTACT, contact);
            showContactLed(contact);
        }
        // Done even without a record: the arrival of the message is what counts for the timeout.
        resetWatchdog();
        break;
    }
    case APPLOGIC_EVENT__FMDTEST_TIMEOUT:
        debugLine("APPLOGIC_EVENT__FMDTEST_TIMEOUT\r\n");
        logLine("APPLOGIC_EventUpdate :: System Test Monitor Timeout!");
        SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__OFF, 1);
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        break;
    case APPLOGIC_EVENT__ABORT_SYSTEMTEST:
        debugLine("APPLOGIC_EVENT__ABORT_SYSTEMTEST\r\n");
        SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__OFF, 1);
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        break;
    case APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2:
        debugLine("APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2\r\n");
        // No OFF command is sent first; the entry of the next state sends the run command and sets
        // a new 10 second limit.
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_TESTING);
        break;
    default:
        break;
    }
}

// Runs the test proper and waits for its results. The watchdog is not restarted by incoming
// messages, so the 10 seconds cover the whole test.
static void stateSystemTestTesting(int event, const void *record)
{
    if (takeEntry()) {
        logLine("APPLOGIC_EventUpdate :: System Test Started");
        if (SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__RUN, 1) == 0) {
            // Old results are cleared only after the run command was sent; when the send fails
            // they stay as they were.
            FMDTEST_CreateNewTest();
            SYSTEMTEST_ClearSystemTestResults();
            MAINPANEL_ClearAllTestResultsAndAScanControls();
            MAINPANEL_UpdateFromStatus();
            MAINPANEL_UpdateSystemTestStarted();
            gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__SHOWING_LOGGED_TEST;
            startWatchdog(10.0);
        } else {
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED);
        }
    }
    if (event == APPLOGIC_EVENT__FMDTEST_TIMEOUT) {
        debugLine("APPLOGIC_EVENT__FMDTEST_TIMEOUT\r\n");
        logLine("APPLOGIC_EventUpdate :: System Test Timeout!");
        // Recorded before the results are displayed and before the failed state reads the reason
        // for its pop-up.
        SYSTEMTEST_FailTest(SYSTEMTEST_FAIL__TIMEOUT);
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_FAILED);
        MAINPANEL_DisplaySystemTestResults(SYSTEMTEST_GetResults());
        MAINPANEL_UpdateFromStatus();
    } else if (event == APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS && record) {
        debugLine("APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS\r\n");
        SYSTEMTEST_AddSysTestResults((const SystemTestResultsMessage *)record);
        // A result that is neither failed nor passed changes no state: it is displayed and the
        // wait goes on. A pass goes through CHECK_SYSTEM_STATUS, which reaches FMDTEST_READY with
        // the next STATUS.
        int result = SYSTEMTEST_GetResults()->iResult;
        if (result == SYSTEMTEST_RESULT__FAILED)
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_FAILED);
        else if (result == SYSTEMTEST_RESULT__PASSED)
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
        MAINPANEL_DisplaySystemTestResults(SYSTEMTEST_GetResults());
        MAINPANEL_UpdateFromStatus();
    }
}

// All its work is entry work, so it needs no event, and a nested call while the pop-up waits
// returns at once or runs another state.
static void stateSystemTestFailed(void)
{
    if (!takeEntry())
        return;
    stopWatchdog();
    const char *reason = TEXT_LOOKUP(apcTEXT_SystemTestFailureReason, SYSTEMTEST_GetResults()->iFailureReason);
    char text[POPUP_TEXT_SIZE];
    snprintf(text, sizeof(text), "System Test FAILED!\r\r%s", reason);
    // Leave the state before the pop-up waits: a disconnect meanwhile must
    // not be followed by a move back into a connected state.
    APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS);
    popup(text);
    logLine("APPLOGIC_EventUpdate :: System Test Failed : %s", reason);
}

// Called only from stateFMDTestReady. The display is cleared before the command is sent, so when
// the send fails the old results are gone, the state stays FMDTEST_READY and the status line tells
// the operator.
static void startFMDTest(void)
{
    // Removes queued cycles of an earlier test before the new one starts, or they would be added
    // to its results.
    RXMSGQUEUES_EmptyFMDResultsMessageQueue();
    MAINPANEL_ClearAllTestResultsAndAScanControls();
    MAINPANEL_UpdateFromStatus();
    // A system test may have left its own X range, so the axis goes back to 0 .. 1.3 x member
    // diameter before the marker is drawn: 0 .. 650 for a 500 mm member shown in mm.
    ASCANGRAPH_UpdateXAxisRange();
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
    processDrawEvents();
    if (SENDTOGAUGE_SetModeFMD(FMD_MODE__TEST, 1) == 0) {
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__FMDTEST_TESTING);
        FMDTEST_CreateNewTest();
        FMDTEST_TestStarted();
        startWatchdog(10.0);
    } else {
        setCommsStatusLine("Could not Start FMD Test!");
    }
}

// Starts a test on the operator's Start or on a pending repeat, and also leads to the system test
// and to calibration. While a final cycle is still being handled, Start and repeat wait, but the
// other two go ahead.
static void stateFMDTestReady(int event)
{
    if (takeEntry())
        stopWatchdog();
    if (event == APPLOGIC_EVENT__RX_STATUS && ppsNotCalibrated())
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS); // the steps below still run
    if (sFinalCycleDepth > 0) {
        // A final cycle is still being logged and shown; the repeat waits
        // for the first event after it, an operator's Start is held.
        if (event == APPLOGIC_EVENT__START_FMDTEST)
            sStartHeld = 1;
        else if (event == APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1)
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING);
        else if (event == APPLOGIC_EVENT__START_PPS_CALIBRATION)
            APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
        return;
    }
    if (giFullModeSystem && (gAppStatus.uiFlags & APP_FLAG__REPEAT_REQUESTED)) {
        // Cleared before the count is compared, so each request is considered once even when the
        // limit is reached.
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__REPEAT_REQUESTED;
        // With a repeat count of 3, the requests after tests 1 and 2 start another and the one
        // after test 3 does not.
        if (gAppStatus.uiCompletedTests < (uint32_t)gAppSettings.iRepeatCount) {
            delaySeconds(0.5);
            // Replaces the event inside this handler only, so the repeat takes the same path as an
            // operator's Start. APPLOGIC_EventUpdate keeps the event that arrived and still does
            // its STATUS refresh.
            event = APPLOGIC_EVENT__START_FMDTEST;
        }
    }
    if (event == APPLOGIC_EVENT__START_FMDTEST)
        startFMDTest();
    else if (event == APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1)
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING);
    else if (event == APPLOGIC_EVENT__START_PPS_CALIBRATION)
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING);
}

// Closes a test after its final cycle: count, state change, save, output, display. The state is
// already FMDTEST_READY before the save, so nested events go to stateFMDTestReady, which sees
// sFinalCycleDepth and holds back a new Start.
static void finishFMDTest(int cycleIndex)
{
    gAppStatus.uiFlags |= APP_FLAG__REPEAT_REQUESTED;
    gAppStatus.uiCompletedTests++;
    APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__FMDTEST_READY);

    // Auto Save waits for the survey save while events are processed; the
    // finished test is copied first so that what is sent and shown is this
    // test even if a nested disconnect clears the record meanwhile.
    FMDTestRecord finished = *FMDTEST_Get();
    // Shows after the save whether the record still belongs to this test. If it changed, the copy
    // made before the save is used, without what logging added.
    uint32_t generation = FMDTEST_GetGeneration();
    // Has to be matched by the decrement at the end. A return added in between would leave it
    // above 0, and every later Start would be held for good.
    sFinalCycleDepth++;
    if (autoLogEnabled())
        logCurrentTestIntoSurvey();
    if (FMDTEST_GetGeneration() == generation)
        finished = *FMDTEST_Get(); // still this test: take what logging added (ID, location)
    if (resultsOutputEnabled())
        sendResultsOutput(&finished);
    // A cycle number outside the table only skips the cycle display; the test is still counted,
    // saved and sent.
    if (cycleIndex >= 0 && cycleIndex < FMD_TEST_CYCLES)
        MAINPANEL_DisplayFMDTestCycleResults(&finished, cycleIndex);
    MAINPANEL_UpdateFromStatus();
    sFinalCycleDepth--;
}

// Collects cycles until one carries the final bit. Each cycle is stored before it is displayed,
// since the display reads the test record and not the message.
static void stateFMDTestTesting(int event, const void *record)
{
    if (takeEntry()) {
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__SHOWING_LOGGED_TEST;
        logLine("APPLOGIC_EventUpdate :: FMD Test Started");
    }
    if (event == APPLOGIC_EVENT__RX_FMDTEST_RESULTS && record) {
        FMDCycleResult cycle;
        // Works on a copy, so the values used below depend neither on the alignment of the record
        // nor on the caller's buffer.
        memcpy(&cycle, record, sizeof(cycle));
        FMDTEST_AddResults(&cycle);
        resetWatchdog();
        int cycleIndex = cycle.iCycleNumber;
        uint32_t cycleStatus = cycle.uiCycleStatus;
        int gain = cycle.iGain;
        logLine("APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=%1d Gain=%02d SB=%04X", cycleIndex, gain,
                (unsigned)cycleStatus);
        if (cycleStatus & CYCLE_STATUS__FINAL) {
            finishFMDTest(cycleIndex);
        } else {
            if (cycleIndex >= 0 && cycleIndex < FMD_TEST_CYCLES)
                MAINPANEL_DisplayFMDTestCycleResults(FMDTEST_Get(), cycleIndex);
            MAINPANEL_UpdateFromStatus();
        }
    } else if (event == APPLOGIC_EVENT__FMDTEST_TIMEOUT) {
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__STATUS_SEEN;
        showTestTimedOut();
        // The watchdog is stopped by the entry of FMDTEST_READY on the next pass.
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__FMDTEST_READY);
        logLine("APPLOGIC_EventUpdate :: FMD Test Timeout!");
        // A timed-out test asks for a repeat too but is not added to uiCompletedTests, so it does
        // not use up one of the repeats.
        gAppStatus.uiFlags |= APP_FLAG__REPEAT_REQUESTED;
    }
}

// Reached for a state value without a case in the dispatcher; recovers through RESET in the same
// pass.
static void stateError(void)
{
    if (takeEntry())
        logLine("APPLOGIC_EventUpdate :: Error State!");
    APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__RESET);
}

// Entry point for every event, and re-entered by nested calls. Disconnects and a new STATUS are
// dealt with before the dispatch, because the handlers read sState and gAppStatus and not the
// message. The result is always 0, so a caller cannot tell whether the event had an effect.
int APPLOGIC_EventUpdate(int event, const void *record)
{
    if (event == APPLOGIC_EVENT__DISCONNECTED) {
        memset(&gAppStatus.sStatus, 0, sizeof(gAppStatus.sStatus));
        // The link is gone: nothing may go on treating it as verified
        // (menus, LEDs, shutdown) until a new link check passes.
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__LINK_VERIFIED;
        FMDTEST_ClearResults();
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__ERROR);
        connectMenuState(0);
        // Set before the dispatch below, so the entry of WAITING_CONNECTION stops the watchdog and
        // clears the display in this same pass.
        APPLOGIC_SetSystemState(FMD_SYSTEM_STATE__WAITING_CONNECTION);
        debugLine("APPLOGIC_EventUpdate::APPLOGIC_EVENT__DISCONNECTED\r\n");
    }
    if (event == APPLOGIC_EVENT__COMMS_NO_DATA)
        MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__NO_DATA);
    if (event == APPLOGIC_EVENT__RX_STATUS && record) {
        // Stored before the handler runs, since ppsNotCalibrated and the serial number check use
        // the stored copy.
        memcpy(&gAppStatus.sStatus, record, sizeof(gAppStatus.sStatus));
        gAppStatus.uiFlags |= APP_FLAG__STATUS_SEEN;
        // Relies on the order of the state constants: from CHECK_SYSTEM_STATUS upward the link
        // counts as connected. Earlier states set their own status message.
        if (sState >= FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS)
            MAINPANEL_SetComsActivityLEDAndStatusMessage(COMMS_STATUS__CONNECTED);
    }
    if (event == APPLOGIC_EVENT__DISCONNECT)
        CONNECTION_DisconnectFromGauge(); // re-enters with event 2 before it returns
    // Any other event puts the idle timer back to its full 1.0 second.
    if (event != APPLOGIC_EVENT__IDLE_UPDATE)
        resetIdleTimer();

    // One handler per pass: a state set inside it is not dispatched until the next call, so its
    // entry actions may wait for the next event, at the latest an idle update.
    switch (sState) {
    case FMD_SYSTEM_STATE__RESET:
        stateReset();
        break;
    case FMD_SYSTEM_STATE__WAITING_CONNECTION:
        stateWaitingConnection(event);
        break;
    case FMD_SYSTEM_STATE__CONNECTING:
        stateConnecting(event);
        break;
    case FMD_SYSTEM_STATE__CHECKING_CONNECTION:
        stateCheckingConnection(event);
        break;
    case FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS:
        stateCheckSystemStatus(event);
        break;
    case FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING:
        stateRequiresCalibrating(event);
        break;
    case FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING:
        stateCalibrating(event);
        break;
    case FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED:
        stateSystemTestRequired(event);
        break;
    case FMD_SYSTEM_STATE__SYSTEMTEST_MONITORING:
        stateSystemTestMonitoring(event, record);
        break;
    case FMD_SYSTEM_STATE__SYSTEMTEST_TESTING:
        stateSystemTestTesting(event, record);
        break;
    case FMD_SYSTEM_STATE__SYSTEMTEST_FAILED:
        stateSystemTestFailed();
        break;
    case FMD_SYSTEM_STATE__FMDTEST_READY:
        stateFMDTestReady(event);
        break;
    case FMD_SYSTEM_STATE__FMDTEST_TESTING:
        stateFMDTestTesting(event, record);
        break;
    default:
        stateError();
        break;
    }

    // Comes after the handler, so the panel shows the state that this STATUS led to.
    if (event == APPLOGIC_EVENT__RX_STATUS) {
        MAINPANEL_UpdateFromStatus();
        if (giStatusPanelVisible)
            StatusPanel_UpdateStatusPanelControls((const StatusMessage *)record);
    }
    processDrawEvents();

    // A Start held during the final cycle's wait runs once that call is done.
    if (sStartHeld && sFinalCycleDepth == 0) {
        // Cleared before the call below, which ends in this same check and would otherwise start
        // again. Nested calls made during the final cycle find the depth above 0 and leave the
        // held Start to the outer call.
        sStartHeld = 0;
        // If the state has changed meanwhile, for example by a disconnect, the held Start is
        // dropped.
        if (sState == FMD_SYSTEM_STATE__FMDTEST_READY)
            APPLOGIC_EventUpdate(APPLOGIC_EVENT__START_FMDTEST, NULL);
    }
    return 0;
}
