// The results output through the real program: stored settings that enable
// it on a second pseudo-terminal, start-up, Connect to the subsea unit
// simulator, the member set-up, Start FMD Test, and Exit. The far end of the
// output port reads the test's line and, after its delay, the reset line;
// the worker has ended by the time the program returns.
#include <gtest/gtest.h>


#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "link/RxMessageHandler.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ResultsOutput.h"
#include "support/DialogScript.h"
#include "support/PopupRecorder.h"
#include "support/ProgramRoad.h"
#include "support/PtyPort.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"

using support::Later;
using support::MainMenuBar;

namespace {

const int kOutputCom = 31;
const int kSimSerial = 12345;

int state()
{
    return APPLOGIC_GetSystemState();
}

// Settings and the system test an earlier session on this unit left: the
// link on the simulator's port, the output on the second port with the
// serial number and a 1 s reset line.
void storeEarlierSession(int simCom)
{
    support::StoreSystemTest(support::PassedSystemTest(kSimSerial));
    APPSETTINGS_SetDefaultValues();
    APPSETTINGS_SetSubseaConnectionSettings(simCom, 115200, 11);
    ResultsOutputSettings &o = gAppSettings.ResultsOutput;
    o.iEnabled = 1;
    o.iComPort = kOutputCom;
    o.iSerialNumberSwitch = 1;
    o.iResetDelay = 1;
    ASSERT_EQ(0, APPSETTINGS_SaveApplicationSettings());
}

} // namespace

TEST(ResultsOutputRoad, AnFMDTestsLineReachesTheSecondPort)
{
    support::UserFolderSandbox folder;
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--calibrated", "--scenario", "flooded", "--cycle-ms", "200", "--serial",
                           std::to_string(kSimSerial)}))
        << sim.error();
    storeEarlierSession(sim.com());
    support::PtyPort output;
    ASSERT_TRUE(output.create(sim.portsDir(), kOutputCom));
    support::PopupRecorder popups(1);

    std::string received, testLine, expectedLine;
    int heartbeatWhileRunning = 0, result = -1;
    support::DialogScript road(60000);
    road.rescue([] {
        if (TestSetupPanel_GetPanelHandle() > 0)
            UI_SimulatePanelClose(TestSetupPanel_GetPanelHandle());
        giExitApp = 1;
    });
    road.when([] { return ghMainPanel > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              [&] {
                  heartbeatWhileRunning = RESULTSOUTPUT_GetHeartbeat();
                  UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_CONNECT);
              });
    road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_READY; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_TESTSETUP_FMD); }));
    road.when([] { return TestSetupPanel_GetPanelHandle() > 0; },
              Later([] {
                  int p = TestSetupPanel_GetPanelHandle();
                  UI_SimulateClick(p, TESTSETUPPANEL_RADIO_MM);
                  UI_SimulateTyping(p, TESTSETUPPANEL_NUMERIC_DIAMETER, "762");
                  UI_SetCtrlValInt(p, TESTSETUPPANEL_RING_MEMBER_TYPE, MEMBER_TYPE__VERTICAL);
                  UI_SimulateCommit(p, TESTSETUPPANEL_RING_MEMBER_TYPE);
                  UI_SimulateClick(p, TESTSETUPPANEL_BUTTON_OK);
              }));
    road.when([] { return TestSetupPanel_GetPanelHandle() <= 0 && (gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET) &&
                          support::LinkTakesACommand(); },
              Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    // The test's line, then its reset line, as the far end reads them.
    road.when(
        [&] {
            received += output.read(256, 0);
            return received.find('\n') != std::string::npos;
        },
        [&] {
            const FMDTestRecord *t = FMDTEST_Get();
            result = t->iResult;
            const PackedTimeFields &lt = t->sLocalTime;
            char line[128];
            snprintf(line, sizeof line, ",,762,VM,Flooded,762,%04d-%02d-%02d %02d:%02d:%02d,%06d\n",
                     (int)lt.iYear + 1900, (int)lt.iMon + 1, (int)lt.iMDay, (int)lt.iHour, (int)lt.iMin,
                     (int)lt.iSec, kSimSerial);
            expectedLine = line;
            testLine = received.substr(0, received.find('\n') + 1);
            received.erase(0, testLine.size());
        });
    road.when(
        [&] {
            received += output.read(256, 0);
            return received.find('\n') != std::string::npos;
        },
        Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_EXIT); }));

    EXPECT_EQ(0, support::RunProgram());
    for (const support::RecordedPopup &p : popups.all())
        printf("pop-up [%s] %s\n", p.title.c_str(), p.message.c_str());
    ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps in state " << state();
    EXPECT_FALSE(road.timedOut());

    EXPECT_NE(0, heartbeatWhileRunning) << "start-up started the output";
    EXPECT_EQ(FMD_RESULT__FLOODED, result);
    EXPECT_EQ(expectedLine, testLine);
    EXPECT_EQ("0,0,0,0,0,0,0,0\n", received);
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat()) << "shutdown joined the worker";
    EXPECT_EQ(2, RESULTSOUTPUT_GetSendCount());
}
