// The survey grid on the main window and the column set-up record it owns.
// SurveyGridColumn lives inside the settings record and is stored with it in
// appdata.dat, so its layout is fixed: 112 bytes, packed, little-endian.
//
// The grid is the table (control 17) of the main window: one row per test of
// the open survey, the visible columns in index order, the result colours,
// the insert-cursor row in yellow, and a context menu of the row actions of
// the survey store. It is a display only: nothing typed into a cell is read
// back. Beside it the info line (control 20) sums up the survey. Main thread
// only, except SURVEYGRID_UpdateInfoMessage, which the survey open job also
// calls from its own thread.
//
// The texts, colours, dimming and row rules are pure functions below, so
// they can be checked without a window; the functions after them apply them
// to the main window's table.
#ifndef ORVFMD_SURVEYGRID_H
#define ORVFMD_SURVEYGRID_H

#include <stddef.h>
#include <stdint.h>

#define SURVEYGRID_COLUMN_COUNT 10
#define SURVEYGRID_HEADING_SIZE 100

// Column indexes, in the fixed column order.
enum SurveyGridColumnIndex {
    SURVEYGRID_COLUMN__LOCATION = 0,
    SURVEYGRID_COLUMN__ID = 1,
    SURVEYGRID_COLUMN__SIZE = 2,
    SURVEYGRID_COLUMN__TYPE = 3,
    SURVEYGRID_COLUMN__POSITION = 4,
    SURVEYGRID_COLUMN__SURFACE = 5,
    SURVEYGRID_COLUMN__PREP = 6,
    SURVEYGRID_COLUMN__RESULT = 7,
    SURVEYGRID_COLUMN__DATE_TESTED = 8,
    SURVEYGRID_COLUMN__NOTES = 9
};

#pragma pack(push, 1)

// One column setting. Invariant kept by every writer: the visible columns
// carry the positions 1..n in index order.
struct SurveyGridColumn {
    char acHeading[SURVEYGRID_HEADING_SIZE]; // 0: NUL-terminated
    int32_t iWidth;                          // 100: pixels
    int32_t iVisible;                        // 104: bit 0 counts
    int32_t iPosition;                       // 108: 1-based rank among the visible columns
};

#pragma pack(pop)

static_assert(sizeof(SurveyGridColumn) == 112, "SurveyGridColumn is 112 bytes");
static_assert(offsetof(SurveyGridColumn, iWidth) == 100, "width at 100");
static_assert(offsetof(SurveyGridColumn, iVisible) == 104, "visible at 104");
static_assert(offsetof(SurveyGridColumn, iPosition) == 108, "position at 108");

// Default heading and width of each column, by column index. Every column is
// visible by default, at positions 1..10 in index order.
struct SurveyGridColumnDefault {
    const char *pcHeading;
    int32_t iWidth;
};
inline constexpr SurveyGridColumnDefault kSurveyGridColumnDefaults[SURVEYGRID_COLUMN_COUNT] = {
    {"Location", 80}, {"ID", 40},         {"Size", 50},   {"Type", 50},
    {"Position", 60}, {"Surface", 60},    {"Prep", 40},   {"Result", 50},
    {"Date Tested", 110}, {"Notes", 170}};

struct FMDTestRecord;
struct SurveyRecord;
struct TestSummary;

// A cell text is at most this many bytes with its terminator (the longest is
// the notes: 100 characters of up to four bytes each).
#define SURVEYGRID_CELL_TEXT_SIZE 404
// Characters of the notes a cell shows.
#define SURVEYGRID_NOTES_CHARACTERS 100
// The info line, with its terminator; a long title is cut to fit.
#define SURVEYGRID_INFO_LINE_SIZE 100
// The row label, with its terminator.
#define SURVEYGRID_ROW_LABEL_SIZE 128

// Colours of the grid.
#define SURVEYGRID_COLOUR_BACKGROUND 0x404040
#define SURVEYGRID_COLOUR_TEXT 0xFFFFFF
#define SURVEYGRID_COLOUR_CURSOR 0xFFFF00
#define SURVEYGRID_COLOUR_CURSOR_TEXT 0x000000

// The eight context-menu items, in menu order.
enum SurveyGridMenuItem {
    SURVEYGRID_MENU__VIEW_RESULT = 0,
    SURVEYGRID_MENU__EDIT_SETUP = 1,
    SURVEYGRID_MENU__EDIT_RESULTS = 2,
    SURVEYGRID_MENU__DELETE = 3,
    SURVEYGRID_MENU__CLEAR = 4,
    SURVEYGRID_MENU__LOG_AS_OBSTRUCTED = 5,
    SURVEYGRID_MENU__INSERT_TEST_AFTER = 6,
    SURVEYGRID_MENU__SET_NEXT_TEST = 7,
    SURVEYGRID_MENU__COUNT = 8
};

// ---- column settings ----

// The default headings and widths, every column visible, positions 1..10.
void SURVEYGRID_SetDefaultColumnSetup(SurveyGridColumn *columns);

// Settings whose visible flag has bit 0 set (0..10).
int SURVEYGRID_ColumnSetupCountVisible(const SurveyGridColumn *columns);

// The visible columns numbered 1..n in index order into their positions.
void SURVEYGRID_RenumberColumns(SurveyGridColumn *columns);

// The column index (0..9) of the k-th visible setting (k 1-based), -1 when
// there are fewer.
int SURVEYGRID_ColumnAtTablePosition(const SurveyGridColumn *columns, int k);

// The operator set table column k to width: the k-th visible setting takes
// it; a width of 0 (or less) hides that column and renumbers the rest, except
// the last visible column, which stays with its default width so the grid
// never loses every column. Returns 1 when the set of visible columns
// changed (the grid must be rebuilt), 0 when only a width changed, -1 when
// there is no such column.
int SURVEYGRID_ApplyColumnWidth(SurveyGridColumn *columns, int k, int width);

// ---- texts, colours and rules ----

// Copies at most maxCharacters characters of a text field of fieldSize bytes
// (terminated or not) into out (size bytes), never splitting a UTF-8
// character; bytes that are not UTF-8 count as one character each. Always
// terminates out. Returns the bytes copied.
size_t SURVEYGRID_CopyCharacters(char *out, size_t size, const char *field, size_t fieldSize,
                                 size_t maxCharacters);


// The text of one cell (column 0..9) of a test into out (size bytes, at most
// SURVEYGRID_CELL_TEXT_SIZE used), always terminated. Returns out.
char *SURVEYGRID_FormatCellText(const FMDTestRecord *test, int column, char *out, size_t size);

// Background and text colour of a Result cell: 1 with the colours for Dry,
// Flooded, Partially Flooded, Flooded Overridden and Obstructed; 0 for the
// others, which keep the column colours.
int SURVEYGRID_GetResultColours(int result, int *background, int *text);

// The row label: "%ld", or "%ld*" on the insert-cursor row.
char *SURVEYGRID_FormatRowLabel(long row, int cursorRow, char *out, size_t size);

// The row to make active after a refill of n rows: the cursor row when the
// cursor is on a row, else the row active before (lowered to n), else the
// last row; 0 with no rows.
int SURVEYGRID_ChooseActiveRow(int cursor, int previousRow, int n);

// The info line of a survey with the counts of summary, into out (size
// bytes); the title is cut, on a character boundary, so that the counts
// always fit.
char *SURVEYGRID_FormatInfoMessage(const SurveyRecord *survey, const TestSummary *summary, char *out,
                                   size_t size);

// Which menu items are dimmed (1) for a survey type and the test of a row
// (null: no test at the row, every item dimmed).
void SURVEYGRID_GetMenuDimming(int surveyType, const FMDTestRecord *test, int dimmed[SURVEYGRID_MENU__COUNT]);

// The item texts ("__" marks the access key of the next letter).
extern const char *const apcTEXT_SurveyGridMenu[SURVEYGRID_MENU__COUNT];

// ---- the main window's table ----

// Builds the table's columns and its context menu from the column settings
// of the live settings record. Returns 0.
int SURVEYGRID_CreateSurveyTreeView(void);

// Refills every row from a list of FMDTestRecord (1-based), marks the insert
// cursor row, makes a row active and sets the menu dimming for it. Returns 0.
int SURVEYGRID_PopulateTable(int testList);

// Rewrites the info line from a survey record; nothing for null. Any thread.
void SURVEYGRID_UpdateInfoMessage(SurveyRecord *survey);

// Dims the eight items for a 1-based row (0, or a row without a test: all).
void SURVEYGRID_UpdateContextMenu(int row);

// The row of the table's active cell (1-based), 0 when there is none.
int SURVEYGRID_GetActiveRow(void);

// The context-menu item id of an item (0 while the menu is not built).
int SURVEYGRID_GetMenuItemId(int item);

// Context-menu callback of the eight items.
void SURVEYGRID_cbContextMenu(int panel, int control, int menuItem, void *callbackData);

// Control callback of the table: double click views, Delete deletes (with
// its confirmation), a new active cell or a right click sets the dimming,
// a dragged column width is stored and saved. Returns 0.
int cbSurveyGridTable(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// The row actions on the active row; their results are not used.
void SURVEYGRID_MenuViewResult(void);
void SURVEYGRID_MenuEditSetup(void);
void SURVEYGRID_MenuEditResults(void);
void SURVEYGRID_MenuDelete(void);
void SURVEYGRID_MenuClear(void);
void SURVEYGRID_MenuSetNextTest(void);
void SURVEYGRID_MenuLogAsObstructed(void);
void SURVEYGRID_MenuInsertTestAfter(void);

#endif
