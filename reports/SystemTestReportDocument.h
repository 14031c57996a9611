// The PDF system test certificate: the stored system test (program version,
// the unit's serial number and versions, when it ran, the test pot, the
// result with its failure reason, signal, noise and ringdown each marked
// "(Ok)" or "(Fail)") and its A-scan, written through the certificate type
// of the PDF writer (reports/PDFDocWeave).
//
// Config > System test certificate starts the job on the main thread
// (SYSTEMTESTREPORTPDF_StartReportJob): it claims the one report slot,
// copies the stored system test record and the logo path, and schedules
// SYSTEMTESTREPORTPDF_GenerateReportThread with that copy. The job asks for
// the file name, shows the progress pop-up titled "DocWeave", builds and
// writes the certificate, and releases the slot as its last step. Every call
// is checked: a failure ends the job with a message that names the file and
// what failed, and leaves no file (an existing one stays whole). A logo that
// cannot be read is no failure (reports/PDFReportJob): the certificate is
// written and the operator told afterwards.
#ifndef ORVFMD_SYSTEMTESTREPORTDOCUMENT_H
#define ORVFMD_SYSTEMTESTREPORTDOCUMENT_H

#include "operation/SystemTest.h"

#define SYSTEMTESTREPORTPDF_PATH_SIZE 260
#define SYSTEMTESTREPORTPDF_POPUP_TITLE "Create System Test Report"

// What the job reads, copied on the main thread when it is started.
struct SystemTestReportJob {
    SystemTestRecord record;
    char acLogoPath[SYSTEMTESTREPORTPDF_PATH_SIZE];
    // The default logo, tried when acLogoPath cannot be read and is another file.
    char acFallbackLogoPath[SYSTEMTESTREPORTPDF_PATH_SIZE];
};

// Main thread: a new job with a copy of the stored system test. The job owns it.
SystemTestReportJob *SYSTEMTESTREPORTPDF_NewJob(void);

// Main thread (Config > System test certificate): claims the report slot,
// copies the record and schedules the job; returns at once. 0 when started;
// 1 when another report job holds the slot (the operator is told);
// FMD_ERR__SERIAL_THREAD when the job could not be started (the operator is told).
int SYSTEMTESTREPORTPDF_StartReportJob(void);

// The job (thread-pool function). job: a SystemTestReportJob from
// SYSTEMTESTREPORTPDF_NewJob, deleted here. 0 after a certificate, after
// the file dialog was cancelled and after Cancel; 3 for a null job; 23 when
// the certificate could not be made (after a message). Releases the report slot before it returns.
int SYSTEMTESTREPORTPDF_GenerateReportThread(void *job);

#endif
