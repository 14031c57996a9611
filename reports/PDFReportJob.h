// What the two PDF report jobs (the survey report and the system test
// certificate) share around their calls to the PDF writer: starting the job
// on the thread pool, asking for the file, keeping the first failing step of
// a run and telling the operator about it.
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

// One run: the first failure ends it.
struct PDFReportRun {
    const char *path;       // the file being written
    const char *failedStep; // null while every step succeeded
    int status;             // the failed step's status
};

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
