// The PDF survey report of a 500-test survey with three received cycles per
// test (1,500 A-scan graphs), as the File menu's job makes it: file dialog
// answered, progress pop-up, every call through the bridge, layout in two
// passes and the atomic write. The anchor, in the same run: painting the
// same texts and graphs straight onto a QPdfWriter in one pass, without
// measuring, pagination rules or a logo, written to a file beside it.
// Goal: within 2x of the anchor, and under 5 s.
#include "BenchReport.h"

#include "operation/FMDTest.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportPDF.h"
#include "surveys/Surveys.h"

#include <QApplication>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kTests = 500;
constexpr int kCycles = 3;
// The report and the direct painting both run this many times and the fastest time of either is
// kept, which damps the load of a shared machine.
constexpr int kRuns = 3;

// Builds the survey from the row index alone, so both contestants draw the same data and a later
// run of the program repeats it.
std::vector<FMDTestRecord> MakeTests()
{
    std::vector<FMDTestRecord> tests((size_t)kTests);
    for (int i = 0; i < kTests; i++) {
        FMDTestRecord &t = tests[(size_t)i];
        std::memset(&t, 0, sizeof t);
        t.iSize = FMD_TEST_RECORD_SIZE;
        t.iVersion = FMD_TEST_RECORD_VERSION;
        // Results cycle through 2 to 5. Only result 3 gets a flooded position, half the member
        // size: row 1 has size 550 and position 275.
        t.iResult = 2 + i % 4;
        t.uiMemberSize = 500 + (uint32_t)(i % 10) * 50;
        t.uiFloodedPosition = t.iResult == 3 ? t.uiMemberSize / 2 : 0;
        FMDTEST_BrokenDownLocalTime((time_t)(1551621909 + 60 * i), &t.sLocalTime);
        // The system test time trails the test time by 3600 s, and both move on by 60 s per row.
        t.uiSystemTestTime = (uint32_t)(1551618309 + 60 * i);
        std::snprintf(t.acLocation, sizeof t.acLocation, "Leg A%d", i / 10 + 1);
        std::snprintf(t.acID, sizeof t.acID, "T%d", i + 1);
        std::snprintf(t.acPosition, sizeof t.acPosition, "Node %d upper", i + 1);
        std::snprintf(t.acNotes, sizeof t.acNotes, "Marine growth removed at point %d before the test", i + 1);
        t.iSurfaceCondition = 1 + i % 4;
        t.uiSurfacePreparation = (uint16_t)(i % 8);
        t.iMemberType = i % 5;
        t.iCyclesReceived = kCycles;
        for (int c = 0; c < kCycles; c++) {
            FMDCycleResult &y = t.asCycles[c];
            y.iSize = FMD_CYCLE_RESULT_SIZE;
            y.iCycleNumber = (int16_t)c;
            y.iGain = (int16_t)(34 + 6 * c);
            for (int k = 0; k < FMD_ASCAN_SAMPLES; k++) {
                // The echo is a bell curve that moves 40 samples per cycle: its peak lies at
                // sample 300, 340 and 380 for cycles 0, 1 and 2.
                double d = (k - 300 - 40 * c) / 6.0;
                // A ripple between 4 and 12, a decaying burst over the first 40 samples and the
                // echo add up to the trace. The sum stays at 4 or above, so only the upper end is
                // limited before the cast to a byte.
                double v = 8 + 4 * std::sin(k * 0.9) + (k < 40 ? 200 * std::exp(-k / 12.0) : 0) +
                           140 * std::exp(-d * d);
                y.aucAScan[k] = (uint8_t)std::min(255.0, v);
            }
        }
    }
    return tests;
}

// Path of the report file. main sets it before the first job; Answer hands it to the file dialog
// and Report checks that the file exists.
std::string gTarget;
// Stands in for the operator: a file dialog receives gTarget, and another kind of pop-up is logged
// to stderr. Both are answered as selected, so the job goes on without a user.
int Answer(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *)
{
    if (request->kind == UI_POPUP_FILE_SELECT)
        std::snprintf(textOut, textOutSize, "%s", gTarget.c_str());
    else
        std::fprintf(stderr, "pop-up: %s: %s\n", request->title, request->message);
    return UI_POPUP_SELECTED;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The whole job, as from the menu but on this thread.
double Report(const std::vector<FMDTestRecord> &tests, const std::string &logo)
{
    ReportPDFJob *job = new ReportPDFJob();
    std::memset(&job->survey, 0, sizeof job->survey);
    std::snprintf(job->survey.acFilename, sizeof job->survey.acFilename, "%s", "Bench Jacket.osf");
    std::snprintf(job->survey.acTitle, sizeof job->survey.acTitle, "%s", "Bench Jacket Survey");
    job->tests = tests;
    SURVEYS_SummariseTests(tests, 12345, &job->summary);
    std::snprintf(job->acLogoPath, sizeof job->acLogoPath, "%s", logo.c_str());
    // The clock starts after the copy of the tests and the summary, so only the job itself is
    // timed.
    auto start = std::chrono::steady_clock::now();
    int result = REPORTPDF_GenerateReportThread(job);
    double s = Seconds(start);
    // A failed job ends the program here, before its time could count as a best run and reach a
    // BENCH line.
    if (result != 0 || !fs::exists(gTarget)) {
        std::fprintf(stderr, "the report failed (%d)\n", result);
        std::exit(1);
    }
    return s;
}

// The same rows and graphs painted in one pass, no measuring.
double Direct(const std::vector<FMDTestRecord> &tests, const std::string &path)
{
    // Started before the writer exists, so opening the file counts as part of the anchor.
    auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Millimetres to device units at the 600 dpi set above: 25.4 mm gives 600. With zero page
    // margins, positions count from the paper's edge.
    auto mm = [](double v) { return v * 600.0 / 25.4; };
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPointSizeF(9);
    p.setFont(font);
    // Column widths in mm, matched by index with cells below. They add up to 180, which after the
    // 15 mm left margin ends at 195 of A4's 210 mm.
    const double widths[] = {8, 16, 20, 14, 15, 19, 20, 21, 28, 19};
    double y = mm(31);
    // Call before drawing a block, with its height; the caller moves y on afterwards. The usable
    // 247 mm hold 20 table rows of 12 mm or 4 graphs of 55 mm.
    auto page = [&](double need) {
        if (y + need > mm(278)) {
            writer.newPage();
            y = mm(31);
        }
    };
    for (size_t i = 0; i < tests.size(); i++) {
        const FMDTestRecord &t = tests[i];
        char size[32], sys[32];
        char when[80];
        // The month counts from 0 and the year from 1900, so a stored year of 119 prints as 19.
        std::snprintf(when, sizeof when, "%02d:%02d:%02d %02d/%02d/%02d", t.sLocalTime.iHour, t.sLocalTime.iMin,
                      t.sLocalTime.iSec, t.sLocalTime.iMDay, t.sLocalTime.iMon + 1, t.sLocalTime.iYear - 100);
        std::snprintf(size, sizeof size, "%u mm", t.uiMemberSize);
        std::snprintf(sys, sizeof sys, "%u", t.uiSystemTestTime);
        const QString cells[] = {QString::number((int)i + 1), when, t.acLocation, t.acID, size, t.acPosition,
                                 QStringLiteral("Light Hammering"), QStringLiteral("Dry"), t.acNotes, sys};
        page(mm(12));
        double x = mm(15);
        for (int c = 0; c < 10; c++) {
            p.drawText(QRectF(x + mm(0.8), y + mm(1), mm(widths[c] - 1.6), mm(11)), Qt::TextWordWrap, cells[c]);
            x += mm(widths[c]);
        }
        y += mm(12);
    }
    // The graphs begin on a fresh page. y is reset by hand because page() does so only when a
    // block does not fit.
    writer.newPage();
    y = mm(31);
    // The report's pens: a pen one device dot wide is far slower to write.
    QPen grid(Qt::gray);
    grid.setWidthF(mm(0.15));
    grid.setStyle(Qt::DotLine);
    QPen line(Qt::darkBlue);
    line.setWidthF(mm(0.25));
    line.setJoinStyle(Qt::RoundJoin);
    for (const FMDTestRecord &t : tests) {
        for (int c = 0; c < t.iCyclesReceived; c++) {
            page(mm(55));
            QRectF plot(mm(29), y + mm(6), mm(164), mm(38));
            p.drawText(QPointF(mm(15), y + mm(4)), QStringLiteral("Test %1; Gain %2 dB").arg(c + 1).arg(t.asCycles[c].iGain));
            p.setPen(grid);
            // Nine inner lines only; the outer edges come from the rectangle drawn after the
            // trace.
            for (int g = 1; g < 10; g++)
                p.drawLine(QPointF(plot.left() + plot.width() * g / 10, plot.top()),
                           QPointF(plot.left() + plot.width() * g / 10, plot.bottom()));
            for (int g = 0; g <= 10; g++)
                p.drawText(QPointF(plot.left() + plot.width() * g / 10, plot.bottom() + mm(4)), QString::number(g * 100));
            p.setPen(line);
            // Device y grows downwards, so the height is taken off the bottom edge: 0 lies on it,
            // 255 touches the top, and 51 stands 7.6 mm up in the 38 mm plot.
            QPolygonF trace;
            for (int k = 0; k < FMD_ASCAN_SAMPLES; k++)
                trace << QPointF(plot.left() + plot.width() * k / 640.0,
                                 plot.bottom() - plot.height() * t.asCycles[c].aucAScan[k] / 255.0);
            p.drawPolyline(trace);
            p.drawRect(plot);
            y += mm(55);
        }
    }
    // Ending the painter completes the PDF, so it has to come before the clock is read.
    p.end();
    return Seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the default must be set
    // first. A value from the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    PANELS_RegisterAll();
    // The process id keeps runs at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("orvfmd-bench-report-pdf-" + std::to_string(getpid()));
    fs::create_directories(folder);
    gTarget = (folder / "report.pdf").string();
    UI_SetPopupResponder(Answer, nullptr);
    char dir[UTIL_MAX_PATHNAME_LEN] = "";
    UTIL_GetProjectDir(dir, sizeof dir);
    std::string logo = std::string(dir) + "/Orvane Logo.jpg";

    std::vector<FMDTestRecord> tests = MakeTests();
    double report = 1e9, direct = 1e9;
    // Report and anchor alternate, so a slow spell of the machine tends to hit both.
    for (int run = 0; run < kRuns; run++) {
        report = std::min(report, Report(tests, logo));
        direct = std::min(direct, Direct(tests, (folder / "direct.pdf").string()));
    }
    std::printf("report %.0f KB, direct %.0f KB\n", fs::file_size(gTarget) / 1024.0,
                fs::file_size(folder / "direct.pdf") / 1024.0);
    // The goal needs both limits: 4.0 s against 2.5 s is 1.60x and met, while 5.2 s against 3.0 s
    // is 1.73x but not met.
    bench::Report("PDF survey report, 500 tests x 3 cycles (s, best of 3)", report, "s",
                  "the same texts and graphs painted straight onto a QPdfWriter", direct, "<= 2x and < 5 s",
                  report <= 2.0 * direct && report < 5.0);
    // With an error code, a failed clean-up does not throw. The exit status is 0 even when the
    // goal is missed; the verdict stands only in the BENCH line.
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
