// The survey store: the one open survey (details and an ordered list of
// logged FMD tests, 1-based), the insert cursor that says where the next
// logged test lands, the survey file (.osf) with its reader and writer, and
// the open and save jobs behind the File menu.
//
// Threads: the main thread owns the open survey and is the only one that
// changes it. Report jobs read it through the accessors below; each list
// call is whole under the list's own lock, so they never see a test half
// changed (the survey's details they read without a lock). The open and save
// jobs run on the thread pool and never touch the open survey: the save job
// writes a copy taken on the main thread when the save starts, the open job
// builds a survey of its own and hands it back on its outcome queue, and the
// main thread swaps it in. A replaced survey's record stays readable for the
// rest of the run (a report job may still hold it); its list is given back.
//
// Survey file, all numbers little-endian, texts zero-terminated and
// zero-filled to their width. Version 2 (written and read):
//      0 int32 version 2             4 int32 header size 2249
//      8 char[256] file name       264 char[255] Title
//    519 char[255] Client          774 char[255] Location
//   1029 char[255] Asset Reference 1284 char[255] Survey Company
//   1539 char[64] Start Date      1603 char[64] End Date
//   1667 char[64] Report Number   1731 char[255] Surveyor
//   1986 char[255] Notes          2241 int32 number of tests
//   2245 int32 survey type        2249 the tests, 2839 bytes each: the
//   FMDTestRecord image with its size field 2839 and each of its three cycle
//   slots (776, 1457, 2138) carrying the size 684 in place of 681.
// Version 1 (read only): the same header up to 2241 (version 1, size field
// 2249), the number of tests at 2241, no survey type (free); tests of 2852
// bytes: 0 size 2852, 4 version, 8 test time, 12 local time, 48 result,
// 52 flooded position, 56 member size, 60 notes, 315 ID, 379 position,
// 443 override reason, 698 surface condition, 704 clock position,
// 708 member type, 712 three 684-byte cycle slots (bytes 4..680 of each are
// the cycle's), 2764 cycles received, 2768 system test time, 2772 wall
// thickness, 2848 flags; no location, no surface preparation.
#ifndef ORVFMD_SURVEYS_H
#define ORVFMD_SURVEYS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "operation/FMDTest.h"

#define SURVEY_FILE_NAME_LEN 256
#define SURVEY_DETAIL_LEN 255
#define SURVEY_DATE_LEN 64
#define SURVEY_PATH_LEN 260
#define SURVEY_POINT_ID_LEN 64
#define SURVEY_FILE_EXTENSION ".osf"

#define SURVEY_FILE_VERSION 2
#define SURVEY_FILE_HEADER_SIZE 2249    // version 2 header, also the size field of version 1
#define SURVEY_FILE_HEADER_V1_SIZE 2245
#define SURVEY_FILE_TEST_SIZE 2839
#define SURVEY_FILE_TEST_V1_SIZE 2852
#define SURVEY_FILE_CYCLE_SLOT_SIZE 684 // what a cycle slot's size field says on disk

// Surveys of at least this many tests show the main window's progress bar
// while they are read or written.
#define SURVEY_PROGRESS_MIN_TESTS 50

enum SurveyType {
    SURVEY_TYPE__FREE = 0,                 // tests appended as logged, each with a new point ID
    SURVEY_TYPE__WORKPACKAGE_FIXED = 1,    // planned points only; logging stops after the last
    SURVEY_TYPE__WORKPACKAGE_EXTENDABLE = 2, // planned points plus points the operator inserts
    SURVEY_TYPE__COUNT = 3
};

// Outcome kinds a job hands back.
enum SurveyJobKind {
    SURVEY_JOB__OPENED = 1,
    SURVEY_JOB__OPEN_FAILED = 2,
    SURVEY_JOB__SAVED = 3,
    SURVEY_JOB__SAVE_FAILED = 4
};

#pragma pack(push, 1)

// The open survey. Texts are zero-terminated. Fields up to iUnsaved are, in
// order and width, the text block of the file header.
struct SurveyRecord {
    char acFilename[SURVEY_FILE_NAME_LEN];       // 0: file name without folder; "" until saved or opened
    char acTitle[SURVEY_DETAIL_LEN];             // 256
    char acClient[SURVEY_DETAIL_LEN];            // 511
    char acLocation[SURVEY_DETAIL_LEN];          // 766
    char acAssetReference[SURVEY_DETAIL_LEN];    // 1021
    char acSurveyCompany[SURVEY_DETAIL_LEN];     // 1276
    char acStartDate[SURVEY_DATE_LEN];           // 1531
    char acEndDate[SURVEY_DATE_LEN];             // 1595
    char acReportNumber[SURVEY_DATE_LEN];        // 1659
    char acSurveyor[SURVEY_DETAIL_LEN];          // 1723
    char acNotes[SURVEY_DETAIL_LEN];             // 1978
    int32_t iUnsaved;         // 2233: 1 while changes are not in the file
    int32_t hTestList;        // 2237: platform list of FMDTestRecord items, 1-based; 0 none
    int32_t iNumberOfTests;   // 2241: the list count when last added to, written or read
    int32_t iSurveyType;      // 2245: SurveyType
    int32_t iEndOfWorkPackage; // 2249: 1 when the cursor of a work package found no Not Run test
};

// Result counts over the open survey.
struct TestSummary {
    int32_t iUnitSerialNumber; // from the last STATUS
    int32_t iTests;            // items in the list
    int32_t iCompleted;        // Dry, Flooded, Partially Flooded, Flooded Overridden
    int32_t iNotRun;
    int32_t iDry;
    int32_t iFlooded;          // Flooded, Partially Flooded, Flooded Overridden
    int32_t iOverridden;
    int32_t iPartial;
    int32_t iObstructed;
    int32_t iFirstNotRun;      // 1-based position of the first Not Run test, 0 when none
};

#pragma pack(pop)

static_assert(offsetof(SurveyRecord, acTitle) == 256, "Title follows the file name");
static_assert(offsetof(SurveyRecord, acNotes) == 1978, "Notes end the text block");
static_assert(offsetof(SurveyRecord, iUnsaved) == 2233, "text block is 2233 bytes");
static_assert(sizeof(SurveyRecord) == 2253, "SurveyRecord is 2253 bytes");
static_assert(sizeof(TestSummary) == 40, "TestSummary is ten int32");

// The views and dialogs that modules above the store provide: the survey
// grid and its info line, the survey details, test results and test set-up
// dialogs, and the file transfer progress bar. A null view is skipped; a
// null dialog answers "not accepted" (1). The progress bar defaults to the
// main window's; the others stay null until their modules set them.
struct SurveyViews {
    int (*PopulateTable)(int testList);
    void (*UpdateInfoMessage)(SurveyRecord *survey);
    int (*SurveyDetailsDialog)(SurveyRecord *header, int fill);
    int (*LogDetailsDialog)(int surveyType, FMDTestRecord *test, int edit);
    int (*TestSetupDialog)(FMDTestRecord *test, int newTest, int editLocation, int editID,
                           int editMemberType, int editMemberSize);
    void (*FileTransferProgress)(int show, int maximum, int value); // called from the jobs' threads
};

// Replaces the views; null puts back the defaults. Main thread.
void SURVEYS_SetViews(const SurveyViews *views);

// ---- survey record, test list and summary ----

// Start-up: clears the open file path, creates the open and save outcome
// queues and opens an empty free survey titled "New Survey". When a queue
// cannot be created no survey is opened.
void SURVEYS_Init(void);

// A new open survey from a copy of header (its list and unsaved fields are
// not used): empty list, unsaved 0, cursor 0, info line rewritten. Returns 0,
// 3 for a null header, 2 when no memory could be had.
int SURVEYS_Create(const SurveyRecord *header);

// Gives back the open survey's list; afterwards no survey is open. Returns 0.
int SURVEY_Destroy(void);

// The open survey, or null.
SurveyRecord *SURVEY_Get(void);

// The open survey's list handle, or 0.
int SURVEYS_GetTestList(void);

// Tests in the open survey; 0 without one.
int SURVEYS_NumberOfTestResults(void);

// Copies the test at position (1..n; 0 is the last, -1 the first) into test.
// 0, 15 without a survey or destination, 21 when the copy's size field is
// not 2839 (also for a position outside the list: nothing is copied).
int SURVEYS_GetTest(int position, FMDTestRecord *test);

// The open survey's SurveyType; 0 without one.
int SURVEYS_GetSurveyType(void);

// A copy of the open survey for a job that must not read the live one (a
// save, a report): its details (list handle 0) and every test in order.
// Main thread. 0, 15 without a survey or destination.
int SURVEYS_CopyOpenSurvey(SurveyRecord *header, std::vector<FMDTestRecord> *tests);

// Fills summary from the open survey. Returns 0 (also, writing nothing,
// without a survey or destination).
int SURVEYS_GetTestSummary(TestSummary *summary);

// The same counts over a copy of the tests (a report job's), with the given
// unit serial number. Any thread.
void SURVEYS_SummariseTests(const std::vector<FMDTestRecord> &tests, int32_t unitSerialNumber,
                            TestSummary *summary);

// ---- insert cursor, logging and row actions (main thread) ----

// The insert cursor: 0 appends the next logged test, n replaces row n.
void SURVEYS_InsertCursor_Reset(void);
void SURVEYS_InsertCursor_SetPosition(int position);
int *SURVEYS_InsertCursor_Get(void);

// Moves the cursor after a change: mode 0 after the list was read or a row
// deleted, 1 after a test was logged or a row obstructed. 0, or 3 without a
// survey.
int SURVEYS_InsertCursor_Update(int mode);

// First Not Run test with a valid size field at or after start (0 counts as
// 1) into *position, 0 when none. 0, or 3 without a survey.
int SURVEYS_FindNextNotRunTest(int start, int *position);

// Stores a copy of test (its size field := 2839 and its logged flag set in
// the caller's record first): appended at cursor 0, else replacing the
// cursor row. Marks the survey unsaved. 0, 15 without a test or survey,
// 1 while a survey is being opened.
int SURVEYS_AddTestToSurvey(FMDTestRecord *test);

// Logs the current FMD test, with the log details dialog when showDialog is
// non-zero, and saves when Auto Save is on and the survey has a file.
// 0 when logged, 1 when refused or cancelled.
int SURVEYS_LogCurrentTestIntoSurvey(int showDialog);

// Logging defaults: empty location, position and notes, ID "T1", surface
// condition and preparation 0. Returns 0.
int SURVEYS_SetDefaultTestValues(FMDTestRecord *test);

// The point ID that follows the last test's (T9 gives T10, A-009 gives A-10)
// into id (SURVEY_POINT_ID_LEN bytes); "" when that ID ends in no digit or
// its successor does not fit. 0, or 15 (id untouched) without a valid last test.
int SURVEYS_GetNextPointID(char *id);

// Copies row position (1..n) into test: 0, 15 without a survey or for a
// position outside the list, 21 when its size field is not 2839.
int SURVEYS_GetCopyTestResults(int position, FMDTestRecord *test);

// Row actions of the survey grid for 1-based row: each returns 15 without a
// survey or for a row of 0 or less; see the module for the rest.
int SURVEYS_ViewTestResults(int row);
int SURVEYS_EditTestSetup(int row);
int SURVEYS_EditTestResults(int row);
int SURVEYS_InsertBlankTest(int row);
int SURVEYS_ClearTestResults(int row);
int SURVEYS_DeleteTestResults(int row);
int SURVEYS_SetNextTestInsertCursor(int row);
int SURVEYS_LogAsObstructed(int row);

// ---- survey file ----

// Reads the file at path into a new open survey on the calling thread (the
// main thread). 0, 19 (no tests), or a failure: 1 cancelled, 4 a value out
// of range, 17, 18, 20 (cannot be opened), 22. Once the header was read the
// file's survey is open, with the tests read before a failure.
int SURVEYS_ReadFromFile(const char *path);

// Writes the open survey to path on the calling thread (the main thread),
// through a temporary file beside it that replaces the old file only when
// complete; clears the unsaved mark when written. 0, 1 cancelled, 15, 23, 24.
int SURVEYS_WriteToFile(const char *path);

// Complete test records the file's size can hold: (size - 2249) / 2839,
// 0 for a file that cannot be opened or is shorter than 2249 bytes.
int SURVEYS_GetNumberOfRecordsInFile(const char *path);

// Reads and checks a header: *version, and header's texts (terminated),
// number of tests and type (0 for version 1), end of work package 0.
// 0, 4 (a negative survey type), 17, 18, 22.
int SURVEYS_ReadHeaderByFileVersion(FILE *file, int *version, SurveyRecord *header);

// Reads the next test of that version into test: 0, 4 (result, member type,
// surface condition or cycles received out of range), 17, 18, 22.
int SURVEYS_ReadTestByFileVersion(FILE *file, int version, FMDTestRecord *test);

// Write a version 2 header / test record in one piece to a file being
// replaced (UTIL_AtomicFileOpen): 0 or 23.
int SURVEYS_WriteHeader(int fileHandle, const SurveyRecord *header);
int SURVEYS_WriteTest(int fileHandle, const FMDTestRecord *test);

// ---- open, save and the File menu (main thread) ----

// Saves the open survey to the open file path (path names it in the log).
// 1 while a job runs or when the open file path is shorter than 4
// characters, 7 when the job cannot be started, else the job's code:
// 0 saved, 1 cancelled, 15, 23, 24.
int SURVEYS_Save(const char *path);

// Replaces the open survey by the file's. 1 while a job runs or when the
// operator kept the unsaved survey, 7 when the job cannot be started, else
// the job's code: 0 or 19 opened; any other code failed, leaving the
// survey without a file path.
int SURVEYS_Open(const char *path);

// The jobs (thread-pool functions); their argument is the job the main
// thread prepared. Each returns 0.
int SURVEYS_WriteToFileThread(void *job);
int SURVEYS_ReadFromFileThread(void *job);

// 1 without a survey or unsaved changes, else the operator's answer: 1 Save
// (and the save succeeded), 2 Don't Save, 3 Cancel (also when a chosen save
// did not succeed). A test logged while the save ran is asked about again.
// Callers stop on 3.
int SURVEYS_CheckIfUnsaved(void);

// File menu items. Each returns 0.
// New: a free survey from the details dialog, marked unsaved when its
// details differ from the dialog's presets (Title "FMD Survey", Start Date
// today).
int SURVEYS_FromMenu_New(void);
int SURVEYS_FromMenu_Open(void);
int SURVEYS_FromMenu_Save(void);
int SURVEYS_FromMenu_SaveAs(void);
// Edits the open survey's details; accepted with a change, the survey is
// marked unsaved.
int SURVEYS_FromMenu_EditDetails(void);

// The full path of the open survey's file; "" while it has none.
char *SURVEYS_GetOpenSurveyFilename(void);

// 1 while an open or save job runs (the open survey may be about to be
// replaced, or is being written), else 0.
int SURVEYS_IsBusy(void);

#endif
