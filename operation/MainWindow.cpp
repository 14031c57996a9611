/*
 * Shows the instrument's status, FMD test results and system test results in the main window's
 * controls. What it shows comes from shared state: gAppStatus, gAppSettings and the current
 * records of the test and survey modules. MAINPANEL_UpdateFromStatus is the common refresh for
 * LEDs, status line, dimming and buttons, so a dimming set elsewhere lasts until its next call.
 * FMD results are built up one cycle at a time by MAINPANEL_DisplayFMDTestCycleResults, which
 * appends text, so the result area has to be cleared before another test is shown.
 */
#include "operation/MainWindow.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "operation/AScanGraphs.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "surveys/MyStringUtils.h"
#include "surveys/Surveys.h"
#include "platform/lists/List.h"

// Also sizes the buffer of the system status line. The title itself is composed in 64 bytes more
// and then cut.
#define TITLE_SIZE 255
#define MEMBER_LINE_SIZE 100
#define CYCLE_BLOCK_SIZE 255
#define MEMBER_DETAILS_SIZE 2048
#define SYSTEM_TEST_TEXT_SIZE 512
#define TIME_TEXT_SIZE 64

static const char *const kSystemTestNotDone = "System Test Not Done";
static const char *const kSystemTestStarted = "System Test Started..";

// ---- small helpers over the panel -------------------------------------------------

static void setLed(int control, int on, int onColour)
{
    // The colour is written only when the LED is lit, so callers that switch one off pass 0 for
    // it.
    if (on)
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_ON_COLOR, onColour);
    UI_SetCtrlValInt(ghMainPanel, control, on ? 1 : 0);
}

// Text boxes: setting appends, resetting replaces; one-line displays replace.
static void replaceText(int control, const char *text)
{
    UI_ResetTextBox(ghMainPanel, control, text);
}

static void appendText(int control, const char *text)
{
    UI_SetCtrlValString(ghMainPanel, control, text);
}

// Makes the same toolkit call as appendText; the kind of control decides the effect. A text box
// passed here would gain text instead of having it replaced.
static void setLine(int control, const char *text)
{
    UI_SetCtrlValString(ghMainPanel, control, text);
}

static void setDimmed(int control, int dimmed)
{
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_DIMMED, dimmed ? 1 : 0);
}

static void setVisible(int control, int visible)
{
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_VISIBLE, visible ? 1 : 0);
}

// The length of a fixed-width text field: up to its first zero byte, never
// past its width (a field read from a file may lack the terminator).
static int fieldLength(const char *field, size_t width)
{
    // "A12" in a field of 8 gives 3, and 8 non-zero bytes give 8. Callers pass the result as the
    // precision of %.*s, which then reads no further.
    size_t n = 0;
    while (n < width && field[n] != '\0')
        n++;
    return (int)n;
}

// Appends formatted text to buf (size bytes); the result is always terminated.
static void appendf(char *buf, size_t size, const char *format, ...) APPLOG_PRINTF_FORMAT(3, 4);
static void appendf(char *buf, size_t size, const char *format, ...)
{
    size_t used = strlen(buf);
    // With no room beyond the terminator nothing is added. Otherwise vsnprintf gets the space that
    // is left, terminator included, and cuts what does not fit without telling the caller.
    if (used + 1 >= size)
        return;
    va_list args;
    va_start(args, format);
    vsnprintf(buf + used, size - used, format, args);
    va_end(args);
}

// A broken-down time from a record, with every field kept in its range so
// that formatting never indexes past the month and day names.
static struct tm tmFromFields(const PackedTimeFields *fields)
{
    struct tm t;
    memset(&t, 0, sizeof t);
    int32_t sec = fields->iSec, min = fields->iMin, hour = fields->iHour;
    int32_t mday = fields->iMDay, mon = fields->iMon, year = fields->iYear;
    int32_t wday = fields->iWDay, yday = fields->iYDay, isdst = fields->iIsDst;
    // A field out of range falls back to its lowest valid value: hour 99 becomes 0, and day 0
    // becomes 1 because tm_mday counts from 1. Second 60 is let through, as struct tm allows it
    // for a leap second.
    t.tm_sec = (sec >= 0 && sec <= 60) ? sec : 0;
    t.tm_min = (min >= 0 && min <= 59) ? min : 0;
    t.tm_hour = (hour >= 0 && hour <= 23) ? hour : 0;
    t.tm_mday = (mday >= 1 && mday <= 31) ? mday : 1;
    t.tm_mon = (mon >= 0 && mon <= 11) ? mon : 0;
    // tm_year counts from 1900, so the limit of 8099 is the year 9999, the last with four digits.
    t.tm_year = (year >= 0 && year <= 8099) ? year : 0;
    t.tm_wday = (wday >= 0 && wday <= 6) ? wday : 0;
    t.tm_yday = (yday >= 0 && yday <= 365) ? yday : 0;
    t.tm_isdst = isdst > 0 ? 1 : (isdst < 0 ? -1 : 0);
    return t;
}

// A stored 32-bit time value as local time text; "" when it cannot be converted.
static void formatStoredTime(uint32_t stored, const char *format, char *out, size_t size)
{
    // Emptied first, so that the early returns below leave a terminated string.
    out[0] = '\0';
    time_t t = (time_t)stored;
    struct tm local;
#ifdef _WIN32
    if (localtime_s(&local, &t) != 0)
        return;
#else
    if (!localtime_r(&t, &local))
        return;
#endif
    // On a 0 result strftime leaves the contents of the buffer undefined, so it is emptied again.
    if (strftime(out, size, format, &local) == 0)
        out[0] = '\0';
}

// Lengths are held in mm and converted only for display: at 25.4 mm to the inch, 508 becomes 20.
// With inch 0 the value passes unchanged.
static double mmToDisplay(double mm, int inch)
{
    return inch ? mm / (double)APPSETTINGS_MM_PER_INCH : mm;
}

static int surveyType(void)
{
    return SURVEYS_GetSurveyType();
}

// ---- start checks ----------------------------------------------------------------


void MAINPANEL_StartFMDTest(void)
{
    // The checks run in order, and the first that fails ends the attempt. The start event is
    // therefore raised only when the instrument is not busy and the probe is both connected and in
    // contact.
    const char *title = apcTEXT_StartTestMessages[0];
    // Only a free survey asks for member details here; for work packages
    // MAINPANEL_UpdateFMDTestSettings takes them from the planned test.
    if (surveyType() == SURVEY_TYPE__FREE && !(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET)) {
        UI_MessagePopup(title, apcTEXT_StartTestMessages[1]);
        if (TestSetupPanel_LoadPanel() == 0) {
            MAINPANEL_ClearAllTestResultsAndAScanControls();
            MAINPANEL_UpdateFMDTestSettings();
        }
        // The flag decides, not the dialog's result: a free survey still without member details is
        // not tested.
        if (!(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET))
            return;
    }
    // The flags are read after the dialog has closed, so they show the instrument as it is now and
    // not as it was at the click.
    const StatusMessage *status = &gAppStatus.sStatus;
    if (RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__BUSY)) {
        UI_MessagePopup(title, apcTEXT_StartTestMessages[2]);
        return;
    }
    if (!RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PROBE_CONNECTED)) {
        UI_MessagePopup(title, apcTEXT_StartTestMessages[3]);
        return;
    }
    if (!RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PROBE_CONTACT)) {
        UI_MessagePopup(title, apcTEXT_StartTestMessages[4]);
        return;
    }
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__START_FMDTEST, NULL);
}

// ---- result area -----------------------------------------------------------------

void MAINPANEL_ClearAllTestResultsAndAScanControls(void)
{
    setLed(MAINPANEL_LED_RESULT, 0, 0);
    replaceText(MAINPANEL_TEXTBOX_RESULT, "");
    replaceText(MAINPANEL_TEXTBOX_CYCLES, "");
    replaceText(MAINPANEL_TEXTBOX_MEMBER_DETAILS, "");
    // Hidden as well as emptied; MAINPANEL_DisplayFMDTestCycleResults makes the box visible again
    // for a logged test.
    setVisible(MAINPANEL_TEXTBOX_MEMBER_DETAILS, 0);
    // Both buttons stay dimmed until MAINPANEL_UpdateFromStatus next decides from the current test
    // record.
    setDimmed(MAINPANEL_BUTTON_LOG_TEST, 1);
    setDimmed(MAINPANEL_BUTTON_OVERRIDE, 1);
    ASCANGRAPH_DeleteAllAScanPlots(1);
    // Paints the cleared controls now, without waiting for the event loop to get back to them.
    UI_ProcessDrawEvents();
}

void MAINPANEL_UpdateFMDTestSettings(void)
{
    int type = surveyType();
    // In a work package the planned test at the insert cursor replaces the diameter and type held
    // in the settings. With other survey types the settings stay as they are.
    if (type == SURVEY_TYPE__WORKPACKAGE_FIXED || type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE) {
        // A cursor that names no test leaves the member details as they are.
        const int *cursor = SURVEYS_InsertCursor_Get();
        int list = SURVEYS_GetTestList();
        // List positions count from 1: in a list of 5 the cursors 1 to 5 are accepted, 0 and 6 are
        // not.
        if (cursor && list && *cursor >= 1 && *cursor <= (int)LIST_NumItems(list)) {
            // Static keeps a record holding the A-scans of several cycles off the stack. It is
            // zeroed because it survives between calls, so data from an earlier read cannot pass
            // the size check below.
            static FMDTestRecord planned;
            memset(&planned, 0, sizeof planned);
            if (LIST_GetItem(list, &planned, *cursor) == 0 && planned.iSize == FMD_TEST_RECORD_SIZE) {
                gAppSettings.iMemberDiameter = (int32_t)planned.uiMemberSize;
                gAppSettings.iMemberType = planned.iMemberType;
                gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
            }
        }
    }

    int inch = APPSETTINGS_GetUnitsInch() ? 1 : 0;
    char line[MEMBER_LINE_SIZE];
    // A trailing question mark shows that the member details have not been set: a 400 mm member
    // reads "400 mm", its type, then " ?".
    snprintf(line, sizeof line, "%3.0f %s %s%s", APPSETTINGS_GetMemberDiameterdbl(inch), inch ? "in" : "mm",
             TEXT_LOOKUP(apcTEXT_MemberType, gAppSettings.iMemberType),
             (gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET) ? "" : " ?");
    setLine(MAINPANEL_STRING_MEMBER_SETTINGS, line);
    ASCANGRAPH_UpdateXAxisRange();
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
}

// ---- status display --------------------------------------------------------------

static const char *systemStatusText(int state, char *buf, size_t size);

int MAINPANEL_GetSystemStatusText(int state, char *out, size_t size)
{
    // A return of 0 leaves out unchanged. This lets the caller tell a state without a line of its
    // own from the reset state, which returns 1 with an empty text.
    if (!out || size == 0)
        return 0;
    char buf[TITLE_SIZE];
    const char *text = systemStatusText(state, buf, sizeof buf);
    if (!text)
        return 0;
    snprintf(out, size, "%s", text);
    return 1;
}

// The system status line for a state; null leaves the line as it is.
static const char *systemStatusText(int state, char *buf, size_t size)
{
    // The result points to a literal, to the message table or into buf, so it must not be used
    // after buf is gone. The reset state clears the line with an empty text, while a state without
    // a case, such as FMDTEST_TESTING, gives null.
    switch (state) {
    case FMD_SYSTEM_STATE__RESET:
        return "";
    case FMD_SYSTEM_STATE__WAITING_CONNECTION:
        return apcTEXT_SystemStatusMessages[0];
    case FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING:
        return apcTEXT_SystemStatusMessages[1];
    case FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING:
        return apcTEXT_SystemStatusMessages[2];
    case FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED:
        return apcTEXT_SystemStatusMessages[3];
    case FMD_SYSTEM_STATE__SYSTEMTEST_TESTING:
        return apcTEXT_SystemStatusMessages[4];
    case FMD_SYSTEM_STATE__SYSTEMTEST_FAILED:
        return apcTEXT_SystemStatusMessages[6];
    case FMD_SYSTEM_STATE__FMDTEST_READY: {
        uint32_t done = 0;
        SYSTEMTEST_GetSystemTestTime(&done);
        // A time of 0 stands for no system test. A time that cannot be converted leaves just the
        // message and a blank.
        if (done == 0)
            return kSystemTestNotDone;
        char when[TIME_TEXT_SIZE];
        formatStoredTime(done, "%d-%b-%y %I:%M %p", when, sizeof when);
        snprintf(buf, size, "%s %s", apcTEXT_SystemStatusMessages[5], when);
        return buf;
    }
    default:
        return NULL;
    }
}

int MAINPANEL_IsResultAreaDimmed(int state)
{
    int dimmed;
    // Greys the graph and result boxes in states that have no result to show. While waiting for a
    // connection they stay readable if the current test is a logged one being viewed, and with a
    // system test required they stay readable in demo mode.
    switch (state) {
    case FMD_SYSTEM_STATE__CHECK_SYSTEM_STATUS:
    case FMD_SYSTEM_STATE__SYSTEMTEST_TESTING:
    case FMD_SYSTEM_STATE__FMDTEST_READY:
    case FMD_SYSTEM_STATE__FMDTEST_TESTING:
        dimmed = 0;
        break;
    case FMD_SYSTEM_STATE__WAITING_CONNECTION:
        dimmed = (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__VIEWING_LOGGED) ? 0 : 1;
        break;
    case FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED:
        dimmed = giDemoModeSystem ? 0 : 1;
        break;
    default:
        dimmed = 1;
        break;
    }
    // Comes after the switch because it overrides it: a logged test on display stays readable even
    // in a state such as SYSTEMTEST_FAILED.
    if (gAppStatus.uiFlags & APP_FLAG__SHOWING_LOGGED_TEST)
        dimmed = 0;
    return dimmed;
}

void MAINPANEL_UpdateFromStatus(void)
{
    const StatusMessage *status = &gAppStatus.sStatus;
    // The LEDs below are lit only while the link is verified, since the last status received may
    // still have its flags set after the link is lost.
    int verified = (gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED) ? 1 : 0;
    int probe = RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PROBE_CONNECTED);
    int notCalibrated = RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PPS_NOT_CALIBRATED);
    int contact = RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PROBE_CONTACT);

    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_LED_PROBE, UI_ATTR_OFF_COLOR, MAINPANEL_COLOUR_BLACK);
    // Green means connected and calibrated; red means the probe is connected but its calibration
    // is missing.
    if (verified && probe)
        setLed(MAINPANEL_LED_PROBE, 1, notCalibrated ? MAINPANEL_COLOUR_RED : MAINPANEL_COLOUR_GREEN);
    else
        setLed(MAINPANEL_LED_PROBE, 0, 0);

    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_LED_CONTACT, UI_ATTR_OFF_COLOR, MAINPANEL_COLOUR_BLACK);
    setLed(MAINPANEL_LED_CONTACT, verified && contact, MAINPANEL_COLOUR_GREEN);

    int systemTest = SYSTEMTEST_GetSystemTestStatus();
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_LED_SYSTEMTEST, UI_ATTR_OFF_COLOR, MAINPANEL_COLOUR_BLACK);
    setLed(MAINPANEL_LED_SYSTEMTEST, verified && systemTest == SYSTEMTEST_STATUS__VALID, MAINPANEL_COLOUR_GREEN);

    int state = APPLOGIC_GetSystemState();
    char buf[TITLE_SIZE];
    // Null keeps the present text: during an FMD test the line still shows what the ready state
    // wrote.
    const char *line = systemStatusText(state, buf, sizeof buf);
    if (line)
        setLine(MAINPANEL_STRING_SYSTEM_STATUS, line);

    int dimmed = MAINPANEL_IsResultAreaDimmed(state);
    setDimmed(MAINPANEL_GRAPH_ASCAN, dimmed);
    setDimmed(MAINPANEL_TEXTBOX_RESULT, dimmed);
    setDimmed(MAINPANEL_TEXTBOX_CYCLES, dimmed);
    setDimmed(MAINPANEL_LED_RESULT, dimmed);

    int waiting = state == FMD_SYSTEM_STATE__WAITING_CONNECTION;
    setDimmed(MAINPANEL_LED_PROBE, waiting);
    setDimmed(MAINPANEL_LED_CONTACT, waiting);
    setDimmed(MAINPANEL_LED_SYSTEMTEST, waiting);

    // Start is available in the ready state alone, so a running test or a system test still
    // required blocks it.
    setDimmed(MAINPANEL_BUTTON_START_FMDTEST, state != FMD_SYSTEM_STATE__FMDTEST_READY);

    const FMDTestRecord *test = FMDTEST_Get();
    uint32_t flags = test->uiFlags;
    // A test can be logged once, and only when complete. A finished dry test that is not logged
    // enables both Log and Override; a flooded one enables Log alone.
    int completeUnlogged = (flags & FMD_TEST_FLAG__COMPLETE) && !(flags & FMD_TEST_FLAG__LOGGED);
    int logEnabled = completeUnlogged;
    const SurveyRecord *survey = SURVEY_Get();
    // At the end of a fixed work package logging is switched off even for a complete test.
    // Extendable packages are not affected.
    if (survey && survey->iSurveyType == SURVEY_TYPE__WORKPACKAGE_FIXED && survey->iEndOfWorkPackage == 1)
        logEnabled = 0;
    setDimmed(MAINPANEL_BUTTON_LOG_TEST, !logEnabled);

    // Override turns a dry result into a flooded one, so it needs a dry result, and a test that is
    // not being viewed from the log.
    int overrideEnabled = completeUnlogged && !(flags & FMD_TEST_FLAG__VIEWING_LOGGED) &&
                          test->iResult == FMD_RESULT__DRY;
    setDimmed(MAINPANEL_BUTTON_OVERRIDE, !overrideEnabled);
}

void MAINPANEL_SetComsActivityLEDAndStatusMessage(int status)
{
    // The switch picks the LED colour and the index into the comms message table. A status without
    // a case lights the LED and takes the last message, index 4.
    int on = 1, colour, text;
    switch (status) {
    case COMMS_STATUS__PORT_OPENED:
        colour = 0x008000;
        text = 0;
        break;
    case COMMS_STATUS__CONNECTED:
        colour = 0x00FF00;
        text = 1;
        break;
    case COMMS_STATUS__NO_DATA:
        colour = 0x808080;
        text = 2;
        break;
    case COMMS_STATUS__DISCONNECTED:
        on = 0;
        colour = 0x000000;
        text = 3;
        break;
    default:
        colour = 0xFF0000;
        text = 4;
        break;
    }
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_LED_COMMS, UI_ATTR_ON_COLOR, colour);
    UI_SetCtrlValInt(ghMainPanel, MAINPANEL_LED_COMMS, on);
    setLine(MAINPANEL_STRING_COMMS_STATUS, apcTEXT_CommsStatusMessages[text]);
    // The link state also affects the other LEDs, the dimming and the buttons, so they are
    // refreshed in the same call.
    MAINPANEL_UpdateFromStatus();
}

void MAINPANEL_UpdateSystemTestStarted(void)
{
    setLed(MAINPANEL_LED_RESULT, 0, 0);
    replaceText(MAINPANEL_TEXTBOX_RESULT, "System Test\rIn Progress");
    replaceText(MAINPANEL_TEXTBOX_CYCLES, "Testing");
    // Written directly, not through systemStatusText, so the next MAINPANEL_UpdateFromStatus in
    // the testing state replaces it with the text from the table.
    setLine(MAINPANEL_STRING_SYSTEM_STATUS, kSystemTestStarted);
}

void MAINPANEL_FileTransferProgress_Update(int show, int maximum, int value)
{
    if (show) {
        setVisible(MAINPANEL_PROGRESS_FILE_TRANSFER, 1);
        // The range goes in before the value, so that the value is not set against the range of an
        // earlier transfer.
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_PROGRESS_FILE_TRANSFER, UI_ATTR_MIN_VALUE, 0);
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_PROGRESS_FILE_TRANSFER, UI_ATTR_MAX_VALUE, maximum);
        UI_SetCtrlValInt(ghMainPanel, MAINPANEL_PROGRESS_FILE_TRANSFER, value);
    } else {
        setVisible(MAINPANEL_PROGRESS_FILE_TRANSFER, 0);
        // Back to 0, so that the next transfer does not start from the old level.
        UI_SetCtrlValInt(ghMainPanel, MAINPANEL_PROGRESS_FILE_TRANSFER, 0);
    }
}

void MAINPANEL_TitleBar_Update(void)
{
    char title[TITLE_SIZE + 64];
    snprintf(title, sizeof title, "%s %s ", MAIN_APP_SHORT_NAME, MAIN_APP_VERSION);
    if (giDemoModeSystem)
        appendf(title, sizeof title, " | Demo Mode");
    if (giFullModeSystem)
        appendf(title, sizeof title, " | Expert Mode");
    const SurveyRecord *survey = SURVEY_Get();
    if (survey) {
        // A name shorter than five characters counts as no file. From five on the name is shown,
        // followed by "(not saved)" while iUnsaved is set.
        int n = fieldLength(survey->acFilename, sizeof survey->acFilename);
        if (n < 5)
            appendf(title, sizeof title, " | Survey Not Saved");
        else
            appendf(title, sizeof title, " | Survey Filename: %.*s%s", n, survey->acFilename,
                    survey->iUnsaved ? " (not saved)" : "");
    }
    // The parts are joined in the larger buffer and shortened once at the end, with 254 characters
    // as the limit asked for.
    title[STRING_CutLength(title, strlen(title), TITLE_SIZE - 1)] = '\0';
    UI_SetPanelAttributeString(ghMainPanel, UI_ATTR_TITLE, title);
}

// ---- test results ----------------------------------------------------------------

// The member details of a test shown from the survey (box 18).
static void composeMemberDetails(const FMDTestRecord *test, char *out, size_t size)
{
    // The unit comes from the test's own flag, not from the current setting, so a logged test
    // keeps the unit it was stored with. With the flag set, 508 mm reads "20.0 in".
    int inch = (test->uiFlags & FMD_TEST_FLAG__INCH) ? 1 : 0;
    char sizeText[48];
    if (inch)
        snprintf(sizeText, sizeof sizeText, "%1.1f in", (double)test->uiMemberSize / (double)APPSETTINGS_MM_PER_INCH);
    else
        snprintf(sizeText, sizeof sizeText, "%ld mm", (long)test->uiMemberSize);
    char wallText[48] = "";
    double wall = test->dWallThickness;
    // A thickness of 0 or less counts as not given and is left out. In the same way the clock
    // position appears only for horizontal members.
    if (wall > 0)
        snprintf(wallText, sizeof wallText, ",  WT = %4.2f", wall);
    char clockText[48] = "";
    if (test->iMemberType == MEMBER_TYPE__HORIZONTAL)
        snprintf(clockText, sizeof clockText, ",  Clock Position = %1d", (int)test->iClockPosition);
    char prep[8] = "";
    // The bits add letters in the fixed order H, F, G, so hammering together with grinding reads
    // "HG".
    uint16_t bits = test->uiSurfacePreparation;
    if (bits & SURFACE_PREP__HAMMERING)
        strcat(prep, "H");
    if (bits & SURFACE_PREP__FILING)
        strcat(prep, "F");
    if (bits & SURFACE_PREP__GRINDING)
        strcat(prep, "G");
    if (prep[0] == '\0')
        strcpy(prep, apcTEXT_SurfacePreperation[0]);
    char systemTestText[TIME_TEXT_SIZE + 16] = "";
    if (test->uiSystemTestTime != 0)
        formatStoredTime(test->uiSystemTestTime, "System Test performed on %d-%b-%y at %H:%M\r", systemTestText,
                         sizeof systemTestText);

    snprintf(out, size,
             "Member ID = %.*s,  Type = %s,  Size = %s%s\rPosition along Member = %.*s%s\r"
             "Surface Condition = %s,  Surface Preparation = %s\r%sNotes = %.*s\r",
             fieldLength(test->acID, sizeof test->acID), test->acID,
             TEXT_LOOKUP(apcTEXT_MemberType, test->iMemberType), sizeText, wallText,
             fieldLength(test->acPosition, sizeof test->acPosition), test->acPosition, clockText,
             TEXT_LOOKUP(apcTEXT_SurfaceCondition, test->iSurfaceCondition), prep, systemTestText,
             fieldLength(test->acNotes, sizeof test->acNotes), test->acNotes);
    if (test->iResult == FMD_RESULT__FLOODED_OVERRIDDEN)
        appendf(out, size, "Overridden as Flooded, Reason = %.*s\r",
                fieldLength(test->acOverrideReason, sizeof test->acOverrideReason), test->acOverrideReason);
}

// Expects to be called in cycle order, once per cycle: it appends to the cycles box, so a repeated
// index would appear twice. It updates the result box, adds the cycle's text, closes the report
// after the final cycle and plots the A-scan. Null or an index outside 0 to FMD_TEST_CYCLES - 1 is
// refused before the display is touched.
int MAINPANEL_DisplayFMDTestCycleResults(const FMDTestRecord *test, int cycleIndex)
{
    if (!test)
        return FMD_ERR__NULL_POINTER;
    if (cycleIndex < 0 || cycleIndex >= FMD_TEST_CYCLES)
        return FMD_ERR__DATA;

    const FMDCycleResult *cycle = &test->asCycles[cycleIndex];
    uint32_t cs = cycle->uiCycleStatus;
    // The cycle number doubles as the gain mode: it selects the gain's name in the text and is the
    // index passed to the A-scan plot.
    int gainMode = cycle->iCycleNumber;
    int inch = (cs & CYCLE_STATUS__INCH) ? 1 : 0;
    const char *unit = inch ? "inch" : "mm";
    double position = mmToDisplay((double)cycle->iFloodedPosition, inch);
    int result = test->iResult;
    const char *resultName = TEXT_LOOKUP(apcTEXT_FMDTestResult, result);

    UTIL_DebugPrintf("MAINPANEL_DisplayFMDTestCycleResults Idx %d, Gm %d\r\n", cycleIndex, gainMode);

    char text[CYCLE_BLOCK_SIZE + 1];
    switch (result) {
    // A dry result is provisional while cycles are still to come, so it shows as "Testing" with
    // the LED off. The final block below turns it into a green "Dry".
    case FMD_RESULT__DRY:
        setLed(MAINPANEL_LED_RESULT, 0, 0);
        replaceText(MAINPANEL_TEXTBOX_RESULT, "Testing");
        break;
    case FMD_RESULT__FLOODED:
    case FMD_RESULT__PARTIALLY_FLOODED:
        setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_RED);
        snprintf(text, sizeof text, "%s\r%2.0f %s", resultName, position, unit);
        replaceText(MAINPANEL_TEXTBOX_RESULT, text);
        break;
    case FMD_RESULT__FLOODED_OVERRIDDEN:
        setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_ORANGE);
        replaceText(MAINPANEL_TEXTBOX_RESULT, resultName);
        break;
    case FMD_RESULT__ABORTED:
        setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_RED);
        replaceText(MAINPANEL_TEXTBOX_RESULT, resultName);
        break;
    default: // not run, testing, or a value no test has
        setLed(MAINPANEL_LED_RESULT, 0, 0);
        break;
    }

    const char *word = apcTEXT_ResultTextbox[0];
    // An evaluated cycle shows its number, gain mode and gain, and a flooded one adds a second
    // line with the position. Index 0 is printed as cycle 1.
    if (cs & CYCLE_STATUS__EVALUATED) {
        if (cs & CYCLE_STATUS__FLOODED)
            snprintf(text, sizeof text, "%s %ld %s %d dB\r> %s @ %2.0f %s\r\r", word, (long)cycleIndex + 1,
                     TEXT_LOOKUP(apcTEXT_GainMode, gainMode), (int)cycle->iGain, apcTEXT_ResultTextbox[1],
                     position, unit);
        else
            snprintf(text, sizeof text, "%s %ld %s %d dB\r", word, (long)cycleIndex + 1,
                     TEXT_LOOKUP(apcTEXT_GainMode, gainMode), (int)cycle->iGain);
    } else {
        // Lost contact wins when the noisy bit is set too; with neither bit set the third text is
        // used.
        const char *why = (cs & CYCLE_STATUS__LOST_CONTACT) ? apcTEXT_ResultTextbox[2]
                          : (cs & CYCLE_STATUS__NOISY)      ? apcTEXT_ResultTextbox[3]
                                                            : apcTEXT_ResultTextbox[4];
        snprintf(text, sizeof text, "%s %d\r> %s\r\r", word, cycleIndex + 1, why);
    }
    appendText(MAINPANEL_TEXTBOX_CYCLES, text);

    // Both flags are needed, so the closing lines are not written for a test that is still
    // incomplete.
    if ((cs & CYCLE_STATUS__FINAL) && (test->uiFlags & FMD_TEST_FLAG__COMPLETE)) {
        // Still holds the cycle's text, which has already been appended. Emptied here, it leaves a
        // test that is not dry with the time line alone.
        text[0] = '\0';
        if (result == FMD_RESULT__DRY) {
            setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_GREEN);
            replaceText(MAINPANEL_TEXTBOX_RESULT, "Dry");
            snprintf(text, sizeof text, "\r%s\r\r", apcTEXT_ResultTextbox[5]);
        }
        struct tm when = tmFromFields(&test->sLocalTime);
        size_t used = strlen(text);
        // When strftime fails, what it left after used is undefined; the terminator put back there
        // keeps the dry text in front of it.
        if (strftime(text + used, sizeof text - used, "Tested %d-%b-%y %H:%M", &when) == 0)
            text[used] = '\0';
        appendText(MAINPANEL_TEXTBOX_CYCLES, text);

        if (test->uiFlags & FMD_TEST_FLAG__VIEWING_LOGGED) {
            // Static to keep 2048 bytes off the stack. The text is composed anew before each use,
            // so nothing carries over from an earlier test.
            static char details[MEMBER_DETAILS_SIZE];
            composeMemberDetails(test, details, sizeof details);
            setVisible(MAINPANEL_TEXTBOX_MEMBER_DETAILS, 1);
            replaceText(MAINPANEL_TEXTBOX_MEMBER_DETAILS, details);
        } else {
            setVisible(MAINPANEL_TEXTBOX_MEMBER_DETAILS, 0);
            replaceText(MAINPANEL_TEXTBOX_MEMBER_DETAILS, "");
        }
    }

    UTIL_DebugPrintf("ASCANGRAPH_PlotAScan Idx %d\r\n", gainMode);
    int colour = (test->uiFlags & FMD_TEST_FLAG__VIEWING_LOGGED) ? ASCANGRAPH_COLOUR_LOGGED : ASCANGRAPH_COLOUR_LIVE;
    ASCANGRAPH_PlotAScan(cycle->aucAScan, gainMode, 0, 1, (cs & CYCLE_STATUS__DECIDING) ? 1 : 0, colour);

    // A flooded cycle that did not decide the result gets no marker on the axis.
    if ((cs & CYCLE_STATUS__FLOODED) && (cs & CYCLE_STATUS__DECIDING))
        ASCANGRAPH_MarkFloodedPositionOnXAxis(cycle->iFloodedPosition, inch);
    return FMD_ERR__SUCCESS;
}

// The measurement block of a system test (box 10), after an optional heading.
static void composeSystemTestBlock(const SystemTestRecord *record, const char *heading, const char *when,
                                   char *out, size_t size)
{
    // The ringdown is divided by 1000 for display in microseconds, so 2500 reads "2.50 us". The
    // serial number is padded to five digits: 42 reads "00042".
    snprintf(out, size,
             "%sTested %s\nSerial No. %05ld\nGain %d dB\nPot Dia. %d mm\nSignal %d %%\nNoise %d %%\n"
             "Ringdown %4.2f us\n",
             heading, when, (long)record->iSerialNumber, (int)record->iGain, (int)record->iPotDiameter,
             (int)record->iSignal, (int)record->iNoise, (double)record->iRingdown / 1000.0);
}

int MAINPANEL_DisplaySystemTestResults(const SystemTestRecord *record)
{
    if (!record)
        return FMD_ERR__NULL_POINTER;

    char when[TIME_TEXT_SIZE];
    formatStoredTime(record->uiTestTime, "%d-%b-%y %H:%M", when, sizeof when);
    char text[SYSTEM_TEST_TEXT_SIZE];
    // A pass, a noise failure and a missing signal draw the recorded A-scan. The other outcomes
    // leave the graph as it is, so the caller has to clear it if an old plot must go.
    int showAScan = 0;

    if (record->iResult == SYSTEMTEST_RESULT__PASSED) {
        setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_GREEN);
        replaceText(MAINPANEL_TEXTBOX_RESULT, "System Test\rPassed");
        composeSystemTestBlock(record, "", when, text, sizeof text);
        replaceText(MAINPANEL_TEXTBOX_CYCLES, text);
        showAScan = 1;
    } else if (record->iResult == SYSTEMTEST_RESULT__NOT_RUN) {
        // Empties both boxes, so that no text from an earlier test is taken for a system test
        // result.
        setLed(MAINPANEL_LED_RESULT, 0, 0);
        replaceText(MAINPANEL_TEXTBOX_RESULT, "");
        replaceText(MAINPANEL_TEXTBOX_CYCLES, "");
    } else {
        setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_RED);
        replaceText(MAINPANEL_TEXTBOX_RESULT, "System Test\rFailed");
        // A reason without a case of its own is reported as a timeout.
        switch (record->iFailureReason) {
        case SYSTEMTEST_FAIL__NOISE:
            composeSystemTestBlock(record, "> System Test\nFAILED (Too Noisy)\n\n", when, text, sizeof text);
            showAScan = 1;
            break;
        case SYSTEMTEST_FAIL__NO_SIGNAL:
            snprintf(text, sizeof text, "> System Test\nFAILED (No Signal)\n\nTested %s", when);
            showAScan = 1;
            break;
        case SYSTEMTEST_FAIL__LOST_CONTACT:
            snprintf(text, sizeof text, "> System Test\nFAILED (Lost Contact)\n\nTested %s", when);
            break;
        default:
            snprintf(text, sizeof text, "> System Test\nFAILED (Timeout)\n\nTested %s", when);
            break;
        }
        replaceText(MAINPANEL_TEXTBOX_CYCLES, text);
    }

    if (showAScan) {
        // The record carries its own range, so the axis is set to it before the A-scan is plotted.
        ASCANGRAPH_SetXAxisRangeForSystemTest((unsigned int)record->iAScanRange);
        ASCANGRAPH_PlotAScan(record->aucAScan, 0, 1, 1, 1, ASCANGRAPH_COLOUR_LIVE);
    }
    return FMD_ERR__SUCCESS;
}

int MAINPANEL_DisplayLoggedFMDTestResults(const FMDTestRecord *test)
{
    if (!test)
        return FMD_ERR__NULL_POINTER;
    // The viewed test's member and units become the live ones (saved with the
    // settings at their own times).
    gAppSettings.iMemberDiameter = (int32_t)test->uiMemberSize;
    gAppSettings.iDisplayUnits = (test->uiFlags & FMD_TEST_FLAG__INCH) ? UNITS__INCH : UNITS__MM;
    ASCANGRAPH_UpdateXAxisRange();
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
    // Must come before the loop, because the cycles append to the text and plots already there.
    MAINPANEL_ClearAllTestResultsAndAScanControls();
    // The count comes from the record, so the loop also stops at FMD_TEST_CYCLES, the size of the
    // cycle array. With 3 cycles received, indexes 0 to 2 are shown.
    int received = test->iCyclesReceived;
    for (int i = 0; i < received && i < FMD_TEST_CYCLES; i++)
        MAINPANEL_DisplayFMDTestCycleResults(test, i);
    // Set before the refresh, because MAINPANEL_IsResultAreaDimmed reads this flag; in the other
    // order the results just drawn could come out greyed.
    gAppStatus.uiFlags |= APP_FLAG__SHOWING_LOGGED_TEST;
    MAINPANEL_UpdateFromStatus();
    return FMD_ERR__SUCCESS;
}

void MAINPANEL_ChangeTestResultToFloodedOverridden(void)
{
    // Changes the display alone, to the look the cycle display gives an overridden test. The
    // record is not touched here, so a later redraw shows the override only if iResult has been
    // changed as well.
    setLed(MAINPANEL_LED_RESULT, 1, MAINPANEL_COLOUR_ORANGE);
    replaceText(MAINPANEL_TEXTBOX_RESULT, apcTEXT_FMDTestResult[FMD_RESULT__FLOODED_OVERRIDDEN]);
    setDimmed(MAINPANEL_BUTTON_OVERRIDE, 1);
}
