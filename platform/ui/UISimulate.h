// Operator actions for tests: each drives the control the way the operator
// would, so the same callbacks run with the same events. Main thread only
// (UI_ERR_NOT_MAIN_THREAD otherwise); callbacks run before the call returns.
#ifndef ORVFMD_UISIMULATE_H
#define ORVFMD_UISIMULATE_H

#include "platform/ui/UIConstants.h"

// A click: buttons commit; a check box or toggle flips its value and commits;
// a radio button becomes 1 and commits.
int UI_SimulateClick(int panel, int control);

// The commit of the control's current value, as after the operator typed it
// and pressed Enter (set the value with UI_SetCtrlVal* first).
int UI_SimulateCommit(int panel, int control);

// The operator types text into a string, text box or numeric (replacing what
// is there, UI_EVENT_VALUE_CHANGED per change) and presses Enter / leaves the
// field (UI_EVENT_COMMIT). A numeric parses the text as the operator's entry.
int UI_SimulateTyping(int panel, int control, const char *text);

// A key press on the control (UI_KEY_* code with UI_KEY_MOD_* bits).
int UI_SimulateKey(int panel, int control, int keyCode);

// Any event straight to the control's callback (control 0: the panel's).
// Returns the callback's result (0 when it has none).
int UI_SimulateEvent(int panel, int control, int event, int eventData1, int eventData2);

// A tick of a timer control, as when its interval ends (also while it is
// disabled).
int UI_SimulateTimerTick(int panel, int control);

// The panel's close box.
int UI_SimulatePanelClose(int panel);

// The operator resizes the window's client area (UI_EVENT_PANEL_SIZE follows).
int UI_SimulatePanelResize(int panel, int width, int height);

// The operator chooses a menu bar item (dimmed items do nothing, as for the operator).
int UI_SimulateMenuItem(int menuBar, int menuItem);

// The operator right-clicks the control at (x, y) of the panel's client area
// (x, y -1: its centre) and chooses the context-menu item menuItem (0: closes
// the menu without a choice). Dimmed items do nothing. On a table the
// clicked cell becomes active first.
int UI_SimulateCtrlMenuItem(int panel, int control, int x, int y, int menuItem);

// The operator double-clicks the table cell (row, column) (the cell becomes active).
int UI_SimulateTableDoubleClick(int panel, int control, int row, int column);

// The point (panel client area) at the centre of a table cell, for the
// mouse helpers. UI_ERR_OUT_OF_RANGE when the cell is not on screen.
int UI_SimulateTableCellPoint(int panel, int control, int row, int column, int *x, int *y);

// The operator drags the right edge of a table column to a new width.
int UI_SimulateColumnDrag(int panel, int control, int column, int width);

// A mouse event on the control at (x, y) of the panel's client area:
// UI_EVENT_LEFT_CLICK, UI_EVENT_LEFT_CLICK_UP, UI_EVENT_MOUSE_MOVE (button held),
// UI_EVENT_LEFT_DOUBLE_CLICK, UI_EVENT_RIGHT_CLICK (without opening a menu).
int UI_SimulateMouse(int panel, int control, int event, int x, int y);

#endif
