/*
 * Turns each STATUS message into text, numbers and LEDs on a panel that is reached through
 * ghStatusPanel. StatusPanel_DisplayStatusPanel shows the panel and records the result in
 * giStatusPanelVisible; hideWindow, used by both ways of closing, clears that flag again.
 * StatusPanel_UpdateStatusPanelControls writes the fields, lights the activity LED and starts a
 * timer, whose tick in cbStatusPanelTimer puts the LED out. No copy of the message is kept: the
 * controls themselves hold the last values.
 */
#include "operation/dialogs/StatusPanelCallbacks.h"

#include <stdio.h>

#include "link/RxMessageHandler.h"
#include "operation/AppMain.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"

int STATUSPANEL_LevelShown(int16_t levelIndex)
{
    // Index 0 gives 100, 2 gives 300 and 4 gives 500; -1 and 5 both give 0, which no valid index
    // produces.
    return levelIndex >= 0 && levelIndex <= 4 ? 100 * (levelIndex + 1) : 0;
}

const char *STATUSPANEL_TxModeText(uint8_t txMode)
{
    return txMode == 1 ? "Burst" : "Single";
}

void STATUSPANEL_FormatSerial(int32_t serialNumber, char *out, size_t size)
{
    // Zeros fill up to six places and longer numbers are not shortened: 1234 becomes 001234,
    // 12345678 stays whole. The sign counts as a place, so -5 becomes -00005. The longest value,
    // -2147483648, needs 12 bytes with its terminator.
    if (out != NULL && size > 0)
        snprintf(out, size, "%06ld", (long)serialNumber);
}

// The format must hold exactly one conversion for a long, since value is passed as one.
static void setText(int panel, int control, const char *format, long value)
{
    char text[32];
    snprintf(text, sizeof(text), format, value);
    UI_SetCtrlValString(panel, control, text);
}

static void setLed(int panel, int control, const StatusMessage *status, int flag)
{
    UI_SetCtrlValInt(panel, control, RXMSGHANDLER_GetStatusFlag(status, flag));
}

static void stopActivityTimer(int panel)
{
    UI_SetCtrlAttributeInt(panel, STATUSPANEL_TIMER_ACTIVITY, UI_ATTR_ENABLED, 0);
}

void StatusPanel_DisplayStatusPanel(void)
{
    int panel = ghStatusPanel;
    // Stopped first, so that the timer stays off, with its interval ready, until a STATUS lights
    // the LED.
    stopActivityTimer(panel);
    UI_SetCtrlAttributeDouble(panel, STATUSPANEL_TIMER_ACTIVITY, UI_ATTR_INTERVAL, STATUSPANEL_ACTIVITY_S);
    UI_SetCtrlValInt(panel, STATUSPANEL_LED_ACTIVITY, 0);
    giStatusPanelVisible = UI_DisplayPanel(panel) == UI_OK ? 1 : 0;
}

void StatusPanel_UpdateStatusPanelControls(const StatusMessage *status)
{
    if (status == NULL)
        return;
    int panel = ghStatusPanel;
    char serial[16];
    STATUSPANEL_FormatSerial(status->iSerialNumber, serial, sizeof(serial));
    UI_SetCtrlValString(panel, STATUSPANEL_STRING_SERIAL, serial);
    setText(panel, STATUSPANEL_STRING_FV, "%ld", (long)status->uiFV);
    setText(panel, STATUSPANEL_STRING_MV, "%ld", (long)status->uiMV);
    UI_SetCtrlValString(panel, STATUSPANEL_STRING_RANGE,
                        RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__EXTENDED_RANGE) ? "Extended 4.5m"
                                                                                       : "Standard 2.5m");
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_LEVEL, STATUSPANEL_LevelShown(status->iLevelIndex));
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE26, status->iFMDModeSettingA);
    UI_SetCtrlValString(panel, STATUSPANEL_STRING_TX_MODE, STATUSPANEL_TxModeText(status->ucTxMode));
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE16, status->iValue16);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE20, status->iValue20);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE31, status->iValue31);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE35, status->iValue35);
    // Values 41, 39 and 43 are divided by 1000 for display, so a raw 1500 shows as 1.5; values 45,
    // 49 and 51 go to their controls unscaled.
    UI_SetCtrlValDouble(panel, STATUSPANEL_NUMERIC_VALUE41, (double)status->iValue41 / 1000.0);
    UI_SetCtrlValDouble(panel, STATUSPANEL_NUMERIC_VALUE39, (double)status->iValue39 / 1000.0);
    UI_SetCtrlValDouble(panel, STATUSPANEL_NUMERIC_VALUE43, (double)status->iValue43 / 1000.0);
    UI_SetCtrlValDouble(panel, STATUSPANEL_NUMERIC_VALUE45, (double)status->iValue45);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE64, status->iValue64);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE68, status->iValue68);
    UI_SetCtrlValDouble(panel, STATUSPANEL_NUMERIC_VALUE49, (double)status->iValue49);
    UI_SetCtrlValDouble(panel, STATUSPANEL_NUMERIC_VALUE51, (double)status->iValue51);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE53, status->iValue53);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE55, status->iValue55);
    UI_SetCtrlValInt(panel, STATUSPANEL_NUMERIC_VALUE57, status->iValue57);
    setLed(panel, STATUSPANEL_LED_BIT0, status, STATUS_FLAG__BIT0);
    setLed(panel, STATUSPANEL_LED_PROBE_CONNECTED, status, STATUS_FLAG__PROBE_CONNECTED);
    setLed(panel, STATUSPANEL_LED_PROBE_CONTACT, status, STATUS_FLAG__PROBE_CONTACT);
    setLed(panel, STATUSPANEL_LED_BIT6, status, STATUS_FLAG__BIT6);
    UI_SetCtrlValInt(panel, STATUSPANEL_LED_ACTIVITY, 1);
    // Setting the interval of a running timer starts it over.
    UI_SetCtrlAttributeInt(panel, STATUSPANEL_TIMER_ACTIVITY, UI_ATTR_ENABLED, 1);
    // This has to follow the enabling, as only a running timer starts over. With messages at 0 s
    // and 0.2 s the LED goes out at 0.45 s, not at 0.25 s.
    UI_SetCtrlAttributeDouble(panel, STATUSPANEL_TIMER_ACTIVITY, UI_ATTR_INTERVAL, STATUSPANEL_ACTIVITY_S);
}

// The panel is hidden, not discarded, so ghStatusPanel stays usable for the next showing. Stopping
// the timer can leave the LED lit on the hidden panel; StatusPanel_DisplayStatusPanel puts it out.
static void hideWindow(int panel)
{
    UI_HidePanel(panel);
    giStatusPanelVisible = 0;
    stopActivityTimer(panel);
}

int cbStatusPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        hideWindow(panel);
    return 0;
}

int cbStatusPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2)
{
    // The control is not checked: a commit from any control that uses this callback hides the
    // window.
    if (event == UI_EVENT_COMMIT)
        hideWindow(panel);
    return 0;
}

int cbStatusPanelTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_TIMER_TICK) {
        UI_SetCtrlValInt(panel, STATUSPANEL_LED_ACTIVITY, 0);
        // Stopping the timer here makes it fire once per burst of messages; the next STATUS
        // enables it again.
        stopActivityTimer(panel);
    }
    return 0;
}
