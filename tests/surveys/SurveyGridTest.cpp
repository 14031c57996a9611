// The survey grid: cell texts, result colours, the menu dimming table, the
// row rules, the info line, and the table itself on the main window with
// its cursor row, columns, events and context menu.
#include "GridTestSupport.h"

#include "operation/TextStrings.h"
#include "support/DialogScript.h"
#include "support/PopupRecorder.h"

#include <string>

using namespace surveytest;
using namespace gridtest;

namespace {

// The short names keep the case tables below to one line per case. They are plain ints so that
// they can index apcTEXT_FMDTestResultShort and go straight into MakeTest.
constexpr int NR = FMD_RESULT__NOT_RUN, TS = FMD_RESULT__TESTING, DRY = FMD_RESULT__DRY,
              FL = FMD_RESULT__FLOODED, PF = FMD_RESULT__PARTIALLY_FLOODED, FO = FMD_RESULT__FLOODED_OVERRIDDEN,
              AB = FMD_RESULT__ABORTED, OB = FMD_RESULT__OBSTRUCTED;
constexpr uint32_t INSERTED = FMD_TEST_FLAG__USER_INSERTED;

// Formats one cell in a buffer of the size the grid sets aside for cell texts. The return value
// becomes a std::string before the local buffer goes out of scope, so callers can compare or keep
// it freely.
std::string CellText(const FMDTestRecord &t, int column)
{
    char out[SURVEYGRID_CELL_TEXT_SIZE];
    return SURVEYGRID_FormatCellText(&t, column, out, sizeof out);
}

// Builds a record whose cells all have known texts: ID P1, location Leg A1, a vertical diagonal of
// 1000 mm and a fixed local time. Only the result varies, so a test can check how the result alone
// changes a row.
FMDTestRecord Timed(int result)
{
    FMDTestRecord t = MakeTest(result, "P1", "Leg A1", MEMBER_TYPE__VERT_DIAGONAL, 1000);
    t.sLocalTime.iHour = 14;
    t.sLocalTime.iMin = 5;
    t.sLocalTime.iSec = 9;
    t.sLocalTime.iMDay = 3;
    // Months count from 0 and years from 1900, as in struct tm: 10 and 124 appear in the cell as
    // 11 and 24, giving 14:05:09 03/11/24.
    t.sLocalTime.iMon = 10;
    t.sLocalTime.iYear = 124;
    return t;
}

// The count is in pieces, not bytes: 127 copies of a two-byte character make 254 bytes. Expected
// texts built this way end on a whole character.
std::string Utf8Repeat(const char *piece, int times)
{
    std::string s;
    for (int i = 0; i < times; i++)
        s += piece;
    return s;
}

// ---------------------------------------------------------------- texts

TEST(SurveyGridText, CellsShowTheTestsFields)
{
    // The base record is an aborted test because Aborted counts as a tested row in the date
    // column. The Not Run case then has to change the result to get the dashes.
    FMDTestRecord base = Timed(AB);
    std::snprintf(base.acPosition, sizeof base.acPosition, "%s", "2 m from node");
    base.iSurfaceCondition = SURFACE_CONDITION__MODERATE;
    std::snprintf(base.acNotes, sizeof base.acNotes, "%s", "marine growth");

    struct Case {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing. A null pointer
        // means that the case reads the base record unchanged.
        void (*change)(FMDTestRecord &);
        int column;
        std::string text;
    };
    // Sizes are stored in mm and converted for display when the inch flag is set: 1000 / 25.4 =
    // 39.37, shown as 39.4 in. The preparation value is a set of bits: 1 gives H, 6 gives FG and 7
    // gives HFG. Column numbers start at 0, so 10 is the first one past the ten columns and must
    // give an empty text. The date of a tested row ends in a carriage return, which is part of the
    // expected cell text.
    const Case cases[] = {
        {"location", nullptr, SURVEYGRID_COLUMN__LOCATION, "Leg A1"},
        {"id", nullptr, SURVEYGRID_COLUMN__ID, "P1"},
        {"size made in inches", [](FMDTestRecord &t) { t.uiFlags |= FMD_TEST_FLAG__INCH; }, SURVEYGRID_COLUMN__SIZE,
         "39.4 in"},
        {"size made in mm", nullptr, SURVEYGRID_COLUMN__SIZE, "1000 mm"},
        {"type", nullptr, SURVEYGRID_COLUMN__TYPE, "VDM"},
        {"type outside the table", [](FMDTestRecord &t) { t.iMemberType = 9; }, SURVEYGRID_COLUMN__TYPE, ""},
        {"position", nullptr, SURVEYGRID_COLUMN__POSITION, "2 m from node"},
        {"surface", nullptr, SURVEYGRID_COLUMN__SURFACE, "Moderate"},
        {"no surface", [](FMDTestRecord &t) { t.iSurfaceCondition = 0; }, SURVEYGRID_COLUMN__SURFACE, "-"},
        {"all three preparations", [](FMDTestRecord &t) { t.uiSurfacePreparation = 7; }, SURVEYGRID_COLUMN__PREP,
         "HFG"},
        {"filing and grinding", [](FMDTestRecord &t) { t.uiSurfacePreparation = 6; }, SURVEYGRID_COLUMN__PREP,
         "FG"},
        {"hammering", [](FMDTestRecord &t) { t.uiSurfacePreparation = 1; }, SURVEYGRID_COLUMN__PREP, "H"},
        {"no preparation", nullptr, SURVEYGRID_COLUMN__PREP, ""},
        {"result", nullptr, SURVEYGRID_COLUMN__RESULT, "Aborted"},
        {"overridden", [](FMDTestRecord &t) { t.iResult = FO; }, SURVEYGRID_COLUMN__RESULT, "Flooded!"},
        {"obstructed", [](FMDTestRecord &t) { t.iResult = OB; }, SURVEYGRID_COLUMN__RESULT, "Obstr."},
        {"date of a tested row", nullptr, SURVEYGRID_COLUMN__DATE_TESTED, "14:05:09 03/11/24\r"},
        {"date of Not Run", [](FMDTestRecord &t) { t.iResult = NR; }, SURVEYGRID_COLUMN__DATE_TESTED,
         "--:--:-- --/--/--"},
        {"notes", nullptr, SURVEYGRID_COLUMN__NOTES, "marine growth"},
        {"no such column", nullptr, 10, ""},
    };
    for (const Case &c : cases) {
        // Each case changes its own copy, so one case's change cannot leak into the next.
        FMDTestRecord t = base;
        if (c.change)
            c.change(t);
        EXPECT_EQ(CellText(t, c.column), c.text) << c.name;
    }
}

// Checks that the limit of 100 counts characters while buffers and fields count bytes. A cut made
// by bytes would pass for the plain letters and fail for the accented ones, where 100 characters
// take 200 bytes.
TEST(SurveyGridText, LongTextsAreCutOnCharacterBoundaries)
{
    FMDTestRecord t = MakeTest(DRY);
    // 254 bytes of notes: the cell shows the first 100 characters.
    std::string notes(254, 'n');
    std::snprintf(t.acNotes, sizeof t.acNotes, "%s", notes.c_str());
    EXPECT_EQ(CellText(t, SURVEYGRID_COLUMN__NOTES), std::string(100, 'n'));
    // Two-byte characters count once each.
    std::string accents = Utf8Repeat("\xC3\xA9", 127);
    std::snprintf(t.acNotes, sizeof t.acNotes, "%s", accents.c_str());
    EXPECT_EQ(CellText(t, SURVEYGRID_COLUMN__NOTES), Utf8Repeat("\xC3\xA9", 100));
    // A field with no terminator ends with the field.
    std::memset(t.acLocation, 'L', sizeof t.acLocation);
    EXPECT_EQ(CellText(t, SURVEYGRID_COLUMN__LOCATION), std::string(sizeof t.acLocation, 'L'));

    // A small buffer is never overrun and keeps whole characters.
    char small[6];
    // The buffer is filled with a marker so that a write past the size passed in shows up. Only 4
    // of the 6 bytes are offered, so small[4] must still hold the marker afterwards.
    std::memset(small, 'x', sizeof small);
    // The notes still hold the accented text. Four bytes leave room for three plus the terminator:
    // the first character takes two, and the second would need a fourth byte, so the result stops
    // after one whole character.
    SURVEYGRID_FormatCellText(&t, SURVEYGRID_COLUMN__NOTES, small, 4);
    EXPECT_STREQ(small, "\xC3\xA9");
    EXPECT_EQ(small[4], 'x');
    // A null record must still leave a valid empty string in the buffer, since the caller uses the
    // returned pointer as text.
    EXPECT_STREQ(SURVEYGRID_FormatCellText(nullptr, 0, small, sizeof small), "");
}

// Checks the return value and both outputs together. A result with no colours of its own returns 0
// and leaves the caller's values alone, which is what lets the grid preset the table's normal
// colours before it asks.
TEST(SurveyGridText, ResultColoursByResult)
{
    struct Case {
        int result;
        int special, background, text;
    };
    // Colours are 0xRRGGBB. Flooded and partially flooded share white on red, while an overridden
    // flooded result is orange so that it can be told apart. The code 8 gets no colour, like the
    // results without one.
    const Case cases[] = {
        {NR, 0, -1, -1},           {TS, 0, -1, -1},           {DRY, 1, 0x00FF00, 0x000000},
        {FL, 1, 0xFF0000, 0xFFFFFF}, {PF, 1, 0xFF0000, 0xFFFFFF}, {FO, 1, 0xFF6600, 0xFFFFFF},
        {AB, 0, -1, -1},           {OB, 1, 0xC0C0C0, 0x000000}, {8, 0, -1, -1},
    };
    for (const Case &c : cases) {
        // The value -1 is no valid colour here, so finding it afterwards proves that the function
        // did not write to the output.
        int bg = -1, fg = -1;
        EXPECT_EQ(SURVEYGRID_GetResultColours(c.result, &bg, &fg), c.special) << c.result;
        EXPECT_EQ(bg, c.background) << c.result;
        EXPECT_EQ(fg, c.text) << c.result;
    }
}

TEST(SurveyGridText, InfoLineByTypeWithTheTitleCutToFit)
{
    SurveyRecord s;
    // Zeroing the whole record matters later in this test: the last byte of the title stays 0 and
    // ends the string when the rest is filled with letters.
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.acTitle, sizeof s.acTitle, "%s", "Jacket B");
    TestSummary counts;
    std::memset(&counts, 0, sizeof counts);
    counts.iTests = 40;
    counts.iCompleted = 12;
    char line[SURVEYGRID_INFO_LINE_SIZE];

    // Only the two work package types show the total, since their number of tests is planned. Type
    // 7 is not a known type and falls back to the wording of a free survey.
    const struct {
        int type;
        const char *text;
    } cases[] = {
        {SURVEY_TYPE__FREE, "Survey: Jacket B    12 Tested"},
        {SURVEY_TYPE__WORKPACKAGE_FIXED, "Survey: Jacket B    12 of 40 Tested"},
        {SURVEY_TYPE__WORKPACKAGE_EXTENDABLE, "Survey: Jacket B    12 of 40 Tested"},
        {7, "Survey: Jacket B    12 Tested"},
    };
    for (const auto &c : cases) {
        s.iSurveyType = c.type;
        EXPECT_STREQ(SURVEYGRID_FormatInfoMessage(&s, &counts, line, sizeof line), c.text) << c.type;
    }

    // The longest title still leaves the counts whole within the line.
    s.iSurveyType = SURVEY_TYPE__WORKPACKAGE_FIXED;
    // Fills all but the last byte of the title, which is still 0, so this is the longest title the
    // record can hold.
    std::memset(s.acTitle, 'T', sizeof s.acTitle - 1);
    std::string longLine = SURVEYGRID_FormatInfoMessage(&s, &counts, line, sizeof line);
    // The title gives way, not the counts: the line is filled to its last usable byte, begins with
    // the prefix and still ends in the full count text. The tail compared below is 19 characters,
    // four spaces and the 15 of 12 of 40 Tested.
    EXPECT_EQ(longLine.size(), sizeof line - 1);
    EXPECT_EQ(longLine.substr(0, 9), "Survey: T");
    EXPECT_EQ(longLine.substr(longLine.size() - 19), "    12 of 40 Tested");

    // A title of three-byte characters is cut before a character, not in it.
    std::string euros = Utf8Repeat("\xE2\x82\xAC", 84);
    // 84 characters of three bytes make 252 bytes, more than the line has room for beside the
    // prefix and the counts.
    std::snprintf(s.acTitle, sizeof s.acTitle, "%s", euros.c_str());
    std::string cut = SURVEYGRID_FormatInfoMessage(&s, &counts, line, sizeof line);
    // Takes the title out of the line by dropping the 8 bytes of the prefix and the 19 of the
    // counts. A length that divides by 3 and equals whole repeated characters shows that none was
    // split.
    std::string title = cut.substr(8, cut.size() - 8 - 19);
    EXPECT_EQ(title.size() % 3, 0u);
    EXPECT_EQ(title, Utf8Repeat("\xE2\x82\xAC", (int)title.size() / 3));
    // The line may be a byte or two short of full here, because a three-byte character that does
    // not fit is left out whole. That is why this is not the exact length check used for the
    // single-byte title.
    EXPECT_LE(cut.size(), sizeof line - 1);

    EXPECT_STREQ(SURVEYGRID_FormatInfoMessage(nullptr, &counts, line, sizeof line), "");
}

// A non-zero second argument marks the cursor row, and the star is added to the row number.
TEST(SurveyGridText, RowLabels)
{
    char label[SURVEYGRID_ROW_LABEL_SIZE];
    EXPECT_STREQ(SURVEYGRID_FormatRowLabel(12, 0, label, sizeof label), "12");
    EXPECT_STREQ(SURVEYGRID_FormatRowLabel(3, 1, label, sizeof label), "3*");
}

// --------------------------------------------------------------- rules

TEST(SurveyGridRules, MenuDimmingForEverySurveyTypeAndRowState)
{
    // Items: View Result, Edit Setup, Edit Results, Delete, Clear, Log as
    // Obstructed, Insert Test After, Set Next Test.
    struct Case {
        int type;
        int result;
        uint32_t flags;
        const char *dimming;
    };
    // The flag matters only for type 2, where a Not Run row can be deleted if the operator
    // inserted it: DEDDDEEE becomes DEDEDEEE at the fourth letter. Types 3 and -1 get the same
    // dimming as type 0. Read DEDDDEDE, for instance, as a Not Run row of type 1 that allows Edit
    // Setup, Log as Obstructed and Set Next Test and nothing else.
    const Case cases[] = {
        {0, NR, 0, "DEDEDEEE"},        {0, NR, INSERTED, "DEDEDEEE"}, {0, DRY, 0, "EEEEEDED"},
        {0, AB, INSERTED, "EEEEEDED"}, {0, OB, 0, "EEEEEDED"},        {0, TS, 0, "EEEEEDED"},
        {1, NR, 0, "DEDDDEDE"},        {1, NR, INSERTED, "DEDDDEDE"}, {1, FL, 0, "EEEDEDDD"},
        {1, FO, INSERTED, "EEEDEDDD"}, {2, NR, 0, "DEDDDEEE"},        {2, NR, INSERTED, "DEDEDEEE"},
        {2, PF, 0, "EEEDEDED"},        {2, DRY, INSERTED, "EEEEEDED"}, {3, NR, 0, "DEDEDEEE"},
        {-1, DRY, 0, "EEEEEDED"},
    };
    for (const Case &c : cases) {
        FMDTestRecord t = MakeTest(c.result, "", "", 0, 0, c.flags);
        int dimmed[SURVEYGRID_MENU__COUNT];
        SURVEYGRID_GetMenuDimming(c.type, &t, dimmed);
        // Builds one letter per array element, so an added or removed menu item changes the length
        // and fails every case until the table is updated.
        std::string got;
        for (int d : dimmed)
            got += d ? 'D' : 'E';
        EXPECT_EQ(got, c.dimming) << "type " << c.type << " result " << c.result << " flags " << c.flags;
    }
    int dimmed[SURVEYGRID_MENU__COUNT];
    // With no test to act on, every item must be dimmed, even in a survey type that allows the
    // most.
    SURVEYGRID_GetMenuDimming(0, nullptr, dimmed);
    for (int d : dimmed)
        EXPECT_EQ(d, 1);
}

// Rows count from 1, so 0 stands for no row in the inputs and in the result. The rule is tried in
// order: a cursor inside the list, then the previous row limited to the last row, then the last
// row.
TEST(SurveyGridRules, ActiveRowAfterARefill)
{
    struct Case {
        int cursor, previous, n, active;
    };
    const Case cases[] = {
        {3, 0, 10, 3},  // the cursor row
        {3, 7, 10, 3},  // the cursor wins over the row active before
        {0, 12, 8, 8},  // the row active before, lowered to the last row
        {0, 5, 8, 5},   // the row active before
        {0, 0, 8, 8},   // none before: the last row
        {0, -1, 8, 8},
        {0, 0, 0, 0},   // no rows: none
        {3, 3, 0, 0},
        {9, 2, 8, 2},   // a cursor past the list marks nothing
    };
    for (const Case &c : cases)
        EXPECT_EQ(SURVEYGRID_ChooseActiveRow(c.cursor, c.previous, c.n), c.active)
            << c.cursor << " " << c.previous << " " << c.n;
}

// Works on a local array of columns, so the saved settings are not touched. Column indexes start
// at 0 and table positions at 1, and a hidden column takes up no table position.
TEST(SurveyGridRules, ColumnWidthsAndHiding)
{
    SurveyGridColumn columns[SURVEYGRID_COLUMN_COUNT];
    SURVEYGRID_SetDefaultColumnSetup(columns);
    EXPECT_EQ(SURVEYGRID_ColumnSetupCountVisible(columns), 10);
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        EXPECT_STREQ(columns[i].acHeading, kSurveyGridColumnDefaults[i].pcHeading);
        // The unary plus passes a copy of the value, because EXPECT_EQ takes its arguments by
        // reference and would otherwise bind to the field itself.
        EXPECT_EQ(+columns[i].iWidth, kSurveyGridColumnDefaults[i].iWidth);
        EXPECT_EQ(+columns[i].iPosition, i + 1);
    }

    // A wider table column 4 is the Type column.
    EXPECT_EQ(SURVEYGRID_ApplyColumnWidth(columns, 4, 120), 0);
    EXPECT_EQ(+columns[SURVEYGRID_COLUMN__TYPE].iWidth, 120);
    // Width 0 on table column 3 hides Size; the later columns move up.
    EXPECT_EQ(SURVEYGRID_ApplyColumnWidth(columns, 3, 0), 1);
    EXPECT_EQ(+columns[SURVEYGRID_COLUMN__SIZE].iVisible, 0);
    // The hidden column keeps its width of 50 and not the 0 it was dragged to, so it has a usable
    // width if it is shown again.
    EXPECT_EQ(+columns[SURVEYGRID_COLUMN__SIZE].iWidth, 50);
    EXPECT_EQ(SURVEYGRID_ColumnAtTablePosition(columns, 3), SURVEYGRID_COLUMN__TYPE);
    // Each column after Size moves one place left. Type has index 3 and had position 4, so its
    // position is now 3, equal to the index.
    for (int i = SURVEYGRID_COLUMN__TYPE; i < SURVEYGRID_COLUMN_COUNT; i++)
        EXPECT_EQ(+columns[i].iPosition, i) << i;
    // Nine columns are left, so table position 10 no longer exists and nothing may be changed.
    EXPECT_EQ(SURVEYGRID_ApplyColumnWidth(columns, 10, 80), -1);

    // Only bit 0 counts as visible.
    for (auto &c : columns)
        c.iVisible = 2;
    // The value 3 has bit 0 set and the value 2 does not, so Notes is now the one visible column
    // and stands at table position 1.
    columns[SURVEYGRID_COLUMN__NOTES].iVisible = 3;
    EXPECT_EQ(SURVEYGRID_ColumnSetupCountVisible(columns), 1);
    // The last visible column is not hidden: it gets its default width back.
    columns[SURVEYGRID_COLUMN__NOTES].iWidth = 7;
    EXPECT_EQ(SURVEYGRID_ApplyColumnWidth(columns, 1, 0), 1);
    EXPECT_EQ(SURVEYGRID_ColumnSetupCountVisible(columns), 1);
    EXPECT_EQ(+columns[SURVEYGRID_COLUMN__NOTES].iWidth, 170);
}

// ------------------------------------------------------ the table itself

using SurveyGrid = GridTest;

TEST_F(SurveyGrid, AnEmptySurveyLeavesAnEmptyTableWithEveryItemDimmed)
{
    EXPECT_EQ(Rows(), 0);
    // Stops the test here if columns are missing, since the loop below reads each of the ten.
    ASSERT_EQ(Columns(), 10);
    for (int k = 1; k <= 10; k++) {
        EXPECT_EQ(Heading(k), kSurveyGridColumnDefaults[k - 1].pcHeading) << k;
        EXPECT_EQ(ColumnWidth(k), kSurveyGridColumnDefaults[k - 1].iWidth) << k;
    }
    // Row 0 means that no row is active, and that is also why every menu item is dimmed.
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 0);
    EXPECT_EQ(MenuDimming(), "DDDDDDDD");
    EXPECT_EQ(InfoLine(), "Survey: New Survey    0 Tested");
}

TEST_F(SurveyGrid, RowsShowTheTestsWithTheirResultColours)
{
    std::vector<FMDTestRecord> tests;
    // One row for each result, in an order unlike the codes, so a mix-up between row number and
    // result code would show.
    const int results[] = {DRY, FL, PF, FO, OB, NR, AB, TS};
    for (int r : results)
        tests.push_back(Timed(r));
    Fill(tests);
    ASSERT_EQ(Rows(), 8);
    for (int row = 1; row <= 8; row++) {
        int result = results[row - 1];
        EXPECT_EQ(RowLabel(row), std::to_string(row));
        EXPECT_EQ(Cell(row, 1), "Leg A1");
        EXPECT_EQ(Cell(row, 8), apcTEXT_FMDTestResultShort[result]);
        EXPECT_EQ(Cell(row, 9), result == NR ? "--:--:-- --/--/--" : "14:05:09 03/11/24\r");
        // Presets the table's own colours. For a result without colours the call leaves them as
        // they are, so the same two checks serve coloured and plain rows.
        int bg = 0x404040, fg = 0xFFFFFF;
        SURVEYGRID_GetResultColours(result, &bg, &fg);
        EXPECT_EQ(CellColour(row, 8, UI_ATTR_TEXT_BGCOLOR), bg) << row;
        EXPECT_EQ(CellColour(row, 8, UI_ATTR_TEXT_COLOR), fg) << row;
        // Samples both neighbours of the Result column and the two outer columns, to show that the
        // colour stays in the one cell and does not spread along the row.
        for (int column : {1, 7, 9, 10}) {
            EXPECT_EQ(CellColour(row, column, UI_ATTR_TEXT_BGCOLOR), 0x404040) << row << "," << column;
            EXPECT_EQ(CellColour(row, column, UI_ATTR_TEXT_COLOR), 0xFFFFFF) << row << "," << column;
        }
    }
    // No cursor and no row active before: the last row.
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 8);
    SURVEYGRID_UpdateInfoMessage(SURVEY_Get());
    // Eight rows give a count of 4: a row is not counted as tested merely because it is in the
    // list.
    EXPECT_EQ(InfoLine(), "Survey: New Survey    4 Tested");
}

TEST_F(SurveyGrid, TheCursorRowIsYellowLabelledAndStaysActive)
{
    std::vector<FMDTestRecord> tests;
    for (int i = 0; i < 6; i++)
        tests.push_back(Timed(i == 2 ? FL : DRY));
    // The cursor is set before the fill, so it is the fill that has to mark the row.
    SURVEYS_InsertCursor_SetPosition(3);
    Fill(tests);
    EXPECT_EQ(RowLabel(3), "3*");
    EXPECT_EQ(RowLabel(2), "2");
    for (int column = 1; column <= 10; column++) {
        EXPECT_EQ(CellColour(3, column, UI_ATTR_TEXT_BGCOLOR), 0xFFFF00) << column;
        EXPECT_EQ(CellColour(3, column, UI_ATTR_TEXT_COLOR), 0x000000) << column;
    }
    // The row beside the cursor keeps its result colour, so the highlight covers one row only.
    EXPECT_EQ(CellColour(2, 8, UI_ATTR_TEXT_BGCOLOR), 0x00FF00);
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 3);

    // The operator moves to another row; the next refill goes back to the cursor.
    UI_SetActiveTableCell(ghMainPanel, kTable, 5, 2);
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 5);
    SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 3);
    EXPECT_EQ(RowLabel(3), "3*");
}

TEST_F(SurveyGrid, TheActiveRowIsKeptAndLoweredToTheLastRow)
{
    std::vector<FMDTestRecord> tests;
    for (int i = 0; i < 15; i++)
        tests.push_back(MakeTest(DRY, ("P" + std::to_string(i + 1)).c_str()));
    Fill(tests);
    UI_SetActiveTableCell(ghMainPanel, kTable, 12, 1);
    SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 12);

    // The survey is cut to 8 tests: row 8 becomes active.
    while (SURVEYS_NumberOfTestResults() > 8)
        LIST_RemoveItem(SURVEYS_GetTestList(), nullptr, LIST_END);
    SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
    EXPECT_EQ(Rows(), 8);
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 8);
    EXPECT_EQ(Cell(8, 2), "P8");
}

TEST_F(SurveyGrid, HidingAColumnByDraggingItToZeroRenumbersRebuildsAndSaves)
{
    // The third row is Not Run and holds the cursor, so after the rebuild the test can check two
    // result colours and the highlight at their new places.
    std::vector<FMDTestRecord> tests = {Timed(DRY), Timed(FL), Timed(NR)};
    SURVEYS_InsertCursor_SetPosition(3);
    Fill(tests);
    ASSERT_EQ(Cell(1, 3), "1000 mm");

    // Hiding Size: Type moves into the third table column, every later
    // column one place left, with its heading; the cursor highlight follows.
    ASSERT_EQ(UI_SimulateColumnDrag(ghMainPanel, kTable, 3, 0), UI_OK);
    // Lets pending events run before the columns are looked at, so the check sees the table after
    // the drag has been dealt with.
    UI_ProcessSystemEvents();
    ASSERT_EQ(Columns(), 9);
    const char *headings[] = {"Location", "ID", "Type", "Position", "Surface", "Prep", "Result", "Date Tested",
                              "Notes"};
    for (int k = 1; k <= 9; k++)
        EXPECT_EQ(Heading(k), headings[k - 1]) << k;
    EXPECT_EQ(Cell(1, 3), "VDM");
    EXPECT_EQ(Cell(1, 7), "Dry");
    // Result was table column 8 and is now 7. Colours set by the fixed column number would land on
    // Date Tested, so both the result colours and the cursor row are checked here.
    EXPECT_EQ(CellColour(1, 7, UI_ATTR_TEXT_BGCOLOR), 0x00FF00);
    EXPECT_EQ(CellColour(2, 7, UI_ATTR_TEXT_BGCOLOR), 0xFF0000);
    EXPECT_EQ(CellColour(3, 7, UI_ATTR_TEXT_BGCOLOR), 0xFFFF00);
    EXPECT_EQ(CellColour(3, 9, UI_ATTR_TEXT_BGCOLOR), 0xFFFF00);
    EXPECT_EQ(ColumnWidth(3), 50);

    // Saved at once: the file holds the hidden column and the new positions.
    SurveyGridColumn *live = gAppSettings.aSurveyGridColumns;
    EXPECT_EQ(+live[SURVEYGRID_COLUMN__SIZE].iVisible, 0);
    // Resetting first makes the load meaningful: the defaults show Size again, so a hidden Size
    // afterwards can only have come from the file.
    APPSETTINGS_SetDefaultValues();
    ASSERT_EQ(APPSETTINGS_LoadApplicationSettings(), 0);
    EXPECT_EQ(+live[SURVEYGRID_COLUMN__SIZE].iVisible, 0);
    EXPECT_EQ(+live[SURVEYGRID_COLUMN__TYPE].iPosition, 3);
    EXPECT_EQ(+live[SURVEYGRID_COLUMN__NOTES].iPosition, 9);

    // A width that is not 0 is stored and saved, and the grid keeps its columns.
    ASSERT_EQ(UI_SimulateColumnDrag(ghMainPanel, kTable, 9, 240), UI_OK);
    UI_ProcessSystemEvents();
    EXPECT_EQ(Columns(), 9);
    APPSETTINGS_SetDefaultValues();
    ASSERT_EQ(APPSETTINGS_LoadApplicationSettings(), 0);
    EXPECT_EQ(+live[SURVEYGRID_COLUMN__NOTES].iWidth, 240);
    // Builds the table again from the loaded settings, which shows that the stored width is used
    // and not just kept in the file.
    SURVEYGRID_CreateSurveyTreeView();
    EXPECT_EQ(ColumnWidth(9), 240);
}

TEST_F(SurveyGrid, TheDeleteKeyAsksWhateverTheMenuSays)
{
    Fill({MakeTest(NR, "W1", "Leg"), MakeTest(NR, "W2", "Leg")}, SURVEY_TYPE__WORKPACKAGE_FIXED);
    UI_SetActiveTableCell(ghMainPanel, kTable, 1, 1);
    SURVEYGRID_UpdateContextMenu(1);
    // A precondition of the test: Delete must be dimmed in the menu, or the question below would
    // not prove that the key works apart from the dimming. The menu constant serves as the index
    // into the text.
    ASSERT_EQ(MenuDimming().substr(SURVEYGRID_MENU__DELETE, 1), "D");

    support::PopupRecorder popups(2); // Cancel
    ASSERT_EQ(UI_SimulateKey(ghMainPanel, kTable, UI_KEY_DELETE), UI_OK);
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, "Delete Test Results");
    EXPECT_NE(popups.last().message.find("number 1"), std::string::npos);
    // The answer was Cancel, so both tests must still be there.
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 2);

    // With a modifier the key is not Delete.
    ASSERT_EQ(UI_SimulateKey(ghMainPanel, kTable, UI_KEY_DELETE | UI_KEY_MOD_SHIFT), UI_OK);
    EXPECT_EQ(popups.count(), 1u);
}

TEST_F(SurveyGrid, ARightClickMakesTheClickedRowTheOneTheMenuActsOn)
{
    Fill({MakeTest(DRY, "A"), MakeTest(DRY, "B"), MakeTest(DRY, "C"), MakeTest(DRY, "D"), MakeTest(DRY, "E")});
    // Row 1 is active and row 4 is clicked. If the menu acted on the row that was active before, A
    // would be deleted and the question would name number 1.
    UI_SetActiveTableCell(ghMainPanel, kTable, 1, 1);
    support::PopupRecorder popups(1); // Delete
    ASSERT_EQ(ChooseMenuItem(4, SURVEYGRID_MENU__DELETE), UI_OK);
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_NE(popups.last().message.find("number 4"), std::string::npos) << popups.last().message;
    EXPECT_EQ(Ids(), (std::vector<std::string>{"A", "B", "C", "E"}));
    EXPECT_EQ(Rows(), 4);
}

TEST_F(SurveyGrid, TheDimmingFollowsTheActiveRow)
{
    // The three rows cover the states that differ in an extendable work package: tested, planned
    // and not run, and inserted and not run.
    Fill({MakeTest(DRY, "A", "", 0, 0, INSERTED), MakeTest(NR, "B"), MakeTest(NR, "C", "", 0, 0, INSERTED)},
         SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    const struct {
        int row;
        const char *dimming;
    } cases[] = {{1, "EEEEEDED"}, {2, "DEDDDEEE"}, {3, "DEDEDEEE"}};
    for (const auto &c : cases) {
        int x = 0, y = 0;
        ASSERT_EQ(UI_SimulateTableCellPoint(ghMainPanel, kTable, c.row, 2, &x, &y), UI_OK);
        // The right click (without a choice) sets the dimming for the row clicked.
        ASSERT_EQ(UI_SimulateCtrlMenuItem(ghMainPanel, kTable, x, y, 0), UI_OK);
        EXPECT_EQ(SURVEYGRID_GetActiveRow(), c.row);
        EXPECT_EQ(MenuDimming(), c.dimming) << c.row;
    }
    // A dimmed item does nothing.
    support::PopupRecorder popups(1);
    // Clear is the fifth letter of DEDDDEEE, so it is dimmed for row 2. The recorder would confirm
    // a question, so a count of 0 shows that none was asked.
    ASSERT_EQ(ChooseMenuItem(2, SURVEYGRID_MENU__CLEAR), UI_OK);
    EXPECT_EQ(popups.count(), 0u);
}

TEST_F(SurveyGrid, EachMenuItemRunsItsRowActionOnTheClickedRow)
{
    // Starts each step from the same three rows. SURVEYS_Init comes first so that a cursor or
    // result left by the step before cannot affect the next one.
    auto fill = [this] {
        SURVEYS_Init();
        Fill({MakeTest(DRY, "A", "L1"), MakeTest(NR, "B", "L2"), MakeTest(FL, "C", "L3")});
    };

    fill();
    ASSERT_EQ(ChooseMenuItem(2, SURVEYGRID_MENU__SET_NEXT_TEST), UI_OK);
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 2);
    EXPECT_EQ(RowLabel(2), "2*");

    fill();
    // Row 2 is used because it is Not Run: Log as Obstructed is dimmed for the tested rows, and
    // the choice would then do nothing.
    ASSERT_EQ(ChooseMenuItem(2, SURVEYGRID_MENU__LOG_AS_OBSTRUCTED), UI_OK);
    EXPECT_EQ(+Row(2).iResult, OB);
    EXPECT_EQ(Cell(2, 8), "Obstr.");

    fill();
    {
        support::PopupRecorder popups(1);
        ASSERT_EQ(ChooseMenuItem(3, SURVEYGRID_MENU__CLEAR), UI_OK);
        ASSERT_EQ(popups.count(), 1u);
        EXPECT_EQ(popups.last().title, "Clear Test Results");
    }
    EXPECT_EQ(+Row(3).iResult, NR);
    EXPECT_EQ(Cell(3, 8), "Not Run");

    fill();
    // Clears the flag first, so finding it set afterwards proves that this choice showed the
    // logged test.
    gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__SHOWING_LOGGED_TEST;
    ASSERT_EQ(ChooseMenuItem(1, SURVEYGRID_MENU__VIEW_RESULT), UI_OK);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__SHOWING_LOGGED_TEST);

    // A double click views as well.
    fill();
    gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__SHOWING_LOGGED_TEST;
    ASSERT_EQ(UI_SimulateTableDoubleClick(ghMainPanel, kTable, 3, 1), UI_OK);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__SHOWING_LOGGED_TEST);

    // The three dialogs open on the clicked row.
    fill();
    struct Dialog {
        int item;
        int row;
        // Returns the panel's handle, which is above 0 while the dialog is open. The script uses
        // it both to notice the dialog and to close it.
        int (*panelOf)(void);
    };
    // Insert and Edit Setup open the same panel. Edit Results uses row 3 because it is dimmed on
    // the Not Run row 2.
    const Dialog dialogs[] = {
        {SURVEYGRID_MENU__INSERT_TEST_AFTER, 1, InsertBlankTestPanel_GetPanelHandle},
        {SURVEYGRID_MENU__EDIT_SETUP, 3, InsertBlankTestPanel_GetPanelHandle},
        {SURVEYGRID_MENU__EDIT_RESULTS, 3, LOGDETAILSPANEL_GetPanelHandle},
    };
    for (const Dialog &d : dialogs) {
        int opened = 0;
        // The script has to be in place before the menu choice, because the dialog opens and is
        // dealt with while ChooseMenuItem is still running.
        support::DialogScript script(10000);
        script.when([&] { return d.panelOf() > 0; },
                    [&] {
                        opened = 1;
                        UI_SimulatePanelClose(d.panelOf());
                    });
        script.rescue([&] { UI_SimulatePanelClose(d.panelOf()); });
        ASSERT_EQ(ChooseMenuItem(d.row, d.item), UI_OK);
        EXPECT_TRUE(opened) << d.item;
        EXPECT_EQ(SURVEYGRID_GetActiveRow(), d.row);
    }
    // The dialogs were closed without OK, so the insert must not have added a row.
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 3);
}

TEST_F(SurveyGrid, AnInsertedBlankTestAppearsAfterTheRowAsTheNextTest)
{
    Fill({MakeTest(DRY, "A"), MakeTest(DRY, "B")});
    // The current settings supply what is not typed in the dialog: the member type gives HM in the
    // Type cell and the diameter gives 610 mm in the Size cell.
    gAppSettings.iMemberType = MEMBER_TYPE__HORIZONTAL;
    gAppSettings.iMemberDiameter = 610;
    gAppSettings.iDisplayUnits = UNITS__MM;
    support::DialogScript script(10000);
    script.when([] { return InsertBlankTestPanel_GetPanelHandle() > 0; },
                [] {
                    int p = InsertBlankTestPanel_GetPanelHandle();
                    UI_SimulateTyping(p, INSERTTESTPANEL_STRING_LOCATION, "Node 7");
                    UI_SimulateTyping(p, INSERTTESTPANEL_STRING_ID, "A2");
                    UI_SimulateClick(p, INSERTTESTPANEL_BUTTON_OK);
                });
    script.rescue([] { UI_SimulatePanelClose(InsertBlankTestPanel_GetPanelHandle()); });
    ASSERT_EQ(ChooseMenuItem(1, SURVEYGRID_MENU__INSERT_TEST_AFTER), UI_OK);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(2, 1), "Node 7");
    EXPECT_EQ(Cell(2, 2), "A2");
    EXPECT_EQ(Cell(2, 3), "610 mm");
    EXPECT_EQ(Cell(2, 4), "HM");
    EXPECT_EQ(Cell(2, 8), "Not Run");
    // The new row follows row 1, takes the cursor and becomes active, so the next test run will be
    // logged there.
    EXPECT_EQ(RowLabel(2), "2*");
    EXPECT_EQ(SURVEYGRID_GetActiveRow(), 2);
    EXPECT_EQ(MenuDimming(), "DEDEDEEE");
}

TEST_F(SurveyGrid, TheInfoLineFollowsTheSurvey)
{
    std::vector<FMDTestRecord> tests;
    for (int i = 0; i < 40; i++)
        tests.push_back(MakeTest(i < 12 ? DRY : NR));
    SurveyRecord *s = SURVEY_Get();
    std::snprintf(s->acTitle, sizeof s->acTitle, "%s", "Platform Alpha");
    Fill(tests, SURVEY_TYPE__WORKPACKAGE_FIXED);
    SURVEYGRID_UpdateInfoMessage(s);
    EXPECT_EQ(InfoLine(), "Survey: Platform Alpha    12 of 40 Tested");
    s->iSurveyType = SURVEY_TYPE__FREE;
    SURVEYGRID_UpdateInfoMessage(s);
    EXPECT_EQ(InfoLine(), "Survey: Platform Alpha    12 Tested");
    // Nothing for no survey.
    SURVEYGRID_UpdateInfoMessage(nullptr);
    // Without a survey the line keeps its last text and is not cleared.
    EXPECT_EQ(InfoLine(), "Survey: Platform Alpha    12 Tested");
}

// At the default column widths the grid shows the program's own texts whole:
// each result, the largest size in mm and in inches, each member type code,
// each surface condition and a full date, measured with the table's font.
TEST_F(SurveyGrid, TheProgramsOwnTextsShowWholeAtTheDefaultWidths)
{
    SurveyGridColumn defaults[SURVEYGRID_COLUMN_COUNT];
    SURVEYGRID_SetDefaultColumnSetup(defaults);
    struct Text {
        int column;
        std::string text;
    };
    std::vector<Text> texts;
    // Formats through the same function the grid uses, so the widths are measured on the real cell
    // texts and not on copies typed into the test.
    auto add = [&](const FMDTestRecord &t, int column) {
        char text[SURVEYGRID_CELL_TEXT_SIZE];
        texts.push_back({column, SURVEYGRID_FormatCellText(&t, column, text, sizeof text)});
    };
    // The loops run over the program's own counts, so a text added later is measured without a
    // change here.
    for (int result = 0; result < TEXT_FMD_TEST_RESULT_COUNT; result++)
        add(MakeTest(result), SURVEYGRID_COLUMN__RESULT);
    // 4500 mm is the size measured: 4500 / 25.4 = 177.17, shown as 177.2 in. The same record is
    // measured in both units by setting the inch flag in between.
    FMDTestRecord size = MakeTest(DRY, "", "", 0, 4500);
    add(size, SURVEYGRID_COLUMN__SIZE);
    size.uiFlags |= FMD_TEST_FLAG__INCH;
    add(size, SURVEYGRID_COLUMN__SIZE);
    for (int type = 0; type < MEMBER_TYPE__COUNT; type++)
        add(MakeTest(DRY, "", "", type), SURVEYGRID_COLUMN__TYPE);
    for (int condition = 0; condition < SURFACE_CONDITION__COUNT; condition++) {
        FMDTestRecord t = MakeTest(DRY);
        t.iSurfaceCondition = condition;
        add(t, SURVEYGRID_COLUMN__SURFACE);
    }
    FMDTestRecord dated = MakeTest(DRY);
    // The order is seconds, minutes, hours, day, month from 0 and years from 1900, so this is
    // 20:58:58 28/12/25, with two digits in each part.
    dated.sLocalTime = {58, 58, 20, 28, 11, 125, 0, 0, 0};
    add(dated, SURVEYGRID_COLUMN__DATE_TESTED);
    add(MakeTest(NR), SURVEYGRID_COLUMN__DATE_TESTED);
    auto has = [&](const std::string &text) {
        for (const Text &t : texts)
            if (t.text == text)
                return true;
        return false;
    };
    // Guards the width check below: empty or missing texts would fit any column, and the test
    // would then pass without measuring anything.
    ASSERT_TRUE(has("4500 mm") && has("177.2 in") && has("Flooded!") && has("VDM") && has("Moderate"));

    for (const Text &t : texts) {
        int width = -1;
        ASSERT_EQ(UI_GetTableTextWidth(ghMainPanel, kTable, t.text.c_str(), &width), UI_OK);
        EXPECT_LE(width, defaults[t.column].iWidth) << "\"" << t.text << "\" in " << defaults[t.column].acHeading;
    }
    int rowHeight = -1;
    ASSERT_EQ(UI_GetCtrlAttributeInt(ghMainPanel, kTable, UI_ATTR_ROW_HEIGHT, &rowHeight), UI_OK);
    int pixels = -1;
    ASSERT_EQ(UI_GetCtrlAttributeInt(ghMainPanel, kTable, UI_ATTR_TEXT_PIXEL_SIZE, &pixels), UI_OK);
    EXPECT_GE(rowHeight, pixels + 6) << "rows leave the text room to breathe";
}

} // namespace
