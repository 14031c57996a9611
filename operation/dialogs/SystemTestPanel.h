// The system test start dialog: the operator checks the test pot diameter
// (in mm or inches) and presses Start, which is refused while the unit is
// busy, has no probe or the probe has no contact. An accepted Start stores
// the diameter and the display unit in the live settings (not saved here)
// and sends APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_1. 20 s without an
// operator action close it as cancelled. Modal, main thread; the dialog
// works on a copy of the system test set-up until Start is accepted.
#ifndef ORVFMD_SYSTEMTESTPANEL_H
#define ORVFMD_SYSTEMTESTPANEL_H

#define SYSTEMTESTSTART_INACTIVITY_S 20.0
#define SYSTEMTESTSTART_TITLE "Start System Test"

// Test pot diameter limits, mm.
#define SYSTEMTESTSTART_MIN_DIAMETER_MM 200
#define SYSTEMTESTSTART_MAX_DIAMETER_MM 500

// Shows the dialog and waits for the operator. 0 when Start was accepted
// (settings stored, event 8 delivered), 1 when cancelled, closed, timed out
// or when the dialog could not be shown.
int SystemTestStart_LoadPanel(void);

// Range, step, precision and value of the diameter for the working unit, the
// unit buttons and the information text.
void SystemTestStart_UpdatePanel(void);

// The dialog's panel while it is up, else 0 (for tests and diagnostics).
int SystemTestStart_GetPanelHandle(void);

// Where the dialog's event goes: APPLOGIC_EventUpdate, unless a test puts
// another receiver in its place (null restores it).
typedef int (*SystemTestStartEventReceiver)(int event, const void *record);
void SystemTestStart_SetEventReceiver(SystemTestStartEventReceiver receiver);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbSystemTestStartPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: Start, Cancel, diameter, inch and mm; every commit
// restarts the inactivity time. Returns 0.
int cbSystemTestStartControls(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
// Timer callback: the inactivity time ran out; ends the dialog, not
// accepted. Returns 0.
int cbSystemTestPanelTimer(int panel, int control, int event, void *callbackData, int eventData1,
                           int eventData2);

#endif
