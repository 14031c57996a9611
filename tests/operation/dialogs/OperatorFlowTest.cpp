// The operator's first session against the simulator, through the menus
// and the dialogs with the real state machine and link: auto-detect and
// connect, calibrate the probe position sensor, run the system test with its
// monitor, set up the member, run one FMD test, disconnect.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SendToGauge.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenuCallbacks.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"
#include "operation/dialogs/ProbePositionSensorCalPanel.h"
#include "operation/dialogs/SystemTestMontorPanel.h"
#include "operation/dialogs/SystemTestPanel.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "panels/SystemTestUI.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"
#include "support/DialogScript.h"
#include "support/MaskedPorts.h"
#include "support/PopupRecorder.h"
#include "support/SimProcess.h"
#include "surveys/Surveys.h"

namespace {

// Processes events until pred holds; false when the time ran out.
bool waitFor(const std::function<bool()> &pred, double seconds)
{
    // The condition is tested before the clock, so one that already holds succeeds at once,
    // whatever the time allowed.
    double end = UTIL_Timer() + seconds;
    while (!pred()) {
        if (UTIL_Timer() > end)
            return false;
        // The test runs on the thread that handles the panels' events, so without this call
        // nothing that depends on them could make the condition true. The short delay keeps the
        // loop from taking a whole processor core.
        UI_ProcessSystemEvents();
        UTIL_Delay(0.005);
    }
    return true;
}

bool inState(int state)
{
    return APPLOGIC_GetSystemState() == state;
}

class OperatorFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        ASSERT_TRUE(ports.isValid());
        // Points the serial layer at the temporary folder that the simulator also gets through
        // dir(), so both ends meet there.
        RS232_SetPortsFolder(ports.path().toUtf8().constData());
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        SYSTEMTEST_ClearSystemTestResults();
        // The application code reaches these windows through the global handles, so they are
        // loaded before the state machine, the surveys and the link are started.
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ghStatusPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, STATUSPANEL);
        ASSERT_GT(ghMainPanel, 0);
        APPLOGIC_Initialise();
        SURVEYS_Init();
        ASSERT_EQ(0, CONNECTION_Initialise());
        ASSERT_EQ(0, RXMSGQUEUES_Create());
    }
    void TearDown() override
    {
        // The link is taken down before the windows are discarded, so that no connection is left
        // that could still bring in messages for them.
        CONNECTION_DisconnectFromGauge();
        RXMSGQUEUES_Discard();
        CONNECTION_DeInitialise();
        // The test normally sees the monitor close by itself; this covers a run that stopped while
        // it was open.
        SystemTestMontorPanel_ClosePanel();
        UI_DiscardPanel(ghStatusPanel);
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = ghStatusPanel = 0;
        // The state machine is global and would otherwise carry its last state into the next test.
        APPLOGIC_Initialise();
        RS232_SetPortsFolder(nullptr);
        UI_ProcessSystemEvents();
    }
    std::string dir() const { return ports.path().toStdString(); }

    // QTemporaryDir deletes its folder on destruction. As a fixture member it outlives TearDown,
    // which closes the link first.
    QTemporaryDir ports;
    support::PopupRecorder popups;
};

// Each stage waits for the state that the next one needs: calibration required, system test
// required, then ready for an FMD test. A stage that does not get there stops the test at that
// point, and most of these waits print the state reached.
TEST_F(OperatorFlowTest, FromAutoDetectToAnFMDTestAndBack)
{
    // The simulator is a local of the test, so it is already gone when TearDown runs. The 3 is the
    // port that auto-detect must find and store.
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--systest-ms", "500", "--cycle-ms", "200"}, dir(), 3)) << sim.error();

    // Connect > Auto-detect finds the unit, stores it and connects.
    {
        support::MaskedPorts masked(dir());
        cbMenuConnect(0, MENUBAR_CONNECT_AUTODETECT, nullptr, 0);
    }
    int port = gAppSettings.SubseaConnection.iComPort;
    EXPECT_EQ(3, port);
    ASSERT_TRUE(waitFor([] { return inState(FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING); }, 15))
        << "state " << APPLOGIC_GetSystemState();

    // Config > Probe position sensor calibration > Start Calibration.
    support::DialogScript calibrate;
    // The script has to be prepared before the menu call, because the dialog is opened and worked
    // during that call. finished() is checked as soon as the call returns.
    calibrate.when([] { return ProbePositionSensorCalibratePanel_GetPanelHandle() > 0; }, [] {
        UI_SimulateClick(ProbePositionSensorCalibratePanel_GetPanelHandle(), PPSCALPANEL_BUTTON_START);
    });
    // Gives the script a way to end the dialog through its close box if the planned steps do not
    // come through.
    calibrate.rescue([] { UI_SimulatePanelClose(ProbePositionSensorCalibratePanel_GetPanelHandle()); });
    cbMenuConfig(0, MENUBAR_CONFIG_CALIBRATION, nullptr, 0);
    EXPECT_TRUE(calibrate.finished());
    ASSERT_TRUE(waitFor([] { return inState(FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED); }, 15))
        << "state " << APPLOGIC_GetSystemState();

    // Config > Start system test > Start; the monitor opens, and its Start
    // is taken once the level is good enough.
    support::DialogScript start;
    start.when([] { return SystemTestStart_GetPanelHandle() > 0; },
               [] { UI_SimulateClick(SystemTestStart_GetPanelHandle(), SYSTESTSTART_BUTTON_START); });
    start.rescue([] { UI_SimulatePanelClose(SystemTestStart_GetPanelHandle()); });
    cbMenuConfig(0, MENUBAR_CONFIG_SYSTEMTEST, nullptr, 0);
    EXPECT_TRUE(start.finished());
    ASSERT_TRUE(waitFor(
        [] {
            // The monitor may not be open yet, so the handle is tested first. dimmed starts at 1,
            // so an attribute that cannot be read counts as not ready instead of passing as
            // enabled.
            int panel = SystemTestMontorPanel_GetPanelHandle();
            int dimmed = 1;
            return panel > 0 &&
                   UI_GetCtrlAttributeInt(panel, SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED, &dimmed) == UI_OK &&
                   dimmed == 0;
        },
        10));
    // The monitor closes during the click itself, so its handle is 0 right after. The result
    // arrives later, and only the state shows it.
    UI_SimulateClick(SystemTestMontorPanel_GetPanelHandle(), SYSTESTMONITOR_BUTTON_START);
    EXPECT_EQ(0, SystemTestMontorPanel_GetPanelHandle());
    ASSERT_TRUE(waitFor([] { return inState(FMD_SYSTEM_STATE__FMDTEST_READY); }, 15))
        << "state " << APPLOGIC_GetSystemState();
    EXPECT_EQ(SYSTEMTEST_STATUS__VALID, SYSTEMTEST_GetSystemTestStatus());

    // Test Setup > FMD test set-up, then Start FMD Test.
    support::DialogScript setup;
    setup.when([] { return TestSetupPanel_GetPanelHandle() > 0; }, [] {
        int panel = TestSetupPanel_GetPanelHandle();
        UI_SimulateTyping(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, "610");
        UI_SimulateClick(panel, TESTSETUPPANEL_BUTTON_OK);
    });
    setup.rescue([] { UI_SimulatePanelClose(TestSetupPanel_GetPanelHandle()); });
    cbMenuTestSetup(0, MENUBAR_TESTSETUP_FMD, nullptr, 0);
    EXPECT_TRUE(setup.finished());
    EXPECT_EQ(610, gAppSettings.iMemberDiameter);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);

    // Compared as a difference, so the check does not depend on the counter starting at zero.
    uint32_t before = gAppStatus.uiCompletedTests;
    MAINPANEL_StartFMDTest();
    // TESTING has to be seen first. The state is still READY from the system test, so waiting for
    // READY alone could succeed before the FMD test had begun.
    ASSERT_TRUE(waitFor([] { return inState(FMD_SYSTEM_STATE__FMDTEST_TESTING); }, 5));
    ASSERT_TRUE(waitFor([] { return inState(FMD_SYSTEM_STATE__FMDTEST_READY); }, 15));
    uint32_t after = gAppStatus.uiCompletedTests;
    EXPECT_EQ(before + 1, after);

    // Connect > Disconnect.
    cbMenuConnect(0, MENUBAR_CONNECT_DISCONNECT, nullptr, 0);
    EXPECT_TRUE(waitFor([] { return inState(FMD_SYSTEM_STATE__WAITING_CONNECTION); }, 10));
}

} // namespace
