/*
 * Produces the survey's PDF report on a pool thread from a copy of the survey. REPORTPDF_NewJob
 * gathers the tests, summary, demo flag and logo paths; GenerateReport settles the file name and
 * brackets the work with the progress pop-up; BuildAndWrite makes the DocWeave calls in a fixed
 * order: document, details, summary, result rows, render, A-scan graphs, logo, file. A failed
 * PDFREPORTJOB_Step ends the build at once, and the instance in ghSurveyReport is released
 * whatever the outcome. A Cancel produces no file, yet the run still counts as a success.
 */
#include "reports/ReportPDF.h"

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/threads/ThreadPool.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/PDFDocWeave.h"
#include "reports/PDFReportJob.h"
#include "reports/ReportProgressPanel.h"
#include "surveys/MyFileUtils.h"
#include "surveys/MyStringUtils.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>

// Rooms of the texts built for each call (bytes, with the terminator).
#define ROOM_SMALL 20
#define ROOM_LINE 100
#define ROOM_TEXT 255
// What the messages call the report, and the job's name in the log.
static const char *const kWhat = "The PDF report";
static const char *const kThreadName = "REPORTPDF_GenerateReportThread";

#define STEP_CREATING "Creating Report"
#define STEP_INFO "Adding Survey Info"
#define STEP_SUMMARY "Adding Test Result Summary"
#define STEP_RESULTS "Adding Test Results"
#define STEP_ASCANS "Adding Test Result A-Scans"
#define STEP_FILE "Creating PDF File"

// The one instance of this module; a run creates it and releases it.
static DocWeaveHandle ghSurveyReport;

ReportPDFJob *REPORTPDF_NewJob(void)
{
    // Held by a smart pointer so that the early return below frees the job; release() at the end
    // hands it to the caller, who must delete it or pass it on.
    std::unique_ptr<ReportPDFJob> job(new ReportPDFJob());
    std::memset(&job->survey, 0, sizeof job->survey);
    if (SURVEYS_CopyOpenSurvey(&job->survey, &job->tests) != 0)
        return nullptr;
    // Worked out now because it needs the unit's serial number from the live status. The pool
    // thread then uses the stored summary and reads no application state for it.
    SURVEYS_SummariseTests(job->tests, gAppStatus.sStatus.iSerialNumber, &job->summary);
    job->demoMode = giDemoModeSystem != 0;
    // PDFREPORTJOB_TakeLogoPaths receives bare pointers and cannot check the room, so the sizes
    // are compared when compiling.
    static_assert(sizeof job->acLogoPath == PDFREPORTJOB_LOGO_PATH_SIZE, "logo path room");
    static_assert(sizeof job->acFallbackLogoPath == PDFREPORTJOB_LOGO_PATH_SIZE, "logo path room");
    PDFREPORTJOB_TakeLogoPaths(job->acLogoPath, job->acFallbackLogoPath);
    return job.release();
}

int REPORTPDF_StartReportJob(void)
{
    if (PROGRESSPANEL_ClaimReportJob() != 0) {
        UI_MessagePopup(REPORTPDF_POPUP_TITLE, PROGRESSPANEL_BUSY_MESSAGE);
        return 1;
    }
    ReportPDFJob *job = REPORTPDF_NewJob();
    // No thread will run to free the slot, so it must be freed here or later reports would be
    // refused as busy.
    if (!job) {
        PROGRESSPANEL_ReleaseReportJob();
        return FMD_ERR__NULL_POINTER;
    }
    if (PDFREPORTJOB_Schedule(REPORTPDF_GenerateReportThread, job, REPORTPDF_POPUP_TITLE, "REPORTPDF_StartReportJob",
                              kWhat) != THREADS_OK) {
        // A job that was not scheduled still belongs to this function. Once scheduled,
        // REPORTPDF_GenerateReportThread deletes it.
        delete job;
        return FMD_ERR__SERIAL_THREAD;
    }
    return 0;
}

// ---------------------------------------------------------------- texts

// Appends text, cut on a character boundary so that out (size bytes) stays terminated.
static void Append(char *out, size_t size, const char *text)
{
    // out must already hold a terminated text, which is why callers set its first byte to zero or
    // fill it beforehand.
    size_t used = std::strlen(out);
    if (!text || used + 1 >= size)
        return;
    // Keeps one byte for the terminator: with size 20 and 15 bytes used, at most 4 more are taken.
    size_t keep = STRING_CutLength(text, std::strlen(text), size - 1 - used);
    std::memcpy(out + used, text, keep);
    out[used + keep] = '\0';
}

// A fixed text field of a record as a terminated text.
template <size_t N> static std::string Field(const char (&field)[N])
{
    // The length is limited to the field's size, so a field filled to its last byte without a
    // terminator is still read correctly.
    return std::string(field, strnlen(field, N));
}

static bool IsFlooded(int result)
{
    // The three results that the report marks as flooded, including the one the operator set by
    // hand.
    return result == FMD_RESULT__FLOODED || result == FMD_RESULT__PARTIALLY_FLOODED ||
           result == FMD_RESULT__FLOODED_OVERRIDDEN;
}

static int CyclesOf(const FMDTestRecord &test)
{
    // Limits the record's count to the size of asCycles. The step count and the graph loop in
    // BuildAndWrite both use it, so the progress bar matches the graphs drawn.
    int n = test.iCyclesReceived;
    return n < 0 ? 0 : n > FMD_TEST_CYCLES ? FMD_TEST_CYCLES : n;
}

// Test i (0-based) as the job reports it: a record that is not whole counts
// as a cleared one (a Not Run row without A-scans).
static FMDTestRecord TestAt(const ReportPDFJob *job, size_t i)
{
    FMDTestRecord test;
    std::memset(&test, 0, sizeof test);
    // The number and order of tests stay the same even when a record is rejected, so test i has
    // the same number in the table and in its A-scan group.
    if (i < job->tests.size() && job->tests[i].iSize == FMD_TEST_RECORD_SIZE)
        test = job->tests[i];
    return test;
}

// One row of the results table, each text built afresh.
struct ResultRowTexts {
    // A normal time such as "12:34:56 01/02/24" with its carriage return and terminator takes 19
    // bytes.
    char dateTime[ROOM_SMALL];
    std::string location, id;
    char memberSize[ROOM_LINE];
    // Points into the program's text tables and is not owned by the row, unlike the strings and
    // arrays beside it.
    const char *result;
    char position[ROOM_TEXT];
    const char *surfaceCondition;
    char surfacePreparation[ROOM_TEXT];
    char notes[ROOM_TEXT];
    char systemTestTime[ROOM_LINE];
};

static void BuildRow(const FMDTestRecord &t, ResultRowTexts *r)
{
    if (t.iResult == FMD_RESULT__NOT_RUN) {
        std::snprintf(r->dateTime, sizeof r->dateTime, "%s", "--:--:-- --/--/--");
    } else {
        const PackedTimeFields &lt = t.sLocalTime;
        // Fields out of range (a damaged record) give a longer text, cut to its room.
        char text[80];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%02d\r", (int)lt.iHour, (int)lt.iMin,
                      (int)lt.iSec, (int)lt.iMDay, (int)lt.iMon + 1, (int)(lt.iYear - 100));
        STRING_CopyText(r->dateTime, sizeof r->dateTime, text);
    }
    r->location = Field(t.acLocation);
    r->id = Field(t.acID);
    bool inch = (t.uiFlags & FMD_TEST_FLAG__INCH) != 0;
    // uiMemberSize is in millimetres in both cases. Inches are rounded to a whole number here.
    if (inch)
        std::snprintf(r->memberSize, sizeof r->memberSize, "%1.0f %s",
                      (double)t.uiMemberSize / (double)APPSETTINGS_MM_PER_INCH, "in");
    else
        std::snprintf(r->memberSize, sizeof r->memberSize, "%1.0f %s", (double)t.uiMemberSize, "mm");
    r->result = TEXT_LOOKUP(apcTEXT_FMDTestResult, t.iResult);

    STRING_CopyText(r->position, sizeof r->position, Field(t.acPosition).c_str());
    // The clock position goes on a second line for horizontal members only; other types show just
    // the position text.
    if (t.iMemberType == MEMBER_TYPE__HORIZONTAL) {
        char clock[48];
        std::snprintf(clock, sizeof clock, "\nat %1d O'Clock", (int)t.iClockPosition);
        Append(r->position, sizeof r->position, clock);
    }
    r->surfaceCondition = TEXT_LOOKUP(apcTEXT_SurfaceConditionShort, t.iSurfaceCondition);
    r->surfacePreparation[0] = '\0';
    if (t.uiSurfacePreparation == 0) {
        Append(r->surfacePreparation, sizeof r->surfacePreparation, apcTEXT_SurfacePreperation[0]);
    } else {
        // The order must follow the text table, where entry 0 means no preparation and entries 1
        // to 3 belong to these bits. Hammering with grinding adds entries 1 and 3, each followed
        // by a carriage return.
        static const uint16_t kBits[] = {SURFACE_PREP__HAMMERING, SURFACE_PREP__FILING, SURFACE_PREP__GRINDING};
        for (int b = 0; b < 3; b++) {
            if (t.uiSurfacePreparation & kBits[b]) {
                Append(r->surfacePreparation, sizeof r->surfacePreparation, apcTEXT_SurfacePreperation[b + 1]);
                Append(r->surfacePreparation, sizeof r->surfacePreparation, "\r");
            }
        }
    }
    r->notes[0] = '\0';
    // The override reason goes before the operator's notes, so when the 255 bytes run out it is
    // the end of the notes that is lost.
    if (t.iResult == FMD_RESULT__FLOODED_OVERRIDDEN) {
        Append(r->notes, sizeof r->notes, "User Overridden Flooded.\nReason = ");
        Append(r->notes, sizeof r->notes, Field(t.acOverrideReason).c_str());
        Append(r->notes, sizeof r->notes, ".\n");
    }
    Append(r->notes, sizeof r->notes, Field(t.acNotes).c_str());

    r->systemTestTime[0] = '\0';
    struct tm local;
    if (t.uiSystemTestTime != 0 && UTIL_LocalTime((time_t)t.uiSystemTestTime, &local) == UTIL_OK) {
        // strftime returns 0 when the text does not fit and leaves the buffer undefined, so it is
        // emptied again.
        if (strftime(r->systemTestTime, sizeof r->systemTestTime, "%d-%b-%y at %H:%M\r", &local) == 0)
            r->systemTestTime[0] = '\0';
    }
}

// ---------------------------------------------------------------- the job

// Steps 8 to 14; false at the first failure.
static bool BuildAndWrite(const ReportPDFJob *job, PDFReportRun *run, int *cancelledOut)
{
    const SurveyRecord &s = job->survey;
    const int n = (int)job->tests.size();
    DocWeaveException ex = 0;
    int32_t rv = 0;

    char header[ROOM_LINE];
    std::snprintf(header, sizeof header, "%s | %s | %s", MAIN_APP_SHORT_NAME, MAIN_APP_VERSION, MAIN_APP_DATE);
    if (job->demoMode)
        Append(header, sizeof header, " | Demo Mode");

    // Every counted step: one per row, one per received cycle of a test
    // that was run, and the file itself.
    int steps = 1 + n;
    for (int i = 0; i < n; i++) {
        FMDTestRecord t = TestAt(job, (size_t)i);
        if (t.iResult != FMD_RESULT__NOT_RUN)
            steps += CyclesOf(t);
    }
    PROGRESSPANEL_SetMaximum(steps);
    // An amount of 0 changes the text without moving the bar. Only the steps counted above advance
    // it.
    PROGRESSPANEL_UpdateProgress(0, STEP_CREATING);
    // The library must be loaded before the first call to it, so this comes ahead of creating the
    // instance.
    if (!PDFREPORTJOB_Step(run, "Loading the PDF writer", Initialize_DocWeave(), 0))
        return false;
    if (!PDFREPORTJOB_Step(run, STEP_CREATING, DocWeave_SurveyReport__Create(&ghSurveyReport, &ex), ex))
        return false;
    std::string title = Field(s.acTitle), reportNumber = Field(s.acReportNumber);
    if (!PDFREPORTJOB_Step(run, STEP_CREATING,
            DocWeave_SurveyReport_CreateDocument(ghSurveyReport, title.c_str(), reportNumber.c_str(), header, &rv,
                                                 &ex),
            ex))
        return false;

    PROGRESSPANEL_UpdateProgress(0, STEP_INFO);
    if (!PDFREPORTJOB_Step(run, STEP_INFO,
            DocWeave_SurveyReport_AddSurveyDetails(
                ghSurveyReport, title.c_str(), Field(s.acClient).c_str(), Field(s.acLocation).c_str(),
                Field(s.acAssetReference).c_str(), Field(s.acSurveyCompany).c_str(), Field(s.acStartDate).c_str(),
                Field(s.acEndDate).c_str(), reportNumber.c_str(), Field(s.acSurveyor).c_str(),
                Field(s.acNotes).c_str(), n, &rv, &ex),
            ex))
        return false;

    PROGRESSPANEL_UpdateProgress(0, STEP_SUMMARY);
    const TestSummary &sum = job->summary;
    char serial[ROOM_SMALL];
    std::snprintf(serial, sizeof serial, "%06ld", (long)sum.iUnitSerialNumber);
    if (!PDFREPORTJOB_Step(run, STEP_SUMMARY,
            DocWeave_SurveyReport_AddTestResultSummary(ghSurveyReport, "", "", "Q3-FMD", serial, 0, sum.iTests,
                                                       sum.iFlooded, sum.iOverridden, sum.iPartial, sum.iDry,
                                                       sum.iObstructed, &rv, &ex),
            ex))
        return false;

    PROGRESSPANEL_UpdateProgress(0, STEP_RESULTS);
    // i counts from 1 because it is also the test number given to the library; TestAt takes the
    // index from 0.
    for (int i = 1; i <= n; i++) {
        // Read before the row and acted on after it, so the row in progress is completed. The
        // break leaves only this loop, and the A-scan loop reads Cancel again for itself.
        int cancelled = PROGRESSPANEL_GetUserCancelled();
        FMDTestRecord t = TestAt(job, (size_t)(i - 1));
        ResultRowTexts r;
        BuildRow(t, &r);
        int inch = (t.uiFlags & FMD_TEST_FLAG__INCH) ? 1 : 0;
        if (!PDFREPORTJOB_Step(run, STEP_RESULTS,
                DocWeave_SurveyReport_AddTestResults(
                    ghSurveyReport, r.dateTime, r.location.c_str(), r.id.c_str(), r.memberSize, r.result,
                    t.iMemberType, r.position, "", r.surfaceCondition, r.surfacePreparation, "", r.notes,
                    r.systemTestTime, i, inch, 1, IsFlooded(t.iResult) ? 1 : 0,
                    t.iResult == FMD_RESULT__FLOODED_OVERRIDDEN ? 1 : 0, &rv, &ex),
                ex))
            return false;
        PROGRESSPANEL_UpdateProgress(1, STEP_RESULTS);
        if (cancelled)
            break;
    }

    PROGRESSPANEL_UpdateProgress(0, STEP_ASCANS);
    // Placed between the two loops: the table rows are all added before the document is rendered,
    // and the A-scan groups are added after it.
    if (!PDFREPORTJOB_Step(run, STEP_ASCANS, DocWeave_SurveyReport_RenderMigraDocument(ghSurveyReport, &rv, &ex),
                           ex))
        return false;
    int cancelled = 0;
    for (int i = 1; i <= n; i++) {
        cancelled = PROGRESSPANEL_GetUserCancelled();
        FMDTestRecord t = TestAt(job, (size_t)(i - 1));
        // Tests that were not run get no group and no graphs, in agreement with the step count
        // above.
        if (t.iResult != FMD_RESULT__NOT_RUN) {
            int inch = (t.uiFlags & FMD_TEST_FLAG__INCH) ? 1 : 0;
            // 1.3 times the member size with the fraction dropped: 333 mm gives 4329 / 10 = 432
            // mm. For inches the converted value is cut to a whole number again.
            uint32_t rangeMm = t.uiMemberSize * 13u / 10u;
            double range = inch ? (double)(long long)((double)rangeMm / (double)APPSETTINGS_MM_PER_INCH)
                                : (double)rangeMm;
            // Converted to the unit of range so that both fit the same axis, but the fraction is
            // kept.
            double flooded = (double)t.uiFloodedPosition;
            if (inch)
                flooded /= (double)APPSETTINGS_MM_PER_INCH;
            std::string location = Field(t.acLocation), id = Field(t.acID);
            if (!PDFREPORTJOB_Step(run, STEP_ASCANS,
                    DocWeave_SurveyReport_CreateNewAScanGroup(ghSurveyReport, location.c_str(), id.c_str(), i, &rv,
                                                              &ex),
                    ex))
                return false;
            int cycles = CyclesOf(t);
            for (int j = 0; j < cycles; j++) {
                const FMDCycleResult &c = t.asCycles[j];
                char graphTitle[ROOM_LINE];
                std::snprintf(graphTitle, sizeof graphTitle, "Test %d; Gain %d dB %s", j + 1, (int)(uint16_t)c.iGain,
                              TEXT_LOOKUP(apcTEXT_GainMode, c.iCycleNumber));
                // The samples are widened to 32-bit integers because the graph call takes an array
                // of that type.
                int32_t samples[FMD_ASCAN_SAMPLES];
                for (int k = 0; k < FMD_ASCAN_SAMPLES; k++)
                    samples[k] = (int32_t)c.aucAScan[k];
                if (!PDFREPORTJOB_Step(run, STEP_ASCANS,
                        DocWeave_SurveyReport_AddAScanGraph(ghSurveyReport, i, graphTitle, range, flooded, inch,
                                                            samples, FMD_ASCAN_SAMPLES, &rv, &ex),
                        ex))
                    return false;
                PROGRESSPANEL_UpdateProgress(1, STEP_ASCANS);
            }
        }
        // Tested after the graphs of the current test, so a group is not left half filled.
        if (cancelled)
            break;
    }
    *cancelledOut = cancelled;

    // Made after a Cancel too; its failure then no longer matters.
    bool logo = PDFREPORTJOB_AddLogo(run, DocWeave_SurveyReport_AddReportLogoJPG, ghSurveyReport, job->acLogoPath,
                                     job->acFallbackLogoPath);
    // Returns true so that the caller does not report a failure. cancelledOut, set above, tells it
    // that no file was written.
    if (cancelled)
        return true;
    if (!logo)
        return false;
    PROGRESSPANEL_UpdateProgress(0, STEP_FILE);
    if (!PDFREPORTJOB_Step(run, STEP_FILE,
                           DocWeave_SurveyReport_GenerateFile(ghSurveyReport, run->path, 1, &rv, &ex), ex))
        return false;
    PROGRESSPANEL_UpdateProgress(1, STEP_FILE);
    return true;
}

static int GenerateReport(const ReportPDFJob *job)
{
    if (!job)
        return FMD_ERR__NULL_POINTER;
    // Tested before the file dialog, so the operator is not asked for a name that would not be
    // used.
    if (job->tests.empty()) {
        UI_MessagePopup(REPORTPDF_POPUP_TITLE, "There are no Tests in the Survey.\rReport cancelled.");
        return FMD_ERR__SURVEY_IS_EMPTY;
    }
    char defaultName[REPORTPDF_PATH_SIZE];
    MYFILEUTILS_MakeReportFileName(defaultName, sizeof defaultName, job->survey.acFilename, ".pdf", time(nullptr));
    char path[PDFREPORTJOB_PATH_SIZE];
    int chosen = PDFREPORTJOB_ChooseFile(defaultName, "Save PDF Report", REPORTPDF_POPUP_TITLE, kWhat, path);
    // Zero ends the run quietly as a success, a negative value ends it as a file error, and a
    // positive value means path is set.
    if (chosen <= 0)
        return chosen == 0 ? FMD_ERR__SUCCESS : FMD_ERR__FILE_WRITE;
    PDFReportRun run = {};
    run.path = path;

    PROGRESSPANEL_DisplayPanel();
    PROGRESSPANEL_SetTitle("DocWeave");
    int cancelled = 0;
    bool ok = BuildAndWrite(job, &run, &cancelled);
    // Runs after success, failure and Cancel alike, so the next run can create a fresh instance.
    DocWeave_ReleaseInstance(&ghSurveyReport);
    PROGRESSPANEL_RemovePanel();
    if (!ok) {
        // Shown after the progress pop-up has gone, from the details that the failed step left in
        // run.
        PDFREPORTJOB_ReportFailure(&run, REPORTPDF_POPUP_TITLE, kThreadName, kWhat);
        return FMD_ERR__FILE_WRITE;
    }
    // After a Cancel there is no file, so neither the log line nor the note about a missing logo
    // would apply.
    if (!cancelled) {
        LogPrintf("%s :: Report written : %s", kThreadName, path);
        PDFREPORTJOB_TellMissingLogo(&run, REPORTPDF_POPUP_TITLE, kThreadName, kWhat);
    }
    return FMD_ERR__SUCCESS;
}

int REPORTPDF_GenerateReportThread(void *argument)
{
    // Takes over the job passed to the pool, so it is freed even when the report ends early.
    std::unique_ptr<ReportPDFJob> job(static_cast<ReportPDFJob *>(argument));
    int result = GenerateReport(job.get());
    // The job is deleted before the slot is released, so its memory is returned before another
    // report can start.
    job.reset();
    PROGRESSPANEL_ReleaseReportJob();
    return result;
}
