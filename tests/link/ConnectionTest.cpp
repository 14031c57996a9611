/*
 * Checks two sides of the connection: how link events become application events and states, and
 * how the single slot for an outgoing command is tracked. The event tests put a recording function
 * in place of the application and compare what reaches it. The tracking tests play both ends by
 * hand: a command is written, a send opportunity takes it, and received frames then clear it, make
 * it due again or end it. A command has to be taken once before frames count towards it. The last
 * test does this from two threads to check the moment at which the slot changes hands.
 */
#include "link/Connection.h"
#include "link/SendToGauge.h"
#include "link/SerBufIF.h"
#include "operation/AppLogic.h"
#include "operation/TextStrings.h"
#include "support/WatchedThread.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Filled by the sink in order of arrival. It is a global because the sink is a plain function with
// no context of its own.
std::vector<int> gEvents;

int recordEvent(int event, const void *)
{
    gEvents.push_back(event);
    return 0;
}

class ConnectionEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEvents.clear();
        CONNECTION_SetAppEventSink(recordEvent);
        // Events are not acted on while disconnected, so the tests start from a connecting state.
        CONNECTION_ChangeState(CONNECTION_STATE__CONNECTING);
    }
    void TearDown() override
    {
        CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
        CONNECTION_SetAppEventSink(nullptr);
    }
};

// A frame of the given code in a heap buffer, as the encoders queue them.
uint8_t *heapFrame(uint16_t code, uint16_t length)
{
    // Zeroed heap memory, because an accepted frame belongs to the queue, which frees it or hands
    // it out to be freed. The length must be at least 7 for the header.
    uint8_t *f = (uint8_t *)calloc(length, 1);
    f[0] = 0x02;
    f[1] = f[2] = 0x55;
    FRAME_PutUINT16(f, 3, code);
    FRAME_PutUINT16(f, 5, length);
    return f;
}

// Runs the reply tracking on a received frame of this code.
void receive(uint16_t code)
{
    // Only the header exists, though its length field says 10, so the tracking is driven by
    // headers alone. The code goes in low byte first.
    uint8_t frame[7] = {0x02, 0x55, 0x55, (uint8_t)(code & 0xFF), (uint8_t)(code >> 8), 10, 0};
    RxQueueItem item;
    memset(&item, 0, sizeof item);
    item.pucFrame = frame;
    item.uiLength = sizeof frame;
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(CONNECTION_TXQueue_CheckRxMessageForAck(&item), 0);
}

// One send opportunity: the command code handed out, or 0 for none.
uint16_t sendOpportunity()
{
    uint8_t *frame = nullptr;
    uint16_t length = 0, sequence = 0;
    int release = 0;
    if (CONNECTION_TXQueue_ReadMessage(&frame, &length, &sequence, &release) != 0)
        return 0;
    // Read before the frame may be freed below. The release flag tells whether the frame is now
    // the caller's; if it is not set, the queue still holds it, for instance for a resend.
    uint16_t code = FRAME_GetUINT16(frame, 3);
    if (release)
        free(frame);
    return code;
}

class TxTracking : public ::testing::Test {
protected:
    // A new queue for each test, discarded afterwards along with any frame still in it.
    void SetUp() override { ASSERT_EQ(CONNECTION_TXQueue_Create(), 0); }
    void TearDown() override { CONNECTION_TXQueue_Discard(); }
};

} // namespace

TEST_F(ConnectionEvents, LinkEventsMapToApplicationEvents)
{
    // Each row gives the link events fed in and the full list of application events expected, so
    // an extra event fails as well as a missing one.
    struct { std::vector<int> link; std::vector<int> app; } cases[] = {
        {{LINK_EVENT__PORT_OPENED}, {APPLOGIC_EVENT__COMMS_PORT_OPENED}},
        {{LINK_EVENT__FRAME_RECEIVED}, {}},
        {{LINK_EVENT__RS232_RS485_MISMATCH}, {APPLOGIC_EVENT__COMMS_LINK_ERROR}},
        {{LINK_EVENT__COMMS_ERROR}, {APPLOGIC_EVENT__DISCONNECT}},
        {{LINK_EVENT__NO_DATA}, {APPLOGIC_EVENT__COMMS_NO_DATA}},
        {{LINK_EVENT__DATA_TIMEOUT}, {APPLOGIC_EVENT__DISCONNECT}},
        {{99}, {}},
        // Repeats are acted on again; frames in between give nothing.
        {{LINK_EVENT__NO_DATA, LINK_EVENT__NO_DATA}, {APPLOGIC_EVENT__COMMS_NO_DATA, APPLOGIC_EVENT__COMMS_NO_DATA}},
        {{LINK_EVENT__COMMS_ERROR, LINK_EVENT__COMMS_ERROR}, {APPLOGIC_EVENT__DISCONNECT, APPLOGIC_EVENT__DISCONNECT}},
        {{LINK_EVENT__PORT_OPENED, LINK_EVENT__FRAME_RECEIVED, LINK_EVENT__FRAME_RECEIVED, LINK_EVENT__NO_DATA,
          LINK_EVENT__DATA_TIMEOUT, LINK_EVENT__NO_DATA},
         {APPLOGIC_EVENT__COMMS_PORT_OPENED, APPLOGIC_EVENT__COMMS_NO_DATA, APPLOGIC_EVENT__DISCONNECT,
          APPLOGIC_EVENT__COMMS_NO_DATA}},
    };
    for (auto &c : cases) {
        gEvents.clear();
        // Puts every row back to the same start, whatever state the row before it led to.
        CONNECTION_ChangeState(CONNECTION_STATE__CONNECTING);
        for (int e : c.link)
            CONNECTION_EventUpdate(e);
        EXPECT_EQ(gEvents, c.app) << "first link event " << c.link[0];
    }
}

TEST_F(ConnectionEvents, StateFollowsLinkEvents)
{
    CONNECTION_EventUpdate(LINK_EVENT__PORT_OPENED);
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__PORT_OPEN);
    CONNECTION_EventUpdate(LINK_EVENT__FRAME_RECEIVED);
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__RECEIVING);
    CONNECTION_EventUpdate(LINK_EVENT__RS232_RS485_MISMATCH);
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__RS232_RS485_ERROR);
}

TEST_F(ConnectionEvents, EventsAfterADisconnectAreNotActedOn)
{
    // A serial thread can still report errors while it winds down; these must not set off a second
    // disconnect.
    CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
    CONNECTION_EventUpdate(LINK_EVENT__COMMS_ERROR);
    CONNECTION_EventUpdate(LINK_EVENT__DATA_TIMEOUT);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(ConnectionEvents, DisconnectTwiceDeliversDisconnectedEachTime)
{
    EXPECT_EQ(CONNECTION_DisconnectFromGauge(), 0);
    EXPECT_EQ(CONNECTION_DisconnectFromGauge(), 0);
    // A request to disconnect is answered even when already disconnected, so a caller waiting for
    // the event is not left waiting.
    EXPECT_EQ(gEvents, (std::vector<int>{APPLOGIC_EVENT__DISCONNECTED, APPLOGIC_EVENT__DISCONNECTED}));
    EXPECT_EQ(CONNECTION_GetState(), CONNECTION_STATE__DISCONNECTED);
}

TEST(TxQueueMissing, EveryCallFailsCleanly)
{
    // Makes sure that there is no queue, whatever ran before.
    CONNECTION_TXQueue_Discard();
    uint8_t *frame = heapFrame(GET_PARAMS_FMD, 13);
    EXPECT_EQ(CONNECTION_TXQueue_WriteMessage(frame, 13, 0), FMD_ERR__QUEUE_FULL);
    // A refused write leaves the frame with the caller, who has to free it.
    free(frame);
    EXPECT_EQ(sendOpportunity(), 0);
    uint8_t header[7] = {0x02, 0x55, 0x55, 0x01, 0x03, 87, 0};
    RxQueueItem item = {header, 7, 0, 0};
    EXPECT_EQ(CONNECTION_TXQueue_CheckRxMessageForAck(&item), FMD_ERR__QUEUE_EMPTY);
    // The encoders build their own frame and pass the queue's refusal on as their result.
    EXPECT_EQ(SENDTOGAUGE_GetParamsFMD(), FMD_ERR__QUEUE_FULL);
    EXPECT_EQ(SENDTOGAUGE_SetModeSystemTest(1, 1), FMD_ERR__QUEUE_FULL);
}

TEST_F(TxTracking, ResentAfterFourthAndEighthStatusAndGivenUpAtTwelfth)
{
    ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(SET_MODE_SYSTEMTEST, 44), 44, 1), 0);
    std::vector<int> sentAfter; // STATUS count at each send
    if (sendOpportunity() == SET_MODE_SYSTEMTEST)
        sentAfter.push_back(0);
    for (int status = 1; status <= 16; status++) {
        // The frame comes before the send opportunity, so the noted number is the count of STATUS
        // frames seen before that send. The fourth makes the command due and it is noted as 4; the
        // twelfth drops it. Going on to 16 shows that no send follows.
        receive(STATUS);
        if (sendOpportunity() == SET_MODE_SYSTEMTEST)
            sentAfter.push_back(status);
    }
    EXPECT_EQ(sentAfter, (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__IDLE);
    // The slot is free again.
    uint8_t *next = heapFrame(GET_PARAMS_FMD, 13);
    // Once accepted the frame belongs to the queue, and TearDown discards it.
    EXPECT_EQ(CONNECTION_TXQueue_WriteMessage(next, 13, 0), 0);
}

TEST_F(TxTracking, ReplyAfterFirstResendClearsTheCommand)
{
    ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(SET_MODE_FMD, 58), 58, 1), 0);
    EXPECT_EQ(sendOpportunity(), SET_MODE_FMD);
    for (int i = 0; i < 4; i++)
        receive(STATUS);
    EXPECT_EQ(sendOpportunity(), SET_MODE_FMD);
    receive(FMD_RESULTS);
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__IDLE);
    // Twelve more would be enough for two resends and the giving up, so this shows that nothing of
    // the command is left.
    for (int i = 0; i < 12; i++) {
        receive(STATUS);
        EXPECT_EQ(sendOpportunity(), 0);
    }
}

TEST_F(TxTracking, RepliesMatchTheirCommand)
{
    struct { uint16_t command, length, frame; int clears; } cases[] = {
        {SET_MODE_SYSTEMTEST, 44, SYSTEMTEST_STATUS, 1},
        {SET_MODE_SYSTEMTEST, 44, SYSTEMTEST_RESULTS, 1},
        {SET_MODE_SYSTEMTEST, 44, FMD_RESULTS, 0},
        {SET_MODE_SYSTEMTEST, 44, PARAMS_FMD, 0},
        {SET_MODE_FMD, 58, FMD_RESULTS, 1},
        {SET_MODE_FMD, 58, SYSTEMTEST_STATUS, 0},
        {SET_MODE_FMD, 58, 0x0304, 0},
    };
    for (auto &c : cases) {
        // A row whose frame does not clear leaves the slot taken, so every row gets a new queue.
        CONNECTION_TXQueue_Discard();
        ASSERT_EQ(CONNECTION_TXQueue_Create(), 0);
        ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(c.command, c.length), c.length, 1), 0);
        ASSERT_EQ(sendOpportunity(), c.command);
        receive(c.frame);
        EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), c.clears ? TX_STATE__IDLE : TX_STATE__AWAITING_REPLY)
            << std::hex << c.command << " / " << c.frame;
    }
}

TEST_F(TxTracking, CommandWithoutReplyGoesOnceAndAnyFrameEndsIt)
{
    ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(GET_PARAMS_FMD, 13), 13, 0), 0);
    EXPECT_EQ(sendOpportunity(), GET_PARAMS_FMD);
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__SENT_NO_REPLY);
    // Without a reply to wait for there is no resend, yet the slot stays taken until some frame
    // arrives.
    EXPECT_EQ(sendOpportunity(), 0);
    receive(0x0304);
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__IDLE);
}

TEST_F(TxTracking, SecondCommandWhileAwaitingReplyIsRefused)
{
    ASSERT_EQ(SENDTOGAUGE_SetModeSystemTest(SYSTEMTEST_MODE__MONITOR, 1), 0);
    EXPECT_EQ(sendOpportunity(), SET_MODE_SYSTEMTEST);
    // There is one slot, and it stays taken after the send until the reply comes. Both kinds of
    // command are refused, whether or not they expect a reply themselves.
    EXPECT_EQ(SENDTOGAUGE_GetParamsFMD(), FMD_ERR__QUEUE_FULL);
    EXPECT_EQ(SENDTOGAUGE_SetModeFMD(FMD_MODE__PPS_CALIBRATION, 1), FMD_ERR__QUEUE_FULL);
    receive(SYSTEMTEST_STATUS);
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__IDLE);
    EXPECT_EQ(SENDTOGAUGE_GetParamsFMD(), 0);
}

TEST_F(TxTracking, DiscardReleasesAFrameStillQueued)
{
    // Run under the address sanitizer this shows no leak and no double free.
    ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(SET_MODE_FMD, 58), 58, 1), 0);
    // The frame has been handed out but is kept for a resend, so the discard has to release it.
    EXPECT_EQ(sendOpportunity(), SET_MODE_FMD);
    EXPECT_EQ(CONNECTION_TXQueue_Discard(), 0);
    EXPECT_EQ(sendOpportunity(), 0);
}

// (A reply dropped on a full receive queue: SerialComsThreadTest.)
TEST_F(TxTracking, AReplyThatCouldNotBeQueuedIsNotTakenAsTheReply)
{
    // No receive queue exists outside a connection, so the write fails.
    ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(SET_MODE_FMD, 58), 58, 1), 0);
    EXPECT_EQ(sendOpportunity(), SET_MODE_FMD);
    uint8_t *reply = heapFrame(FMD_RESULTS, 839);
    EXPECT_EQ(CONNECTION_RXQueue_WriteMessage(reply, 839), FMD_ERR__QUEUE_FULL);
    // The refused reply is still the test's own to free.
    free(reply);
    EXPECT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__AWAITING_REPLY);
    // Four STATUS frames make the command due again, which shows that the lost reply did not clear
    // it.
    for (int i = 0; i < 4; i++)
        receive(STATUS);
    EXPECT_EQ(sendOpportunity(), SET_MODE_FMD) << "still resent";
}

// The main thread queues the next command the moment the slot frees (the
// operator's Start, a test's retry loop), while the serial I/O thread drops
// the command it awaited. Only that command may go: the next one, already
// accepted, must still go out.
TEST_F(TxTracking, ACommandQueuedAsTheAwaitedOneIsDroppedStillGoesOut)
{
    const struct {
        const char *name;
        uint16_t ends; // the frame that ends the awaited command
        // Eleven STATUS frames here and the one that ends the command make twelve, the count at
        // which it is given up.
        int statuses;  // received before it
    } cases[] = {{"its reply", FMD_RESULTS, 0}, {"given up", STATUS, 11}};
    // The two threads meet only for a moment, so many rounds are needed to hit it.
    const int kRounds = 2000;
    for (const auto &c : cases) {
        int lost = 0;
        for (int round = 0; round < kRounds; round++) {
            ASSERT_EQ(CONNECTION_TXQueue_WriteMessage(heapFrame(SET_MODE_FMD, 58), 58, 1), 0);
            ASSERT_EQ(sendOpportunity(), SET_MODE_FMD);
            for (int i = 0; i < c.statuses; i++) {
                receive(STATUS);
                // Takes the command as it falls due after the fourth and eighth STATUS, so that
                // the count runs on to the twelfth.
                sendOpportunity(); // the resends
            }
            std::atomic<bool> trying{false};
            support::WatchedThread next([&] {
                uint8_t *frame = heapFrame(GET_PARAMS_FMD, 13);
                // Set after the frame is built, so that the first try follows at once.
                trying = true;
                // While the slot is taken the write is refused and the frame stays with this
                // thread, so the same frame can be offered again until it is accepted.
                support::SpinOrFail([&] { return CONNECTION_TXQueue_WriteMessage(frame, 13, 0) == 0; },
                                    std::string(c.name) + ": the next command's write as the slot freed");
            });
            // Holds the ending frame back until the other thread is about to write; otherwise the
            // slot could be free long before the first try.
            support::SpinOrFail([&] { return trying.load(); }, "the writing thread starting");
            receive(c.ends);
            // The thread uses locals of this round by reference, so it must be done before they
            // go. After it the next command is known to be accepted.
            next.finish("the writing thread");
            // An accepted command that is not handed out was dropped along with the old one.
            // Losses are counted over all rounds, so the message shows how often it happens.
            if (sendOpportunity() != GET_PARAMS_FMD)
                lost++;
            ASSERT_EQ(sendOpportunity(), 0);
            // The next command expects no reply, so one frame of any kind frees the slot for the
            // following round.
            receive(STATUS);
            ASSERT_EQ(CONNECTION_TXQueue_GetTrackingState(), TX_STATE__IDLE);
        }
        EXPECT_EQ(lost, 0) << c.name << ": of " << kRounds << " commands accepted as the slot freed";
    }
}
