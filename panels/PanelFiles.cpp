/*
 * Makes the panels known to the user-interface layer by calling one registration function per
 * panel table; a table left out here cannot be loaded by its file name and panel id.
 */
#include "panels/PanelFiles.h"

#include "panels/AutoDetectGaugePanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowReportDialogs.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/MainWindowUI.h"
#include "panels/ReportUI.h"
#include "panels/ResultsOutputUI.h"
#include "panels/SystemTestUI.h"
#include "panels/WorkPackageUI.h"
#include "platform/ui/UI.h"

// Each panel file adds its registration call here, e.g.
//   MAINWINDOWUI_Register();   (panels/MainWindowUI.h)
void PANELS_RegisterAll(void)
{
    MAINWINDOWUI_Register();
    MAINWINDOWDIALOGS_Register();
    MAINWINDOWSURVEYDIALOGS_Register();
    MAINWINDOWREPORTDIALOGS_Register();
    // Adds panels 3, 8 and 11 to the file name MainWindowUI.
    MAINWINDOWTOOLWINDOWS_Register();
    REPORTUI_Register();
    SYSTEMTESTUI_Register();
    AUTODETECTGAUGEPANEL_Register();
    RESULTSOUTPUTUI_Register();
    WORKPACKAGEUI_Register();
}
