/*
 * Judges incoming signal levels before the second system test stage and reports the operator's
 * choice or a time-out through sendEvent. SystemTestMontorPanel_LoadPanel returns with the pop-up
 * open; from then on SystemTestMontorPanel_UpdateSignalLevel feeds it and the callbacks end it.
 * They share the static panel handle: above 0 means open, while 0 makes updates and closing do
 * nothing. giStartAllowed carries the verdict on the latest level to the Start button.
 */
#include "operation/dialogs/SystemTestMontorPanel.h"

#include <stdio.h>

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "panels/SystemTestUI.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

static int ghSystemTestMonitorPanel;
static int giStatusCount;
static int giStartAllowed; // the last level shown reached the minimum
static SystemTestMonitorEventReceiver gEventReceiver;

static void sendEvent(int event)
{
    SystemTestMonitorEventReceiver receiver = gEventReceiver ? gEventReceiver : APPLOGIC_EventUpdate;
    receiver(event, nullptr);
}

int SystemTestMontorPanel_LoadPanel(void)
{
    // An open monitor keeps its count and its running time-out; only a fresh one starts at 0.
    if (ghSystemTestMonitorPanel > 0)
        return 1;
    giStatusCount = 0;
    // Start stays refused until a first level has been judged.
    giStartAllowed = 0;
    int panel = UI_LoadPanel(0, SYSTEMTESTUI_FILE, SYSTESTMONITOR);
    // The result is 1 here too, so only SystemTestMontorPanel_GetPanelHandle shows whether the
    // monitor came up.
    if (panel <= 0)
        return 1;
    ghSystemTestMonitorPanel = panel;
    UI_SetCtrlAttributeDouble(panel, SYSTESTMONITOR_TIMER, UI_ATTR_INTERVAL, SYSTEMTESTMONITOR_TIMEOUT_S);
    UI_SetCtrlAttributeInt(panel, SYSTESTMONITOR_TIMER, UI_ATTR_ENABLED, 1);
    UI_InstallPopup(panel);
    return 1;
}

void SystemTestMontorPanel_UpdateSignalLevel(int level)
{
    int panel = ghSystemTestMonitorPanel;
    if (panel <= 0)
        return;
    char count[16];
    UI_SetCtrlValInt(panel, SYSTESTMONITOR_NUMERIC_LEVEL, level);
    giStatusCount++;
    snprintf(count, sizeof(count), "%d", giStatusCount);
    UI_SetCtrlValString(panel, SYSTESTMONITOR_TEXT_COUNT, count);
    UI_ResetTimer(panel, SYSTESTMONITOR_TIMER);
    int32_t minimum = gAppSettings.SystemTest.iMinimumSignalLevel;
    // The minimum itself is enough: with a minimum of 300, a level of 299 refuses Start and 300
    // allows it. The setting is read afresh for each level, so a change counts from the next one.
    int enough = level >= minimum;
    giStartAllowed = enough;
    UI_SetCtrlAttributeInt(panel, SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED, enough ? 0 : 1);
    UI_SetCtrlAttributeInt(panel, SYSTESTMONITOR_NUMERIC_LEVEL, UI_ATTR_TEXT_BGCOLOR,
                           enough ? SYSTEMTESTMONITOR_COLOUR_OK : SYSTEMTESTMONITOR_COLOUR_LOW);
}

void SystemTestMontorPanel_ClosePanel(void)
{
    int panel = ghSystemTestMonitorPanel;
    // Cleared before the discard, so code that runs meanwhile finds the monitor closed, and a
    // second call does nothing.
    ghSystemTestMonitorPanel = 0;
    if (panel > 0)
        UI_DiscardPanel(panel);
}

int SystemTestMontorPanel_GetPanelHandle(void)
{
    return ghSystemTestMonitorPanel;
}

void SystemTestMontorPanel_SetEventReceiver(SystemTestMonitorEventReceiver receiver)
{
    gEventReceiver = receiver;
}

int cbSystemTestMonitorPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != UI_EVENT_CLOSE)
        return 0;
    UTIL_DebugPrintf("%s", "cbSystemTestMonitorPanel\r\n");
    // Closing comes before the event: a receiver that opens a new monitor would get nowhere while
    // the old handle is set, as SystemTestMontorPanel_LoadPanel returns early then.
    SystemTestMontorPanel_ClosePanel();
    sendEvent(APPLOGIC_EVENT__ABORT_SYSTEMTEST);
    return 0;
}

int cbSystemTestMonitorControls(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    if (control == SYSTESTMONITOR_BUTTON_START) {
        // Checked here as well as by dimming the button: a commit at too low a level is dropped
        // and the monitor stays open.
        if (!giStartAllowed)
            return 0;
        SystemTestMontorPanel_ClosePanel();
        sendEvent(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2);
    } else if (control == SYSTESTMONITOR_BUTTON_CANCEL) {
        UTIL_DebugPrintf("%s", "cbSystemTestMonitorControls\r\n");
        SystemTestMontorPanel_ClosePanel();
        sendEvent(APPLOGIC_EVENT__ABORT_SYSTEMTEST);
    }
    return 0;
}

int cbSystemTestMonitorTimer(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2)
{
    if (event != UI_EVENT_TIMER_TICK)
        return 0;
    LogPrintf("SystemTestMonitor : Panel Timeout (%d Status Messages)", giStatusCount);
    // Stopped first, so that the same time-out is not reported again while the abort is handled.
    UI_SetCtrlAttributeInt(panel, SYSTESTMONITOR_TIMER, UI_ATTR_ENABLED, 0);
    sendEvent(APPLOGIC_EVENT__ABORT_SYSTEMTEST);
    // The abort may have closed it, or even opened a new one, meanwhile.
    if (ghSystemTestMonitorPanel == panel)
        SystemTestMontorPanel_ClosePanel();
    return 0;
}
