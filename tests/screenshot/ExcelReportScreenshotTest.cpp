// File > Excel survey report in the running program: three FMD tests against
// the subsea unit simulator are logged into the survey, the menu item starts
// the report job, a picture of the screen is taken while its progress pop-up
// is up (the job is held at its second test row for it), and the workbook it
// writes into the documents folder is copied out.
//
// Runs only when $ORVFMD_SCREENSHOT_EXCEL names a folder for the results
// (scripts/screenshot-excel sets it and runs this under a virtual X display):
// screen.png, progress.png and the workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/FolderKit.h"
#include "operation/MainWindow.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "platform/excelreport/ExcelReport.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ReportProgressPanel.h"
#include "support/PopupRecorder.h"
#include "support/ProgramRoad.h"
#include "support/ReportSamples.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/XlsxReader.h"
#include "surveys/Surveys.h"
#include "ScreenshotSupport.h"

namespace {

const int kMenuAutoDetect = 21;
const int kTests = 3;

// Holds the job at the second test row until the picture is taken.
std::atomic<int> gHeld{0};
std::atomic<int> gRelease{0};
void holdAtSecondRow(int, const char *cellRef, const char *, void *)
{
    if (std::string(cellRef) == "J22" && gHeld.exchange(1) == 0) {
        QElapsedTimer wait;
        wait.start();
        while (!gRelease && wait.elapsed() < 60000)
            QThread::msleep(5);
    }
}

struct Driver {
    enum Step { CONNECT, WAIT_READY, START, WAIT_RESULT, REPORT, WAIT_HELD, SETTLE, WAIT_JOB, DONE };
    Step step = CONNECT;
    QElapsedTimer clock;
    qint64 stepStarted = 0;
    int tests = 0, ticks = 0;
    std::string folder, failure;

    void next(Step s)
    {
        step = s;
        stepStarted = clock.elapsed();
        ticks = 0;
    }
    void fail(const std::string &why)
    {
        failure = why;
        gRelease = 1;
        step = DONE;
        giExitApp = 1;
    }
    void tick()
    {
        if (step == DONE)
            return;
        if (clock.elapsed() - stepStarted > 60000) {
            fail("step " + std::to_string(step) + " timed out; state " + std::to_string(APPLOGIC_GetSystemState()) +
                 "; held " + std::to_string(gHeld.load()) + "; tests in the survey " +
                 std::to_string(SURVEYS_NumberOfTestResults()));
            return;
        }
        switch (step) {
        case CONNECT:
            if (ghMainPanel > 0 && APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__WAITING_CONNECTION) {
                UI_SimulateMenuItem(support::MainMenuBar(), kMenuAutoDetect);
                next(WAIT_READY);
            }
            break;
        case WAIT_READY:
            if (APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
                (gAppStatus.uiFlags & APP_FLAG__STATUS_SEEN))
                next(START);
            break;
        case START:
            // The unit takes a moment after a test before it takes the next.
            if (++ticks < 10 || RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__BUSY) ||
                !support::LinkTakesACommand())
                return;
            screenshot::startFMDTest(457 + 100 * tests);
            next(WAIT_RESULT);
            break;
        case WAIT_RESULT:
            if (APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
                (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE)) {
                // Logged already when Auto Log is on; else as the operator logs it.
                if (!(FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED) && SURVEYS_LogCurrentTestIntoSurvey(0) != 0) {
                    fail("the test was not logged");
                    return;
                }
                next(++tests < kTests ? START : REPORT);
            }
            break;
        case REPORT:
            if (++ticks < 10) // let the grid show the logged tests
                return;
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_FILE_REPORT_EXCEL);
            next(WAIT_HELD);
            break;
        case WAIT_HELD:
            if (gHeld && screenshot::windowNamed("Report"))
                next(SETTLE);
            break;
        case SETTLE:
            if (++ticks < 25)
                return;
            if (QWidget *popup = screenshot::windowNamed("Report"))
                popup->grab().save(QString::fromStdString(folder + "/progress.png"), "PNG");
            if (QScreen *screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(QString::fromStdString(folder + "/screen.png"), "PNG");
            gRelease = 1;
            next(WAIT_JOB);
            break;
        case WAIT_JOB:
            if (reporttest::ReportSlotFree()) {
                step = DONE;
                giExitApp = 1;
            }
            break;
        case DONE:
            break;
        }
    }
};

TEST(ExcelReportScreenshot, FileExcelSurveyReportFromTheRunningProgram)
{
    const char *target = getenv("ORVFMD_SCREENSHOT_EXCEL");
    if (!target || !*target)
        GTEST_SKIP() << "set ORVFMD_SCREENSHOT_EXCEL to a folder (scripts/screenshot-excel)";
    QDir().mkpath(QString::fromUtf8(target));
    setenv("ORVFMD_EXCEL_NO_LAUNCH", "1", 1);

    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--calibrated"})) << sim.error();
    support::PopupRecorder popups;
    EXCELRPT_SetCellObserver(holdAtSecondRow, nullptr);

    Driver driver;
    driver.folder = target;
    driver.clock.start();
    EXPECT_EQ(0, screenshot::runProgramTicking([&driver]() { driver.tick(); }, {"demo"}));
    EXCELRPT_SetCellObserver(nullptr, nullptr);
    unsetenv("ORVFMD_EXCEL_NO_LAUNCH");

    for (const support::RecordedPopup &p : popups.all())
        std::printf("pop-up %s: %s\n", p.title.c_str(), p.message.c_str());
    ASSERT_EQ("", driver.failure);

    char documents[FOLDERKIT_PATH_SIZE];
    ASSERT_EQ(FOLDERKIT_GetMyDocumentsPath(documents), 0);
    QDir docs(QString::fromUtf8(documents));
    QStringList books = docs.entryList(QStringList() << QStringLiteral("*.xlsx"), QDir::Files);
    ASSERT_EQ(books.size(), 1) << documents;
    std::string copy = std::string(target) + "/" + books[0].toStdString();
    QFile::remove(QString::fromStdString(copy));
    ASSERT_TRUE(QFile::copy(docs.filePath(books[0]), QString::fromStdString(copy)));
    support::XlsxBook book = support::readXlsx(copy);
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].text("B13"), std::to_string(kTests));
    EXPECT_EQ(book.sheets[1].name, "A-Scan Data");
    EXPECT_GE(book.sheets[1].maxColumn, 1 + kTests);
    std::printf("workbook %s: sheets \"%s\", \"%s\"; %d test rows; %d A-scan columns\n", copy.c_str(),
                book.sheets[0].name.c_str(), book.sheets[1].name.c_str(), book.sheets[0].maxRow - 20,
                book.sheets[1].maxColumn - 1);
}

} // namespace
