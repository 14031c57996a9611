// The results output set-up: what it shows and dims, its port test, the
// sample line, and what OK, Cancel and Defaults leave in the settings and
// the running output. The output port is a pseudo-terminal.
#include "reports/ResultsOutputSetupPanel.h"

#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowMenu.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "panels/ResultsOutputUI.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIMenus.h"
#include "platform/ui/UISimulate.h"
#include "reports/ResultsOutput.h"
#include "support/PopupRecorder.h"
#include "support/PtyPort.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"

namespace {

// Drives the results output set-up panel with simulated clicks and typing, and checks what follows
// in the controls, in gAppSettings, in the saved settings file and at the far end of a
// pseudo-terminal. The fixture builds default settings, a private ports folder holding one port
// under the number below, and the main panel. A test changes gAppSettings first if it needs to,
// then opens the panel, because the controls are compared with the block stored at that moment.
// Edits stay in the panel until OK. A sample goes out with the panel's own values, and Cancel or
// the close box returns the output to the stored block.
const int kCom = 23;

// The seven fields the defaults send, and the four they leave out.
const int kDefaultOn[] = {RESULTSOUTPUTSETUP_CHECK_LOCATION,  RESULTSOUTPUTSETUP_CHECK_ID,
                          RESULTSOUTPUTSETUP_CHECK_MEMBER_SIZE, RESULTSOUTPUTSETUP_CHECK_MEMBER_TYPE,
                          RESULTSOUTPUTSETUP_CHECK_RESULT,    RESULTSOUTPUTSETUP_CHECK_FLOODED_POSITION,
                          RESULTSOUTPUTSETUP_CHECK_DATE_TIME};
// Stored as 0 by the defaults. One click on each of these and on each of kDefaultOn therefore
// inverts every field switch, which OkReadsEveryControl relies on.
const int kDefaultOff[] = {RESULTSOUTPUTSETUP_CHECK_POSITION, RESULTSOUTPUTSETUP_CHECK_SURFACE_CONDITION,
                           RESULTSOUTPUTSETUP_CHECK_SURFACE_PREP, RESULTSOUTPUTSETUP_CHECK_SERIAL_NUMBER};
// Control numbers on the panel that must follow the enable box together: dimmed reads 1 for each
// while the box is off and 0 while it is on.
const int kDimmable[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 29, 36, 38};
// Controls that must stay usable while the output is off.
const int kNeverDimmed[] = {2, 24, 25, 26};

class ResultsOutputSetupPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before UI_LoadPanel asks for a panel by its file name.
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        // gAppSettings is global and outlives a test, so each test starts again from the default
        // block.
        APPSETTINGS_SetDefaultValues();
        mPorts = sandbox.file("ports");
        std::filesystem::create_directories(mPorts);
        // COM numbers are looked up as entries named COM<number> in this folder, so COM23 is the
        // pseudo-terminal created next and no real port is touched.
        RS232_SetPortsFolder(mPorts.c_str());
        ASSERT_TRUE(pty.create(mPorts, kCom));
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ASSERT_GT(ghMainPanel, 0);
        memset(&gAppStatus, 0, sizeof gAppStatus);
    }
    void TearDown() override
    {
        // The panel goes first, then the output, and the main panel last, so that nothing still
        // running refers to a panel already discarded. The ports folder is put back once the
        // output has let go of its port.
        ResultsOutputSetup_ClosePanel();
        RESULTSOUTPUT_Shutdown();
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = 0;
        RS232_SetPortsFolder(nullptr);
    }

    // The stored block enabled on the test's port, and the output running from it.
    void runStoredOutput()
    {
        gAppSettings.ResultsOutput.iEnabled = 1;
        gAppSettings.ResultsOutput.iComPort = kCom;
        // Without a reset line, what the far end receives is just the lines a test sends itself.
        gAppSettings.ResultsOutput.iResetLine = 0;
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&gAppSettings.ResultsOutput));
    }
    int open()
    {
        ResultsOutputSetup_LoadPanel();
        // The handle is 0 when no panel is open, so callers assert that it is greater than 0.
        return ResultsOutputSetup_GetPanelHandle();
    }
    int value(int control)
    {
        // A value no test expects, so a control that could not be read cannot pass for one that
        // holds 0 or 1.
        int v = -12345;
        UI_GetCtrlValInt(ResultsOutputSetup_GetPanelHandle(), control, &v);
        return v;
    }
    int dimmed(int control)
    {
        // Neither 0 nor 1, so a failed read matches neither dimmed state.
        int v = -1;
        UI_GetCtrlAttributeInt(ResultsOutputSetup_GetPanelHandle(), control, UI_ATTR_DIMMED, &v);
        return v;
    }
    std::string text(int control)
    {
        char buffer[256] = "";
        UI_GetCtrlValString(ResultsOutputSetup_GetPanelHandle(), control, buffer, sizeof buffer);
        return buffer;
    }
    void click(int control) { UI_SimulateClick(ResultsOutputSetup_GetPanelHandle(), control); }
    void type(int control, const char *entry) { UI_SimulateTyping(ResultsOutputSetup_GetPanelHandle(), control, entry); }
    // The block as saved in appdata.dat; false when there is no valid file.
    bool saved(ResultsOutputSettings *block)
    {
        std::vector<uint8_t> bytes = support::readFile(sandbox.file(APPSETTINGS_FILE_NAME));
        // The length is the one check made before decoding. A file of any other size gives false
        // and leaves *block as it was.
        if (bytes.size() != APPSETTINGS_RECORD_SIZE)
            return false;
        AppSettingsRecord record;
        APPSETTINGS_DecodeRecord(bytes.data(), &record);
        *block = record.ResultsOutput;
        return true;
    }
    std::string readLine(int timeoutMs = 10000) { return support::ReadLineAtFarEnd(pty, timeoutMs); }
    std::string quietFor(int ms) { return support::ReadAllAtFarEnd(pty, ms); }

    // Members are destroyed in reverse order: the pseudo-terminal goes before the sandbox whose
    // folder holds its port entry.
    support::UserFolderSandbox sandbox;
    std::string mPorts;
    support::PtyPort pty;
};

FMDTestRecord someTest()
{
    FMDTestRecord t;
    // What is not set below stays 0, which is why the expected line for this record shows flooded
    // position 0 and time 00:00:00.
    memset(&t, 0, sizeof t);
    strcpy(t.acLocation, "LEG");
    strcpy(t.acID, "N1");
    t.uiMemberSize = 610;
    t.iMemberType = MEMBER_TYPE__VERTICAL;
    t.iResult = FMD_RESULT__DRY;
    // Years count from 1900 and months from 0, so 124, 0 and 2 print as 2024-01-02.
    t.sLocalTime.iYear = 124;
    t.sLocalTime.iMon = 0;
    t.sLocalTime.iMDay = 2;
    return t;
}

} // namespace

// The expected numbers are those of the default block. The field switches are stored as 1 to 7,
// but a check box has to show 1 for any of them.
TEST_F(ResultsOutputSetupPanelTest, ShowsTheStoredBlockAndDimsItWhileTheOutputIsOff)
{
    int panel = open();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(0, value(RESULTSOUTPUTSETUP_CHECK_ENABLED));
    EXPECT_EQ(8, value(RESULTSOUTPUTSETUP_NUMERIC_COMPORT));
    EXPECT_EQ(115200, value(RESULTSOUTPUTSETUP_RING_BAUD_RATE));
    EXPECT_EQ(0, value(RESULTSOUTPUTSETUP_CHECK_CTS));
    EXPECT_EQ(0, value(RESULTSOUTPUTSETUP_NUMERIC_START_CHAR));
    EXPECT_EQ(44, value(RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR));
    EXPECT_EQ(10, value(RESULTSOUTPUTSETUP_NUMERIC_TERMINATOR));
    EXPECT_EQ(1, value(RESULTSOUTPUTSETUP_CHECK_RESET_LINE));
    EXPECT_EQ(5, value(RESULTSOUTPUTSETUP_NUMERIC_RESET_DELAY));
    for (int c : kDefaultOn)
        EXPECT_EQ(1, value(c)) << "control " << c; // stored as 1 to 7
    for (int c : kDefaultOff)
        EXPECT_EQ(0, value(c)) << "control " << c;
    for (int c : kDimmable)
        EXPECT_EQ(1, dimmed(c)) << "control " << c;
    for (int c : kNeverDimmed)
        EXPECT_EQ(0, dimmed(c)) << "control " << c;

    ResultsOutputSetup_LoadPanel(); // open already: the same window
    EXPECT_EQ(panel, ResultsOutputSetup_GetPanelHandle());
}

TEST_F(ResultsOutputSetupPanelTest, TheMenuItemOpensItAndTheCloseBoxDropsTheEdits)
{
    int bar = 0;
    // The menu bar belongs to the main panel, so its handle is read from there before the item can
    // be chosen.
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    ASSERT_GT(bar, 0);
    ASSERT_EQ(UI_OK, UI_SimulateMenuItem(bar, MENUBAR_CONFIG_RESULTS_OUTPUT));
    int panel = ResultsOutputSetup_GetPanelHandle();
    ASSERT_GT(panel, 0);
    // Makes an edit for the close box to drop: the box goes from 0 to 1 in the panel alone.
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    UI_SimulatePanelClose(panel);
    EXPECT_EQ(0, ResultsOutputSetup_GetPanelHandle());
    // The unary plus hands EXPECT_EQ a copy of the value instead of a reference to the field. It
    // also widens a character field to int.
    EXPECT_EQ(0, +gAppSettings.ResultsOutput.iEnabled);
    EXPECT_FALSE(support::fileExists(sandbox.file(APPSETTINGS_FILE_NAME)));
}

TEST_F(ResultsOutputSetupPanelTest, EnablingUndimsAndKeepsWhatWasTyped)
{
    ASSERT_GT(open(), 0);
    // The other controls are dimmed until the output is enabled, so this click comes before the
    // typing.
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    for (int c : kDimmable)
        EXPECT_EQ(0, dimmed(c)) << "control " << c;
    type(RESULTSOUTPUTSETUP_NUMERIC_COMPORT, "23");
    click(RESULTSOUTPUTSETUP_CHECK_SERIAL_NUMBER);
    // Off and on again: dimming and undimming must not reload the controls from the stored block.
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    EXPECT_EQ(23, value(RESULTSOUTPUTSETUP_NUMERIC_COMPORT));
    EXPECT_EQ(1, value(RESULTSOUTPUTSETUP_CHECK_SERIAL_NUMBER));
    const ResultsOutputSettings *working = ResultsOutputSetup_GetWorkingCopy();
    ASSERT_NE(nullptr, working);
    // The enable box reaches the working copy at each click, here 0, 1, 0, 1. The port still holds
    // the stored 8 there although the control shows 23.
    EXPECT_EQ(1, +working->iEnabled);
    EXPECT_EQ(8, +working->iComPort) << "the rest is read on OK";
}

// OK turns switches stored as 1 to 7 into plain 1. The line formatted before and the one sent
// afterwards must match, which shows that the formatter asks just whether a switch is zero.
TEST_F(ResultsOutputSetupPanelTest, OkStoresOneForEverySwitchOnAndTheLineStaysTheSame)
{
    runStoredOutput();
    FMDTestRecord t = someTest();
    char before[256];
    // Formatted before the panel opens, from the block as the defaults wrote it. The serial number
    // is 0 because its field is switched off.
    ASSERT_GT(RESULTSOUTPUT_FormatResultsLine(&gAppSettings.ResultsOutput, &t, 0, before, sizeof before), 0);
    ASSERT_GT(open(), 0);
    // The output is already running here, and a second start is refused while a worker runs, so OK
    // has to stop the old worker before it starts the new one.
    click(RESULTSOUTPUTSETUP_BUTTON_OK);
    EXPECT_EQ(0, ResultsOutputSetup_GetPanelHandle());

    const ResultsOutputSettings &s = gAppSettings.ResultsOutput;
    int32_t on[] = {s.iLocationSwitch, s.iIDSwitch, s.iMemberSizeSwitch, s.iMemberTypeSwitch, s.iResultSwitch,
                    s.iFloodedPositionSwitch, s.iDateTimeSwitch};
    for (int32_t v : on)
        EXPECT_EQ(1, v);
    ResultsOutputSettings file;
    ASSERT_TRUE(saved(&file));
    // Compares whole blocks, so fields without a control are covered as well.
    EXPECT_EQ(0, memcmp(&file, &s, sizeof file));
    EXPECT_EQ(255, +file.iRecordSize) << "no control: passed through";
    EXPECT_EQ(10, +file.iQueueLength);

    // Restarted from what was stored: the same line.
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_EQ(before, readLine());
}

TEST_F(ResultsOutputSetupPanelTest, OkReadsEveryControl)
{
    ASSERT_GT(open(), 0);
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    type(RESULTSOUTPUTSETUP_NUMERIC_COMPORT, "23");
    // Setting the value by call is followed by a simulated commit, which stands for the operator
    // choosing the entry.
    UI_SetCtrlValInt(ResultsOutputSetup_GetPanelHandle(), RESULTSOUTPUTSETUP_RING_BAUD_RATE, 9600);
    UI_SimulateCommit(ResultsOutputSetup_GetPanelHandle(), RESULTSOUTPUTSETUP_RING_BAUD_RATE);
    type(RESULTSOUTPUTSETUP_NUMERIC_START_CHAR, "36");
    type(RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR, "59");
    type(RESULTSOUTPUTSETUP_NUMERIC_TERMINATOR, "13");
    type(RESULTSOUTPUTSETUP_NUMERIC_RESET_DELAY, "12");
    // These boxes start at 1, so a click clears them. The next loop sets the four that start at 0.
    for (int c : kDefaultOn)
        click(c);
    for (int c : kDefaultOff)
        click(c);
    click(RESULTSOUTPUTSETUP_CHECK_CTS);
    click(RESULTSOUTPUTSETUP_CHECK_RESET_LINE);
    click(RESULTSOUTPUTSETUP_BUTTON_OK);

    ResultsOutputSettings file;
    ASSERT_TRUE(saved(&file));
    EXPECT_EQ(1, +file.iEnabled);
    EXPECT_EQ(23, +file.iComPort);
    EXPECT_EQ(9600, +file.iBaudRate);
    EXPECT_EQ(1, +file.iCTSHandshake);
    // The character fields are typed as codes and stored as characters: 36 comes back as '$', 59
    // as ';' and 13 as a carriage return.
    EXPECT_EQ('$', +file.cStartChar);
    EXPECT_EQ(';', +file.cSeparator);
    EXPECT_EQ('\r', +file.cTerminator);
    EXPECT_EQ(0, +file.iResetLine);
    EXPECT_EQ(12, +file.iResetDelay);
    int32_t off[] = {file.iLocationSwitch, file.iIDSwitch, file.iMemberSizeSwitch, file.iMemberTypeSwitch,
                     file.iResultSwitch, file.iFloodedPositionSwitch, file.iDateTimeSwitch};
    for (int32_t v : off)
        EXPECT_EQ(0, v);
    int32_t on[] = {file.iPositionSwitch, file.iSurfaceConditionSwitch, file.iSurfacePrepSwitch,
                    file.iSerialNumberSwitch};
    for (int32_t v : on)
        EXPECT_EQ(1, v);
    // A heartbeat other than 0 means a worker is running, so OK also started the output on port
    // 23.
    EXPECT_NE(0, RESULTSOUTPUT_GetHeartbeat()) << "enabled: the output runs";
}

TEST_F(ResultsOutputSetupPanelTest, DefaultsAfterYesOnlyAndNothingStoredWithoutOk)
{
    gAppSettings.ResultsOutput.iComPort = kCom;
    gAppSettings.ResultsOutput.cSeparator = ';';
    // A copy, not a reference, so that the comparison at the end would notice a change to the
    // global block.
    const ResultsOutputSettings stored = gAppSettings.ResultsOutput;
    ASSERT_GT(open(), 0);
    {
        // The recorder answers the question with 0, which must leave the controls alone. The
        // braces end it before the second recorder, which answers 1, takes over.
        support::PopupRecorder no(0);
        click(RESULTSOUTPUTSETUP_BUTTON_DEFAULTS);
        ASSERT_EQ(1u, no.count());
        EXPECT_EQ("OrvFMD", no.last().title);
        EXPECT_EQ("Set default values?", no.last().message);
        EXPECT_EQ(kCom, value(RESULTSOUTPUTSETUP_NUMERIC_COMPORT));
    }
    support::PopupRecorder yes(1);
    click(RESULTSOUTPUTSETUP_BUTTON_DEFAULTS);
    // The controls change from 23 to 8 and from ';' to 44, while the stored block keeps its own
    // values until OK.
    EXPECT_EQ(8, value(RESULTSOUTPUTSETUP_NUMERIC_COMPORT));
    EXPECT_EQ(44, value(RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR));
    click(RESULTSOUTPUTSETUP_BUTTON_CANCEL);
    EXPECT_EQ(0, ResultsOutputSetup_GetPanelHandle());
    EXPECT_EQ(0, memcmp(&stored, &gAppSettings.ResultsOutput, sizeof stored));
    EXPECT_FALSE(support::fileExists(sandbox.file(APPSETTINGS_FILE_NAME)));
}

TEST_F(ResultsOutputSetupPanelTest, PortTestSaysWhetherThePortOpens)
{
    // COM24 exists as an entry in the ports folder but leads to no device, which gives the test a
    // port that cannot be opened.
    std::string dangling = mPorts + "/COM" + std::to_string(kCom + 1);
    ASSERT_EQ(0, symlink("/nonexistent/tty", dangling.c_str()));
    struct Case {
        const char *entry;
        std::string shown;
    } cases[] = {
        {"0", "Invalid Port Number"},
        {"23", "COM23 Opened Ok"},
        {"24", "No such port"},
    };
    ASSERT_GT(open(), 0);
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // The port number is typed but never stored, so the button must take it from the control.
        type(RESULTSOUTPUTSETUP_NUMERIC_COMPORT, c.entry);
        click(RESULTSOUTPUTSETUP_BUTTON_TEST_PORT);
        EXPECT_EQ(c.shown, text(RESULTSOUTPUTSETUP_TEXT_PORT_RESULT));
    }
    char shown[64];
    // Called directly as well, to see the return value: 1 for a number that is refused, with the
    // reason written to the buffer.
    EXPECT_EQ(1, ResultsOutputSetup_TestComPort(0, shown, sizeof shown));
    EXPECT_STREQ("Invalid Port Number", shown);
    EXPECT_EQ(1, ResultsOutputSetup_TestComPort(-4, shown, sizeof shown));
    EXPECT_STREQ("Invalid Port Number", shown);
    // Tried and closed again.
    EXPECT_EQ(0, RS232_OpenComConfig(kCom, "", 115200, RS232_PARITY_NONE, 8, 1, 0, -1));
    // This opening was the test's own, so the test closes it again.
    EXPECT_EQ(0, RS232_CloseCom(kCom));
}

TEST_F(ResultsOutputSetupPanelTest, TheSampleUsesTheDialogsValuesAndCancelGoesBackToTheStoredOnes)
{
    ASSERT_GT(open(), 0);
    click(RESULTSOUTPUTSETUP_BUTTON_SEND_SAMPLE); // disabled: nothing
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat());

    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    type(RESULTSOUTPUTSETUP_NUMERIC_COMPORT, "23");
    type(RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR, "59");
    // The sample carries the current time, so the clock is read before and after to bound the
    // second it was stamped in.
    time_t before = time(nullptr);
    click(RESULTSOUTPUTSETUP_BUTTON_SEND_SAMPLE);
    std::string line = readLine();
    time_t after = time(nullptr);
    const std::string head = "LOC001;ID1234;450;HM;Flooded;455;";
    // After the head come 19 characters of date and time, one separator and one terminator: 21 in
    // all.
    ASSERT_EQ(head.size() + 21, line.size()) << line;
    EXPECT_EQ(head, line.substr(0, head.size()));
    EXPECT_EQ(";\n", line.substr(line.size() - 2));
    char stamp[32];
    bool matches = false;
    // Tries each second in the interval. If the clock moved from 10:20:30 to 10:20:31 during the
    // sample, either stamp is accepted.
    for (time_t when = before; when <= after; when++) {
        strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", localtime(&when));
        matches = matches || line.substr(head.size(), 19) == stamp;
    }
    EXPECT_TRUE(matches) << line;
    EXPECT_EQ(0, +gAppSettings.ResultsOutput.iEnabled) << "a sample stores nothing";

    // Cancel: the stored block has the output off, so the sample's output stops.
    click(RESULTSOUTPUTSETUP_BUTTON_CANCEL);
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat());
    FMDTestRecord t = someTest();
    // With the worker stopped, a result is refused instead of being left in a queue nobody
    // empties.
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendFMDTestResults(&t));
}

TEST_F(ResultsOutputSetupPanelTest, AfterASampleTheCloseBoxRestartsTheStoredOutput)
{
    runStoredOutput();
    ASSERT_GT(open(), 0);
    type(RESULTSOUTPUTSETUP_NUMERIC_SEPARATOR, "124");
    // The stored block has the reset line off, so this click turns it on for the sample alone.
    click(RESULTSOUTPUTSETUP_CHECK_RESET_LINE);
    click(RESULTSOUTPUTSETUP_BUTTON_SEND_SAMPLE);
    // Position 0 means the line starts with this text: the typed 124 went out as '|'.
    EXPECT_EQ(0u, readLine().find("LOC001|ID1234|"));
    UI_SimulatePanelClose(ResultsOutputSetup_GetPanelHandle());
    EXPECT_EQ(0, ResultsOutputSetup_GetPanelHandle());

    FMDTestRecord t = someTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    // Commas again, so the worker runs from the stored block and not from the sample's values.
    EXPECT_EQ("LEG,N1,610,VM,Dry,0,2024-01-02 00:00:00,\n", readLine());
    EXPECT_EQ("", quietFor(300));
}

TEST_F(ResultsOutputSetupPanelTest, OkWithTheOutputOffStopsTheWorker)
{
    runStoredOutput();
    ASSERT_GT(open(), 0);
    // The stored block is enabled here, so this click switches the output off and dims the rest.
    click(RESULTSOUTPUTSETUP_CHECK_ENABLED);
    for (int c : kDimmable)
        EXPECT_EQ(1, dimmed(c)) << "control " << c;
    click(RESULTSOUTPUTSETUP_BUTTON_OK);
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat());
    FMDTestRecord t = someTest();
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendFMDTestResults(&t));
    ResultsOutputSettings file;
    ASSERT_TRUE(saved(&file));
    EXPECT_EQ(0, +file.iEnabled);
    // Dimmed controls are still read on OK, so the port number survives switching the output off.
    EXPECT_EQ(kCom, +file.iComPort);
    EXPECT_EQ("", quietFor(200));
}
