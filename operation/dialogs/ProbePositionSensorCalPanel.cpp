/*
 * Shows instructions in a modal popup and, if the operator starts the calibration, passes a start
 * event to the application logic. The callbacks only record the choice in giAccepted and giDone;
 * the load function acts on it after its local loop ends. The event goes to a replaceable
 * receiver.
 */
#include "operation/dialogs/ProbePositionSensorCalPanel.h"

#include "operation/AppLogic.h"
#include "operation/MainWindow.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowDialogs.h"
#include "platform/ui/UI.h"

static int ghPPSCalPanel;
static volatile int giDone;
static int giAccepted;
static PPSCalibrateEventReceiver gEventReceiver;

int ProbePositionSensorCalibratePanel_LoadPanel(void)
{
    if (ghPPSCalPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, MAINWINDOWDIALOGS_FILE, PPSCALPANEL);
    if (panel <= 0)
        return 1;
    ghPPSCalPanel = panel;
    UI_ResetTextBox(panel, PPSCALPANEL_TEXTBOX_INSTRUCTIONS, gacTEXT_Instructions);
    // Both flags outlive a run, so they are reset before the popup is installed and its callbacks
    // can fire.
    giDone = 0;
    giAccepted = 0;
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    int accepted = giAccepted;
    if (accepted) {
        // Resolved at the moment of sending, so a receiver set while the dialog is up still takes
        // effect.
        PPSCalibrateEventReceiver receiver = gEventReceiver ? gEventReceiver : APPLOGIC_EventUpdate;
        receiver(APPLOGIC_EVENT__START_PPS_CALIBRATION, nullptr);
        // Follows the event so that the display reflects any status the receiver changed.
        MAINPANEL_UpdateFromStatus();
    }
    UI_DiscardPanel(panel);
    ghPPSCalPanel = 0;
    return accepted ? 0 : 1;
}

int ProbePositionSensorCalibratePanel_GetPanelHandle(void)
{
    return ghPPSCalPanel;
}

void ProbePositionSensorCalibratePanel_SetEventReceiver(PPSCalibrateEventReceiver receiver)
{
    gEventReceiver = receiver;
}

int cbPPSCalibratePanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbPPSCalibratePanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    if (control == PPSCALPANEL_BUTTON_START) {
        giAccepted = 1;
        giDone = 1;
    } else if (control == PPSCALPANEL_BUTTON_CANCEL) {
        giDone = 1;
    }
    return 0;
}
