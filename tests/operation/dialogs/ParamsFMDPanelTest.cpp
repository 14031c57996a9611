// The FMD parameters dialog: word 8 as a percentage of 640, the inputs
// dimmed until the unit's record arrives, Send, Close, Defaults and a send
// that cannot be queued; and the round trip against the simulator through
// the Config menu.
#include "operation/dialogs/ParamsFMDPanel.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "link/Connection.h"
#include "link/RxMessageHandler.h"
#include "link/RxMessageQueue.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenuCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/PopupRecorder.h"
#include "support/SimProcess.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"
#include "surveys/Surveys.h"

namespace {

// Relies on the input controls having consecutive ids in word order. The tests also use input(8)
// and PARAMSPANEL_NUMERIC_PERCENT for the same box, so a renumbering must keep both true.
int input(int word)
{
    return PARAMSPANEL_NUMERIC_WORD0 + word;
}

int dimmed(int panel, int control)
{
    int value = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, control, UI_ATTR_DIMMED, &value)) << control;
    return value;
}

// Every settable input, Send and Defaults dimmed (1) or all enabled (0); -1 mixed.
int inputsDimmed(int panel)
{
    // Close is left out because it stays enabled while the inputs wait for the unit's record.
    std::vector<int> controls = {PARAMSPANEL_BUTTON_SEND, PARAMSPANEL_BUTTON_DEFAULTS};
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++)
        controls.push_back(input(k));
    int first = dimmed(panel, controls[0]);
    for (int c : controls)
        if (dimmed(panel, c) != first)
            return -1;
    return first;
}

double shown(int panel, int word)
{
    double value = -1.0;
    EXPECT_EQ(UI_OK, UI_GetCtrlValDouble(panel, input(word), &value));
    return value;
}

// A word becomes word * 100 / 640, so 80 shows as 12.5. On the way back the fraction is dropped:
// 12.3 % is 78.72 and becomes 78. With truncation, a result just under a whole number would lose
// one, which is why the values 0 to 640 are all taken there and back.
TEST(ParamsFMDWord8, IsShownAsAPercentageOf640AndTakenBackTruncated)
{
    const struct {
        int16_t word;
        double percent;
    } shownCases[] = {{80, 12.5}, {640, 100.0}, {0, 0.0}, {78, 12.1875}, {1, 0.15625}};
    for (const auto &c : shownCases)
        EXPECT_DOUBLE_EQ(c.percent, PARAMSFMD_WordToPercent(c.word)) << c.word;

    // Besides truncation, the rows cover input outside the range: 150 is held at 640, -5 at 0, and
    // NAN, which no range comparison would catch, has to give 0.
    const struct {
        double percent;
        int16_t word;
    } takenCases[] = {{12.5, 80}, {12.3, 78}, {100.0, 640}, {0.0, 0}, {99.99, 639},
                      {150.0, 640}, {-5.0, 0}, {NAN, 0}};
    for (const auto &c : takenCases)
        EXPECT_EQ(c.word, PARAMSFMD_PercentToWord(c.percent)) << c.percent;

    // A word read from the unit and sent back unchanged keeps its value.
    for (int word = 0; word <= 640; word++)
        ASSERT_EQ(word, PARAMSFMD_PercentToWord(PARAMSFMD_WordToPercent((int16_t)word))) << word;
}

// These tests run without a link and pass records straight to ParamsFMDPanel_UpdatePanel, the
// function that the simulator tests register as receiver for the unit's replies.
class ParamsFMDPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        ghMainPanel = 0;
    }
    void TearDown() override
    {
        ParamsFMDPanel_Close();
        UI_ProcessSystemEvents();
    }
    // A record from the unit with every word set.
    static ParamsFMDRecord unitRecord()
    {
        // The values differ from word to word, so an input filled from the wrong word is noticed.
        // Word 0 is negative as a signed number and must appear as 65535, which checks the
        // unsigned display.
        ParamsFMDRecord record;
        for (int k = 0; k < PARAMS_FMD_WORDS; k++)
            record.aiWords[k] = (int16_t)(1000 + k);
        record.aiWords[0] = -1; // 65535 as the unit holds it
        record.aiWords[8] = 80;
        return record;
    }

    support::UserFolderSandbox sandbox;
};

TEST_F(ParamsFMDPanelTest, InputsWaitDimmedUntilTheUnitsRecordFillsThem)
{
    support::PopupRecorder popups;
    // Neither a null record nor one that arrives while the dialog is closed may open it or be kept
    // for later; the inputs are still dimmed after the load below.
    ParamsFMDPanel_UpdatePanel(nullptr);
    ParamsFMDRecord record = unitRecord();
    ParamsFMDPanel_UpdatePanel(&record); // closed: dropped
    EXPECT_EQ(0, ParamsFMDPanel_GetPanelHandle());

    ParamsFMDPanel_LoadPanel();
    int panel = ParamsFMDPanel_GetPanelHandle();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(1, inputsDimmed(panel));
    EXPECT_EQ(0, dimmed(panel, PARAMSPANEL_BUTTON_CLOSE));

    ParamsFMDPanel_UpdatePanel(&record);
    EXPECT_EQ(0, inputsDimmed(panel));
    EXPECT_DOUBLE_EQ(65535.0, shown(panel, 0));
    EXPECT_DOUBLE_EQ(12.5, shown(panel, 8));
    for (int k = 1; k < PARAMS_FMD_SETTABLE_WORDS; k++)
        if (k != 8)
            EXPECT_DOUBLE_EQ(1000.0 + k, shown(panel, k)) << k;

    // A second record refills, also over the operator's edits; opening
    // again neither dims nor refills.
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, input(3), "42"));
    // Differs from both the typed 42 and the earlier 1003, so the check shows that this record was
    // the one displayed.
    record.aiWords[3] = 7;
    ParamsFMDPanel_UpdatePanel(&record);
    EXPECT_DOUBLE_EQ(7.0, shown(panel, 3));
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, input(3), "42"));
    // Loading an open dialog has to leave it as it is. The typed 42 remains, where a refill from
    // the last record would bring back 7.
    ParamsFMDPanel_LoadPanel();
    EXPECT_EQ(panel, ParamsFMDPanel_GetPanelHandle());
    EXPECT_DOUBLE_EQ(42.0, shown(panel, 3));
    EXPECT_EQ(0, inputsDimmed(panel));
    EXPECT_EQ(0u, popups.count());
}

TEST_F(ParamsFMDPanelTest, Word8IsHeldWithinZeroToHundredPercent)
{
    ParamsFMDPanel_LoadPanel();
    int panel = ParamsFMDPanel_GetPanelHandle();
    ParamsFMDRecord record = unitRecord();
    ParamsFMDPanel_UpdatePanel(&record);
    // The box itself corrects the entry as it is typed: 150 is shown as 100 and -3 as 0, before
    // Send is involved.
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, PARAMSPANEL_NUMERIC_PERCENT, "150"));
    EXPECT_DOUBLE_EQ(100.0, shown(panel, 8));
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, PARAMSPANEL_NUMERIC_PERCENT, "-3"));
    EXPECT_DOUBLE_EQ(0.0, shown(panel, 8));
}

TEST_F(ParamsFMDPanelTest, DefaultsFillTheInputsOnlyWhenConfirmed)
{
    // Answers no first and then yes. Each pass ends with Close, so the next one begins with a new
    // dialog and needs its own record to enable the buttons.
    for (int answer : {0, 1}) {
        support::PopupRecorder popups(answer);
        ParamsFMDPanel_LoadPanel();
        int panel = ParamsFMDPanel_GetPanelHandle();
        ParamsFMDRecord record = unitRecord();
        ParamsFMDPanel_UpdatePanel(&record);
        ASSERT_EQ(UI_OK, UI_SimulateClick(panel, PARAMSPANEL_BUTTON_DEFAULTS));
        ASSERT_EQ(1u, popups.count());
        EXPECT_EQ(UI_POPUP_CONFIRM, popups.last().kind);
        EXPECT_EQ("Subsea FMD Test Parameters", popups.last().title);
        EXPECT_EQ("Set default values?", popups.last().message);
        // Word 8 is listed as a percentage, like its input. Its default equals what the record
        // shows, 80 of 640 or 12.5, so the other words have to prove whether the defaults were
        // taken.
        const double defaults[] = {13, 20, 10, 6, 3, 3, 3, 2, 12.5, 5920, 6, 50};
        for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++) {
            // After yes, each word shows its default. After no, the inputs still show the record:
            // 65535 for word 0, 12.5 for word 8 and 1000 + k for the rest.
            double want = answer ? defaults[k] : k == 0 ? 65535.0 : k == 8 ? 12.5 : 1000.0 + k;
            EXPECT_DOUBLE_EQ(want, shown(panel, k)) << "answer " << answer << " word " << k;
        }
        EXPECT_EQ(panel, ParamsFMDPanel_GetPanelHandle());
        ASSERT_EQ(UI_OK, UI_SimulateClick(panel, PARAMSPANEL_BUTTON_CLOSE));
        EXPECT_EQ(0, ParamsFMDPanel_GetPanelHandle());
    }
}

TEST_F(ParamsFMDPanelTest, ASendThatCannotBeQueuedIsToldAndKeepsTheDialog)
{
    // No connection: the command is not queued.
    support::PopupRecorder popups(1);
    ParamsFMDPanel_LoadPanel();
    int panel = ParamsFMDPanel_GetPanelHandle();
    ParamsFMDRecord record = unitRecord();
    ParamsFMDPanel_UpdatePanel(&record);
    ASSERT_EQ(UI_OK, UI_SimulateClick(panel, PARAMSPANEL_BUTTON_SEND));
    // Two popups in a fixed order: the question, answered yes by the recorder, and then the
    // message that nothing was sent. The dialog stays open with its values, so the operator's
    // entries are not lost.
    ASSERT_EQ(2u, popups.count());
    EXPECT_EQ(UI_POPUP_CONFIRM, popups.all()[0].kind);
    EXPECT_EQ("Subsea FMD Test Parameters", popups.all()[0].title);
    EXPECT_EQ("Proceed and Update the Subsea System with these paramaters?", popups.all()[0].message);
    EXPECT_EQ(UI_POPUP_MESSAGE, popups.last().kind);
    EXPECT_EQ("Subsea FMD Test Parameters", popups.last().title);
    EXPECT_EQ(PARAMSFMD_NOT_SENT_MESSAGE, popups.last().message);
    EXPECT_EQ(panel, ParamsFMDPanel_GetPanelHandle());
    EXPECT_DOUBLE_EQ(12.5, shown(panel, 8));
}

TEST_F(ParamsFMDPanelTest, SendAnsweredNoAndTheCloseBoxCloseWithoutSending)
{
    support::PopupRecorder popups(0);
    ParamsFMDPanel_LoadPanel();
    ParamsFMDRecord record = unitRecord();
    ParamsFMDPanel_UpdatePanel(&record);
    ASSERT_EQ(UI_OK, UI_SimulateClick(ParamsFMDPanel_GetPanelHandle(), PARAMSPANEL_BUTTON_SEND));
    EXPECT_EQ(1u, popups.count()); // the question only: nothing was tried
    EXPECT_EQ(0, ParamsFMDPanel_GetPanelHandle());

    // This time no record is passed in, so the close box is tested while the inputs are still
    // dimmed. The count stays at 1 because closing asks nothing.
    ParamsFMDPanel_LoadPanel();
    ASSERT_EQ(UI_OK, UI_SimulatePanelClose(ParamsFMDPanel_GetPanelHandle()));
    EXPECT_EQ(0, ParamsFMDPanel_GetPanelHandle());
    EXPECT_EQ(1u, popups.count());
}

// ---------------------------------------------------------------- simulator

class ParamsFMDRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        ASSERT_TRUE(ports.isValid());
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        // Set before APPLOGIC_Initialise and the connection, and put back to 0 in TearDown because
        // these are globals that other tests share.
        giDemoModeSystem = 1; // the system test counts as valid
        giFullModeSystem = 1;
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ghStatusPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, STATUSPANEL);
        ASSERT_GT(ghMainPanel, 0);
        APPLOGIC_Initialise();
        SURVEYS_Init();
        ASSERT_EQ(0, CONNECTION_Initialise());
        // Registered before the queues are created and the link is opened, so no reply can come in
        // without a receiver.
        RXMSGQUEUES_SetParamsFMDReceiver(ParamsFMDPanel_UpdatePanel);
        ASSERT_EQ(0, RXMSGQUEUES_Create());
        ASSERT_TRUE(support::StartRoadSim(sim, ports.path().toStdString(), "dry")) << sim.error();
        ASSERT_TRUE(support::ConnectToRoadSim());
        // Popups raised while connecting are dropped, so the tests count only those of the dialog.
        popups.clear();
    }
    void TearDown() override
    {
        // Dialog, link and simulator end before the receiver is removed and the main windows are
        // discarded, so nothing still running can deliver a record to them.
        ParamsFMDPanel_Close();
        support::CloseRoadLink();
        sim.stop();
        RXMSGQUEUES_SetParamsFMDReceiver(nullptr);
        UI_DiscardPanel(ghStatusPanel);
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = ghStatusPanel = 0;
        APPLOGIC_Initialise();
        giDemoModeSystem = giFullModeSystem = 0;
        UI_ProcessSystemEvents();
    }

    // Config > FMD test parameters, then the unit's reply in the inputs.
    int openFilled()
    {
        // Goes through the menu because that sends the request to the unit;
        // ParamsFMDPanel_LoadPanel alone is not what is tested here. The inputs becoming enabled
        // is the sign that the reply has been handled.
        cbMenuConfig(0, MENUBAR_CONFIG_PARAMS, nullptr, ghMainPanel);
        int panel = ParamsFMDPanel_GetPanelHandle();
        EXPECT_GT(panel, 0);
        EXPECT_TRUE(support::WaitForMain([panel] { return inputsDimmed(panel) == 0; }, 10000))
            << "no PARAMS_FMD reply";
        return panel;
    }
    size_t count(const std::vector<support::SimCommand> &cmds, const char *name)
    {
        size_t n = 0;
        for (const auto &c : cmds)
            n += c.name == name;
        return n;
    }

    QTemporaryDir ports;
    support::SimProcess sim;
    // Answers yes to each question, so Send and Defaults go ahead.
    support::PopupRecorder popups{1};
};

// Changes one input and sends the whole set. The other words must go back as they came, which
// shows that a word passes through the dialog without loss.
TEST_F(ParamsFMDRoadTest, TheUnitsParametersComeInAndAnEditedWord8GoesOut)
{
    int panel = openFilled();
    ASSERT_GT(panel, 0);
    // The simulator holds 100 + 10 k in word k: word 8 is 180, 28.125 %.
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++)
        EXPECT_DOUBLE_EQ(k == 8 ? 28.125 : 100.0 + 10 * k, shown(panel, k)) << k;
    cbMenuConfig(0, MENUBAR_CONFIG_PARAMS, nullptr, ghMainPanel); // open already: no second request

    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, PARAMSPANEL_NUMERIC_PERCENT, "12.3"));
    ASSERT_EQ(UI_OK, UI_SimulateClick(panel, PARAMSPANEL_BUTTON_SEND));
    // The dialog closes once the command is queued, before the unit has it. The test therefore
    // waits for the simulator to report the command and processes events meanwhile.
    EXPECT_EQ(0, ParamsFMDPanel_GetPanelHandle());
    ASSERT_TRUE(sim.waitForCommands([this](const auto &c) { return count(c, "SET_PARAMS_FMD") == 1; }, 10000,
                                    [] { UI_ProcessSystemEvents(); }));
    std::vector<support::SimCommand> cmds = sim.commands();
    // One request in all: choosing the menu item again while the dialog was open did not ask the
    // unit a second time.
    EXPECT_EQ(1u, count(cmds, "GET_PARAMS_FMD"));
    for (const auto &c : cmds) {
        if (c.name != "SET_PARAMS_FMD")
            continue;
        // 12.3 % of 640 is 78.72, sent as 78. The other words carry the simulator's own 100 + 10
        // k.
        for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++)
            EXPECT_EQ(k == 8 ? 78 : 100 + 10 * k, c.field("w" + std::to_string(k))) << k;
        EXPECT_EQ(0, c.field("reserved")) << "words 12..17 go out as zero";
    }
    ASSERT_EQ(1u, popups.count()); // the question; the command was queued
}

TEST_F(ParamsFMDRoadTest, DefaultsThenCloseSendsNothing)
{
    int panel = openFilled();
    ASSERT_GT(panel, 0);
    ASSERT_EQ(UI_OK, UI_SimulateClick(panel, PARAMSPANEL_BUTTON_DEFAULTS));
    // The default for word 8, against the 28.125 that the unit sent, shows that Defaults did
    // change the dialog before it was closed.
    EXPECT_DOUBLE_EQ(12.5, shown(panel, 8));
    ASSERT_EQ(UI_OK, UI_SimulateClick(panel, PARAMSPANEL_BUTTON_CLOSE));
    // Commands go out one at a time in order: had anything been queued, it
    // would reach the unit before the next request.
    panel = openFilled();
    ASSERT_GT(panel, 0);
    std::vector<support::SimCommand> cmds = sim.commands();
    // One request for each opening. openFilled waited for the second reply, so the simulator's
    // list is complete up to that point and the missing SET_PARAMS_FMD is not just a late one.
    EXPECT_EQ(2u, count(cmds, "GET_PARAMS_FMD"));
    EXPECT_EQ(0u, count(cmds, "SET_PARAMS_FMD"));
    // The unit kept its own values.
    EXPECT_DOUBLE_EQ(28.125, shown(panel, 8));
}

} // namespace
