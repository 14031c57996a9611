// The status window: a diagnostic view of every field of the subsea unit's
// STATUS message as it arrives, with an activity LED that stays on until
// 0.25 s after the latest one.
//
// The window (panel 13 of MainWindowUI, ghStatusPanel) is loaded by main at
// start-up and only hidden and shown after that. While it is shown
// (giStatusPanelVisible) the state machine hands it every STATUS it
// handles. Main thread only.
#ifndef ORVFMD_STATUSPANELCALLBACKS_H
#define ORVFMD_STATUSPANELCALLBACKS_H

#include <stddef.h>
#include <stdint.h>

struct StatusMessage;

// How long the activity LED stays on after a STATUS, seconds.
#define STATUSPANEL_ACTIVITY_S 0.25

// Shows the window with the activity LED off; its fields keep what they
// showed last until the next STATUS. giStatusPanelVisible says whether it
// could be shown.
void StatusPanel_DisplayStatusPanel(void);

// Every field from status, the activity LED on and its timer restarted.
// Nothing for null.
void StatusPanel_UpdateStatusPanelControls(const StatusMessage *status);

// How the window shows three of the fields: the level index 0..4 as 100..500
// (0 for any other value), the transmit mode byte ("Burst" for 1, else
// "Single"), the serial number with six digits.
int STATUSPANEL_LevelShown(int16_t levelIndex);
const char *STATUSPANEL_TxModeText(uint8_t txMode);
void STATUSPANEL_FormatSerial(int32_t serialNumber, char *out, size_t size);

// Panel callback: the close box hides the window. Returns 0.
int cbStatusPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Close button: hides the window. Returns 0.
int cbStatusPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);
// Activity timer: the LED off, the timer stopped. Returns 0.
int cbStatusPanelTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

#endif
