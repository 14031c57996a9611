// The probe position sensor calibration dialog: shows the calibration
// instructions; Start Calibration sends APPLOGIC_EVENT__START_PPS_CALIBRATION
// and refreshes the main window's status display. Modal, main thread.
#ifndef ORVFMD_PROBEPOSITIONSENSORCALPANEL_H
#define ORVFMD_PROBEPOSITIONSENSORCALPANEL_H

// Shows the dialog and waits for the operator. 0 when Start Calibration was
// pressed (the event has been delivered), 1 when cancelled, closed or when
// the dialog could not be shown.
int ProbePositionSensorCalibratePanel_LoadPanel(void);

// The dialog's panel while it is up, else 0 (for tests and diagnostics).
int ProbePositionSensorCalibratePanel_GetPanelHandle(void);

// Where the dialog's event goes: APPLOGIC_EventUpdate, unless a test puts
// another receiver in its place (null restores it).
typedef int (*PPSCalibrateEventReceiver)(int event, const void *record);
void ProbePositionSensorCalibratePanel_SetEventReceiver(PPSCalibrateEventReceiver receiver);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbPPSCalibratePanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: Start Calibration and Cancel end the dialog. Returns 0.
int cbPPSCalibratePanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);

#endif
