#include "support/ProgramRoad.h"

#include <QTimer>

#include <string.h>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"

namespace support {

SystemTestResultsMessage PassedSystemTest(int serialNumber)
{
    SystemTestResultsMessage m;
    memset(&m, 0, sizeof m);
    m.iSize = 740;
    m.iSerialNumber = serialNumber;
    m.iResultCode = 3;
    m.iPotDiameter = 325;
    return m;
}

void StoreSystemTest(const SystemTestResultsMessage &m)
{
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    SYSTEMTEST_ClearSystemTestResults();
    SYSTEMTEST_AddSysTestResults(&m);
}

int MainMenuBar()
{
    int bar = 0;
    if (ghMainPanel > 0)
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    return bar;
}

std::function<void()> Later(std::function<void()> action)
{
    return [action] { QTimer::singleShot(0, action); };
}

int RunProgram(const std::vector<std::string> &arguments)
{
    std::vector<std::string> words = {"orvfmd"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    MAIN_ParseCommandLine((int)words.size(), argv.data());
    PANELS_RegisterAll();
    return MAIN_Run();
}

} // namespace support
