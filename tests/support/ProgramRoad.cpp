/*
 * Prepares, steers and runs the whole program inside a test. StoreSystemTest sets up stored state
 * beforehand, the import helpers register condition and action pairs on a DialogScript, and
 * RunProgram then enters the main loop in which those steps can fire.
 */
#include "support/ProgramRoad.h"

#include <QTimer>

#include <string.h>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "panels/PanelFiles.h"
#include "panels/WorkPackageUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/DialogScript.h"
#include "surveys/WorkPackageImportPanel.h"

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
    // Folders and settings come up before the results are touched; clearing first leaves m as the
    // only entry.
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    SYSTEMTEST_ClearSystemTestResults();
    SYSTEMTEST_AddSysTestResults(&m);
}

int MainMenuBar()
{
    int bar = 0;
    // bar keeps its 0 when no main panel exists.
    if (ghMainPanel > 0)
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    return bar;
}

std::function<void()> Later(std::function<void()> action)
{
    // The returned function only queues the action, held by copy, and returns at once; the event
    // loop runs it on a later pass.
    return [action] { QTimer::singleShot(0, action); };
}

static bool workPackageImportShown()
{
    return WORKPACKAGEIMPORT_GetPanelHandle() > 0;
}

static void fillInWorkPackageImport(const std::string &plan, bool headerRow)
{
    int p = WORKPACKAGEIMPORT_GetPanelHandle();
    UI_SimulateTyping(p, WORKPACKAGEPANEL_STRING_PATH, plan.c_str());
    if (headerRow)
        UI_SimulateClick(p, WORKPACKAGEPANEL_CHECK_HEADER_ROW);
}

void FillInWorkPackageImport(DialogScript &road, const std::string &plan, bool headerRow)
{
    road.when(workPackageImportShown, [plan, headerRow] { fillInWorkPackageImport(plan, headerRow); });
}

void ImportWorkPackage(DialogScript &road, const std::string &plan, bool headerRow)
{
    // Typing and click are queued together, so the path is in place before Import is pressed.
    road.when(workPackageImportShown, Later([plan, headerRow] {
                  fillInWorkPackageImport(plan, headerRow);
                  UI_SimulateClick(WORKPACKAGEIMPORT_GetPanelHandle(), WORKPACKAGEPANEL_BUTTON_IMPORT);
              }));
}

void CloseDialogsAndExit(const std::vector<int> &panels)
{
    for (int p : panels)
        if (p > 0)
            UI_SimulatePanelClose(p);
    // Set after the panels are closed.
    giExitApp = 1;
}

int RunProgram(const std::vector<std::string> &arguments)
{
    std::vector<std::string> words = {"orvfmd"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    // argv ends in a null pointer that the count leaves out: one argument gives a count of 2 and
    // three entries.
    argv.push_back(nullptr);
    MAIN_ParseCommandLine((int)words.size(), argv.data());
    PANELS_RegisterAll();
    return MAIN_Run();
}

} // namespace support
