// The three report menu items in the running program, connected to the
// subsea unit simulator: Config > Report set-up (a custom logo chosen and
// previewed, OK), File > PDF survey report and Config > System test
// certificate, with pictures of the dialogs and the progress pop-up, and the
// two PDF files they write.
//
// Skipped unless $ORVFMD_SCREENSHOT_REPORTS names a folder for the pictures
// and files (scripts/screenshot-reports sets it and runs this under a
// virtual X display).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/SystemTest.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowReportDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ReportProgressPanel.h"
#include "reports/ReportSetupPanel.h"
#include "support/ReportSamples.h"
#include "support/SimProcess.h"

namespace {

const int kSimSerial = 1234;
const int kTimeoutMs = 120000;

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

void storePassedSystemTest()
{
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    SYSTEMTEST_ClearSystemTestResults();
    SystemTestResultsMessage m;
    memset(&m, 0, sizeof m);
    m.iSize = 740;
    m.iSerialNumber = kSimSerial;
    m.iResultCode = 3;
    m.iPotDiameter = 325;
    m.iGain = 24;
    m.iSignal = 80;
    m.iNoise = 3;
    m.iRingdown = 850;
    m.iAScanRange = 400;
    SystemTestRecord sample = reporttest::SampleSystemTest();
    memcpy(m.aucAScan, sample.aucAScan, sizeof m.aucAScan);
    SYSTEMTEST_AddSysTestResults(&m);
}

QWidget *window(const char *title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8(title))
            return w;
    return nullptr;
}

bool reportSlotFree()
{
    if (PROGRESSPANEL_ClaimReportJob() != 0)
        return false;
    PROGRESSPANEL_ReleaseReportJob();
    return true;
}

struct Driver {
    enum Step { CONNECT, WAIT_READY, SETUP, CHOOSE, SETUP_OK, PDF, WAIT_PDF, CERTIFICATE, WAIT_CERTIFICATE, DONE };
    Step step = CONNECT;
    QElapsedTimer clock;
    qint64 stepStarted = 0;
    int ticks = 0;
    std::string failure;
    std::vector<std::string> pictures;
    bool sawProgress = false;

    int menuBar() const
    {
        int bar = 0;
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
        return bar;
    }
    void next(Step s)
    {
        step = s;
        stepStarted = clock.elapsed();
        ticks = 0;
    }
    void fail(const std::string &why)
    {
        failure = why;
        step = DONE;
        giExitApp = 1;
    }
    void grab(QWidget *w, const char *name)
    {
        std::string path = gFolder + "/" + name + ".png";
        if (w && w->grab().save(QString::fromStdString(path), "PNG"))
            pictures.push_back(path);
        else
            fail(std::string("no picture of ") + name);
    }

    void tick()
    {
        if (step == DONE)
            return;
        if (clock.elapsed() > kTimeoutMs) {
            fail("time-out at step " + std::to_string(step));
            return;
        }
        ticks++;
        switch (step) {
        case CONNECT:
            if (ghMainPanel <= 0 || APPLOGIC_GetSystemState() != FMD_SYSTEM_STATE__WAITING_CONNECTION)
                return;
            UI_SimulateMenuItem(menuBar(), MENUBAR_CONNECT_AUTODETECT);
            next(WAIT_READY);
            break;
        case WAIT_READY:
            if (APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY) {
                // The survey the crew logged today.
                SurveyRecord header = reporttest::SampleSurvey();
                SURVEYS_Create(&header);
                std::snprintf(SURVEY_Get()->acFilename, sizeof SURVEY_Get()->acFilename, "%s", "North Jacket.osf");
                const int results[] = {FMD_RESULT__DRY, FMD_RESULT__FLOODED, FMD_RESULT__DRY,
                                       FMD_RESULT__PARTIALLY_FLOODED, FMD_RESULT__NOT_RUN};
                for (int i = 1; i <= 120; i++) {
                    FMDTestRecord t = reporttest::SampleTest(i, results[(i - 1) % 5], 1 + i % 3);
                    LIST_InsertItem(SURVEY_Get()->hTestList, &t, LIST_END);
                }
                next(SETUP);
            } else if (clock.elapsed() - stepStarted > 30000) {
                fail("not ready 30 s after the connect");
            }
            break;
        case SETUP:
            UI_SimulateMenuItem(menuBar(), MENUBAR_CONFIG_REPORT);
            next(CHOOSE);
            break;
        case CHOOSE:
            if (ticks < 5)
                return;
            grab(window("Report Setup"), "report-setup-default");
            gNextFile = reporttest::DefaultLogoPath();
            UI_SimulateClick(ReportSetup_GetPanelHandle(), REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO);
            next(SETUP_OK);
            break;
        case SETUP_OK:
            if (ticks < 5)
                return;
            grab(window("Report Setup"), "report-setup-custom");
            UI_SimulateClick(ReportSetup_GetPanelHandle(), REPORTSETUPPANEL_BUTTON_OK);
            next(PDF);
            break;
        case PDF:
            gNextFile = gFolder + "/survey-report.pdf";
            UI_SimulateMenuItem(menuBar(), MENUBAR_FILE_REPORT_PDF);
            next(WAIT_PDF);
            break;
        case WAIT_PDF:
            if (!sawProgress && PROGRESSPANEL_GetPanel() > 0 && window("DocWeave")) {
                sawProgress = true;
                grab(window("DocWeave"), "progress");
            }
            if (ticks > 5 && reportSlotFree())
                next(CERTIFICATE);
            break;
        case CERTIFICATE:
            gNextFile = gFolder + "/certificate.pdf";
            UI_SimulateMenuItem(menuBar(), MENUBAR_CONFIG_CERTIFICATE);
            next(WAIT_CERTIFICATE);
            break;
        case WAIT_CERTIFICATE:
            if (ticks > 5 && reportSlotFree()) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral(MAIN_APP_SHORT_NAME)))
                        grab(w, "mainwindow");
                step = DONE;
                giExitApp = 1;
            }
            break;
        case DONE:
            break;
        }
    }
};

} // namespace

TEST(ReportScreenshot, TheReportMenuItemsInTheRunningProgram)
{
    const char *folder = getenv("ORVFMD_SCREENSHOT_REPORTS");
    if (!folder || !*folder)
        GTEST_SKIP() << "ORVFMD_SCREENSHOT_REPORTS names no folder";
    gFolder = folder;

    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--calibrated", "--serial", std::to_string(kSimSerial)})) << sim.error();
    storePassedSystemTest();
    UI_SetPopupResponder(answerPopup, nullptr);

    Driver driver;
    driver.clock.start();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&driver]() { driver.tick(); });
    timer.start(20);

    char program[] = "orvfmd";
    char *argv[] = {program, nullptr};
    MAIN_ParseCommandLine(1, argv);
    PANELS_RegisterAll();
    EXPECT_EQ(0, MAIN_Run());
    timer.stop();
    UI_SetPopupResponder(nullptr, nullptr);

    for (const std::string &p : gPopups)
        std::printf("pop-up %s\n", p.c_str());
    ASSERT_EQ("", driver.failure);
    for (const std::string &p : driver.pictures)
        std::printf("picture %s\n", p.c_str());
    EXPECT_TRUE(driver.sawProgress);
    EXPECT_GT(reporttest::PdfPages(gFolder + "/survey-report.pdf"), 3);
    EXPECT_EQ(reporttest::PdfPages(gFolder + "/certificate.pdf"), 1);
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 1);
}
