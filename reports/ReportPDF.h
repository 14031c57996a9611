// The PDF survey report: the open survey's details, a summary of its
// results, one table row per test and, for every test that was run, the
// A-scan of each received cycle, written through the survey report type of
// the PDF writer (reports/PDFDocWeave).
//
// File > PDF survey report starts the job on the main thread
// (REPORTPDF_StartReportJob): it claims the one report slot, copies the
// open survey (details and tests), its summary, the demo mode and the logo
// path, and schedules REPORTPDF_GenerateReportThread with that copy; the
// job never reads the live survey. The job asks for the file name, shows
// the progress pop-up titled "DocWeave", passes the content in a fixed
// order, has the file written, and releases the slot as its last step.
// Every call is checked: a failure ends the job with a message that names
// the file and what failed, and leaves no file (an existing one stays whole).
// A logo that cannot be read is no failure (reports/PDFReportJob): the
// report is written and the operator told afterwards.
#ifndef ORVFMD_REPORTPDF_H
#define ORVFMD_REPORTPDF_H

#include <stdint.h>

#include <vector>

#include "operation/FMDTest.h"
#include "surveys/Surveys.h"

#define REPORTPDF_PATH_SIZE 260
#define REPORTPDF_POPUP_TITLE "Create PDF Report"

// What the job reads, copied on the main thread when it is started.
struct ReportPDFJob {
    SurveyRecord survey;               // details; its list handle is 0
    std::vector<FMDTestRecord> tests;  // in survey order
    TestSummary summary;
    int demoMode;                      // giDemoModeSystem when copied
    char acLogoPath[REPORTPDF_PATH_SIZE];
    // The default logo, tried when acLogoPath cannot be read and is another file.
    char acFallbackLogoPath[REPORTPDF_PATH_SIZE];
};

// Main thread: a new job with a copy of the open survey, or null when no
// survey is open. The job owns it from then on.
ReportPDFJob *REPORTPDF_NewJob(void);

// Main thread (File > PDF survey report): claims the report slot, copies
// the survey and schedules the job; returns at once. 0 when started; 1
// when another report job holds the slot (the operator is told); 3 without
// an open survey; FMD_ERR__SERIAL_THREAD when the job could not be started
// (the operator is told).
int REPORTPDF_StartReportJob(void);

// The job (thread-pool function). job: a ReportPDFJob from REPORTPDF_NewJob,
// deleted here. 0 after a report, after the file dialog was cancelled and
// after Cancel; 3 for a null job; 19 when the survey holds no tests
// (after the message "There are no Tests in the Survey.\rReport cancelled.");
// 23 when the report could not be made (after a message). Releases the
// report slot before it returns.
int REPORTPDF_GenerateReportThread(void *job);

#endif
