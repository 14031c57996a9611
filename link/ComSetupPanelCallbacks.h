// The COM port set-up panel: a small window (not modal) over the main window
// in which the operator types the COM port of the subsea link. OK stores the
// port in the live settings and saves them; baud rate, handshake and gauge
// type stay as they are. At most one such panel is open. Main thread.
#ifndef ORVFMD_COMSETUPPANELCALLBACKS_H
#define ORVFMD_COMSETUPPANELCALLBACKS_H

struct AppSettingsRecord;

// Opens the panel showing the COM port of settings; nothing when it is open
// already. Returns 0, or 1 when the panel cannot be shown.
int ComSetupPanel_LoadPanel(const AppSettingsRecord *settings);

// Hides and discards the panel.
void ComSetupPanel_Close(void);

// The panel while it is open, else 0.
int ComSetupPanel_GetPanelHandle(void);

// Panel callback: the close box closes the panel. Returns 0.
int cbComSetupPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: OK stores a valid port (1 to 255), saves the settings and
// closes; an entry that is not such a port leaves the panel open. Cancel
// closes. Returns 0.
int cbComSetupPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);

#endif
