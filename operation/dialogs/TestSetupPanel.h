// The FMD test set-up dialog: the operator confirms the member diameter (in
// mm or inches), the member type and the display unit. OK stores the three
// in the live settings (not saved here), marks the member details as set
// and logs them. Modal, main thread; the dialog works on a copy of the
// settings taken when it opens.
#ifndef ORVFMD_TESTSETUPPANEL_H
#define ORVFMD_TESTSETUPPANEL_H

#include <stdint.h>

// Member diameter limits, mm.
#define TESTSETUP_MIN_DIAMETER_MM 200
#define TESTSETUP_MAX_DIAMETER_MM 4500

// Shows the dialog and waits for the operator. 0 when OK was pressed (the
// settings and the flag are set, the log line written), 1 when cancelled,
// closed or when the dialog could not be shown.
int TestSetupPanel_LoadPanel(void);

// Offers Horizontal, Vertical, Horiz-Diagonal and Vert-Diagonal.
void TestSetupPanel_FillMemberTypeList(void);

// Range, step, precision and value of the diameter for the working unit, the
// unit buttons and the member type shown.
void TestSetupPanel_UpdatePanel(void);

// Whole millimetres from a diameter entry, the rule of every dialog that
// takes one in mm or inches: inches times the program's single-precision
// 25.4, truncated toward zero, then held within minimumMm..maximumMm (the
// inch minimum alone would give one millimetre below the mm minimum).
int TESTSETUP_EntryToMillimetres(double value, int inch, int minimumMm, int maximumMm);

// Whether a committed entry changes the working diameter: an entry equal to
// what the input shows for a working value within the limits leaves that
// value as it is (mm -> inch -> mm is not exact for every value); a working
// value outside the limits is shown held to them, so there every entry is
// the operator's.
int TESTSETUP_EntryChangesDiameter(double entry, double shown, int32_t workingMm, int minimumMm, int maximumMm);

// The dialog's panel while it is up, else 0 (for tests and diagnostics).
int TestSetupPanel_GetPanelHandle(void);

// Panel callback: the close box ends the dialog, not accepted. Returns 0.
int cbTestSetupPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Control callback: OK, member type, Cancel, inch, mm and diameter. Returns 0.
int cbTestSetupControls(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);

#endif
