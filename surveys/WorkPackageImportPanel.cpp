/*
 * Imports a planned list of FMD tests from a delimited text file into a new work package survey,
 * and runs the dialog that chooses the file and its columns. The import button copies the controls
 * into gSettings; the import works on a copy of those settings, reads the file into a vector of
 * Not Run tests, and replaces the open survey only after the read has succeeded and the operator
 * has been asked about unsaved changes. The callbacks report to the loop in
 * WORKPACKAGEIMPORT_LoadPanel through giDone and giImported. The settings outlive the dialog, so
 * the next opening starts from the last stored choices.
 */
#include "surveys/WorkPackageImportPanel.h"

#include "operation/AppLog.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainWindow.h"
#include "operation/TextStrings.h"
#include "panels/WorkPackageUI.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "surveys/MyStringUtils.h"
#include "surveys/SurveyGrid.h"
#include "surveys/Surveys.h"

#include <limits.h>
#include <string.h>

// Shared by the dialog callbacks, the import and the caller of WORKPACKAGEIMPORT_GetSettings;
// static, so all fields start at zero.
static WorkPackageImportSettings gSettings;
// 0 while no dialog is open. The callbacks compare their panel with it, and
// WORKPACKAGEIMPORT_LoadPanel uses it to refuse a second dialog.
static int ghWorkPackagePanel;
// Volatile because the callbacks set it while the dialog's local loop watches it through a
// pointer.
static volatile int giDone;
static int giImported;

// ---- the reader ---------------------------------------------------------------------

static bool isControl(int c)
{
    return c < 0x20 || c == 0x7F;
}

// After a CR: a following LF belongs to the same line end; anything else
// starts the next line and goes back.
static void finishCarriageReturn(FILE *file)
{
    // LF, CR LF and a lone CR each end one line. In "A CR CR B" the second CR is pushed back and
    // then ends an empty line of its own.
    int next = fgetc(file);
    if (next != '\n' && next != EOF)
        ungetc(next, file);
}

// Drops the rest of the line, its end included.
static void skipRestOfLine(FILE *file)
{
    for (;;) {
        int c = fgetc(file);
        if (c == EOF || c == '\n')
            return;
        if (c == '\r') {
            finishCarriageReturn(file);
            return;
        }
    }
}

// Reads one field and leaves the file just after whatever ended it. The field buffer needs limit +
// 1 bytes, as the terminator comes on top of the limit. Quotes have no special meaning: they are
// stored like other characters, and a separator between quotes still splits the field.
int WORKPACKAGEIMPORT_ReadCSVField(char *field, int separator, int limit, int *lineEnd, FILE *file)
{
    if (lineEnd)
        *lineEnd = 0;
    if (!field || !file)
        return 0;
    int stored = 0;
    for (;;) {
        int c = fgetc(file);
        if (c == EOF)
            break;
        // Any control character ends the field, but only CR and LF report a line end. A tab
        // therefore splits fields just as the separator does.
        if (isControl(c)) {
            if (c == '\r' || c == '\n') {
                if (c == '\r')
                    finishCarriageReturn(file);
                if (lineEnd)
                    *lineEnd = 1;
            }
            break;
        }
        if (c == separator)
            break;
        // Printable ASCII is kept up to the limit; beyond it, and any other
        // byte, is dropped.
        if (c <= 0x7E && stored < limit)
            field[stored++] = (char)c;
    }
    field[stored] = '\0';
    return stored;
}

// Splits one line into fixed slots of fieldSize bytes: field n, counted from 0, starts at n *
// fieldSize. The result counts the fields that were not closed by a line end, so "A,B" gives 1
// when a line end follows and 2 at the end of the file; B is in its slot either way. An empty line
// gives 0.
int WORKPACKAGEIMPORT_ReadCSVLine(FILE *file, char *lineBuffer, int maxFields, int fieldSize, int separatorMode)
{
    if (!file || !lineBuffer || maxFields < 1 || fieldSize < 1)
        return 0;
    // Clearing the whole buffer makes columns missing from a short line read as empty instead of
    // keeping text from the line before.
    memset(lineBuffer, 0, (size_t)maxFields * (size_t)fieldSize);
    // Nothing left: no line, rather than one empty field.
    int first = fgetc(file);
    if (first == EOF)
        return 0;
    ungetc(first, file);

    int separator = separatorMode ? ';' : ',';
    int count = 0;
    for (;;) {
        int lineEnd = 0;
        char *slot = lineBuffer + (size_t)count * (size_t)fieldSize;
        // The limit is one below the slot size, so the terminator stays inside this slot and
        // cannot reach the next one.
        WORKPACKAGEIMPORT_ReadCSVField(slot, separator, fieldSize - 1, &lineEnd, file);
        if (lineEnd)
            break;
        count++;
        if (feof(file) || ferror(file))
            break;
        if (count >= maxFields) {
            // More fields than the buffer holds: they are dropped, not read
            // as a line of their own.
            skipRestOfLine(file);
            break;
        }
    }
    return count;
}

// Reads a leading whole number and ignores what follows it: " 610mm" gives 610 and "12.5" gives
// 12. Without a digit after the optional blanks and sign it returns 0 and leaves *size untouched.
int WORKPACKAGEIMPORT_ReadSize(const char *text, int *size)
{
    if (!text || !size)
        return 0;
    const char *p = text;
    while (*p == ' ')
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return 0;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (*p - '0');
        // Holding the value at INT_MAX + 1 keeps the next multiplication far from overflow however
        // many digits follow. The extra one lets a negative number reach INT_MIN; a positive one
        // is cut to INT_MAX below. A long run of digits thus cannot wrap round to a believable
        // size.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    *size = (int)value;
    return 1;
}

// The match is exact and case-sensitive, so the caller converts to upper case first. Null, empty
// and unknown texts all count as vertical.
int WORKPACKAGEIMPORT_MemberTypeFromOrientation(const char *text)
{
    struct Orientation {
        const char *text;
        int memberType;
    };
    // The plans in use spell the diagonal this way.
    static const Orientation kOrientations[] = {
        {"VERTICAL", MEMBER_TYPE__VERTICAL}, {"VM", MEMBER_TYPE__VERTICAL},
        {"HORIZONTAL", MEMBER_TYPE__HORIZONTAL}, {"HM", MEMBER_TYPE__HORIZONTAL},
        {"DIAGONOL", MEMBER_TYPE__DIAGONAL}, {"DM", MEMBER_TYPE__DIAGONAL},
        {"HDM", MEMBER_TYPE__HORIZ_DIAGONAL}, {"VDM", MEMBER_TYPE__VERT_DIAGONAL},
    };
    if (text)
        for (const Orientation &o : kOrientations)
            if (strcmp(text, o.text) == 0)
                return o.memberType;
    return MEMBER_TYPE__VERTICAL;
}

// The field at a 1-based column of the line ("" when not in use or outside
// the line buffer), cut to width - 1 characters.
static void takeField(const char *line, int use, int column, char *out, size_t width)
{
    const char *field = "";
    if (use && column >= WORKPACKAGEIMPORT_MIN_COLUMN && column <= WORKPACKAGEIMPORT_MAX_COLUMN)
        field = line + (size_t)(column - 1) * WORKPACKAGEIMPORT_FIELD_SIZE;
    STRING_CopyText(out, width, field);
}

// Turns each usable line into a Not Run test, in file order. Both output vectors are emptied
// first. After a read error the tests gathered so far are still in the vector, so the caller must
// check the result before using them.
int WORKPACKAGEIMPORT_ReadWorkPackage(FILE *file, const WorkPackageImportSettings *settings,
                                      std::vector<FMDTestRecord> *tests,
                                      std::vector<WorkPackageSizeError> *sizeErrors)
{
    if (!file || !settings || !tests)
        return FMD_ERR__NULL_POINTER;
    tests->clear();
    if (sizeErrors)
        sizeErrors->clear();
    std::vector<char> line((size_t)WORKPACKAGEIMPORT_MAX_FIELDS * WORKPACKAGEIMPORT_FIELD_SIZE);
    const WorkPackageImportSettings &c = *settings;
    // The header line is read only to move past it; its content is overwritten by the next line.
    if (c.iHeaderRow)
        WORKPACKAGEIMPORT_ReadCSVLine(file, line.data(), WORKPACKAGEIMPORT_MAX_FIELDS, WORKPACKAGEIMPORT_FIELD_SIZE,
                                      c.iSeparatorMode);
    while (!feof(file) && !ferror(file)) {
        int count = WORKPACKAGEIMPORT_ReadCSVLine(file, line.data(), WORKPACKAGEIMPORT_MAX_FIELDS,
                                                  WORKPACKAGEIMPORT_FIELD_SIZE, c.iSeparatorMode);
        // An empty line is passed over here. At the end of the file the reader also returns 0, but
        // has then set the end-of-file mark, so the loop condition stops the loop.
        if (count == 0)
            continue;
        FMDTestRecord t;
        // Fields the plan does not supply stay zero. The size and logged fields are filled in
        // later by SURVEYS_AddTestToSurvey.
        memset(&t, 0, sizeof t);
        char sizeText[WORKPACKAGEIMPORT_VALUE_CHARS + 1];
        char orientation[WORKPACKAGEIMPORT_VALUE_CHARS + 1];
        takeField(line.data(), c.iUseLocation, c.iLocationColumn, t.acLocation, sizeof t.acLocation);
        takeField(line.data(), c.iUseID, c.iIDColumn, t.acID, sizeof t.acID);
        takeField(line.data(), c.iUseSize, c.iSizeColumn, sizeText, sizeof sizeText);
        takeField(line.data(), c.iUseOrientation, c.iOrientationColumn, orientation, sizeof orientation);
        STRING_ToUppercase(orientation, strlen(orientation));

        int size = 0;
        // A line without a number in its size column, such as a second heading, is skipped without
        // being recorded as a size error.
        if (!WORKPACKAGEIMPORT_ReadSize(sizeText, &size))
            continue;
        if (size < WORKPACKAGEIMPORT_MIN_SIZE_MM || size > WORKPACKAGEIMPORT_MAX_SIZE_MM) {
            // The row recorded is the place the test would have taken in the imported list, not
            // the line in the file. With two tests accepted so far, a bad size is reported at row
            // 3, and so is another directly after it.
            if (sizeErrors)
                sizeErrors->push_back({size, (int32_t)tests->size() + 1});
            continue;
        }
        t.uiMemberSize = (uint32_t)size;
        t.iMemberType = WORKPACKAGEIMPORT_MemberTypeFromOrientation(orientation);
        t.iResult = FMD_RESULT__NOT_RUN;
        tests->push_back(t);
    }
    return ferror(file) ? FMD_ERR__FILE_READ : FMD_ERR__SUCCESS;
}

// ---- the import ---------------------------------------------------------------------

static void tellOperator(const char *what, const char *path)
{
    char message[WORKPACKAGEIMPORT_PATH_LEN + 128];
    snprintf(message, sizeof message, "%s\r\r[%s]", what, path);
    UI_MessagePopup(TEXT_GetAppName(), message);
}

// Tells the operator and returns true while an open or save job runs, so callers only have to
// stop.
static bool surveyJobRunning(void)
{
    if (!SURVEYS_IsBusy())
        return false;
    UI_MessagePopup(TEXT_GetAppName(),
                    "A survey is being opened or saved.\r\rImport the Work Package once it has finished.");
    return true;
}

// The import itself; *added counts the tests that went into the new survey.
static int importFile(const WorkPackageImportSettings &c, int *added)
{
    if (surveyJobRunning())
        return FMD_ERR__CANCELLED;
    FILE *file = UTIL_FileOpen(c.acPath, "rb");
    if (!file) {
        tellOperator("Failed to Open Work Package", c.acPath);
        return FMD_ERR__FILE_OPEN;
    }
    LogPrintf("WORKPACKAGEIMPORT :: Started %s, Mode %s", c.acPath, c.iSeparatorMode ? "EUR" : "UK/USA");
    std::vector<FMDTestRecord> tests;
    std::vector<WorkPackageSizeError> sizeErrors;
    int read = WORKPACKAGEIMPORT_ReadWorkPackage(file, &c, &tests, &sizeErrors);
    fclose(file);
    // Logged before the result is checked, so rejected sizes are on record even when the read then
    // fails.
    for (const WorkPackageSizeError &e : sizeErrors)
        LogPrintf("WORKPACKAGEIMPORT :: Error Size out of Range, %dmm at Row %d.", (int)e.iSize, (int)e.iRow);
    if (read != FMD_ERR__SUCCESS) {
        tellOperator("Failed to Read Work Package", c.acPath);
        return read;
    }

    // Only now, with the whole plan in hand, may the open survey go.
    if (SURVEYS_CheckIfUnsaved() == 3 || surveyJobRunning())
        return FMD_ERR__CANCELLED;
    MAINPANEL_ClearAllTestResultsAndAScanControls();
    int type = c.iFixedList ? SURVEY_TYPE__WORKPACKAGE_FIXED : SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    SurveyRecord header;
    memset(&header, 0, sizeof header);
    STRING_CopyText(header.acTitle, sizeof header.acTitle, "New Survey");
    STRING_CopyText(header.acNotes, sizeof header.acNotes, "Imported Work Plan");
    // The type decides how logging goes on afterwards: a fixed list accepts the planned points
    // only, an extendable one also takes points the operator inserts.
    header.iSurveyType = type;
    if (SURVEYS_Create(&header) != FMD_ERR__SUCCESS) {
        tellOperator("Failed to Import Work Package", c.acPath);
        return FMD_ERR__DMA;
    }
    // Its first save asks for a file name: never the old survey's file.
    SURVEYS_GetOpenSurveyFilename()[0] = '\0';
    // SURVEYS_Create left the insert cursor at 0, so each test is appended and the plan's order is
    // kept. The reference is not const because SURVEYS_AddTestToSurvey writes to the record. The
    // first refusal ends the loop; the tests already added stay and the import still reports
    // success, with *added giving the real number.
    for (FMDTestRecord &t : tests) {
        if (SURVEYS_AddTestToSurvey(&t) != FMD_ERR__SUCCESS)
            break;
        (*added)++;
    }
    // Must wait until the loop is done: with the cursor on a row, SURVEYS_AddTestToSurvey would
    // replace that row instead of appending. The grid and info line are refreshed after this so
    // that they show the final state.
    SURVEYS_InsertCursor_Update(1);
    SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
    SURVEYGRID_UpdateInfoMessage(SURVEY_Get());
    MAINPANEL_UpdateFMDTestSettings();
    APPSETTINGS_UpdateAutoLog(type);
    return FMD_ERR__SUCCESS;
}

int WORKPACKAGEIMPORT_ImportFile(void)
{
    // A copy: the question's events may reach the dialog.
    WorkPackageImportSettings c = gSettings;
    int added = 0;
    // The count stays 0 when the import stops early, and the completion line is logged in that
    // case too.
    int result = importFile(c, &added);
    LogPrintf("WORKPACKAGEIMPORT :: Completed %d Rows Imported", added);
    return result;
}

// ---- the dialog ---------------------------------------------------------------------

WorkPackageImportSettings *WORKPACKAGEIMPORT_GetSettings(void)
{
    // Hands out the live settings, not a copy. Changes made through the pointer apply to the next
    // import, and WORKPACKAGEIMPORT_UpdatePanel shows the path, check boxes and separator in an
    // open dialog.
    return &gSettings;
}

void WORKPACKAGEIMPORT_ColumnsChanged(void)
{
}

void WORKPACKAGEIMPORT_UpdatePanel(void)
{
    int panel = ghWorkPackagePanel;
    UI_SetCtrlValString(panel, WORKPACKAGEPANEL_STRING_PATH, gSettings.acPath);
    UI_SetCtrlValInt(panel, WORKPACKAGEPANEL_CHECK_LOCATION, gSettings.iUseLocation ? 1 : 0);
    UI_SetCtrlValInt(panel, WORKPACKAGEPANEL_CHECK_ID, gSettings.iUseID ? 1 : 0);
    UI_SetCtrlValInt(panel, WORKPACKAGEPANEL_CHECK_SIZE, gSettings.iUseSize ? 1 : 0);
    UI_SetCtrlValInt(panel, WORKPACKAGEPANEL_CHECK_ORIENTATION, gSettings.iUseOrientation ? 1 : 0);
    UI_SetCtrlValInt(panel, WORKPACKAGEPANEL_CHECK_FIXED_LIST, gSettings.iFixedList ? 1 : 0);
    UI_SetCtrlValInt(panel, WORKPACKAGEPANEL_RING_SEPARATOR, gSettings.iSeparatorMode ? 1 : 0);
}

int WORKPACKAGEIMPORT_GetPanelHandle(void)
{
    return ghWorkPackagePanel;
}

static int readInt(int panel, int control, int fallback)
{
    // Starting from the fallback means that a read which stores nothing keeps the present setting.
    int value = fallback;
    UI_GetCtrlValInt(panel, control, &value);
    return value;
}

static void readColumns(int panel)
{
    gSettings.iLocationColumn = readInt(panel, WORKPACKAGEPANEL_NUMERIC_LOCATION, gSettings.iLocationColumn);
    gSettings.iIDColumn = readInt(panel, WORKPACKAGEPANEL_NUMERIC_ID, gSettings.iIDColumn);
    gSettings.iSizeColumn = readInt(panel, WORKPACKAGEPANEL_NUMERIC_SIZE, gSettings.iSizeColumn);
    gSettings.iOrientationColumn =
        readInt(panel, WORKPACKAGEPANEL_NUMERIC_ORIENTATION, gSettings.iOrientationColumn);
}

static void readPath(int panel)
{
    char path[4 * WORKPACKAGEIMPORT_PATH_LEN] = "";
    if (UI_GetCtrlValString(panel, WORKPACKAGEPANEL_STRING_PATH, path, sizeof path) == UI_OK)
        STRING_CopyText(gSettings.acPath, sizeof gSettings.acPath, path);
}

// Collects every control at once, just before an import. The check boxes have no case of their own
// in the control callback, so this is the only place where their state reaches gSettings.
static void readChoices(int panel)
{
    readPath(panel);
    gSettings.iUseLocation = readInt(panel, WORKPACKAGEPANEL_CHECK_LOCATION, gSettings.iUseLocation);
    gSettings.iUseID = readInt(panel, WORKPACKAGEPANEL_CHECK_ID, gSettings.iUseID);
    gSettings.iUseSize = readInt(panel, WORKPACKAGEPANEL_CHECK_SIZE, gSettings.iUseSize);
    gSettings.iUseOrientation = readInt(panel, WORKPACKAGEPANEL_CHECK_ORIENTATION, gSettings.iUseOrientation);
    gSettings.iFixedList = readInt(panel, WORKPACKAGEPANEL_CHECK_FIXED_LIST, gSettings.iFixedList);
    gSettings.iHeaderRow = readInt(panel, WORKPACKAGEPANEL_CHECK_HEADER_ROW, gSettings.iHeaderRow);
    gSettings.iSeparatorMode = readInt(panel, WORKPACKAGEPANEL_RING_SEPARATOR, gSettings.iSeparatorMode);
    readColumns(panel);
}

static void browse(int panel)
{
    char path[WORKPACKAGEIMPORT_PATH_LEN] = "";
    if (UI_FileSelectPopup("", "*.csv", "*.csv", "Work Package Import File", UI_FILE_BUTTON_LOAD, 0, 1, path,
                           sizeof path) == UI_POPUP_SELECTED &&
        path[0])
        STRING_CopyText(gSettings.acPath, sizeof gSettings.acPath, path);
    // Written back whatever the popup's outcome, so after a cancel the box shows the path that is
    // stored.
    UI_SetCtrlValString(panel, WORKPACKAGEPANEL_STRING_PATH, gSettings.acPath);
}

// Runs the dialog to its end and returns 0 only when a work package was imported; 1 covers a
// cancel, a dialog that is already open and a panel that could not be loaded or shown.
int WORKPACKAGEIMPORT_LoadPanel(void)
{
    if (ghWorkPackagePanel > 0)
        return 1;
    int panel = UI_LoadPanel(ghMainPanel > 0 ? ghMainPanel : 0, WORKPACKAGEUI_FILE, WORKPACKAGEPANEL);
    if (panel <= 0)
        return 1;
    // Set before the popup is installed, as the callbacks ignore events from a panel that does not
    // match.
    ghWorkPackagePanel = panel;
    // Without a stored path, all four columns and the fixed list are preset. Once a path is
    // stored, the operator's own choices are kept.
    if (!gSettings.acPath[0]) {
        gSettings.iUseLocation = gSettings.iUseID = gSettings.iUseSize = gSettings.iUseOrientation = 1;
        gSettings.iFixedList = 1;
    }
    // Both flags must be cleared before the loop starts, or the previous dialog's result would
    // close this one at once.
    giDone = 0;
    giImported = 0;
    if (UI_InstallPopup(panel) == UI_OK) {
        WORKPACKAGEIMPORT_UpdatePanel();
        UI_RunLocalLoop(&giDone, 0.01);
    }
    UI_DiscardPanel(panel);
    ghWorkPackagePanel = 0;
    return giImported ? 0 : 1;
}

// Only asks the loop to end. The panel is discarded in WORKPACKAGEIMPORT_LoadPanel after the loop
// has returned, not from inside its own callback.
int cbWorkPackageImportPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE && panel == ghWorkPackagePanel)
        giDone = 1;
    return 0;
}

// The path, column and separator controls are stored as soon as they are committed, so those
// choices survive a cancel.
int cbWorkPackageImportControls(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != UI_EVENT_COMMIT || panel != ghWorkPackagePanel)
        return 0;
    switch (control) {
    case WORKPACKAGEPANEL_STRING_PATH:
        readPath(panel);
        break;
    case WORKPACKAGEPANEL_BUTTON_BROWSE:
        browse(panel);
        break;
    case WORKPACKAGEPANEL_NUMERIC_LOCATION:
    case WORKPACKAGEPANEL_NUMERIC_ID:
    case WORKPACKAGEPANEL_NUMERIC_SIZE:
    case WORKPACKAGEPANEL_NUMERIC_ORIENTATION:
        readColumns(panel);
        WORKPACKAGEIMPORT_ColumnsChanged();
        break;
    case WORKPACKAGEPANEL_BUTTON_IMPORT:
        // Must come before the import, which copies gSettings at its start.
        readChoices(panel);
        // With no column chosen there is nothing to read, so the button does nothing and the
        // dialog stays open.
        if (!gSettings.iUseLocation && !gSettings.iUseID && !gSettings.iUseSize && !gSettings.iUseOrientation)
            break;
        // After a failure or a cancel the dialog stays open with its choices, so the operator can
        // correct them and try again.
        if (WORKPACKAGEIMPORT_ImportFile() == FMD_ERR__SUCCESS) {
            giImported = 1;
            giDone = 1;
        }
        break;
    case WORKPACKAGEPANEL_BUTTON_CANCEL:
        giDone = 1;
        break;
    case WORKPACKAGEPANEL_RING_SEPARATOR:
        gSettings.iSeparatorMode = readInt(panel, WORKPACKAGEPANEL_RING_SEPARATOR, gSettings.iSeparatorMode);
        break;
    default:
        break;
    }
    return 0;
}
