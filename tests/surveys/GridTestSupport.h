// Shared by the survey grid and test dialog tests: the main window loaded
// and shown (offscreen) with the grid built, the store handed the real grid
// and dialogs, settings saved into a sandbox, and readers of what the
// table shows.
#ifndef ORVFMD_TESTS_GRIDTESTSUPPORT_H
#define ORVFMD_TESTS_GRIDTESTSUPPORT_H

#include "SurveyTestSupport.h"

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainWindow.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/UserFolderSandbox.h"
#include "surveys/InsertBlankTestPanel.h"
#include "surveys/LogDetailsPanelCallbacks.h"
#include "surveys/SurveyGrid.h"

#include <string>

namespace gridtest {

constexpr int kTable = MAINPANEL_TABLE_SURVEY;

// The table is static so that the pointer given to SURVEYS_SetViews stays valid after this
// returns. Two entries are null: no function is supplied for those views.
inline void InstallGridViews()
{
    static const SurveyViews views = {SURVEYGRID_PopulateTable, SURVEYGRID_UpdateInfoMessage, nullptr,
                                      LOGDETAILSPANEL_LoadPanel, InsertBlankTestPanel,          nullptr};
    SURVEYS_SetViews(&views);
}

// Each test gets its own panel and sandbox, but ghMainPanel, gAppSettings and gAppStatus are
// globals that outlive the fixture, so SetUp sets them afresh. The readers below work on
// ghMainPanel and need it loaded.
class GridTest : public ::testing::Test {
protected:
    // The order matters: default settings come before the panel, the views before SURVEYS_Init,
    // and the grid is created before it is filled. If the panel does not load, the ASSERT leaves
    // SetUp, GoogleTest skips the test body and TearDown still runs.
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        gAppSettings.uiOptions = 0;
        gAppStatus.uiFlags = 0;
        LOGDETAILSPANEL_ResetRememberedValues();
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ASSERT_GT(ghMainPanel, 0);
        UI_DisplayPanel(ghMainPanel);
        InstallGridViews();
        SURVEYS_Init();
        SURVEYGRID_CreateSurveyTreeView();
        SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
        UI_ProcessSystemEvents();
    }
    void TearDown() override
    {
        // The views are detached before the panel goes, so the store is not left holding grid
        // functions for a discarded panel.
        SURVEYS_SetViews(nullptr);
        if (ghMainPanel > 0)
            UI_DiscardPanel(ghMainPanel);
        ghMainPanel = 0;
        UI_ProcessSystemEvents();
    }

    // Tests into the open survey (type as given) and the grid refilled.
    void Fill(const std::vector<FMDTestRecord> &tests, int type = SURVEY_TYPE__FREE)
    {
        // The store is filled first, because the table is then populated from the store's own
        // list.
        surveytest::FillSurvey(tests, type);
        SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
        UI_ProcessSystemEvents();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the settings calls run
    // with XDG_DATA_HOME already in the temporary folder.
    support::UserFolderSandbox sandbox;
};

inline int Rows()
{
    // Starts at -1 so that a query that leaves n untouched is not taken for an empty table.
    int n = -1;
    UI_GetNumTableRows(ghMainPanel, kTable, &n);
    return n;
}

inline int Columns()
{
    int n = -1;
    UI_GetNumTableColumns(ghMainPanel, kTable, &n);
    return n;
}

inline std::string Cell(int row, int column)
{
    char text[512] = "";
    UI_GetTableCellVal(ghMainPanel, kTable, row, column, text, sizeof text);
    return text;
}

inline int CellColour(int row, int column, int attribute)
{
    int colour = -1;
    UI_GetTableCellAttributeInt(ghMainPanel, kTable, row, column, attribute, &colour);
    return colour;
}

inline std::string RowLabel(int row)
{
    char text[128] = "";
    UI_GetTableRowAttributeString(ghMainPanel, kTable, row, UI_ATTR_LABEL_TEXT, text, sizeof text);
    return text;
}

inline std::string Heading(int column)
{
    char text[128] = "";
    UI_GetTableColumnAttributeString(ghMainPanel, kTable, column, UI_ATTR_LABEL_TEXT, text, sizeof text);
    return text;
}

inline int ColumnWidth(int column)
{
    int width = -1;
    UI_GetTableColumnAttributeInt(ghMainPanel, kTable, column, UI_ATTR_WIDTH, &width);
    return width;
}

inline std::string InfoLine()
{
    char text[256] = "";
    UI_GetCtrlValString(ghMainPanel, MAINPANEL_STRING_SURVEY_INFO, text, sizeof text);
    return text;
}

// "D" or "E" per context-menu item, in menu order.
inline std::string MenuDimming()
{
    std::string out;
    for (int i = 0; i < SURVEYGRID_MENU__COUNT; i++) {
        // A value that is neither 0 nor 1 shows as '?', so a failed query is not taken for an
        // enabled item. Three items enabled, dimmed, enabled read "EDE".
        int dimmed = -1;
        UI_GetCtrlMenuAttributeInt(ghMainPanel, kTable, SURVEYGRID_GetMenuItemId(i), UI_ATTR_DIMMED, &dimmed);
        out += dimmed == 1 ? 'D' : dimmed == 0 ? 'E' : '?';
    }
    return out;
}

// The operator right-clicks a cell and chooses a menu item.
inline int ChooseMenuItem(int row, int item)
{
    // The click lands in column 1 of the row. If no point can be found for that cell, the error is
    // returned and no item is chosen.
    int x = 0, y = 0;
    int err = UI_SimulateTableCellPoint(ghMainPanel, kTable, row, 1, &x, &y);
    if (err != UI_OK)
        return err;
    return UI_SimulateCtrlMenuItem(ghMainPanel, kTable, x, y, SURVEYGRID_GetMenuItemId(item));
}

} // namespace gridtest

#endif
