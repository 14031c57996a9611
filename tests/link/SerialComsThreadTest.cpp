// The serial thread and the connection manager end to end over a
// pseudo-terminal: the test plays the unit byte by byte on the master side.
#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SendToGauge.h"
#include "link/SerBufIF.h"
#include "link/SerialComsThread.h"
#include "link/crc16.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/rs232/RS232.h"
#include "platform/utility/Utility.h"

#include "LinkHarness.h"
#include "support/PtyPort.h"
#include "support/UserFolderSandbox.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <string.h>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace linktest;

namespace {

const int kPort = 7;
// After a bad frame the thread flushes its input once the trace line and
// the error count are out: the next bytes wait until that is done.
const int kFlushMs = 50;

// Not a frame: each write of it is one link error.
const std::string kBadPattern("\x00\xBF\x55\x55\xF9\x51\xFF", 7);

std::string statusFrame(int serial) { return UnitFrame(STATUS, STATUS_LENGTH, serial); }

class LinkOverPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Install());
        ASSERT_TRUE(mFolder.isValid());
        ASSERT_TRUE(mPty.create(mFolder.path().toStdString(), kPort));
        RS232_SetPortsFolder(mFolder.path().toUtf8().constData());
    }
    void TearDown() override { Uninstall(); }

    int connect(int port = kPort, int gaugeType = 11)
    {
        SubseaConnectionSettings s;
        s.iComPort = (int16_t)port;
        s.iBaudRate = 115200;
        s.iCTSHandshake = 0;
        s.iGaugeType = gaugeType;
        return CONNECTION_ConnectToGauge(&s);
    }

    bool openAndWait()
    {
        int before = Count(APPLOGIC_EVENT__COMMS_PORT_OPENED);
        return connect() == 0 && WaitForEvent(APPLOGIC_EVENT__COMMS_PORT_OPENED, before + 1, 3000);
    }
    // Sends a STATUS and waits until its record reached the main thread.
    bool sendStatus(int serial)
    {
        int before = Count(APPLOGIC_EVENT__RX_STATUS);
        return mPty.write(statusFrame(serial)) && WaitForEvent(APPLOGIC_EVENT__RX_STATUS, before + 1, 3000);
    }
    // Writes the bad pattern once for each error from..to and waits for each
    // to be counted and flushed, so they go one at a time.
    ::testing::AssertionResult sendBadPatterns(int from, int to)
    {
        for (int i = from; i <= to; i++) {
            if (!mPty.write(kBadPattern))
                return ::testing::AssertionFailure() << "write " << i;
            if (!WaitFor([=] { return SERIALCOMSTHREAD_GetErrorCount() >= i; }, 2000))
                return ::testing::AssertionFailure() << "error " << i << " not counted";
            Pump(kFlushMs);
        }
        return ::testing::AssertionSuccess();
    }
    std::string logText() { return support::readText(mSandbox.file("logfile.txt")); }

    support::UserFolderSandbox mSandbox;
    QTemporaryDir mFolder;
    support::PtyPort mPty;
};

int occurrences(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

} // namespace

TEST_F(LinkOverPty, StatusRecordsReachTheMainThread)
{
    ASSERT_TRUE(openAndWait());
    for (int serial : {101, 102, 103})
        ASSERT_TRUE(sendStatus(serial));
    std::vector<int> serials;
    for (auto &s : StatusRecords())
        serials.push_back(+s.iSerialNumber);
    EXPECT_EQ(serials, (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__RECEIVING);
    EXPECT_EQ(SERIALCOMSTHREAD_GetLinkStatus(), LINK_STATUS__DATA_SEEN);
}

TEST_F(LinkOverPty, NoCommandAfterFirstFrameAndOnlyAfterACompleteFrame)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_EQ(SENDTOGAUGE_GetParamsFMD(), 0);
    ASSERT_TRUE(sendStatus(1));
    EXPECT_EQ(mPty.read(13, 150), "") << "written after the first frame";

    std::string second = statusFrame(2);
    ASSERT_TRUE(mPty.write(second.substr(0, 40)));
    EXPECT_EQ(mPty.read(13, 150), "") << "written inside a unit frame";
    ASSERT_TRUE(mPty.write(second.substr(40)));
    const std::string worked("\x02\x55\x55\x06\x83\x0D\x00\x00\x00\x00\x00\xEE\xA1", 13);
    EXPECT_EQ(mPty.read(13, 2000), worked);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_STATUS, 2, 2000));
    // Sent once: no reply is tracked for it.
    ASSERT_TRUE(sendStatus(3));
    EXPECT_EQ(mPty.read(13, 100), "");
}

// A frame whose CRC is wrong is no gap to send in: the queued command
// waits for the next good frame.
TEST_F(LinkOverPty, NoCommandAfterAFrameWithABadCrc)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_TRUE(sendStatus(1));
    ASSERT_EQ(SENDTOGAUGE_GetParamsFMD(), 0);
    ASSERT_TRUE(mPty.write(UnitFrame(STATUS, STATUS_LENGTH, 2, false)));
    ASSERT_TRUE(WaitFor([] { return TraceCount("CheckForRxMessage CRC Err\r\n") == 1; }, 2000));
    EXPECT_EQ(mPty.read(13, 150), "") << "written after the bad frame";
    ASSERT_TRUE(sendStatus(3));
    const std::string command("\x02\x55\x55\x06\x83\x0D\x00\x00\x00\x00\x00\xEE\xA1", 13);
    EXPECT_EQ(mPty.read(13, 2000), command) << "not written after the good frame that followed";

    // In the serial thread's own order: the one write came after the good frame.
    std::vector<std::string> trace = TraceLines();
    const std::string bad = "CheckForRxMessage CRC Err\r\n";
    const std::string good = "** CheckForRxMessage::CRC Passed, New Message Received **\r\n";
    const std::string sent = "SerialComsThread::Sending Message from TX Queue\r\n";
    auto at = [&](const std::string &line, size_t from) {
        return (size_t)(std::find(trace.begin() + (std::ptrdiff_t)std::min(from, trace.size()), trace.end(), line) -
                        trace.begin());
    };
    size_t badAt = at(bad, 0);
    ASSERT_LT(badAt, trace.size());
    size_t goodAfter = at(good, badAt);
    ASSERT_LT(goodAfter, trace.size());
    EXPECT_EQ(at(sent, 0), at(sent, goodAfter)) << "a write between the bad frame and the good one";
    EXPECT_LT(at(sent, goodAfter), trace.size());
    EXPECT_EQ(TraceCount(sent), 1);
}

// The transmit slot is taken from the command's queueing until it went out
// (no reply expected) or its reply came.
TEST_F(LinkOverPty, TheSlotIsTakenUntilTheCommandWentOrWasAnswered)
{
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 0) << "no link";
    ASSERT_TRUE(openAndWait());
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 0);
    ASSERT_EQ(SENDTOGAUGE_GetParamsFMD(), 0);
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 1);
    ASSERT_TRUE(sendStatus(1));
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 1) << "not sent after the first frame";
    ASSERT_TRUE(sendStatus(2));
    ASSERT_EQ(mPty.read(13, 2000).size(), 13u);
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 0);

    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(sendStatus(3));
    ASSERT_EQ(mPty.read(SET_MODE_SYSTEMTEST_LENGTH, 2000).size(), (size_t)SET_MODE_SYSTEMTEST_LENGTH);
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 1) << "its reply is awaited";
    ASSERT_TRUE(mPty.write(UnitFrame(SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH)));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, 1, 2000));
    EXPECT_EQ(CONNECTION_TXQueue_IsTaken(), 0);
}

TEST_F(LinkOverPty, ResentAfterFourthAndEighthStatusGivenUpAtTwelfth)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    std::vector<int> sentAfter;
    for (int k = 1; k <= 16; k++) {
        ASSERT_TRUE(sendStatus(k));
        std::string got = mPty.read(SET_MODE_SYSTEMTEST_LENGTH, 100);
        if (!got.empty()) {
            EXPECT_EQ(got.size(), (size_t)SET_MODE_SYSTEMTEST_LENGTH);
            EXPECT_EQ((uint8_t)got[3], 0x04);
            sentAfter.push_back(k);
        }
    }
    // First send after the second frame; then every fourth STATUS, twice.
    EXPECT_EQ(sentAfter, (std::vector<int>{2, 6, 10}));
    std::string log = logText();
    EXPECT_EQ(occurrences(log, "CONNECTION_TXQueue_CheckRxMessageForAck::Retry Sending Last Message."), 2);
    EXPECT_EQ(occurrences(log, "!CONNECTION_TXQueue_CheckRxMessageForAck::Giving Up Sending Message."), 1);
    EXPECT_EQ(SENDTOGAUGE_GetParamsFMD(), 0) << "the slot is free after giving up";
}

TEST_F(LinkOverPty, ReplyEndsTheResends)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(sendStatus(1));
    ASSERT_TRUE(sendStatus(2));
    EXPECT_EQ(mPty.read(SET_MODE_SYSTEMTEST_LENGTH, 2000).size(), (size_t)SET_MODE_SYSTEMTEST_LENGTH);
    ASSERT_TRUE(mPty.write(UnitFrame(SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH)));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, 1, 2000));
    for (int k = 3; k <= 10; k++)
        ASSERT_TRUE(sendStatus(k));
    EXPECT_EQ(mPty.read(1, 100), "");
}

// Holds the receive-handler thread inside the first frame it decodes, so
// the receive queue behind it fills, until released (or a guard time).
class ReceiveHandlerHold {
public:
    ReceiveHandlerHold() { UTIL_SetDebugTraceSink(sink, this); }
    ~ReceiveHandlerHold()
    {
        release();
        UTIL_SetDebugTraceSink(nullptr, nullptr);
    }
    void release() { mReleased = true; }
    bool waitUntilHeld(int timeoutMs) { return WaitFor([this] { return mHeld.load(); }, timeoutMs); }

private:
    static void sink(const char *text, void *data)
    {
        ReceiveHandlerHold *self = (ReceiveHandlerHold *)data;
        if (strncmp(text, "RXMSGHANDLER_ProcessRxMessage Cmd", 33) != 0 || self->mHeld.exchange(true))
            return;
        double end = UTIL_Timer() + 20.0;
        while (!self->mReleased.load() && UTIL_Timer() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::atomic<bool> mHeld{false};
    std::atomic<bool> mReleased{false};
};

// A reply that the full receive queue cannot take never reaches the program,
// so it is not the reply: the command stays awaited and goes again after
// the fourth STATUS.
TEST_F(LinkOverPty, AReplyDroppedOnAFullReceiveQueueLeavesItsCommandToBeResent)
{
    ASSERT_TRUE(openAndWait());
    ReceiveHandlerHold hold;
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(mPty.write(statusFrame(1)));
    ASSERT_TRUE(hold.waitUntilHeld(3000)) << "the handler took the first STATUS";
    ASSERT_TRUE(mPty.write(statusFrame(2)));
    ASSERT_EQ(mPty.read(SET_MODE_SYSTEMTEST_LENGTH, 2000).size(), (size_t)SET_MODE_SYSTEMTEST_LENGTH);

    // The second STATUS and four frames that are no reply fill the five
    // items; the reply that follows finds the queue full.
    std::string frames;
    for (int i = 0; i < 4; i++)
        frames += UnitFrame(PARAMS_FMD, PARAMS_FMD_LENGTH);
    frames += UnitFrame(SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH);
    ASSERT_TRUE(mPty.write(frames));
    const std::string dropped = "CheckForRxMessage :: TSQ Full Message Dropped (0305)";
    ASSERT_TRUE(WaitFor([&] { return logText().find(dropped) != std::string::npos; }, 5000)) << logText();
    EXPECT_EQ(occurrences(logText(), "TSQ Full Message Dropped"), 1);
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__AWAITING_REPLY);

    hold.release();
    std::vector<int> sentAfter;
    for (int k = 3; k <= 6; k++) {
        ASSERT_TRUE(sendStatus(k));
        if (mPty.read(SET_MODE_SYSTEMTEST_LENGTH, 100).size() == (size_t)SET_MODE_SYSTEMTEST_LENGTH)
            sentAfter.push_back(k);
    }
    EXPECT_EQ(sentAfter, std::vector<int>{6}) << "resent after the fourth STATUS since it went";
    EXPECT_EQ(occurrences(logText(), "CONNECTION_TXQueue_CheckRxMessageForAck::Retry Sending Last Message."), 1);
    EXPECT_EQ(Count(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS), 0) << "the dropped reply never arrived";
}

TEST_F(LinkOverPty, FirstDataWithMismatchThenEightErrorsThenAGoodFrame)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_TRUE(mPty.write(kBadPattern));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__COMMS_LINK_ERROR, 1, 2000));
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 0);
    ASSERT_TRUE(sendBadPatterns(2, 8));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__DISCONNECT, 3, 2000)) << "event 4 on every pass";
    ASSERT_TRUE(sendStatus(1));
    EXPECT_EQ(SERIALCOMSTHREAD_GetErrorCount(), 0);
    Pump(50);
    int after = Count(APPLOGIC_EVENT__DISCONNECT);
    Pump(200);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), after) << "a good frame ends the errors";
}

TEST_F(LinkOverPty, BadCrcAndOtherHeadersAreNotErrorsButStallsAre)
{
    ASSERT_TRUE(openAndWait());
    for (int i = 0; i < 10; i++) {
        ASSERT_TRUE(mPty.write(UnitFrame(STATUS, STATUS_LENGTH, i, false)));
        ASSERT_TRUE(WaitFor([=] { return TraceCount("CheckForRxMessage CRC Err\r\n") > i; }, 2000));
        Pump(kFlushMs);
    }
    ASSERT_TRUE(mPty.write(std::string("\x02\x55\x55\x01\x03\x09\x00", 7))); // length 9
    ASSERT_TRUE(WaitFor([] { return TraceCount("CheckForRxMessage Header Err Pre RX\r\n") == 1; }, 2000));
    Pump(kFlushMs);
    EXPECT_EQ(SERIALCOMSTHREAD_GetErrorCount(), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 0);

    // 80 of 87 bytes: stalled, one error, flushed.
    ASSERT_TRUE(mPty.write(statusFrame(5).substr(0, 80)));
    ASSERT_TRUE(WaitFor([] { return TraceCount("CheckForRxMessage :: Rx Stalled\r\n") == 1; }, 3000));
    ASSERT_TRUE(WaitFor([] { return SERIALCOMSTHREAD_GetErrorCount() == 1; }, 1000));
    Pump(kFlushMs);
    ASSERT_TRUE(sendStatus(6));
    EXPECT_EQ(SERIALCOMSTHREAD_GetErrorCount(), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__RX_STATUS), 1);
}

TEST_F(LinkOverPty, SilenceGivesNoDataThenTimeOutThenBothInTurn)
{
    ASSERT_TRUE(openAndWait());
    double opened = gEvents.back().at;
    Pump(3000);
    // A frame with a bad CRC still counts as data for the silence clock.
    ASSERT_TRUE(mPty.write(UnitFrame(STATUS, STATUS_LENGTH, 1, false)));
    ASSERT_TRUE(WaitFor([] { return TraceCount("CheckForRxMessage CRC Err\r\n") == 1; }, 2000));
    double renewed = UTIL_Timer();

    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__COMMS_NO_DATA, 1, 8000));
    double noData = gEvents.back().at;
    EXPECT_GT(noData - renewed, 4.9);
    EXPECT_GT(noData - opened, 7.9);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__DISCONNECT, 1, 9000));
    EXPECT_GT(gEvents.back().at - renewed, 11.9);
    // The port stays open; the two events now follow in turn.
    size_t first = gEvents.size();
    ASSERT_TRUE(WaitFor([=] { return gEvents.size() >= first + 4; }, 2000));
    std::vector<int> next;
    for (size_t i = first; i < first + 4; i++)
        next.push_back(gEvents[i].event);
    EXPECT_EQ(next, (std::vector<int>{APPLOGIC_EVENT__COMMS_NO_DATA, APPLOGIC_EVENT__DISCONNECT,
                                      APPLOGIC_EVENT__COMMS_NO_DATA, APPLOGIC_EVENT__DISCONNECT}));
    EXPECT_EQ(SERIALCOMSTHREAD_GetPortState(), PORT_STATE__OPEN);
}

TEST_F(LinkOverPty, MissingPortGivesOneCommsErrorAndTheLogLine)
{
    ASSERT_EQ(connect(200), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__DISCONNECT, 1, 3000));
    Pump(200);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 1);
    EXPECT_EQ(Count(APPLOGIC_EVENT__COMMS_PORT_OPENED), 0);
    EXPECT_EQ(SERIALCOMSTHREAD_GetPortState(), PORT_STATE__OPEN_FAILED);
    EXPECT_NE(logText().find("SerialComsThread_OpenPort :: Failed, Port 200, Err"), std::string::npos);
    // The line's own text ends in "\r\n", ahead of the one the log adds.
    const std::string line = "SerialComsThread_OpenPort :: Failed, Port 200, Err " +
                             std::to_string(RS232_ERR_NO_SUCH_PORT) + "\r\n\r\n";
    EXPECT_NE(logText().find(line), std::string::npos);
}

TEST_F(LinkOverPty, DisconnectTwiceAndConnectAgain)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_TRUE(sendStatus(1));
    EXPECT_EQ(CONNECTION_DisconnectFromGauge(), 0);
    ASSERT_FALSE(gEvents.empty());
    EXPECT_EQ(gEvents.back().event, APPLOGIC_EVENT__DISCONNECTED) << "delivered before returning";
    EXPECT_FALSE(SERIALCOMSTHREAD_IsRunning());
    EXPECT_EQ(CONNECTION_DisconnectFromGauge(), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECTED), 2);
    EXPECT_EQ(SENDTOGAUGE_GetParamsFMD(), FMD_ERR__QUEUE_FULL) << "no transmit queue any more";

    // The port was closed: it opens again.
    ASSERT_TRUE(openAndWait());
    EXPECT_EQ(Count(APPLOGIC_EVENT__COMMS_PORT_OPENED), 2);
    ASSERT_TRUE(sendStatus(2));
}

TEST_F(LinkOverPty, ConnectAgainWhileALinkRunsReplacesIt)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_TRUE(sendStatus(1));
    ASSERT_EQ(connect(), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__COMMS_PORT_OPENED, 2, 3000));
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 0) << "the port was free to open again";
    ASSERT_TRUE(sendStatus(77));
    Pump(100);
    int seen = 0;
    for (auto &s : StatusRecords())
        seen += s.iSerialNumber == 77;
    EXPECT_EQ(seen, 1) << "one link decodes each frame";
}

TEST_F(LinkOverPty, CloseRightAfterConnectLeavesNothingRunning)
{
    for (int round = 0; round < 5; round++) {
        ASSERT_EQ(connect(), 0);
        EXPECT_EQ(CONNECTION_DisconnectFromGauge(), 0);
        EXPECT_FALSE(SERIALCOMSTHREAD_IsRunning()) << round;
    }
    // No round left the port open behind it.
    ASSERT_TRUE(openAndWait());
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 0);
}

TEST_F(LinkOverPty, OtherGaugeTypeIsTrackedButNotDecoded)
{
    ASSERT_EQ(connect(kPort, 5), 0);
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__COMMS_PORT_OPENED, 1, 3000));
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    ASSERT_TRUE(mPty.write(statusFrame(1)));
    Pump(100);
    ASSERT_TRUE(mPty.write(statusFrame(2)));
    EXPECT_EQ(mPty.read(SET_MODE_SYSTEMTEST_LENGTH, 2000).size(), (size_t)SET_MODE_SYSTEMTEST_LENGTH);
    ASSERT_TRUE(mPty.write(UnitFrame(SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH)));
    // The reply frees the slot although no record is made of it.
    EXPECT_TRUE(WaitFor([] { return SENDTOGAUGE_GetParamsFMD() == 0; }, 2000));
    Pump(100);
    EXPECT_EQ(Count(APPLOGIC_EVENT__RX_STATUS), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS), 0);
}

namespace {

// Acts like the state machine: every disconnect request is carried out.
int disconnectOnRequest(int event, const void *record)
{
    RecordEvent(event, record);
    if (event == APPLOGIC_EVENT__DISCONNECT)
        CONNECTION_DisconnectFromGauge();
    return 0;
}

} // namespace

TEST_F(LinkOverPty, ConnectOverALinkThatFloodsErrorsStartsClean)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_TRUE(sendBadPatterns(1, 8));
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__DISCONNECT, 2, 2000));

    // The old link's requests stop mattering once a new connect begins.
    CONNECTION_SetAppEventSink(disconnectOnRequest);
    gEvents.clear();
    ASSERT_TRUE(openAndWait());
    Pump(200);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECT), 0);
    EXPECT_EQ(Count(APPLOGIC_EVENT__DISCONNECTED), 0);
    ASSERT_TRUE(sendStatus(9));
    EXPECT_EQ(SERIALCOMSTHREAD_GetErrorCount(), 0);
}

TEST_F(LinkOverPty, ShutdownStopsARunningLinkWithoutAskingForADisconnect)
{
    ASSERT_TRUE(openAndWait());
    ASSERT_TRUE(sendBadPatterns(1, 8));
    // Event 4 now comes on every pass; some are waiting as the link stops.
    ASSERT_TRUE(WaitForEvent(APPLOGIC_EVENT__DISCONNECT, 2, 2000));
    CONNECTION_SetAppEventSink(disconnectOnRequest);
    gEvents.clear();
    EXPECT_EQ(CONNECTION_DeInitialise(), 0);
    EXPECT_FALSE(SERIALCOMSTHREAD_IsRunning());
    EXPECT_TRUE(gEvents.empty()) << "first event " << (gEvents.empty() ? 0 : gEvents[0].event);
}
