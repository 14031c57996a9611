#include "operation/AppMain.h"

#include "operation/AppLog.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "platform/utility/Utility.h"

#include <cstdio>
#include <cstring>

int16_t giExitApp;
int16_t giStatusPanelVisible;
int16_t giDemoModeSystem;
int16_t giFullModeSystem;
int ghMainPanel;
int ghStatusPanel;

void MAIN_ParseCommandLine(int argc, char **argv)
{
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

void MAIN_FormatStartLine(char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    std::snprintf(out, size, "AppStart %s | %s | %s%s%s", MAIN_APP_SHORT_NAME, MAIN_APP_VERSION,
                  MAIN_APP_DATE, giDemoModeSystem ? " | Demo Mode" : "",
                  giFullModeSystem ? " | Expert Mode" : "");
}

int MAIN_Run(void)
{
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    APPLOG_CheckFileSize();
    char line[255];
    MAIN_FormatStartLine(line, sizeof(line));
    LogPrintf("%s", line);
    APPSETTINGS_LoadSettings();
    LogPrintf("ShutdownApp");
    ShutdownApp();
    return 0;
}

void ShutdownApp(void)
{
    APPSETTINGS_SaveApplicationSettings();
}
