// Pictures of the survey dialogs as the operator sees them, taken through
// the program's own start-up, menus and main loop: the work package import
// with a plan of five points, the main window's grid after it, the survey
// details of that work-package survey and of a new free survey, and the
// grid column set-up; and the settings dialog left open with Test Auto Log
// on over a work package import, after OK and against the simulator.
//
// Runs only when $ORVFMD_SCREENSHOT_DIR names the folder for the pictures
// (scripts/screenshot-surveys sets it and runs this under a virtual X
// display).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/MainWindowUI.h"
#include "panels/ResultsOutputUI.h"
#include "panels/WorkPackageUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "surveys/SurveyDetailsCallbacks.h"
#include "surveys/SurveyGridColumnSelectPanel.h"
#include "surveys/Surveys.h"
#include "surveys/WorkPackageImportPanel.h"
#include "support/DialogScript.h"
#include "support/ProgramRoad.h"
#include "support/SimProcess.h"
#include "support/UserFolderSandbox.h"
#include "ScreenshotSupport.h"

using support::Later;
using support::MainMenuBar;

namespace {

// The pictures of one road, saved into folder.
struct Pictures {
    explicit Pictures(const std::string &into) : folder(into) {}

    std::string folder;
    std::vector<std::string> saved;

    // Saves the visible window whose title starts with title as folder/name.
    void take(const char *title, const char *name)
    {
        std::string path = folder + "/" + name;
        QWidget *w = screenshot::windowTitled(title);
        if (!w) {
            printf("no window \"%s\"\n", title);
            return;
        }
        bool ok = screenshot::savePicture(w, path);
        printf("%s \"%s\" %d x %d -> %s\n", ok ? "saved" : "NOT saved", w->windowTitle().toUtf8().constData(),
               w->width(), w->height(), path.c_str());
        if (ok)
            saved.push_back(path);
    }
};

// A work plan of the first points of five (Location, ID, Size, Orientation,
// CR LF line ends) as scratch/name; its path.
std::string writePlan(const QTemporaryDir &scratch, const char *name, int points)
{
    const char *rows[] = {"Leg A1 +12 m,N1-01,762,VM", "Leg A1 -6 m,N1-02,610,HM", "Brace B2,N2-01,508,DM",
                          "Brace B3,N2-02,457,HDM", "Leg A2 node,N3-01,914,VDM"};
    std::string text = "Location,ID,Size,Orientation\r\n";
    for (int i = 0; i < points; i++)
        text += std::string(rows[i]) + "\r\n";
    std::string plan = (scratch.path() + "/" + name).toStdString();
    std::ofstream(plan, std::ios::binary) << text;
    return plan;
}

int answer(const UIPopupRequest *r, char *textOut, size_t textOutSize, void *)
{
    printf("pop-up [%s] %s\n", r->title ? r->title : "", r->message ? r->message : "");
    if (textOut && textOutSize)
        textOut[0] = '\0';
    return r->kind == UI_POPUP_GENERIC ? r->escapeButton : 0;
}

} // namespace

TEST(SurveyDialogsScreenshot, ImportDetailsAndColumns)
{
    const char *dir = getenv("ORVFMD_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set ORVFMD_SCREENSHOT_DIR (scripts/screenshot-surveys) for the pictures";
    support::UserFolderSandbox folder;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    std::string plan = writePlan(scratch, "North Jacket work plan.csv", 5);
    UI_SetPopupResponder(answer, nullptr);

    Pictures pictures(dir);
    support::DialogScript road(60000);
    road.rescue([] {
        support::CloseDialogsAndExit(
            {WORKPACKAGEIMPORT_GetPanelHandle(), SDC_GetPanelHandle(), SURVEYGRIDCOLUMNSELECT_GetPanelHandle()});
    });
    road.when([] { return ghMainPanel > 0 && MainMenuBar() > 0; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_IMPORT); }));
    support::FillInWorkPackageImport(road, plan, true);
    road.then([&] { pictures.take("Import Work Package", "workpackage-import.png"); });
    road.then(Later([] { UI_SimulateClick(WORKPACKAGEIMPORT_GetPanelHandle(), WORKPACKAGEPANEL_BUTTON_IMPORT); }));
    road.when([] { return WORKPACKAGEIMPORT_GetPanelHandle() <= 0 && SURVEYS_NumberOfTestResults() == 5; },
              [&] { pictures.take(MAIN_APP_SHORT_NAME, "mainwindow-workpackage.png"); });
    road.then(Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_DETAILS); }));
    road.when([] { return SDC_GetPanelHandle() > 0; },
              [&] { pictures.take("Survey Details", "survey-details-workpackage.png"); });
    road.then(Later([] { UI_SimulateClick(SDC_GetPanelHandle(), SURVEYPANEL_BUTTON_CANCEL); }));
    road.when([] { return SDC_GetPanelHandle() <= 0; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_VIEW_COLUMNS); }));
    road.when([] { return SURVEYGRIDCOLUMNSELECT_GetPanelHandle() > 0; },
              [&] {
                  UI_SimulateClick(SURVEYGRIDCOLUMNSELECT_GetPanelHandle(), COLUMNSETUP_CHECK_PREP);
                  pictures.take("Survey Grid Columns", "grid-columns.png");
              });
    road.then(Later([] { UI_SimulateClick(SURVEYGRIDCOLUMNSELECT_GetPanelHandle(), COLUMNSETUP_BUTTON_CANCEL); }));
    // File > New: the work package is unsaved, Esc on the question keeps
    // it; so the survey is marked saved first (the picture is of the dialog).
    road.when([] { return SURVEYGRIDCOLUMNSELECT_GetPanelHandle() <= 0; },
              Later([] {
                  SURVEY_Get()->iUnsaved = 0;
                  UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_NEW);
              }));
    road.when([] { return SDC_GetPanelHandle() > 0; },
              [&] {
                  UI_SimulateTyping(SDC_GetPanelHandle(), SURVEYPANEL_STRING_CLIENT, "Operator Energy Ltd");
                  pictures.take("Survey Details", "survey-details-free.png");
              });
    road.then(Later([] { UI_SimulateClick(SDC_GetPanelHandle(), SURVEYPANEL_BUTTON_CANCEL); }));
    road.when([] { return SDC_GetPanelHandle() <= 0; }, [] {
        SURVEY_Get()->iUnsaved = 0;
        giExitApp = 1;
    });

    EXPECT_EQ(0, support::RunProgram());
    UI_SetPopupResponder(nullptr, nullptr);
    ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps";
    EXPECT_EQ(pictures.saved.size(), 5u);
}

// The settings dialog opened with Test Auto Log on, a work package imported
// while it is open (the switch shows off from then on), OK pressed without
// touching it: Auto Log stays off, so an FMD test against the simulator is
// not logged into the plan.
TEST(SurveyDialogsScreenshot, SettingsOpenOverAWorkPackageImport)
{
    const char *dir = getenv("ORVFMD_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "set ORVFMD_SCREENSHOT_DIR (scripts/screenshot-surveys) for the pictures";
    support::UserFolderSandbox folder;
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--calibrated", "--scenario", "flooded", "--cycle-ms", "200", "--serial", "4711"}))
        << sim.error();
    screenshot::storePassedSystemTest(4711);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    std::string plan = writePlan(scratch, "plan.csv", 3);
    UI_SetPopupResponder(answer, nullptr);

    Pictures pictures(dir);
    auto autoLog = [] { return (gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) ? 1 : 0; };
    auto state = [] { return APPLOGIC_GetSystemState(); };
    int shownAfterImport = -1, afterOk = -1, shownAgain = -1, logged = -1, firstRow = -1;
    int settle = 0;
    auto settled = [&settle] { return ++settle % 10 == 0; }; // a few passes, so that all is painted

    support::DialogScript road(90000);
    road.rescue(
        [] { support::CloseDialogsAndExit({WORKPACKAGEIMPORT_GetPanelHandle(), SettingsPanel_GetPanelHandle()}); });
    road.when([&] { return ghMainPanel > 0 && MainMenuBar() > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              [] {
                  gAppSettings.uiOptions |= APPSETTINGS_OPTION__TEST_AUTO_LOG;
                  UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SETTINGS);
              });
    road.when([&] { return SettingsPanel_GetPanelHandle() > 0 && settled(); },
              [&] { pictures.take("Settings", "settings-autolog-on-before-import.png"); });
    road.then(Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_IMPORT); }));
    support::FillInWorkPackageImport(road, plan, true);
    road.then(Later([] { UI_SimulateClick(WORKPACKAGEIMPORT_GetPanelHandle(), WORKPACKAGEPANEL_BUTTON_IMPORT); }));
    road.when([&] { return WORKPACKAGEIMPORT_GetPanelHandle() <= 0 && SURVEYS_NumberOfTestResults() == 3 && settled(); },
              [&] {
                  pictures.take("Settings", "settings-still-open-after-import.png");
                  UI_GetCtrlValInt(SettingsPanel_GetPanelHandle(), SETTINGSPANEL_CHECK_AUTO_LOG, &shownAfterImport);
                  UI_SimulateClick(SettingsPanel_GetPanelHandle(), SETTINGSPANEL_BUTTON_OK); // untouched
                  afterOk = autoLog();
                  UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SETTINGS);
              });
    road.when([&] { return SettingsPanel_GetPanelHandle() > 0 && settled(); },
              [&] {
                  UI_GetCtrlValInt(SettingsPanel_GetPanelHandle(), SETTINGSPANEL_CHECK_AUTO_LOG, &shownAgain);
                  pictures.take("Settings", "settings-reopened-after-ok.png");
                  UI_SimulateClick(SettingsPanel_GetPanelHandle(), SETTINGSPANEL_BUTTON_CANCEL);
                  UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_AUTODETECT);
              });
    road.when([&] { return state() == FMD_SYSTEM_STATE__FMDTEST_READY; },
              Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    road.when([&] { return state() == FMD_SYSTEM_STATE__FMDTEST_TESTING; }, [] {});
    road.when([&] {
        return state() == FMD_SYSTEM_STATE__FMDTEST_READY && (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE) &&
               settled();
    },
              [&] {
                  logged = (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED) ? 1 : 0;
                  FMDTestRecord t;
                  memset(&t, 0, sizeof t);
                  SURVEYS_GetCopyTestResults(1, &t);
                  firstRow = t.iResult;
                  pictures.take(MAIN_APP_SHORT_NAME, "mainwindow-test-not-autologged.png");
                  SURVEY_Get()->iUnsaved = 0;
                  giExitApp = 1;
              });

    EXPECT_EQ(0, support::RunProgram());
    UI_SetPopupResponder(nullptr, nullptr);
    ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps";
    EXPECT_EQ(shownAfterImport, 0);
    EXPECT_EQ(afterOk, 0);
    EXPECT_EQ(shownAgain, 0);
    EXPECT_EQ(logged, 0);
    EXPECT_EQ(firstRow, FMD_RESULT__NOT_RUN);
    EXPECT_EQ(pictures.saved.size(), 4u);
}
