// The system test monitor: a pop-up the state machine opens when it starts
// monitoring the unit's system test status. It shows each signal level and
// how many arrived, and offers Start only while the level is at or above
// the minimum signal level of the settings. Start sends
// APPLOGIC_EVENT__START_SYSTEMTEST_STAGE_2; Cancel, the close box or 10 s
// without a status send APPLOGIC_EVENT__ABORT_SYSTEMTEST. It has no loop of
// its own: the main loop goes on while it is up and its callbacks close it.
// Main thread.
#ifndef ORVFMD_SYSTEMTESTMONTORPANEL_H
#define ORVFMD_SYSTEMTESTMONTORPANEL_H

#define SYSTEMTESTMONITOR_TIMEOUT_S 10.0
#define SYSTEMTESTMONITOR_COLOUR_LOW 0xFF0000
#define SYSTEMTESTMONITOR_COLOUR_OK 0x00FF00

// Opens the monitor (nothing when it is open already) with its count at 0
// and its time-out running; returns at once. Returns 1.
int SystemTestMontorPanel_LoadPanel(void);

// Shows a signal level (the status's signed 16-bit level): indicator value
// and colour, count, Start available or not; restarts the time-out. Nothing
// while the monitor is closed.
void SystemTestMontorPanel_UpdateSignalLevel(int level);

// Discards the monitor.
void SystemTestMontorPanel_ClosePanel(void);

// The monitor's panel while it is open, else 0 (for tests and diagnostics).
int SystemTestMontorPanel_GetPanelHandle(void);

// Where the monitor's events go: APPLOGIC_EventUpdate, unless a test puts
// another receiver in its place (null restores it).
typedef int (*SystemTestMonitorEventReceiver)(int event, const void *record);
void SystemTestMontorPanel_SetEventReceiver(SystemTestMonitorEventReceiver receiver);

// Panel callback: the close box closes the monitor and aborts the system
// test. Returns 0.
int cbSystemTestMonitorPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: Start closes and starts stage 2; Cancel closes and
// aborts. Returns 0.
int cbSystemTestMonitorControls(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
// Timer callback: no status for 10 s; logs it, aborts and closes. Returns 0.
int cbSystemTestMonitorTimer(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

#endif
