/*
 * Searches the serial ports one after another for a unit that sends STATUS frames, and shows the
 * progress in a dialog. AutoDetectGauge runs the scan as a state machine: each pass of its loop
 * takes one short step and then processes events, so the dialog stays usable. A port is first
 * opened as a trial, then opened again and listened to until a frame is recognised or its time
 * runs out. The state is held in file-wide variables, so only one scan can run at a time, and the
 * getters read its outcome from them afterwards.
 */
#include "link/AutoDetectGauge.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "link/CheckSubseaDIPPanel.h"
#include "link/crc16.h"
#include "operation/AppMain.h"
#include "panels/AutoDetectGaugePanel.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

// A scan alternates between OPEN_PORT and LISTEN until a unit is found or the ports run out.
// FINISHED needs no case in autoDetectStep, because nextPort sets giDone along with it.
enum AutoDetectStep {
    AUTODETECT_STEP__START = 0,
    AUTODETECT_STEP__OPEN_PORT = 1,
    AUTODETECT_STEP__LISTEN = 2,
    AUTODETECT_STEP__FOUND = 3,
    AUTODETECT_STEP__FOUND_MISMATCH = 4,
    AUTODETECT_STEP__FINISHED = 6
};

#define RX_BUFFER_SIZE 1024
#define STATUS_FRAME_LENGTH 87
#define MISMATCH_READ_LENGTH 88

// Indexed by gauge type, so the order must match the GAUGE_TYPE constants.
static const char *const kGaugeNames[GAUGE_TYPE__COUNT] = {
    "Non",
    "Series A Diver Gauge",
    "Vehicle-MX",
    "Vehicle-8X",
    "Vehicle-FX",
    "Series E Safe Gauge",
    "Series E Six Gauge",
    "Submersible Gauge",
    "Vehicle Gauge",
    "Series B Diver Gauge",
    "Series E Four Gauge",
    "Q3-FMD System",
};

// The header of a STATUS frame: start, sync, code 0x0301, length 87.
static const uint8_t kStatusHeader[7] = {0x02, 0x55, 0x55, 0x01, 0x03, 0x57, 0x00};
// How a unit frame's header reads when the interface switch does not match the link.
static const uint8_t kMismatchStart[4] = {0x00, 0xBF, 0x55, 0x55};

// Scan state, kept after the dialog has gone for the getters.
static int giStep;
static int giComPort;
static int giBaudRate;
static int giGaugeType;
static int giMismatch;
// Tells listen() to open the port on its first call for that port.
static int giReopen;
static int giDataSeen;
static double gdDeadline;
// Ends whichever loop is running, the scan or the wait for Close; set by the scan itself and by
// the panel callbacks.
static volatile int giDone;
static int ghAutoDetectPanel;
static uint8_t gaucRxBuffer[RX_BUFFER_SIZE];
// The port this scan has open, 0 when none: only that one is ever closed.
static int giOpenPort;

const char *AUTODETECT_GaugeName(int gaugeType)
{
    if (gaugeType < 0 || gaugeType >= GAUGE_TYPE__COUNT)
        return "";
    return kGaugeNames[gaugeType];
}

static void appendLog(const char *text)
{
    UI_SetCtrlValString(ghAutoDetectPanel, AUTODETECTPANEL_TEXTBOX_LOG, text);
}

static int openPort(void)
{
    char name[16];
    snprintf(name, sizeof(name), "COM%d", giComPort);
    int status = RS232_OpenComConfig(giComPort, name, giBaudRate, RS232_PARITY_NONE, 8, 1, RX_BUFFER_SIZE, 512);
    if (status == RS232_OK)
        giOpenPort = giComPort;
    return status;
}

static void closePort(void)
{
    if (giOpenPort > 0) {
        RS232_CloseCom(giOpenPort);
        giOpenPort = 0;
    }
}

// Gives up the current port. Past the last one it ends the scan with no gauge type.
static void nextPort(void)
{
    closePort();
    giComPort++;
    if (giComPort < AUTODETECT_LAST_PORT + 1) {
        giStep = AUTODETECT_STEP__OPEN_PORT;
        giBaudRate = AUTODETECT_BAUD_RATE;
        return;
    }
    appendLog("\rNo COM Port Found");
    giStep = AUTODETECT_STEP__FINISHED;
    giGaugeType = GAUGE_TYPE__NONE;
    giDone = 1;
}

// The checksum runs over all 87 bytes, including the stored CRC, and comes to 0 for an intact
// frame. The length test comes first so that no stale buffer bytes are compared.
static int isStatusFrame(const uint8_t *bytes, int count)
{
    return count >= STATUS_FRAME_LENGTH && memcmp(bytes, kStatusHeader, sizeof(kStatusHeader)) == 0 &&
           CRC_ComputeCRC16Checksum(bytes, STATUS_FRAME_LENGTH) == 0;
}

// Needs exactly 88 bytes; a read of 87 or 89 with the same start does not match.
static int isMismatchPattern(const uint8_t *bytes, int count)
{
    return count == MISMATCH_READ_LENGTH && memcmp(bytes, kMismatchStart, sizeof(kMismatchStart)) == 0;
}

// Called once per pass and never waits: it reads at most once and otherwise leaves the step
// unchanged for the next pass.
static void listen(void)
{
    if (giReopen) {
        giReopen = 0;
        if (openPort() != RS232_OK) {
            nextPort();
            return;
        }
        gdDeadline = UTIL_Timer() + AUTODETECT_LISTEN_S;
        // Drops what is already queued, so that only bytes arriving from now on are judged.
        RS232_FlushInQ(giComPort);
        return;
    }
    int waiting = RS232_GetInQLen(giComPort);
    if (waiting < 0) {
        nextPort();
        return;
    }
    // Shorter input stays queued until a whole frame's worth is there. The header is compared at
    // the first byte read, so a frame further into the data is not recognised.
    if (waiting >= STATUS_FRAME_LENGTH) {
        if (!giDataSeen) {
            appendLog("RXD - ");
            giDataSeen = 1;
        }
        // Keeps the read within the buffer: 1,024 waiting bytes are read whole, 2,000 are cut to
        // 1,023.
        int count = waiting <= RX_BUFFER_SIZE ? waiting : RX_BUFFER_SIZE - 1;
        int got = RS232_ComRd(giComPort, gaucRxBuffer, count);
        if (got < STATUS_FRAME_LENGTH) {
            nextPort();
            return;
        }
        if (isStatusFrame(gaucRxBuffer, got)) {
            giGaugeType = GAUGE_TYPE__FMD_SYSTEM;
            giStep = AUTODETECT_STEP__FOUND;
            closePort();
            return;
        }
        if (isMismatchPattern(gaucRxBuffer, got)) {
            giGaugeType = GAUGE_TYPE__FMD_SYSTEM;
            giMismatch = 1;
            giStep = AUTODETECT_STEP__FOUND_MISMATCH;
            closePort();
            return;
        }
        // A port that keeps streaming other data must not hold the scan.
        if (UTIL_Timer() > gdDeadline) {
            appendLog("Data Error.");
            nextPort();
        }
        return;
    }
    if (UTIL_Timer() > gdDeadline) {
        // giDataSeen is set only once 87 bytes were waiting together, so a port that sent 20 is
        // logged like one that sent none.
        appendLog(giDataSeen ? "Data Error." : "Slient.");
        nextPort();
    }
}

static void autoDetectStep(void)
{
    char line[160];
    switch (giStep) {
    case AUTODETECT_STEP__START:
        memset(gaucRxBuffer, 0, sizeof(gaucRxBuffer));
        UI_ResetTextBox(ghAutoDetectPanel, AUTODETECTPANEL_TEXTBOX_LOG, "Looking for FMD System..");
        UI_SetCtrlValDouble(ghAutoDetectPanel, AUTODETECTPANEL_PROGRESS, 0.0);
        giComPort = AUTODETECT_FIRST_PORT;
        giBaudRate = AUTODETECT_BAUD_RATE;
        giGaugeType = GAUGE_TYPE__NONE;
        giMismatch = 0;
        giReopen = 1;
        giStep = AUTODETECT_STEP__OPEN_PORT;
        break;
    case AUTODETECT_STEP__OPEN_PORT: {
        UI_SetCtrlValDouble(ghAutoDetectPanel, AUTODETECTPANEL_PROGRESS, (double)(giComPort - 2));
        int status = openPort();
        if (status == RS232_OK) {
            snprintf(line, sizeof(line), "\rCOM%d: Listening - ", giComPort);
            appendLog(line);
            gdDeadline = UTIL_Timer() + AUTODETECT_LISTEN_S;
            giStep = AUTODETECT_STEP__LISTEN;
            // The trial open ends here. listen() opens the port again and sets a new deadline,
            // which replaces the one above.
            closePort();
            giReopen = 1;
            giDataSeen = 0;
        } else {
            // Absent ports are passed over without a word.
            if (status != RS232_ERR_NO_SUCH_PORT) {
                snprintf(line, sizeof(line), "\rCOM%d: Error - %s", giComPort, RS232_GetRS232ErrorString(status));
                appendLog(line);
            }
            nextPort();
        }
        break;
    }
    case AUTODETECT_STEP__LISTEN:
        listen();
        break;
    case AUTODETECT_STEP__FOUND:
    case AUTODETECT_STEP__FOUND_MISMATCH:
        appendLog(AUTODETECT_GaugeName(giGaugeType));
        // The step stays as it is, because AutoDetectGauge reads it after the loop to choose
        // between the pause and the switch panel.
        giDone = 1;
        break;
    default:
        break;
    }
}

// Processes events for a while so that the found unit's line can be read.
static void pause(double seconds)
{
    double until = UTIL_Timer() + seconds;
    while (UTIL_Timer() < until) {
        UI_ProcessSystemEvents();
        UTIL_Delay(0.01);
    }
}

// Blocks until the dialog is finished and returns 0 in every case; the outcome comes from the
// getters. If the dialog cannot be shown, they still hold the previous scan's values.
int AutoDetectGauge(void)
{
    // The loops below process events, so this can be called again while a scan is running.
    if (ghAutoDetectPanel > 0)
        return 0;
    int panel = UI_LoadPanel(ghMainPanel > 0 ? ghMainPanel : 0, AUTODETECTGAUGEPANEL_FILE, AUTODETECTPANEL);
    if (panel <= 0)
        return 0;
    if (UI_DisplayPanel(panel) != UI_OK) {
        UI_DiscardPanel(panel);
        return 0;
    }
    ghAutoDetectPanel = panel;

    giStep = AUTODETECT_STEP__START;
    giDone = 0;
    while (!giDone) {
        autoDetectStep();
        UI_ProcessSystemEvents();
        UTIL_Delay(0.01);
    }
    // Ended by the operator while listening: the port goes back at once.
    closePort();

    if (giStep == AUTODETECT_STEP__FOUND)
        pause(AUTODETECT_RESULT_PAUSE_S);
    else if (giStep == AUTODETECT_STEP__FOUND_MISMATCH)
        CheckSubseaDIPPanel_LoadPanel();

    if (giGaugeType == GAUGE_TYPE__NONE) {
        UI_SetCtrlAttributeInt(panel, AUTODETECTPANEL_BUTTON_CLOSE, UI_ATTR_DIMMED, 0);
        UI_SetCtrlAttributeInt(panel, AUTODETECTPANEL_BUTTON_STOP, UI_ATTR_DIMMED, 1);
        // Still 1 from the end of the scan, so it must be cleared before it can serve the wait for
        // Close. A scan stopped by the operator comes through here too.
        giDone = 0;
        UI_RunLocalLoop(&giDone, 0.01);
    }
    UI_DiscardPanel(panel);
    ghAutoDetectPanel = 0;
    return 0;
}

int AutoDetectGauge_GetGaugeType(void)
{
    return giGaugeType;
}

// After a scan that found nothing this is one past the last port, so check the gauge type first.
int AutoDetectGauge_GetComPort(void)
{
    return giComPort;
}

int AutoDetectGauge_GetBaudRate(void)
{
    return giBaudRate;
}

// Set to 1 together with a found gauge type, so a type alone does not mean that the link works.
int AutoDetectGauge_GetConnectionError(void)
{
    return giMismatch;
}

int AutoDetectGauge_GetPanelHandle(void)
{
    return ghAutoDetectPanel;
}

// Only raises the flag; AutoDetectGauge discards the panel itself once its loops have ended.
int cbAutoDetectPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbAutoDetectPanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event == UI_EVENT_COMMIT &&
        (control == AUTODETECTPANEL_BUTTON_CLOSE || control == AUTODETECTPANEL_BUTTON_STOP))
        giDone = 1;
    return 0;
}
