/*
 * Describes the main window and the status window as constant tables and hands them to the
 * user-interface layer. Short attribute lists set how a control starts out; the control tables
 * join an id, type, label and rectangle with a callback and such a list; the panel table joins a
 * window with its controls, menu bar and panel callback. MAINWINDOWUI_Register passes that last
 * table on and does nothing more, so user actions and timer ticks go straight to the callbacks
 * named here. The tables hold starting states only: what begins hidden, dimmed or stopped has to
 * be changed at run time.
 */
#include "panels/MainWindowUI.h"

#include "operation/MainWindowCallbacks.h"
#include "operation/dialogs/StatusPanelCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "reports/ResultsOutput.h"
#include "surveys/SurveyGrid.h"
#include "platform/ui/UI.h"

// ---------------------------------------------------------------- main window
// Rectangles are those of the default 1000 x 750 window; the layout code
// moves every placed control whenever the size changes.

static const UIAttrInit kSlotToggle[] = {{UI_ATTR_VISIBLE, 0}, {UI_ATTR_DIMMED, 1}};
// Black when off and green when on. The label "Result" in the control table is hidden by this
// list, so the text beside the LED has to come from the text box below it.
static const UIAttrInit kResultLed[] = {{UI_ATTR_OFF_COLOR, 0x000000}, {UI_ATTR_ON_COLOR, 0x00FF00},
                                        {UI_ATTR_LABEL_VISIBLE, 0}};
// Same colours as the result LED but with the label left on, because "Comms", "Probe" and the
// others are all that tells these four LEDs apart.
static const UIAttrInit kIndicatorLed[] = {{UI_ATTR_OFF_COLOR, 0x000000}, {UI_ATTR_ON_COLOR, 0x00FF00}};
// Indicator mode makes a box display-only: the program writes it and the user cannot type in it.
// The member settings string uses this list too, so its label "Member" is not shown.
static const UIAttrInit kIndicatorBox[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR},
                                           {UI_ATTR_LABEL_VISIBLE, 0}};
static const UIAttrInit kNoLabel[] = {{UI_ATTR_LABEL_VISIBLE, 0}};
// As kIndicatorBox, but hidden at the start. The box keeps its place between the graph and the
// lower frames, so showing it moves nothing else.
static const UIAttrInit kDetailsBox[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}, {UI_ATTR_LABEL_VISIBLE, 0},
                                         {UI_ATTR_VISIBLE, 0}};
// For Override, Log Test and Start FMD Test: they are visible but cannot be pressed until
// UI_ATTR_DIMMED is cleared at run time.
static const UIAttrInit kDimmedButton[] = {{UI_ATTR_DIMMED, 1}};
// An entry is attribute, whole number, real number, text, and an attribute uses the one that fits
// its type. The range ends are real numbers, so the 0 before 100.0 only fills the whole-number
// place. The bar runs from 0 to 100, so progress has to be given as a percentage: 3 of 4 blocks is
// 75.0.
static const UIAttrInit kProgress[] = {{UI_ATTR_VISIBLE, 0}, {UI_ATTR_MIN_VALUE, 0, 0.0},
                                       {UI_ATTR_MAX_VALUE, 0, 100.0}, {UI_ATTR_PROGRESS_TEXT, 0, 0.0, ""}};
// Hides the graph's own label "A-Scan" and draws a dark grey grid. Precision 0 prints axis values
// without decimals, so 250.4 reads as 250.
static const UIAttrInit kGraph[] = {{UI_ATTR_LABEL_VISIBLE, 0}, {UI_ATTR_XGRID_VISIBLE, 1},
                                    {UI_ATTR_YGRID_VISIBLE, 1}, {UI_ATTR_GRID_COLOR, 0x505050},
                                    {UI_ATTR_YPRECISION, 0}, {UI_ATTR_XPRECISION, 0}};
// The state machine arms the watchdog and the idle timer; the results
// output arms its own reset-line timer.
// The survey grid: a narrow face at 10 pixels shows the program's own texts
// whole at the default column widths (a result, "4500 mm", "177.2 in", a
// member type code, "hh:mm:ss dd/mm/yy"); rows a little taller than the text
// keep it readable.
static const UIAttrInit kSurveyTable[] = {{UI_ATTR_TEXT_FONT, 0, 0.0, "DejaVu Sans Condensed, Segoe UI, Arial"},
                                          {UI_ATTR_TEXT_PIXEL_SIZE, 10},
                                          {UI_ATTR_ROW_HEIGHT, 18}};
// Shared by the FMD test, idle and results output timers. They start disabled, so none of the
// three callbacks runs until its timer is enabled; the interval of 1.0 is only what holds if
// nobody sets another one first.
static const UIAttrInit kStoppedTimer[] = {{UI_ATTR_ENABLED, 0}, {UI_ATTR_INTERVAL, 0, 1.0}};
// The one timer of the main window that starts enabled: cbTitleBarUpdateTimer needs no other code
// to start it.
static const UIAttrInit kTitleTimer[] = {{UI_ATTR_INTERVAL, 0, 1.0}, {UI_ATTR_ENABLED, 1}};

// Fields in order: id, type, label, left, top, width, height, callback, attribute list and its
// count; list and count must name the same array. The upper frame spans 40 to 390 and the lower
// ones 400 to 709, leaving a 10 pixel gap; the status strip starts at 719 and ends at 750, the
// window height. The eleven slot toggles share one callback and one list and sit 16 pixels apart:
// slot 10 is at 50 + 10 * 16 = 210. Their labels count from 1, so slot 0 reads "Cyc.1". Timers
// have no rectangle, hence the zeros.
static const UIControlDef kMainControls[] = {
    {MAINPANEL_FRAME_UPPER, UI_CTRL_FRAME, "", 20, 40, 960, 350},
    {MAINPANEL_FRAME_LOWER_LEFT, UI_CTRL_FRAME, "", 20, 400, 280, 309},
    {MAINPANEL_FRAME_LOWER_RIGHT, UI_CTRL_FRAME, "", 310, 400, 670, 309},
    {MAINPANEL_GRAPH_ASCAN, UI_CTRL_GRAPH, "A-Scan", 96, 50, 704, 224, nullptr, kGraph, UI_COUNT(kGraph)},
    {MAINPANEL_TOGGLE_SLOT_0, UI_CTRL_CHECK_BOX, "Cyc.1", 30, 50, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_1, UI_CTRL_CHECK_BOX, "Cyc.2", 30, 66, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_2, UI_CTRL_CHECK_BOX, "Cyc.3", 30, 82, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_3, UI_CTRL_CHECK_BOX, "Cyc.4", 30, 98, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_4, UI_CTRL_CHECK_BOX, "Cyc.5", 30, 114, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_5, UI_CTRL_CHECK_BOX, "Cyc.6", 30, 130, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_6, UI_CTRL_CHECK_BOX, "Cyc.7", 30, 146, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_7, UI_CTRL_CHECK_BOX, "Cyc.8", 30, 162, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_8, UI_CTRL_CHECK_BOX, "Cyc.9", 30, 178, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_9, UI_CTRL_CHECK_BOX, "Cyc.10", 30, 194, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_TOGGLE_SLOT_10, UI_CTRL_CHECK_BOX, "Cyc.11", 30, 210, 13, 13, cbSelectGraphChannels, kSlotToggle,
     UI_COUNT(kSlotToggle)},
    {MAINPANEL_PICTURE_LOGO, UI_CTRL_PICTURE, "", 30, 324, 56, 56, nullptr, kNoLabel, UI_COUNT(kNoLabel)},
    {MAINPANEL_LED_RESULT, UI_CTRL_LED, "Result", 820, 50, 150, 127, nullptr, kResultLed, UI_COUNT(kResultLed)},
    {MAINPANEL_TEXTBOX_RESULT, UI_CTRL_TEXT_BOX, "", 820, 179, 150, 52, nullptr, kIndicatorBox,
     UI_COUNT(kIndicatorBox)},
    {MAINPANEL_TEXTBOX_CYCLES, UI_CTRL_TEXT_BOX, "", 820, 233, 150, 151, nullptr, kIndicatorBox,
     UI_COUNT(kIndicatorBox)},
    {MAINPANEL_TEXTBOX_MEMBER_DETAILS, UI_CTRL_TEXT_BOX, "", 96, 284, 619, 96, nullptr, kDetailsBox,
     UI_COUNT(kDetailsBox)},
    {MAINPANEL_BUTTON_OVERRIDE, UI_CTRL_COMMAND_BUTTON, "Override", 725, 299, 75, 38, cbMainPanelControls, kDimmedButton,
     UI_COUNT(kDimmedButton)},
    {MAINPANEL_BUTTON_LOG_TEST, UI_CTRL_COMMAND_BUTTON, "Log Test", 725, 342, 75, 38, cbMainPanelControls, kDimmedButton,
     UI_COUNT(kDimmedButton)},
    {MAINPANEL_STRING_MEMBER_SETTINGS, UI_CTRL_STRING, "Member", 40, 410, 240, 30, nullptr, kIndicatorBox,
     UI_COUNT(kIndicatorBox)},
    {MAINPANEL_BUTTON_START_FMDTEST, UI_CTRL_COMMAND_BUTTON, "Start FMD Test", 40, 450, 240, 50, cbMainPanelControls,
     kDimmedButton, UI_COUNT(kDimmedButton)},
    {MAINPANEL_LED_COMMS, UI_CTRL_LED, "Comms", 30, 649, 57, 50, nullptr, kIndicatorLed, UI_COUNT(kIndicatorLed)},
    {MAINPANEL_LED_PROBE, UI_CTRL_LED, "Probe", 97, 649, 57, 50, nullptr, kIndicatorLed, UI_COUNT(kIndicatorLed)},
    {MAINPANEL_LED_CONTACT, UI_CTRL_LED, "Contact", 164, 649, 57, 50, nullptr, kIndicatorLed,
     UI_COUNT(kIndicatorLed)},
    {MAINPANEL_LED_SYSTEMTEST, UI_CTRL_LED, "System\nTest", 231, 649, 57, 50, nullptr, kIndicatorLed,
     UI_COUNT(kIndicatorLed)},
    {MAINPANEL_TABLE_SURVEY, UI_CTRL_TABLE, "", 320, 410, 650, 267, cbSurveyGridTable, kSurveyTable,
     UI_COUNT(kSurveyTable)},
    {MAINPANEL_STRING_SURVEY_INFO, UI_CTRL_TEXT_MSG, "", 320, 677, 335, 22, nullptr, kNoLabel, UI_COUNT(kNoLabel)},
    {MAINPANEL_STRING_COMMS_STATUS, UI_CTRL_TEXT_MSG, "", 20, 719, 320, 31, nullptr, kNoLabel, UI_COUNT(kNoLabel)},
    {MAINPANEL_STRING_SYSTEM_STATUS, UI_CTRL_TEXT_MSG, "", 341, 719, 319, 31, nullptr, kNoLabel, UI_COUNT(kNoLabel)},
    {MAINPANEL_PROGRESS_FILE_TRANSFER, UI_CTRL_PROGRESS_BAR, "", 661, 719, 319, 15, nullptr, kProgress,
     UI_COUNT(kProgress)},
    {MAINPANEL_TIMER_FMDTEST, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbFMDTestTimer, kStoppedTimer, UI_COUNT(kStoppedTimer)},
    {MAINPANEL_TIMER_IDLE, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbFMDAppLogicIdleUpdateTimer, kStoppedTimer, UI_COUNT(kStoppedTimer)},
    {MAINPANEL_TIMER_RESULTS_OP, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbResultsOpTimer, kStoppedTimer, UI_COUNT(kStoppedTimer)},
    {MAINPANEL_TIMER_TITLEBAR, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbTitleBarUpdateTimer, kTitleTimer, UI_COUNT(kTitleTimer)},
};

// ---------------------------------------------------------------- status window
// Two columns of fields; the meaning of each STATUS value belongs to the unit.

static const UIAttrInit kText[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}};
// The limits are the ends of a signed 32-bit integer, so such a value always fits. An unsigned
// 32-bit value above 2147483647 would fall outside the range.
static const UIAttrInit kInteger[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}, {UI_ATTR_DATA_TYPE, UI_DATA_INT},
                                      {UI_ATTR_MIN_VALUE, 0, -2147483648.0}, {UI_ATTR_MAX_VALUE, 0, 2147483647.0}};
// For real values shown with one decimal: 12.34 reads as 12.3. The limits of a thousand million
// either way are only there to be wide enough.
static const UIAttrInit kReal[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR}, {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE},
                                   {UI_ATTR_MIN_VALUE, 0, -1e9}, {UI_ATTR_MAX_VALUE, 0, 1e9},
                                   {UI_ATTR_PRECISION, 1}};
// For the fields labelled "/ 1000". The list only sets the display, so the division has to be done
// before the value is written: a raw 1234 must arrive as 1.234. Three decimals keep a single raw
// step, 0.001, visible.
static const UIAttrInit kThousandths[] = {{UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR},
                                          {UI_ATTR_DATA_TYPE, UI_DATA_DOUBLE}, {UI_ATTR_MIN_VALUE, 0, -1e9},
                                          {UI_ATTR_MAX_VALUE, 0, 1e9}, {UI_ATTR_PRECISION, 3}};
static const UIAttrInit kStatusLed[] = {{UI_ATTR_OFF_COLOR, 0x000000}, {UI_ATTR_ON_COLOR, 0x00FF00}};
// Starts disabled like kStoppedTimer, with a quarter of its interval. cbStatusPanelTimer is not
// called until the timer is enabled.
static const UIAttrInit kActivityTimer[] = {{UI_ATTR_ENABLED, 0}, {UI_ATTR_INTERVAL, 0, 0.25}};

// Left edges of the two columns. Column A ends at 20 + 180 = 200, which leaves 40 pixels before
// column B; B ends at 420 in a window 460 wide.
#define COLUMN_A 20
#define COLUMN_B 240
#define FIELD_WIDTH 180
#define FIELD_HEIGHT 22
// Top of row n, counted from 0: ROW(0) is 30 and ROW(3) is 30 + 46 * 3 = 168. With fields 22 high,
// 24 pixels stay free between one field and the next. The outer brackets matter because the table
// adds to the result, as in ROW(9) + 8.
#define ROW(n) (30 + 46 * (n))

// Both columns use rows 0 to 11. The two version fields share row 1: 85 + 10 + 85 fills the 180 of
// a normal field. The numbers in ids and labels belong together, so VALUE41 reads "Status 41 /
// 1000"; the attribute list must fit as well, since kInteger, kReal and kThousandths differ in
// type or decimals. The LED row runs past the column, with "Bit 6" ending at 240 + 165 + 40 = 445,
// still inside the window. Only the close button and the timer have callbacks.
static const UIControlDef kStatusControls[] = {
    {STATUSPANEL_STRING_SERIAL, UI_CTRL_STRING, "Serial No.", COLUMN_A, ROW(0), FIELD_WIDTH, FIELD_HEIGHT,
     nullptr, kText, UI_COUNT(kText)},
    {STATUSPANEL_STRING_FV, UI_CTRL_STRING, "Version FV", COLUMN_A, ROW(1), 85, FIELD_HEIGHT, nullptr, kText,
     UI_COUNT(kText)},
    {STATUSPANEL_STRING_MV, UI_CTRL_STRING, "Version MV", COLUMN_A + 95, ROW(1), 85, FIELD_HEIGHT, nullptr,
     kText, UI_COUNT(kText)},
    {STATUSPANEL_STRING_RANGE, UI_CTRL_STRING, "Range", COLUMN_A, ROW(2), FIELD_WIDTH, FIELD_HEIGHT, nullptr,
     kText, UI_COUNT(kText)},
    {STATUSPANEL_NUMERIC_LEVEL, UI_CTRL_NUMERIC_INDICATOR, "Level", COLUMN_A, ROW(3), FIELD_WIDTH, FIELD_HEIGHT,
     nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE26, UI_CTRL_NUMERIC_INDICATOR, "Mode setting", COLUMN_A, ROW(4), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_STRING_TX_MODE, UI_CTRL_STRING, "Transmit mode", COLUMN_A, ROW(5), FIELD_WIDTH, FIELD_HEIGHT,
     nullptr, kText, UI_COUNT(kText)},
    {STATUSPANEL_NUMERIC_VALUE16, UI_CTRL_NUMERIC_INDICATOR, "Status 16", COLUMN_A, ROW(6), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE20, UI_CTRL_NUMERIC_INDICATOR, "Status 20", COLUMN_A, ROW(7), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE31, UI_CTRL_NUMERIC_INDICATOR, "Status 31", COLUMN_A, ROW(8), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE35, UI_CTRL_NUMERIC_INDICATOR, "Status 35", COLUMN_A, ROW(9), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE64, UI_CTRL_NUMERIC_INDICATOR, "Status 64", COLUMN_A, ROW(10), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE68, UI_CTRL_NUMERIC_INDICATOR, "Status 68", COLUMN_A, ROW(11), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},

    {STATUSPANEL_NUMERIC_VALUE41, UI_CTRL_NUMERIC_INDICATOR, "Status 41 / 1000", COLUMN_B, ROW(0), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kThousandths, UI_COUNT(kThousandths)},
    {STATUSPANEL_NUMERIC_VALUE39, UI_CTRL_NUMERIC_INDICATOR, "Status 39 / 1000", COLUMN_B, ROW(1), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kThousandths, UI_COUNT(kThousandths)},
    {STATUSPANEL_NUMERIC_VALUE43, UI_CTRL_NUMERIC_INDICATOR, "Status 43 / 1000", COLUMN_B, ROW(2), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kThousandths, UI_COUNT(kThousandths)},
    {STATUSPANEL_NUMERIC_VALUE45, UI_CTRL_NUMERIC_INDICATOR, "Status 45", COLUMN_B, ROW(3), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kReal, UI_COUNT(kReal)},
    {STATUSPANEL_NUMERIC_VALUE49, UI_CTRL_NUMERIC_INDICATOR, "Status 49", COLUMN_B, ROW(4), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kReal, UI_COUNT(kReal)},
    {STATUSPANEL_NUMERIC_VALUE51, UI_CTRL_NUMERIC_INDICATOR, "Status 51", COLUMN_B, ROW(5), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kReal, UI_COUNT(kReal)},
    {STATUSPANEL_NUMERIC_VALUE53, UI_CTRL_NUMERIC_INDICATOR, "Status 53", COLUMN_B, ROW(6), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE55, UI_CTRL_NUMERIC_INDICATOR, "Status 55", COLUMN_B, ROW(7), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_NUMERIC_VALUE57, UI_CTRL_NUMERIC_INDICATOR, "Status 57", COLUMN_B, ROW(8), FIELD_WIDTH,
     FIELD_HEIGHT, nullptr, kInteger, UI_COUNT(kInteger)},
    {STATUSPANEL_LED_BIT0, UI_CTRL_LED, "Bit 0", COLUMN_B, ROW(9) + 8, 40, 20, nullptr, kStatusLed,
     UI_COUNT(kStatusLed)},
    {STATUSPANEL_LED_PROBE_CONNECTED, UI_CTRL_LED, "Probe", COLUMN_B + 55, ROW(9) + 8, 40, 20, nullptr, kStatusLed,
     UI_COUNT(kStatusLed)},
    {STATUSPANEL_LED_PROBE_CONTACT, UI_CTRL_LED, "Contact", COLUMN_B + 110, ROW(9) + 8, 40, 20, nullptr,
     kStatusLed, UI_COUNT(kStatusLed)},
    {STATUSPANEL_LED_BIT6, UI_CTRL_LED, "Bit 6", COLUMN_B + 165, ROW(9) + 8, 40, 20, nullptr, kStatusLed,
     UI_COUNT(kStatusLed)},
    {STATUSPANEL_LED_ACTIVITY, UI_CTRL_LED, "Activity", COLUMN_B, ROW(10) + 8, 40, 20, nullptr, kStatusLed,
     UI_COUNT(kStatusLed)},
    {STATUSPANEL_BUTTON_CLOSE, UI_CTRL_COMMAND_BUTTON, "Close", COLUMN_B + 80, ROW(11) - 4, 100, 30,
     cbStatusPanelControlCallbacks},
    {STATUSPANEL_TIMER_ACTIVITY, UI_CTRL_TIMER, "", 0, 0, 0, 0, cbStatusPanelTimer, kActivityTimer,
     UI_COUNT(kActivityTimer)},
};

// The main window may be resized, which is why its control rectangles hold for the default size
// only.
static const UIAttrInit kMainPanelAttrs[] = {{UI_ATTR_BGCOLOR, 0x303030}, {UI_ATTR_SIZABLE, 1}};
// The status window keeps its size, so the rectangles built from ROW and the columns stay valid as
// written.
static const UIAttrInit kStatusPanelAttrs[] = {{UI_ATTR_SIZABLE, 0}};

// Fields in order: id, title, left, top, width, height, callback, controls and count, menu bar,
// attributes and count. The main window opens at 100, 100 and carries the menu bar; the status
// window gives -1 for both coordinates in place of a fixed position and has no menu. Its height
// follows the row macro: ROW(12) + 10 = 592, so a further row of fields needs ROW(13) here.
static const UIPanelDef kPanels[] = {
    {MAINPANEL, "OrvFMD v1.1.17", 100, 100, 1000, 750, cbMainPanel, kMainControls, UI_COUNT(kMainControls),
     &gMainWindowMenuBar,
     kMainPanelAttrs, UI_COUNT(kMainPanelAttrs)},
    {STATUSPANEL, "FMD System Status", -1, -1, 460, ROW(12) + 10, cbStatusPanel, kStatusControls,
     UI_COUNT(kStatusControls), nullptr, kStatusPanelAttrs, UI_COUNT(kStatusPanelAttrs)},
};

// Returns the registry's status unchanged. The tables are static, so the pointers handed over stay
// valid for the whole run. Panels of the same panel file are also registered from other tables,
// such as the tool windows with ids 3, 8 and 11, so a new panel here needs an id none of them
// uses.
int MAINWINDOWUI_Register(void)
{
    return UI_RegisterPanelFile(MAINWINDOWUI_FILE, kPanels, UI_COUNT(kPanels));
}
