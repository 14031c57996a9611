// One FMD test against the subsea unit simulator through the program's own
// start-up, main loop, menus and buttons, and a picture of the main window
// at its end, as an operator would see it.
//
// The picture goes to $ORVFMD_SCREENSHOT when that is set (scripts/screenshot
// sets it and runs this under a virtual X display), else into a temporary
// folder that goes with the test. $ORVFMD_SCREENSHOT_SCENARIO names the
// simulator scenarios (blank-separated; default "partial": flooded at half
// the member size, so both markers show).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>
#include <vector>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/MainWindow.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/ProgramRoad.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "ScreenshotSupport.h"

namespace {

using screenshot::answerPopup;
using screenshot::gPopups;
using screenshot::storePassedSystemTest;

const int kSimSerial = 12345;
const int kMenuAutoDetect = 21;
const int kTimeoutMs = 60000;

std::vector<std::string> simOptions()
{
    std::vector<std::string> options = {"--calibrated", "--serial", std::to_string(kSimSerial)};
    const char *env = getenv("ORVFMD_SCREENSHOT_SCENARIO");
    std::istringstream names(env && *env ? env : "partial");
    std::string name;
    while (names >> name) {
        options.push_back("--scenario");
        options.push_back(name);
    }
    return options;
}

// Drives the road from inside the program's own main loop.
struct Driver {
    enum Step { CONNECT, WAIT_READY, START, WAIT_RESULT, SETTLE, DONE };
    Step step = CONNECT;
    QElapsedTimer clock;
    qint64 stepStarted = 0;
    int settleTicks = 0;
    std::string picture;
    std::string failure;
    bool saved = false;
    std::string title, resultText, cycleText;
    int resultLed = -1;

    void next(Step s)
    {
        step = s;
        stepStarted = clock.elapsed();
    }
    void fail(const std::string &why)
    {
        failure = why;
        step = DONE;
        giExitApp = 1;
    }

    void tick()
    {
        if (step == DONE)
            return;
        if (clock.elapsed() > kTimeoutMs) {
            fail("no result within the time-out; state " + std::to_string(APPLOGIC_GetSystemState()));
            return;
        }
        switch (step) {
        case CONNECT: {
            if (ghMainPanel <= 0 || APPLOGIC_GetSystemState() != FMD_SYSTEM_STATE__WAITING_CONNECTION)
                return;
            int menuBar = support::MainMenuBar();
            if (menuBar > 0) {
                // Connect > Auto-detect finds the unit, stores its port and connects.
                UI_SimulateMenuItem(menuBar, kMenuAutoDetect);
            } else {
                fail("the main window has no menu bar");
                return;
            }
            next(WAIT_READY);
            break;
        }
        case WAIT_READY:
            if (APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
                (gAppStatus.uiFlags & APP_FLAG__STATUS_SEEN))
                next(START);
            else if (clock.elapsed() - stepStarted > 20000)
                fail("not ready 20 s after the connect; state " + std::to_string(APPLOGIC_GetSystemState()));
            break;
        case START:
            if (!support::LinkTakesACommand())
                return;
            screenshot::startFMDTest(762);
            next(WAIT_RESULT);
            break;
        case WAIT_RESULT:
            if (APPLOGIC_GetSystemState() == FMD_SYSTEM_STATE__FMDTEST_READY &&
                (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE))
                next(SETTLE);
            else if (clock.elapsed() - stepStarted > 20000)
                fail("no complete FMD test 20 s after Start; state " + std::to_string(APPLOGIC_GetSystemState()));
            break;
        case SETTLE:
            // A few passes of the loop so that every change is painted.
            if (++settleTicks < 10)
                return;
            {
                char text[4096] = "";
                UI_GetCtrlValString(ghMainPanel, MAINPANEL_TEXTBOX_RESULT, text, sizeof text);
                resultText = text;
                UI_GetCtrlValString(ghMainPanel, MAINPANEL_TEXTBOX_CYCLES, text, sizeof text);
                cycleText = text;
                UI_GetCtrlValInt(ghMainPanel, MAINPANEL_LED_RESULT, &resultLed);
            }
            if (QWidget *w = screenshot::windowTitled(MAIN_APP_SHORT_NAME)) {
                title = w->windowTitle().toStdString();
                saved = screenshot::savePicture(w, picture);
            }
            if (!saved)
                failure = "the main window could not be saved to " + picture;
            step = DONE;
            giExitApp = 1;
            break;
        case DONE:
            break;
        }
    }
};

TEST(MainWindowScreenshot, OneFMDTestAgainstTheSimulator)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const char *target = getenv("ORVFMD_SCREENSHOT");
    std::string picture = target && *target ? target : (scratch.path() + "/mainwindow.png").toStdString();

    support::SimProcess sim;
    ASSERT_TRUE(sim.start(simOptions())) << sim.error();
    storePassedSystemTest(kSimSerial);
    UI_SetPopupResponder(answerPopup, nullptr);

    Driver driver;
    driver.picture = picture;
    driver.clock.start();
    EXPECT_EQ(0, screenshot::runProgramTicking([&driver]() { driver.tick(); }));
    UI_SetPopupResponder(nullptr, nullptr);

    for (const std::string &p : gPopups)
        std::printf("pop-up %s\n", p.c_str());
    ASSERT_EQ("", driver.failure);
    ASSERT_TRUE(driver.saved);
    // What the operator reads on the picture: a finished test (flooded in
    // the default scenario).
    EXPECT_NE(std::string::npos, driver.cycleText.find("Tested ")) << driver.cycleText;
    const char *scenario = getenv("ORVFMD_SCREENSHOT_SCENARIO");
    if (!scenario || !*scenario) {
        EXPECT_EQ(0u, driver.resultText.find("Flooded\n")) << driver.resultText;
        EXPECT_EQ(1, driver.resultLed);
    }
    QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 700);
    EXPECT_GE(image.height(), 600);
    std::printf("main window \"%s\" saved to %s (%d x %d)\n", driver.title.c_str(), picture.c_str(), image.width(),
                image.height());
}

} // namespace
