// Names and values the user-interface layer shares with its callers: status
// codes, control kinds, events, attributes, colours, key codes and the
// callback signatures. The values are this layer's own.
#ifndef ORVFMD_UICONSTANTS_H
#define ORVFMD_UICONSTANTS_H

#include <stddef.h>

// ---------------------------------------------------------------- status codes
// Every UI_ call that can fail returns 0 (or a positive handle / answer) on
// success and one of these negative codes on failure.
enum UIErrorCode {
    UI_OK = 0,
    UI_ERR_INVALID_ARGUMENT = -1,    // null pointer, bad count or index, bad option
    UI_ERR_NO_SUCH_PANEL_FILE = -2,  // the panel file is not registered
    UI_ERR_NO_SUCH_PANEL = -3,       // the file has no panel of that number
    UI_ERR_INVALID_PANEL = -4,       // unknown or discarded panel handle
    UI_ERR_INVALID_CONTROL = -5,     // the panel has no control of that id
    UI_ERR_WRONG_KIND = -6,          // the operation does not apply to this kind of control
    UI_ERR_INVALID_ATTRIBUTE = -7,   // unknown attribute, or not one of this control / of this type
    UI_ERR_INVALID_VALUE = -8,       // the value is not allowed for the attribute
    UI_ERR_INVALID_MENU = -9,        // unknown menu bar, menu or menu item
    UI_ERR_INVALID_PLOT = -10,       // unknown plot handle
    UI_ERR_OUT_OF_RANGE = -11,       // table row or column, list index outside the control
    UI_ERR_NO_APPLICATION = -12,     // no QApplication exists
    UI_ERR_FILE = -13,               // an image file could not be read
    UI_ERR_NOT_MAIN_THREAD = -14     // an operation that only the main thread may do
};

// ------------------------------------------------------------ control kinds
enum UIControlKind {
    UI_CTRL_COMMAND_BUTTON = 1,     // commit on click; label = button text
    UI_CTRL_FRAME = 2,              // decoration; label = frame title
    UI_CTRL_LED = 3,                // int value 0/1; on and off colours
    UI_CTRL_TEXT_BOX = 4,           // multi-line text; setting the value appends
    UI_CTRL_STRING = 5,             // one-line text input (or indicator)
    UI_CTRL_TEXT_MSG = 6,           // one-line text display (its value); setting the value replaces
    UI_CTRL_NUMERIC = 7,            // numeric input: double (or int) value, min/max, precision
    UI_CTRL_NUMERIC_INDICATOR = 8,  // the same, display only
    UI_CTRL_RING = 9,               // list of (label, int value); a value not offered is kept
    UI_CTRL_CHECK_BOX = 10,         // int value 0/1; label is a separate text beside it
    UI_CTRL_TOGGLE_BUTTON = 11,     // int value 0/1; label = button text
    UI_CTRL_RADIO_BUTTON = 12,      // int value 0/1; a click sets 1, the caller clears the others
    UI_CTRL_PROGRESS_BAR = 13,      // double value within min/max; optional step text
    UI_CTRL_PICTURE = 14,           // shows an image file scaled to fit
    UI_CTRL_TIMER = 15,             // invisible; ticks every interval while enabled
    UI_CTRL_GRAPH = 16,             // plots by handle (UIGraph.h)
    UI_CTRL_TABLE = 17              // rows and columns of text cells (UITable.h)
};

// Control mode: an indicator shows its value but takes no input.
#define UI_CTRL_MODE_HOT 0
#define UI_CTRL_MODE_INDICATOR 1

// Numeric data types (UI_ATTR_DATA_TYPE of numerics; data of UI_PlotWaveform).
#define UI_DATA_DOUBLE 0
#define UI_DATA_INT 1
#define UI_DATA_UINT8 2

// ------------------------------------------------------------------ events
// Delivered to control callbacks (and the panel callback for the panel's own
// events) on the main thread, from UI_ProcessSystemEvents or a Qt loop.
//
// Event data words:
// - mouse events (left click, left click up, double click, right click,
//   mouse move): eventData1 = x, eventData2 = y, in pixels of the panel's
//   client area (the coordinates UI_GetGraphCoordsFromPoint takes);
// - key press: eventData1 = key code (UI_KEY_* or a character code) with the
//   UI_KEY_MOD_* bits, eventData2 = 0;
// - active cell change: eventData1 = row, eventData2 = column (1-based);
// - column size change: eventData1 = 0, eventData2 = the table column (1-based)
//   whose width the operator changed; read the width with
//   UI_GetTableColumnAttributeInt;
// - all others: 0, 0.
enum UIEvent {
    UI_EVENT_COMMIT = 1,              // the operator finished a change (click, Enter, leaving an edited field)
    UI_EVENT_VALUE_CHANGED = 2,       // each change the operator makes, before the commit
    UI_EVENT_CLOSE = 3,               // panel: the close box; the panel stays until the code removes it
    UI_EVENT_PANEL_SIZE = 4,          // panel: the operator resized the window
    UI_EVENT_PANEL_MOVE = 5,          // panel: the operator moved the window
    UI_EVENT_TIMER_TICK = 6,          // timer control
    UI_EVENT_LEFT_CLICK = 7,
    UI_EVENT_LEFT_CLICK_UP = 8,
    UI_EVENT_LEFT_DOUBLE_CLICK = 9,
    UI_EVENT_RIGHT_CLICK = 10,
    UI_EVENT_KEYPRESS = 11,
    UI_EVENT_MOUSE_MOVE = 12,         // while a mouse button is held over the control
    UI_EVENT_GOT_FOCUS = 13,          // control got the keyboard focus; panel became the active window
    UI_EVENT_LOST_FOCUS = 14,
    UI_EVENT_ACTIVE_CELL_CHANGE = 15, // table: the operator moved the active cell
    UI_EVENT_COLUMN_SIZE_CHANGE = 16  // table: the operator changed a column's width
};

// Key codes (eventData1 of UI_EVENT_KEYPRESS). Printable keys give their
// character code (upper case for letters); modifier bits are or-ed in.
#define UI_KEY_MOD_SHIFT 0x01000000
#define UI_KEY_MOD_CTRL 0x02000000
#define UI_KEY_MOD_ALT 0x04000000
#define UI_KEY_CODE_MASK 0x00FFFFFF
#define UI_KEY_ENTER 0x00010001
#define UI_KEY_ESCAPE 0x00010002
#define UI_KEY_DELETE 0x00010003
#define UI_KEY_BACKSPACE 0x00010004
#define UI_KEY_TAB 0x00010005
#define UI_KEY_UP 0x00010006
#define UI_KEY_DOWN 0x00010007
#define UI_KEY_LEFT 0x00010008
#define UI_KEY_RIGHT 0x00010009
#define UI_KEY_HOME 0x0001000A
#define UI_KEY_END 0x0001000B
#define UI_KEY_PAGE_UP 0x0001000C
#define UI_KEY_PAGE_DOWN 0x0001000D
#define UI_KEY_INSERT 0x0001000E
#define UI_KEY_F1 0x00010101  // F1..F12 follow in order

// ---------------------------------------------------------------- colours
// Colours are 0xRRGGBB integers.
#define UI_COLOR_BLACK 0x000000
#define UI_COLOR_WHITE 0xFFFFFF
#define UI_COLOR_RED 0xFF0000
#define UI_COLOR_GREEN 0x00FF00
#define UI_COLOR_BLUE 0x0000FF
#define UI_COLOR_CYAN 0x00FFFF
#define UI_COLOR_YELLOW 0xFFFF00
#define UI_COLOR_GRAY 0x808080
#define UI_COLOR_TRANSPARENT 0x1000000  // backgrounds only

// -------------------------------------------------------------- attributes
// One numbering for panel, control, menu, plot, axis, table column/row/cell
// attributes. Each attribute has one type, told in its comment: int (Int
// variants), double (Double variants; the Int variants also accept it,
// rounded) or string (String variants). The comment also says where it
// applies; elsewhere the call fails with UI_ERR_INVALID_ATTRIBUTE.
enum UIAttribute {
    // geometry, in pixels (controls: relative to the panel's client area;
    // panels: the client area on the screen, or relative to the parent panel)
    UI_ATTR_LEFT = 1,                 // int: panels, controls
    UI_ATTR_TOP = 2,                  // int: panels, controls
    UI_ATTR_WIDTH = 3,                // int: panels (client area), controls; table columns
    UI_ATTR_HEIGHT = 4,               // int: panels (client area), controls
    UI_ATTR_VISIBLE = 5,              // int: panels, controls, plots, table columns, menu items
    UI_ATTR_DIMMED = 6,               // int: controls (no input, greyed), menu items, context-menu items
    UI_ATTR_CTRL_MODE = 7,            // int UI_CTRL_MODE_*: value controls
    UI_ATTR_CTRL_VALUE = 8,           // int, double or string per kind: initial value in definition tables only

    // texts
    UI_ATTR_TITLE = 10,               // string: panels (window title)
    UI_ATTR_LABEL_TEXT = 11,          // string: controls (label / button text / frame title); table column heading, row label; menu item name
    UI_ATTR_TOOLTIP_TEXT = 12,        // string: controls
    UI_ATTR_MAX_ENTRY_LENGTH = 13,    // int: string, text box: most UTF-8 bytes the operator may type (0: no limit)
    UI_ATTR_STRING_TEXT_LENGTH = 14,  // int, read only: string, text box, text message: bytes of the value (UTF-8, without terminator)
    UI_ATTR_PROGRESS_TEXT = 15,       // string: progress bar step text ("" hides it)

    // label rectangle (every kind but buttons and timers has a separate
    // label; an empty label is not shown)
    UI_ATTR_LABEL_LEFT = 20,          // int
    UI_ATTR_LABEL_TOP = 21,           // int
    UI_ATTR_LABEL_WIDTH = 22,         // int
    UI_ATTR_LABEL_HEIGHT = 23,        // int
    UI_ATTR_LABEL_VISIBLE = 24,       // int

    // colours (int 0xRRGGBB)
    UI_ATTR_BGCOLOR = 30,             // panels; graph (around the plot area); table (area without cells); picture; frame (inside)
    UI_ATTR_TEXT_COLOR = 31,          // text box, string, text message, numeric, ring, buttons, check box; table cells (all, or per column/row/cell)
    UI_ATTR_TEXT_BGCOLOR = 32,        // text box, string, text message, numeric, ring; table cells (all, or per column/row/cell)
    UI_ATTR_LABEL_COLOR = 33,         // label text colour of controls with a label; frame title
    UI_ATTR_LABEL_BGCOLOR = 34,       // label background of controls with a label
    UI_ATTR_FRAME_COLOR = 35,         // frame, text box, string, text message, numeric: border colour
    UI_ATTR_ON_COLOR = 36,            // LED
    UI_ATTR_OFF_COLOR = 37,           // LED
    UI_ATTR_CMD_BUTTON_COLOR = 38,    // command and toggle buttons

    // numeric, progress bar
    UI_ATTR_MIN_VALUE = 40,           // double: numeric, progress bar
    UI_ATTR_MAX_VALUE = 41,           // double: numeric, progress bar
    UI_ATTR_INCR_VALUE = 42,          // double: numeric (arrow step)
    UI_ATTR_PRECISION = 43,           // int: numeric: decimals shown (display only; the value keeps its full double)
    UI_ATTR_DATA_TYPE = 44,           // int UI_DATA_DOUBLE / UI_DATA_INT: numeric

    // timers
    UI_ATTR_INTERVAL = 50,            // double seconds: timer (a running timer restarts with the new interval)
    UI_ATTR_ENABLED = 51,             // int: timer ticking

    // graph (see UIGraph.h for plots and axis ranges)
    UI_ATTR_PLOT_BGCOLOR = 60,        // int: graph plot area
    UI_ATTR_XAXIS_COLOR = 61,         // int: graph X axis line, ticks and tick labels
    UI_ATTR_YAXIS_COLOR = 62,         // int: graph left Y axis
    UI_ATTR_XPRECISION = 63,          // int: graph X tick label decimals
    UI_ATTR_YPRECISION = 64,          // int: graph Y tick label decimals
    UI_ATTR_XDIVISIONS = 65,          // int: graph X axis divisions (0: automatic)
    UI_ATTR_YDIVISIONS = 66,          // int: graph Y axis divisions (0: automatic)
    UI_ATTR_XNAME = 67,               // string: graph X axis name
    UI_ATTR_YNAME = 68,               // string: graph Y axis name
    UI_ATTR_GRID_COLOR = 69,          // int: graph grid lines
    UI_ATTR_XGRID_VISIBLE = 70,       // int: graph
    UI_ATTR_YGRID_VISIBLE = 71,       // int: graph
    UI_ATTR_REFRESH_GRAPH = 72,       // int: graph: 1 (default) redraw after every change, 0 only on UI_RefreshGraph
    UI_ATTR_PLOT_AREA_MARGIN = 73,    // int: graph: least room in pixels around the plot area (0 default), so that
                                      //      points and tick labels at the ends of the axes show whole

    // plots (UI_SetPlotAttributeInt); UI_ATTR_VISIBLE applies as well
    UI_ATTR_TRACE_COLOR = 80,         // int: plot line / point / text colour
    UI_ATTR_LINE_STYLE = 81,          // int UI_LINE_*
    UI_ATTR_PLOT_STYLE = 82,          // int UI_PLOT_*
    UI_ATTR_POINT_STYLE = 83,         // int UI_POINT_*
    UI_ATTR_PLOT_THICKNESS = 84,      // int: line width in pixels

    // tables (see UITable.h)
    UI_ATTR_ROW_LABELS_VISIBLE = 90,    // int: table
    UI_ATTR_COLUMN_LABELS_VISIBLE = 91, // int: table
    UI_ATTR_USE_LABEL_TEXT = 92,        // int: table column / row: 1 show its label text, 0 its number (default)
    UI_ATTR_ENABLE_POPUP_MENU = 93,     // int: controls: right click opens the control's context menu (default 1)
    UI_ATTR_TEXT_FONT = 94,             // string: table: font families, comma-separated, the first installed one used ("" the default)
    UI_ATTR_TEXT_PIXEL_SIZE = 95,       // int: table: text height in pixels (0 the default)
    UI_ATTR_ROW_HEIGHT = 96,            // int: table: height of every row in pixels (0: from the font)

    // panels
    UI_ATTR_SIZABLE = 100,            // int: the operator may resize the window (default 1)
    UI_ATTR_MENU_BAR = 101,           // int, read only: handle of the panel's menu bar (0: none)

    // menu items (UI_SetMenuBarAttribute*, UI_SetCtrlMenuAttribute); also
    // UI_ATTR_DIMMED, UI_ATTR_VISIBLE, UI_ATTR_LABEL_TEXT
    UI_ATTR_CHECKED = 110             // int: check mark
};

// Plot styles, line styles, point styles (UIGraph.h).
#define UI_PLOT_THIN_LINE 1         // 1-pixel line
#define UI_PLOT_THICK_LINE 2        // 3-pixel line
#define UI_PLOT_CONNECTED_POINTS 3  // 1-pixel line with a mark at every point
#define UI_PLOT_SCATTER 4           // marks only

#define UI_LINE_SOLID 1
#define UI_LINE_DASH 2
#define UI_LINE_DOT 3

#define UI_POINT_NONE 0
#define UI_POINT_SQUARE 1
#define UI_POINT_CIRCLE 2
#define UI_POINT_CROSS 3
#define UI_POINT_DISC 4

// ---------------------------------------------------------------- callbacks
// Control callback: panel handle, control id, UI_EVENT_*, the control's
// callback data and the event data words. Returns 0. For UI_EVENT_KEYPRESS a
// non-zero result swallows the key (the control does not process it).
typedef int (*UICtrlCallbackPtr)(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
// Panel callback: the same without the control. Returns 0.
typedef int (*UIPanelCallbackPtr)(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Menu bar item callback: menu bar handle, item id, the item's callback data,
// the panel the menu bar belongs to.
typedef void (*UIMenuCallbackPtr)(int menuBar, int menuItem, void *callbackData, int panel);
// Control context-menu item callback.
typedef void (*UICtrlMenuCallbackPtr)(int panel, int control, int menuItem, void *callbackData);

#endif
