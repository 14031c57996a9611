// Panel file ResultsOutputUI: the survey grid's column set-up (panel 2).
#ifndef ORVFMD_RESULTSOUTPUTUI_H
#define ORVFMD_RESULTSOUTPUTUI_H

#define RESULTSOUTPUTUI_FILE "ResultsOutputUI"

// ---- survey grid column set-up (panel 2) ----
#define COLUMNSETUP 2
// Check box 2 + i shows column i of the grid (0 Location .. 9 Notes).
#define COLUMNSETUP_CHECK_FIRST 2
#define COLUMNSETUP_CHECK_LOCATION 2
#define COLUMNSETUP_CHECK_ID 3
#define COLUMNSETUP_CHECK_SIZE 4
#define COLUMNSETUP_CHECK_TYPE 5
#define COLUMNSETUP_CHECK_POSITION 6
#define COLUMNSETUP_CHECK_SURFACE 7
#define COLUMNSETUP_CHECK_PREP 8
#define COLUMNSETUP_CHECK_RESULT 9
#define COLUMNSETUP_CHECK_DATE_TESTED 10
#define COLUMNSETUP_CHECK_NOTES 11
#define COLUMNSETUP_BUTTON_OK 12
#define COLUMNSETUP_BUTTON_CANCEL 13
#define COLUMNSETUP_BUTTON_DEFAULTS 14
#define COLUMNSETUP_FRAME_COLUMNS 15

// Registers the panels of the file. Returns the registry's status.
int RESULTSOUTPUTUI_Register(void);

#endif
