// Start-up, main loop and shutdown, and the program-wide globals they own.
// main() (operation/main.cpp) parses the command line, creates the
// application object and hands over to MAIN_Run. Everything here runs on the
// main thread.
#ifndef ORVFMD_APPMAIN_H
#define ORVFMD_APPMAIN_H

#include <stddef.h>
#include <stdint.h>

#define MAIN_APP_SHORT_NAME "OrvFMD"
#define MAIN_APP_VERSION "v1.1.17"
#define MAIN_APP_DATE "16-July-2019"

// Panel file and panel numbers of the two top-level windows.
#define MAIN_PANEL_FILE "MainWindowUI"
#define MAIN_PANEL_NUMBER 6
#define MAIN_STATUS_PANEL_NUMBER 13

extern int16_t giExitApp;            // non-zero ends the main loop
extern int16_t giStatusPanelVisible; // the status window is shown
extern int16_t giDemoModeSystem;     // "demo" on the command line
extern int16_t giFullModeSystem;     // "full" or "expert" on the command line
extern int ghMainPanel;              // main window (panel 6)
extern int ghStatusPanel;            // status window (panel 13)

// Clears the globals, then reads the mode from the first argument (only its
// first four characters, case-sensitive). Call before the application object
// takes its own options out of argv.
void MAIN_ParseCommandLine(int argc, char **argv);

// Puts the C library's numbers and dates back into the C locale ("." as the
// decimal point, English month names, "%x" as mm/dd/yy), which the log, the
// grid, the results output line and the reports are written in. On Linux the
// application object takes the user's locale for the C library; call this
// right after it exists. Character handling keeps the user's setting.
void MAIN_UseCLocale(void);

// The start line "AppStart OrvFMD | v1.1.17 | 16-July-2019" with the mode
// suffixes, into out (size bytes).
void MAIN_FormatStartLine(char *out, size_t size);

// The panel file the two windows are loaded from (MAINWINDOWUI_FILE unless
// a test names another; null restores it).
void MAIN_SetPanelFile(const char *fileName);

// Loads the windows, brings every module up in order, runs the main loop
// until giExitApp is set, then shuts down. Returns 0.
int MAIN_Run(void);

// Shutdown in order. Steps whose start-up counterpart never ran are skipped:
// after a failed start nothing is saved and no unloaded panel is discarded.
void ShutdownApp(void);

#endif
