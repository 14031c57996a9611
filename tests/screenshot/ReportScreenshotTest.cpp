// The three report menu items in the running program, connected to the
// subsea unit simulator: Config > Report set-up (a custom logo chosen and
// previewed, OK), File > PDF survey report and Config > System test
// certificate, with pictures of the dialogs and the progress pop-up, and the
// two PDF files they write. Then both reports once more with a custom logo
// that was deleted: the message that follows each report is pictured, and
// the report's first page and its first page that continues a group of
// A-scans are rendered. Run from a program folder without the default logo,
// the reports come out without a logo at all.
//
// Skipped unless $ORVFMD_SCREENSHOT_REPORTS names a folder for the pictures
// and files (scripts/screenshot-reports sets it and runs this under a
// virtual X display).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include <stdlib.h>
#include <string.h>

#include <iterator>
#include <string>
#include <vector>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/SystemTest.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowReportDialogs.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ReportProgressPanel.h"
#include "reports/ReportSetupPanel.h"
#include "support/ReportSamples.h"
#include "support/ProgramRoad.h"
#include "support/SimProcess.h"
#include "ScreenshotSupport.h"

namespace {

const int kSimSerial = 1234;
const int kStepTimeoutMs = 120000; // a step writes a report of 120 tests

std::string gFolder;
std::string gNextFile; // what the next file dialog answers
std::vector<std::string> gPopups;

int answerPopup(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *)
{
    gPopups.push_back(std::string(request->title ? request->title : "") + ": " +
                      (request->message ? request->message : ""));
    if (request->kind == UI_POPUP_FILE_SELECT) {
        std::snprintf(textOut, textOutSize, "%s", gNextFile.c_str());
        return UI_POPUP_SELECTED;
    }
    if (textOut && textOutSize)
        textOut[0] = '\0';
    return request->kind == UI_POPUP_GENERIC ? 1 : 0;
}

// The certificate's system test: a shorter ringdown and the sample A-scan.
void storePassedSystemTest()
{
    SystemTestResultsMessage m = screenshot::passedSystemTest(kSimSerial);
    m.iRingdown = 850;
    SystemTestRecord sample = reporttest::SampleSystemTest();
    memcpy(m.aucAScan, sample.aucAScan, sizeof m.aucAScan);
    support::StoreSystemTest(m);
}

// The survey the crew logged today, open in the program: its tests in turn
// dry, flooded, dry, partially flooded and not run.
void openSampleSurvey(int tests)
{
    SurveyRecord header = reporttest::SampleSurvey();
    SURVEYS_Create(&header);
    std::snprintf(SURVEY_Get()->acFilename, sizeof SURVEY_Get()->acFilename, "%s", "North Jacket.osf");
    const int results[] = {FMD_RESULT__DRY, FMD_RESULT__FLOODED, FMD_RESULT__DRY, FMD_RESULT__PARTIALLY_FLOODED,
                           FMD_RESULT__NOT_RUN};
    for (int i = 1; i <= tests; i++) {
        FMDTestRecord t = reporttest::SampleTest(i, results[(i - 1) % 5], 1 + i % 3);
        LIST_InsertItem(SURVEY_Get()->hTestList, &t, LIST_END);
    }
}

using screenshot::windowNamed;

// Each road runs against the simulator's unit, with the certificate's
// system test stored and every pop-up answered.
class ReportScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *folder = getenv("ORVFMD_SCREENSHOT_REPORTS");
        if (!folder || !*folder)
            GTEST_SKIP() << "ORVFMD_SCREENSHOT_REPORTS names no folder";
        gFolder = folder;
        ASSERT_TRUE(sim.start({"--calibrated", "--serial", std::to_string(kSimSerial)})) << sim.error();
        storePassedSystemTest();
        gPopups.clear();
    }
    // Runs driver's road and prints what the pop-ups said.
    void run(screenshot::StepDriver &driver)
    {
        driver.folder = gFolder;
        driver.stepTimeoutMs = kStepTimeoutMs;
        UI_SetPopupResponder(answerPopup, nullptr);
        EXPECT_EQ(0, driver.run());
        UI_SetPopupResponder(nullptr, nullptr);
        for (const std::string &p : gPopups)
            std::printf("pop-up %s\n", p.c_str());
    }

    support::SimProcess sim;
};

struct Driver : screenshot::StepDriver {
    enum Step { SETUP = FIRST_OWN_STEP, CHOOSE, SETUP_OK, PDF, WAIT_PDF, CERTIFICATE, WAIT_CERTIFICATE };
    bool sawProgress = false;

    void ready() override
    {
        openSampleSurvey(120);
        next(SETUP);
    }
    void ownStep() override
    {
        switch (step) {
        case SETUP:
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_CONFIG_REPORT);
            next(CHOOSE);
            break;
        case CHOOSE:
            if (ticks < 5)
                return;
            grab(windowNamed("Report Setup"), "report-setup-default");
            gNextFile = reporttest::DefaultLogoPath();
            UI_SimulateClick(ReportSetup_GetPanelHandle(), REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO);
            next(SETUP_OK);
            break;
        case SETUP_OK:
            if (ticks < 5)
                return;
            grab(windowNamed("Report Setup"), "report-setup-custom");
            UI_SimulateClick(ReportSetup_GetPanelHandle(), REPORTSETUPPANEL_BUTTON_OK);
            next(PDF);
            break;
        case PDF:
            gNextFile = gFolder + "/survey-report.pdf";
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_FILE_REPORT_PDF);
            next(WAIT_PDF);
            break;
        case WAIT_PDF:
            if (!sawProgress && PROGRESSPANEL_GetPanel() > 0 && windowNamed("DocWeave")) {
                sawProgress = true;
                grab(windowNamed("DocWeave"), "progress");
            }
            if (ticks > 5 && reporttest::ReportSlotFree())
                next(CERTIFICATE);
            break;
        case CERTIFICATE:
            gNextFile = gFolder + "/certificate.pdf";
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_CONFIG_CERTIFICATE);
            next(WAIT_CERTIFICATE);
            break;
        case WAIT_CERTIFICATE:
            if (ticks > 5 && reporttest::ReportSlotFree()) {
                if (QWidget *w = screenshot::windowTitled(MAIN_APP_SHORT_NAME))
                    grab(w, "mainwindow");
                finish();
            }
            break;
        }
    }
};

} // namespace

TEST_F(ReportScreenshot, TheReportMenuItemsInTheRunningProgram)
{
    Driver driver;
    run(driver);

    ASSERT_EQ("", driver.failure);
    for (const std::string &p : driver.pictures)
        std::printf("picture %s\n", p.c_str());
    EXPECT_TRUE(driver.sawProgress);
    EXPECT_GT(reporttest::PdfPages(gFolder + "/survey-report.pdf"), 3);
    EXPECT_EQ(reporttest::PdfPages(gFolder + "/certificate.pdf"), 1);
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 1);
}

namespace {

// The two reports with a custom logo that no longer exists, one after the
// other: each from its menu item, its file chosen, then the message after
// it. That is a real message box (the responder is taken away once the
// file is chosen): pictured, then closed.
struct MissingLogoReport {
    const char *file;
    int menuItem;
    const char *messageTitle, *picture;
};
const MissingLogoReport kMissingLogoReports[] = {
    {"survey-report-missing-logo.pdf", MENUBAR_FILE_REPORT_PDF, "Create PDF Report", "logo-warning-pdf"},
    {"certificate-missing-logo.pdf", MENUBAR_CONFIG_CERTIFICATE, "Create System Test Report",
     "logo-warning-certificate"},
};

struct MissingLogoDriver : screenshot::StepDriver {
    enum Step { REPORT = FIRST_OWN_STEP, PROGRESS, WARNING, WAIT_END };
    size_t report = 0; // of kMissingLogoReports
    std::vector<std::string> warnings;

    void fail(const std::string &why) override
    {
        UI_SetPopupResponder(answerPopup, nullptr);
        StepDriver::fail(why);
    }
    // The message box titled title, once it has been up a few ticks:
    // pictured and closed. True when done.
    bool takeWarning(const char *title, const char *name)
    {
        QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->windowTitle() != QString::fromUtf8(title)) {
            ticks = 0;
            return false;
        }
        if (ticks < 5)
            return false;
        grab(box, name);
        warnings.push_back(box->text().toStdString());
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        UI_SetPopupResponder(answerPopup, nullptr);
        return true;
    }

    void ready() override
    {
        openSampleSurvey(40);
        // The custom logo chosen once, its copy deleted since.
        gAppSettings.Report.iUseCustomLogo = 1;
        std::snprintf(gAppSettings.Report.acLogoFilename, sizeof gAppSettings.Report.acLogoFilename, "%s",
                      "deleted-logo.jpg");
        next(REPORT);
    }
    void ownStep() override
    {
        switch (step) {
        case REPORT: {
            if (!reporttest::ReportSlotFree())
                return;
            const MissingLogoReport &r = kMissingLogoReports[report];
            gNextFile = gFolder + "/" + r.file;
            UI_SimulateMenuItem(support::MainMenuBar(), r.menuItem);
            next(PROGRESS);
            break;
        }
        case PROGRESS:
            if (PROGRESSPANEL_GetPanel() > 0) {
                UI_SetPopupResponder(nullptr, nullptr);
                next(WARNING);
            }
            break;
        case WARNING:
            if (takeWarning(kMissingLogoReports[report].messageTitle, kMissingLogoReports[report].picture))
                next(++report < std::size(kMissingLogoReports) ? REPORT : WAIT_END);
            break;
        case WAIT_END:
            if (ticks > 5 && reporttest::ReportSlotFree())
                finish();
            break;
        }
    }
};

// Renders one page of a PDF as name.png beside it; true when it was written.
bool renderPage(const std::string &pdf, int page, const std::string &name)
{
    int status = -1;
    reporttest::Run("pdftoppm -png -r 70 -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) +
                        " " + reporttest::Quote(pdf) + " " + reporttest::Quote(gFolder + "/" + name),
                    &status);
    return status == 0;
}

} // namespace

TEST_F(ReportScreenshot, AReportWithAMissingLogoIsWrittenAndTheOperatorTold)
{
    MissingLogoDriver driver;
    run(driver);

    for (const std::string &w : driver.warnings)
        std::printf("warning %s\n", w.c_str());
    ASSERT_EQ("", driver.failure);
    for (const std::string &p : driver.pictures)
        std::printf("picture %s\n", p.c_str());
    ASSERT_EQ(driver.warnings.size(), 2u);
    for (const std::string &w : driver.warnings)
        EXPECT_NE(w.find("deleted-logo.jpg"), std::string::npos) << w;

    std::string report = gFolder + "/survey-report-missing-logo.pdf";
    std::string certificate = gFolder + "/certificate-missing-logo.pdf";
    int pages = reporttest::PdfPages(report);
    ASSERT_GT(pages, 3);
    EXPECT_EQ(reporttest::PdfPages(certificate), 1);
    EXPECT_TRUE(renderPage(report, 1, "survey-report-missing-logo-page1"));
    int continued = 0;
    for (int page = 1; page <= pages && !continued; page++)
        if (reporttest::PdfText(report, page).find("(continued)") != std::string::npos)
            continued = page;
    ASSERT_GT(continued, 0) << "no A-scan group runs over a page";
    std::printf("first page that continues a group: %d of %d\n", continued, pages);
    EXPECT_TRUE(renderPage(report, continued, "survey-report-continued-page"));
    EXPECT_TRUE(renderPage(certificate, 1, "certificate-missing-logo"));
}
