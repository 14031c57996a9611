// Event processing, panels and their controls.
//
// Threads: every widget lives on the main thread. The functions here may be
// called from any thread; a call from another thread is carried out on the
// main thread the next time it processes events:
// - calls that only change something (UI_Set*, UI_ResetTextBox, UI_DisplayPanel,
//   UI_HidePanel, UI_InstallPopup, UI_RemovePopup, UI_DiscardPanel,
//   UI_ResetTimer, list changes, UI_DisplayImageFile, UI_DeleteImage) are
//   queued and return UI_OK at once (errors are not reported back);
// - calls that answer something (UI_LoadPanel, UI_Get*) wait for the main
//   thread's answer, so the main thread must not be blocked waiting for the
//   calling thread without processing events.
// Calls from one thread are carried out in the order made. Callbacks always
// run on the main thread, also for panels a worker loaded.
//
// Texts are UTF-8 bytes; bytes that are not valid UTF-8 are read as
// Windows-1252. "\r", "\n" and "\r\n" are line breaks in text boxes. Texts
// read back are UTF-8, always terminated, and cut on a character boundary to
// the caller's buffer.
//
// Discarding a panel from inside one of its own callbacks is allowed: the
// panel disappears and its handle is invalid at once; the widgets are freed
// once no callback is running any more.
#ifndef ORVFMD_UIPANELS_H
#define ORVFMD_UIPANELS_H

#include "platform/ui/UIConstants.h"

// ------------------------------------------------------------------ engine
// Processes the calling thread's pending events: on the main thread window
// events, timers, queued calls and the queue callbacks bound to it; on a
// worker thread only that thread's events (its queue callbacks). Returns 0.
int UI_ProcessSystemEvents(void);

// One pass of a loop that would process events and then sleep for
// maxWaitSeconds. On a worker thread it sleeps only until a queue callback
// is posted to it and then runs it, so the callback does not wait for the
// end of the sleep; on the main thread it processes events and sleeps.
// Returns 0.
int UI_ProcessSystemEventsWait(double maxWaitSeconds);

// Main thread: draws what changed since the last paint, without running
// input events or callbacks. Elsewhere: nothing. Returns 0.
int UI_ProcessDrawEvents(void);

// The modal local loop of a dialog: processes events, then waits
// waitSeconds, until *doneFlag is non-zero (a callback sets it). Returns 0.
int UI_RunLocalLoop(volatile int *doneFlag, double waitSeconds);

// 1 when called on the main (GUI) thread.
int UI_IsMainThread(void);

// Text of a UI_ERR_* code (never null).
const char *UI_GetErrorString(int errorCode);

// ------------------------------------------------------------------ panels
// Builds panel panelNumber of the registered panel file fileName (with or
// without ".uir"), hidden, as a top-level window (parentPanel 0) or a child
// window of parentPanel. Returns the panel handle (positive, never reused) or
// a UI_ERR_* code.
int UI_LoadPanel(int parentPanel, const char *fileName, int panelNumber);

// Shows the panel (and raises it). Returns 0 or a UI_ERR_* code.
int UI_DisplayPanel(int panel);

// Shows the panel as a modal pop-up: while it is up only it (and pop-ups
// opened after it) take operator input. Returns at once; the caller runs its
// own loop (UI_RunLocalLoop) until its callbacks say the dialog is done.
int UI_InstallPopup(int panel);

// Ends the pop-up state of a panel and hides it. Returns 0 or a UI_ERR_* code.
int UI_RemovePopup(int panel);

// Hides the panel. Returns 0 or a UI_ERR_* code.
int UI_HidePanel(int panel);

// Discards the panel, its child panels, controls, timers and menu bar.
// Returns 0 or a UI_ERR_* code.
int UI_DiscardPanel(int panel);

// Panel attributes: UI_ATTR_TITLE, UI_ATTR_LEFT, UI_ATTR_TOP, UI_ATTR_WIDTH,
// UI_ATTR_HEIGHT, UI_ATTR_VISIBLE, UI_ATTR_BGCOLOR, UI_ATTR_SIZABLE,
// UI_ATTR_MENU_BAR (read only). Setting the size or position never raises
// UI_EVENT_PANEL_SIZE / UI_EVENT_PANEL_MOVE; only the operator's changes do.
int UI_SetPanelAttributeInt(int panel, int attribute, int value);
int UI_SetPanelAttributeString(int panel, int attribute, const char *value);
int UI_GetPanelAttributeInt(int panel, int attribute, int *value);
int UI_GetPanelAttributeString(int panel, int attribute, char *buffer, size_t bufferSize);

// Replaces the panel's callback and its callback data (the table gives the
// callback; the data starts null). Returns 0 or a UI_ERR_* code.
int UI_InstallPanelCallback(int panel, UIPanelCallbackPtr callback, void *callbackData);

// ---------------------------------------------------------------- controls
// Values, by kind:
// - LED, check box, toggle button, radio button: int 0 or 1 (non-zero sets 1);
// - ring: int, the value of an item; a value no item has is kept and read
//   back, and the ring then shows no item;
// - numeric: double, kept exactly as set or typed (the precision changes
//   only how it is shown), brought within min..max; an UI_DATA_INT numeric
//   keeps whole numbers (a double set is rounded). Int variants convert
//   (reading rounds to the nearest whole number);
// - progress bar: double; shown within min..max, read back as set;
// - string, text message: the text, replaced;
// - text box: setting appends the text, UI_ResetTextBox replaces it; reading
//   gives the whole text with "\n" line breaks.
// Other kinds give UI_ERR_WRONG_KIND. Setting a value never raises events.
int UI_SetCtrlValInt(int panel, int control, int value);
int UI_SetCtrlValDouble(int panel, int control, double value);
int UI_SetCtrlValString(int panel, int control, const char *value);
int UI_GetCtrlValInt(int panel, int control, int *value);
int UI_GetCtrlValDouble(int panel, int control, double *value);
int UI_GetCtrlValString(int panel, int control, char *buffer, size_t bufferSize);

// Replaces a text box's (or string's) whole text.
int UI_ResetTextBox(int panel, int control, const char *text);

// Control attributes (UIConstants.h says which apply where). Moving a
// control moves its label with it; UI_ATTR_LABEL_* then place the label
// anywhere.
int UI_SetCtrlAttributeInt(int panel, int control, int attribute, int value);
int UI_SetCtrlAttributeDouble(int panel, int control, int attribute, double value);
int UI_SetCtrlAttributeString(int panel, int control, int attribute, const char *value);
int UI_GetCtrlAttributeInt(int panel, int control, int attribute, int *value);
int UI_GetCtrlAttributeDouble(int panel, int control, int attribute, double *value);
int UI_GetCtrlAttributeString(int panel, int control, int attribute, char *buffer, size_t bufferSize);

// Replaces a control's callback and its callback data (the data starts null).
int UI_InstallCtrlCallback(int panel, int control, UICtrlCallbackPtr callback, void *callbackData);

// Gives the control the keyboard focus.
int UI_SetActiveCtrl(int panel, int control);

// Rings: index is 0-based; -1 appends.
int UI_InsertListItem(int panel, int control, int index, const char *label, int value);
int UI_DeleteListItem(int panel, int control, int index, int count);  // count -1: to the end
int UI_ClearListCtrl(int panel, int control);
int UI_GetNumListItems(int panel, int control, int *count);
// Index of the shown item (-1 when the value is one no item has).
int UI_GetCtrlIndex(int panel, int control, int *index);
int UI_SetCtrlIndex(int panel, int control, int index);

// Timers: restarts the interval from now (control 0: every timer of the
// panel). A disabled timer stays disabled.
int UI_ResetTimer(int panel, int control);

// Pictures: shows an image file (JPEG, PNG, BMP) scaled to fit, keeping its
// aspect; UI_ERR_FILE when it cannot be read (the picture is then empty).
int UI_DisplayImageFile(int panel, int control, const char *path);
int UI_DeleteImage(int panel, int control);

#endif
