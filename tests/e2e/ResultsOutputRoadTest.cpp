// The results output through the real program: stored settings that enable
// it on a second pseudo-terminal, start-up, Connect to the subsea unit
// simulator, the member set-up, Start FMD Test, and Exit. The far end of the
// output port reads the test's line and, after its delay, the reset line;
// the worker has ended by the time the program returns. Then tests
// auto-logged on the planned rows of an imported work package, with the
// output switched off and on again in its set-up dialog.
#include <gtest/gtest.h>


#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
#include "panels/ResultsOutputUI.h"
#include "panels/WorkPackageUI.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ResultsOutput.h"
#include "reports/ResultsOutputSetupPanel.h"
#include "support/DialogScript.h"
#include "support/PopupRecorder.h"
#include "support/ProgramRoad.h"
#include "support/PtyPort.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"
#include "surveys/Surveys.h"
#include "surveys/WorkPackageImportPanel.h"

using support::Later;
using support::MainMenuBar;

namespace {

const int kOutputCom = 31;
const int kSimSerial = 12345;

int state()
{
    return APPLOGIC_GetSystemState();
}

// The results line of a test under the default field switches with the
// serial number on.
std::string expectedLine(const FMDTestRecord &t)
{
    const PackedTimeFields &lt = t.sLocalTime;
    char line[256];
    snprintf(line, sizeof line, "%s,%s,%u,%s,%s,%u,%04d-%02d-%02d %02d:%02d:%02d,%06d\n", t.acLocation, t.acID,
             (unsigned)t.uiMemberSize, TEXT_LOOKUP(apcTEXT_MemberTypeShort, t.iMemberType),
             TEXT_LOOKUP(apcTEXT_FMDTestResultShort, t.iResult), (unsigned)t.uiFloodedPosition,
             (int)lt.iYear + 1900, (int)lt.iMon + 1, (int)lt.iMDay, (int)lt.iHour, (int)lt.iMin, (int)lt.iSec,
             kSimSerial);
    return line;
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

// Each road: the simulator's unit, the earlier session's settings, and the
// far end of the output port.
class ResultsOutputRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start({"--calibrated", "--scenario", "flooded", "--cycle-ms", "200", "--serial",
                               std::to_string(kSimSerial)}))
            << sim.error();
        storeEarlierSession(sim.com());
        ASSERT_TRUE(output.create(sim.portsDir(), kOutputCom));
    }
    // Runs the program along road; the road must have ended, not timed out.
    static void run(const support::DialogScript &road, const support::PopupRecorder &popups)
    {
        EXPECT_EQ(0, support::RunProgram());
        for (const support::RecordedPopup &p : popups.all())
            printf("pop-up [%s] %s\n", p.title.c_str(), p.message.c_str());
        ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps in state " << state();
        EXPECT_FALSE(road.timedOut());
    }

    support::UserFolderSandbox folder;
    support::SimProcess sim;
    support::PtyPort output;
};

} // namespace

TEST_F(ResultsOutputRoad, AnFMDTestsLineReachesTheSecondPort)
{
    support::PopupRecorder popups(1);

    std::string received, testLine, expectedLine;
    int heartbeatWhileRunning = 0, result = -1;
    support::DialogScript road(60000);
    road.rescue([] { support::CloseDialogsAndExit({TestSetupPanel_GetPanelHandle()}); });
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

    ASSERT_NO_FATAL_FAILURE(run(road, popups));

    EXPECT_NE(0, heartbeatWhileRunning) << "start-up started the output";
    EXPECT_EQ(FMD_RESULT__FLOODED, result);
    EXPECT_EQ(expectedLine, testLine);
    EXPECT_EQ("0,0,0,0,0,0,0,0\n", received);
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat()) << "shutdown joined the worker";
    EXPECT_EQ(2, RESULTSOUTPUT_GetSendCount());
}

namespace {

FMDTestRecord surveyRow(int position)
{
    FMDTestRecord t;
    memset(&t, 0, sizeof t);
    SURVEYS_GetCopyTestResults(position, &t);
    return t;
}

bool rowTested(int position)
{
    return surveyRow(position).iResult != FMD_RESULT__NOT_RUN;
}

// Ready for the next test: the unit no longer busy with the last one.
bool readyToStart()
{
    return state() == FMD_SYSTEM_STATE__FMDTEST_READY &&
           !RXMSGHANDLER_GetStatusFlag(&gAppStatus.sStatus, STATUS_FLAG__BUSY);
}

// Config > Results output set-up, the enable switch turned over, OK.
void toggleOutputInTheSetUp(support::DialogScript &road)
{
    road.then(Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_RESULTS_OUTPUT); }));
    road.when([] { return ResultsOutputSetup_GetPanelHandle() > 0; },
              Later([] {
                  int p = ResultsOutputSetup_GetPanelHandle();
                  UI_SimulateClick(p, RESULTSOUTPUTSETUP_CHECK_ENABLED);
                  UI_SimulateClick(p, RESULTSOUTPUTSETUP_BUTTON_OK);
              }));
    road.when([] { return ResultsOutputSetup_GetPanelHandle() <= 0; }, [] {});
}

} // namespace

// A work package of three planned points, Test Auto Log on: the first test
// is logged on row 1 and its line carries that row's location and ID; with
// the output switched off in its set-up the second test (row 2) sends
// nothing; switched on again, the next line the far end reads is row 3's.
TEST_F(ResultsOutputRoad, AutoLoggedTestsOnPlannedRowsCarryTheirLocationAndID)
{
    gAppSettings.ResultsOutput.iResetLine = 0; // only result lines reach the far end
    ASSERT_EQ(0, APPSETTINGS_SaveApplicationSettings());
    std::string plan = folder.file("plan.csv");
    std::ofstream(plan, std::ios::binary) << "Leg A1,N1,762,VM\nLeg A1,N2,610,HM\nBrace B2,N3,508,DM\n";
    support::PopupRecorder popups(2); // Exit: "Don't Save" for the imported survey

    std::string received;
    std::vector<std::string> lines;
    auto lineArrived = [&] {
        received += output.read(256, 0);
        size_t end = received.find('\n');
        if (end == std::string::npos)
            return false;
        lines.push_back(received.substr(0, end + 1));
        received.erase(0, end + 1);
        return true;
    };
    int autoLogAfterImport = -1, heartbeatWhileOff = -1;
    support::DialogScript road(90000);
    road.rescue(
        [] { support::CloseDialogsAndExit({WORKPACKAGEIMPORT_GetPanelHandle(), ResultsOutputSetup_GetPanelHandle()}); });
    road.when([] { return ghMainPanel > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_IMPORT); }));
    support::ImportWorkPackage(road, plan, false);
    road.when([] { return WORKPACKAGEIMPORT_GetPanelHandle() <= 0 && SURVEYS_NumberOfTestResults() == 3; },
              [&] {
                  autoLogAfterImport = (gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG) ? 1 : 0;
                  // The operator switches Test Auto Log on again, as the settings dialog does.
                  gAppSettings.uiOptions |= APPSETTINGS_OPTION__TEST_AUTO_LOG;
                  UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_CONNECT);
              });
    // Row 1, output on: its line.
    road.when(readyToStart, Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    road.when(lineArrived, [] {});
    // Row 2, output off.
    toggleOutputInTheSetUp(road);
    road.when(readyToStart, Later([&] {
                  heartbeatWhileOff = RESULTSOUTPUT_GetHeartbeat();
                  UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST);
              }));
    road.when([] { return rowTested(2) && state() == FMD_SYSTEM_STATE__FMDTEST_READY; }, [] {});
    // Row 3, output on again: the next line the far end reads.
    toggleOutputInTheSetUp(road);
    road.when(readyToStart, Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    road.when(lineArrived, Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_EXIT); }));

    ASSERT_NO_FATAL_FAILURE(run(road, popups));

    EXPECT_EQ(0, autoLogAfterImport) << "the import switched Test Auto Log off";
    EXPECT_EQ(0, heartbeatWhileOff) << "the set-up stopped the output";
    FMDTestRecord rows[3] = {surveyRow(1), surveyRow(2), surveyRow(3)};
    EXPECT_STREQ("Leg A1", rows[0].acLocation);
    EXPECT_STREQ("N1", rows[0].acID);
    EXPECT_STREQ("N2", rows[1].acID);
    EXPECT_STREQ("Brace B2", rows[2].acLocation);
    EXPECT_STREQ("N3", rows[2].acID);
    for (const FMDTestRecord &t : rows)
        EXPECT_EQ(FMD_RESULT__FLOODED, +t.iResult) << t.acID;
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("Leg A1,N1,762,VM,Flooded,", 0)) << lines[0];
    EXPECT_EQ(expectedLine(rows[0]), lines[0]);
    EXPECT_EQ(0u, lines[1].rfind("Brace B2,N3,508,DM,Flooded,", 0)) << lines[1] << " (row 2's line must never be sent)";
    EXPECT_EQ(expectedLine(rows[2]), lines[1]);
    EXPECT_EQ("", received);
    EXPECT_EQ(1, RESULTSOUTPUT_GetSendCount()) << "the restarted output sent row 3's line";
}
