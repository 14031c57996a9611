// The work package road through the real program against the subsea unit
// simulator: File > Import work package with a plan of five points, an FMD
// test and Log Test on each point in turn, each result on its planned row,
// the end of the fixed list, Save As, and File > Open of the same file; and
// the settings dialog left open over an import, which must not switch Test
// Auto Log back on.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/MainWindowUI.h"
#include "panels/WorkPackageUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "surveys/LogDetailsPanelCallbacks.h"
#include "surveys/Surveys.h"
#include "surveys/WorkPackageImportPanel.h"
#include "support/DialogScript.h"
#include "support/ProgramRoad.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"

using support::Later;
using support::MainMenuBar;

namespace {

const int kRoadTimeoutMs = 90000;

struct Responder {
    std::vector<std::string> popups;
    std::string filePath;
    int genericButton = 0; // the button a generic pop-up answers; 0 its Esc button

    static int respond(const UIPopupRequest *r, char *textOut, size_t textOutSize, void *data)
    {
        Responder *self = static_cast<Responder *>(data);
        self->popups.push_back(std::string(r->title ? r->title : "") + ": " + (r->message ? r->message : ""));
        if (textOut && textOutSize)
            textOut[0] = '\0';
        if (r->kind == UI_POPUP_FILE_SELECT) {
            snprintf(textOut, textOutSize, "%s", self->filePath.c_str());
            return UI_POPUP_SELECTED;
        }
        if (r->kind == UI_POPUP_GENERIC)
            return self->genericButton ? self->genericButton : r->escapeButton;
        return 0;
    }
};

int state()
{
    return APPLOGIC_GetSystemState();
}

std::string title()
{
    char buffer[256] = "";
    UI_GetPanelAttributeString(ghMainPanel, UI_ATTR_TITLE, buffer, sizeof buffer);
    return buffer;
}

// Every row of the grid as the operator reads it.
std::vector<std::string> gridImage()
{
    std::vector<std::string> rows;
    int n = 0, columns = 0;
    UI_GetNumTableRows(ghMainPanel, MAINPANEL_TABLE_SURVEY, &n);
    UI_GetNumTableColumns(ghMainPanel, MAINPANEL_TABLE_SURVEY, &columns);
    for (int r = 1; r <= n; r++) {
        char label[128] = "";
        UI_GetTableRowAttributeString(ghMainPanel, MAINPANEL_TABLE_SURVEY, r, UI_ATTR_LABEL_TEXT, label, sizeof label);
        std::string line = label;
        for (int c = 1; c <= columns; c++) {
            char cell[512] = "";
            UI_GetTableCellVal(ghMainPanel, MAINPANEL_TABLE_SURVEY, r, c, cell, sizeof cell);
            line += std::string("|") + cell;
        }
        rows.push_back(line);
    }
    return rows;
}

FMDTestRecord row(int position)
{
    FMDTestRecord t;
    memset(&t, 0, sizeof t);
    SURVEYS_GetCopyTestResults(position, &t);
    return t;
}

// Ready for the next test: the unit no longer busy with the last one, the
// link free to take the start.
bool readyToStart()
{
    return state() == FMD_SYSTEM_STATE__FMDTEST_READY && LOGDETAILSPANEL_GetPanelHandle() <= 0 &&
           !RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__BUSY) && support::LinkTakesACommand();
}

bool testEnded()
{
    return state() == FMD_SYSTEM_STATE__FMDTEST_READY && (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE);
}

void rescue()
{
    support::CloseDialogsAndExit(
        {WORKPACKAGEIMPORT_GetPanelHandle(), LOGDETAILSPANEL_GetPanelHandle(), SettingsPanel_GetPanelHandle()});
}

struct Planned {
    const char *location, *id;
    int size, memberType;
};

const Planned kPlan[] = {
    {"Leg A1", "N1", 762, MEMBER_TYPE__VERTICAL},    {"Leg A1", "N2", 610, MEMBER_TYPE__HORIZONTAL},
    {"Brace B2", "N3", 508, MEMBER_TYPE__DIAGONAL},  {"Brace B3", "N4", 457, MEMBER_TYPE__HORIZ_DIAGONAL},
    {"Leg A2", "N5", 914, MEMBER_TYPE__VERT_DIAGONAL},
};

// The plan as a spreadsheet would save it: a header, LF line ends.
std::string planFile()
{
    const char *orientation[] = {"HM", "VERTICAL", "dm", "HDM", "VDM"};
    std::string text = "Location,ID,Size,Orientation\n";
    for (const Planned &p : kPlan)
        text += std::string(p.location) + "," + p.id + "," + std::to_string(p.size) + "," +
                orientation[p.memberType] + "\n";
    return text;
}

// Each road: the simulator's unit with a system test passed on it a minute
// ago, the plan in a scratch folder, every pop-up answered by popups.
class WorkPackageRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start({"--calibrated", "--scenario", "flooded", "--cycle-ms", "200"})) << sim.error();
        ASSERT_TRUE(scratch.isValid());
        plan = (scratch.path() + "/north-jacket-plan.csv").toStdString();
        std::ofstream(plan, std::ios::binary) << planFile();
        support::StoreSystemTest(support::PassedSystemTest(12345));
        UI_SetPopupResponder(Responder::respond, &popups);
    }
    // Runs the program along road; the road must have ended, not timed out.
    void run(const support::DialogScript &road)
    {
        EXPECT_EQ(0, support::RunProgram());
        UI_SetPopupResponder(nullptr, nullptr);
        for (const std::string &p : popups.popups)
            printf("pop-up %s\n", p.c_str());
        ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps in state " << state();
        EXPECT_FALSE(road.timedOut());
    }
    void TearDown() override { UI_SetPopupResponder(nullptr, nullptr); }

    support::UserFolderSandbox folder;
    support::SimProcess sim;
    QTemporaryDir scratch;
    std::string plan;
    Responder popups;
};

} // namespace

TEST_F(WorkPackageRoad, FivePlannedPointsTestedInOrderSavedAndReopened)
{
    popups.filePath = (scratch.path() + "/north-jacket.osf").toStdString();

    std::vector<std::string> importedGrid, testedGrid, savedGrid, reopenedGrid;
    std::vector<std::vector<int>> resultsAfterEachLog; // every row's result after each Log Test
    int typeAfterImport = -1, autoLogAfterImport = -1, cursorAtEnd = -1, endOfWorkPackage = -1;
    std::string titleAfterSave;
    SurveyRecord *beforeOpen = nullptr;

    support::DialogScript road(kRoadTimeoutMs);
    road.rescue(rescue);
    road.when([] { return ghMainPanel > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_IMPORT); }));
    support::ImportWorkPackage(road, plan, true);
    road.when([] { return WORKPACKAGEIMPORT_GetPanelHandle() <= 0 && SURVEYS_NumberOfTestResults() == 5; },
              [&] {
                  importedGrid = gridImage();
                  typeAfterImport = SURVEYS_GetSurveyType();
                  autoLogAfterImport = (gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) ? 1 : 0;
                  Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_AUTODETECT); })();
              });
    for (int point = 1; point <= 5; point++) {
        road.when(readyToStart, Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
        road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_TESTING; }, [] {});
        road.when(testEnded, Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_LOG_TEST); }));
        road.when([] { return LOGDETAILSPANEL_GetPanelHandle() > 0; },
                  Later([] { UI_SimulateClick(LOGDETAILSPANEL_GetPanelHandle(), LOGPANEL_BUTTON_OK); }));
        road.when([] { return LOGDETAILSPANEL_GetPanelHandle() <= 0 && (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED); },
                  [&] {
                      std::vector<int> results;
                      for (int r = 1; r <= SURVEYS_NumberOfTestResults(); r++)
                          results.push_back(row(r).iResult);
                      resultsAfterEachLog.push_back(results);
                  });
    }
    road.then([&] {
        testedGrid = gridImage();
        cursorAtEnd = *SURVEYS_InsertCursor_Get();
        endOfWorkPackage = SURVEY_Get()->iEndOfWorkPackage;
        Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_SAVEAS); })();
    });
    road.when(
        [&] {
            titleAfterSave = title();
            return SURVEY_Get()->iUnsaved == 0 && titleAfterSave.find("north-jacket.osf") != std::string::npos;
        },
        [&] {
            savedGrid = gridImage();
            beforeOpen = SURVEY_Get();
            Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_OPEN); })();
        });
    road.when([&] { return !SURVEYS_IsBusy() && SURVEY_Get() != beforeOpen && SURVEY_Get() && SURVEYS_NumberOfTestResults() == 5; },
              [&] {
                  reopenedGrid = gridImage();
                  Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_DISCONNECT); })();
              });
    road.when([] { return state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_EXIT); }));

    ASSERT_NO_FATAL_FAILURE(run(road));

    // The plan in the grid, the first point marked as the next to test.
    ASSERT_EQ(importedGrid.size(), 5u);
    EXPECT_EQ(importedGrid[0], "1*|Leg A1|N1|762 mm|VM||-||Not Run|--:--:-- --/--/--|");
    EXPECT_EQ(importedGrid[2], "3|Brace B2|N3|508 mm|DM||-||Not Run|--:--:-- --/--/--|");
    EXPECT_EQ(importedGrid[4], "5|Leg A2|N5|914 mm|VDM||-||Not Run|--:--:-- --/--/--|");
    EXPECT_EQ(typeAfterImport, SURVEY_TYPE__WORKPACKAGE_FIXED);
    EXPECT_EQ(autoLogAfterImport, 0);

    // Each result landed on its own planned row, in order.
    ASSERT_EQ(resultsAfterEachLog.size(), 5u);
    for (size_t i = 0; i < resultsAfterEachLog.size(); i++) {
        ASSERT_EQ(resultsAfterEachLog[i].size(), 5u) << "no row added after " << i + 1;
        for (size_t r = 0; r < 5; r++)
            EXPECT_EQ(resultsAfterEachLog[i][r] != FMD_RESULT__NOT_RUN, r <= i) << "after test " << i + 1 << " row " << r + 1;
    }
    for (int r = 1; r <= 5; r++) {
        FMDTestRecord t = row(r);
        const Planned &p = kPlan[r - 1];
        EXPECT_STREQ(t.acLocation, p.location);
        EXPECT_STREQ(t.acID, p.id);
        EXPECT_EQ(t.uiMemberSize, (uint32_t)p.size);
        EXPECT_EQ(t.iMemberType, p.memberType);
        EXPECT_EQ(t.iResult, FMD_RESULT__FLOODED);
    }
    // The fixed list has ended: no cursor row.
    EXPECT_EQ(cursorAtEnd, 0);
    EXPECT_EQ(endOfWorkPackage, 1);
    ASSERT_EQ(testedGrid.size(), 5u);
    EXPECT_EQ(testedGrid[0].rfind("1|Leg A1|N1|762 mm|VM||-||Flooded|", 0), 0u) << testedGrid[0];

    // Saved where the file dialog said, and read back the same.
    EXPECT_NE(titleAfterSave.find("north-jacket.osf"), std::string::npos) << titleAfterSave;
    EXPECT_EQ(savedGrid, testedGrid);
    EXPECT_EQ(reopenedGrid, testedGrid);
    EXPECT_EQ(SURVEYS_GetSurveyType(), SURVEY_TYPE__WORKPACKAGE_FIXED);
    EXPECT_EQ(support::readFile(popups.filePath).size(), 2249u + 5u * 2839u);

    std::string log = support::readText(folder.file("logfile.txt"));
    EXPECT_NE(log.find("WORKPACKAGEIMPORT :: Started " + plan + ", Mode UK/USA"), std::string::npos) << log;
    EXPECT_NE(log.find("WORKPACKAGEIMPORT :: Completed 5 Rows Imported"), std::string::npos) << log;
}

// The settings dialog left open with Test Auto Log on while a work package
// is imported: the dialog shows the switch off from then on, OK without
// touching it keeps Auto Log off, so the
// next test is not logged into the plan by itself; the operator ticking it
// afterwards switches it on, and the next test lands on the planned row.
TEST_F(WorkPackageRoad, TheSettingsDialogOpenOverAnImportLeavesAutoLogOff)
{
    popups.genericButton = 2; // Exit: Don't Save

    auto autoLog = [] { return (gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) ? 1 : 0; };
    auto settingsPanel = [] { return SettingsPanel_GetPanelHandle(); };
    int shownInDialog = -1, afterImport = -1, shownAfterImport = -1, afterOk = -1, afterTicked = -1;
    int firstLogged = -1, firstRowResult = -1, dialogsAtFirstEnd = -1;

    support::DialogScript road(kRoadTimeoutMs);
    road.rescue(rescue);
    road.when([] { return ghMainPanel > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; }, [] {
        gAppSettings.uiOptions |= APPSETTINGS_OPTION__TEST_AUTO_LOG;
        UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SETTINGS);
    });
    road.when([&] { return settingsPanel() > 0; }, [&] {
        UI_GetCtrlValInt(settingsPanel(), SETTINGSPANEL_CHECK_AUTO_LOG, &shownInDialog);
        Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_IMPORT); })();
    });
    support::ImportWorkPackage(road, plan, true);
    road.when([] { return WORKPACKAGEIMPORT_GetPanelHandle() <= 0 && SURVEYS_NumberOfTestResults() == 5; }, [&] {
        afterImport = autoLog();
        UI_GetCtrlValInt(settingsPanel(), SETTINGSPANEL_CHECK_AUTO_LOG, &shownAfterImport);
        UI_SimulateClick(settingsPanel(), SETTINGSPANEL_BUTTON_OK); // untouched
        afterOk = autoLog();
        Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_AUTODETECT); })();
    });
    road.when(readyToStart, Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_TESTING; }, [] {});
    road.when(testEnded, [&] {
        firstLogged = (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED) ? 1 : 0;
        firstRowResult = row(1).iResult;
        dialogsAtFirstEnd = LOGDETAILSPANEL_GetPanelHandle() > 0 ? 1 : 0;
        UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SETTINGS);
    });
    road.when([&] { return settingsPanel() > 0; }, [&] {
        UI_SimulateClick(settingsPanel(), SETTINGSPANEL_CHECK_AUTO_LOG); // ticked by the operator
        UI_SimulateClick(settingsPanel(), SETTINGSPANEL_BUTTON_OK);
        afterTicked = autoLog();
    });
    road.when(readyToStart, Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_TESTING; }, [] {});
    road.when([] { return testEnded() && (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED); },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_DISCONNECT); }));
    road.when([] { return state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_EXIT); }));

    ASSERT_NO_FATAL_FAILURE(run(road));

    EXPECT_EQ(shownInDialog, 1);
    EXPECT_EQ(afterImport, 0);
    EXPECT_EQ(shownAfterImport, 0) << "the open dialog shows what is stored";
    EXPECT_EQ(afterOk, 0) << "OK left Auto Log as the import set it";
    EXPECT_EQ(firstLogged, 0) << "the first test was not logged by itself";
    EXPECT_EQ(firstRowResult, FMD_RESULT__NOT_RUN);
    EXPECT_EQ(dialogsAtFirstEnd, 0);
    EXPECT_EQ(afterTicked, 1);
    FMDTestRecord first = row(1);
    EXPECT_EQ(first.iResult, FMD_RESULT__FLOODED) << "the second test was logged on the planned row";
    EXPECT_STREQ(first.acID, "N1");
    EXPECT_EQ(row(2).iResult, FMD_RESULT__NOT_RUN);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 5);
}
