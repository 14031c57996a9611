// The survey's two test dialogs of the panel file MainWindowUI: the test
// set-up (panel 4: location, ID, member size and type of a test point) and
// the test results (panel 5: the details logged with a test), and the ids of
// their controls. Registered under the one file name beside the main window
// and the other dialogs of that file.
#ifndef ORVFMD_MAINWINDOWSURVEYDIALOGS_H
#define ORVFMD_MAINWINDOWSURVEYDIALOGS_H

#define MAINWINDOWSURVEYDIALOGS_FILE "MainWindowUI"

// Test set-up.
#define INSERTTESTPANEL 4
#define INSERTTESTPANEL_STRING_LOCATION 2
#define INSERTTESTPANEL_STRING_ID 3
#define INSERTTESTPANEL_NUMERIC_SIZE 4
#define INSERTTESTPANEL_RING_MEMBER_TYPE 5
#define INSERTTESTPANEL_BUTTON_OK 6
#define INSERTTESTPANEL_BUTTON_CANCEL 7

// Test results.
#define LOGPANEL 5
#define LOGPANEL_STRING_LOCATION 2
#define LOGPANEL_STRING_ID 3
#define LOGPANEL_STRING_POSITION 4
#define LOGPANEL_NUMERIC_CLOCK 5
#define LOGPANEL_NUMERIC_WALL_THICKNESS 6
#define LOGPANEL_RADIO_GOOD 7
#define LOGPANEL_RADIO_LIGHT 8
#define LOGPANEL_FRAME_CONDITION 9
#define LOGPANEL_RADIO_HEAVY 10
#define LOGPANEL_FRAME_PREPARATION 11
#define LOGPANEL_CHECK_FILING 12
#define LOGPANEL_CHECK_GRINDING 13
#define LOGPANEL_TEXTBOX_NOTES 14
#define LOGPANEL_BUTTON_OK 15
#define LOGPANEL_BUTTON_CANCEL 16
#define LOGPANEL_RADIO_MODERATE 17
#define LOGPANEL_CHECK_HAMMERING 18
#define LOGPANEL_TEXT_CLOCK 22

// Registers the two panels under MainWindowUI. Returns the registry's status.
int MAINWINDOWSURVEYDIALOGS_Register(void);

#endif
