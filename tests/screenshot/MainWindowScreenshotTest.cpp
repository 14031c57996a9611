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
struct Driver : screenshot::StepDriver {
    enum Step { START = FIRST_OWN_STEP, WAIT_RESULT, SETTLE };
    std::string picture;
    bool saved = false;
    std::string title, resultText, cycleText;
    int resultLed = -1;

    void ownStep() override
    {
        switch (step) {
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
            break;
        case SETTLE:
            // A few passes of the loop so that every change is painted.
            if (ticks < 10)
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
            finish();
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
    EXPECT_EQ(0, driver.run());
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
