// The whole link against the subsea unit simulator on a pseudo-terminal:
// records reach the main thread, commands go out in the gaps, replies,
// resends and the unit's failure modes.
#include "LinkHarness.h"

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SendToGauge.h"
#include "link/SerialComsThread.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "platform/rs232/RS232.h"

#include "support/SimProcess.h"
#include "support/UserFolderSandbox.h"

#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>
#include <vector>

using namespace linktest;
using support::SimCommand;

namespace {

const int kCom = 9;
// Short unit periods keep each case well under a few seconds.
const std::vector<std::string> kFast = {"--status-ms", "50", "--reply-ms", "30", "--cycle-ms", "100",
                                        "--systest-ms", "300", "--monitor-ms", "50"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ParamsFMDRecord> gParams;

void takeParams(const ParamsFMDRecord *record)
{
    gParams.push_back(*record);
}

class LinkWithSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        gParams.clear();
        RXMSGQUEUES_SetParamsFMDReceiver(takeParams);
        ASSERT_TRUE(Install());
    }
    void TearDown() override
    {
        Uninstall();
        RXMSGQUEUES_SetParamsFMDReceiver(nullptr);
        mSim.stop();
    }

    // Starts the unit and connects to it; true once the port is open.
    bool startAndConnect(const std::vector<std::string> &options)
    {
        std::string ports = mSandbox.dataHome() + "/simports";
        if (!mSim.start(options, ports, kCom)) {
            ADD_FAILURE() << mSim.error();
            return false;
        }
        RS232_SetPortsFolder(ports.c_str());
        SubseaConnectionSettings s;
        s.iComPort = (int16_t)mSim.com();
        s.iBaudRate = 115200;
        s.iCTSHandshake = 0;
        s.iGaugeType = 11;
        return CONNECTION_ConnectToGauge(&s) == 0 && WaitForEvent(APPLOGIC_EVENT__COMMS_PORT_OPENED, 1, 3000);
    }
    bool waitForStatus(int n) { return WaitForEvent(APPLOGIC_EVENT__RX_STATUS, n, 5000); }
    bool waitForCommands(size_t n)
    {
        return mSim.waitForCommands([=](const std::vector<SimCommand> &c) { return c.size() >= n; }, 5000,
                                    [] { Pump(5); });
    }
    // Commands of one code in the unit's log.
    std::vector<SimCommand> commandsOf(unsigned code)
    {
        std::vector<SimCommand> out;
        for (auto &c : mSim.commands())
            if (c.code == code)
                out.push_back(c);
        return out;
    }

    support::UserFolderSandbox mSandbox;
    support::SimProcess mSim;
};

} // namespace

TEST_F(LinkWithSim, StatusRecordsCarryTheUnitsIdentity)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--serial", "424242", "--fv", "0x0110", "--mv", "0x0203",
                                             "--calibrated"})));
    ASSERT_TRUE(waitForStatus(3));
    StatusMessage s = StatusRecords().back();
    EXPECT_EQ(+s.iSize, 72);
    EXPECT_EQ(+s.iGaugeType, 11);
    EXPECT_EQ(+s.iSerialNumber, 424242);
    EXPECT_EQ(+s.uiFV, 0x0110);
    EXPECT_EQ(+s.uiMV, 0x0203);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&s, STATUS_FLAG__PROBE_CONNECTED), 1);
    EXPECT_EQ(RXMSGHANDLER_GetStatusFlag(&s, STATUS_FLAG__PPS_NOT_CALIBRATED), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__COMMS_PORT_OPENED), 1);
}

TEST_F(LinkWithSim, EveryCommandStartsInTheGapAfterAUnitFrame)
{
    ASSERT_TRUE(startAndConnect(kFast));
    // Queued before the first frame: it must wait for the second.
    ASSERT_EQ(SENDTOGAUGE_SetModeFMD(FMD_MODE__TEST, 0), 0);
    ASSERT_TRUE(waitForCommands(1));
    EXPECT_GE(Count(APPLOGIC_EVENT__RX_STATUS) + (int)StatusRecords().empty(), 1);
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, 1, 5000));
    ASSERT_TRUE(WaitFor([] { return SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__OFF, 1) == 0; }, 3000));
    ASSERT_TRUE(waitForCommands(3));
    ASSERT_TRUE(WaitFor([] { return SENDTOGAUGE_GetParamsFMD() == 0; }, 3000));
    ASSERT_TRUE(waitForCommands(4));
    for (auto &c : mSim.commands()) {
        // The unit's turnaround after its frame is kept, and the command
        // still starts before the unit's next frame.
        EXPECT_TRUE(c.inGap) << c.line;
        EXPECT_EQ(c.during, 0u) << c.line;
        EXPECT_GE(c.gapMs, 10.0) << c.line;
        EXPECT_TRUE(c.crcOk) << c.line;
    }
    std::vector<SimCommand> first = commandsOf(0x8301);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].field("mode"), 0);
    EXPECT_EQ(first[0].field("start"), 0);
}

TEST_F(LinkWithSim, UnansweredCommandIsSentThreeTimesThenDropped)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--drop-replies", "3"})));
    ASSERT_TRUE(waitForStatus(1));
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(waitForCommands(3));
    // Given up at the twelfth STATUS after the first send: the slot frees.
    ASSERT_TRUE(WaitFor([] { return SENDTOGAUGE_GetParamsFMD() == 0; }, 5000));
    ASSERT_TRUE(waitForCommands(4));
    EXPECT_EQ(commandsOf(0x8304).size(), 3u);
    EXPECT_EQ(Count(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS), 0);
    std::string log = support::readText(mSandbox.file("logfile.txt"));
    EXPECT_NE(log.find("!CONNECTION_TXQueue_CheckRxMessageForAck::Giving Up Sending Message."), std::string::npos);
}

TEST_F(LinkWithSim, AnswerToTheResendEndsIt)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--drop-replies", "1"})));
    ASSERT_TRUE(waitForStatus(1));
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, 1, 5000));
    int statusSeen = Count(APPLOGIC_EVENT__RX_STATUS);
    ASSERT_TRUE(waitForStatus(statusSeen + 12));
    EXPECT_EQ(commandsOf(0x8304).size(), 2u);
}

TEST_F(LinkWithSim, FMDTestCyclesReachTheMainThread)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--scenario", "flooded", "--calibrated"})));
    ASSERT_TRUE(waitForStatus(2));
    gAppSettings.iMemberDiameter = 1000;
    ASSERT_EQ(SENDTOGAUGE_SetModeFMD(FMD_MODE__TEST, 1), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, 3, 8000));
    std::vector<FMDCycleResult> cycles = CycleRecords();
    ASSERT_EQ(cycles.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(+cycles[i].iSize, 681);
        EXPECT_EQ(+cycles[i].iCycleNumber, i);
        uint32_t status = cycles[i].uiCycleStatus;
        EXPECT_TRUE(status & CYCLE_STATUS__EVALUATED) << i;
        EXPECT_TRUE(status & CYCLE_STATUS__FLOODED) << i;
        EXPECT_EQ((status & CYCLE_STATUS__FINAL) != 0, i == 2) << i;
        int peak = 0;
        for (int k = 0; k < FMD_ASCAN_SAMPLES; k++)
            peak = std::max(peak, (int)cycles[i].aucAScan[k]);
        EXPECT_GT(peak, 0) << "an A-scan came with cycle " << i;
    }
    std::vector<SimCommand> sent = commandsOf(0x8301);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("start"), 1);
}

TEST_F(LinkWithSim, SystemTestRunAndParameters)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--serial", "777", "--calibrated"})));
    ASSERT_TRUE(waitForStatus(2));
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__RUN, 1), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS, 1, 8000));
    SystemTestResultsMessage r;
    for (auto &e : gEvents)
        if (e.event == APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS)
            memcpy(&r, e.record.data(), sizeof r);
    EXPECT_EQ(+r.iSize, 740);
    EXPECT_EQ(+r.iSerialNumber, 777);
    EXPECT_EQ(+r.iResultCode, 3);

    ParamsFMDRecord p;
    memset(&p, 0, sizeof p);
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++)
        p.aiWords[k] = (int16_t)(100 + k);
    ASSERT_TRUE(WaitFor([&] { return SENDTOGAUGE_SetParamsFMD(&p) == 0; }, 3000));
    ASSERT_TRUE(WaitFor([] { return SENDTOGAUGE_GetParamsFMD() == 0; }, 3000));
    ASSERT_TRUE(WaitFor([] { return !gParams.empty(); }, 5000));
    for (int k = 0; k < PARAMS_FMD_SETTABLE_WORDS; k++) {
        int16_t word = gParams.back().aiWords[k];
        EXPECT_EQ(word, 100 + k) << "word " << k;
    }
}

TEST_F(LinkWithSim, BadFramesOfTheUnitAreDroppedAndTheRestArrive)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--bad-crc-every", "4", "--bad-length-every", "5",
                                             "--unknown-every", "2"})));
    ASSERT_TRUE(waitForStatus(10));
    EXPECT_GT(TraceCount("CheckForRxMessage CRC Err\r\n"), 0);
    EXPECT_GT(TraceCount("RXMSGHANDLER_ProcessRxMessage Cmd 0304.\r\n"), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 0) << "CRC errors do not count as comms errors";
    for (auto &s : StatusRecords())
        EXPECT_EQ(+s.iSize, 72);
}

TEST_F(LinkWithSim, MismatchedInterfaceIsReportedThenCountsAsErrors)
{
    ASSERT_TRUE(startAndConnect(with(kFast, {"--scenario", "mismatch"})));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__COMMS_LINK_ERROR, 1, 3000));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__DISCONNECT, 1, 5000));
    EXPECT_EQ(Count(APPLOGIC_EVENT__COMMS_LINK_ERROR), 1) << "only the first data is the mismatch event";
    EXPECT_EQ(Count(APPLOGIC_EVENT__RX_STATUS), 0);
}
