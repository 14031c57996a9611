/*
 * Describes two dialogs as constant tables: the set-up of the results line sent over a serial
 * port, and the choice of columns in the survey grid. Attribute and list tables give the input
 * fields their ranges and choices, the control tables place them, and the panel table ties each
 * dialog to its panel callback. RESULTSOUTPUTUI_Register hands both over under one file name.
 * Within a dialog, every control that acts on input shares a single callback, so the control ids
 * are what tells the controls apart. No settings are stored here; the callbacks have to load and
 * save them.
 */
#include "panels/ResultsOutputUI.h"

#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "reports/ResultsOutput.h"
#include "reports/ResultsOutputSetupPanel.h"
#include "surveys/SurveyGridColumnSelectPanel.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

// Used for the set-up dialog. Its controls have fixed rectangles, so the window is not sizable.
static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

// ------------------------------------------------ results output set-up (panel 1)

// 0 stays possible so that the port test can say it is no port.
static const UIAttrInit kSetupComPort[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT}, {UI_ATTR_MIN_VALUE, 0, 0.0}, {UI_ATTR_MAX_VALUE, 0, (double)RS232_MAX_PORT},
    {UI_ATTR_PRECISION, 0},
};
// Shared by the start, separator and terminator fields. The range 0 to 255 is that of one byte,
// and 0 stands for no character, so a NUL cannot be chosen as a real one. A comma is entered as
// its code 44, not as the sign itself.
static const UIAttrInit kSetupCharCode[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT}, {UI_ATTR_MIN_VALUE, 0, 0.0}, {UI_ATTR_MAX_VALUE, 0, 255.0},
    {UI_ATTR_PRECISION, 0},
    {UI_ATTR_TOOLTIP_TEXT, 0, 0.0, "Character code: 44 comma, 59 semicolon, 9 tab, 10 line feed, 13 carriage "
                                   "return, 0 none"},
};
// The text is what the user sees and the number is the entry's value. The value is the rate itself
// and not a position in the list, so entries can be added or moved without changing what a stored
// rate means; text and number have to be kept equal.
static const UIListItemDef kSetupBaudRates[] = {
    {"1200", 1200},     {"2400", 2400},     {"4800", 4800},     {"9600", 9600},
    {"19200", 19200},   {"38400", 38400},   {"57600", 57600},   {"115200", 115200},
    {"230400", 230400}, {"460800", 460800}, {"921600", 921600},
};

// The delay's label sits on its left, in the reset line's frame.
static const UIAttrInit kSetupResetDelayPlaced[] = {
    {UI_ATTR_DATA_TYPE, UI_DATA_INT}, {UI_ATTR_MIN_VALUE, 0, (double)RESULTSOUTPUT_MIN_RESET_DELAY},
    {UI_ATTR_MAX_VALUE, 0, (double)RESULTSOUTPUT_MAX_RESET_DELAY}, {UI_ATTR_PRECISION, 0},
    {UI_ATTR_LABEL_LEFT, 305}, {UI_ATTR_LABEL_TOP, 309}, {UI_ATTR_LABEL_WIDTH, 160}, {UI_ATTR_LABEL_HEIGHT, 18},
};

// The frames and the port result text take no input and have no callback. The field boxes run down
// the left column and then the right, 25 pixels apart from 84, so the sixth is at 84 + 5 * 25 =
// 209. The frame's caption tells the user that this is the order of sending, so a box may only be
// moved together with the code that builds the line. The delay's label ends at 305 + 160 = 465, 5
// pixels before its field. The baud rate ring fills the attribute places with nullptr and 0 to
// reach the list places behind them.
static const UIControlDef kResultsOutputSetupControls[] = {
    {RESULTSOUTPUTSETUP_CHECK_ENABLED, UI_CTRL_CHECK_BOX, "Send a results line after every FMD test", 20, 14, 18,
     18, cbResultsOutputControlCallback},

    {RESULTSOUTPUTSETUP_FRAME_PORT, UI_CTRL_FRAME, "Serial port", 20, 60, 250, 180},
    {RESULTSOUTPUTSETUP_NUMERIC_COMPORT, UI_CTRL_NUMERIC, "COM port", 35, 90, 70, 24,
     cbResultsOutputControlCallback, kSetupComPort, UI_COUNT(kSetupComPort)},
    {RESULTSOUTPUTSETUP_BUTTON_TEST_PORT, UI_CTRL_COMMAND_BUTTON, "Test Port", 115, 90, 100, 24,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_TEXT_PORT_RESULT, UI_CTRL_TEXT_MSG, "", 35, 120, 225, 20},
    {RESULTSOUTPUTSETUP_RING_BAUD_RATE, UI_CTRL_RING, "Baud rate", 35, 168, 100, 24,
     cbResultsOutputControlCallback, nullptr, 0, kSetupBaudRates, UI_COUNT(kSetupBaudRates)},
    {RESULTSOUTPUTSETUP_CHECK_CTS, UI_CTRL_CHECK_BOX, "CTS handshake", 35, 206, 18, 18,
     cbResultsOutputControlCallback},

    {RESULTSOUTPUTSETUP_FRAME_FIELDS, UI_CTRL_FRAME, "Fields, in the order they are sent", 290, 60, 270, 180},
    {RESULTSOUTPUTSETUP_CHECK_LOCATION, UI_CTRL_CHECK_BOX, "Location", 305, 84, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_ID, UI_CTRL_CHECK_BOX, "ID", 305, 109, 18, 18, cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_MEMBER_SIZE, UI_CTRL_CHECK_BOX, "Member size", 305, 134, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_MEMBER_TYPE, UI_CTRL_CHECK_BOX, "Member type", 305, 159, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_POSITION, UI_CTRL_CHECK_BOX, "Position", 305, 184, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_RESULT, UI_CTRL_CHECK_BOX, "Result", 305, 209, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_FLOODED_POSITION, UI_CTRL_CHECK_BOX, "Flooded position", 420, 84, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_DATE_TIME, UI_CTRL_CHECK_BOX, "Date and time", 420, 109, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_SURFACE_CONDITION, UI_CTRL_CHECK_BOX, "Surface condition", 420, 134, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_SURFACE_PREP, UI_CTRL_CHECK_BOX, "Surface prep.", 420, 159, 18, 18,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_CHECK_SERIAL_NUMBER, UI_CTRL_CHECK_BOX, "Serial number", 420, 184, 18, 18,
     cbResultsOutputControlCallback},

    {RESULTSOUTPUTSETUP_FRAME_CHARACTERS, UI_CTRL_FRAME, "Line characters (character codes)", 20, 268, 250, 80},
    {RESULTSOUTPUTSETUP_NUMERIC_START_CHAR, UI_CTRL_NUMERIC, "Start", 35, 308, 65, 24,
     cbResultsOutputControlCallback, kSetupCharCode, UI_COUNT(kSetupCharCode)},
    {RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR, UI_CTRL_NUMERIC, "Separator", 112, 308, 65, 24,
     cbResultsOutputControlCallback, kSetupCharCode, UI_COUNT(kSetupCharCode)},
    {RESULTSOUTPUTSETUP_NUMERIC_TERMINATOR, UI_CTRL_NUMERIC, "Terminator", 189, 308, 65, 24,
     cbResultsOutputControlCallback, kSetupCharCode, UI_COUNT(kSetupCharCode)},

    {RESULTSOUTPUTSETUP_FRAME_RESET, UI_CTRL_FRAME, "Reset line", 290, 268, 270, 80},
    {RESULTSOUTPUTSETUP_CHECK_RESET_LINE, UI_CTRL_CHECK_BOX, "Send a line of zeros after each result", 305, 280,
     18, 18, cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_NUMERIC_RESET_DELAY, UI_CTRL_NUMERIC, "Delay in seconds", 470, 307, 70, 24,
     cbResultsOutputControlCallback, kSetupResetDelayPlaced, UI_COUNT(kSetupResetDelayPlaced)},

    {RESULTSOUTPUTSETUP_BUTTON_SEND_SAMPLE, UI_CTRL_COMMAND_BUTTON, "Send Sample Line", 20, 366, 140, 28,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_BUTTON_DEFAULTS, UI_CTRL_COMMAND_BUTTON, "Defaults", 170, 366, 100, 28,
     cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 370, 366, 90, 28, cbResultsOutputControlCallback},
    {RESULTSOUTPUTSETUP_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 470, 366, 90, 28,
     cbResultsOutputControlCallback},
};

// ------------------------------------------------------------ column set-up

static const UIAttrInit kColumnSetupPanel[] = {{UI_ATTR_SIZABLE, 0}};

// Ten check boxes, one per optional column, in two columns of five. Rows are 27 pixels apart, so
// the last is at 50 + 4 * 27 = 158 and ends at 176, inside the frame's lower edge at 190. The
// three buttons are 90 wide with gaps of 15 and end at 320, level with the frame. A further column
// also needs its own id and handling in cbSurveyColumnSelectControlls.
static const UIControlDef kColumnSetupControls[] = {
    {COLUMNSETUP_FRAME_COLUMNS, UI_CTRL_FRAME, "Columns shown in the survey grid", 20, 20, 300, 170},
    {COLUMNSETUP_CHECK_LOCATION, UI_CTRL_CHECK_BOX, "Location", 40, 50, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_ID, UI_CTRL_CHECK_BOX, "ID", 40, 77, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_SIZE, UI_CTRL_CHECK_BOX, "Size", 40, 104, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_TYPE, UI_CTRL_CHECK_BOX, "Type", 40, 131, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_POSITION, UI_CTRL_CHECK_BOX, "Position", 40, 158, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_SURFACE, UI_CTRL_CHECK_BOX, "Surface", 180, 50, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_PREP, UI_CTRL_CHECK_BOX, "Prep", 180, 77, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_RESULT, UI_CTRL_CHECK_BOX, "Result", 180, 104, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_DATE_TESTED, UI_CTRL_CHECK_BOX, "Date Tested", 180, 131, 18, 18,
     cbSurveyColumnSelectControlls},
    {COLUMNSETUP_CHECK_NOTES, UI_CTRL_CHECK_BOX, "Notes", 180, 158, 18, 18, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_BUTTON_OK, UI_CTRL_COMMAND_BUTTON, "OK", 20, 210, 90, 28, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "Cancel", 125, 210, 90, 28, cbSurveyColumnSelectControlls},
    {COLUMNSETUP_BUTTON_DEFAULTS, UI_CTRL_COMMAND_BUTTON, "Defaults", 230, 210, 90, 28,
     cbSurveyColumnSelectControlls},
};

// ------------------------------------------------------------------ panels

static const UIPanelDef kPanels[] = {
    {RESULTSOUTPUTSETUP_PANEL, "Results Output Setup", -1, -1, 580, 410, cbResultsOutputPanelCallback,
     kResultsOutputSetupControls, UI_COUNT(kResultsOutputSetupControls), nullptr, kFixedSize,
     UI_COUNT(kFixedSize)},
    {COLUMNSETUP, "Survey Grid Columns", -1, -1, 340, 258, cbSurveyColumnSelectPanel, kColumnSetupControls,
     UI_COUNT(kColumnSetupControls), nullptr, kColumnSetupPanel, UI_COUNT(kColumnSetupPanel)},
};

// Returns the registry's status unchanged; PANELS_RegisterAll does not look at it. The tables are
// static, so the pointers stay valid after the call.
int RESULTSOUTPUTUI_Register(void)
{
    return UI_RegisterPanelFile(RESULTSOUTPUTUI_FILE, kPanels, UI_COUNT(kPanels));
}
