/*
 * Turns the open survey's test list into rows of the main window's table, and turns clicks, keys
 * and column drags there into survey actions or changed settings. The first half works out column
 * settings, cell texts, colours and menu dimming without touching the UI; the second half hands
 * the results to the table. Table columns count from 1 over the visible settings only, while
 * settings are indexed from 0 with the hidden ones included, so the two must be mapped, not mixed.
 * SURVEYGRID_CreateSurveyTreeView has to build the columns before SURVEYGRID_PopulateTable fills
 * the rows, and both take them from gAppSettings.
 */
#include "surveys/SurveyGrid.h"

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowUI.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "surveys/Surveys.h"

#include <stdio.h>
#include <string.h>

// Context-menu items and separators of the table; 0 while not made.
static int giMenuItemIds[SURVEYGRID_MENU__COUNT];
static int giMenuSeparatorIds[3];

// Indexed by the SURVEYGRID_MENU__ values, like giMenuItemIds and the kActions table in
// SURVEYGRID_cbContextMenu; a change of order has to be made in all of them together.
const char *const apcTEXT_SurveyGridMenu[SURVEYGRID_MENU__COUNT] = {
    "__View Result", "Edit __Setup",      "Edit __Results",       "__Delete",
    "__Clear",       "Log as __Obstructed", "__Insert Test After", "Set __Next Test"};

// The items a separator goes before.
static const int kSeparatorBefore[3] = {SURVEYGRID_MENU__EDIT_SETUP, SURVEYGRID_MENU__LOG_AS_OBSTRUCTED,
                                        SURVEYGRID_MENU__SET_NEXT_TEST};

// Only the lowest bit counts: 1 and 3 mean visible, 0 and 2 hidden. The result is exactly 0 or 1,
// which lets SURVEYGRID_ColumnSetupCountVisible add it up.
static int columnVisible(const SurveyGridColumn &column)
{
    int32_t visible = column.iVisible;
    return (visible & 1) != 0;
}

// ---- column settings ---------------------------------------------------------

void SURVEYGRID_SetDefaultColumnSetup(SurveyGridColumn *columns)
{
    if (!columns)
        return;
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        memset(&columns[i], 0, sizeof columns[i]);
        snprintf(columns[i].acHeading, sizeof columns[i].acHeading, "%s", kSurveyGridColumnDefaults[i].pcHeading);
        columns[i].iWidth = kSurveyGridColumnDefaults[i].iWidth;
        columns[i].iVisible = 1;
        // Every column is visible here, so the position is simply the index counted from 1, as
        // SURVEYGRID_RenumberColumns would give it.
        columns[i].iPosition = i + 1;
    }
}

int SURVEYGRID_ColumnSetupCountVisible(const SurveyGridColumn *columns)
{
    if (!columns)
        return 0;
    int count = 0;
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
        count += columnVisible(columns[i]);
    return count;
}

// Gives the visible columns the positions 1, 2, 3... in index order. With index 1 hidden, indexes
// 0, 2 and 3 get 1, 2 and 3, while the hidden column keeps its old number, which then means
// nothing.
void SURVEYGRID_RenumberColumns(SurveyGridColumn *columns)
{
    if (!columns)
        return;
    int rank = 0;
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
        if (columnVisible(columns[i]))
            columns[i].iPosition = ++rank;
}

// Maps a table column (from 1) to its index in the settings by counting visible columns. With
// index 1 hidden, k = 2 gives index 2. Returns -1 for null settings, for k below 1 and for k
// beyond the last visible column.
int SURVEYGRID_ColumnAtTablePosition(const SurveyGridColumn *columns, int k)
{
    if (!columns || k < 1)
        return -1;
    int rank = 0;
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
        if (columnVisible(columns[i]) && ++rank == k)
            return i;
    return -1;
}

// Stores the width of table column k. Returns 0 when only the width changed, 1 when the caller has
// to rebuild the table, and -1 when there is no such column and nothing was changed. A width of 0
// or less hides the column, unless it is the last visible one, which goes back to its default
// width.
int SURVEYGRID_ApplyColumnWidth(SurveyGridColumn *columns, int k, int width)
{
    int index = SURVEYGRID_ColumnAtTablePosition(columns, k);
    if (index < 0)
        return -1;
    SurveyGridColumn &column = columns[index];
    if (width > 0) {
        column.iWidth = width;
        return 0;
    }
    if (SURVEYGRID_ColumnSetupCountVisible(columns) <= 1) {
        // A grid without columns could not be given one back by dragging.
        column.iWidth = kSurveyGridColumnDefaults[index].iWidth;
        // Also 1, because the table still shows the dragged width and only a rebuild brings the
        // default one back.
        return 1;
    }
    // The hidden column keeps the width it had, for when it is shown again.
    column.iVisible = 0;
    SURVEYGRID_RenumberColumns(columns);
    return 1;
}

// ---- texts, colours and rules --------------------------------------------------

// Bytes of the UTF-8 character at text[0] when it is a whole, valid one
// within the available bytes; 1 for anything else.
static size_t characterLength(const unsigned char *text, size_t available)
{
    unsigned char lead = text[0];
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
    // A character that the end of the field cuts off counts as a single byte: E2 82 with nothing
    // after it gives 1. The result is never 0, so the caller's loop always moves on.
    if (length == 1 || length > available)
        return 1;
    for (size_t i = 1; i < length; i++)
        if ((text[i] & 0xC0) != 0x80)
            return 1;
    return length;
}

// Copies from the start of field until the text ends, maxCharacters are copied, or the next
// character would leave no room for the terminator. With size 4 and an "a" followed by a
// three-byte character, 1 + 3 exceeds 3, so only "a" is copied. Returns the bytes copied without
// the terminator; the text in out is always terminated unless out is null or size is 0.
size_t SURVEYGRID_CopyCharacters(char *out, size_t size, const char *field, size_t fieldSize, size_t maxCharacters)
{
    if (!out || size == 0)
        return 0;
    // The field may fill its array without a terminator, so the search is bounded. A null field
    // counts as empty, and the loop below then never looks at text.
    size_t available = field ? strnlen(field, fieldSize) : 0;
    const unsigned char *text = (const unsigned char *)field;
    size_t used = 0, characters = 0;
    while (used < available && characters < maxCharacters) {
        size_t length = characterLength(text + used, available - used);
        if (used + length > size - 1)
            break;
        used += length;
        characters++;
    }
    // Skipped for an empty copy, where field may be null and must not reach memcpy.
    if (used)
        memcpy(out, field, used);
    out[used] = '\0';
    return used;
}

static void copyField(char *out, size_t size, const char *field, size_t fieldSize)
{
    // The largest size_t means no limit in characters; only the buffer size cuts the text.
    SURVEYGRID_CopyCharacters(out, size, field, fieldSize, (size_t)-1);
}

// Formats one cell by the setting index of its column, not by its table position. A null test or
// an unknown column gives the empty text. Returns out, so the caller can put the result straight
// into its array of cell values.
char *SURVEYGRID_FormatCellText(const FMDTestRecord *test, int column, char *out, size_t size)
{
    if (!out || size == 0)
        return out;
    out[0] = '\0';
    if (!test)
        return out;
    // A larger buffer does not give a longer text, so a cell reads the same whoever asks for it.
    if (size > SURVEYGRID_CELL_TEXT_SIZE)
        size = SURVEYGRID_CELL_TEXT_SIZE;
    switch (column) {
    case SURVEYGRID_COLUMN__LOCATION:
        copyField(out, size, test->acLocation, sizeof test->acLocation);
        break;
    case SURVEYGRID_COLUMN__ID:
        copyField(out, size, test->acID, sizeof test->acID);
        break;
    case SURVEYGRID_COLUMN__SIZE: {
        uint32_t memberSize = test->uiMemberSize;
        // The size is held in millimetres whatever the flag says; the flag only selects the unit
        // shown. 508 gives "20.0 in" with it and "508 mm" without it.
        if (test->uiFlags & FMD_TEST_FLAG__INCH)
            snprintf(out, size, "%1.1f in", (double)memberSize / 25.4);
        else
            snprintf(out, size, "%lu mm", (unsigned long)memberSize);
        break;
    }
    case SURVEYGRID_COLUMN__TYPE:
        snprintf(out, size, "%s", TEXT_LOOKUP(apcTEXT_MemberTypeShort, test->iMemberType));
        break;
    case SURVEYGRID_COLUMN__POSITION:
        copyField(out, size, test->acPosition, sizeof test->acPosition);
        break;
    case SURVEYGRID_COLUMN__SURFACE:
        snprintf(out, size, "%s", TEXT_LOOKUP(apcTEXT_SurfaceConditionShort, test->iSurfaceCondition));
        break;
    case SURVEYGRID_COLUMN__PREP: {
        uint16_t prep = test->uiSurfacePreparation;
        // One letter for each flag set, in a fixed order: hammering with grinding gives "HG", no
        // flag an empty cell.
        snprintf(out, size, "%s%s%s", (prep & SURFACE_PREP__HAMMERING) ? "H" : "",
                 (prep & SURFACE_PREP__FILING) ? "F" : "", (prep & SURFACE_PREP__GRINDING) ? "G" : "");
        break;
    }
    case SURVEYGRID_COLUMN__RESULT:
        snprintf(out, size, "%s", TEXT_LOOKUP(apcTEXT_FMDTestResultShort, test->iResult));
        break;
    case SURVEYGRID_COLUMN__DATE_TESTED: {
        // A test that was not run shows a placeholder, whatever its time field holds.
        if (test->iResult == FMD_RESULT__NOT_RUN) {
            snprintf(out, size, "%s", "--:--:-- --/--/--");
            break;
        }
        PackedTimeFields t = test->sLocalTime;
        // Months count from 0 and years from 1900: iMon 0 prints as 01, and iYear 124 as 124 +
        // 1900 - 2000 = 24.
        snprintf(out, size, "%02d:%02d:%02d %02d/%02d/%02d\r", (int)t.iHour, (int)t.iMin, (int)t.iSec,
                 (int)t.iMDay, (int)t.iMon + 1, (int)t.iYear + 1900 - 2000);
        break;
    }
    case SURVEYGRID_COLUMN__NOTES:
        // Limited in characters, not bytes, so accented text may show as many letters as plain
        // text.
        SURVEYGRID_CopyCharacters(out, size, test->acNotes, sizeof test->acNotes, SURVEYGRID_NOTES_CHARACTERS);
        break;
    default:
        break;
    }
    return out;
}

// Returns 1 and the cell colours of a result, or 0 for a result without colours of its own. On 0
// the outputs are left unset, so the caller has to test the return value before using them. Either
// output pointer may be null.
int SURVEYGRID_GetResultColours(int result, int *background, int *text)
{
    int bg, fg;
    switch (result) {
    case FMD_RESULT__DRY:
        bg = 0x00FF00, fg = 0x000000;
        break;
    case FMD_RESULT__FLOODED:
    case FMD_RESULT__PARTIALLY_FLOODED:
        bg = 0xFF0000, fg = 0xFFFFFF;
        break;
    case FMD_RESULT__FLOODED_OVERRIDDEN:
        bg = 0xFF6600, fg = 0xFFFFFF;
        break;
    case FMD_RESULT__OBSTRUCTED:
        bg = 0xC0C0C0, fg = 0x000000;
        break;
    default:
        return 0;
    }
    if (background)
        *background = bg;
    if (text)
        *text = fg;
    return 1;
}

// Row 7 gives "7", or "7*" when it is the row of the insert cursor.
char *SURVEYGRID_FormatRowLabel(long row, int cursorRow, char *out, size_t size)
{
    if (out && size)
        snprintf(out, size, cursorRow ? "%ld*" : "%ld", row);
    return out;
}

// Picks the row to activate after a refill. A valid cursor wins, then the row active before, held
// to the new length, then the last row. With n = 5 and cursor 0, a previous row of 3 stays 3, 8
// becomes 5, and 0 gives 5. An empty table gives 0.
int SURVEYGRID_ChooseActiveRow(int cursor, int previousRow, int n)
{
    if (n <= 0)
        return 0;
    if (cursor >= 1 && cursor <= n)
        return cursor;
    if (previousRow >= 1)
        return previousRow > n ? n : previousRow;
    return n;
}

// Builds the line of title and counts, cutting the title when space is short so that the counts
// stay readable. A null survey gives the empty text; a null summary counts as all zeros.
char *SURVEYGRID_FormatInfoMessage(const SurveyRecord *survey, const TestSummary *summary, char *out, size_t size)
{
    if (!out || size == 0)
        return out;
    out[0] = '\0';
    if (!survey)
        return out;
    TestSummary counts;
    memset(&counts, 0, sizeof counts);
    if (summary)
        counts = *summary;
    char tail[64];
    int type = survey->iSurveyType;
    if (type == SURVEY_TYPE__WORKPACKAGE_FIXED || type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE)
        snprintf(tail, sizeof tail, "    %d of %d Tested", (int)counts.iCompleted, (int)counts.iTests);
    else
        snprintf(tail, sizeof tail, "    %d Tested", (int)counts.iCompleted);
    static const char kHead[] = "Survey: ";
    size_t fixed = sizeof kHead - 1 + strlen(tail);
    // Room for the title: what is left of the line once the counts are in.
    char title[SURVEY_DETAIL_LEN + 1];
    // Room includes the title's terminator. With size 40, the 8 characters of the head and an
    // 18-character tail such as "    3 of 10 Tested", fixed is 26 and room 14: up to 13 bytes of
    // title, making 39 and the terminator. The comparison comes first because size - fixed is
    // unsigned and would wrap for a small buffer; room 1 leaves the title empty.
    size_t room = size > fixed + 1 ? size - fixed : 1;
    if (room > sizeof title)
        room = sizeof title;
    copyField(title, room, survey->acTitle, sizeof survey->acTitle);
    snprintf(out, size, "%s%s%s", kHead, title, tail);
    return out;
}

// Fills in 1 for an item to be dimmed and 0 for one that can be used. Viewing, editing and
// clearing results need a test that was run; logging as obstructed and setting the next test need
// one that was not.
void SURVEYGRID_GetMenuDimming(int surveyType, const FMDTestRecord *test, int dimmed[SURVEYGRID_MENU__COUNT])
{
    if (!dimmed)
        return;
    // No test means no usable row, so nothing in the menu can act.
    if (!test) {
        for (int i = 0; i < SURVEYGRID_MENU__COUNT; i++)
            dimmed[i] = 1;
        return;
    }
    int tested = test->iResult != FMD_RESULT__NOT_RUN;
    int inserted = (test->uiFlags & FMD_TEST_FLAG__USER_INSERTED) != 0;
    int fixed = surveyType == SURVEY_TYPE__WORKPACKAGE_FIXED;
    int extendable = surveyType == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    dimmed[SURVEYGRID_MENU__VIEW_RESULT] = !tested;
    dimmed[SURVEYGRID_MENU__EDIT_SETUP] = 0;
    dimmed[SURVEYGRID_MENU__EDIT_RESULTS] = !tested;
    // A fixed work package keeps all its tests, an extendable one gives up only those flagged as
    // inserted by the user, and any other survey lets every test go.
    dimmed[SURVEYGRID_MENU__DELETE] = fixed ? 1 : extendable ? !inserted : 0;
    dimmed[SURVEYGRID_MENU__CLEAR] = !tested;
    dimmed[SURVEYGRID_MENU__LOG_AS_OBSTRUCTED] = tested;
    dimmed[SURVEYGRID_MENU__INSERT_TEST_AFTER] = fixed;
    dimmed[SURVEYGRID_MENU__SET_NEXT_TEST] = tested;
}

// ---- the main window's table -----------------------------------------------------

static void createContextMenu(int panel, int control)
{
    UI_SetCtrlAttributeInt(panel, control, UI_ATTR_ENABLE_POPUP_MENU, 1);
    UI_HideBuiltInCtrlMenuItem(panel, control, UI_BUILTIN_MENU_ALL);
    // This runs again at each rebuild of the columns, so the items and separators of the previous
    // run go first; otherwise the menu would hold them twice.
    for (int &id : giMenuItemIds) {
        if (id != 0)
            UI_DiscardCtrlMenuItem(panel, control, id);
        id = 0;
    }
    for (int &id : giMenuSeparatorIds) {
        if (id != 0)
            UI_DiscardCtrlMenuItem(panel, control, id);
        id = 0;
    }
    for (int i = 0; i < SURVEYGRID_MENU__COUNT; i++) {
        int id = UI_NewCtrlMenuItem(panel, control, apcTEXT_SurveyGridMenu[i], -1, SURVEYGRID_cbContextMenu, nullptr);
        // An item that could not be made is kept as 0, which the loops over the IDs skip.
        giMenuItemIds[i] = id > 0 ? id : 0;
    }
    for (int i = 0; i < 3; i++) {
        // A separator is placed by the ID of the item after it, so all the items have to exist by
        // now. Where that item is missing, its separator is left out.
        int before = giMenuItemIds[kSeparatorBefore[i]];
        int id = before > 0 ? UI_NewCtrlMenuSeparator(panel, control, before) : 0;
        giMenuSeparatorIds[i] = id > 0 ? id : 0;
    }
    // Everything starts dimmed until SURVEYGRID_UpdateContextMenu has looked at the active row.
    for (int id : giMenuItemIds)
        if (id > 0)
            UI_SetCtrlMenuAttributeInt(panel, control, id, UI_ATTR_DIMMED, 1);
}

// Rebuilds the context menu and the columns from the settings. It fills in no cells, so
// SURVEYGRID_PopulateTable has to follow, as in columnWidthChanged.
int SURVEYGRID_CreateSurveyTreeView(void)
{
    int panel = ghMainPanel, control = MAINPANEL_TABLE_SURVEY;
    UI_SetCtrlAttributeInt(panel, control, UI_ATTR_BGCOLOR, SURVEYGRID_COLOUR_BACKGROUND);
    createContextMenu(panel, control);
    UI_DeleteTableColumns(panel, control, 1, UI_TABLE_ALL);

    SurveyGridColumn columns[SURVEYGRID_COLUMN_COUNT];
    memcpy(columns, gAppSettings.aSurveyGridColumns, sizeof columns);
    int visible = SURVEYGRID_ColumnSetupCountVisible(columns);
    // The visible columns in index order, so their positions are 1..n.
    if (visible > 0)
        UI_InsertTableColumns(panel, control, 1, visible);
    // These settings are for the columns just inserted, so they come after the insertion.
    UI_SetTableColumnAttributeInt(panel, control, UI_TABLE_ALL, UI_ATTR_TEXT_BGCOLOR, SURVEYGRID_COLOUR_BACKGROUND);
    UI_SetTableColumnAttributeInt(panel, control, UI_TABLE_ALL, UI_ATTR_TEXT_COLOR, SURVEYGRID_COLOUR_TEXT);
    UI_SetTableColumnAttributeInt(panel, control, UI_TABLE_ALL, UI_ATTR_USE_LABEL_TEXT, 1);
    for (int k = 1; k <= visible; k++) {
        // The lookup cannot give -1 here, since k stays within the number of visible columns
        // counted in the same copy.
        const SurveyGridColumn &column = columns[SURVEYGRID_ColumnAtTablePosition(columns, k)];
        char heading[SURVEYGRID_HEADING_SIZE];
        copyField(heading, sizeof heading, column.acHeading, sizeof column.acHeading);
        UI_SetTableColumnAttributeInt(panel, control, k, UI_ATTR_WIDTH, column.iWidth);
        UI_SetTableColumnAttributeString(panel, control, k, UI_ATTR_LABEL_TEXT, heading);
    }
    return 0;
}

// Refills the table from testList, with the control hidden while its rows are replaced. Rows
// follow list positions, both from 1, which is what lets the menu actions pass a row number on as
// a test number. Without a list the table ends up empty.
int SURVEYGRID_PopulateTable(int testList)
{
    int panel = ghMainPanel, control = MAINPANEL_TABLE_SURVEY;
    UI_SetCtrlAttributeInt(panel, control, UI_ATTR_VISIBLE, 0);
    // Asked for before the rows are deleted, because the active cell goes with them.
    int previousRow = SURVEYGRID_GetActiveRow();
    UI_DeleteTableRows(panel, control, 1, UI_TABLE_ALL);

    SurveyGridColumn columns[SURVEYGRID_COLUMN_COUNT];
    memcpy(columns, gAppSettings.aSurveyGridColumns, sizeof columns);
    int shown[SURVEYGRID_COLUMN_COUNT];
    int k = 0, resultColumn = 0;
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        if (!columnVisible(columns[i]))
            continue;
        // shown[j] is the setting index behind table column j + 1. As k has already moved on,
        // resultColumn gets the table position counted from 1; it stays 0 when the result column
        // is hidden, and no cell is then coloured.
        shown[k++] = i;
        if (i == SURVEYGRID_COLUMN__RESULT)
            resultColumn = k;
    }

    int n = testList > 0 ? LIST_NumItems(testList) : 0;
    if (n < 0)
        n = 0;
    if (n > 0) {
        UI_InsertTableRows(panel, control, UI_TABLE_END, n);
        UI_SetTableRowAttributeInt(panel, control, UI_TABLE_ALL, UI_ATTR_USE_LABEL_TEXT, 1);
    }
    static char texts[SURVEYGRID_COLUMN_COUNT][SURVEYGRID_CELL_TEXT_SIZE];
    const char *values[SURVEYGRID_COLUMN_COUNT];
    char label[SURVEYGRID_ROW_LABEL_SIZE];
    for (int row = 1; row <= n; row++) {
        FMDTestRecord test;
        memset(&test, 0, sizeof test);
        // A test that cannot be read still takes its row, shown from a zeroed record; leaving it
        // out would shift every later row away from its list position.
        if (LIST_GetItem(testList, &test, row) != LIST_OK)
            memset(&test, 0, sizeof test);
        UI_SetTableRowAttributeString(panel, control, row, UI_ATTR_LABEL_TEXT,
                                      SURVEYGRID_FormatRowLabel(row, 0, label, sizeof label));
        for (int j = 0; j < k; j++)
            values[j] = SURVEYGRID_FormatCellText(&test, shown[j], texts[j], sizeof texts[j]);
        if (k > 0)
            UI_SetTableCellRangeVals(panel, control, row, 1, 1, k, values);
        int background, text;
        // The colours are used only when the call returns 1; otherwise both variables are unset
        // and the cell keeps its column's colours.
        if (resultColumn > 0 && SURVEYGRID_GetResultColours(test.iResult, &background, &text)) {
            UI_SetTableCellAttributeInt(panel, control, row, resultColumn, UI_ATTR_TEXT_BGCOLOR, background);
            UI_SetTableCellAttributeInt(panel, control, row, resultColumn, UI_ATTR_TEXT_COLOR, text);
        }
    }

    const int *cursorAt = SURVEYS_InsertCursor_Get();
    // No cursor pointer counts as 0, which is never a valid row.
    int cursor = cursorAt ? *cursorAt : 0;
    int active = SURVEYGRID_ChooseActiveRow(cursor, previousRow, n);
    if (cursor >= 1 && cursor <= n) {
        // Over the result colours: the row's colours replace its cells'.
        UI_SetTableRowAttributeInt(panel, control, cursor, UI_ATTR_TEXT_BGCOLOR, SURVEYGRID_COLOUR_CURSOR);
        UI_SetTableRowAttributeInt(panel, control, cursor, UI_ATTR_TEXT_COLOR, SURVEYGRID_COLOUR_CURSOR_TEXT);
        UI_SetTableRowAttributeString(panel, control, cursor, UI_ATTR_LABEL_TEXT,
                                      SURVEYGRID_FormatRowLabel(cursor, 1, label, sizeof label));
    }
    UI_SetCtrlAttributeInt(panel, control, UI_ATTR_VISIBLE, 1);
    // Once shown, so the view can scroll to it.
    if (active > 0 && k > 0)
        UI_SetActiveTableCell(panel, control, active, 1);
    // Called directly because an empty table gets no new active cell above; active is then 0 and
    // all the items are dimmed.
    SURVEYGRID_UpdateContextMenu(active);
    return 0;
}

// Without a survey this returns at once, and the line keeps the text it had.
void SURVEYGRID_UpdateInfoMessage(SurveyRecord *survey)
{
    if (!survey)
        return;
    TestSummary summary;
    memset(&summary, 0, sizeof summary);
    SURVEYS_GetTestSummary(&summary);
    char line[SURVEYGRID_INFO_LINE_SIZE];
    SURVEYGRID_FormatInfoMessage(survey, &summary, line, sizeof line);
    UI_SetCtrlValString(ghMainPanel, MAINPANEL_STRING_SURVEY_INFO, line);
}

void SURVEYGRID_UpdateContextMenu(int row)
{
    FMDTestRecord test;
    memset(&test, 0, sizeof test);
    int dimmed[SURVEYGRID_MENU__COUNT];
    // With no row, or a test that cannot be copied, the null test dims all the items, and the
    // survey type passed with it is not looked at.
    if (row >= 1 && SURVEYS_GetCopyTestResults(row, &test) == FMD_ERR__SUCCESS)
        SURVEYGRID_GetMenuDimming(SURVEYS_GetSurveyType(), &test, dimmed);
    else
        SURVEYGRID_GetMenuDimming(SURVEY_TYPE__FREE, nullptr, dimmed);
    for (int i = 0; i < SURVEYGRID_MENU__COUNT; i++)
        if (giMenuItemIds[i] > 0)
            UI_SetCtrlMenuAttributeInt(ghMainPanel, MAINPANEL_TABLE_SURVEY, giMenuItemIds[i], UI_ATTR_DIMMED,
                                       dimmed[i]);
}

// Returns 0 when the table has no active cell or cannot be asked. The menu actions hand this 0 on
// as it is.
int SURVEYGRID_GetActiveRow(void)
{
    int row = 0, column = 0;
    if (UI_GetActiveTableCell(ghMainPanel, MAINPANEL_TABLE_SURVEY, &row, &column) != UI_OK)
        return 0;
    return row > 0 ? row : 0;
}

int SURVEYGRID_GetMenuItemId(int item)
{
    return item >= 0 && item < SURVEYGRID_MENU__COUNT ? giMenuItemIds[item] : 0;
}

// Like the other menu actions below, takes the active row at the moment it runs and leaves the
// work to the survey functions. A right click has already made the clicked row the active one.
void SURVEYGRID_MenuViewResult(void)
{
    SURVEYS_ViewTestResults(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuEditSetup(void)
{
    SURVEYS_EditTestSetup(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuEditResults(void)
{
    SURVEYS_EditTestResults(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuDelete(void)
{
    SURVEYS_DeleteTestResults(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuClear(void)
{
    SURVEYS_ClearTestResults(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuSetNextTest(void)
{
    SURVEYS_SetNextTestInsertCursor(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuLogAsObstructed(void)
{
    SURVEYS_LogAsObstructed(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_MenuInsertTestAfter(void)
{
    SURVEYS_InsertBlankTest(SURVEYGRID_GetActiveRow());
}

void SURVEYGRID_cbContextMenu(int panel, int control, int menuItem, void *callbackData)
{
    // Same order as the SURVEYGRID_MENU__ values, since the index of the matching ID selects the
    // action.
    static void (*const kActions[SURVEYGRID_MENU__COUNT])(void) = {
        SURVEYGRID_MenuViewResult,      SURVEYGRID_MenuEditSetup,       SURVEYGRID_MenuEditResults,
        SURVEYGRID_MenuDelete,          SURVEYGRID_MenuClear,           SURVEYGRID_MenuLogAsObstructed,
        SURVEYGRID_MenuInsertTestAfter, SURVEYGRID_MenuSetNextTest};
    // Items that were not made are stored as 0, so an ID of 0 would match one of them and start
    // its action.
    if (menuItem <= 0)
        return;
    for (int i = 0; i < SURVEYGRID_MENU__COUNT; i++) {
        if (giMenuItemIds[i] == menuItem) {
            kActions[i]();
            return;
        }
    }
}

// The operator dragged table column k: its setting takes the width, or is
// hidden at 0, and the settings are saved.
static void columnWidthChanged(int panel, int control, int k)
{
    int width = 0;
    // If the width cannot be read, returning here keeps the 0 in width from being taken as a
    // request to hide the column.
    if (UI_GetTableColumnAttributeInt(panel, control, k, UI_ATTR_WIDTH, &width) != UI_OK)
        return;
    // Works on the live settings, not on a copy. A negative result means that k is no visible
    // column, and nothing is saved.
    int rebuild = SURVEYGRID_ApplyColumnWidth(gAppSettings.aSurveyGridColumns, k, width);
    if (rebuild < 0)
        return;
    // Columns first, then rows, as the rebuild leaves the cells unfilled. A plain change of width
    // skips this, because the table already shows it, but is saved all the same.
    if (rebuild) {
        SURVEYGRID_CreateSurveyTreeView();
        SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
        SURVEYGRID_UpdateInfoMessage(SURVEY_Get());
    }
    APPSETTINGS_SaveApplicationSettings();
}

// Sends table events to the actions above. What eventData1 and eventData2 hold depends on the
// event: the key for a key press, the point for a right click, and the column number in eventData2
// for a size change.
int cbSurveyGridTable(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    switch (event) {
    case UI_EVENT_LEFT_DOUBLE_CLICK:
        SURVEYGRID_MenuViewResult();
        break;
    case UI_EVENT_KEYPRESS:
        // Asks for confirmation whatever the menu's dimming says.
        if (eventData1 == UI_KEY_DELETE)
            SURVEYGRID_MenuDelete();
        break;
    case UI_EVENT_RIGHT_CLICK: {
        // The menu acts on the active row: make it the row clicked.
        int row = 0, column = 0;
        // A click that hits no row leaves the active row alone. Where the click gives a row but no
        // column, column 1 is activated. The menu is refreshed below in either case, so its
        // dimming matches the row it will act on.
        if (UI_GetTableCellFromPoint(panel, control, eventData1, eventData2, &row, &column) == UI_OK && row > 0 &&
            row != SURVEYGRID_GetActiveRow())
            UI_SetActiveTableCell(panel, control, row, column > 0 ? column : 1);
        SURVEYGRID_UpdateContextMenu(SURVEYGRID_GetActiveRow());
        break;
    }
    case UI_EVENT_ACTIVE_CELL_CHANGE:
        SURVEYGRID_UpdateContextMenu(SURVEYGRID_GetActiveRow());
        break;
    case UI_EVENT_COLUMN_SIZE_CHANGE:
        columnWidthChanged(panel, control, eventData2);
        break;
    default:
        break;
    }
    return 0;
}
