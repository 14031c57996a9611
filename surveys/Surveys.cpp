#include "surveys/Surveys.h"

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/MainMenu.h"
#include "operation/MainWindow.h"
#include "operation/TextStrings.h"
#include "platform/lists/List.h"
#include "platform/threads/TSQ.h"
#include "platform/threads/ThreadPool.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportProgressPanel.h"
#include "surveys/MyFileUtils.h"
#include "surveys/RecentSurveyList.h"

#include <atomic>
#include <errno.h>
#include <new>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <vector>

// ---- module state ----------------------------------------------------------

enum SurveyBusy { SURVEY_IDLE = 0, SURVEY_SAVING = 1, SURVEY_OPENING = 2 };

// What a job hands back on its outcome queue. An open job that read a header
// passes the survey it built; the main thread takes it over.
struct SurveyJobOutcome {
    int32_t iKind; // SurveyJobKind
    int32_t iCode;
    SurveyRecord *pSurvey;
};

// What a job needs, prepared on the main thread: it never reads the store.
struct SurveyJobContext {
    void (*Progress)(int show, int maximum, int value);
    int iCancelBase; // Cancel presses counted when the job began
    int hOutcomeQueue;
};

struct SaveJob {
    SurveyJobContext ctx;
    char acPath[SURVEY_PATH_LEN];
    SurveyRecord header;
    std::vector<FMDTestRecord> tests;
};

struct OpenJob {
    SurveyJobContext ctx;
    char acPath[SURVEY_PATH_LEN];
};

// Jobs work on copies taken on the main thread, so only the main thread
// reads the open survey's record. A row action or a details or file dialog
// reads it, processes events while its dialog is up (which may replace the
// survey) and then compares or writes the record it read: a replaced record
// is kept while such a dialog is up (SurveyHold) and freed once none is.
// Its list is given back at once, and a list handle is never reused, so a
// late read of it just finds nothing.
static std::atomic<SurveyRecord *> gpOpenSurvey{nullptr};
static std::vector<SurveyRecord *> gRetiredSurveys;
static int giSurveyHolds;

static char gacOpenFilePath[SURVEY_PATH_LEN];
static int giInsertCursor;
static int giBusy = SURVEY_IDLE;
static int ghOpenOutcomeQueue;
static int ghSaveOutcomeQueue;
// Counts every change of the open survey's list and every new survey, so a
// save can tell whether what it wrote is still what is open.
static uint32_t guiChangeCount;

static const SurveyViews kDefaultViews = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                          MAINPANEL_FileTransferProgress_Update};
static SurveyViews gViews = kDefaultViews;

// ---- texts -----------------------------------------------------------------

// How many of the bytes before text[keep] to keep so that a cut at keep
// does not split a UTF-8 character: when the first byte dropped continues a
// character, that character goes. Bytes that are no UTF-8 (Windows-1252
// text) are cut where they stand.
static size_t CutLength(const char *text, size_t keep)
{
    if (((unsigned char)text[keep] & 0xC0) != 0x80)
        return keep;
    size_t i = keep;
    while (i > 0 && keep - i < 3 && ((unsigned char)text[i - 1] & 0xC0) == 0x80)
        i--;
    if (i > 0 && (unsigned char)text[i - 1] >= 0xC0)
        return i - 1;
    return keep;
}

// Makes a fixed text field of width bytes a terminated text: a field without
// a terminator ends at its last byte, cut back to a character boundary, and
// everything after the terminator becomes zero.
static void CleanTextField(char *field, size_t width)
{
    size_t length = strnlen(field, width);
    if (length == width)
        length = CutLength(field, width - 1);
    memset(field + length, 0, width - length);
}

// A text into a fixed field, cut to fit on a character boundary, zero-filled.
static void CopyText(char *field, size_t width, const char *text)
{
    size_t length = text ? strnlen(text, width) : 0;
    if (length >= width)
        length = CutLength(text, width - 1);
    memset(field, 0, width);
    if (length)
        memcpy(field, text, length);
}

static void CleanSurveyTexts(SurveyRecord *s)
{
    CleanTextField(s->acFilename, sizeof s->acFilename);
    CleanTextField(s->acTitle, sizeof s->acTitle);
    CleanTextField(s->acClient, sizeof s->acClient);
    CleanTextField(s->acLocation, sizeof s->acLocation);
    CleanTextField(s->acAssetReference, sizeof s->acAssetReference);
    CleanTextField(s->acSurveyCompany, sizeof s->acSurveyCompany);
    CleanTextField(s->acStartDate, sizeof s->acStartDate);
    CleanTextField(s->acEndDate, sizeof s->acEndDate);
    CleanTextField(s->acReportNumber, sizeof s->acReportNumber);
    CleanTextField(s->acSurveyor, sizeof s->acSurveyor);
    CleanTextField(s->acNotes, sizeof s->acNotes);
}

// ---- views and pop-ups -------------------------------------------------------

static void ProcessEvents(void)
{
    UI_ProcessSystemEvents();
}

static void ShowMessage(const char *text)
{
    UI_MessagePopup(TEXT_GetAppName(), text);
}

// The generic question: the number of the button chosen.
static int AskQuestion(const char *title, const char *message, const char *button1, const char *button2,
                       const char *button3, int enterButton, int escapeButton)
{
    return UI_GenericMessagePopup(title, message, button1, button2, button3, enterButton, escapeButton);
}

static int AskFile(const char *folder, const char *title, int save, char *path, size_t size)
{
    const char *pattern = "*" SURVEY_FILE_EXTENSION;
    int answer = UI_FileSelectPopup(folder, pattern, pattern, title, save ? UI_FILE_BUTTON_SAVE : UI_FILE_BUTTON_LOAD,
                                    0, 1, path, size);
    return answer == UI_POPUP_SELECTED;
}


void SURVEYS_SetViews(const SurveyViews *views)
{
    gViews = views ? *views : kDefaultViews;
}

static void RefreshGrid(void)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (gViews.PopulateTable && s)
        gViews.PopulateTable(s->hTestList);
}

static void RefreshInfoLine(void)
{
    if (gViews.UpdateInfoMessage)
        gViews.UpdateInfoMessage(gpOpenSurvey.load());
}

static void ShowCodeFailure(const char *what, int code)
{
    char message[300];
    snprintf(message, sizeof message, "%s\r\r[%s]", what, TEXT_ErrorMessage(code));
    ShowMessage(message);
}

// The two-button confirmations of Clear and Delete: 1 for the first button.
static int ConfirmRowAction(const char *title, const char *action, const char *button, int row,
                            const FMDTestRecord *test)
{
    char message[400];
    snprintf(message, sizeof message, "Confirm %s of Test Results number %d\r\rLocation = %.64s\rID = %.64s\r",
             action, row, test->acLocation, test->acID);
    // The first button has the focus, Esc answers Cancel, and Enter answers
    // nothing: a row goes only by a deliberate choice.
    return UI_GenericMessagePopupEx(title, message, button, "__Cancel", nullptr, 1, 0, 2);
}

// Whether text ends in the survey file extension, in any letter case
// (strcasecmp is not there on every target compiler).
static bool HasSurveyExtension(const char *text)
{
    const char *extension = SURVEY_FILE_EXTENSION;
    size_t length = strlen(text), width = strlen(extension);
    if (length < width)
        return false;
    for (size_t i = 0; i < width; i++) {
        char c = text[length - width + i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != extension[i])
            return false;
    }
    return true;
}

// Survey file dialog starting in the folder of the most recent survey; a
// chosen path (with the .osf extension) into path. 1 when one was chosen.
static int SelectSurveyFile(const char *title, int save, char *path)
{
    char folder[SURVEY_PATH_LEN];
    RECENTSURVEYLIST_GetLastDirectory(folder);
    char chosen[SURVEY_PATH_LEN] = "";
    if (!AskFile(folder, title, save, chosen, sizeof chosen) || !chosen[0])
        return 0;
    size_t length = strlen(chosen), extension = strlen(SURVEY_FILE_EXTENSION);
    if (!HasSurveyExtension(chosen)) {
        if (length + extension >= sizeof chosen)
            return 0;
        strcat(chosen, SURVEY_FILE_EXTENSION);
    }
    snprintf(path, SURVEY_PATH_LEN, "%s", chosen);
    return 1;
}

// ---- survey record, test list and summary ------------------------------------

static SurveyRecord *NewSurvey(const SurveyRecord *header)
{
    SurveyRecord *s = new (std::nothrow) SurveyRecord;
    if (!s)
        return nullptr;
    *s = *header;
    CleanSurveyTexts(s);
    s->iUnsaved = 0;
    s->hTestList = LIST_Create((int)sizeof(FMDTestRecord));
    if (s->hTestList <= 0) {
        delete s;
        return nullptr;
    }
    return s;
}

static void FreeRetiredSurveys(void)
{
    if (giSurveyHolds > 0)
        return;
    for (SurveyRecord *s : gRetiredSurveys)
        delete s;
    gRetiredSurveys.clear();
}

// Held by a function that keeps the record it read across a dialog.
struct SurveyHold {
    SurveyHold() { giSurveyHolds++; }
    ~SurveyHold()
    {
        giSurveyHolds--;
        FreeRetiredSurveys();
    }
    SurveyHold(const SurveyHold &) = delete;
    SurveyHold &operator=(const SurveyHold &) = delete;
};

static void RetireOpenSurvey(void)
{
    SurveyRecord *old = gpOpenSurvey.exchange(nullptr);
    if (!old)
        return;
    LIST_Dispose(old->hTestList);
    gRetiredSurveys.push_back(old);
    FreeRetiredSurveys();
}

// s becomes the open survey: cursor 0, info line rewritten.
static void InstallSurvey(SurveyRecord *s)
{
    RetireOpenSurvey();
    gpOpenSurvey.store(s);
    guiChangeCount++;
    SURVEYS_InsertCursor_Reset();
    RefreshInfoLine();
}

static void MarkChanged(SurveyRecord *s)
{
    s->iUnsaved = 1;
    guiChangeCount++;
}

void SURVEYS_Init(void)
{
    gacOpenFilePath[0] = '\0';
    if (ghOpenOutcomeQueue <= 0 &&
        TSQ_New(2, (int)sizeof(SurveyJobOutcome), TSQ_OPT_NONE, &ghOpenOutcomeQueue) != THREADS_OK) {
        ghOpenOutcomeQueue = 0;
        return;
    }
    if (ghSaveOutcomeQueue <= 0 &&
        TSQ_New(2, (int)sizeof(SurveyJobOutcome), TSQ_OPT_NONE, &ghSaveOutcomeQueue) != THREADS_OK) {
        ghSaveOutcomeQueue = 0;
        return;
    }
    SurveyRecord header;
    memset(&header, 0, sizeof header);
    CopyText(header.acTitle, sizeof header.acTitle, "New Survey");
    SURVEYS_Create(&header);
}

int SURVEYS_Create(const SurveyRecord *header)
{
    if (!header)
        return FMD_ERR__NULL_POINTER;
    SurveyRecord *s = NewSurvey(header);
    if (!s)
        return FMD_ERR__DMA;
    InstallSurvey(s);
    return FMD_ERR__SUCCESS;
}

int SURVEY_Destroy(void)
{
    RetireOpenSurvey();
    guiChangeCount++;
    return FMD_ERR__SUCCESS;
}

SurveyRecord *SURVEY_Get(void)
{
    return gpOpenSurvey.load();
}

int SURVEYS_GetTestList(void)
{
    SurveyRecord *s = gpOpenSurvey.load();
    return s ? s->hTestList : 0;
}

int SURVEYS_NumberOfTestResults(void)
{
    SurveyRecord *s = gpOpenSurvey.load();
    return s ? LIST_NumItems(s->hTestList) : 0;
}

int SURVEYS_GetTest(int position, FMDTestRecord *test)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s || s->hTestList <= 0 || !test)
        return FMD_ERR__LIST_EMPTY;
    LIST_GetItem(s->hTestList, test, position);
    return test->iSize == FMD_TEST_RECORD_SIZE ? FMD_ERR__SUCCESS : FMD_ERR__RECORD_SIZE;
}

int SURVEYS_GetSurveyType(void)
{
    SurveyRecord *s = gpOpenSurvey.load();
    return s ? s->iSurveyType : SURVEY_TYPE__FREE;
}

// Adds one test at 1-based position to the counts.
static void CountTest(TestSummary *w, const FMDTestRecord &t, int position)
{
    if (t.iSize != FMD_TEST_RECORD_SIZE)
        return;
    switch (t.iResult) {
    case FMD_RESULT__NOT_RUN:
        w->iNotRun++;
        if (w->iFirstNotRun == 0)
            w->iFirstNotRun = position;
        break;
    case FMD_RESULT__DRY:
        w->iDry++;
        w->iCompleted++;
        break;
    case FMD_RESULT__FLOODED:
        w->iFlooded++;
        w->iCompleted++;
        break;
    case FMD_RESULT__PARTIALLY_FLOODED:
        w->iFlooded++;
        w->iPartial++;
        w->iCompleted++;
        break;
    case FMD_RESULT__FLOODED_OVERRIDDEN:
        w->iFlooded++;
        w->iOverridden++;
        w->iCompleted++;
        break;
    case FMD_RESULT__OBSTRUCTED:
        w->iObstructed++;
        break;
    default:
        break;
    }
}

int SURVEYS_GetTestSummary(TestSummary *summary)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s || !summary)
        return FMD_ERR__SUCCESS;
    TestSummary w;
    memset(&w, 0, sizeof w);
    int n = LIST_NumItems(s->hTestList);
    w.iUnitSerialNumber = gAppStatus.sStatus.iSerialNumber;
    w.iTests = n;
    for (int i = 1; i <= n; i++) {
        FMDTestRecord t;
        memset(&t, 0, sizeof t);
        LIST_GetItem(s->hTestList, &t, i);
        CountTest(&w, t, i);
    }
    *summary = w;
    return FMD_ERR__SUCCESS;
}

void SURVEYS_SummariseTests(const std::vector<FMDTestRecord> &tests, int32_t unitSerialNumber,
                            TestSummary *summary)
{
    if (!summary)
        return;
    TestSummary w;
    memset(&w, 0, sizeof w);
    w.iUnitSerialNumber = unitSerialNumber;
    w.iTests = (int32_t)tests.size();
    for (size_t i = 0; i < tests.size(); i++)
        CountTest(&w, tests[i], (int)i + 1);
    *summary = w;
}

// ---- insert cursor -------------------------------------------------------------

void SURVEYS_InsertCursor_Reset(void)
{
    giInsertCursor = 0;
}

void SURVEYS_InsertCursor_SetPosition(int position)
{
    giInsertCursor = position;
}

int *SURVEYS_InsertCursor_Get(void)
{
    return &giInsertCursor;
}

int SURVEYS_FindNextNotRunTest(int start, int *position)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s || !position)
        return FMD_ERR__NULL_POINTER;
    int n = LIST_NumItems(s->hTestList);
    for (int i = start < 1 ? 1 : start; i <= n; i++) {
        FMDTestRecord t;
        memset(&t, 0, sizeof t);
        LIST_GetItem(s->hTestList, &t, i);
        if (t.iSize == FMD_TEST_RECORD_SIZE && t.iResult == FMD_RESULT__NOT_RUN) {
            *position = i;
            return FMD_ERR__SUCCESS;
        }
    }
    *position = 0;
    return FMD_ERR__SUCCESS;
}

int SURVEYS_InsertCursor_Update(int mode)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s)
        return FMD_ERR__NULL_POINTER;
    int type = s->iSurveyType;
    if (type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE && mode == 0) {
        // After a re-read or a deletion the whole list is searched.
        TestSummary summary;
        memset(&summary, 0, sizeof summary);
        SURVEYS_GetTestSummary(&summary);
        giInsertCursor = summary.iFirstNotRun;
        s->iEndOfWorkPackage = 0;
        return FMD_ERR__SUCCESS;
    }
    int found = 0;
    SURVEYS_FindNextNotRunTest(giInsertCursor, &found);
    giInsertCursor = found;
    bool workPackage = type == SURVEY_TYPE__WORKPACKAGE_FIXED || type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    s->iEndOfWorkPackage = (found == 0 && workPackage) ? 1 : 0;
    return FMD_ERR__SUCCESS;
}

// ---- adding and logging ----------------------------------------------------------

int SURVEYS_AddTestToSurvey(FMDTestRecord *test)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!test || !s)
        return FMD_ERR__LIST_EMPTY;
    if (giBusy == SURVEY_OPENING) {
        // The survey being read replaces this one when the job ends.
        LogPrintf("SURVEYS_AddTestToSurvey :: Survey Open in Progress");
        return FMD_ERR__CANCELLED;
    }
    test->uiFlags |= FMD_TEST_FLAG__LOGGED;
    test->iSize = FMD_TEST_RECORD_SIZE;
    int n = LIST_NumItems(s->hTestList);
    int status;
    if (giInsertCursor >= 1 && giInsertCursor <= n) {
        status = LIST_ReplaceItem(s->hTestList, test, giInsertCursor);
    } else {
        if (giInsertCursor != 0)
            LogPrintf("SURVEYS_AddTestToSurvey :: Insert Cursor %d outside the Survey, Test Appended",
                      giInsertCursor);
        status = LIST_InsertItem(s->hTestList, test, LIST_END);
    }
    if (status != LIST_OK)
        return FMD_ERR__DMA;
    s->iNumberOfTests = LIST_NumItems(s->hTestList);
    MarkChanged(s);
    return FMD_ERR__SUCCESS;
}

int SURVEYS_SetDefaultTestValues(FMDTestRecord *test)
{
    if (!test)
        return FMD_ERR__NULL_POINTER;
    memset(test->acLocation, 0, sizeof test->acLocation);
    CopyText(test->acID, sizeof test->acID, "T1");
    memset(test->acPosition, 0, sizeof test->acPosition);
    memset(test->acNotes, 0, sizeof test->acNotes);
    test->iSurfaceCondition = SURFACE_CONDITION__NONE;
    test->uiSurfacePreparation = SURFACE_PREP__NONE;
    return FMD_ERR__SUCCESS;
}

int SURVEYS_GetNextPointID(char *id)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s || !id)
        return FMD_ERR__LIST_EMPTY;
    int n = LIST_NumItems(s->hTestList);
    FMDTestRecord last;
    memset(&last, 0, sizeof last);
    if (n < 1 || LIST_GetItem(s->hTestList, &last, n) != LIST_OK || last.iSize != FMD_TEST_RECORD_SIZE)
        return FMD_ERR__LIST_EMPTY;

    const char *old = last.acID;
    size_t length = strnlen(old, sizeof last.acID - 1);
    size_t digits = 0;
    while (digits < length && old[length - 1 - digits] >= '0' && old[length - 1 - digits] <= '9')
        digits++;

    char next[SURVEY_POINT_ID_LEN] = "";
    if (digits > 0) {
        // k + 1 in plain decimal, worked on the digits themselves so a run of
        // any length counts on; leading zeros are not kept.
        size_t prefix = length - digits;
        const char *run = old + prefix;
        while (digits > 1 && *run == '0') {
            run++;
            digits--;
        }
        char number[SURVEY_POINT_ID_LEN + 1];
        number[0] = '0';
        memcpy(number + 1, run, digits);
        number[digits + 1] = '\0';
        size_t i = digits;
        while (number[i] == '9')
            number[i--] = '0';
        number[i]++;
        const char *value = number[0] == '0' ? number + 1 : number;
        // An ID that cannot take one more digit gets no automatic successor.
        size_t valueLength = strlen(value);
        if (prefix + valueLength < sizeof next) {
            memcpy(next, old, prefix);
            memcpy(next + prefix, value, valueLength + 1);
        }
    }
    snprintf(id, SURVEY_POINT_ID_LEN, "%s", next);
    return FMD_ERR__SUCCESS;
}

int SURVEYS_GetCopyTestResults(int position, FMDTestRecord *test)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s || !test || position < 1 || position > LIST_NumItems(s->hTestList))
        return FMD_ERR__LIST_EMPTY;
    memset(test, 0, sizeof *test);
    LIST_GetItem(s->hTestList, test, position);
    return test->iSize == FMD_TEST_RECORD_SIZE ? FMD_ERR__SUCCESS : FMD_ERR__RECORD_SIZE;
}

// The planned point's details of a row: location, ID, member type and size.
static void CopyPointDetails(FMDTestRecord *to, const FMDTestRecord *from)
{
    CopyText(to->acLocation, sizeof to->acLocation, from->acLocation);
    CopyText(to->acID, sizeof to->acID, from->acID);
    to->iMemberType = from->iMemberType;
    to->uiMemberSize = from->uiMemberSize;
}

// Auto Save after a logged or obstructed test: the save's result, 0 when
// Auto Save is off or the survey has no file yet.
static int AutoSave(void)
{
    if (!(gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_SAVE) || strlen(gacOpenFilePath) < 5)
        return FMD_ERR__SUCCESS;
    char path[SURVEY_PATH_LEN];
    snprintf(path, sizeof path, "%s", gacOpenFilePath);
    return SURVEYS_Save(path);
}

static int AskLogDetails(int surveyType, FMDTestRecord *test, int edit)
{
    return gViews.LogDetailsDialog ? gViews.LogDetailsDialog(surveyType, test, edit) : FMD_ERR__CANCELLED;
}

int SURVEYS_LogCurrentTestIntoSurvey(int showDialog)
{
    SurveyRecord *s = gpOpenSurvey.load();
    FMDTestRecord *t = FMDTEST_Get();
    if (!s || !t || giBusy == SURVEY_OPENING)
        return FMD_ERR__CANCELLED;
    int type = s->iSurveyType;
    if (type == SURVEY_TYPE__WORKPACKAGE_FIXED && s->iEndOfWorkPackage == 1)
        return FMD_ERR__CANCELLED;
    if (!(t->uiFlags & FMD_TEST_FLAG__COMPLETE) || (t->uiFlags & FMD_TEST_FLAG__LOGGED))
        return FMD_ERR__CANCELLED;

    bool workPackage = type == SURVEY_TYPE__WORKPACKAGE_FIXED || type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    if (workPackage && giInsertCursor != 0) {
        // The planned point's details.
        FMDTestRecord row;
        memset(&row, 0, sizeof row);
        LIST_GetItem(s->hTestList, &row, giInsertCursor);
        CopyPointDetails(t, &row);
    } else {
        SURVEYS_SetDefaultTestValues(t);
        SURVEYS_GetNextPointID(t->acID);
    }

    if (showDialog && AskLogDetails(type, t, 0) != 0)
        return FMD_ERR__CANCELLED;
    if (SURVEYS_AddTestToSurvey(t) != FMD_ERR__SUCCESS)
        return FMD_ERR__CANCELLED;

    SURVEYS_InsertCursor_Update(1);
    RefreshGrid();
    RefreshInfoLine();
    MAINPANEL_UpdateFMDTestSettings();
    FMDTEST_SetLoggedInSurvey();
    AutoSave();
    return FMD_ERR__SUCCESS;
}

// ---- row actions -------------------------------------------------------------------

// Row r copied into a cleared record (a row past the end stays cleared).
static SurveyRecord *ReadRow(int row, FMDTestRecord *test)
{
    SurveyRecord *s = gpOpenSurvey.load();
    memset(test, 0, sizeof *test);
    if (s && row >= 1)
        LIST_GetItem(s->hTestList, test, row);
    return s;
}

// Row r for an action: 15 without a survey or for a row of 0 or less, else
// badSize (when not 0) for a row whose size field is not 2839, else 0.
static int TakeRow(int row, FMDTestRecord *test, SurveyRecord **survey, int badSize)
{
    *survey = ReadRow(row, test);
    if (!*survey || row <= 0)
        return FMD_ERR__LIST_EMPTY;
    if (badSize && test->iSize != FMD_TEST_RECORD_SIZE)
        return badSize;
    return FMD_ERR__SUCCESS;
}

static int StoreRow(SurveyRecord *s, int row, const FMDTestRecord *test)
{
    if (LIST_ReplaceItem(s->hTestList, test, row) != LIST_OK)
        return FMD_ERR__LIST_EMPTY;
    MarkChanged(s);
    return FMD_ERR__SUCCESS;
}

static void RefreshAfterRowChange(int clearMainWindow)
{
    if (clearMainWindow)
        MAINPANEL_ClearAllTestResultsAndAScanControls();
    RefreshGrid();
    MAINPANEL_UpdateFMDTestSettings();
}

// An edited row goes back into the list and the cursor stands on it.
static int StoreEditedRow(SurveyRecord *s, int row, const FMDTestRecord *test, int clearMainWindow)
{
    int status = StoreRow(s, row, test);
    if (status != FMD_ERR__SUCCESS)
        return status;
    giInsertCursor = row;
    RefreshAfterRowChange(clearMainWindow);
    return FMD_ERR__SUCCESS;
}

// A row action's dialog processes events, and a test logged meanwhile lands
// exactly on the row being edited (the cursor stays on an edited row). The
// row may take the action only when it still holds what the action read.
static bool RowStillAsRead(SurveyRecord *s, int row, uint32_t changeCountAtRead, const FMDTestRecord *asRead)
{
    if (guiChangeCount == changeCountAtRead)
        return true;
    if (gpOpenSurvey.load() != s || row > LIST_NumItems(s->hTestList))
        return false;
    FMDTestRecord now;
    memset(&now, 0, sizeof now);
    LIST_GetItem(s->hTestList, &now, row);
    return memcmp(&now, asRead, sizeof now) == 0;
}

static int ReportRowChanged(int row)
{
    char message[200];
    snprintf(message, sizeof message,
             "Test Results number %d changed while the dialog was open.\r\rThe row has been left as it is.", row);
    ShowMessage(message);
    return FMD_ERR__CANCELLED;
}

int SURVEYS_ViewTestResults(int row)
{
    FMDTestRecord r;
    SurveyRecord *s = nullptr;
    int taken = TakeRow(row, &r, &s, FMD_ERR__RECORD_SIZE);
    if (taken != FMD_ERR__SUCCESS)
        return taken;
    if (r.iResult == FMD_RESULT__NOT_RUN || r.iResult == FMD_RESULT__OBSTRUCTED)
        return FMD_ERR__SUCCESS;
    r.uiFlags |= FMD_TEST_FLAG__VIEWING_LOGGED;
    MAINPANEL_DisplayLoggedFMDTestResults(&r);
    return FMD_ERR__SUCCESS;
}

int SURVEYS_EditTestSetup(int row)
{
    SurveyHold hold;
    FMDTestRecord r;
    SurveyRecord *s = nullptr;
    int taken = TakeRow(row, &r, &s, FMD_ERR__RECORD_SIZE);
    if (taken != FMD_ERR__SUCCESS)
        return taken;
    int type = s->iSurveyType;
    if (type < SURVEY_TYPE__FREE || type > SURVEY_TYPE__WORKPACKAGE_EXTENDABLE)
        return FMD_ERR__CANCELLED;

    // Which of location, ID, member type and member size may change.
    bool notRun = r.iResult == FMD_RESULT__NOT_RUN;
    bool inserted = (r.uiFlags & FMD_TEST_FLAG__USER_INSERTED) != 0;
    int location, id, memberType = 1, memberSize;
    if (type == SURVEY_TYPE__FREE || inserted) {
        location = id = notRun ? 1 : (type == SURVEY_TYPE__FREE ? 0 : 1);
        memberSize = notRun ? 1 : 0;
    } else {
        location = id = 0;
        memberSize = notRun ? 1 : 0;
    }
    if (!gViews.TestSetupDialog)
        return FMD_ERR__CANCELLED;
    const FMDTestRecord asRead = r;
    uint32_t changeCount = guiChangeCount;
    int answer = gViews.TestSetupDialog(&r, 0, location, id, memberType, memberSize);
    if (answer != 0)
        return answer;
    if (!RowStillAsRead(s, row, changeCount, &asRead))
        return ReportRowChanged(row);
    return StoreEditedRow(s, row, &r, 1);
}

int SURVEYS_EditTestResults(int row)
{
    SurveyHold hold;
    FMDTestRecord r;
    SurveyRecord *s = nullptr;
    int taken = TakeRow(row, &r, &s, FMD_ERR__RECORD_SIZE);
    if (taken != FMD_ERR__SUCCESS)
        return taken;
    if (r.iResult == FMD_RESULT__NOT_RUN)
        return FMD_ERR__LIST_EMPTY;
    const FMDTestRecord asRead = r;
    uint32_t changeCount = guiChangeCount;
    int answer = AskLogDetails(s->iSurveyType, &r, 1);
    if (answer != 0)
        return answer;
    if (!RowStillAsRead(s, row, changeCount, &asRead))
        return ReportRowChanged(row);
    return StoreEditedRow(s, row, &r, 0);
}

int SURVEYS_InsertBlankTest(int row)
{
    SurveyHold hold;
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s || row <= 0 || row > LIST_NumItems(s->hTestList))
        return FMD_ERR__LIST_EMPTY;
    FMDTestRecord entered;
    memset(&entered, 0, sizeof entered);
    if (!gViews.TestSetupDialog)
        return FMD_ERR__CANCELLED;
    int answer = gViews.TestSetupDialog(&entered, 1, 1, 1, 1, 1);
    if (answer != 0)
        return answer;

    FMDTestRecord blank;
    memset(&blank, 0, sizeof blank);
    CopyPointDetails(&blank, &entered);
    blank.iResult = FMD_RESULT__NOT_RUN;
    blank.uiFlags = FMD_TEST_FLAG__USER_INSERTED;
    blank.iSize = FMD_TEST_RECORD_SIZE;
    if (LIST_InsertItem(s->hTestList, &blank, row + 1) != LIST_OK)
        return FMD_ERR__DMA;
    MarkChanged(s);
    giInsertCursor = row + 1;
    RefreshAfterRowChange(0);
    return FMD_ERR__SUCCESS;
}

int SURVEYS_ClearTestResults(int row)
{
    SurveyHold hold;
    FMDTestRecord r;
    SurveyRecord *s = ReadRow(row, &r);
    if (!s || row <= 0 || row > LIST_NumItems(s->hTestList))
        return FMD_ERR__LIST_EMPTY;
    uint32_t changeCount = guiChangeCount;
    if (ConfirmRowAction("Clear Test Results", "Clear", "__Clear", row, &r) != 1)
        return FMD_ERR__LIST_EMPTY;
    if (!RowStillAsRead(s, row, changeCount, &r))
        return ReportRowChanged(row);

    FMDTestRecord cleared;
    memset(&cleared, 0, sizeof cleared);
    CopyPointDetails(&cleared, &r);
    cleared.uiFlags = r.uiFlags & FMD_TEST_FLAG__USER_INSERTED;
    cleared.iResult = FMD_RESULT__NOT_RUN;
    cleared.iSize = FMD_TEST_RECORD_SIZE;
    return StoreEditedRow(s, row, &cleared, 0);
}

int SURVEYS_DeleteTestResults(int row)
{
    SurveyHold hold;
    FMDTestRecord r;
    SurveyRecord *s = nullptr;
    int taken = TakeRow(row, &r, &s, FMD_ERR__LIST_EMPTY);
    if (taken != FMD_ERR__SUCCESS)
        return taken;
    uint32_t changeCount = guiChangeCount;
    if (ConfirmRowAction("Delete Test Results", "Delete", "__Delete", row, &r) != 1)
        return FMD_ERR__SUCCESS;
    if (!RowStillAsRead(s, row, changeCount, &r))
        return ReportRowChanged(row);
    if (LIST_RemoveItem(s->hTestList, nullptr, row) != LIST_OK)
        return FMD_ERR__LIST_EMPTY;
    MarkChanged(s);
    SURVEYS_InsertCursor_Update(0);
    RefreshAfterRowChange(0);
    return FMD_ERR__SUCCESS;
}

int SURVEYS_SetNextTestInsertCursor(int row)
{
    FMDTestRecord r;
    SurveyRecord *s = ReadRow(row, &r);
    if (!s || row <= 0)
        return FMD_ERR__LIST_EMPTY;
    if (s->iSurveyType < SURVEY_TYPE__FREE || s->iSurveyType > SURVEY_TYPE__WORKPACKAGE_EXTENDABLE)
        return FMD_ERR__LIST_EMPTY;
    if (r.iSize != FMD_TEST_RECORD_SIZE)
        return FMD_ERR__RECORD_SIZE;
    if (r.iResult != FMD_RESULT__NOT_RUN)
        return FMD_ERR__SUCCESS;
    giInsertCursor = row;
    RefreshAfterRowChange(1);
    return FMD_ERR__SUCCESS;
}

int SURVEYS_LogAsObstructed(int row)
{
    FMDTestRecord r;
    SurveyRecord *s = nullptr;
    int taken = TakeRow(row, &r, &s, FMD_ERR__DATA);
    if (taken != FMD_ERR__SUCCESS)
        return taken;
    r.iResult = FMD_RESULT__OBSTRUCTED;
    r.uiTestTime = (uint32_t)time(nullptr);
    FMDTEST_BrokenDownLocalTime((time_t)r.uiTestTime, &r.sLocalTime);
    int status = StoreRow(s, row, &r);
    if (status != FMD_ERR__SUCCESS)
        return status;
    SURVEYS_InsertCursor_Update(1);
    RefreshGrid();
    RefreshInfoLine();
    MAINPANEL_UpdateFMDTestSettings();
    return AutoSave();
}

// ---- survey file: fields -------------------------------------------------------------

static void PutI32(uint8_t *b, size_t offset, int32_t value)
{
    uint32_t v = (uint32_t)value;
    b[offset] = (uint8_t)v;
    b[offset + 1] = (uint8_t)(v >> 8);
    b[offset + 2] = (uint8_t)(v >> 16);
    b[offset + 3] = (uint8_t)(v >> 24);
}

static int32_t GetI32(const uint8_t *b, size_t offset)
{
    return (int32_t)((uint32_t)b[offset] | (uint32_t)b[offset + 1] << 8 | (uint32_t)b[offset + 2] << 16 |
                     (uint32_t)b[offset + 3] << 24);
}

// The header's text block: file offset, width and field.
struct HeaderText {
    size_t offset;
    size_t width;
    size_t field; // offset in SurveyRecord
};
static const HeaderText kHeaderTexts[] = {
    {8, SURVEY_FILE_NAME_LEN, offsetof(SurveyRecord, acFilename)},
    {264, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acTitle)},
    {519, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acClient)},
    {774, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acLocation)},
    {1029, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acAssetReference)},
    {1284, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acSurveyCompany)},
    {1539, SURVEY_DATE_LEN, offsetof(SurveyRecord, acStartDate)},
    {1603, SURVEY_DATE_LEN, offsetof(SurveyRecord, acEndDate)},
    {1667, SURVEY_DATE_LEN, offsetof(SurveyRecord, acReportNumber)},
    {1731, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acSurveyor)},
    {1986, SURVEY_DETAIL_LEN, offsetof(SurveyRecord, acNotes)},
};
#define HEADER_NUMBER_OF_TESTS 2241
#define HEADER_SURVEY_TYPE 2245

// Text fields of a test record image: offset and width.
struct TestText {
    size_t offset;
    size_t width;
};
static const TestText kTestTexts[] = {
    {offsetof(FMDTestRecord, acNotes), FMD_TEST_NOTES_LEN},
    {offsetof(FMDTestRecord, acID), FMD_TEST_ID_LEN},
    {offsetof(FMDTestRecord, acPosition), FMD_TEST_POSITION_LEN},
    {offsetof(FMDTestRecord, acOverrideReason), FMD_TEST_OVERRIDE_REASON_LEN},
    {offsetof(FMDTestRecord, acLocation), FMD_TEST_LOCATION_LEN},
};
#define TEST_CYCLES_OFFSET 776

static void CleanTestTexts(uint8_t *image)
{
    for (const TestText &t : kTestTexts)
        CleanTextField((char *)image + t.offset, t.width);
}

// ---- survey file: writing ----------------------------------------------------------------

int SURVEYS_WriteHeader(int fileHandle, const SurveyRecord *header)
{
    uint8_t b[SURVEY_FILE_HEADER_SIZE];
    memset(b, 0, sizeof b);
    if (header) {
        PutI32(b, 0, SURVEY_FILE_VERSION);
        PutI32(b, 4, SURVEY_FILE_HEADER_SIZE);
        for (const HeaderText &t : kHeaderTexts)
            CopyText((char *)b + t.offset, t.width, (const char *)header + t.field);
        PutI32(b, HEADER_NUMBER_OF_TESTS, header->iNumberOfTests);
        PutI32(b, HEADER_SURVEY_TYPE, header->iSurveyType);
    }
    if (!header || UTIL_AtomicFileWrite(fileHandle, b, sizeof b) != UTIL_OK) {
        LogPrintf("SURVEYS_WriteHeader :: fwrite failed");
        return FMD_ERR__FILE_WRITE;
    }
    return FMD_ERR__SUCCESS;
}

int SURVEYS_WriteTest(int fileHandle, const FMDTestRecord *test)
{
    uint8_t b[SURVEY_FILE_TEST_SIZE];
    memset(b, 0, sizeof b);
    if (test) {
        FMDTEST_EncodeRecord(test, b);
        PutI32(b, 0, SURVEY_FILE_TEST_SIZE);
        for (int c = 0; c < FMD_TEST_CYCLES; c++)
            PutI32(b, TEST_CYCLES_OFFSET + (size_t)c * FMD_CYCLE_RESULT_SIZE, SURVEY_FILE_CYCLE_SLOT_SIZE);
        CleanTestTexts(b);
    }
    if (!test || UTIL_AtomicFileWrite(fileHandle, b, sizeof b) != UTIL_OK) {
        LogPrintf("SURVEYS_WriteTest :: fwrite failed");
        return FMD_ERR__FILE_WRITE;
    }
    return FMD_ERR__SUCCESS;
}

static bool CancelRequested(const SurveyJobContext *ctx)
{
    return PROGRESSPANEL_GetCancelRequestCount() != ctx->iCancelBase;
}

static void Progress(const SurveyJobContext *ctx, bool shown, int show, int maximum, int value)
{
    if (shown && ctx->Progress)
        ctx->Progress(show, maximum, value);
}

// Writes header and n tests to path through a temporary file that replaces
// the old file only once it is complete and on disk.
static int WriteSurveyFile(const SurveyRecord *header, const FMDTestRecord *tests, int n, const char *path,
                           const SurveyJobContext *ctx)
{
    bool shown = n >= SURVEY_PROGRESS_MIN_TESTS;
    LogPrintf("SURVEYS_WriteToFile :: %d FMD Tests, file: %s", n, path);
    Progress(ctx, shown, 1, n, 0);

    int result = FMD_ERR__SUCCESS;
    int handle = 0;
    if (UTIL_AtomicFileOpen(path, &handle) != UTIL_OK) {
        LogPrintf("SURVEYS_WriteToFile :: fopen failed");
        result = FMD_ERR__FILE_OPEN;
    } else {
        SurveyRecord h = *header;
        h.iNumberOfTests = n;
        result = SURVEYS_WriteHeader(handle, &h);
        if (result != FMD_ERR__SUCCESS)
            LogPrintf("SURVEYS_WriteToFile :: fwrite failed");
        Progress(ctx, shown, 1, n, 0);
        for (int i = 0; i < n && result == FMD_ERR__SUCCESS; i++) {
            if (i > 0 && CancelRequested(ctx)) {
                LogPrintf("SURVEYS_WriteToFile :: User Cancelled");
                result = FMD_ERR__CANCELLED;
                break;
            }
            result = SURVEYS_WriteTest(handle, &tests[i]);
            Progress(ctx, shown, 1, n, i + 1);
        }
        if (result == FMD_ERR__SUCCESS) {
            if (UTIL_AtomicFileCommit(handle) != UTIL_OK) {
                LogPrintf("SURVEYS_WriteToFile :: fclose failed");
                result = FMD_ERR__FILE_WRITE;
            }
        } else {
            UTIL_AtomicFileAbort(handle);
        }
    }
    Progress(ctx, shown, 0, 0, 0);
    return result;
}

// ---- survey file: reading ------------------------------------------------------------------

int SURVEYS_GetNumberOfRecordsInFile(const char *path)
{
    long long size = 0;
    if (!path || !UTIL_FileExists(path, &size) || size < SURVEY_FILE_HEADER_SIZE)
        return 0;
    long long count = (size - SURVEY_FILE_HEADER_SIZE) / SURVEY_FILE_TEST_SIZE;
    return count > 0x7FFFFFFF ? 0x7FFFFFFF : (int)count;
}

int SURVEYS_ReadHeaderByFileVersion(FILE *file, int *version, SurveyRecord *header)
{
    if (!file || !version || !header)
        return FMD_ERR__NULL_POINTER;
    uint8_t b[SURVEY_FILE_HEADER_SIZE];
    memset(b, 0, sizeof b);
    if (fread(b, 1, 4, file) != 4) {
        LogPrintf("SURVEYS_ReadHeaderByFileVersion::Failed to read Version");
        return FMD_ERR__FILE_READ;
    }
    int found = GetI32(b, 0);
    if (found == 2) {
        if (fread(b + 4, 1, SURVEY_FILE_HEADER_SIZE - 4, file) != SURVEY_FILE_HEADER_SIZE - 4) {
            LogPrintf("SURVEYS_ReadHeaderByFileVersion::Read Error");
            return FMD_ERR__FILE_READ;
        }
        if (GetI32(b, 4) != SURVEY_FILE_HEADER_SIZE) {
            LogPrintf("SURVEYS_ReadHeaderByFileVersion::V002 Header Size Error %d", (int)GetI32(b, 4));
            return FMD_ERR__SURVEY_SIZE;
        }
    } else if (found == 1) {
        if (fread(b + 4, 1, HEADER_NUMBER_OF_TESTS - 4, file) != HEADER_NUMBER_OF_TESTS - 4 ||
            fread(b + HEADER_NUMBER_OF_TESTS, 1, 4, file) != 4) {
            LogPrintf("SURVEYS_ReadHeaderByFileVersion::Read Error");
            return FMD_ERR__FILE_READ;
        }
        if (GetI32(b, 4) != SURVEY_FILE_HEADER_SIZE) {
            LogPrintf("SURVEYS_ReadHeaderByFileVersion::V001 Header Size Error %d", (int)GetI32(b, 4));
            return FMD_ERR__SURVEY_SIZE;
        }
    } else {
        LogPrintf("SURVEYS_ReadHeaderByFileVersion::Unknown Header Version");
        return FMD_ERR__SURVEY_VERSION;
    }

    int tests = GetI32(b, HEADER_NUMBER_OF_TESTS);
    int type = found == 2 ? GetI32(b, HEADER_SURVEY_TYPE) : SURVEY_TYPE__FREE;
    // A negative number of tests reads as an empty survey, and a type above
    // the known ones is a free survey wherever the type is looked at.
    if (type < SURVEY_TYPE__FREE) {
        LogPrintf("SURVEYS_ReadHeaderByFileVersion::Survey Type Error %d", type);
        return FMD_ERR__DATA;
    }
    for (const HeaderText &t : kHeaderTexts) {
        char *field = (char *)header + t.field;
        memcpy(field, b + t.offset, t.width);
        CleanTextField(field, t.width);
    }
    header->iNumberOfTests = tests;
    header->iSurveyType = type;
    header->iEndOfWorkPackage = 0;
    *version = found;
    return FMD_ERR__SUCCESS;
}

// Values that index the text tables and the cycle slots must be in range.
static bool TestInRange(const FMDTestRecord *t)
{
    if (t->iResult < 0 || t->iResult >= FMD_RESULT__COUNT || t->iMemberType < 0 ||
        t->iMemberType >= MEMBER_TYPE__COUNT || t->iSurfaceCondition < 0 ||
        t->iSurfaceCondition >= SURFACE_CONDITION__COUNT || t->iCyclesReceived < 0 ||
        t->iCyclesReceived > FMD_TEST_CYCLES)
        return false;
    for (int c = 0; c < FMD_TEST_CYCLES; c++)
        if (t->asCycles[c].iCycleNumber < 0 || t->asCycles[c].iCycleNumber >= GAIN_MODE__COUNT)
            return false;
    return true;
}

// A version 1 record laid out as a version 2 image.
static void VersionOneToImage(const uint8_t *v1, uint8_t *image)
{
    memset(image, 0, SURVEY_FILE_TEST_SIZE);
    memcpy(image, v1, 698); // size .. override reason: the same offsets
    memcpy(image + offsetof(FMDTestRecord, iSurfaceCondition), v1 + 698, 4);
    memcpy(image + offsetof(FMDTestRecord, iClockPosition), v1 + 704, 4);
    memcpy(image + offsetof(FMDTestRecord, iMemberType), v1 + 708, 4);
    for (int c = 0; c < FMD_TEST_CYCLES; c++)
        memcpy(image + TEST_CYCLES_OFFSET + (size_t)c * FMD_CYCLE_RESULT_SIZE + 4,
               v1 + 712 + (size_t)c * SURVEY_FILE_CYCLE_SLOT_SIZE + 4, FMD_CYCLE_RESULT_SIZE - 4);
    memcpy(image + offsetof(FMDTestRecord, iCyclesReceived), v1 + 2764, 4);
    memcpy(image + offsetof(FMDTestRecord, uiSystemTestTime), v1 + 2768, 4);
    memcpy(image + offsetof(FMDTestRecord, dWallThickness), v1 + 2772, 8);
    memcpy(image + offsetof(FMDTestRecord, uiFlags), v1 + 2848, 4);
}

int SURVEYS_ReadTestByFileVersion(FILE *file, int version, FMDTestRecord *test)
{
    if (!file || !test)
        return FMD_ERR__NULL_POINTER;
    uint8_t image[SURVEY_FILE_TEST_SIZE];
    if (version == 2) {
        if (fread(image, 1, sizeof image, file) != sizeof image) {
            LogPrintf("SURVEYS_ReadTestByFileVersion::V002 Read Failed");
            return FMD_ERR__FILE_READ;
        }
        if (GetI32(image, 0) != SURVEY_FILE_TEST_SIZE) {
            LogPrintf("SURVEYS_ReadTestByFileVersion::V002 Data Size Error %d", (int)GetI32(image, 0));
            return FMD_ERR__SURVEY_SIZE;
        }
    } else if (version == 1) {
        uint8_t v1[SURVEY_FILE_TEST_V1_SIZE];
        if (fread(v1, 1, sizeof v1, file) != sizeof v1) {
            LogPrintf("SURVEYS_ReadTestByFileVersion::V001 Read Failed (%d)", errno);
            return FMD_ERR__FILE_READ;
        }
        if (GetI32(v1, 0) != SURVEY_FILE_TEST_V1_SIZE) {
            LogPrintf("SURVEYS_ReadTestByFileVersion::V001 Data Size Error %d", (int)GetI32(v1, 0));
            return FMD_ERR__SURVEY_SIZE;
        }
        VersionOneToImage(v1, image);
    } else {
        return FMD_ERR__SURVEY_VERSION;
    }
    CleanTestTexts(image);
    FMDTestRecord t;
    FMDTEST_DecodeRecord(image, &t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    for (int c = 0; c < FMD_TEST_CYCLES; c++)
        t.asCycles[c].iSize = FMD_CYCLE_RESULT_SIZE;
    if (!TestInRange(&t)) {
        LogPrintf("SURVEYS_ReadTestByFileVersion::Data Range Error");
        return FMD_ERR__DATA;
    }
    *test = t;
    return FMD_ERR__SUCCESS;
}

// The most tests a read makes room for at once (a hint; more still fit).
#define SURVEY_READ_RESERVE_MAX 20000

// Reads path into a survey of its own. *survey gets it once the header was
// read, with the tests read before a failure; the caller takes it over.
static int ReadSurveyFile(const char *path, const SurveyJobContext *ctx, SurveyRecord **survey)
{
    *survey = nullptr;
    int k = SURVEYS_GetNumberOfRecordsInFile(path);
    FILE *file = nullptr;
    if (path && UTIL_FileExists(path, nullptr))
        file = UTIL_FileOpen(path, "rb"); // a folder is no survey file
    if (!file) {
        LogPrintf("SURVEYS_ReadFromFile :: fopen Error %s", path ? path : "");
        return FMD_ERR__SURVEY_FILE;
    }
    if (k == 0)
        LogPrintf("SURVEYS_ReadFromFile :: No Records in File %s", path);
    bool shown = k >= SURVEY_PROGRESS_MIN_TESTS;
    Progress(ctx, shown, 1, k, 0);

    SurveyRecord header;
    memset(&header, 0, sizeof header);
    int version = 0;
    int result = SURVEYS_ReadHeaderByFileVersion(file, &version, &header);
    if (result != FMD_ERR__SUCCESS) {
        LogPrintf("SURVEYS_ReadFromFile :: Header fread failed %s", path);
        fclose(file);
        Progress(ctx, shown, 0, 0, 0);
        return result;
    }
    Progress(ctx, shown, 1, k, 0);

    // Named after the file actually opened, whatever name the header holds.
    CopyText(header.acFilename, sizeof header.acFilename, MYFILEUTILS_ExtractFilename(path));
    SurveyRecord *s = NewSurvey(&header);
    if (!s) {
        fclose(file);
        Progress(ctx, shown, 0, 0, 0);
        return FMD_ERR__DMA;
    }

    int n = header.iNumberOfTests;
    // Room for the tests the file can hold, so a large survey is not moved
    // in memory as it grows; neither the header's count nor the file's size
    // alone is trusted, and the room asked for stays bounded.
    int room = n < k ? n : k;
    LIST_Reserve(s->hTestList, room < SURVEY_READ_RESERVE_MAX ? room : SURVEY_READ_RESERVE_MAX);
    if (n == 0) {
        LogPrintf("SURVEYS_ReadFromFile :: Survey Is Empty %s", path);
        result = FMD_ERR__SURVEY_IS_EMPTY;
    }
    // The loop ends at the first short read, so a header that announces
    // more tests than the file holds costs nothing; the bar is scaled by
    // what the file holds and never runs past it.
    for (int i = 1; i <= n && result == FMD_ERR__SUCCESS; i++) {
        FMDTestRecord t;
        memset(&t, 0, sizeof t);
        result = SURVEYS_ReadTestByFileVersion(file, version, &t);
        if (result != FMD_ERR__SUCCESS)
            break;
        t.uiFlags |= FMD_TEST_FLAG__LOGGED;
        if (LIST_InsertItem(s->hTestList, &t, LIST_END) != LIST_OK) {
            result = FMD_ERR__DMA;
            break;
        }
        Progress(ctx, shown, 1, k, i < k ? i : k);
        if (i < n && CancelRequested(ctx)) {
            LogPrintf("SURVEYS_ReadFromFile :: User Cancelled");
            result = FMD_ERR__CANCELLED;
        }
    }
    s->iNumberOfTests = LIST_NumItems(s->hTestList);
    s->iUnsaved = 0;
    fclose(file);
    Progress(ctx, shown, 0, 0, 0);
    *survey = s;
    return result;
}

static SurveyJobContext NewJobContext(int outcomeQueue)
{
    SurveyJobContext ctx;
    ctx.Progress = gViews.FileTransferProgress;
    ctx.iCancelBase = PROGRESSPANEL_GetCancelRequestCount();
    ctx.hOutcomeQueue = outcomeQueue;
    return ctx;
}

int SURVEYS_ReadFromFile(const char *path)
{
    if (!gpOpenSurvey.load())
        return FMD_ERR__LIST_EMPTY;
    SurveyJobContext ctx = NewJobContext(0);
    SurveyRecord *s = nullptr;
    int result = ReadSurveyFile(path, &ctx, &s);
    if (s)
        InstallSurvey(s);
    return result;
}

static bool CopyOpenSurvey(SurveyRecord *header, std::vector<FMDTestRecord> *tests)
{
    if (!header || !tests)
        return false;
    SurveyRecord *s = gpOpenSurvey.load();
    if (!s)
        return false;
    *header = *s;
    header->hTestList = 0;
    int n = LIST_NumItems(s->hTestList);
    tests->assign((size_t)n, FMDTestRecord());
    for (int i = 0; i < n; i++)
        LIST_GetItem(s->hTestList, &(*tests)[(size_t)i], i + 1);
    return true;
}

int SURVEYS_CopyOpenSurvey(SurveyRecord *header, std::vector<FMDTestRecord> *tests)
{
    return CopyOpenSurvey(header, tests) ? 0 : FMD_ERR__LIST_EMPTY;
}

// The saved copy is what is open: the unsaved mark goes.
static void MarkSaved(uint32_t changeCountAtCopy, int tests)
{
    SurveyRecord *s = gpOpenSurvey.load();
    if (s && guiChangeCount == changeCountAtCopy) {
        s->iUnsaved = 0;
        s->iNumberOfTests = tests;
    }
}

int SURVEYS_WriteToFile(const char *path)
{
    SurveyRecord header;
    std::vector<FMDTestRecord> tests;
    if (!CopyOpenSurvey(&header, &tests))
        return FMD_ERR__LIST_EMPTY;
    uint32_t changeCount = guiChangeCount;
    SurveyJobContext ctx = NewJobContext(0);
    int n = (int)tests.size();
    int result = WriteSurveyFile(&header, tests.data(), n, path, &ctx);
    if (result == FMD_ERR__SUCCESS)
        MarkSaved(changeCount, n);
    return result;
}

// ---- jobs -------------------------------------------------------------------------------

// A job's one outcome. The queue has room for it (one job at a time), but
// a write is retried rather than lost, since the main thread waits for it.
static void PostOutcome(int queue, const SurveyJobOutcome *outcome)
{
    for (int tries = 0; tries < 600; tries++) {
        int written = TSQ_Write(queue, outcome, 1, 100);
        if (written == 1 || written == THREADS_ERR_INVALID_HANDLE)
            return;
    }
}

int SURVEYS_WriteToFileThread(void *data)
{
    SaveJob *job = (SaveJob *)data;
    if (!job)
        return 0;
    int result = WriteSurveyFile(&job->header, job->tests.data(), (int)job->tests.size(), job->acPath, &job->ctx);
    SurveyJobOutcome outcome = {result == FMD_ERR__SUCCESS ? SURVEY_JOB__SAVED : SURVEY_JOB__SAVE_FAILED, result,
                                nullptr};
    int queue = job->ctx.hOutcomeQueue;
    delete job;
    PostOutcome(queue, &outcome);
    return 0;
}

int SURVEYS_ReadFromFileThread(void *data)
{
    OpenJob *job = (OpenJob *)data;
    if (!job)
        return 0;
    SurveyJobOutcome outcome = {SURVEY_JOB__OPEN_FAILED, FMD_ERR__SUCCESS, nullptr};
    outcome.iCode = ReadSurveyFile(job->acPath, &job->ctx, &outcome.pSurvey);
    if (outcome.iCode == FMD_ERR__SUCCESS || outcome.iCode == FMD_ERR__SURVEY_IS_EMPTY)
        outcome.iKind = SURVEY_JOB__OPENED;
    int queue = job->ctx.hOutcomeQueue;
    delete job;
    PostOutcome(queue, &outcome);
    return 0;
}

// Processes events until the job's outcome arrives.
static SurveyJobOutcome WaitForOutcome(int queue, int failedKind)
{
    SurveyJobOutcome outcome;
    for (;;) {
        ProcessEvents();
        UTIL_Delay(0.01);
        memset(&outcome, 0, sizeof outcome);
        int got = TSQ_Read(queue, &outcome, 1, 0, TSQ_READ_REMOVE);
        if (got == 1)
            return outcome;
        if (got < 0) {
            outcome.iKind = failedKind;
            outcome.iCode = FMD_ERR__QUEUE;
            return outcome;
        }
    }
}

int SURVEYS_Save(const char *path)
{
    if (giBusy != SURVEY_IDLE)
        return FMD_ERR__CANCELLED;
    if (strlen(gacOpenFilePath) < 4)
        return FMD_ERR__CANCELLED;
    SaveJob *job = new (std::nothrow) SaveJob;
    if (!job)
        return FMD_ERR__DMA;
    if (!CopyOpenSurvey(&job->header, &job->tests)) {
        delete job;
        return FMD_ERR__LIST_EMPTY;
    }
    char logPath[SURVEY_PATH_LEN];
    snprintf(logPath, sizeof logPath, "%s", path ? path : gacOpenFilePath);
    snprintf(job->acPath, sizeof job->acPath, "%s", gacOpenFilePath);
    char savedPath[SURVEY_PATH_LEN];
    snprintf(savedPath, sizeof savedPath, "%s", gacOpenFilePath);
    job->ctx = NewJobContext(ghSaveOutcomeQueue);
    uint32_t changeCount = guiChangeCount;
    int tests = (int)job->tests.size();

    giBusy = SURVEY_SAVING;
    if (THREADPOOL_Schedule(SURVEYS_WriteToFileThread, job, nullptr) != THREADS_OK) {
        LogPrintf("SURVEYS_Save :: CmtScheduleThreadPoolFunction Failed");
        delete job;
        giBusy = SURVEY_IDLE;
        return FMD_ERR__SERIAL_THREAD;
    }
    SurveyJobOutcome outcome = WaitForOutcome(ghSaveOutcomeQueue, SURVEY_JOB__SAVE_FAILED);
    if (outcome.iKind == SURVEY_JOB__SAVED) {
        MarkSaved(changeCount, tests);
        RefreshGrid();
        RefreshInfoLine();
        RECENTSURVEYLIST_AddSurveyToList(savedPath);
        MAINMENU_UpdateRecentFileList();
        LogPrintf("SURVEYS_Save :: Survey Saved Ok (%s)", logPath);
    } else {
        ShowCodeFailure("Failed to Save Survey", outcome.iCode);
        RefreshGrid();
        RefreshInfoLine();
        LogPrintf("SURVEYS_Save :: Survey Save Failed (%s)", logPath);
    }
    giBusy = SURVEY_IDLE;
    return outcome.iCode;
}

int SURVEYS_Open(const char *path)
{
    if (giBusy != SURVEY_IDLE)
        return FMD_ERR__CANCELLED;
    if (!path)
        return FMD_ERR__NULL_POINTER;
    if (strlen(path) >= SURVEY_PATH_LEN) {
        LogPrintf("SURVEYS_Open :: Path too long");
        ShowCodeFailure("Failed to Open Survey", FMD_ERR__SURVEY_FILE);
        return FMD_ERR__SURVEY_FILE;
    }
    // The caller's text may be a recent-list entry, which a save moves.
    char p[SURVEY_PATH_LEN];
    snprintf(p, sizeof p, "%s", path);
    if (SURVEYS_CheckIfUnsaved() == 3)
        return FMD_ERR__CANCELLED;

    MAINPANEL_ClearAllTestResultsAndAScanControls();
    SURVEY_Destroy();
    snprintf(gacOpenFilePath, sizeof gacOpenFilePath, "%s", p);
    // Stands, empty and named after the file, until the job's survey arrives.
    SurveyRecord placeholder;
    memset(&placeholder, 0, sizeof placeholder);
    CopyText(placeholder.acFilename, sizeof placeholder.acFilename, MYFILEUTILS_ExtractFilename(p));
    SURVEYS_Create(&placeholder);

    OpenJob *job = new (std::nothrow) OpenJob;
    if (!job) {
        gacOpenFilePath[0] = '\0';
        return FMD_ERR__DMA;
    }
    snprintf(job->acPath, sizeof job->acPath, "%s", p);
    job->ctx = NewJobContext(ghOpenOutcomeQueue);

    giBusy = SURVEY_OPENING;
    if (THREADPOOL_Schedule(SURVEYS_ReadFromFileThread, job, nullptr) != THREADS_OK) {
        LogPrintf("SURVEYS_Open :: CmtScheduleThreadPoolFunction Failed");
        delete job;
        gacOpenFilePath[0] = '\0';
        giBusy = SURVEY_IDLE;
        return FMD_ERR__SERIAL_THREAD;
    }
    SurveyJobOutcome outcome = WaitForOutcome(ghOpenOutcomeQueue, SURVEY_JOB__OPEN_FAILED);
    if (outcome.pSurvey)
        InstallSurvey(outcome.pSurvey);
    if (outcome.iKind == SURVEY_JOB__OPENED) {
        SURVEYS_InsertCursor_Update(0);
        RefreshGrid();
        RefreshInfoLine();
        MAINPANEL_UpdateFMDTestSettings();
        APPSETTINGS_UpdateAutoLog(SURVEYS_GetSurveyType());
        RECENTSURVEYLIST_AddSurveyToList(p);
        MAINMENU_UpdateRecentFileList();
        LogPrintf("SURVEYS_Open :: Survey Opened Ok (%s)", p);
    } else {
        // Never saved: its next save asks for a name instead of writing
        // over the file that failed to open.
        gacOpenFilePath[0] = '\0';
        ShowCodeFailure("Failed to Open Survey", outcome.iCode);
        RefreshGrid();
        RefreshInfoLine();
        MAINPANEL_UpdateFMDTestSettings();
        LogPrintf("SURVEYS_Open :: Survey Opened Failed (%s)", p);
    }
    giBusy = SURVEY_IDLE;
    return outcome.iCode;
}

// ---- the unsaved question and the File menu ---------------------------------------------

// File > Save, giving the save's code (1 when no file was chosen).
static int SaveFromMenu(void)
{
    SurveyHold hold;
    if (giBusy != SURVEY_IDLE)
        return FMD_ERR__CANCELLED;
    SurveyRecord *s = gpOpenSurvey.load();
    if (!gacOpenFilePath[0]) {
        char path[SURVEY_PATH_LEN];
        if (s && SelectSurveyFile("Save Survey File", 1, path)) {
            snprintf(gacOpenFilePath, sizeof gacOpenFilePath, "%s", path);
            CopyText(s->acFilename, sizeof s->acFilename, MYFILEUTILS_ExtractFilename(path));
        }
    }
    char path[SURVEY_PATH_LEN];
    snprintf(path, sizeof path, "%s", gacOpenFilePath);
    return SURVEYS_Save(path);
}

int SURVEYS_CheckIfUnsaved(void)
{
    for (;;) {
        SurveyRecord *s = gpOpenSurvey.load();
        if (!s || s->iUnsaved != 1)
            return 1;
        char message[400];
        snprintf(message, sizeof message,
                 "Survey '%.255s' is un-saved.\r\rDo you want to save changes made to this survey?\r", s->acTitle);
        int answer = AskQuestion("Un-Saved Survey", message, "Save", "Don't Save", "Cancel", 1, 3);
        if (answer != 1)
            return answer == 2 ? 2 : 3;
        if (SaveFromMenu() != FMD_ERR__SUCCESS)
            return 3; // go on only when saved
        // A test logged while the save ran is in no file yet: ask again.
    }
}

// Whether the details the operator edits (the ten texts and the survey
// type) differ between two records.
static bool DetailsDiffer(const SurveyRecord *a, const SurveyRecord *b)
{
    size_t from = offsetof(SurveyRecord, acTitle), to = offsetof(SurveyRecord, iUnsaved);
    return memcmp((const char *)a + from, (const char *)b + from, to - from) != 0 ||
           a->iSurveyType != b->iSurveyType;
}

int SURVEYS_FromMenu_New(void)
{
    if (giBusy != SURVEY_IDLE || SURVEYS_CheckIfUnsaved() == 3)
        return 0;
    SurveyRecord header;
    memset(&header, 0, sizeof header);
    struct tm local;
    RXMSGHANDLER_LocalTime(time(nullptr), &local);
    strftime(header.acStartDate, sizeof header.acStartDate, "%d-%b-%Y", &local);
    CopyText(header.acTitle, sizeof header.acTitle, "FMD Survey");
    const SurveyRecord presets = header;
    uint32_t changeCount = guiChangeCount;
    if (!gViews.SurveyDetailsDialog || gViews.SurveyDetailsDialog(&header, 1) != 0)
        return 0;
    // Events ran in the dialog: a test logged meanwhile was never asked about.
    if (guiChangeCount != changeCount && (giBusy != SURVEY_IDLE || SURVEYS_CheckIfUnsaved() == 3))
        return 0;
    header.iSurveyType = SURVEY_TYPE__FREE;
    header.iEndOfWorkPackage = 0;
    if (SURVEYS_Create(&header) != FMD_ERR__SUCCESS)
        return 0;
    // Details typed into the dialog are in no file yet: exit must ask before
    // they go. (The new survey's texts are cleaned, as the presets are.)
    SurveyRecord *created = gpOpenSurvey.load();
    if (DetailsDiffer(&presets, created))
        MarkChanged(created);
    RefreshGrid();
    gacOpenFilePath[0] = '\0';
    return 0;
}

int SURVEYS_FromMenu_Open(void)
{
    if (giBusy != SURVEY_IDLE || SURVEYS_CheckIfUnsaved() == 3)
        return 0;
    char path[SURVEY_PATH_LEN];
    if (SelectSurveyFile("Open Survey File", 0, path))
        SURVEYS_Open(path);
    return 0;
}

int SURVEYS_FromMenu_Save(void)
{
    SaveFromMenu();
    return 0;
}

int SURVEYS_FromMenu_SaveAs(void)
{
    SurveyHold hold;
    SurveyRecord *s = gpOpenSurvey.load();
    if (giBusy != SURVEY_IDLE || !s)
        return 0;
    char path[SURVEY_PATH_LEN];
    if (!SelectSurveyFile("Save Survey File", 1, path))
        return 0;
    snprintf(gacOpenFilePath, sizeof gacOpenFilePath, "%s", path);
    CopyText(s->acFilename, sizeof s->acFilename, MYFILEUTILS_ExtractFilename(path));
    SURVEYS_Save(path);
    return 0;
}

int SURVEYS_FromMenu_EditDetails(void)
{
    SurveyHold hold;
    SurveyRecord *s = gpOpenSurvey.load();
    if (giBusy == SURVEY_OPENING)
        return 0; // the survey on show is about to be replaced
    if (!s || !gViews.SurveyDetailsDialog)
        return 0;
    SurveyRecord before = *s;
    CleanSurveyTexts(&before);
    if (gViews.SurveyDetailsDialog(s, 1) == 0) {
        CleanSurveyTexts(s);
        // Typed details are in no file yet: exit must ask before they go.
        if (DetailsDiffer(&before, s))
            MarkChanged(s);
        RefreshInfoLine();
    }
    return 0;
}

int SURVEYS_IsBusy(void)
{
    return giBusy != SURVEY_IDLE;
}

char *SURVEYS_GetOpenSurveyFilename(void)
{
    return gacOpenFilePath;
}
