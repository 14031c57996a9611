// The override reason dialog: the operator types why a Dry result is taken
// as Flooded. OK is available only while the reason holds at least four
// characters (spaces count). Modal, main thread.
#ifndef ORVFMD_OVERRIDETESTRESULTPANEL_H
#define ORVFMD_OVERRIDETESTRESULTPANEL_H

// Size of the caller's reason buffer; the text box takes at most one byte
// less, so the copied reason always ends with its terminator.
#define OVERRIDE_REASON_BUFFER_SIZE 512
#define OVERRIDE_REASON_MIN_CHARS 4

// Shows the dialog and waits for the operator. 0 when OK was pressed: the
// reason (UTF-8, terminated) is then in reason, a buffer of
// OVERRIDE_REASON_BUFFER_SIZE bytes, when it is not null. 1 when cancelled,
// closed or when the dialog could not be shown (reason untouched).
int OverrideTestResultPanel_LoadPanel(char *reason);

// The dialog's panel while it is up, else 0 (for tests and diagnostics).
int OverrideTestResultPanel_GetPanelHandle(void);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbOverridePanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: each edit of the reason applies the OK rule; OK and
// Cancel end the dialog. Returns 0.
int cbOverridePanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2);

#endif
