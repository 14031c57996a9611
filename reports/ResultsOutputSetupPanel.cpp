/*
 * Moves one settings block between the stored settings, a static working copy and the controls of
 * a set-up window. Loading fills the working copy and then the screen; OK takes the screen back
 * through the working copy into the stored block. A sample send reads the screen into a temporary
 * copy, so typed values reach the output without touching the other two. The panel handle decides
 * whether the window counts as open, and a flag remembers that the running output may differ from
 * the stored settings.
 */
#include "reports/ResultsOutputSetupPanel.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/ResultsOutputUI.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "reports/ResultsOutput.h"
#include "surveys/MyStringUtils.h"

// 0 means closed. Both callbacks compare their panel with this handle, so clearing it also
// switches off their handling.
static int ghResultsOutputSetupPanel;
// Filled from the stored settings at each load. After a close it keeps whatever the last window
// left.
static ResultsOutputSettings sWorking;
// A sample send restarted the output with values that were never stored.
static int sSampleRestarted;

// Controls that mean nothing while the output is disabled.
static const int kDimmedWhenDisabled[] = {
    RESULTSOUTPUTSETUP_NUMERIC_COMPORT,         RESULTSOUTPUTSETUP_BUTTON_TEST_PORT,
    RESULTSOUTPUTSETUP_TEXT_PORT_RESULT,        RESULTSOUTPUTSETUP_RING_BAUD_RATE,
    RESULTSOUTPUTSETUP_CHECK_CTS,               RESULTSOUTPUTSETUP_NUMERIC_START_CHAR,
    RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR,       RESULTSOUTPUTSETUP_NUMERIC_TERMINATOR,
    RESULTSOUTPUTSETUP_CHECK_RESET_LINE,        RESULTSOUTPUTSETUP_CHECK_LOCATION,
    RESULTSOUTPUTSETUP_CHECK_ID,                RESULTSOUTPUTSETUP_CHECK_MEMBER_SIZE,
    RESULTSOUTPUTSETUP_CHECK_MEMBER_TYPE,       RESULTSOUTPUTSETUP_CHECK_POSITION,
    RESULTSOUTPUTSETUP_CHECK_RESULT,            RESULTSOUTPUTSETUP_CHECK_FLOODED_POSITION,
    RESULTSOUTPUTSETUP_CHECK_DATE_TIME,         RESULTSOUTPUTSETUP_CHECK_SURFACE_CONDITION,
    RESULTSOUTPUTSETUP_CHECK_SURFACE_PREP,      RESULTSOUTPUTSETUP_CHECK_SERIAL_NUMBER,
    RESULTSOUTPUTSETUP_BUTTON_SEND_SAMPLE,      RESULTSOUTPUTSETUP_FRAME_FIELDS,
    RESULTSOUTPUTSETUP_FRAME_RESET,             RESULTSOUTPUTSETUP_NUMERIC_RESET_DELAY,
    RESULTSOUTPUTSETUP_FRAME_PORT,              RESULTSOUTPUTSETUP_FRAME_CHARACTERS,
};

// The field switches, control by control.
// Offsets, not member pointers: the block is packed, its fields unaligned.
namespace {
struct SwitchControl {
    int control;
    size_t offset;
};
} // namespace

// UpdatePanel and readControls both walk this table, so a row added here is shown and read back
// with no change there; dimming needs its own entry in kDimmedWhenDisabled. The fields named must
// be 32 bits wide, because the helpers below copy four bytes.
static const SwitchControl kSwitches[] = {
    {RESULTSOUTPUTSETUP_CHECK_RESET_LINE, offsetof(ResultsOutputSettings, iResetLine)},
    {RESULTSOUTPUTSETUP_CHECK_LOCATION, offsetof(ResultsOutputSettings, iLocationSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_ID, offsetof(ResultsOutputSettings, iIDSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_MEMBER_SIZE, offsetof(ResultsOutputSettings, iMemberSizeSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_MEMBER_TYPE, offsetof(ResultsOutputSettings, iMemberTypeSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_POSITION, offsetof(ResultsOutputSettings, iPositionSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_RESULT, offsetof(ResultsOutputSettings, iResultSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_FLOODED_POSITION, offsetof(ResultsOutputSettings, iFloodedPositionSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_DATE_TIME, offsetof(ResultsOutputSettings, iDateTimeSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_SURFACE_CONDITION, offsetof(ResultsOutputSettings, iSurfaceConditionSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_SURFACE_PREP, offsetof(ResultsOutputSettings, iSurfacePrepSwitch)},
    {RESULTSOUTPUTSETUP_CHECK_SERIAL_NUMBER, offsetof(ResultsOutputSettings, iSerialNumberSwitch)},
};

static int32_t switchValue(const ResultsOutputSettings &s, const SwitchControl &sw)
{
    int32_t value;
    // memcpy works at any alignment; reading through an int32_t pointer into the packed block
    // would be undefined.
    std::memcpy(&value, (const char *)&s + sw.offset, sizeof(value));
    return value;
}

static void setSwitch(ResultsOutputSettings *s, const SwitchControl &sw, int32_t value)
{
    std::memcpy((char *)s + sw.offset, &value, sizeof(value));
}

static void showDimming(int panel, int enabled)
{
    // The attribute is the opposite of enabled. The enable box, OK, Cancel and Defaults are not in
    // the list, so a disabled output can still be switched on or stored.
    for (int control : kDimmedWhenDisabled)
        UI_SetCtrlAttributeInt(panel, control, UI_ATTR_DIMMED, enabled ? 0 : 1);
}

void ResultsOutputSetup_UpdatePanel(void)
{
    int panel = ghResultsOutputSetupPanel;
    if (panel <= 0)
        return;
    const ResultsOutputSettings &s = sWorking;
    // From here on the working copy replaces what is on screen, edits not yet read included. That
    // suits loading and Defaults; the enable box calls showDimming alone instead.
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_CHECK_ENABLED, s.iEnabled != 0);
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_COMPORT, s.iComPort);
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_RING_BAUD_RATE, s.iBaudRate);
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_CHECK_CTS, s.iCTSHandshake != 0);
    // The cast keeps codes above 127 positive where char is signed: 0xFE would otherwise arrive as
    // -2 instead of 254.
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_START_CHAR, (unsigned char)s.cStartChar);
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR, (unsigned char)s.cSeparator);
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_TERMINATOR, (unsigned char)s.cTerminator);
    for (const SwitchControl &sw : kSwitches)
        UI_SetCtrlValInt(panel, sw.control, switchValue(s, sw) != 0);
    UI_SetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_RESET_DELAY, s.iResetDelay);
    showDimming(panel, s.iEnabled != 0);
}

// Every control into s; a control that cannot be read leaves its field.
static void readControls(int panel, ResultsOutputSettings *s)
{
    // One variable serves all the reads, so each store must stay behind its own UI_OK test, or a
    // failed read would put the previous control's value into the field.
    int value = 0;
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_CHECK_ENABLED, &value) == UI_OK)
        s->iEnabled = value;
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_COMPORT, &value) == UI_OK)
        s->iComPort = value;
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_RING_BAUD_RATE, &value) == UI_OK)
        s->iBaudRate = value;
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_CHECK_CTS, &value) == UI_OK)
        s->iCTSHandshake = value & 1;
    // Inverse of the unsigned char cast in UpdatePanel: 254 on screen becomes the byte 0xFE again.
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_START_CHAR, &value) == UI_OK)
        s->cStartChar = (char)(value & 0xFF);
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR, &value) == UI_OK)
        s->cSeparator = (char)(value & 0xFF);
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_TERMINATOR, &value) == UI_OK)
        s->cTerminator = (char)(value & 0xFF);
    for (const SwitchControl &sw : kSwitches)
        if (UI_GetCtrlValInt(panel, sw.control, &value) == UI_OK)
            setSwitch(s, sw, value);
    if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_RESET_DELAY, &value) == UI_OK)
        s->iResetDelay = value;
}

// Stops the output and starts it again from settings when they enable it.
static void restartOutput(const ResultsOutputSettings *settings)
{
    // Runs whatever the new settings say, so disabled settings simply leave the output stopped.
    RESULTSOUTPUT_Shutdown();
    if (settings->iEnabled != 0)
        RESULTSOUTPUT_Initialise(settings);
}

void ResultsOutputSetup_LoadPanel(void)
{
    if (ghResultsOutputSetupPanel > 0)
        return;
    int panel = UI_LoadPanel(ghMainPanel > 0 ? ghMainPanel : 0, RESULTSOUTPUTUI_FILE, RESULTSOUTPUTSETUP_PANEL);
    if (panel <= 0)
        return;
    // Set before the update below, which returns at once while the handle is 0.
    ghResultsOutputSetupPanel = panel;
    sSampleRestarted = 0;
    sWorking = gAppSettings.ResultsOutput;
    ResultsOutputSetup_UpdatePanel();
    // A panel that loaded but cannot be shown is discarded and its handle cleared, so a later call
    // can try again.
    if (UI_DisplayPanel(panel) != UI_OK)
        ResultsOutputSetup_ClosePanel();
}

void ResultsOutputSetup_ClosePanel(void)
{
    int panel = ghResultsOutputSetupPanel;
    // Cleared before the restart and the discard, so an event arriving meanwhile no longer
    // matches; the local variable still names the panel to discard.
    ghResultsOutputSetupPanel = 0;
    // A sample ran the output with values that were not kept: back to the stored ones.
    if (sSampleRestarted) {
        sSampleRestarted = 0;
        restartOutput(&gAppSettings.ResultsOutput);
    }
    if (panel > 0) {
        UI_HidePanel(panel);
        UI_DiscardPanel(panel);
    }
}

int ResultsOutputSetup_GetPanelHandle(void)
{
    return ghResultsOutputSetupPanel;
}

const ResultsOutputSettings *ResultsOutputSetup_GetWorkingCopy(void)
{
    // Points at the live static, not at a snapshot: later edits show through it.
    return ghResultsOutputSetupPanel > 0 ? &sWorking : nullptr;
}

int ResultsOutputSetup_TestComPort(int port, char *text, size_t size)
{
    if (text == nullptr || size == 0)
        return 1;
    if (port <= 0) {
        std::snprintf(text, size, "%s", "Invalid Port Number");
        return 1;
    }
    // The rate comes from the working copy, not from the ring on screen. Zero or a negative rate
    // falls back to the default.
    long baudRate = sWorking.iBaudRate > 0 ? sWorking.iBaudRate : RESULTSOUTPUT_DEFAULT_BAUD_RATE;
    if (RS232_OpenComConfig(port, "", baudRate, RS232_PARITY_NONE, 8, 1, 0, -1) >= 0) {
        std::snprintf(text, size, "COM%d Opened Ok", port);
        RS232_CloseCom(port);
        return 0;
    }
    std::snprintf(text, size, "%s", RS232_GetRS232ErrorString(RS232_ReturnRS232Err()));
    return 1;
}

// The sample test: a flooded horizontal member, measured now.
static void makeSampleTest(FMDTestRecord *test)
{
    std::memset(test, 0, sizeof(*test));
    STRING_CopyText(test->acLocation, sizeof(test->acLocation), "LOC001");
    STRING_CopyText(test->acID, sizeof(test->acID), "ID1234");
    STRING_CopyText(test->acPosition, sizeof(test->acPosition), "200mm");
    test->iMemberType = MEMBER_TYPE__HORIZONTAL;
    test->iResult = FMD_RESULT__FLOODED;
    test->iSurfaceCondition = SURFACE_CONDITION__GOOD;
    test->uiSurfacePreparation = SURFACE_PREP__HAMMERING;
    test->uiMemberSize = 450;
    test->uiFloodedPosition = 455;
    test->uiFlags = 0;
    // Read once, so the raw time and the broken-down local time describe the same second.
    time_t now = std::time(nullptr);
    test->uiTestTime = (uint32_t)now;
    FMDTEST_BrokenDownLocalTime(now, &test->sLocalTime);
}

static void sendSample(int panel)
{
    if (sWorking.iEnabled == 0)
        return;
    // The sample shows what the dialog holds now, stored or not.
    ResultsOutputSettings sample = sWorking;
    // Reads into the local copy, so sending a sample leaves the working copy as it was.
    readControls(panel, &sample);
    // readControls may have overwritten this field. The working copy's value, found nonzero above,
    // is put back, so restartOutput takes the branch that starts the output.
    sample.iEnabled = sWorking.iEnabled;
    // Set before the restart, so closing the window brings back the stored settings whatever
    // becomes of the sample.
    sSampleRestarted = 1;
    restartOutput(&sample);
    FMDTestRecord test;
    makeSampleTest(&test);
    RESULTSOUTPUT_SendFMDTestResults(&test);
}

static void accept(int panel)
{
    // The screen has to be read while the panel still exists, and the stored block replaced before
    // it is saved.
    readControls(panel, &sWorking);
    gAppSettings.ResultsOutput = sWorking;
    APPSETTINGS_SaveApplicationSettings();
    // The output is about to get the stored values, so ClosePanel must not restart it a second
    // time.
    sSampleRestarted = 0;
    restartOutput(&sWorking);
    ResultsOutputSetup_ClosePanel();
}

int cbResultsOutputControlCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2)
{
    // Once OK or Cancel has closed the window the handle is 0, and late events for the old panel
    // stop here.
    if (event != UI_EVENT_COMMIT || panel != ghResultsOutputSetupPanel)
        return 0;
    int value = 0;
    switch (control) {
    case RESULTSOUTPUTSETUP_CHECK_ENABLED:
        // Only the dimming follows: what was typed elsewhere stays on screen.
        if (UI_GetCtrlValInt(panel, control, &value) == UI_OK) {
            sWorking.iEnabled = value & 1;
            showDimming(panel, sWorking.iEnabled);
        }
        break;
    case RESULTSOUTPUTSETUP_BUTTON_TEST_PORT:
        if (UI_GetCtrlValInt(panel, RESULTSOUTPUTSETUP_NUMERIC_COMPORT, &value) == UI_OK) {
            char text[128];
            ResultsOutputSetup_TestComPort(value, text, sizeof(text));
            UI_SetCtrlValString(panel, RESULTSOUTPUTSETUP_TEXT_PORT_RESULT, text);
        }
        break;
    case RESULTSOUTPUTSETUP_BUTTON_SEND_SAMPLE:
        sendSample(panel);
        break;
    case RESULTSOUTPUTSETUP_BUTTON_OK:
        accept(panel);
        break;
    case RESULTSOUTPUTSETUP_BUTTON_CANCEL:
        ResultsOutputSetup_ClosePanel();
        break;
    case RESULTSOUTPUTSETUP_BUTTON_DEFAULTS:
        // An answer other than 1 changes nothing. The defaults go into the working copy only, so
        // Cancel can still drop them.
        if (UI_ConfirmPopup(TEXT_GetAppName(), "Set default values?") == 1) {
            RESULTSOUTPUT_SetDefaults(&sWorking);
            ResultsOutputSetup_UpdatePanel();
        }
        break;
    default:
        break;
    }
    return 0;
}

int cbResultsOutputPanelCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    // The close box acts as Cancel does, including the restart after a sample.
    if (event == UI_EVENT_CLOSE && panel == ghResultsOutputSetupPanel)
        ResultsOutputSetup_ClosePanel();
    return 0;
}
