// Callbacks of the main window itself: its close box and resizing, the three
// buttons (Start FMD Test, Override, Log Test), the eleven A-scan toggles and
// the watchdog, idle and title bar timers. Each acts only on the events it
// names. Main thread only.
#ifndef ORVFMD_MAINWINDOWCALLBACKS_H
#define ORVFMD_MAINWINDOWCALLBACKS_H

// The operator's smallest main window.
#define MAINPANEL_MIN_WIDTH 700
#define MAINPANEL_MIN_HEIGHT 600

// Panel: close (after the unsaved-survey question) and the minimum size.
int cbMainPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Buttons 2 (Start FMD Test), 6 (Override) and 7 (Log Test).
int cbMainPanelControls(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
// Toggles 22..32: show or hide the trace of slot 32 - control.
int cbSelectGraphChannels(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
// Timer 16: the watchdog's time-out event.
int cbFMDTestTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
// Timer 36: the idle event.
int cbFMDAppLogicIdleUpdateTimer(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
// Timer 38: refreshes the window title.
int cbTitleBarUpdateTimer(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);

#endif
