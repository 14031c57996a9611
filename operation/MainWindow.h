// The main window's status and result display: the four indicator LEDs and
// the two status lines, which controls are dimmed in which application
// state, the member settings line, the checks before an FMD test starts,
// the result area (LED, texts, A-scans) for FMD test cycles, system tests
// and tests shown from the survey, the file transfer progress bar and the
// window title. Keeps no state: each call reads the records it shows.
// Main thread only, except MAINPANEL_FileTransferProgress_Update.
#ifndef ORVFMD_MAINWINDOW_H
#define ORVFMD_MAINWINDOW_H

#include <stddef.h>

struct FMDTestRecord;
struct SystemTestRecord;

// The state machine's report to the comms indicator; every other value is
// shown as an error.
enum CommsStatus {
    COMMS_STATUS__ERROR = -1,
    COMMS_STATUS__PORT_OPENED = 1,
    COMMS_STATUS__CONNECTED = 2,
    COMMS_STATUS__NO_DATA = 3,
    COMMS_STATUS__DISCONNECTED = 4
};

#define MAINPANEL_COLOUR_RED 0xFF0000
#define MAINPANEL_COLOUR_GREEN 0x00FF00
#define MAINPANEL_COLOUR_ORANGE 0xFF6600
#define MAINPANEL_COLOUR_BLACK 0x000000

// The Start FMD Test action: member details, busy, probe and contact
// checks (each refusal with its pop-up), then the start event.
void MAINPANEL_StartFMDTest(void);

// Empties the result area: LED off, texts emptied, Log Test and Override
// dimmed, all traces and the flooded marker deleted.
void MAINPANEL_ClearAllTestResultsAndAScanControls(void);

// Member settings line, graph X range and member diameter marker.
void MAINPANEL_UpdateFMDTestSettings(void);

// Probe, contact and system test LEDs, the system status line and all
// state-dependent dimming.
void MAINPANEL_UpdateFromStatus(void);

// The system status line for an application state into out; returns 1, or
// 0 when that state leaves the line as it stands (out untouched).
int MAINPANEL_GetSystemStatusText(int state, char *out, size_t size);

// Whether the graph and result boxes are dimmed in a state (a test shown
// from the survey keeps them undimmed in every state).
int MAINPANEL_IsResultAreaDimmed(int state);

// Comms LED and comms status line for a CommsStatus, then the status display.
void MAINPANEL_SetComsActivityLEDAndStatusMessage(int status);

// Shows that a system test run has begun.
void MAINPANEL_UpdateSystemTestStarted(void);

// Shows (show non-zero, range 0..maximum) or hides the file transfer
// progress bar. Callable from any thread.
void MAINPANEL_FileTransferProgress_Update(int show, int maximum, int value);

// Recomposes the window title: name, version, mode and survey file.
void MAINPANEL_TitleBar_Update(void);

// Shows cycle cycleIndex (0..2) of a test: result LED and text, its block in
// the cycle text box, its trace and markers. Returns 0, 3 for a null test,
// 4 for a cycle index outside the three slots.
int MAINPANEL_DisplayFMDTestCycleResults(const FMDTestRecord *test, int cycleIndex);

// Shows a stored system test in the result area. Returns 0, 3 for null.
int MAINPANEL_DisplaySystemTestResults(const SystemTestRecord *record);

// Shows a test taken from the survey (its member size and units become the
// live settings). Returns 0, 3 for null.
int MAINPANEL_DisplayLoggedFMDTestResults(const FMDTestRecord *test);

// The shown result becomes Flooded Overridden; Override is dimmed.
void MAINPANEL_ChangeTestResultToFloodedOverridden(void);

#endif
