// The report logo set-up of the panel file MainWindowUI (panel 10) and the
// ids of its controls. Registered under the one file name beside the main
// window and the other dialogs of that file.
#ifndef ORVFMD_MAINWINDOWREPORTDIALOGS_H
#define ORVFMD_MAINWINDOWREPORTDIALOGS_H

#define MAINWINDOWREPORTDIALOGS_FILE "MainWindowUI"

#define REPORTSETUPPANEL 10
#define REPORTSETUPPANEL_BUTTON_OK 2
#define REPORTSETUPPANEL_BUTTON_CANCEL 3
#define REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO 4
#define REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO 5
#define REPORTSETUPPANEL_PICTURE_LOGO 6
#define REPORTSETUPPANEL_TEXT_LOGO_NAME 7
#define REPORTSETUPPANEL_FRAME_PREVIEW 8

// Registers the dialog's panel under MainWindowUI. Returns the registry's status.
int MAINWINDOWREPORTDIALOGS_Register(void);

#endif
