// The tool windows of the panel file MainWindowUI: the gain table editor
// (panel 3), the FMD parameters dialog (8) and the settings dialog (11),
// child windows of the main window, and the ids of their controls. They are
// registered under the one file name with the other tables of MainWindowUI.
#ifndef ORVFMD_MAINWINDOWTOOLWINDOWS_H
#define ORVFMD_MAINWINDOWTOOLWINDOWS_H

#define MAINWINDOWTOOLWINDOWS_FILE "MainWindowUI"

// Gain table editor.
#define GAINPANEL 3
#define GAINPANEL_BUTTON_OK 2
#define GAINPANEL_BUTTON_CANCEL 3
#define GAINPANEL_BUTTON_DEFAULTS 4
#define GAINPANEL_GRAPH 5
#define GAINPANEL_TEXT_HINT 6
// X axis range in mm (shown / 25.4 in inch mode).
#define GAINPANEL_X_MIN_MM 200.0
#define GAINPANEL_X_MAX_MM 4500.0

// FMD parameters: word k (0..11) is control k + 2; word 8 as a percentage.
#define PARAMSPANEL 8
#define PARAMSPANEL_NUMERIC_WORD0 2
#define PARAMSPANEL_NUMERIC_PERCENT 10
#define PARAMSPANEL_BUTTON_SEND 14
#define PARAMSPANEL_BUTTON_CLOSE 15
#define PARAMSPANEL_BUTTON_DEFAULTS 16

// Settings.
#define SETTINGSPANEL 11
#define SETTINGSPANEL_NUMERIC_SOUND_VELOCITY 2
#define SETTINGSPANEL_NUMERIC_LEVEL_INDEX 3
#define SETTINGSPANEL_NUMERIC_TX_MODE 4
#define SETTINGSPANEL_NUMERIC_SETTING_A 5
#define SETTINGSPANEL_NUMERIC_SETTING_B 6
#define SETTINGSPANEL_NUMERIC_GAIN_MAX 7
#define SETTINGSPANEL_NUMERIC_SETTING_C 8
#define SETTINGSPANEL_NUMERIC_REPEAT_COUNT 9
#define SETTINGSPANEL_CHECK_AUTO_SAVE 10
#define SETTINGSPANEL_CHECK_AUTO_LOG 11
#define SETTINGSPANEL_NUMERIC_ST_GAIN 12
#define SETTINGSPANEL_NUMERIC_ST_SETTING_A 13
#define SETTINGSPANEL_NUMERIC_ST_SETTING_B 14
#define SETTINGSPANEL_NUMERIC_ST_SETTING_C 15
#define SETTINGSPANEL_BUTTON_OK 16
#define SETTINGSPANEL_BUTTON_CANCEL 17
#define SETTINGSPANEL_BUTTON_DEFAULTS 18
#define SETTINGSPANEL_FRAME_FMD 19
#define SETTINGSPANEL_FRAME_SYSTEMTEST 20
#define SETTINGSPANEL_FRAME_SURVEY 21

// Registers the three panels under MainWindowUI. Returns the registry's status.
int MAINWINDOWTOOLWINDOWS_Register(void);

#endif
