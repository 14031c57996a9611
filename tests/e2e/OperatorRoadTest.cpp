// The operator's road through the real program against the subsea unit
// simulator: start-up, Auto-detect, probe position sensor calibration,
// system test, member set-up, FMD tests, override, Log Test, save,
// disconnect, open and Exit, all through the program's own main loop, menus, buttons and dialogs.
// Every step waits for the state it needs; pop-ups are answered and kept.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdio.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/OverrideTestResultPanel.h"
#include "operation/dialogs/ProbePositionSensorCalPanel.h"
#include "operation/dialogs/SystemTestMontorPanel.h"
#include "operation/dialogs/SystemTestPanel.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowSurveyDialogs.h"
#include "panels/MainWindowUI.h"
#include "panels/SystemTestUI.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIMenus.h"
#include "platform/ui/UISimulate.h"
#include "surveys/LogDetailsPanelCallbacks.h"
#include "surveys/Surveys.h"
#include "support/DialogScript.h"
#include "support/ProgramRoad.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"

using support::Later;
using support::MainMenuBar;

namespace {

const int kRoadTimeoutMs = 45000;

struct Popup {
    int kind;
    std::string title, message;
};

// Messages are acknowledged; a file dialog gets the path set for it.
struct Responder {
    std::vector<Popup> popups;
    std::string filePath;

    static int respond(const UIPopupRequest *r, char *textOut, size_t textOutSize, void *data)
    {
        Responder *self = static_cast<Responder *>(data);
        self->popups.push_back({r->kind, r->title ? r->title : "", r->message ? r->message : ""});
        if (textOut && textOutSize)
            textOut[0] = '\0';
        if (r->kind == UI_POPUP_FILE_SELECT) {
            if (self->filePath.empty())
                return UI_POPUP_CANCELLED;
            snprintf(textOut, textOutSize, "%s", self->filePath.c_str());
            return UI_POPUP_SELECTED;
        }
        return r->kind == UI_POPUP_MESSAGE ? 0 : 1;
    }
    bool saw(const std::string &text) const
    {
        for (const Popup &p : popups)
            if (p.message.find(text) != std::string::npos)
                return true;
        return false;
    }
};

int state()
{
    return APPLOGIC_GetSystemState();
}

std::string text(int control)
{
    char buffer[4096] = "";
    UI_GetCtrlValString(ghMainPanel, control, buffer, sizeof buffer);
    return buffer;
}

int intValue(int panel, int control)
{
    int v = -1;
    UI_GetCtrlValInt(panel, control, &v);
    return v;
}

int attribute(int control, int attr)
{
    int v = -1;
    UI_GetCtrlAttributeInt(ghMainPanel, control, attr, &v);
    return v;
}

// What the result area says once a test has ended.
struct Shown {
    std::string result, cycles, systemStatus, commsStatus;
    int led = -1, ledColour = -1, overrideDimmed = -1, logDimmed = -1;
    int testResult = -1;
};

// Text boxes hand their line ends back as "\n".
std::string lines(std::string text)
{
    for (char &ch : text)
        if (ch == '\r')
            ch = '\n';
    return text;
}

Shown readResultArea()
{
    Shown s;
    s.result = lines(text(MAINPANEL_TEXTBOX_RESULT));
    s.testResult = FMDTEST_Get()->iResult;
    s.cycles = text(MAINPANEL_TEXTBOX_CYCLES);
    s.systemStatus = text(MAINPANEL_STRING_SYSTEM_STATUS);
    s.commsStatus = text(MAINPANEL_STRING_COMMS_STATUS);
    s.led = intValue(ghMainPanel, MAINPANEL_LED_RESULT);
    s.ledColour = attribute(MAINPANEL_LED_RESULT, UI_ATTR_ON_COLOR);
    s.overrideDimmed = attribute(MAINPANEL_BUTTON_OVERRIDE, UI_ATTR_DIMMED);
    s.logDimmed = attribute(MAINPANEL_BUTTON_LOG_TEST, UI_ATTR_DIMMED);
    return s;
}

std::string title()
{
    char buffer[256] = "";
    UI_GetPanelAttributeString(ghMainPanel, UI_ATTR_TITLE, buffer, sizeof buffer);
    return buffer;
}

int gridRows()
{
    int rows = -1;
    UI_GetNumTableRows(ghMainPanel, MAINPANEL_TABLE_SURVEY, &rows);
    return rows;
}

bool testEnded()
{
    return state() == FMD_SYSTEM_STATE__FMDTEST_READY && (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__COMPLETE);
}

// Ends whatever dialog a stuck road left open, then the program.
void rescue()
{
    support::CloseDialogsAndExit({TestSetupPanel_GetPanelHandle(), OverrideTestResultPanel_GetPanelHandle(),
                                  ProbePositionSensorCalibratePanel_GetPanelHandle(), SystemTestStart_GetPanelHandle(),
                                  SystemTestMontorPanel_GetPanelHandle(), LOGDETAILSPANEL_GetPanelHandle()});
}

void runProgram()
{
    EXPECT_EQ(0, support::RunProgram());
}

std::string logFile(const support::UserFolderSandbox &folder)
{
    return support::readText(folder.file("logfile.txt"));
}

bool has(const std::string &haystack, const std::string &needle)
{
    return haystack.find(needle) != std::string::npos;
}

bool memberConfirmed()
{
    return TestSetupPanel_GetPanelHandle() <= 0 && (gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
}

// Test Setup > FMD test set-up: diameter typed in mm and the member type,
// then Start FMD Test once the dialog has gone.
void addMemberSetupAndStart(support::DialogScript &road, const char *diameter, int memberType)
{
    road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_READY; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_TESTSETUP_FMD); }));
    road.when([] { return TestSetupPanel_GetPanelHandle() > 0; },
              Later([diameter, memberType] {
                  int p = TestSetupPanel_GetPanelHandle();
                  UI_SimulateClick(p, TESTSETUPPANEL_RADIO_MM);
                  UI_SimulateTyping(p, TESTSETUPPANEL_NUMERIC_DIAMETER, diameter);
                  UI_SetCtrlValInt(p, TESTSETUPPANEL_RING_MEMBER_TYPE, memberType);
                  UI_SimulateCommit(p, TESTSETUPPANEL_RING_MEMBER_TYPE);
                  UI_SimulateClick(p, TESTSETUPPANEL_BUTTON_OK);
              }));
    road.when([] { return memberConfirmed() && support::LinkTakesACommand(); },
              Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_START_FMDTEST); }));
    // The new test is running (an earlier one may still read complete).
    road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_TESTING; }, [] {});
}

} // namespace

// A first session on a new unit: nothing stored, the sensor needs
// calibrating and no system test was ever run.
TEST(OperatorRoad, FirstSessionFromAutoDetectToExit)
{
    support::UserFolderSandbox folder;
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--systest-ms", "600", "--cycle-ms", "200", "--calib-status", "5"})) << sim.error();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());

    Responder popups;
    popups.filePath = (scratch.path() + "/north-leg.osf").toStdString();
    UI_SetPopupResponder(Responder::respond, &popups);

    Shown afterTest, afterOverride, afterSystemTest;
    int probeLedWhileUncalibrated = -1, stateAfterDisconnect = -1;
    std::string titleAfterSave, titleAfterOpen;
    int rowsAfterLog = -1, logDimmedAfterLog = -1, openedTests = -1;
    SurveyRecord *surveyBeforeOpen = nullptr;
    int connectChecked = -1, disconnectDimmed = -1;

    support::DialogScript road(kRoadTimeoutMs);
    road.rescue(rescue);
    // Connect > Auto-detect finds the unit on its port and connects.
    road.when([] { return ghMainPanel > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_AUTODETECT); }));
    // The sensor asks for calibration: Config > Probe position sensor calibration.
    road.when([] { return state() == FMD_SYSTEM_STATE__PROBE_POS_REQUIRES_CALIBRATING; },
              [&] {
                  probeLedWhileUncalibrated = attribute(MAINPANEL_LED_PROBE, UI_ATTR_ON_COLOR);
                  Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_CALIBRATION); })();
              });
    road.when([] { return ProbePositionSensorCalibratePanel_GetPanelHandle() > 0; },
              Later([] {
                  UI_SimulateClick(ProbePositionSensorCalibratePanel_GetPanelHandle(), PPSCALPANEL_BUTTON_START);
              }));
    // No system test on record: Config > Start system test, then the monitor's Start.
    road.when([] { return state() == FMD_SYSTEM_STATE__SYSTEMTEST_REQUIRED && support::LinkTakesACommand(); },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONFIG_SYSTEMTEST); }));
    road.when([] { return SystemTestStart_GetPanelHandle() > 0; },
              Later([] { UI_SimulateClick(SystemTestStart_GetPanelHandle(), SYSTESTSTART_BUTTON_START); }));
    road.when(
        [] {
            int p = SystemTestMontorPanel_GetPanelHandle();
            int dimmed = 1;
            return p > 0 && UI_GetCtrlAttributeInt(p, SYSTESTMONITOR_BUTTON_START, UI_ATTR_DIMMED, &dimmed) == 0 &&
                   dimmed == 0 && support::LinkTakesACommand();
        },
        Later([] { UI_SimulateClick(SystemTestMontorPanel_GetPanelHandle(), SYSTESTMONITOR_BUTTON_START); }));
    road.when([] { return state() == FMD_SYSTEM_STATE__FMDTEST_READY && SYSTEMTEST_GetSystemTestStatus() == 3; },
              [&] {
                  afterSystemTest = readResultArea();
                  UI_GetMenuBarAttributeInt(MainMenuBar(), MENUBAR_CONNECT_CONNECT, UI_ATTR_CHECKED, &connectChecked);
                  UI_GetMenuBarAttributeInt(MainMenuBar(), MENUBAR_CONNECT_DISCONNECT, UI_ATTR_DIMMED,
                                            &disconnectDimmed);
              });
    // The default unit reads dry.
    addMemberSetupAndStart(road, "762", MEMBER_TYPE__VERTICAL);
    road.when(testEnded, [&] {
        afterTest = readResultArea();
        Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_OVERRIDE); })();
    });
    road.when([] { return OverrideTestResultPanel_GetPanelHandle() > 0; },
              Later([] {
                  int p = OverrideTestResultPanel_GetPanelHandle();
                  UI_SimulateTyping(p, OVERRIDEPANEL_TEXTBOX_REASON, "Diver saw water");
                  UI_SimulateClick(p, OVERRIDEPANEL_BUTTON_OK);
              }));
    // Log Test with its details, File > Save As into the scratch folder.
    road.when([] { return OverrideTestResultPanel_GetPanelHandle() <= 0 &&
                          FMDTEST_Get()->iResult == FMD_RESULT__FLOODED_OVERRIDDEN; },
              [&] {
                  afterOverride = readResultArea();
                  Later([] { UI_SimulateClick(ghMainPanel, MAINPANEL_BUTTON_LOG_TEST); })();
              });
    road.when([] { return LOGDETAILSPANEL_GetPanelHandle() > 0; },
              Later([] {
                  int p = LOGDETAILSPANEL_GetPanelHandle();
                  UI_SimulateTyping(p, LOGPANEL_STRING_LOCATION, "North leg");
                  UI_SimulateTyping(p, LOGPANEL_STRING_POSITION, "Node 3");
                  UI_SimulateClick(p, LOGPANEL_BUTTON_OK);
              }));
    // Logged; the next STATUS refreshes the window and dims Log Test.
    road.when([] { return LOGDETAILSPANEL_GetPanelHandle() <= 0 && (FMDTEST_Get()->uiFlags & FMD_TEST_FLAG__LOGGED) &&
                          attribute(MAINPANEL_BUTTON_LOG_TEST, UI_ATTR_DIMMED) == 1; },
              [&] {
                  rowsAfterLog = gridRows();
                  logDimmedAfterLog = attribute(MAINPANEL_BUTTON_LOG_TEST, UI_ATTR_DIMMED);
                  Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_SAVEAS); })();
              });
    // Saved once the title names the file without "(not saved)"; then Disconnect.
    road.when(
        [&] {
            titleAfterSave = title();
            return has(titleAfterSave, "north-leg.osf") && !has(titleAfterSave, "(not saved)");
        },
        Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_DISCONNECT); }));
    // Disconnected: File > Open the saved survey again, then Exit.
    road.when([] { return state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              [&] {
                  stateAfterDisconnect = state();
                  surveyBeforeOpen = SURVEY_Get();
                  Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_OPEN); })();
              });
    road.when([&] { return SURVEY_Get() != surveyBeforeOpen && SURVEY_Get() != nullptr &&
                           LIST_NumItems(SURVEY_Get()->hTestList) == 1; },
              [&] {
                  openedTests = gridRows();
                  titleAfterOpen = title();
                  Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_EXIT); })();
              });

    runProgram();
    UI_SetPopupResponder(nullptr, nullptr);
    for (const Popup &p : popups.popups)
        printf("pop-up [%s] %s\n", p.title.c_str(), p.message.c_str());
    ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps in state " << state();
    EXPECT_FALSE(road.timedOut());

    // What the operator was told on the way.
    EXPECT_TRUE(popups.saw("The Probe Position Sensor Requires Calibration"));
    EXPECT_TRUE(popups.saw("No System Tests have ever been recorded"));
    EXPECT_EQ(UI_COLOR_RED, probeLedWhileUncalibrated);

    // System test passed: green LED, its block in the cycle box.
    EXPECT_EQ(1, afterSystemTest.led);
    EXPECT_EQ(UI_COLOR_GREEN, afterSystemTest.ledColour);
    EXPECT_EQ(0u, afterSystemTest.result.find("System Test\nPassed")) << afterSystemTest.result;
    EXPECT_TRUE(has(afterSystemTest.cycles, "Serial No. 12345")) << afterSystemTest.cycles;

    // Connected: Connect checked, Disconnect offered.
    EXPECT_EQ(1, connectChecked);
    EXPECT_EQ(0, disconnectDimmed);

    // The dry test: green LED, NOT FLOODED, Override and Log Test offered.
    EXPECT_EQ(1, afterTest.led);
    EXPECT_EQ(UI_COLOR_GREEN, afterTest.ledColour);
    EXPECT_TRUE(has(afterTest.result, "Dry")) << afterTest.result;
    EXPECT_TRUE(has(afterTest.cycles, "NOT FLOODED")) << afterTest.cycles;
    EXPECT_TRUE(has(afterTest.cycles, "Tested ")) << afterTest.cycles;
    EXPECT_EQ(0, afterTest.overrideDimmed);
    EXPECT_EQ(0, afterTest.logDimmed);
    EXPECT_TRUE(has(afterTest.systemStatus, "System Test done on ")) << afterTest.systemStatus;
    EXPECT_EQ("Connected to Subsea Instrument", afterTest.commsStatus);

    // Overridden: orange, Override dimmed.
    EXPECT_EQ(0xFF6600, afterOverride.ledColour);
    EXPECT_TRUE(has(afterOverride.result, "Overridden")) << afterOverride.result;
    EXPECT_EQ(1, afterOverride.overrideDimmed);
    EXPECT_EQ(FMD_RESULT__FLOODED_OVERRIDDEN, afterOverride.testResult);
    EXPECT_EQ(FMD_RESULT__DRY, afterTest.testResult);

    // Logged into the grid, saved where the file dialog said (header and
    // one test), and read back by File > Open.
    EXPECT_EQ(1, rowsAfterLog);
    EXPECT_EQ(1, logDimmedAfterLog);
    EXPECT_EQ(2249u + 2839u, support::readFile(popups.filePath).size());
    EXPECT_TRUE(has(titleAfterSave, "north-leg.osf")) << titleAfterSave;
    EXPECT_EQ(FMD_SYSTEM_STATE__WAITING_CONNECTION, stateAfterDisconnect);
    EXPECT_EQ(1, openedTests);
    EXPECT_TRUE(has(titleAfterOpen, "north-leg.osf")) << titleAfterOpen;

    // The port that Auto-detect found is kept for the next session's Connect.
    APPSETTINGS_LoadSettings();
    EXPECT_EQ(11, APPSETTINGS_GetCommsGaugeType());
    EXPECT_EQ(sim.com(), +gAppSettings.SubseaConnection.iComPort);

    // The log tells the same story, in order.
    std::string log = logFile(folder);
    const char *lines[] = {"AppStart OrvFMD | v1.1.17 | 16-July-2019",
                           "APPLOGIC_EventUpdate :: Connected to FMD Unit",
                           "APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Started",
                           "APPLOGIC_EventUpdate :: Probe Position Sensor Calibration Done",
                           "APPLOGIC_EventUpdate :: System Test Started",
                           "APPLOGIC_EventUpdate :: FMD Test Started",
                           "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=0 Gain=",
                           "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=2 Gain=",
                           "Result Overridden Flooded : Diver saw water",
                           "SURVEYS_Save :: Survey Saved Ok",
                           "SURVEYS_Open :: Survey Opened Ok",
                           "ShutdownApp"};
    size_t at = 0;
    for (const char *line : lines) {
        size_t found = log.find(line, at);
        EXPECT_NE(std::string::npos, found) << "missing or out of order: " << line << "\n" << log;
        if (found != std::string::npos)
            at = found;
    }

    // The unit got every command in a gap between its frames, and the
    // factory test mode was ended once, by the first command of the link.
    std::vector<support::SimCommand> commands = sim.commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ("SET_MODE_FMD", commands[0].name);
    EXPECT_EQ(0, commands[0].field("start"));
    int factoryEnds = 0;
    for (const support::SimCommand &c : commands) {
        EXPECT_TRUE(c.inGap) << c.line;
        EXPECT_GE(c.gapMs, 10.0) << "the unit's turnaround: " << c.line;
        if (c.name == "SET_MODE_FMD" && c.field("start") == 0 && c.field("mode") == 0)
            factoryEnds++;
    }
    EXPECT_EQ(1, factoryEnds);
}

// The three results the unit can give, one simulator run each, on a
// horizontal member so that a flood at half the size reads Partially Flooded.
struct ScenarioCase {
    const char *scenario;
    int result;
    int ledColour;
    const char *resultText;
};

class OperatorScenario : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(OperatorScenario, StartFMDTestShowsTheUnitsVerdict)
{
    const ScenarioCase c = GetParam();
    support::UserFolderSandbox folder;
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--calibrated", "--scenario", c.scenario, "--cycle-ms", "200"})) << sim.error();

    // A system test passed on this unit a minute ago.
    support::StoreSystemTest(support::PassedSystemTest(12345));
    Responder popups;
    UI_SetPopupResponder(Responder::respond, &popups);

    Shown shown;
    int flags = 0;
    support::DialogScript road(kRoadTimeoutMs);
    road.rescue(rescue);
    road.when([] { return ghMainPanel > 0 && state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_AUTODETECT); }));
    addMemberSetupAndStart(road, "762", MEMBER_TYPE__HORIZONTAL);
    road.when(testEnded, [&] {
        shown = readResultArea();
        flags = (int)FMDTEST_Get()->uiFlags;
        Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_CONNECT_DISCONNECT); })();
    });
    road.when([] { return state() == FMD_SYSTEM_STATE__WAITING_CONNECTION; },
              Later([] { UI_SimulateMenuItem(MainMenuBar(), MENUBAR_FILE_EXIT); }));

    runProgram();
    UI_SetPopupResponder(nullptr, nullptr);
    for (const Popup &p : popups.popups)
        printf("pop-up [%s] %s\n", p.title.c_str(), p.message.c_str());
    ASSERT_TRUE(road.finished()) << "stopped after " << road.stepsRun() << " steps in state " << state();

    EXPECT_EQ(c.result, shown.testResult);
    EXPECT_TRUE(flags & FMD_TEST_FLAG__COMPLETE);
    EXPECT_EQ(1, shown.led);
    EXPECT_EQ(c.ledColour, shown.ledColour);
    EXPECT_EQ(0u, shown.result.find(lines(c.resultText))) << shown.result;
    EXPECT_EQ(c.result == FMD_RESULT__DRY ? 0 : 1, shown.overrideDimmed);
    EXPECT_EQ(0, shown.logDimmed);
    EXPECT_TRUE(has(logFile(folder), "APPLOGIC_EventUpdate :: FMD Test Cycle : Cycle=2 Gain="));
}

INSTANTIATE_TEST_SUITE_P(Results, OperatorScenario,
                         ::testing::Values(ScenarioCase{"dry", FMD_RESULT__DRY, UI_COLOR_GREEN, "Dry"},
                                           ScenarioCase{"flooded", FMD_RESULT__FLOODED, UI_COLOR_RED, "Flooded\r762 mm"},
                                           ScenarioCase{"partial", FMD_RESULT__PARTIALLY_FLOODED, UI_COLOR_RED,
                                                        "Partially\nFlooded\n381 mm"}));
