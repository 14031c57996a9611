// What the two PDF report jobs (the survey report and the system test
// certificate) share around their calls to the PDF writer: starting the job
// on the thread pool, asking for the file, keeping the first failing step of
// a run and telling the operator about it, and the report logo.
//
// The logo is decoration: a custom logo that cannot be read gives way to the
// default logo, and when no logo can be read the report is written without
// one; the operator is told once, after the report, which logo was missing.
//
// Each function is given the job's pop-up title, its function name for the
// log and what it makes ("The PDF report"), the start of every message.
#ifndef ORVFMD_PDFREPORTJOB_H
#define ORVFMD_PDFREPORTJOB_H

#include <stddef.h>

#include "platform/threads/ThreadPool.h"
#include "reports/PDFDocWeave.h"

// A chosen path that fills a buffer of this size may have been cut: refused.
#define PDFREPORTJOB_PATH_SIZE 1024

// Room of a logo path a job copies.
#define PDFREPORTJOB_LOGO_PATH_SIZE 260

// One run: the first failure ends it.
struct PDFReportRun {
    const char *path;       // the file being written
    const char *failedStep; // null while every step succeeded
    int status;             // the failed step's status
    // Logos that could not be read, in the order tried (the job's texts).
    const char *missingLogos[2];
    int missingLogoCount;
    int logoAdded;          // 1 once a logo was taken
};

// Main thread, when a job is started: the logo the settings name into logo
// and the default logo into fallback ("" when its path cannot be made);
// both PDFREPORTJOB_LOGO_PATH_SIZE bytes.
void PDFREPORTJOB_TakeLogoPaths(char *logo, char *fallback);

typedef int (*PDFReportAddLogoPtr)(DocWeaveHandle instance, const char *path, int32_t *returnValue,
                                   DocWeaveException *exception);

// Adds the logo at logo through add, or when it cannot be read the one at
// fallback (when given), or none; a logo that cannot be read is kept in run,
// not counted as a failure. False when the call failed otherwise (the step
// is kept in run as for PDFREPORTJOB_Step).
bool PDFREPORTJOB_AddLogo(PDFReportRun *run, PDFReportAddLogoPtr add, DocWeaveHandle instance, const char *logo,
                          const char *fallback);

// After a written report: when a logo could not be read, logs it and tells
// the operator (one message) which logo was missing and what was done.
void PDFREPORTJOB_TellMissingLogo(const PDFReportRun *run, const char *popupTitle, const char *caller,
                                  const char *what);

// Schedules thread(job) for a job that holds the report slot. Returns
// THREADS_OK, else the pool's status after releasing the slot, logging and
// telling the operator; the caller then still owns job.
int PDFREPORTJOB_Schedule(ThreadFunctionPtr thread, void *job, const char *popupTitle, const char *caller,
                          const char *what);

// The save dialog for a PDF file, opened in the documents folder with
// defaultName. Returns 1 with the path in path (PDFREPORTJOB_PATH_SIZE
// bytes), 0 when nothing was chosen, -1 for a path too long to be whole
// (the operator is told).
int PDFREPORTJOB_ChooseFile(const char *defaultName, const char *dialogTitle, const char *popupTitle,
                            const char *what, char *path);

// True when a step's call succeeded (status not negative, no exception);
// otherwise the step and its status are kept in run and false is returned.
bool PDFREPORTJOB_Step(PDFReportRun *run, const char *step, int status, DocWeaveException exception);

// Logs the failed step of run and tells the operator.
void PDFREPORTJOB_ReportFailure(const PDFReportRun *run, const char *popupTitle, const char *caller,
                                const char *what);

#endif
