// The one progress pop-up of the report jobs: a title, a progress bar with a
// step text and a Cancel button. A report job loads it on its own thread
// (the ui layer shows it on the main thread), updates it between steps and
// reads the cancel flag; all jobs share it, one at a time.
//
// Cancel is also counted: a survey file transfer notes the count when it
// begins and stops when it changes, so a Cancel left over from an earlier
// report never stops it. The values are shared between threads as atomics.
#ifndef ORVFMD_REPORTPROGRESSPANEL_H
#define ORVFMD_REPORTPROGRESSPANEL_H

// The pop-up is panel PROGRESS_PANEL of ReportUI (panels/ReportUI.h).

// Clears the cancel flag and the running total, loads and shows the pop-up,
// processes events once and waits 0.1 s. Returns the pop-up's handle (as the
// panel load gave it).
int PROGRESSPANEL_DisplayPanel(void);

// The pop-up's title. Nothing when no pop-up is shown (as for the next three).
void PROGRESSPANEL_SetTitle(const char *title);

// The bar's range becomes 0..maximum and its value the running total.
void PROGRESSPANEL_SetMaximum(int maximum);

// Adds increment to the running total and shows it; a non-null text becomes
// the step text.
void PROGRESSPANEL_UpdateProgress(int increment, const char *text);

// Discards the pop-up and clears the cancel flag, so a Cancel never reaches
// beyond the job it was meant for.
void PROGRESSPANEL_RemovePanel(void);

// 1 once Cancel was pressed in the pop-up now shown, else 0.
int PROGRESSPANEL_GetUserCancelled(void);

// The pop-up's panel, 0 when none is shown.
int PROGRESSPANEL_GetPanel(void);

// Cancel presses since the program started.
int PROGRESSPANEL_GetCancelRequestCount(void);

// What the menus say when a report job is refused because another one runs.
#define PROGRESSPANEL_BUSY_MESSAGE "Another report is being created.\rPlease wait until it has finished."

// One report job at a time: the jobs share the one pop-up and its cancel flag.
// The menu claims the slot on the main thread before it starts a job; the job
// releases it as its last step. Returns 0 when claimed, 1 when a job holds it.
int PROGRESSPANEL_ClaimReportJob(void);

// Frees the slot a claim took. Harmless when it is free.
void PROGRESSPANEL_ReleaseReportJob(void);

// Control callback: the commit of Cancel sets the flag. Returns 0.
int cbReportProgressControls(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

// Panel callback: handles nothing. Returns 0.
int cbReportProgressPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);

#endif
