// The RS-232/RS-485 switch check: a modal pop-up asking the operator to
// check the subsea unit's interface switch. Shown by the auto-detection and
// by the state machine when the unit is heard in the mismatch pattern.
// Main thread.
#ifndef ORVFMD_CHECKSUBSEADIPPANEL_H
#define ORVFMD_CHECKSUBSEADIPPANEL_H

// Shows the pop-up and waits, processing events, until the operator
// acknowledges or closes it. Returns 0, or 1 at once when it cannot be shown.
int CheckSubseaDIPPanel_LoadPanel(void);

// The pop-up's panel while it is up, else 0 (for tests and diagnostics).
int CheckSubseaDIPPanel_GetPanelHandle(void);

// Panel callback: the close box ends the pop-up. Returns 0.
int cbCheckDipPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: a commit of OK ends the pop-up. Returns 0.
int cbCheckDipPanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2);

#endif
