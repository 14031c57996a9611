// What the state machine tests share: the main window and the link's queues
// as start-up makes them, the log, and a passed system test put in the past.
#ifndef ORVFMD_APPLOGICTESTSUPPORT_H
#define ORVFMD_APPLOGICTESTSUPPORT_H

#include <cstring>
#include <ctime>
#include <string>

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "operation/dialogs/SystemTestMontorPanel.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "support/UserFolderSandbox.h"

namespace applogictest {

// Packed fields are compared through copies: the assertions take references.
template <typename T> T copyOf(T value)
{
    return value;
}

inline void openWindowAndLinkQueues()
{
    PANELS_RegisterAll();
    APPSETTINGS_Init();
    ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
    CONNECTION_Initialise();
    RXMSGQUEUES_Create();
}

inline void closeWindowAndLinkQueues()
{
    RXMSGQUEUES_Discard();
    CONNECTION_DeInitialise();
    if (ghMainPanel > 0)
        UI_DiscardPanel(ghMainPanel);
    ghMainPanel = 0;
}

inline std::string logText()
{
    const char *path = APPLOG_GetFilenameIncPath();
    return path && *path ? support::readText(path) : std::string();
}

inline int64_t &pastTime()
{
    static int64_t when;
    return when;
}

inline int64_t pastClock(void)
{
    return pastTime();
}

// The unit's system test results with the given result code.
inline SystemTestResultsMessage systemTestResults(int code, int32_t serial)
{
    SystemTestResultsMessage m;
    memset(&m, 0, sizeof(m));
    m.iSize = 740;
    m.iSerialNumber = serial;
    m.iResultCode = code;
    m.iPotDiameter = 325;
    m.iGain = 24;
    m.iSignal = 60;
    m.iNoise = 3;
    m.iRingdown = 1500;
    m.iAScanRange = 420;
    return m;
}

// A passed system test of the given unit, recorded ageSeconds ago.
inline void storePassedSystemTest(int32_t serial, int64_t ageSeconds)
{
    pastTime() = (int64_t)time(nullptr) - ageSeconds;
    SYSTEMTEST_SetClock(pastClock);
    SystemTestResultsMessage m = systemTestResults(SUBSEA_SYSTEMTEST__PASSED, serial);
    SYSTEMTEST_AddSysTestResults(&m);
    SYSTEMTEST_SetClock(nullptr);
}

// Default settings, neither mode, no stored tests, the state machine just
// initialised: the program as it stands after start-up.
inline void resetApplication()
{
    APPSETTINGS_SetDefaultValues();
    gAppSettings.uiOptions = 0; // no Auto Log unless a test asks for it
    giFullModeSystem = 0;
    giDemoModeSystem = 0;
    giStatusPanelVisible = 0;
    SYSTEMTEST_ClearSystemTestResults();
    FMDTEST_ClearResults();
    memset(&gAppStatus, 0, sizeof(gAppStatus));
    APPLOGIC_Initialise();
}

// Leaves no link, monitor or responder behind.
inline void releaseApplication()
{
    CONNECTION_DisconnectFromGauge();
    SystemTestMontorPanel_ClosePanel();
    UI_SetPopupResponder(nullptr, nullptr);
    SYSTEMTEST_SetClock(nullptr);
}

} // namespace applogictest

#endif
