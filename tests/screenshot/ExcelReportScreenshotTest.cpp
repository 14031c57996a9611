// File > Excel survey report in the running program: three FMD tests against
// the subsea unit simulator are logged into the survey, the menu item starts
// the report job, a picture of the screen is taken while its progress pop-up
// is up (the job is held at its second test row for it), and the workbook it
// writes into the documents folder is copied out.
//
// Runs only when $ORVFMD_SCREENSHOT_EXCEL names a folder for the results
// (scripts/screenshot-excel sets it and runs this under a virtual X display):
// screen.png, progress.png and the workbook.
//
// Then a survey file of the older program, its texts in Windows-1252 and a
// Title longer than a sheet name, opened with File > Open and reported: the
// message shown once the workbook is written is pictured (older-title.png)
// and the workbook copied out beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/SurveyFileImages.h"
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

// The one workbook in the documents folder whose name matches pattern,
// moved into folder (its path there in *copy) and read back: two sheets.
void takeWorkbook(const std::string &folder, const char *pattern, std::string *copy, support::XlsxBook *book)
{
    char documents[FOLDERKIT_PATH_SIZE];
    ASSERT_EQ(FOLDERKIT_GetMyDocumentsPath(documents), 0);
    QDir docs(QString::fromUtf8(documents));
    QStringList books = docs.entryList(QStringList() << QString::fromUtf8(pattern), QDir::Files);
    ASSERT_EQ(books.size(), 1) << documents;
    *copy = folder + "/" + books[0].toStdString();
    QFile::remove(QString::fromStdString(*copy));
    ASSERT_TRUE(QFile::copy(docs.filePath(books[0]), QString::fromStdString(*copy)));
    docs.remove(books[0]);
    *book = support::readXlsx(*copy);
    ASSERT_TRUE(book->ok) << book->error;
    ASSERT_EQ(book->sheets.size(), 2u);
}

// Each road runs in demo mode against the simulator's unit; the results go
// to $ORVFMD_SCREENSHOT_EXCEL.
class ExcelReportScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *folder = getenv("ORVFMD_SCREENSHOT_EXCEL");
        if (!folder || !*folder)
            GTEST_SKIP() << "set ORVFMD_SCREENSHOT_EXCEL to a folder (scripts/screenshot-excel)";
        target = folder;
        QDir().mkpath(QString::fromStdString(target));
        ASSERT_TRUE(sim.start({"--calibrated"})) << sim.error();
    }
    int run(screenshot::StepDriver &driver)
    {
        driver.folder = target;
        return driver.run({"demo"});
    }

    std::string target;
    support::SimProcess sim;
};

struct Driver : screenshot::StepDriver {
    enum Step { START = FIRST_OWN_STEP, WAIT_RESULT, REPORT, WAIT_HELD, SETTLE, WAIT_JOB };
    int tests = 0;

    void fail(const std::string &why) override
    {
        gRelease = 1;
        StepDriver::fail(why);
    }
    std::string stuckDetail() const override
    {
        return "; held " + std::to_string(gHeld.load()) + "; tests in the survey " +
               std::to_string(SURVEYS_NumberOfTestResults());
    }
    void ownStep() override
    {
        switch (step) {
        case START:
            // The unit takes a moment after a test before it takes the next.
            if (ticks < 10 || RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__BUSY) ||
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
            if (ticks < 10) // let the grid show the logged tests
                return;
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_FILE_REPORT_EXCEL);
            next(WAIT_HELD);
            break;
        case WAIT_HELD:
            if (gHeld && screenshot::windowNamed("Report"))
                next(SETTLE);
            break;
        case SETTLE:
            if (ticks < 25)
                return;
            screenshot::savePicture(screenshot::windowNamed("Report"), folder + "/progress.png");
            screenshot::saveScreen(folder + "/screen.png");
            gRelease = 1;
            next(WAIT_JOB);
            break;
        case WAIT_JOB:
            if (reporttest::ReportSlotFree())
                finish();
            break;
        }
    }
};

TEST_F(ExcelReportScreenshot, FileExcelSurveyReportFromTheRunningProgram)
{
    setenv("ORVFMD_EXCEL_NO_LAUNCH", "1", 1);
    support::PopupRecorder popups;
    EXCELRPT_SetCellObserver(holdAtSecondRow, nullptr);

    Driver driver;
    EXPECT_EQ(0, run(driver));
    EXCELRPT_SetCellObserver(nullptr, nullptr);
    unsetenv("ORVFMD_EXCEL_NO_LAUNCH");

    for (const support::RecordedPopup &p : popups.all())
        std::printf("pop-up %s: %s\n", p.title.c_str(), p.message.c_str());
    ASSERT_EQ("", driver.failure);

    std::string copy;
    support::XlsxBook book;
    ASSERT_NO_FATAL_FAILURE(takeWorkbook(target, "*.xlsx", &copy, &book));
    EXPECT_EQ(book.sheets[0].text("B13"), std::to_string(kTests));
    EXPECT_EQ(book.sheets[1].name, "A-Scan Data");
    EXPECT_GE(book.sheets[1].maxColumn, 1 + kTests);
    std::printf("workbook %s: sheets \"%s\", \"%s\"; %d test rows; %d A-scan columns\n", copy.c_str(),
                book.sheets[0].name.c_str(), book.sheets[1].name.c_str(), book.sheets[0].maxRow - 20,
                book.sheets[1].maxColumn - 1);
}

// The Title of the older program's survey: 49 bytes of Windows-1252.
const char kOlderTitle[] = "Platform \x96 Jacket B \xb0 North \xa3 Sea Leg Survey 2027";

// A survey file as the older program wrote it: Windows-1252 texts.
std::vector<uint8_t> olderSurveyFile()
{
    surveyfile::Header h = surveyfile::SampleHeader();
    h.fileName = "older survey.osf";
    h.title = kOlderTitle;
    h.location = "North Sea \x96 Block 7";
    h.notes = "Calm sea, 12\xb0" "C";
    std::vector<surveyfile::Test> tests;
    for (int n = 1; n <= 3; n++) {
        surveyfile::Test t = surveyfile::SampleTest(n);
        const int32_t local[9] = {5, 4 + n, 10, 2, 2, 127, 2, 32, 0}; // 10:0n:05 on 2 March 2027
        for (int i = 0; i < 9; i++)
            t.localTime[i] = local[i];
        t.location = "Leg A" + std::to_string(n) + " \x96 North";
        t.notes = "Marine growth \xb0" + std::to_string(n) + " cleaned \x93" "as found\x94";
        tests.push_back(t);
    }
    return surveyfile::SurveyV2(h, tests);
}

struct OlderTitleDriver : screenshot::StepDriver {
    enum Step { OPEN = FIRST_OWN_STEP, WAIT_OPEN, REPORT, WAIT_MESSAGE, SETTLE, WAIT_JOB };
    std::string surveyPath, message;
    std::unique_ptr<support::PopupRecorder> popups;
    std::vector<std::string> answered;

    void keepAnswered()
    {
        if (popups)
            for (const support::RecordedPopup &p : popups->all())
                answered.push_back(p.title + ": " + p.message);
    }
    void finish() override
    {
        keepAnswered();
        popups = std::make_unique<support::PopupRecorder>(2); // Exit: "Don't Save", should it ask
        StepDriver::finish();
    }
    void fail(const std::string &why) override
    {
        if (QWidget *box = screenshot::windowNamed("Create Excel Report"))
            box->close();
        StepDriver::fail(why);
    }
    void ownStep() override
    {
        switch (step) {
        case OPEN:
            // The file dialog is answered with the older survey's path.
            popups = std::make_unique<support::PopupRecorder>(UI_POPUP_SELECTED, surveyPath);
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_FILE_OPEN);
            next(WAIT_OPEN);
            break;
        case WAIT_OPEN:
            if (!SURVEYS_IsBusy() && SURVEYS_NumberOfTestResults() == 3 && SURVEY_Get() &&
                std::string(SURVEY_Get()->acTitle) == kOlderTitle)
                next(REPORT);
            break;
        case REPORT:
            if (ticks < 25) // let the grid and the title bar show the survey
                return;
            // From here on the pop-ups are the program's own, on the screen.
            keepAnswered();
            popups.reset();
            UI_SimulateMenuItem(support::MainMenuBar(), MENUBAR_FILE_REPORT_EXCEL);
            next(WAIT_MESSAGE);
            break;
        case WAIT_MESSAGE:
            if (screenshot::windowNamed("Create Excel Report"))
                next(SETTLE);
            break;
        case SETTLE: {
            if (ticks < 25)
                return;
            QWidget *box = screenshot::windowNamed("Create Excel Report");
            if (!box) {
                fail("the message went away");
                return;
            }
            if (auto *m = qobject_cast<QMessageBox *>(box))
                message = m->text().toStdString();
            screenshot::saveScreen(folder + "/older-title.png");
            screenshot::savePicture(box, folder + "/older-title-message.png");
            if (auto *m = qobject_cast<QMessageBox *>(box))
                m->accept();
            else
                box->close();
            next(WAIT_JOB);
            break;
        }
        case WAIT_JOB:
            if (reporttest::ReportSlotFree())
                finish();
            break;
        }
    }
};

TEST_F(ExcelReportScreenshot, AnOlderSurveysWindows1252TitleGivesItsWorkbook)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // No spreadsheet program on this display: the program says where the workbook is.
    std::string opener = scratch.filePath("no-spreadsheet-program").toStdString();
    setenv("ORVFMD_DESKTOP_OPENER", opener.c_str(), 1);
    unsetenv("ORVFMD_EXCEL_NO_LAUNCH");

    OlderTitleDriver driver;
    driver.surveyPath = scratch.filePath("older survey.osf").toStdString();
    surveyfile::WriteFile(driver.surveyPath, olderSurveyFile());
    EXPECT_EQ(0, run(driver));
    driver.popups.reset();
    unsetenv("ORVFMD_DESKTOP_OPENER");

    for (const std::string &p : driver.answered)
        std::printf("answered pop-up %s\n", p.c_str());
    std::printf("message on the screen: %s\n", driver.message.c_str());
    ASSERT_EQ("", driver.failure);
    EXPECT_EQ(std::string::npos, driver.message.find("Error Excel")) << driver.message;
    EXPECT_EQ(0u, driver.message.find("The workbook was written to")) << driver.message;

    std::string copy;
    support::XlsxBook book;
    ASSERT_NO_FATAL_FAILURE(takeWorkbook(target, "older survey_*.xlsx", &copy, &book));
    EXPECT_EQ(book.sheets[0].name, "Platform \xe2\x80\x93 Jacket B \xc2\xb0 North \xc2\xa3 S");
    EXPECT_EQ(book.sheets[0].text("B2"), "Platform \xe2\x80\x93 Jacket B \xc2\xb0 North \xc2\xa3 Sea Leg Survey 2027");
    EXPECT_EQ(book.sheets[0].text("B4"), "North Sea \xe2\x80\x93 Block 7");
    EXPECT_EQ(book.sheets[0].text("B21"), "Leg A1 \xe2\x80\x93 North");
    EXPECT_EQ(book.sheets[0].text("J21"), "Marine growth \xc2\xb0" "1 cleaned \xe2\x80\x9c" "as found\xe2\x80\x9d");
    std::printf("workbook %s: sheets \"%s\", \"%s\"; title cell \"%s\"\n", copy.c_str(), book.sheets[0].name.c_str(),
                book.sheets[1].name.c_str(), book.sheets[0].text("B2").c_str());
}

} // namespace
