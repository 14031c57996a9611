// Pictures of Config > Results output set-up as the operator sees it in the
// running program: first with the output off (everything but the switch and
// the buttons dimmed), then switched on with a port tried by Test Port.
//
// Runs only when $ORVFMD_SCREENSHOT is set (scripts/screenshot-results-output
// sets it and runs this under a virtual X display); the pictures go beside
// that path as results-output-setup-disabled.png and -enabled.png.
#include <gtest/gtest.h>


#include <stdlib.h>

#include <filesystem>
#include <string>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "panels/MainWindowMenu.h"
#include "panels/ResultsOutputUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ResultsOutputSetupPanel.h"
#include "support/DialogScript.h"
#include "support/ProgramRoad.h"
#include "support/PtyPort.h"
#include "support/UserFolderSandbox.h"
#include "ScreenshotSupport.h"

using support::MainMenuBar;

namespace {

const int kTriedCom = 32;

bool grab(const char *title, const std::string &path)
{
    return screenshot::savePicture(screenshot::windowNamed(title), path);
}

} // namespace

TEST(ResultsOutputSetupScreenshot, DisabledThenEnabled)
{
    const char *target = getenv("ORVFMD_SCREENSHOT");
    if (!target || !*target)
        GTEST_SKIP() << "set ORVFMD_SCREENSHOT to take the pictures";
    std::string dir = std::filesystem::path(target).parent_path().string();
    if (dir.empty())
        dir = ".";
    const std::string disabled = dir + "/results-output-setup-disabled.png";
    const std::string enabled = dir + "/results-output-setup-enabled.png";

    support::UserFolderSandbox folder;
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    std::string ports = folder.file("ports");
    std::filesystem::create_directories(ports);
    support::PtyPort tried;
    ASSERT_TRUE(tried.create(ports, kTriedCom));

    bool savedDisabled = false, savedEnabled = false;
    std::string portText;
    int settle = 0;
    support::DialogScript road(30000);
    road.rescue([] { giExitApp = 1; });
    road.when([] { return ghMainPanel > 0 && MainMenuBar() > 0; },
              [] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_RESULTS_OUTPUT); });
    road.when([&] { return ResultsOutputSetup_GetPanelHandle() > 0 && ++settle > 10; },
              [&] {
                  savedDisabled = grab("Results Output Setup", disabled);
                  int p = ResultsOutputSetup_GetPanelHandle();
                  UI_SimulateClick(p, RESULTSOUTPUTSETUP_CHECK_ENABLED);
                  UI_SimulateTyping(p, RESULTSOUTPUTSETUP_NUMERIC_COMPORT, std::to_string(kTriedCom).c_str());
                  UI_SimulateClick(p, RESULTSOUTPUTSETUP_BUTTON_TEST_PORT);
                  settle = 0;
              });
    road.when([&] { return ++settle > 10; },
              [&] {
                  char text[128] = "";
                  UI_GetCtrlValString(ResultsOutputSetup_GetPanelHandle(), RESULTSOUTPUTSETUP_TEXT_PORT_RESULT, text,
                                      sizeof text);
                  portText = text;
                  savedEnabled = grab("Results Output Setup", enabled);
                  UI_SimulateClick(ResultsOutputSetup_GetPanelHandle(), RESULTSOUTPUTSETUP_BUTTON_CANCEL);
                  giExitApp = 1;
              });

    EXPECT_EQ(0, support::RunProgram());
    ASSERT_TRUE(road.finished());
    EXPECT_TRUE(savedDisabled) << disabled;
    EXPECT_TRUE(savedEnabled) << enabled;
    EXPECT_EQ("COM32 Opened Ok", portText);
    printf("saved %s and %s\n", disabled.c_str(), enabled.c_str());
}
