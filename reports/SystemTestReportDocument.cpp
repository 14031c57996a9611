/*
 * Turns a copied system test record into a PDF, with the work split between two threads. The main
 * thread claims the report slot, builds the job and schedules it. The worker formats the texts,
 * takes the certificate object through create, render, graph, logo and file in that order, and
 * then cleans up. The certificate handle is a static shared by all runs, so it relies on the slot
 * admitting one report at a time. Failed steps end the build early and are reported once, after
 * the progress window has gone.
 */
#include "reports/SystemTestReportDocument.h"

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/threads/ThreadPool.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/PDFDocWeave.h"
#include "reports/PDFReportJob.h"
#include "reports/ReportProgressPanel.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <time.h>

// Rooms of the texts (bytes, with the terminator).
#define ROOM_TIME 32
#define ROOM_SERIAL 20
#define ROOM_LINE 100
// What the messages call the certificate.
static const char *const kWhat = "The system test report";
static const char *const kThreadName = "SYSTEMTESTREPORTPDF_GenerateReportThread";

// These texts serve both as the line in the progress window and as the step name handed to
// PDFREPORTJOB_Step, so a change shows in both places.
#define STEP_CREATING "Creating Report"
#define STEP_ASCAN "Adding Test Result A-Scan"
#define STEP_FILE "Creating PDF File"

// The one instance of this module; a run creates it and releases it.
static DocWeaveHandle ghCertificate;

SystemTestReportJob *SYSTEMTESTREPORTPDF_NewJob(void)
{
    SystemTestReportJob *job = new SystemTestReportJob();
    SYSTEMTEST_GetResultsCopy(&job->record);
    // PDFREPORTJOB_TakeLogoPaths gets the arrays without their sizes, so both rooms must equal its
    // own constant; a mismatch stops the build.
    static_assert(sizeof job->acLogoPath == PDFREPORTJOB_LOGO_PATH_SIZE, "logo path room");
    static_assert(sizeof job->acFallbackLogoPath == PDFREPORTJOB_LOGO_PATH_SIZE, "logo path room");
    PDFREPORTJOB_TakeLogoPaths(job->acLogoPath, job->acFallbackLogoPath);
    return job;
}

int SYSTEMTESTREPORTPDF_StartReportJob(void)
{
    // Claimed before the job is allocated, so a refusal has nothing to undo.
    if (PROGRESSPANEL_ClaimReportJob() != 0) {
        UI_MessagePopup(SYSTEMTESTREPORTPDF_POPUP_TITLE, PROGRESSPANEL_BUSY_MESSAGE);
        return 1;
    }
    SystemTestReportJob *job = SYSTEMTESTREPORTPDF_NewJob();
    if (PDFREPORTJOB_Schedule(SYSTEMTESTREPORTPDF_GenerateReportThread, job, SYSTEMTESTREPORTPDF_POPUP_TITLE,
                              "SYSTEMTESTREPORTPDF_StartReportJob", kWhat) != THREADS_OK) {
        // The worker owns the job only once it is scheduled; until then it has to be deleted here.
        delete job;
        return FMD_ERR__SERIAL_THREAD;
    }
    return 0;
}

// "(Fail)" when the test failed for the reason of this value, else "(Ok)".
static const char *Mark(const SystemTestRecord &r, int reason)
{
    // A record holds a single reason, so at most one of the three marked values reads "(Fail)": a
    // noise failure leaves signal and ringdown at "(Ok)".
    return r.iFailureReason == reason ? "(Fail)" : "(Ok)";
}

namespace {
struct CertificateTexts {
    char version[ROOM_LINE];
    char serial[ROOM_SERIAL];
    char unitVersions[ROOM_LINE];
    char dateTime[ROOM_TIME];
    char pot[ROOM_LINE];
    char result[ROOM_LINE];
    char signal[ROOM_LINE];
    char noise[ROOM_LINE];
    char ringdown[ROOM_LINE];
};
} // namespace

// Serial 1234 is padded to "001234". The version word holds MV in its low half and FV in its high
// half: 0x10020003 gives "MV0003 FV0002", the top four bits being dropped.
static void BuildTexts(const SystemTestRecord &r, CertificateTexts *t)
{
    std::snprintf(t->version, sizeof t->version, "%s", MAIN_APP_VERSION);
    std::snprintf(t->serial, sizeof t->serial, "%06ld", (long)r.iSerialNumber);
    // FV keeps only the low 12 bits of the high half.
    std::snprintf(t->unitVersions, sizeof t->unitVersions, "MV%04d FV%04d", (int)(r.uiUnitVersion & 0xFFFFu),
                  (int)((r.uiUnitVersion >> 16) & 0x0FFFu));
    t->dateTime[0] = '\0';
    struct tm local;
    // strftime returns 0 when the text does not fit and leaves the buffer undefined, so it is
    // emptied again. A time that cannot be converted gives a blank date, not a failed report.
    if (UTIL_LocalTime((time_t)r.uiTestTime, &local) == UTIL_OK &&
        strftime(t->dateTime, sizeof t->dateTime, "%d-%b-%Y %H:%M", &local) == 0)
        t->dateTime[0] = '\0';
    std::snprintf(t->pot, sizeof t->pot, "%d mm", (int)r.iPotDiameter);
    if (r.iResult == SYSTEMTEST_RESULT__FAILED)
        std::snprintf(t->result, sizeof t->result, "%s\n%s", TEXT_LOOKUP(apcTEXT_SystemTestResult, r.iResult),
                      TEXT_LOOKUP(apcTEXT_SystemTestFailureReason, r.iFailureReason));
    else
        std::snprintf(t->result, sizeof t->result, "%s", TEXT_LOOKUP(apcTEXT_SystemTestResult, r.iResult));
    std::snprintf(t->signal, sizeof t->signal, "%d%% %s", (int)r.iSignal, Mark(r, SYSTEMTEST_FAIL__SIGNAL_LOW));
    std::snprintf(t->noise, sizeof t->noise, "%d%% %s", (int)r.iNoise, Mark(r, SYSTEMTEST_FAIL__NOISE));
    // The stored value is divided by 1000 for display: 1250 prints as "1.25us".
    std::snprintf(t->ringdown, sizeof t->ringdown, "%4.2fus %s", (double)r.iRingdown / 1000.0,
                  Mark(r, SYSTEMTEST_FAIL__RINGDOWN));
}

// Steps 6 to 13; false at the first failure.
static bool BuildAndWrite(const SystemTestRecord &r, const SystemTestReportJob &job, PDFReportRun *run,
                          int *cancelledOut)
{
    DocWeaveException ex = 0;
    int32_t rv = 0;
    CertificateTexts t;
    BuildTexts(r, &t);

    PROGRESSPANEL_SetMaximum(3);
    PROGRESSPANEL_UpdateProgress(0, STEP_CREATING);
    // The writer has to be loaded before the first certificate call, and Create has to fill the
    // handle before the later calls use it.
    if (!PDFREPORTJOB_Step(run, "Loading the PDF writer", Initialize_DocWeave(), 0))
        return false;
    if (!PDFREPORTJOB_Step(run, STEP_CREATING, DocWeave_SystemTestCertificate__Create(&ghCertificate, &ex), ex))
        return false;
    if (!PDFREPORTJOB_Step(run, STEP_CREATING,
            DocWeave_SystemTestCertificate_CreateDocument(ghCertificate, "System Test Report", t.version, t.serial,
                                                          t.unitVersions, t.dateTime, t.pot, t.result, "",
                                                          t.signal, t.noise, t.ringdown, &rv, &ex),
            ex))
        return false;

    PROGRESSPANEL_UpdateProgress(0, STEP_ASCAN);
    if (!PDFREPORTJOB_Step(run, STEP_ASCAN,
                           DocWeave_SystemTestCertificate_RenderMigraDocument(ghCertificate, &rv, &ex), ex))
        return false;
    // Cancel is sampled here and not again. A press before this point still lets the graph and
    // logo run but skips the file; a later press no longer stops the file from being written.
    int cancelled = PROGRESSPANEL_GetUserCancelled();
    *cancelledOut = cancelled;
    int32_t samples[SYSTEM_TEST_ASCAN_SAMPLES];
    for (int k = 0; k < SYSTEM_TEST_ASCAN_SAMPLES; k++)
        samples[k] = (int32_t)r.aucAScan[k];
    if (!PDFREPORTJOB_Step(run, STEP_ASCAN,
            DocWeave_SystemTestCertificate_AddAScanGraph(ghCertificate, "System Test A-Scan",
                                                         (double)(uint32_t)r.iAScanRange, (double)r.iPotDiameter,
                                                         0, samples, SYSTEM_TEST_ASCAN_SAMPLES, &rv, &ex),
            ex))
        return cancelled != 0;
    // Made after a Cancel too; its failure then no longer matters.
    bool logo = PDFREPORTJOB_AddLogo(run, DocWeave_SystemTestCertificate_AddReportLogoJPG, ghCertificate,
                                     job.acLogoPath, job.acFallbackLogoPath);
    // Returns true although no file was written: the caller learns of the cancel through
    // cancelledOut and does not report a failure.
    if (cancelled)
        return true;
    if (!logo)
        return false;
    PROGRESSPANEL_UpdateProgress(0, STEP_FILE);
    return PDFREPORTJOB_Step(
        run, STEP_FILE, DocWeave_SystemTestCertificate_GenerateFile(ghCertificate, run->path, 1, &rv, &ex), ex);
}

static int GenerateReport(const SystemTestReportJob &job)
{
    const SystemTestRecord &r = job.record;
    char fileTime[ROOM_TIME] = "";
    char defaultName[SYSTEMTESTREPORTPDF_PATH_SIZE];
    struct tm local;
    // The suggested name carries the serial number and the test time, or the serial number alone
    // when the time cannot be formatted.
    if (UTIL_LocalTime((time_t)r.uiTestTime, &local) == UTIL_OK &&
        strftime(fileTime, sizeof fileTime, "%d%m%y_%H%M", &local) > 0)
        std::snprintf(defaultName, sizeof defaultName, "SystemTest_%06ld_%s.pdf", (long)r.iSerialNumber, fileTime);
    else
        std::snprintf(defaultName, sizeof defaultName, "SystemTest_%06ld.pdf", (long)r.iSerialNumber);
    char path[PDFREPORTJOB_PATH_SIZE];
    int chosen =
        PDFREPORTJOB_ChooseFile(defaultName, "Save System Test Report", SYSTEMTESTREPORTPDF_POPUP_TITLE, kWhat, path);
    // Zero is a dismissed dialog and counts as success; a negative value is returned as a write
    // error. In both cases the progress window has not been opened yet.
    if (chosen <= 0)
        return chosen == 0 ? FMD_ERR__SUCCESS : FMD_ERR__FILE_WRITE;

    PROGRESSPANEL_DisplayPanel();
    PROGRESSPANEL_SetTitle("DocWeave");
    PDFReportRun run = {};
    run.path = path;
    int cancelled = 0;
    bool ok = BuildAndWrite(r, job, &run, &cancelled);
    // Runs after a failure too, even when Create was never reached. The handle is static, so it
    // has to be given back before the slot is freed for another run.
    DocWeave_ReleaseInstance(&ghCertificate);
    PROGRESSPANEL_RemovePanel();
    if (!ok) {
        PDFREPORTJOB_ReportFailure(&run, SYSTEMTESTREPORTPDF_POPUP_TITLE, kThreadName, kWhat);
        return FMD_ERR__FILE_WRITE;
    }
    if (!cancelled)
        PDFREPORTJOB_TellMissingLogo(&run, SYSTEMTESTREPORTPDF_POPUP_TITLE, kThreadName, kWhat);
    return FMD_ERR__SUCCESS;
}

int SYSTEMTESTREPORTPDF_GenerateReportThread(void *argument)
{
    std::unique_ptr<SystemTestReportJob> job(static_cast<SystemTestReportJob *>(argument));
    int result = job ? GenerateReport(*job) : (int)FMD_ERR__NULL_POINTER;
    // Freed before the slot is released, so this run holds no job data when another can start. A
    // null job passes here as well and still releases the slot.
    job.reset();
    PROGRESSPANEL_ReleaseReportJob();
    return result;
}
