// The Excel survey workbook: the open survey as a workbook of two sheets, a
// survey sheet (details, result summary, one row per test) and "A-Scan Data"
// (one column per received cycle, 640 sample rows).
//
// File > Excel survey report claims the one report job slot, copies the open
// survey on the main thread and starts the job on the thread pool; the job
// works on that copy only, shows the report progress pop-up (whose Cancel it
// reads between steps), writes the workbook whole into the documents folder
// under the survey's file name, the start time as "_%d%m%y_%H%M" and
// ".xlsx" (an existing file is never replaced: "_2", "_3".. follow), and
// opens it in the desktop's spreadsheet program. The operator's only
// feedback is the pop-ups titled "Create Excel Report".
//
// Module state: the workbook layer's handles of one run (application,
// workbook, survey sheet, A-scan sheet); one job at a time uses them.
#ifndef ORVFMD_REPORTEXCEL_H
#define ORVFMD_REPORTEXCEL_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <vector>

#include "operation/FolderKit.h"
#include "surveys/Surveys.h"

// What a job reads, taken on the main thread when it starts.
struct ExcelReportJob {
    SurveyRecord sSurvey;              // the open survey's details (list handle 0)
    std::vector<FMDTestRecord> tests;  // its tests, in order
    int32_t iUnitSerialNumber;         // from the last STATUS
    char acFolder[FOLDERKIT_PATH_SIZE]; // where the workbook goes; "" when unknown
    time_t tStarted;                   // names the file
};

// File > Excel survey report (main thread): claims the report slot, copies
// the open survey and schedules REPORTEXCEL_GenerateReportThread without
// waiting. Returns 0 when the job runs; 1 when another report job holds the
// slot (after a pop-up saying so), or when it could not be started (logged).
int REPORTEXCEL_StartReportJob(void);

// Thread-pool function: runs REPORTEXCEL_CreateReport on the job (a heap
// ExcelReportJob it takes over and deletes), then frees the report slot.
// Returns 0.
int REPORTEXCEL_GenerateReportThread(void *job);

// 3 for a null job; 19 after the pop-up when the survey has no tests; 26
// after the pop-up when no workbook application could be had; otherwise
// the result of REPORTEXCEL_WriteWorkbook.
int REPORTEXCEL_CreateReport(const ExcelReportJob *job);

// The workbook of the job's survey, written and opened. 15 for a null job;
// 26 after the pop-up when a workbook-level call fails; 23 after the pop-up
// when the file could not be written (nothing is left behind); else 0.
int REPORTEXCEL_WriteWorkbook(const ExcelReportJob *job);

// The blocks of the survey sheet and of "A-Scan Data". Each writes its part,
// advances *row or *column past it and returns 0; or returns 26 when a range
// format fails, stopping at once with *row / *column unchanged.
int REPORTEXCEL_SetColumnWidths(void);
int REPORTEXCEL_AddSurveyDetails(const SurveyRecord *survey, int *row);
int REPORTEXCEL_AddTestResultSummary(const TestSummary *summary, int *row);
int REPORTEXCEL_AddTestResultsHeading(int *row);
int REPORTEXCEL_AddTestResult(const FMDTestRecord *test, int *row);
int REPORTEXCEL_AddAScanHeadings(void);
// Stops at the sheet's last column (16384): *column then stays past it.
int REPORTEXCEL_AddAScans(const FMDTestRecord *test, int *column);

// A sheet name the spreadsheet program accepts, made from the survey title
// (UTF-8, else Windows-1252 as older survey files hold it) as UTF-8:
// : \ / ? * [ ] and control characters become '_', it is cut to 31
// characters on a character boundary, an apostrophe at either end becomes
// '_', and an empty title (or one naming the A-scan sheet) gives "Survey".
// out holds at least REPORTEXCEL_SHEET_NAME_SIZE bytes.
#define REPORTEXCEL_SHEET_NAME_SIZE 128
void REPORTEXCEL_MakeSheetName(const char *title, char *out);

#endif
