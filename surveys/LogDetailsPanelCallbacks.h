// The test results dialog of the survey: the operator's details of a test
// as it is logged, and their later edit: location, ID, position along the
// member, notes, surface condition and preparation, clock position and wall
// thickness. A work-package survey shows the planned location and ID
// read-only. The preparation boxes apply only to a Moderate or Heavy
// surface, the clock position only to a Horizontal member. The clock
// position and wall thickness last accepted are offered for the next log
// (6 and 0.0 at program start; not saved). Modal, main thread.
#ifndef ORVFMD_LOGDETAILSPANELCALLBACKS_H
#define ORVFMD_LOGDETAILSPANELCALLBACKS_H

struct FMDTestRecord;

// Shows the dialog for test in a survey of surveyType. edit 0: logs a new
// test (the record first takes the remembered clock position and wall
// thickness, even when the dialog is then cancelled); edit 1: edits a
// logged one. Returns 0 when accepted (the record holds the details), 1 when
// cancelled, closed, already open, for a null record or when the panel
// cannot be loaded.
int LOGDETAILSPANEL_LoadPanel(int surveyType, FMDTestRecord *test, int edit);

// The remembered clock position and wall thickness, and the surface
// condition last set in the dialog.
int LOGDETAILSPANEL_GetSurveyClockPosition(void);
double LOGDETAILSPANEL_GetSurveyWallThickness(void);
int LOGDETAILSPANEL_GetSurveySurfaceConfition(void);

// Back to the program-start values (clock position 6, wall thickness 0.0,
// surface condition 0).
void LOGDETAILSPANEL_ResetRememberedValues(void);

// Steps of the open dialog: the one radio button of condition (none for 0),
// with the preparation boxes enabled only for Moderate and Heavy (else
// unchecked and dimmed); the clock position enabled only for a Horizontal
// member.
void LOGDETAILSPANEL_SetSurfaceCondition(int condition);
void LOGDETAILSPANEL_SetMemberType(int memberType);
void LOGDETAILSPANEL_EnableClockPosition(int enable);

// OK: 0 and the dialog ends accepted when the ID box is not empty; else the
// pop-up "ID can't be blank." and 1, the dialog stays open.
int LOGDETAILSPANEL_CheckID(void);

// The dialog's panel while it is up, else 0.
int LOGDETAILSPANEL_GetPanelHandle(void);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbLogPanelCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: the condition buttons, OK and Cancel. Returns 0.
int cbLogPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);

#endif
