// The test set-up dialog of the survey: a test point's location, ID, member
// type and member size, for a blank test the operator inserts and for
// editing the set-up of a logged or planned test. The caller says which of
// the four may change; the others are shown dimmed and never written back.
// The size box follows the live display unit; an entered size is stored in
// whole millimetres within 200 to 4500, and a stored size is kept as it is
// unless the operator enters one. Modal, main thread.
#ifndef ORVFMD_INSERTBLANKTESTPANEL_H
#define ORVFMD_INSERTBLANKTESTPANEL_H

struct FMDTestRecord;

// Member size limits, mm.
#define INSERTBLANKTEST_MIN_SIZE_MM 200
#define INSERTBLANKTEST_MAX_SIZE_MM 4500

// Shows the dialog for test and waits for the operator. newTest: the member
// type and size start from the live settings, location and ID empty, all
// four editable (the edit flags are ignored); otherwise they start from the
// record and the flags (1 = editable) say what may change. Returns 0 when
// accepted (the editable fields are written into test), 1 when cancelled,
// closed, already open, for a null test or when the panel cannot be loaded.
int InsertBlankTestPanel(FMDTestRecord *test, int newTest, int editLocation, int editID, int editMemberType,
                         int editMemberSize);

// Offers Horizontal, Vertical, Horiz-Diagonal and Vert-Diagonal.
void InsertBlankTestPanel_FillMemberTypeList(void);

// Shows the working values, the size in the live display unit with its
// limits, and dims the fields that may not change.
void InsertBlankTestPanel_UpdatePanel(void);

// Whole millimetres of a size entered in the unit (inch: times 25.4 in
// double precision, truncated), held to 200..4500; the inch limits give 200
// and 4500.
int InsertBlankTestPanel_EntryToMillimetres(double value, int inch);

// The dialog's panel while it is up, else 0.
int InsertBlankTestPanel_GetPanelHandle(void);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbInsertBlankTestPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: location, ID, size, member type, OK, Cancel. Returns 0.
int cbInsertBlankTestControls(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);

#endif
