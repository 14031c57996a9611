/*
 * Runs a modal dialog in which the operator ticks the grid columns to show.
 * SURVEYGRIDCOLUMNSELECT_LoadPanel copies the live settings into gaWorking, fills the boxes and
 * waits in a local loop until a callback sets giDone. The callbacks leave the live settings alone;
 * these are written after the loop, when giAccepted is set. Ticks stay in the controls until then,
 * when takeChoice reads them back.
 */
#include "surveys/SurveyGridColumnSelectPanel.h"

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "panels/ResultsOutputUI.h"
#include "platform/ui/UI.h"
#include "surveys/SurveyGrid.h"

#include <string.h>

static int ghColumnSelectPanel;
static volatile int giDone;
static int giAccepted;
static SurveyGridColumn gaWorking[SURVEYGRID_COLUMN_COUNT];

void SURVEYGRIDCOLUMNSELECT_UpdatePanel(void)
{
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
        UI_SetCtrlValInt(ghColumnSelectPanel, COLUMNSETUP_CHECK_FIRST + i, gaWorking[i].iVisible ? 1 : 0);
}

// The boxes' states into the working copy, the visible columns renumbered;
// with none visible the grid would have nothing to show, so the defaults.
static void takeChoice(int panel)
{
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++) {
        int checked = 0;
        UI_GetCtrlValInt(panel, COLUMNSETUP_CHECK_FIRST + i, &checked);
        gaWorking[i].iVisible = checked ? 1 : 0;
    }
    // With only boxes 0, 2 and 7 ticked, those columns get positions 1, 2 and 3.
    SURVEYGRID_RenumberColumns(gaWorking);
    if (SURVEYGRID_ColumnSetupCountVisible(gaWorking) == 0)
        SURVEYGRID_SetDefaultColumnSetup(gaWorking);
}

int SURVEYGRIDCOLUMNSELECT_LoadPanel(void)
{
    if (ghColumnSelectPanel > 0)
        return 1;
    int panel = UI_LoadPanel(ghMainPanel > 0 ? ghMainPanel : 0, RESULTSOUTPUTUI_FILE, COLUMNSETUP);
    if (panel <= 0)
        return 1;
    ghColumnSelectPanel = panel;
    memcpy(gaWorking, gAppSettings.aSurveyGridColumns, sizeof gaWorking);
    // Both flags keep their values from the previous run; a giDone still at 1 would end the new
    // loop at once.
    giDone = 0;
    giAccepted = 0;
    if (UI_InstallPopup(panel) == UI_OK) {
        SURVEYGRIDCOLUMNSELECT_UpdatePanel();
        UI_RunLocalLoop(&giDone, 0.01);
    }
    int accepted = giAccepted;
    if (accepted) {
        // Must come before UI_DiscardPanel, because the ticks are read from the panel's controls.
        takeChoice(panel);
        memcpy(gAppSettings.aSurveyGridColumns, gaWorking, sizeof gaWorking);
        APPSETTINGS_SaveApplicationSettings();
    }
    UI_DiscardPanel(panel);
    ghColumnSelectPanel = 0;
    return accepted ? 0 : 1;
}

int SURVEYGRIDCOLUMNSELECT_GetPanelHandle(void)
{
    return ghColumnSelectPanel;
}

int cbSurveyColumnSelectControlls(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2)
{
    if (event != UI_EVENT_COMMIT || panel != ghColumnSelectPanel)
        return 0;
    switch (control) {
    case COLUMNSETUP_BUTTON_OK:
        giAccepted = 1;
        giDone = 1;
        break;
    case COLUMNSETUP_BUTTON_CANCEL:
        giDone = 1;
        break;
    case COLUMNSETUP_BUTTON_DEFAULTS:
        // Headings and widths go back to their defaults too, but only in the working copy, so
        // Cancel still drops the reset.
        SURVEYGRID_SetDefaultColumnSetup(gaWorking);
        SURVEYGRIDCOLUMNSELECT_UpdatePanel();
        break;
    default:
        break;
    }
    return 0;
}

int cbSurveyColumnSelectPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_CLOSE && panel == ghColumnSelectPanel)
        giDone = 1;
    return 0;
}
