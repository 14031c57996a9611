#include "operation/AppMain.h"

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SerialComsThread.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/MainMenu.h"
#include "operation/MainPanelSetup.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"
#include "operation/dialogs/ParamsFMDPanel.h"
#include "panels/MainWindowUI.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ResultsOutput.h"
#include "surveys/InsertBlankTestPanel.h"
#include "surveys/LogDetailsPanelCallbacks.h"
#include "surveys/RecentSurveyList.h"
#include "surveys/SurveyDetailsCallbacks.h"
#include "surveys/SurveyGrid.h"
#include "surveys/Surveys.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

int16_t giExitApp;
int16_t giStatusPanelVisible;
int16_t giDemoModeSystem;
int16_t giFullModeSystem;
int ghMainPanel;
int ghStatusPanel;

static const char *spcPanelFile = MAINWINDOWUI_FILE;

void MAIN_SetPanelFile(const char *fileName)
{
    spcPanelFile = fileName != nullptr ? fileName : MAINWINDOWUI_FILE;
}

// What start-up brought up, so shutdown undoes only that.
static struct {
    bool linkEventQueue;
    bool rxQueues;
    bool running; // the main loop was reached
} sUp;

void MAIN_ParseCommandLine(int argc, char **argv)
{
    std::memset(&gAppStatus, 0, sizeof(gAppStatus));
    giExitApp = 0;
    giStatusPanelVisible = 0;
    giDemoModeSystem = 0;
    giFullModeSystem = 0;

    char line[600];
    int at = std::snprintf(line, sizeof(line), "Start Args : %d ", argc);
    if (argc >= 1 && argv != nullptr && argv[0] != nullptr && at >= 0 && (size_t)at < sizeof(line))
        at += std::snprintf(line + at, sizeof(line) - (size_t)at, "[0]=%s, ", argv[0]);
    if (argc >= 2 && argv != nullptr && argv[1] != nullptr && at >= 0 && (size_t)at < sizeof(line))
        at += std::snprintf(line + at, sizeof(line) - (size_t)at, "[1]=%s, ", argv[1]);
    UTIL_DebugPrintf("%s\n", line);

    if (argc < 2 || argv == nullptr || argv[1] == nullptr)
        return;
    const char *mode = argv[1];
    if (std::strncmp(mode, "demo", 4) == 0)
        giDemoModeSystem = 1;
    else if (std::strncmp(mode, "full", 4) == 0 || std::strncmp(mode, "expert", 4) == 0)
        giFullModeSystem = 1;
}

void MAIN_UseCLocale(void)
{
    // Multibyte text (input methods, file names) stays in the user's encoding.
    const char *ctype = std::setlocale(LC_CTYPE, nullptr);
    std::string keep = ctype ? ctype : "C";
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_CTYPE, keep.c_str());
}

void MAIN_FormatStartLine(char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    std::snprintf(out, size, "AppStart %s | %s | %s%s%s", MAIN_APP_SHORT_NAME, MAIN_APP_VERSION,
                  MAIN_APP_DATE, giDemoModeSystem ? " | Demo Mode" : "",
                  giFullModeSystem ? " | Expert Mode" : "");
}

// The per-user folder, its settings and the log. Serial ports named in its
// "ports" folder take the place of the system's devices (the simulator and
// the tests publish theirs there).
static void startFolders(void)
{
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    char ports[APPSETTINGS_PATH_SIZE];
    if (APPSETTINGS_MakeAppDataFilePath("ports", ports, sizeof(ports)) == 0)
        RS232_SetPortsFolder(ports);
    APPLOG_CheckFileSize();
    char line[255];
    MAIN_FormatStartLine(line, sizeof(line));
    LogPrintf("%s", line);
}

// Steps whose results are not examined: each module logs its own failures.
static bool startUp(void)
{
    ghMainPanel = UI_LoadPanel(0, spcPanelFile, MAINPANEL);
    if (ghMainPanel < 0)
        return false;
    ghStatusPanel = UI_LoadPanel(0, spcPanelFile, STATUSPANEL);
    if (ghStatusPanel < 0)
        return false;
    startFolders();
    APPLOGIC_Initialise();
    APPSETTINGS_LoadSettings();
    RECENTSURVEYLIST_Initialise();
    SYSTEMTEST_LoadTestResults();
    MAINPANEL_TitleBar_Update();
    MAINPANELSETUP_ResizeMainPanel(gAppSettings.iWindowLeft, gAppSettings.iWindowTop,
                                   gAppSettings.iWindowWidth, gAppSettings.iWindowHeight);
    if (UI_DisplayPanel(ghMainPanel) < 0)
        return false;
    SurveyViews views = {SURVEYGRID_PopulateTable, SURVEYGRID_UpdateInfoMessage,  SDC_LoadPanel,
                         LOGDETAILSPANEL_LoadPanel, InsertBlankTestPanel,          MAINPANEL_FileTransferProgress_Update};
    SURVEYS_SetViews(&views);
    SURVEYS_Init();
    SURVEYGRID_CreateSurveyTreeView();
    sUp.linkEventQueue = CONNECTION_Initialise() == 0;
    RESULTSOUTPUT_Initialise(&gAppSettings.ResultsOutput);
    MAINPANELSETUP_SetControlColours();
    MAINPANEL_UpdateFromStatus();
    MAINMENU_Connect_UpdateVisibility(&gAppSettings);
    MAINMENU_ShowHideMenuItems();
    MAINMENU_UpdateRecentFileList();
    MAINPANEL_UpdateFMDTestSettings();
    UI_ProcessDrawEvents();
    // The FMD parameters dialog takes the unit's parameters for the whole run;
    // it drops those that arrive while it is closed.
    RXMSGQUEUES_SetParamsFMDReceiver(ParamsFMDPanel_UpdatePanel);
    sUp.rxQueues = RXMSGQUEUES_Create() == 0;
    return true;
}

int MAIN_Run(void)
{
    std::memset(&sUp, 0, sizeof(sUp));
    if (startUp()) {
        sUp.running = true;
        while (giExitApp == 0) {
            UI_ProcessSystemEvents();
            UTIL_Delay(0.01);
        }
        LogPrintf("ShutdownApp");
    }
    ShutdownApp();
    return 0;
}

static bool linkThreadsRun(void)
{
    return SERIALCOMSTHREAD_IsRunning() || CONNECTION_GetState() != CONNECTION_STATE__DISCONNECTED ||
           (gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED) != 0;
}

void ShutdownApp(void)
{
    // Whatever link threads run are stopped, verified link or not.
    if (linkThreadsRun()) {
        CONNECTION_DisconnectFromGauge();
        gAppStatus.uiFlags &= ~(uint32_t)APP_FLAG__LINK_VERIFIED;
    }
    if (sUp.linkEventQueue)
        CONNECTION_DeInitialise();
    if (sUp.rxQueues)
        RXMSGQUEUES_Discard();
    // No thread outlives the program: the output worker sends what it still
    // has queued and is joined.
    RESULTSOUTPUT_Shutdown();
    // A start that failed has no settings of its own to keep.
    if (sUp.running)
        APPSETTINGS_SaveApplicationSettings();
    // Every window the program loaded goes with it (its tool windows with
    // the main window).
    if (ghStatusPanel > 0)
        UI_DiscardPanel(ghStatusPanel);
    ghStatusPanel = 0;
    if (ghMainPanel > 0)
        UI_DiscardPanel(ghMainPanel);
    ghMainPanel = 0;
    std::memset(&sUp, 0, sizeof(sUp));
}
