// The Excel survey workbook of 500 tests with three cycles each (about
// 970,000 cells, most of them in "A-Scan Data"), from the survey copy to the
// file on disk, against writing the same cells with the same formats with
// bare libxlsxwriter in the same run. Both run five times, interleaved; the
// medians are compared.
//
//   bench_report_xlsx [tests]
#include "bench/BenchReport.h"
#include "bench/BenchSamples.h"

#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportEXCEL.h"

#include <QApplication>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills a survey copy in memory, so no survey has to be opened first. The caller owns the returned
// job and deletes it.
ExcelReportJob *MakeJob(int tests, const std::string &folder)
{
    ExcelReportJob *job = new ExcelReportJob();
    // Text fields not set below stay empty strings, and WriteBare shows those as "-".
    std::memset(&job->sSurvey, 0, sizeof job->sSurvey);
    std::snprintf(job->sSurvey.acFilename, sizeof job->sSurvey.acFilename, "Bench.osf");
    std::snprintf(job->sSurvey.acTitle, sizeof job->sSurvey.acTitle, "North Jacket 2019");
    std::snprintf(job->sSurvey.acClient, sizeof job->sSurvey.acClient, "Client Ltd");
    std::snprintf(job->sSurvey.acNotes, sizeof job->sSurvey.acNotes, "Benchmark survey");
    for (int i = 0; i < tests; i++) {
        // The second argument runs through 2, 3, 4, 5 and starts again, so the tests do not all
        // look alike.
        FMDTestRecord t = bench::SampleTest(i, 2 + i % 4, i + 1);
        t.iCyclesReceived = 3;
        for (int c = 0; c < FMD_TEST_CYCLES; c++) {
            FMDCycleResult &cy = t.asCycles[c];
            cy.iSize = FMD_CYCLE_RESULT_SIZE;
            // WriteBare uses this number as the index into apcTEXT_GainMode.
            cy.iCycleNumber = (int16_t)c;
            cy.iGain = (int16_t)(40 + 10 * c);
            // The flooded bit is set where test plus cycle is odd: test 0 gets clear, set, clear,
            // which WriteBare turns into the result codes 2, 3, 2.
            cy.uiCycleStatus = CYCLE_STATUS__EVALUATED | ((i + c) % 2 ? CYCLE_STATUS__FLOODED : 0);
            // The cast wraps at 256: for test 0, cycle 0, sample 36 is 252 and sample 37 is 259 -
            // 256 = 3. Neighbouring cells therefore hold different texts.
            for (int s = 0; s < FMD_ASCAN_SAMPLES; s++)
                cy.aucAScan[s] = (uint8_t)(s * 7 + i + c);
        }
        job->tests.push_back(t);
    }
    job->iUnitSerialNumber = 1234;
    std::snprintf(job->acFolder, sizeof job->acFolder, "%s", folder.c_str());
    // A fixed start time, like the fixed serial number, gives every run the same job apart from
    // its folder.
    job->tStarted = 1700000000;
    return job;
}

// The same cells written straight into libxlsxwriter, each with its final format.
void WriteBare(const ExcelReportJob &job, const std::string &file)
{
    lxw_workbook *wb = workbook_new(file.c_str());
    // The title becomes the sheet name, which Excel limits to 31 characters; a longer one makes
    // this call return null. "North Jacket 2019" has 17.
    lxw_worksheet *ws = workbook_add_worksheet(wb, job.sSurvey.acTitle);
    // The workbook owns the formats and frees them in workbook_close. Each is made once and shared
    // by all cells of its kind.
    lxw_format *heading = workbook_add_format(wb);
    format_set_align(heading, LXW_ALIGN_LEFT);
    format_set_bold(heading);
    format_set_font_size(heading, 12);
    lxw_format *left = workbook_add_format(wb);
    format_set_align(left, LXW_ALIGN_LEFT);
    lxw_format *columns = workbook_add_format(wb);
    format_set_align(columns, LXW_ALIGN_LEFT);
    format_set_bold(columns);
    format_set_text_wrap(columns);
    lxw_format *row = workbook_add_format(wb);
    format_set_align(row, LXW_ALIGN_LEFT);
    format_set_text_wrap(row);
    const double widths[] = {30, 30, 30, 15, 15, 15, 20, 20, 20, 40};
    for (int c = 0; c < 10; c++)
        worksheet_set_column(ws, (lxw_col_t)c, (lxw_col_t)c, widths[c], nullptr);

    const SurveyRecord &s = job.sSurvey;
    worksheet_write_string(ws, 0, 0, "UFMD Survey Details", heading);
    const char *labels[] = {"Title", "Client", "Location", "Asset Reference", "Survey Company",
                            "Surveyor", "Report Number", "Start Date", "End Date", "Notes"};
    const char *values[] = {s.acTitle, s.acClient, s.acLocation, s.acAssetReference, s.acSurveyCompany,
                            s.acSurveyor, s.acReportNumber, s.acStartDate, s.acEndDate, s.acNotes};
    for (int k = 0; k < 10; k++) {
        worksheet_write_string(ws, (lxw_row_t)(1 + k), 0, labels[k], left);
        // Of the ten values only title, client and notes are set by MakeJob, so the other seven
        // rows take the "-".
        worksheet_write_string(ws, (lxw_row_t)(1 + k), 1, values[k][0] ? values[k] : "-", left);
    }
    worksheet_write_string(ws, 11, 0, "FMD Test Results Summary", heading);
    const char *counts[] = {"No. Tests", "No. Dry", "No. Flooded", "No. Partial Flooded", "No. Forced Flooded",
                            "No. Obstructed"};
    for (int k = 0; k < 6; k++) {
        worksheet_write_string(ws, (lxw_row_t)(12 + k), 0, counts[k], left);
        worksheet_write_string(ws, (lxw_row_t)(12 + k), 1, "0", left);
    }
    worksheet_write_string(ws, 18, 0, "FMD Test Results", heading);
    const char *headings[] = {"Date and Time", "Location", "ID", "Member Size", "Member Type", "Test Position",
                              "Surface Condition", "Surface Preparation", "Result", "Notes"};
    for (int c = 0; c < 10; c++)
        worksheet_write_string(ws, 19, (lxw_col_t)c, headings[c], columns);
    char text[300];
    // Rows count from 0: details take 0 to 10, the summary 11 to 17, the results heading 18 and
    // the column headings 19, so the first test lands on 20.
    lxw_row_t r = 20;
    for (const FMDTestRecord &t : job.tests) {
        // The month counts from 0 and the year from 1900, so month 5 of year 119 is written as
        // 06/19. The carriage return is part of the cell text.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%02d\r", t.sLocalTime.iHour, t.sLocalTime.iMin,
                      t.sLocalTime.iSec, t.sLocalTime.iMDay, t.sLocalTime.iMon + 1, t.sLocalTime.iYear - 100);
        worksheet_write_string(ws, r, 0, text, row);
        worksheet_write_string(ws, r, 1, t.acLocation, row);
        worksheet_write_string(ws, r, 2, t.acID, row);
        // The size is held in millimetres and the flag changes only how it is shown: 508 becomes
        // "20.0 in" or "508 mm".
        if (t.uiFlags & FMD_TEST_FLAG__INCH)
            std::snprintf(text, sizeof text, "%1.1f in", t.uiMemberSize / 25.4);
        else
            std::snprintf(text, sizeof text, "%lu mm", (unsigned long)t.uiMemberSize);
        worksheet_write_string(ws, r, 3, text, row);
        worksheet_write_string(ws, r, 4, apcTEXT_MemberType[t.iMemberType], row);
        worksheet_write_string(ws, r, 5, t.acPosition, row);
        worksheet_write_string(ws, r, 6, apcTEXT_SurfaceCondition[t.iSurfaceCondition], row);
        // One letter for each set bit: 5 gives "HG", and 0 gives an empty text.
        std::snprintf(text, sizeof text, "%s%s%s", (t.uiSurfacePreparation & 1) ? "H" : "",
                      (t.uiSurfacePreparation & 2) ? "F" : "", (t.uiSurfacePreparation & 4) ? "G" : "");
        worksheet_write_string(ws, r, 7, text, row);
        worksheet_write_string(ws, r, 8, apcTEXT_FMDTestResult[t.iResult], row);
        std::snprintf(text, sizeof text, "%.100s", t.acNotes);
        worksheet_write_string(ws, r, 9, text, row);
        // A blank cell is stored only because it has a format; libxlsxwriter drops blank cells
        // without one.
        worksheet_write_blank(ws, r, 10, row);
        r++;
    }

    lxw_worksheet *as = workbook_add_worksheet(wb, "A-Scan Data");
    worksheet_set_column(as, 0, 0, 20, nullptr);
    const char *rows[] = {"ID", "Test No", "Gain dB", "Gain Mode", "A-Scan Range", "Result"};
    for (int k = 0; k < 6; k++)
        worksheet_write_string(as, (lxw_row_t)k, 0, rows[k], columns);
    for (int k = 0; k < FMD_ASCAN_SAMPLES; k++) {
        std::snprintf(text, sizeof text, "ASCAN_%d", k);
        worksheet_write_string(as, (lxw_row_t)(6 + k), 0, text, columns);
    }
    // A fixed row number: it follows the last sample row, 6 + 639, only while FMD_ASCAN_SAMPLES is
    // 640, so the two must change together.
    worksheet_write_blank(as, 646, 0, columns);
    // Column 0 holds the labels, and c runs on across tests, one column per cycle. Excel's 16,384
    // columns leave room for 5,461 tests of three cycles.
    lxw_col_t c = 1;
    for (const FMDTestRecord &t : job.tests) {
        // Integer arithmetic drops the fraction: 508 * 13 / 10 gives 660. For inches 660 / 25.4 =
        // 25.98 is cut to 25, not rounded to 26.
        double range = (double)((t.uiMemberSize * 13u) / 10u);
        if (t.uiFlags & FMD_TEST_FLAG__INCH)
            range = (double)(long long)(range / 25.4);
        char rangeText[32];
        std::snprintf(rangeText, sizeof rangeText, "%1.0lf", range);
        for (int k = 0; k < t.iCyclesReceived; k++, c++) {
            const FMDCycleResult &cy = t.asCycles[k];
            worksheet_write_string(as, 0, c, t.acID, nullptr);
            std::snprintf(text, sizeof text, "%d", k + 1);
            worksheet_write_string(as, 1, c, text, nullptr);
            std::snprintf(text, sizeof text, "%u", (unsigned)(uint16_t)cy.iGain);
            worksheet_write_string(as, 2, c, text, nullptr);
            worksheet_write_string(as, 3, c, apcTEXT_GainMode[cy.iCycleNumber], nullptr);
            worksheet_write_string(as, 4, c, rangeText, nullptr);
            // A cycle that was not evaluated gets code 0 whatever its flooded bit says.
            int result = (cy.uiCycleStatus & CYCLE_STATUS__EVALUATED)
                             ? ((cy.uiCycleStatus & CYCLE_STATUS__FLOODED) ? 3 : 2)
                             : 0;
            worksheet_write_string(as, 5, c, apcTEXT_FMDTestResultShort[result], nullptr);
            // This loop writes most of the workbook's cells. Samples go in as text, not numbers,
            // so they pass through the library's shared string table, which needs at most 256
            // entries for them.
            for (int sample = 0; sample < FMD_ASCAN_SAMPLES; sample++) {
                std::snprintf(text, sizeof text, "%d", cy.aucAScan[sample]);
                worksheet_write_string(as, (lxw_row_t)(6 + sample), c, text, nullptr);
            }
        }
    }
    // The library assembles and writes the file here and frees the workbook with its sheets and
    // formats, so the call has to lie inside the timed part.
    workbook_close(wb);
}

// Gives every popup request the answer 0 and leaves the text buffer untouched, since nobody is
// there to press a button.
int AnswerNothing(const UIPopupRequest *, char *, size_t, void *)
{
    return 0;
}

// Sorts its own copy. Five runs give the third smallest; an even count would give the upper of the
// middle two. The vector must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the QApplication is built, so this must come first. A
    // platform already set by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ORVFMD_EXCEL_NO_LAUNCH", "1", 1);
    int tests = argc > 1 ? std::atoi(argv[1]) : 500;
    // atoi returns 0 for text that is no number, so such an argument falls back to 500 as well.
    if (tests < 1)
        tests = 500;
    QApplication app(argc, argv);
    PANELS_RegisterAll();
    UI_SetPopupResponder(AnswerNothing, nullptr);
    // Deletes the folder and the workbooks in it when main returns.
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();

    std::vector<double> report, bare;
    for (int run = 0; run < 5; run++) {
        // Built before the clock starts. Each run reports into its own path, while the bare file
        // is overwritten every time.
        ExcelReportJob *job = MakeJob(tests, folder + "/run" + std::to_string(run));
        double start = UTIL_Timer();
        REPORTEXCEL_CreateReport(job);
        report.push_back(UTIL_Timer() - start);

        start = UTIL_Timer();
        WriteBare(*job, folder + "/bare.xlsx");
        bare.push_back(UTIL_Timer() - start);
        // WriteBare still reads the job after the report is done, so it can go only now.
        delete job;
    }
    double value = Median(report), anchor = Median(bare);
    char figure[96];
    std::snprintf(figure, sizeof figure, "Excel survey workbook, %d tests x 3 cycles", tests);
    // The timer counts seconds, hence the factor 1000. The last argument is the verdict: 0.30 s
    // against 0.25 s is 1.2 times and passes 1.
    bench::Report(figure, value * 1000.0, "ms", "same cells, bare libxlsxwriter", anchor * 1000.0, "<= 1.5x",
                  value <= 1.5 * anchor ? 1 : 0);
    return 0;
}
