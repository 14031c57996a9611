// Port auto-detection against the simulator and against ports that are
// quiet, send garbage, send lookalike frames or belong to this program
// already. Each listened port costs its 2 s, so the layouts stay short.
#include "link/AutoDetectGauge.h"

#include <gtest/gtest.h>
#include <string.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/DialogScript.h"
#include "support/FakePorts.h"
#include "support/MaskedPorts.h"
#include "support/PtyPort.h"
#include "support/SimProcess.h"
#include "link/CheckSubseaDIPPanel.h"
#include "link/crc16.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/MainMenuCallbacks.h"
#include "panels/MainWindowMenu.h"
#include "panels/AutoDetectGaugePanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

// Reads the whole scan log from the dialog. The buffer starts out empty, so a read that writes
// nothing gives an empty string rather than stray memory.
std::string scanLog()
{
    char text[8192] = "";
    UI_GetCtrlValString(AutoDetectGauge_GetPanelHandle(), AUTODETECTPANEL_TEXTBOX_LOG, text, sizeof(text));
    return text;
}

// Polled by the scripts before the dialog is up and possibly after it has gone, so the handle is
// tested first and the text box is read only when there is a panel.
bool logHas(const std::string &part)
{
    return AutoDetectGauge_GetPanelHandle() > 0 && scanLog().find(part) != std::string::npos;
}

int dimmed(int control)
{
    // Starts at neither 0 nor 1, so a read that leaves it alone does not pass for an enabled or a
    // dimmed button.
    int value = -1;
    UI_GetCtrlAttributeInt(AutoDetectGauge_GetPanelHandle(), control, UI_ATTR_DIMMED, &value);
    return value;
}

// Far end of a pseudo-terminal that repeats one chunk of bytes every period
// until the object goes.
class Repeater {
public:
    // The chunk is copied into the thread, but the port is held by reference and must outlive this
    // object. The tests declare the port first, so it is destroyed last.
    Repeater(support::PtyPort &port, std::string chunk, int periodMs)
        : mThread([&port, chunk, periodMs, this] {
              while (!mStop) {
                  port.write(chunk);
                  std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
              }
          })
    {
    }
    ~Repeater()
    {
        // The flag is looked at once per round, so the join can take one more write and up to one
        // period. Without the join, destroying a running std::thread would end the whole program.
        mStop = true;
        mThread.join();
    }

private:
    // Must stay declared above mThread: members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// A STATUS frame's 87 bytes with the given CRC state.
std::string statusLookalike(bool goodCrc)
{
    std::string frame(87, '\0');
    // Start byte, two 0x55 bytes, then code and length with the low byte first: 0x01 0x03 is code
    // 0x0301 and 0x57 0x00 is length 87, the size of the whole frame.
    const uint8_t header[7] = {0x02, 0x55, 0x55, 0x01, 0x03, 0x57, 0x00};
    memcpy(&frame[0], header, sizeof(header));
    // Fills the body with a changing pattern cut to one byte: index 7 gives 49, index 37 gives 259
    // and so 3.
    for (size_t i = 7; i < 85; i++)
        frame[i] = (char)(i * 7);
    // Covers bytes 0 to 84, everything in front of the two CRC bytes.
    uint16_t crc = CRC_ComputeCRC16Checksum((const uint8_t *)frame.data(), 85);
    if (!goodCrc)
        crc ^= 0x0101;
    // Low byte first. The bad variant has one bit flipped in either byte, so both differ from the
    // right CRC while header, length and body stay perfect.
    frame[85] = (char)(crc & 0xFF);
    frame[86] = (char)(crc >> 8);
    return frame;
}

// Builds a chunk of the asked size that opens with the four pattern bytes and is filled up with
// 0x11. The size must be at least 4 or the copy would run past the end; callers pass 88 and 89.
std::string mismatchChunk(size_t size)
{
    std::string chunk(size, '\x11');
    const uint8_t start[4] = {0x00, 0xBF, 0x55, 0x55};
    memcpy(&chunk[0], start, sizeof(start));
    return chunk;
}

// Runs the scan with the masking in place only for the length of the call. The call comes back
// when the dialog has ended, so whatever has to act on the dialog must be set up in a DialogScript
// beforehand.
int autoDetect(const std::string &dir)
{
    support::MaskedPorts masked(dir);
    return AutoDetectGauge();
}

// Points the serial layer at a temporary folder, in which the tests create their own ports.
// Googletest builds a new fixture for each test, so no port is carried over from one to the next.
class AutoDetectGaugeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        // A fatal failure here skips the test body, so no scan runs without a usable ports folder.
        ASSERT_TRUE(ports.isValid());
        RS232_SetPortsFolder(dir().c_str());
    }
    // Runs before the fixture's members are destroyed, so the serial layer lets go of the folder
    // before it is deleted.
    void TearDown() override { RS232_SetPortsFolder(nullptr); }
    std::string dir() const { return ports.path().toStdString(); }

    QTemporaryDir ports;
};

// Ports 3, 5 and 7 are quiet, noisy and the simulator. The numbers between them do not exist and
// must leave no line in the log.
TEST_F(AutoDetectGaugeTest, FindsTheUnitPastQuietGarbageAndAbsentPorts)
{
    struct Case {
        const char *name;
        // In nominal terms the first case sends 100 bytes every 50 ms, about 2000 a second, and
        // the second 400 every 1 ms, about 400000 a second.
        int garbageIntervalMs;
        int garbageChunk;
    };
    // The second keeps 87 or more bytes waiting at every look, which must not
    // hold the scan past its 2 s either.
    const Case cases[] = {{"garbage", 50, 100}, {"streaming", 1, 400}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop so that the ports and the simulator are gone before the next case
        // claims the same numbers.
        support::FakePorts fakes(dir());
        ASSERT_TRUE(fakes.addQuiet(3)) << fakes.error();
        ASSERT_TRUE(fakes.addGarbage(5, c.garbageIntervalMs, c.garbageChunk)) << fakes.error();
        support::SimProcess sim;
        ASSERT_TRUE(sim.start({}, dir(), 7)) << sim.error();

        std::string finalLog;
        support::DialogScript script;
        // The text has to be taken while the dialog is still up. On a find it closes by itself
        // without a click, and its log goes with it.
        script.when([] { return logHas("Q3-FMD System"); }, [&] { finalLog = scanLog(); });
        // Closes the dialog if the awaited text does not come, so that the modal call can return
        // and the test fails instead of hanging.
        script.rescue([] { UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle()); });
        EXPECT_EQ(0, autoDetect(dir()));
        EXPECT_FALSE(script.timedOut());

        EXPECT_EQ(GAUGE_TYPE__FMD_SYSTEM, AutoDetectGauge_GetGaugeType());
        EXPECT_EQ(7, AutoDetectGauge_GetComPort());
        EXPECT_EQ(115200, AutoDetectGauge_GetBaudRate());
        EXPECT_EQ(0, AutoDetectGauge_GetConnectionError());
        // Compared letter for letter, spelling included, so a change to the scan's wording has to
        // be made here too. It also pins the order of the ports and that COM7 ends the log.
        EXPECT_EQ("Looking for FMD System..\n"
                  "COM3: Listening - Slient.\n"
                  "COM5: Listening - RXD - Data Error.\n"
                  "COM7: Listening - RXD - Q3-FMD System",
                  finalLog);
        EXPECT_EQ(0, AutoDetectGauge_GetPanelHandle());
        // Every port the scan opened is free again.
        for (int port : {3, 5, 7}) {
            // Opening is the probe: a port left open by the scan would be refused here. It is
            // closed again at once so that the next case finds it free.
            EXPECT_EQ(RS232_OK, RS232_OpenComConfig(port, "", 115200, RS232_PARITY_NONE, 8, 1, 0, 0)) << port;
            RS232_CloseCom(port);
        }
    }
}

TEST_F(AutoDetectGaugeTest, ALookalikeWithoutItsCrcIsNotTheUnit)
{
    // Both ports carry the same frame and differ only in the two CRC bytes, so nothing but the CRC
    // check can tell them apart.
    support::PtyPort bad, good;
    ASSERT_TRUE(bad.create(dir(), 3));
    ASSERT_TRUE(good.create(dir(), 4));
    // At one frame every 100 ms, 2 s of listening sees about twenty of them, so COM3 is turned
    // down after many chances and not for want of data.
    Repeater badFrames(bad, statusLookalike(false), 100);
    Repeater goodFrames(good, statusLookalike(true), 100);

    std::string finalLog;
    support::DialogScript script;
    script.when([] { return logHas("Q3-FMD System"); }, [&] { finalLog = scanLog(); });
    script.rescue([] { UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle()); });
    autoDetect(dir());
    EXPECT_EQ(GAUGE_TYPE__FMD_SYSTEM, AutoDetectGauge_GetGaugeType());
    EXPECT_EQ(4, AutoDetectGauge_GetComPort());
    // The two lines are searched for as one piece, which shows that COM3 was rejected first and
    // that the scan went straight on to COM4.
    EXPECT_NE(std::string::npos, finalLog.find("COM3: Listening - RXD - Data Error.\nCOM4: Listening - RXD - Q3"))
        << finalLog;
}

// The two sizes differ by one byte and start with the same pattern, so the case of 89 shows that
// the length counts as well as the start.
TEST_F(AutoDetectGaugeTest, TheMismatchPatternOfExactly88BytesOpensTheSwitchCheck)
{
    struct Case {
        size_t size;
        // Also serves as the expected connection error: 1 when the pattern is recognised, 0 when
        // it is not.
        int found;
    };
    const Case cases[] = {{88, 1}, {89, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        support::PtyPort port;
        ASSERT_TRUE(port.create(dir(), 3));
        Repeater chunks(port, mismatchChunk(c.size), 100);

        bool switchCheckShown = false;
        support::DialogScript script;
        if (c.found) {
            // The pop-up is a second modal dialog, so the scan does not return until the script
            // has pressed its OK.
            script.when([] { return CheckSubseaDIPPanel_GetPanelHandle() > 0; }, [&] {
                switchCheckShown = true;
                UI_SimulateClick(CheckSubseaDIPPanel_GetPanelHandle(), DIPPANEL_BUTTON_OK);
            });
        } else {
            // Waits for the button as well as the text, since a click on Close counts only once it
            // is enabled.
            script.when([] { return logHas("No COM Port Found") && dimmed(AUTODETECTPANEL_BUTTON_CLOSE) == 0; },
                        [] { UI_SimulateClick(AutoDetectGauge_GetPanelHandle(), AUTODETECTPANEL_BUTTON_CLOSE); });
        }
        // Closes the pop-up before the scan dialog beneath it, the reverse of the order in which
        // they open.
        script.rescue([] {
            UI_SimulatePanelClose(CheckSubseaDIPPanel_GetPanelHandle());
            UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle());
        });
        autoDetect(dir());
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(c.found ? GAUGE_TYPE__FMD_SYSTEM : GAUGE_TYPE__NONE, AutoDetectGauge_GetGaugeType());
        EXPECT_EQ(c.found, AutoDetectGauge_GetConnectionError());
        // With nothing found the port reads 100, which is one past COM99, the highest port used in
        // these tests.
        EXPECT_EQ(c.found ? 3 : 100, AutoDetectGauge_GetComPort());
        EXPECT_EQ(c.found != 0, switchCheckShown);
    }
}

TEST_F(AutoDetectGaugeTest, TheSimulatorsMismatchScenarioIsRecognised)
{
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({"--scenario", "mismatch"}, dir(), 3)) << sim.error();
    support::DialogScript script;
    // Ends the pop-up by its close box where the test above uses OK; the result of the scan must
    // be the same.
    script.when([] { return CheckSubseaDIPPanel_GetPanelHandle() > 0; },
                [] { UI_SimulatePanelClose(CheckSubseaDIPPanel_GetPanelHandle()); });
    script.rescue([] {
        UI_SimulatePanelClose(CheckSubseaDIPPanel_GetPanelHandle());
        UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle());
    });
    autoDetect(dir());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(GAUGE_TYPE__FMD_SYSTEM, AutoDetectGauge_GetGaugeType());
    EXPECT_EQ(1, AutoDetectGauge_GetConnectionError());
}

TEST_F(AutoDetectGaugeTest, NothingFoundEndsTheScanAndWaitsForTheOperator)
{
    support::FakePorts fakes(dir());
    ASSERT_TRUE(fakes.addQuiet(99)) << fakes.error();
    // Once the scan is over Close is offered and Stop is not.
    int stopDimmed = -1;
    support::DialogScript script;
    script.when([] { return logHas("No COM Port Found") && dimmed(AUTODETECTPANEL_BUTTON_CLOSE) == 0; }, [&] {
        // Noted while the dialog is up and checked after it has gone. The start value of -1 would
        // fail that check if this step did not run.
        stopDimmed = dimmed(AUTODETECTPANEL_BUTTON_STOP);
        EXPECT_EQ("Looking for FMD System..\nCOM99: Listening - Slient.\nNo COM Port Found", scanLog());
        UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle());
    });
    script.rescue([] { UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle()); });
    autoDetect(dir());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(GAUGE_TYPE__NONE, AutoDetectGauge_GetGaugeType());
    EXPECT_EQ(100, AutoDetectGauge_GetComPort());
    EXPECT_EQ(1, stopDimmed);
}

TEST_F(AutoDetectGaugeTest, StoppingWhileListeningGivesThePortBack)
{
    support::FakePorts fakes(dir());
    ASSERT_TRUE(fakes.addQuiet(3)) << fakes.error();
    support::DialogScript script;
    // The queue length is negative while the port is closed, so this waits until COM3 is really
    // open. Stop then lands in the middle of listening and not just before it.
    script.when([] { return logHas("COM3: Listening - ") && RS232_GetInQLen(3) >= 0; },
                [] { UI_SimulateClick(AutoDetectGauge_GetPanelHandle(), AUTODETECTPANEL_BUTTON_STOP); });
    // The scan has ended; the dialog waits for the operator once more.
    script.when([] { return dimmed(AUTODETECTPANEL_BUTTON_CLOSE) == 0; }, [] {
        // Checked inside the dialog, before Close is pressed, so it is Stop and not the end of the
        // dialog that must have closed the port.
        EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_GetInQLen(3)) << "the listened port is closed at once";
        UI_SimulateClick(AutoDetectGauge_GetPanelHandle(), AUTODETECTPANEL_BUTTON_CLOSE);
    });
    script.rescue([] { UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle()); });
    autoDetect(dir());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(GAUGE_TYPE__NONE, AutoDetectGauge_GetGaugeType());
    EXPECT_EQ(RS232_OK, RS232_OpenComConfig(3, "", 115200, RS232_PARITY_NONE, 8, 1, 0, 0));
    RS232_CloseCom(3);
}

TEST_F(AutoDetectGaugeTest, APortThisProgramHoldsIsPassedOverAndLeftOpen)
{
    support::FakePorts fakes(dir());
    ASSERT_TRUE(fakes.addQuiet(3)) << fakes.error();
    // Opened at 9600 to stand for a port in use elsewhere in the program. The scan must meet it
    // already open and go on to COM4.
    ASSERT_EQ(RS232_OK, RS232_OpenComConfig(3, "COM3", 9600, RS232_PARITY_NONE, 8, 1, 0, 0));
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({}, dir(), 4)) << sim.error();

    std::string finalLog;
    support::DialogScript script;
    script.when([] { return logHas("Q3-FMD System"); }, [&] { finalLog = scanLog(); });
    script.rescue([] { UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle()); });
    autoDetect(dir());
    EXPECT_EQ(4, AutoDetectGauge_GetComPort());
    // The error text comes from the same lookup that the serial layer offers, so this test does
    // not depend on its wording.
    EXPECT_EQ(std::string("Looking for FMD System..\nCOM3: Error - ") +
                  RS232_GetRS232ErrorString(RS232_ERR_ALREADY_OPEN) +
                  "\nCOM4: Listening - RXD - Q3-FMD System",
              finalLog);
    // A queue length of 0 or more is given only for an open port, so this fails if the scan closed
    // a port it had not opened itself.
    EXPECT_GE(RS232_GetInQLen(3), 0) << "the program's own port must stay open";
    RS232_CloseCom(3);
}

TEST_F(AutoDetectGaugeTest, ADialogThatCannotBeShownKeepsThePreviousResults)
{
    support::SimProcess sim;
    ASSERT_TRUE(sim.start({}, dir(), 3)) << sim.error();
    // A successful scan first, so that there are results other than the defaults to be kept.
    autoDetect(dir());
    ASSERT_EQ(GAUGE_TYPE__FMD_SYSTEM, AutoDetectGauge_GetGaugeType());
    sim.stop();

    // A main window handle that is no panel makes the load fail.
    int saved = ghMainPanel;
    // This is a global shared with the other tests. It is put back before any check that follows,
    // and the EXPECT in between does not leave the function on failure.
    ghMainPanel = 999999;
    // Called without the masking, because the dialog fails to load and no port is looked at.
    EXPECT_EQ(0, AutoDetectGauge());
    ghMainPanel = saved;
    EXPECT_EQ(GAUGE_TYPE__FMD_SYSTEM, AutoDetectGauge_GetGaugeType());
    EXPECT_EQ(3, AutoDetectGauge_GetComPort());
}

TEST_F(AutoDetectGaugeTest, AutoDetectFromTheConnectMenuStoresWhatItFound)
{
    struct Case {
        const char *scenario;
        int switchCheck;
    };
    const Case cases[] = {{"dry", 0}, {"mismatch", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scenario);
        // State 0 takes the connect request without connecting.
        APPLOGIC_Initialise();
        // Back to the defaults for each case, so that values stored by the first cannot make the
        // second pass.
        APPSETTINGS_SetDefaultValues();
        support::SimProcess sim;
        ASSERT_TRUE(sim.start({"--scenario", c.scenario}, dir(), 4)) << sim.error();
        bool switchCheckShown = false;
        support::DialogScript script;
        if (c.switchCheck)
            script.when([] { return CheckSubseaDIPPanel_GetPanelHandle() > 0; }, [&] {
                switchCheckShown = true;
                UI_SimulateClick(CheckSubseaDIPPanel_GetPanelHandle(), DIPPANEL_BUTTON_OK);
            });
        script.rescue([] {
            UI_SimulatePanelClose(CheckSubseaDIPPanel_GetPanelHandle());
            UI_SimulatePanelClose(AutoDetectGauge_GetPanelHandle());
        });
        {
            // The block ends the masking as soon as the menu callback returns, before the results
            // are checked.
            support::MaskedPorts masked(dir());
            cbMenuConnect(0, MENUBAR_CONNECT_AUTODETECT, nullptr, 0);
        }
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(c.switchCheck != 0, switchCheckShown);
        // EXPECT_EQ takes its arguments by reference. Plain local copies work even for members of
        // a packed record, to which a reference cannot be bound.
        int port = gAppSettings.SubseaConnection.iComPort;
        int baud = gAppSettings.SubseaConnection.iBaudRate;
        int gauge = gAppSettings.SubseaConnection.iGaugeType;
        EXPECT_EQ(4, port);
        EXPECT_EQ(115200, baud);
        EXPECT_EQ(GAUGE_TYPE__FMD_SYSTEM, gauge);
        // Leaves the application logic in its initial state for the next case and for later tests.
        APPLOGIC_Initialise();
    }
}

TEST(AutoDetectGaugeNames, TheTableOfTwelveNames)
{
    EXPECT_STREQ("Non", AUTODETECT_GaugeName(GAUGE_TYPE__NONE));
    EXPECT_STREQ("Series A Diver Gauge", AUTODETECT_GaugeName(1));
    EXPECT_STREQ("Series E Four Gauge", AUTODETECT_GaugeName(10));
    EXPECT_STREQ("Q3-FMD System", AUTODETECT_GaugeName(GAUGE_TYPE__FMD_SYSTEM));
    // 12 and -1 lie just outside the table on either side. They must give an empty string and not
    // null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ("", AUTODETECT_GaugeName(12));
    EXPECT_STREQ("", AUTODETECT_GaugeName(-1));
}

} // namespace
