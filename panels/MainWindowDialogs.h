// The small dialogs of the panel file MainWindowUI: the RS-232/RS-485
// switch check (panel 1), the COM port set-up (2), the override reason (7),
// the probe position sensor calibration (9) and the FMD test set-up (12),
// and the ids of their controls. The main and status windows of the same
// panel file are defined in panels/MainWindowUI; both tables are registered
// under the one file name.
#ifndef ORVFMD_MAINWINDOWDIALOGS_H
#define ORVFMD_MAINWINDOWDIALOGS_H

#define MAINWINDOWDIALOGS_FILE "MainWindowUI"

// RS-232/RS-485 switch check.
#define DIPPANEL 1
#define DIPPANEL_BUTTON_OK 2
#define DIPPANEL_TEXT_QUESTION 3

// COM port set-up.
#define COMSETUPPANEL 2
#define COMSETUPPANEL_STRING_COMPORT 2
#define COMSETUPPANEL_BUTTON_OK 3
#define COMSETUPPANEL_BUTTON_CANCEL 4

// Override reason.
#define OVERRIDEPANEL 7
#define OVERRIDEPANEL_BUTTON_OK 2
#define OVERRIDEPANEL_BUTTON_CANCEL 3
#define OVERRIDEPANEL_TEXTBOX_REASON 5

// Probe position sensor calibration.
#define PPSCALPANEL 9
#define PPSCALPANEL_BUTTON_START 2
#define PPSCALPANEL_BUTTON_CANCEL 3
#define PPSCALPANEL_TEXTBOX_INSTRUCTIONS 4

// FMD test set-up.
#define TESTSETUPPANEL 12
#define TESTSETUPPANEL_BUTTON_OK 2
#define TESTSETUPPANEL_RING_MEMBER_TYPE 3
#define TESTSETUPPANEL_BUTTON_CANCEL 4
#define TESTSETUPPANEL_RADIO_INCH 5
#define TESTSETUPPANEL_RADIO_MM 6
#define TESTSETUPPANEL_NUMERIC_DIAMETER 9

// Registers the dialogs' panels under MainWindowUI. Returns the registry's status.
int MAINWINDOWDIALOGS_Register(void);

#endif
