// The panel file SystemTestUI: the system test monitor (panel 1) and the
// system test start dialog (panel 2), and the ids of their controls.
#ifndef ORVFMD_SYSTEMTESTUI_H
#define ORVFMD_SYSTEMTESTUI_H

#define SYSTEMTESTUI_FILE "SystemTestUI"

// Monitor.
#define SYSTESTMONITOR 1
#define SYSTESTMONITOR_BUTTON_START 2
#define SYSTESTMONITOR_BUTTON_CANCEL 3
#define SYSTESTMONITOR_TIMER 5
#define SYSTESTMONITOR_NUMERIC_LEVEL 6
#define SYSTESTMONITOR_TEXT_COUNT 8

// Start dialog.
#define SYSTESTSTART 2
#define SYSTESTSTART_BUTTON_START 2
#define SYSTESTSTART_BUTTON_CANCEL 3
#define SYSTESTSTART_NUMERIC_DIAMETER 4
#define SYSTESTSTART_RADIO_INCH 5
#define SYSTESTSTART_RADIO_MM 6
#define SYSTESTSTART_TEXTBOX_INFO 9
#define SYSTESTSTART_TIMER 10

// Registers the panel file. Returns the registry's status.
int SYSTEMTESTUI_Register(void);

#endif
