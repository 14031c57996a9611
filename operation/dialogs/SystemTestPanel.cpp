/*
 * Runs a modal dialog on working copies and hands them to the live settings only after an accepted
 * Start. SystemTestStart_LoadPanel copies the set-up and the unit, fills the controls and stays in
 * a local loop until a callback sets giDone. The callbacks leave the live settings alone; storing,
 * sending the event and discarding the panel follow the loop. The diameter is held in millimetres
 * whichever unit is shown, and SystemTestStart_UpdatePanel converts it for display.
 */
#include "operation/dialogs/SystemTestPanel.h"

#include <string.h>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/SystemTestUI.h"
#include "platform/ui/UI.h"

static int ghSystemTestStartPanel;
// Ends the local loop when set; giAccepted then tells whether the end was an accepted Start.
static volatile int giDone;
static int giAccepted;
static SystemTestSetup gWorkingSetup;
static int32_t giWorkingUnits;
// The diameter as last shown, so that an entry the operator did not change
// keeps its millimetres (mm -> inch -> mm is not exact for every value).
static double gdShownDiameter;
static SystemTestStartEventReceiver gEventReceiver;

static int workingInch(void)
{
    return giWorkingUnits == UNITS__INCH;
}

// The limits and their step, in the working unit: in inches with the
// program's single-precision 25.4.
void SystemTestStart_UpdatePanel(void)
{
    int panel = ghSystemTestStartPanel;
    int inch = workingInch();
    // In inches the limits of 200 and 500 mm become about 7.87 and 19.69, and a 300 mm pot shows
    // as 11.8.
    double factor = inch ? (double)APPSETTINGS_MM_PER_INCH : 1.0;
    UI_SetCtrlAttributeDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_MIN_VALUE,
                              SYSTEMTESTSTART_MIN_DIAMETER_MM / factor);
    UI_SetCtrlAttributeDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_MAX_VALUE,
                              SYSTEMTESTSTART_MAX_DIAMETER_MM / factor);
    UI_SetCtrlAttributeDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_INCR_VALUE, inch ? 0.1 : 1.0);
    UI_SetCtrlAttributeInt(panel, SYSTESTSTART_NUMERIC_DIAMETER, UI_ATTR_PRECISION, inch ? 1 : 0);
    // The value is set after the range: on a change from mm to inches, 11.8 would lie below the
    // old minimum of 200.
    gdShownDiameter = (double)gWorkingSetup.iTestPotDiameter / factor;
    UI_SetCtrlValDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, gdShownDiameter);
    // Read back: the input may have held the value to its limits.
    UI_GetCtrlValDouble(panel, SYSTESTSTART_NUMERIC_DIAMETER, &gdShownDiameter);
    UI_SetCtrlValInt(panel, SYSTESTSTART_RADIO_INCH, workingInch() ? 1 : 0);
    UI_SetCtrlValInt(panel, SYSTESTSTART_RADIO_MM, workingInch() ? 0 : 1);
    UI_ResetTextBox(panel, SYSTESTSTART_TEXTBOX_INFO, apcTEXT_SystemTestStartInfo[0]);
}

int SystemTestStart_LoadPanel(void)
{
    // A call made while the dialog is up counts as not accepted and leaves the open dialog
    // untouched.
    if (ghSystemTestStartPanel > 0)
        return 1;
    int panel = UI_LoadPanel(0, SYSTEMTESTUI_FILE, SYSTESTSTART);
    if (panel <= 0)
        return 1;
    ghSystemTestStartPanel = panel;
    memcpy(&gWorkingSetup, &gAppSettings.SystemTest, sizeof(gWorkingSetup));
    giWorkingUnits = gAppSettings.iDisplayUnits;
    // Needs the handle and both working copies, so it comes after them.
    SystemTestStart_UpdatePanel();
    UI_SetCtrlAttributeDouble(panel, SYSTESTSTART_TIMER, UI_ATTR_INTERVAL, SYSTEMTESTSTART_INACTIVITY_S);
    UI_SetCtrlAttributeInt(panel, SYSTESTSTART_TIMER, UI_ATTR_ENABLED, 1);
    // Both flags are static and still hold the last dialog's result; a giDone left at 1 would tell
    // the new loop to end at once.
    giDone = 0;
    giAccepted = 0;
    // Without a pop-up there is nothing to wait for: giAccepted is still 0, and the steps below
    // run as after a cancel.
    if (UI_InstallPopup(panel) == UI_OK)
        UI_RunLocalLoop(&giDone, 0.01);
    int accepted = giAccepted;
    // No tick may reach a dialog that is going away.
    UI_SetCtrlAttributeInt(panel, SYSTESTSTART_TIMER, UI_ATTR_ENABLED, 0);
    if (accepted) {
        // Stored before the event goes out, so that the receiver already finds the new diameter
        // and unit in gAppSettings.
        gAppSettings.iDisplayUnits = giWorkingUnits;
        memcpy(&gAppSettings.SystemTest, &gWorkingSetup, sizeof(gWorkingSetup));
        SystemTestStartEventReceiver receiver = gEventReceiver ? gEventReceiver : APPLOGIC_EventUpdate;
        receiver(APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1, nullptr);
    }
    UI_DiscardPanel(panel);
    // Until here the handle keeps a second dialog from opening, also while the receiver runs.
    ghSystemTestStartPanel = 0;
    return accepted ? 0 : 1;
}

int SystemTestStart_GetPanelHandle(void)
{
    return ghSystemTestStartPanel;
}

void SystemTestStart_SetEventReceiver(SystemTestStartEventReceiver receiver)
{
    gEventReceiver = receiver;
}

// The refusal for the latest STATUS, or null when Start may go ahead.
static const char *startRefusal(void)
{
    // The status is looked up at each press, so the operator can remove the cause and press Start
    // again. The first failing check decides the text: a busy unit without a probe is reported as
    // busy.
    const StatusMessage *status = &gAppStatus.sStatus;
    if (RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__BUSY))
        return "FMD System is Busy - try again later.";
    if (!RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PROBE_CONNECTED))
        return "Probe is not Connected!\rCan not start System Test.";
    if (!RXMSGHANDLER_GetStatusFlag(status, STATUS_FLAG__PROBE_CONTACT))
        return "Probe is not in contact with test member!\rCan not start System Test.";
    return nullptr;
}

int cbSystemTestStartPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE)
        giDone = 1;
    return 0;
}

int cbSystemTestStartControls(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case SYSTESTSTART_BUTTON_START: {
        const char *refusal = startRefusal();
        // A refusal sets neither flag, so the dialog stays up.
        if (refusal) {
            UI_MessagePopup(SYSTEMTESTSTART_TITLE, refusal);
        } else {
            giAccepted = 1;
            giDone = 1;
        }
        break;
    }
    case SYSTESTSTART_BUTTON_CANCEL:
        giAccepted = 0;
        giDone = 1;
        break;
    case SYSTESTSTART_NUMERIC_DIAMETER: {
        double value = 0.0;
        if (UI_GetCtrlValDouble(panel, control, &value) != UI_OK)
            break;
        // With 300 mm shown as about 11.811, an untouched entry keeps 300, while a typed 11.8
        // gives 299.72 and is stored as 299. A working diameter outside 200 to 500 is replaced
        // even when the entry was not changed.
        if (TESTSETUP_EntryChangesDiameter(value, gdShownDiameter, gWorkingSetup.iTestPotDiameter,
                                           SYSTEMTESTSTART_MIN_DIAMETER_MM, SYSTEMTESTSTART_MAX_DIAMETER_MM))
            gWorkingSetup.iTestPotDiameter = TESTSETUP_EntryToMillimetres(
                value, workingInch(), SYSTEMTESTSTART_MIN_DIAMETER_MM, SYSTEMTESTSTART_MAX_DIAMETER_MM);
        // Redrawn so that the control shows what was stored, after truncation and limits.
        SystemTestStart_UpdatePanel();
        break;
    }
    case SYSTESTSTART_RADIO_INCH:
        // Only the display changes; the diameter stays in millimetres, so switching back and forth
        // loses nothing.
        giWorkingUnits = UNITS__INCH;
        SystemTestStart_UpdatePanel();
        break;
    case SYSTESTSTART_RADIO_MM:
        giWorkingUnits = UNITS__MM;
        SystemTestStart_UpdatePanel();
        break;
    default:
        break;
    }
    // The inactivity time runs from the operator's last action.
    UI_ResetTimer(panel, SYSTESTSTART_TIMER);
    return 0;
}

int cbSystemTestPanelTimer(int panel, int control, int event, void *callbackData, int eventData1,
                           int eventData2)
{
    if (event != UI_EVENT_TIMER_TICK)
        return 0;
    // Only the flags are set; SystemTestStart_LoadPanel discards the panel after its loop has
    // ended, not inside the panel's own callback.
    giAccepted = 0;
    giDone = 1;
    return 0;
}
