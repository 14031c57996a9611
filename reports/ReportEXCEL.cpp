/*
 * Turns a copy of the open survey into a two-sheet workbook, saves it and opens it.
 * REPORTEXCEL_StartReportJob builds the job; a pool thread then runs REPORTEXCEL_CreateReport,
 * which holds the application handle, and REPORTEXCEL_WriteWorkbook, which sizes the progress bar
 * and clears the other handles. In between, FillAndWriteWorkbook calls the block writers in sheet
 * order and passes a 1-based row or column cursor from one to the next. The block writers find
 * their sheet in file-level handles, so a sheet must exist before its blocks run, and the report
 * slot must be held for the whole run.
 */
#include "reports/ReportEXCEL.h"

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/TextStrings.h"
#include "platform/excelreport/ExcelReport.h"
#include "platform/threads/ThreadPool.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportProgressPanel.h"
#include "surveys/MyFileUtils.h"
#include "surveys/MyStringUtils.h"

#include <cstdio>
#include <cstring>
#include <new>

static const char kTitle[] = "Create Excel Report";
static const char kAScanSheetName[] = "A-Scan Data";

#define ASCAN_HEADING_ROWS 6 // ID .. Result, then the samples

// One run's handles (0: none).
static int ghExcelApp;
static int ghWorkbook;
static int ghSurveySheet;
static int ghAScanSheet;

static void SetCell(int sheet, int row, int column, const char *text)
{
    // A cell that cannot be written is left out; the rest of the sheet goes on.
    EXCELRPT_SetCellValue(sheet, RowColToExcelCell(row, column), text);
}

// "A2:A12" of columns and rows; "" when a column is outside the sheet.
static void MakeRange(char *out, size_t size, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // A column is at most three letters (16384 is "XFD"), so eight bytes leave room to spare.
    char first[8], last[8];
    if (STRING_ColumnNumberToLetter(first, firstColumn) != 0 || STRING_ColumnNumberToLetter(last, lastColumn) != 0) {
        out[0] = '\0';
        return;
    }
    // Columns 1 to 11 of row 5 give "A5:K5". Both corners are included.
    snprintf(out, size, "%s%d:%s%d", first, firstRow, last, lastRow);
}

// Sets each attribute of the list on the range; FMD_ERR__ACTIVEX at the first refusal.
struct RangeAttribute {
    // One attribute number of the workbook layer with its integer value. The tables below list
    // several of these, and FormatRange applies them in table order.
    int attribute;
    int value;
};
static int FormatRange(int sheet, int firstColumn, int firstRow, int lastColumn, int lastRow,
                       const RangeAttribute *attributes, size_t count)
{
    // Large enough for the longest text MakeRange can print: two column texts of 7 characters, two
    // row numbers of 11, the colon and the terminator make 38 bytes.
    char range[40];
    MakeRange(range, sizeof range, firstColumn, firstRow, lastColumn, lastRow);
    for (size_t i = 0; i < count; i++) {
        int status = EXCELRPT_SetCellRangeAttribute(sheet, range, attributes[i].attribute, attributes[i].value);
        // Attributes set before the refused one stay on the range, since nothing is undone; the
        // caller learns only that the list was not completed.
        if (status != EXCELRPT_OK) {
            LogPrintf("REPORTEXCEL :: format of %s refused, code %d", range, status);
            return FMD_ERR__ACTIVEX;
        }
    }
    return FMD_ERR__SUCCESS;
}

static const RangeAttribute kLeft[] = {{EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT, EXCELRPT_HALIGN_LEFT}};
static const RangeAttribute kHeading[] = {{EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT, EXCELRPT_HALIGN_LEFT},
                                          {EXCELRPT_RANGE_ATTR_FONT_SIZE, 12},
                                          {EXCELRPT_RANGE_ATTR_BOLD, 1}};
static const RangeAttribute kColumnHeadings[] = {{EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT, EXCELRPT_HALIGN_LEFT},
                                                 {EXCELRPT_RANGE_ATTR_BOLD, 1},
                                                 {EXCELRPT_RANGE_ATTR_WRAP_TEXT, 1}};
static const RangeAttribute kTestRow[] = {{EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT, EXCELRPT_HALIGN_LEFT},
                                          {EXCELRPT_RANGE_ATTR_WRAP_TEXT, 1}};
static const RangeAttribute kAScanHeadings[] = {{EXCELRPT_RANGE_ATTR_COLUMN_WIDTH, 20},
                                                {EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT, EXCELRPT_HALIGN_LEFT},
                                                {EXCELRPT_RANGE_ATTR_BOLD, 1}};

// Works on true arrays only. A pointer, such as the attributes parameter of FormatRange, would
// give a wrong count, which is why that function takes the count separately.
#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

// A fixed field of a record as a terminated text (the field's last byte is
// its terminator, so nothing beyond the field is read).
#define FIELD_TEXT(buffer, field)                                                      \
    do {                                                                               \
        static_assert(sizeof(buffer) >= sizeof(field), "buffer holds the field");     \
        STRING_CopyText((buffer), sizeof(field), (field));                             \
    } while (0)

// Bytes of the first maxUnits characters of text; utf16 counts a character
// outside the basic plane as two (as sheet names are measured).
static size_t CharacterPrefix(const char *text, size_t maxUnits, bool utf16)
{
    // units counts characters while i counts bytes, and the result is i, so the caller can cut the
    // text at that byte.
    size_t units = 0, i = 0;
    for (; text[i]; i++) {
        unsigned char c = (unsigned char)text[i];
        // Continuation bytes (10xxxxxx) are passed over without counting. The loop can therefore
        // stop only at the first byte of a character, and a character that was counted keeps all
        // its bytes.
        if ((c & 0xC0) == 0x80)
            continue;
        // A first byte of 0xF0 or more starts a four-byte character, which UTF-16 stores as a
        // surrogate pair. After 30 plain letters such a character would make 32 units, so a limit
        // of 31 stops before it and 30 bytes are kept.
        size_t width = (utf16 && c >= 0xF0) ? 2 : 1;
        if (units + width > maxUnits)
            break;
        units += width;
    }
    return i;
}

static bool SameTextIgnoringCase(const char *a, const char *b)
{
    // Folds the letters A to Z only. That is enough here because the name compared against,
    // kAScanSheetName, is plain ASCII.
    for (; *a && *b; a++, b++) {
        char x = (*a >= 'A' && *a <= 'Z') ? (char)(*a - 'A' + 'a') : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? (char)(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
    }
    // The loop ends when either text does, so the two are equal only if both have ended: "A-Scan"
    // does not match "A-Scan Data".
    return *a == *b;
}

// Texts of older survey files are Windows-1252: a text is measured and cut
// in characters only once it is UTF-8, else its bytes are miscounted and a
// cut can change how the rest of it reads. Each Windows-1252 byte is at most
// three UTF-8 bytes.
#define UTF8_SIZE(bytes) (3 * (bytes) + 1)

void REPORTEXCEL_MakeSheetName(const char *title, char *out)
{
    // Sized for the worst growth in conversion, so a title that fits a survey detail field is not
    // shortened before it is measured in characters.
    char text[UTF8_SIZE(SURVEY_DETAIL_LEN)];
    EXCELRPT_TextToUtf8(title ? title : "", text, sizeof text);
    size_t length = CharacterPrefix(text, EXCELRPT_MAX_SHEET_NAME, true);
    // Guards the byte size of out, as the line above limits characters only. At 31 units valid
    // UTF-8 takes at most 93 bytes, so this cut takes effect only if the character limit is raised
    // or the buffer made smaller.
    if (length >= REPORTEXCEL_SHEET_NAME_SIZE)
        length = STRING_CutLength(text, length, REPORTEXCEL_SHEET_NAME_SIZE - 1);
    // Replaces byte for byte, so length stays right. Bytes of multi-byte characters are 0x80 or
    // higher, match none of the listed characters and pass through unchanged.
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)text[i];
        out[i] = (c < 0x20 || c == 0x7F || strchr(":\\/?*[]", c)) ? '_' : (char)c;
    }
    out[length] = '\0';
    // Excel refuses a sheet name that begins or ends with an apostrophe. This has to follow the
    // cut, because shortening a title can bring an inner apostrophe to the end.
    if (length > 0 && out[0] == '\'')
        out[0] = '_';
    if (length > 0 && out[length - 1] == '\'')
        out[length - 1] = '_';
    // Excel compares sheet names without regard to case, so a survey titled "a-scan data" would
    // take the name that the second sheet needs later. The comparison is made on the finished
    // name, after cutting and replacing.
    if (length == 0 || SameTextIgnoringCase(out, kAScanSheetName))
        snprintf(out, REPORTEXCEL_SHEET_NAME_SIZE, "%s", "Survey");
}

// The cycles a test holds: its count, within 0..3.
static int CyclesOf(const FMDTestRecord *test)
{
    // A record's count may lie outside the array, so -1 becomes 0 and 7 becomes 3.
    // REPORTEXCEL_AddAScans uses the result to index asCycles and FillAndWriteWorkbook uses it to
    // work out what was left out; both must use the same limit or the left-out figure is wrong.
    int n = test->iCyclesReceived;
    return n < 0 ? 0 : n > FMD_TEST_CYCLES ? FMD_TEST_CYCLES : n;
}

int REPORTEXCEL_SetColumnWidths(void)
{
    // Widths of columns A to J, in the order of the headings in REPORTEXCEL_AddTestResultsHeading.
    // A new column needs an entry in both tables and a cell in REPORTEXCEL_AddTestResult.
    static const int kWidths[] = {30, 30, 30, 15, 15, 15, 20, 20, 20, 40};
    for (int column = 1; column <= (int)COUNT_OF(kWidths); column++) {
        RangeAttribute width[] = {{EXCELRPT_RANGE_ATTR_COLUMN_WIDTH, kWidths[column - 1]}};
        // A width belongs to the whole column, so a range of two rows, such as "A1:A2", is enough
        // to set it.
        if (FormatRange(ghSurveySheet, column, 1, column, 2, width, 1) != 0)
            return FMD_ERR__ACTIVEX;
    }
    return FMD_ERR__SUCCESS;
}

int REPORTEXCEL_AddSurveyDetails(const SurveyRecord *survey, int *row)
{
    if (!survey || !row)
        return FMD_ERR__NULL_POINTER;
    // The order of this table is the order of the rows. Each entry carries its field's size
    // because, once reduced to a pointer, the field no longer tells it.
    const struct {
        const char *label;
        const char *field;
        size_t width;
    } details[] = {
        {"Title", survey->acTitle, sizeof survey->acTitle},
        {"Client", survey->acClient, sizeof survey->acClient},
        {"Location", survey->acLocation, sizeof survey->acLocation},
        {"Asset Reference", survey->acAssetReference, sizeof survey->acAssetReference},
        {"Survey Company", survey->acSurveyCompany, sizeof survey->acSurveyCompany},
        {"Surveyor", survey->acSurveyor, sizeof survey->acSurveyor},
        {"Report Number", survey->acReportNumber, sizeof survey->acReportNumber},
        {"Start Date", survey->acStartDate, sizeof survey->acStartDate},
        {"End Date", survey->acEndDate, sizeof survey->acEndDate},
        {"Notes", survey->acNotes, sizeof survey->acNotes},
    };
    // Works on a local copy so that *row moves only when the whole block has been written and
    // formatted.
    int r = *row;
    SetCell(ghSurveySheet, r, 1, "UFMD Survey Details");
    if (FormatRange(ghSurveySheet, 1, r, 1, r, kHeading, COUNT_OF(kHeading)) != 0)
        return FMD_ERR__ACTIVEX;
    int k = 1;
    for (const auto &d : details) {
        char value[SURVEY_DETAIL_LEN];
        // The limit is the field's own size, not that of value, so value must be at least as large
        // as the widest field in the table.
        STRING_CopyText(value, d.width, d.field);
        SetCell(ghSurveySheet, r + k, 1, d.label);
        SetCell(ghSurveySheet, r + k, 2, STRING_RepIfNull(value, "-"));
        k++;
    }
    // The ten details fill r + 1 to r + 10, and the next block starts at r + 11. From row 1 that
    // means details in rows 2 to 11 and the summary heading in row 12.
    if (FormatRange(ghSurveySheet, 1, r + 1, 1, r + 11, kLeft, 1) != 0 ||
        FormatRange(ghSurveySheet, 2, r + 1, 2, r + 11, kLeft, 1) != 0)
        return FMD_ERR__ACTIVEX;
    *row = r + 11;
    return FMD_ERR__SUCCESS;
}

int REPORTEXCEL_AddTestResultSummary(const TestSummary *summary, int *row)
{
    if (!summary || !row)
        return FMD_ERR__NULL_POINTER;
    const struct {
        const char *label;
        int32_t count;
    } counts[] = {
        {"No. Tests", summary->iTests},
        {"No. Dry", summary->iDry},
        {"No. Flooded", summary->iFlooded},
        {"No. Partial Flooded", summary->iPartial},
        {"No. Forced Flooded", summary->iOverridden},
        {"No. Obstructed", summary->iObstructed},
    };
    // The same cursor scheme as in the survey details: heading at r, six counts below it, next
    // block at r + 7. Starting at row 12, the counts take rows 13 to 18 and the results heading
    // goes to row 19.
    int r = *row;
    SetCell(ghSurveySheet, r, 1, "FMD Test Results Summary");
    if (FormatRange(ghSurveySheet, 1, r, 1, r, kHeading, COUNT_OF(kHeading)) != 0)
        return FMD_ERR__ACTIVEX;
    int k = 1;
    for (const auto &c : counts) {
        // Holds any 32-bit count: "-2147483648" needs 12 bytes with its terminator.
        char value[16];
        snprintf(value, sizeof value, "%d", (int)c.count);
        SetCell(ghSurveySheet, r + k, 1, c.label);
        SetCell(ghSurveySheet, r + k, 2, value);
        k++;
    }
    if (FormatRange(ghSurveySheet, 1, r + 1, 1, r + 7, kLeft, 1) != 0 ||
        FormatRange(ghSurveySheet, 2, r + 1, 2, r + 7, kLeft, 1) != 0)
        return FMD_ERR__ACTIVEX;
    *row = r + 7;
    return FMD_ERR__SUCCESS;
}

int REPORTEXCEL_AddTestResultsHeading(int *row)
{
    if (!row)
        return FMD_ERR__NULL_POINTER;
    // The position in this list is the column number less one, and it must agree with the column
    // numbers written out in REPORTEXCEL_AddTestResult.
    static const char *const kHeadings[] = {"Date and Time", "Location",          "ID",
                                            "Member Size",   "Member Type",       "Test Position",
                                            "Surface Condition", "Surface Preparation", "Result",
                                            "Notes"};
    int r = *row;
    SetCell(ghSurveySheet, r, 1, "FMD Test Results");
    if (FormatRange(ghSurveySheet, 1, r, 1, r, kHeading, COUNT_OF(kHeading)) != 0)
        return FMD_ERR__ACTIVEX;
    for (int column = 1; column <= (int)COUNT_OF(kHeadings); column++)
        SetCell(ghSurveySheet, r + 1, column, kHeadings[column - 1]);
    // Row r holds the block title and r + 1 the column headings, so the first test goes to r + 2:
    // with the title in row 19, that is row 21.
    if (FormatRange(ghSurveySheet, 1, r + 1, 11, r + 1, kColumnHeadings, COUNT_OF(kColumnHeadings)) != 0)
        return FMD_ERR__ACTIVEX;
    *row = r + 2;
    return FMD_ERR__SUCCESS;
}


int REPORTEXCEL_AddTestResult(const FMDTestRecord *test, int *row)
{
    if (!test || !row)
        return FMD_ERR__NULL_POINTER;
    int r = *row;
    // One buffer serves the short texts of the row in turn. Each must reach its cell through
    // SetCell before the next is built.
    char text[FMD_TEST_NOTES_LEN + 1];

    text[0] = '\0';
    // A test that was not run has no time worth showing, so its cell gets an empty text.
    if (test->iResult != FMD_RESULT__NOT_RUN) {
        // The month is counted from 0 and the year from 1900, as in struct tm. Month 4 of year 124
        // therefore prints as 05 and 24.
        const PackedTimeFields &t = test->sLocalTime;
        snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%02d\r", (int)t.iHour, (int)t.iMin, (int)t.iSec,
                 (int)t.iMDay, (int)t.iMon + 1, (int)t.iYear - 100);
    }
    SetCell(ghSurveySheet, r, 1, text);

    FIELD_TEXT(text, test->acLocation);
    SetCell(ghSurveySheet, r, 2, text);
    FIELD_TEXT(text, test->acID);
    SetCell(ghSurveySheet, r, 3, text);

    // The size is stored in millimetres whatever the flag says; the flag only chooses the unit
    // shown. A size of 508 prints as "508 mm" or as "20.0 in".
    if (test->uiFlags & FMD_TEST_FLAG__INCH)
        snprintf(text, sizeof text, "%1.1f in", (double)test->uiMemberSize / 25.4);
    else
        snprintf(text, sizeof text, "%lu mm", (unsigned long)test->uiMemberSize);
    SetCell(ghSurveySheet, r, 4, text);

    SetCell(ghSurveySheet, r, 5, TEXT_LOOKUP(apcTEXT_MemberType, test->iMemberType));
    FIELD_TEXT(text, test->acPosition);
    SetCell(ghSurveySheet, r, 6, text);
    SetCell(ghSurveySheet, r, 7, TEXT_LOOKUP(apcTEXT_SurfaceCondition, test->iSurfaceCondition));

    // Room for the three letters and the terminator. Hammering with grinding gives "HG", and no
    // preparation gives an empty cell; a fourth method would need a larger array.
    char preparation[4];
    size_t n = 0;
    if (test->uiSurfacePreparation & SURFACE_PREP__HAMMERING)
        preparation[n++] = 'H';
    if (test->uiSurfacePreparation & SURFACE_PREP__FILING)
        preparation[n++] = 'F';
    if (test->uiSurfacePreparation & SURFACE_PREP__GRINDING)
        preparation[n++] = 'G';
    preparation[n] = '\0';
    SetCell(ghSurveySheet, r, 8, preparation);

    SetCell(ghSurveySheet, r, 9, TEXT_LOOKUP(apcTEXT_FMDTestResult, test->iResult));

    // The notes are converted to UTF-8 first and cut to 100 characters afterwards. Cutting the raw
    // bytes could split a character and change how the remaining text is recognised.
    char notes[UTF8_SIZE(FMD_TEST_NOTES_LEN)];
    FIELD_TEXT(text, test->acNotes);
    EXCELRPT_TextToUtf8(text, notes, sizeof notes);
    notes[CharacterPrefix(notes, 100, false)] = '\0';
    SetCell(ghSurveySheet, r, 10, notes);

    // The cells are already written at this point, but *row advances only if the format is
    // accepted, so after a refusal it still names this row.
    if (FormatRange(ghSurveySheet, 1, r, 11, r, kTestRow, COUNT_OF(kTestRow)) != 0)
        return FMD_ERR__ACTIVEX;
    *row = r + 1;
    return FMD_ERR__SUCCESS;
}

int REPORTEXCEL_AddAScanHeadings(void)
{
    // Sized by ASCAN_HEADING_ROWS, which also fixes where the samples start here and in
    // REPORTEXCEL_AddAScans. Adding a label means raising that constant, which moves both
    // together.
    static const char *const kHeadings[ASCAN_HEADING_ROWS] = {"ID",           "Test No", "Gain dB", "Gain Mode",
                                                              "A-Scan Range", "Result"};
    for (int row = 1; row <= ASCAN_HEADING_ROWS; row++)
        SetCell(ghAScanSheet, row, 1, kHeadings[row - 1]);
    // Sample 0 goes to row 7, directly below the six headings, and sample 639 to row 646.
    for (int sample = 0; sample < FMD_ASCAN_SAMPLES; sample++) {
        char text[16];
        snprintf(text, sizeof text, "ASCAN_%d", sample);
        SetCell(ghAScanSheet, ASCAN_HEADING_ROWS + 1 + sample, 1, text);
    }
    return FormatRange(ghAScanSheet, 1, 1, 1, 647, kAScanHeadings, COUNT_OF(kAScanHeadings));
}

int REPORTEXCEL_AddAScans(const FMDTestRecord *test, int *column)
{
    if (!test || !column)
        return FMD_ERR__NULL_POINTER;
    char id[FMD_TEST_ID_LEN + 1];
    FIELD_TEXT(id, test->acID);

    // The range the A-scan spans: 1.3 x the member size, in whole mm or whole inches.
    double range = (double)(((uint64_t)test->uiMemberSize * 13u) / 10u);
    // The fraction is dropped twice, once in millimetres and once in inches. A 508 mm member gives
    // 660 mm, and 660 / 25.4 = 25.98 becomes 25 inches.
    if (test->uiFlags & FMD_TEST_FLAG__INCH)
        range = (double)(long long)(range / 25.4);
    char rangeText[32];
    // range is already whole, so this format does no rounding of its own.
    snprintf(rangeText, sizeof rangeText, "%1.0lf", range);

    int cycles = CyclesOf(test);
    // The column is tested before each cycle, so a test can be written in part when the sheet
    // fills up. The caller finds this out from how far *column moved, as the return value is still
    // success.
    for (int k = 0; k < cycles && *column <= STRING_EXCEL_MAX_COLUMN; k++) {
        const FMDCycleResult &cycle = test->asCycles[k];
        int c = *column;
        char text[16];
        SetCell(ghAScanSheet, 1, c, id);
        snprintf(text, sizeof text, "%d", k + 1);
        SetCell(ghAScanSheet, 2, c, text);
        // The gain is printed as an unsigned 16-bit number, so a stored -1 would show as 65535.
        snprintf(text, sizeof text, "%u", (unsigned)(uint16_t)cycle.iGain);
        SetCell(ghAScanSheet, 3, c, text);
        SetCell(ghAScanSheet, 4, c, TEXT_LOOKUP(apcTEXT_GainMode, cycle.iCycleNumber));
        SetCell(ghAScanSheet, 5, c, rangeText);
        // The flooded bit counts only once the cycle is marked as evaluated. Without that mark the
        // cycle is shown as not run, whatever its other bits hold.
        int result = FMD_RESULT__NOT_RUN;
        if (cycle.uiCycleStatus & CYCLE_STATUS__EVALUATED)
            result = (cycle.uiCycleStatus & CYCLE_STATUS__FLOODED) ? FMD_RESULT__FLOODED : FMD_RESULT__DRY;
        SetCell(ghAScanSheet, 6, c, TEXT_LOOKUP(apcTEXT_FMDTestResultShort, result));
        for (int sample = 0; sample < FMD_ASCAN_SAMPLES; sample++) {
            snprintf(text, sizeof text, "%d", (int)cycle.aucAScan[sample]);
            SetCell(ghAScanSheet, ASCAN_HEADING_ROWS + 1 + sample, c, text);
        }
        *column = c + 1;
    }
    return FMD_ERR__SUCCESS;
}

static void ShowMessage(const char *format, int code)
{
    // format must contain exactly one %d for code. A message longer than 63 characters is cut.
    char text[64];
    snprintf(text, sizeof text, format, code);
    UI_MessagePopup(kTitle, text);
}

// The workbook's path: the documents folder, the survey's report name and,
// when that file is there already, "_2", "_3".. before ".xlsx".
static int MakeWorkbookPath(const ExcelReportJob *job, char *path, size_t size)
{
    // REPORTEXCEL_StartReportJob leaves the folder empty when it cannot be found out. Stopping
    // here lets the operator be told through the usual write-failure message.
    if (!job->acFolder[0])
        return UTIL_ERR_NOT_FOUND;
    // A folder that is already there is the normal case and counts as success.
    int made = UTIL_MakeDir(job->acFolder);
    if (made != UTIL_OK && made != UTIL_ERR_EXISTS)
        return made;
    char name[SURVEY_FILE_NAME_LEN + 32];
    MYFILEUTILS_MakeReportFileName(name, sizeof name, job->sSurvey.acFilename, ".xlsx", job->tStarted);
    // A name that is empty or begins with '*' counts as unusable. The second attempt uses "Survey"
    // with the survey extension, and if that fails too the fixed name "Survey.xlsx" is taken.
    if (name[0] == '*' || name[0] == '\0') // a survey never saved has no name to give
        MYFILEUTILS_MakeReportFileName(name, sizeof name, "Survey" SURVEY_FILE_EXTENSION, ".xlsx", job->tStarted);
    if (name[0] == '*' || name[0] == '\0')
        snprintf(name, sizeof name, "%s", "Survey.xlsx");
    int status = UTIL_MakePathname(job->acFolder, name, path, size);
    // Length of the name without its extension, which relies on name ending in ".xlsx".
    // "Survey.xlsx" has 11 characters, so the stem is 6 and the next candidate is "Survey_2.xlsx".
    size_t stem = strlen(name) - strlen(".xlsx");
    // Each candidate is built from the original stem, not from the previous candidate, so the
    // numbers do not pile up as "_2_3". A path that cannot be built ends the loop and its status
    // is returned.
    for (int k = 2; status == UTIL_OK && UTIL_FileExists(path, nullptr) && k < 1000; k++) {
        char numbered[sizeof name + 8];
        snprintf(numbered, sizeof numbered, "%.*s_%d.xlsx", (int)stem, name, k);
        status = UTIL_MakePathname(job->acFolder, numbered, path, size);
    }
    return status;
}

// The last step of a full A-scan sheet: fills the bar and says what was left out.
static void ReportAScanSheetFull(int leftOut, int remainingSteps)
{
    char text[96];
    // Shown in the pop-up while it is still open; FillAndWriteWorkbook follows it with a message
    // box giving the same count.
    snprintf(text, sizeof text, "A-Scan Data is full: %d A-Scans left out", leftOut);
    PROGRESSPANEL_UpdateProgress(remainingSteps, text);
}

// The job from the workbook on: removes the pop-up itself.
static int FillAndWriteWorkbook(const ExcelReportJob *job)
{
    const std::vector<FMDTestRecord> &tests = job->tests;
    int n = (int)tests.size();
    // Each of the next calls runs only if the one before it succeeded, so code holds the first
    // failure and a single branch below reports it.
    int code = EXCELRPT_WorkbookNew(ghExcelApp, &ghWorkbook);
    if (code == EXCELRPT_OK)
        code = EXCELRPT_GetWorksheetFromIndex(ghWorkbook, 1, &ghSurveySheet);
    if (code == EXCELRPT_OK) {
        char title[SURVEY_DETAIL_LEN + 1];
        char name[REPORTEXCEL_SHEET_NAME_SIZE];
        FIELD_TEXT(title, job->sSurvey.acTitle);
        REPORTEXCEL_MakeSheetName(title, name);
        code = EXCELRPT_SetWorksheetAttribute(ghSurveySheet, EXCELRPT_SHEET_ATTR_NAME, name);
    }
    if (code != EXCELRPT_OK) {
        // The progress pop-up is removed before a message is shown, here and on the other error
        // paths, because the caller does not remove it.
        PROGRESSPANEL_RemovePanel();
        LogPrintf("REPORTEXCEL_WriteWorkbook :: workbook failed, code %d", code);
        ShowMessage("Error Excel\rCode %d\r", code);
        return FMD_ERR__ACTIVEX;
    }

    PROGRESSPANEL_UpdateProgress(1, "Adding Survey Info");
    // Carried through the survey sheet: details start at 1, the summary at 12, the results heading
    // at 19 and the tests at 21.
    int row = 1;
    REPORTEXCEL_SetColumnWidths();
    REPORTEXCEL_AddSurveyDetails(&job->sSurvey, &row);

    PROGRESSPANEL_UpdateProgress(1, "Adding Test Result Summary");
    TestSummary summary;
    // Made from the full list of tests before any row is written, so a Cancel during the rows does
    // not alter the counts.
    SURVEYS_SummariseTests(tests, job->iUnitSerialNumber, &summary);
    REPORTEXCEL_AddTestResultSummary(&summary, &row);
    REPORTEXCEL_AddTestResultsHeading(&row);

    for (int i = 0; i < n; i++) {
        // Cancel is read before the row is written but acted on after it, so the current test is
        // still completed. The break leaves this loop only: the A-scan sheet is still started and
        // the workbook is still saved.
        int cancelled = PROGRESSPANEL_GetUserCancelled();
        PROGRESSPANEL_UpdateProgress(1, "Adding Test Results");
        FMDTestRecord test = tests[(size_t)i];
        REPORTEXCEL_AddTestResult(&test, &row);
        if (cancelled)
            break;
    }

    PROGRESSPANEL_UpdateProgress(1, "Adding Test Result A-Scans");
    // The new sheet's handle must be in ghAScanSheet before the headings and A-scans are written,
    // as those functions take no sheet argument.
    code = EXCELRPT_WorksheetNew(ghWorkbook, -1, &ghAScanSheet);
    if (code == EXCELRPT_OK)
        code = EXCELRPT_SetWorksheetAttribute(ghAScanSheet, EXCELRPT_SHEET_ATTR_NAME, kAScanSheetName);
    if (code != EXCELRPT_OK) {
        PROGRESSPANEL_RemovePanel();
        LogPrintf("REPORTEXCEL_WriteWorkbook :: A-scan sheet failed, code %d", code);
        ShowMessage("Error Excel\rCode %d\r", code);
        return FMD_ERR__ACTIVEX;
    }
    REPORTEXCEL_AddAScanHeadings();

    // Column 1 holds the headings, so the first cycle goes to column 2.
    int column = 2;
    int leftOut = 0;
    for (int i = 0; i < n; i++) {
        int cancelled = PROGRESSPANEL_GetUserCancelled();
        PROGRESSPANEL_UpdateProgress(1, "Adding A-Scans");
        FMDTestRecord test = tests[(size_t)i];
        int before = column;
        REPORTEXCEL_AddAScans(&test, &column);
        // Cycles the test holds less the columns it used. With column at 16383 and three cycles,
        // two are written, column ends at 16385 and one is unwritten.
        int unwritten = CyclesOf(&test) - (column - before);
        if (unwritten > 0) {
            // The sheet has no column left: what this pass would have gone on to write is lost.
            leftOut = unwritten;
            // Cycles of later tests are added because they would have found no room either. After
            // a Cancel they are not counted, since they would not have been written anyway.
            for (int k = i + 1; !cancelled && k < n; k++)
                leftOut += CyclesOf(&tests[(size_t)k]);
            // The step for test i has already been counted, so n - 1 - i steps fill the bar: with
            // 10 tests and the sheet full at i = 6, three are left.
            ReportAScanSheetFull(leftOut, n - 1 - i);
            break;
        }
        if (cancelled)
            break;
    }

    if (leftOut > 0) {
        // Said while the pop-up still shows the last step; the workbook is written all the same.
        char text[192];
        snprintf(text, sizeof text,
                 "The A-Scan Data sheet is full: it holds %d A-Scans.\r%d A-Scans could not be added.\r\r"
                 "The workbook is written without them.",
                 STRING_EXCEL_MAX_COLUMN - 1, leftOut);
        LogPrintf("REPORTEXCEL_WriteWorkbook :: A-Scan Data full, %d A-Scans left out", leftOut);
        UI_MessagePopup(kTitle, text);
    }

    char path[UTIL_MAX_PATHNAME_LEN];
    int pathStatus = MakeWorkbookPath(job, path, sizeof path);
    // A failed path is given a write error code so that both kinds of failure reach the branch
    // below; there pathStatus decides which message is shown.
    code = pathStatus == UTIL_OK ? EXCELRPT_WorkbookSave(ghWorkbook, path) : EXCELRPT_ERR_WRITE;
    PROGRESSPANEL_RemovePanel();
    if (code != EXCELRPT_OK) {
        char text[UTIL_MAX_PATHNAME_LEN + 160];
        if (pathStatus != UTIL_OK) {
            LogPrintf("REPORTEXCEL_WriteWorkbook :: no path in \"%s\", code %d", job->acFolder, pathStatus);
            snprintf(text, sizeof text, "The workbook could not be written:\rno file can be made in the documents "
                                        "folder\r%s", job->acFolder[0] ? job->acFolder : "(unknown)");
        } else {
            LogPrintf("REPORTEXCEL_WriteWorkbook :: %s not written, code %d", path, code);
            snprintf(text, sizeof text, "The workbook could not be written to\r%s\r\r%s.\rNo file was left behind.",
                     path, EXCELRPT_GetErrorMessage(code));
        }
        UI_MessagePopup(kTitle, text);
        return FMD_ERR__FILE_WRITE;
    }
    LogPrintf("REPORTEXCEL_WriteWorkbook :: %d tests written to %s", n, path);

    // The application was minimised in REPORTEXCEL_CreateReport while the sheets were filled. By
    // now the file is on disk, so a failure here returns an error but does not remove the
    // workbook.
    code = EXCELRPT_SetApplicationAttribute(ghExcelApp, EXCELRPT_APP_ATTR_WINDOW_STATE, EXCELRPT_WINDOW_STATE_MAXIMISED);
    if (code != EXCELRPT_OK) {
        LogPrintf("REPORTEXCEL_WriteWorkbook :: window state failed, code %d", code);
        ShowMessage("Error Excel\rCode %d\r", code);
        return FMD_ERR__ACTIVEX;
    }
    // Failing to open the file does not change the result: the workbook exists, and the message
    // tells the operator where.
    if (EXCELRPT_OpenWorkbookFile(path) != EXCELRPT_OK) {
        char text[UTIL_MAX_PATHNAME_LEN + 128];
        LogPrintf("REPORTEXCEL_WriteWorkbook :: no spreadsheet program for %s", path);
        snprintf(text, sizeof text, "The workbook was written to\r%s\r\rNo spreadsheet program could be started to open it.",
                 path);
        UI_MessagePopup(kTitle, text);
    }
    return FMD_ERR__SUCCESS;
}

int REPORTEXCEL_WriteWorkbook(const ExcelReportJob *job)
{
    if (!job)
        return FMD_ERR__LIST_EMPTY;
    int n = (int)job->tests.size();
    PROGRESSPANEL_DisplayPanel();
    // One step per test for the result rows, one per test for the A-scans, and three for survey
    // info, summary and the A-scan sheet. Five tests make 13 steps.
    PROGRESSPANEL_SetMaximum(2 * n + 3);
    PROGRESSPANEL_UpdateProgress(0, "Creating Report");
    int result = FillAndWriteWorkbook(job);
    // Done here, after every way out of FillAndWriteWorkbook, so that no handle of this run is
    // left for the next one. The application handle belongs to REPORTEXCEL_CreateReport.
    ghWorkbook = ghSurveySheet = ghAScanSheet = 0;
    return result;
}

int REPORTEXCEL_CreateReport(const ExcelReportJob *job)
{
    if (!job)
        return FMD_ERR__NULL_POINTER;
    // Checked before the application is started, so an empty survey costs nothing but the message.
    if (job->tests.empty()) {
        UI_MessagePopup(kTitle, "There are no Tests in the Survey.\rReport cancelled.");
        return FMD_ERR__SURVEY_IS_EMPTY;
    }
    int code = EXCELRPT_ApplicationNew(1, &ghExcelApp);
    if (code == EXCELRPT_OK) {
        code = EXCELRPT_SetApplicationAttribute(ghExcelApp, EXCELRPT_APP_ATTR_WINDOW_STATE,
                                                EXCELRPT_WINDOW_STATE_MINIMISED);
        // The application exists at this point although it could not be minimised, so its handle
        // must be given back. If it was never created there is nothing to discard.
        if (code != EXCELRPT_OK)
            EXCELRPT_DiscardObjHandle(ghExcelApp);
    }
    if (code != EXCELRPT_OK) {
        ghExcelApp = 0;
        LogPrintf("REPORTEXCEL_CreateReport :: no workbook application, code %d", code);
        ShowMessage("Error Opening Excel\rCode %d\r", code);
        return FMD_ERR__ACTIVEX;
    }
    int result = REPORTEXCEL_WriteWorkbook(job);
    // Reached whatever the result of the workbook, so the handle is released once per run.
    EXCELRPT_DiscardObjHandle(ghExcelApp);
    ghExcelApp = 0;
    return result;
}

int REPORTEXCEL_GenerateReportThread(void *data)
{
    ExcelReportJob *job = (ExcelReportJob *)data;
    // The result is dropped because the operator has already been told by message box. The job is
    // only lent to this call and is deleted here afterwards.
    REPORTEXCEL_CreateReport(job);
    delete job;
    // Comes last: once the slot is free another job may start and use the same file-level handles.
    PROGRESSPANEL_ReleaseReportJob();
    return 0;
}

int REPORTEXCEL_StartReportJob(void)
{
    // Claimed before anything is copied, so a refused request leaves no job behind. From here on
    // each failure must release the slot again.
    if (PROGRESSPANEL_ClaimReportJob() != 0) {
        UI_MessagePopup(kTitle, PROGRESSPANEL_BUSY_MESSAGE);
        return FMD_ERR__CANCELLED;
    }
    ExcelReportJob *job = new (std::nothrow) ExcelReportJob();
    int status = job ? FMD_ERR__SUCCESS : FMD_ERR__DMA;
    if (job) {
        // Copying the tests can run out of memory. Catching that here turns it into an ordinary
        // status, so the job is deleted and the slot released below.
        try {
            status = SURVEYS_CopyOpenSurvey(&job->sSurvey, &job->tests);
        } catch (const std::bad_alloc &) {
            status = FMD_ERR__DMA;
        }
    }
    if (status == FMD_ERR__SUCCESS) {
        job->iUnitSerialNumber = gAppStatus.sStatus.iSerialNumber;
        if (FOLDERKIT_GetMyDocumentsPath(job->acFolder) != 0)
            job->acFolder[0] = '\0';
        job->tStarted = time(nullptr);
        // On success the job belongs to the pool thread, which may already have deleted it, so
        // nothing here may touch it afterwards.
        int scheduled = THREADPOOL_Schedule(REPORTEXCEL_GenerateReportThread, job, nullptr);
        if (scheduled == THREADS_OK)
            return FMD_ERR__SUCCESS;
        LogPrintf("REPORTEXCEL_StartReportJob :: job not started, code %d", scheduled);
    } else {
        LogPrintf("REPORTEXCEL_StartReportJob :: no copy of the survey, code %d", status);
    }
    // Shared by all failures after the claim. job may be null here, which delete accepts.
    delete job;
    PROGRESSPANEL_ReleaseReportJob();
    return FMD_ERR__CANCELLED;
}
