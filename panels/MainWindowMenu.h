// The main window's menu bar: six menus and the ids of their items. The
// item ids are fixed (the menu callbacks test them); the menus' own ids and
// the separators fill the gaps.
#ifndef ORVFMD_MAINWINDOWMENU_H
#define ORVFMD_MAINWINDOWMENU_H

#include "platform/ui/UIPanelDef.h"

// File
#define MENUBAR_FILE 2
#define MENUBAR_FILE_NEW 3
#define MENUBAR_FILE_OPEN 4
#define MENUBAR_FILE_RECENT 6
#define MENUBAR_FILE_SAVE 8
#define MENUBAR_FILE_SAVEAS 9
#define MENUBAR_FILE_DETAILS 11
#define MENUBAR_FILE_REPORT_PDF 13
#define MENUBAR_FILE_REPORT_EXCEL 14
#define MENUBAR_FILE_IMPORT 16
#define MENUBAR_FILE_EXIT 18
// Connect
#define MENUBAR_CONNECT 19
#define MENUBAR_CONNECT_CONNECT 20
#define MENUBAR_CONNECT_AUTODETECT 21
#define MENUBAR_CONNECT_DISCONNECT 22
// Test Setup
#define MENUBAR_TESTSETUP 23
#define MENUBAR_TESTSETUP_FMD 24
// Config
#define MENUBAR_CONFIG 25
#define MENUBAR_CONFIG_SYSTEMTEST 26
#define MENUBAR_CONFIG_LAST_SYSTEMTEST 27
#define MENUBAR_CONFIG_CERTIFICATE 28
#define MENUBAR_CONFIG_CALIBRATION 30
#define MENUBAR_CONFIG_STATUS 32
#define MENUBAR_CONFIG_GAINS 34
#define MENUBAR_CONFIG_SETTINGS 35
#define MENUBAR_CONFIG_PARAMS 36
#define MENUBAR_CONFIG_COMSETUP 38
#define MENUBAR_CONFIG_RESULTS_OUTPUT 39
#define MENUBAR_CONFIG_REPORT 41
// View
#define MENUBAR_VIEW 42
#define MENUBAR_VIEW_COLUMNS 43
// Help
#define MENUBAR_HELP 44
#define MENUBAR_HELP_LOGFILE 45
#define MENUBAR_HELP_ABOUT 46

// The menu bar of panel 6 of MainWindowUI.
extern const UIMenuBarDef gMainWindowMenuBar;

#endif
