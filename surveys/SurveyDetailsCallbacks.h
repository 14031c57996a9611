// The survey details dialog: the ten texts of a survey that head its
// reports (Title, Client, Location, Asset Reference, Survey Company, Start
// and End Date, Report Number, Surveyor, Notes), the result counts of the
// open survey, and for a work-package survey the switch between a fixed
// list and one that takes inserted tests. File > New and File > Edit
// Details open it. Modal, main thread.
#ifndef ORVFMD_SURVEYDETAILSCALLBACKS_H
#define ORVFMD_SURVEYDETAILSCALLBACKS_H

struct SurveyRecord;

// Shows record's details when fill is non-zero (with fill 0 only the Title
// box is preset, to "New Survey"), and the counts of the open survey. The
// fixed-list box is enabled for a work-package survey (checked for a fixed
// list) and dimmed for a free one. Returns 0 when accepted: the record
// holds the texts entered and, for a work-package survey, type 1 (box
// checked) or 2; 1 when cancelled, closed, already open, for a null record
// or when the panel cannot be loaded (the record is then unchanged).
int SDC_LoadPanel(SurveyRecord *record, int fill);

// The dialog's panel while it is up, else 0.
int SDC_GetPanelHandle(void);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbSurveyInfoPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: OK and Cancel end the dialog. Returns 0.
int cbSurveyDetailsControls(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2);

#endif
