// The results output set-up: a window over the main window (not modal) that
// edits a working copy of the results output block of the settings. Only the
// enable switch and Defaults change the copy at once; OK reads every control
// into it, stores it, saves the settings and restarts (or stops) the output.
// Test Port tries the port typed; Send Sample Line restarts the output with
// the values in the dialog and queues a sample line, and Cancel (or closing
// the window) after a sample restarts it from the stored settings again.
// At most one such window is open. Main thread.
#ifndef ORVFMD_RESULTSOUTPUTSETUPPANEL_H
#define ORVFMD_RESULTSOUTPUTSETUPPANEL_H

#include <stddef.h>

struct ResultsOutputSettings;

// Opens the window with the stored settings; nothing when it is open.
void ResultsOutputSetup_LoadPanel(void);

// Shows the working copy in every control and dims what does not apply
// while the output is disabled.
void ResultsOutputSetup_UpdatePanel(void);

// Hides and discards the window; the working copy goes with it.
void ResultsOutputSetup_ClosePanel(void);

// The window while it is open, else 0.
int ResultsOutputSetup_GetPanelHandle(void);

// The working copy while the window is open (tests), else null.
const ResultsOutputSettings *ResultsOutputSetup_GetWorkingCopy(void);

// Tries to open COM port at the working copy's baud rate and closes it
// again; the outcome as text into text (size bytes): "Invalid Port Number",
// "COM%d Opened Ok" or the serial layer's description of the failure.
// Returns 0 when it opened.
int ResultsOutputSetup_TestComPort(int port, char *text, size_t size);

// Control callback (commit events). Returns 0.
int cbResultsOutputControlCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2);
// Panel callback: the close box closes the window. Returns 0.
int cbResultsOutputPanelCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);

#endif
