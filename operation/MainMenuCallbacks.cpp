/*
 * Turns menu selections into calls on the survey, report, link and dialog modules. The per-menu
 * callbacks pick the action from the item id and ignore ids they do not know. Actions that need
 * the instrument are checked against gAppStatus first, and the first failed check shows one
 * message and ends the action. Connecting and disconnecting are passed to APPLOGIC_EventUpdate as
 * events, while dialogs are opened directly.
 */
#include "operation/MainMenuCallbacks.h"

#include "link/AutoDetectGauge.h"
#include "link/ComSetupPanelCallbacks.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenu.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/GainSettingsPanel.h"
#include "operation/dialogs/ParamsFMDPanel.h"
#include "operation/dialogs/ProbePositionSensorCalPanel.h"
#include "operation/dialogs/SettingsPanelCallbacks.h"
#include "operation/dialogs/StatusPanelCallbacks.h"
#include "operation/dialogs/SystemTestPanel.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowMenu.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportEXCEL.h"
#include "reports/ReportPDF.h"
#include "reports/ReportSetupPanel.h"
#include "reports/ResultsOutputSetupPanel.h"
#include "reports/SystemTestReportDocument.h"
#include "surveys/RecentSurveyList.h"
#include "surveys/SurveyGrid.h"
#include "surveys/SurveyGridColumnSelectPanel.h"
#include "surveys/Surveys.h"
#include "surveys/WorkPackageImportPanel.h"

#include <cstdio>
#include <cstring>

// "Connected" in the menus means the link check has passed.
static bool linkVerified(void)
{
    return (gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED) != 0;
}

static bool probeConnected(void)
{
    return RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__PROBE_CONNECTED) != 0;
}

// The status flag has the opposite sense: it is set while calibration is missing, so 0 counts as
// calibrated. The flag also reads 0 if no status has set it, so the system test item asks
// linkVerified before this.
static bool probeSensorCalibrated(void)
{
    return RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__PPS_NOT_CALIBRATED) == 0;
}

static void refuse(const char *text)
{
    UI_MessagePopup(TEXT_GetAppName(), text);
}

void cbMenuFile(int menuBar, int menuItem, void *callbackData, int panel)
{
    switch (menuItem) {
    case MENUBAR_FILE_NEW:
        SURVEYS_FromMenu_New();
        break;
    case MENUBAR_FILE_OPEN:
        SURVEYS_FromMenu_Open();
        break;
    case MENUBAR_FILE_SAVE:
        SURVEYS_FromMenu_Save();
        break;
    case MENUBAR_FILE_SAVEAS:
        SURVEYS_FromMenu_SaveAs();
        break;
    case MENUBAR_FILE_DETAILS:
        SURVEYS_FromMenu_EditDetails();
        break;
    case MENUBAR_FILE_REPORT_PDF:
        REPORTPDF_StartReportJob();
        break;
    case MENUBAR_FILE_REPORT_EXCEL:
        REPORTEXCEL_StartReportJob();
        break;
    case MENUBAR_FILE_IMPORT:
        WORKPACKAGEIMPORT_LoadPanel();
        break;
    case MENUBAR_FILE_EXIT:
        // A result of 3 keeps the program running. Any other result sets giExitApp; the window is
        // not closed here.
        if (SURVEYS_CheckIfUnsaved() != 3)
            giExitApp = 1;
        break;
    default:
        break;
    }
}

void cbMenuConnect(int menuBar, int menuItem, void *callbackData, int panel)
{
    switch (menuItem) {
    case MENUBAR_CONNECT_CONNECT:
        // With another gauge type stored the click is ignored without a message.
        if (gAppSettings.SubseaConnection.iGaugeType == RXMSGHANDLER_FMD_GAUGE_TYPE)
            APPLOGIC_EventUpdate(APPLOGIC_EVENT__CONNECT, nullptr);
        break;
    case MENUBAR_CONNECT_AUTODETECT:
        // The getters below report the outcome of this search, so it has to run first. If it finds
        // no FMD system, the stored connection settings stay as they were.
        AutoDetectGauge();
        if (AutoDetectGauge_GetGaugeType() == GAUGE_TYPE__FMD_SYSTEM) {
            // Stored even when the mismatch pattern keeps it from connecting.
            APPSETTINGS_SetSubseaConnectionSettings((int16_t)AutoDetectGauge_GetComPort(),
                                                    AutoDetectGauge_GetBaudRate(), GAUGE_TYPE__FMD_SYSTEM);
            // The settings are stored before the event is raised, so the connect handling can
            // already find the new port and baud rate.
            if (AutoDetectGauge_GetConnectionError() == 0)
                APPLOGIC_EventUpdate(APPLOGIC_EVENT__CONNECT, nullptr);
        }
        break;
    case MENUBAR_CONNECT_DISCONNECT: {
        // A test or calibration in progress is never cut off.
        int state = APPLOGIC_GetSystemState();
        // In these three states the click is dropped without a message; in any other state the
        // event is raised.
        if (state != FMD_SYSTEM_STATE__FMDTEST_TESTING && state != FMD_SYSTEM_STATE__SYSTEMTEST_TESTING &&
            state != FMD_SYSTEM_STATE__PROBE_POS_CALIBRATING)
            APPLOGIC_EventUpdate(APPLOGIC_EVENT__DISCONNECT, nullptr);
        break;
    }
    default:
        break;
    }
}

void cbMenuTestSetup(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (menuItem != MENUBAR_TESTSETUP_FMD)
        return;
    if (!linkVerified()) {
        refuse(apcTEXT_MenuTestMessages[0]);
        return;
    }
    // For these two types MAINPANEL_UpdateFMDTestSettings takes the member's diameter and type
    // from the planned test at the insert cursor, so values set by hand would be replaced.
    int type = SURVEYS_GetSurveyType();
    if (type == SURVEY_TYPE__WORKPACKAGE_FIXED || type == SURVEY_TYPE__WORKPACKAGE_EXTENDABLE) {
        refuse(apcTEXT_MenuTestMessages[1]);
        return;
    }
    // Any result other than 0 leaves the previous test results on display.
    if (TestSetupPanel_LoadPanel() == 0) {
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        MAINPANEL_UpdateFMDTestSettings();
    }
}

void cbMenuConfig(int menuBar, int menuItem, void *callbackData, int panel)
{
    switch (menuItem) {
    case MENUBAR_CONFIG_SYSTEMTEST:
        // The order decides which message appears: with the link down and the probe missing, the
        // user is told about the link alone.
        if (!linkVerified())
            refuse(apcTEXT_MenuConfigMessages[2]);
        else if (!probeSensorCalibrated())
            refuse(apcTEXT_MenuConfigMessages[3]);
        else if (!probeConnected())
            refuse(apcTEXT_MenuConfigMessages[4]);
        else
            SystemTestStart_LoadPanel();
        break;
    case MENUBAR_CONFIG_LAST_SYSTEMTEST:
        // The display function below does not hide the member details box, so without this step
        // the details of a logged test would stay beside the system test results.
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        MAINPANEL_DisplaySystemTestResults(SYSTEMTEST_GetResults());
        break;
    case MENUBAR_CONFIG_CERTIFICATE:
        SYSTEMTESTREPORTPDF_StartReportJob();
        break;
    case MENUBAR_CONFIG_CALIBRATION:
        if (!linkVerified())
            refuse(apcTEXT_MenuConfigMessages[5]);
        else if (!probeConnected())
            refuse(apcTEXT_MenuConfigMessages[6]);
        else
            ProbePositionSensorCalibratePanel_LoadPanel();
        break;
    case MENUBAR_CONFIG_STATUS:
        if (!linkVerified())
            refuse(apcTEXT_MenuConfigMessages[10]);
        else
            StatusPanel_DisplayStatusPanel();
        break;
    // Needs no link, as it works on the gain table in the settings. MAINMENU_ShowHideMenuItems
    // dims this item unless giFullModeSystem is set.
    case MENUBAR_CONFIG_GAINS:
        GainSettingsPanel_LoadPanel(&gAppSettings.GainTable);
        break;
    case MENUBAR_CONFIG_SETTINGS:
        SettingsPanel_LoadPanel();
        break;
    case MENUBAR_CONFIG_PARAMS:
        if (!linkVerified())
            refuse(apcTEXT_MenuConfigMessages[2]);
        else
            ParamsFMDPanel_LoadPanel();
        break;
    case MENUBAR_CONFIG_COMSETUP:
        // The link test is reversed here: the port setup opens only while the link is not
        // verified.
        if (linkVerified())
            refuse(apcTEXT_MenuConfigMessages[8]);
        else
            ComSetupPanel_LoadPanel(&gAppSettings);
        break;
    case MENUBAR_CONFIG_RESULTS_OUTPUT:
        ResultsOutputSetup_LoadPanel();
        break;
    case MENUBAR_CONFIG_REPORT:
        ReportSetup_LoadPanel();
        break;
    default:
        break;
    }
}

void cbMenuView(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (menuItem != MENUBAR_VIEW_COLUMNS)
        return;
    // After a 0 result the view is created again and then filled; the rows have to follow the
    // creation, as they belong to the new view.
    if (SURVEYGRIDCOLUMNSELECT_LoadPanel() == 0) {
        SURVEYGRID_CreateSurveyTreeView();
        SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
        SURVEYGRID_UpdateInfoMessage(SURVEY_Get());
    }
}

void MAINMENU_FormatAboutText(char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    std::snprintf(out, size,
                  "Orvane Q3-FMD Flooded Member Detection\r"
                  "Topside control program %s\r\r\r"
                  "Version : %s\rDate : %s\rMode : %s",
                  MAIN_APP_SHORT_NAME, MAIN_APP_VERSION, MAIN_APP_DATE, "Extended 4.5m");
}

void cbMenuHelp(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (menuItem == MENUBAR_HELP_LOGFILE) {
        // An empty log file name makes the click do nothing.
        char path[APPSETTINGS_PATH_SIZE];
        std::snprintf(path, sizeof(path), "%s", APPLOG_GetFilenameIncPath());
        if (path[0] == '\0')
            return;
        // The path travels as one argument: no shell ever reads it.
#ifdef _WIN32
        const char *arguments[] = {path, nullptr};
        UTIL_LaunchExecutable("notepad.exe", arguments);
#else
        UTIL_OpenWithDesktop(path);
#endif
    } else if (menuItem == MENUBAR_HELP_ABOUT) {
        char text[512];
        MAINMENU_FormatAboutText(text, sizeof(text));
        UI_MessagePopup(TEXT_GetAppName(), text);
    }
}

void cbMenuRecentFileSelect(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (callbackData == nullptr)
        return;
    // callbackData points into the recent survey list. The copy keeps the path intact even if the
    // list changes while the survey is being opened.
    char path[RECENTSURVEYLIST_PATH_LEN];
    std::snprintf(path, sizeof(path), "%s", (const char *)callbackData);
    // A shorter string counts as an unused list entry and is ignored.
    if (std::strlen(path) >= RECENTSURVEYLIST_MIN_USED_LEN)
        SURVEYS_Open(path);
}
