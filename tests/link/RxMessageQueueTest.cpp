/*
 * Drives the receive queues and the message handler that feeds them with hand-built records and
 * frames, then checks what comes out at the receiving end. The fixture points the event sink, the
 * params receiver and the trace sink at functions that append to three global vectors. Tests
 * either write a record straight into a queue or build a frame with unitFrame and pass it through
 * process. A written record waits until processEvents runs the Qt event loop, so a test can fill a
 * queue first and look at delivery afterwards.
 */
#include "link/Connection.h"
#include "link/RxMessageHandler.h"
#include "link/RxMessageQueue.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "platform/utility/Utility.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include <algorithm>
#include <stdio.h>

namespace {

struct Delivered {
    int event;
    std::vector<uint8_t> record;
};
std::vector<Delivered> gDelivered;
std::vector<std::string> gTrace;
std::vector<ParamsFMDRecord> gParams;

int recordEvent(int event, const void *record)
{
    // An event not listed below keeps size 0, so its record pointer is not read and an empty
    // record is stored.
    size_t size = 0;
    switch (event) {
    case APPLOGIC_EVENT__RX_STATUS: size = sizeof(StatusMessage); break;
    case APPLOGIC_EVENT__RX_FMDTEST_RESULTS: size = sizeof(FMDCycleResult); break;
    case APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS: size = sizeof(SystemTestResultsMessage); break;
    case APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS: size = sizeof(SystemTestStatusMessage); break;
    }
    const uint8_t *p = (const uint8_t *)record;
    gDelivered.push_back({event, std::vector<uint8_t>(p, p + size)});
    return 0;
}

void traceSink(const char *text, void *)
{
    gTrace.push_back(text);
}

void takeParams(const ParamsFMDRecord *record)
{
    gParams.push_back(*record);
}

// The whole line must match, including the closing "\r\n"; a prefix is not enough.
bool traced(const std::string &line)
{
    for (auto &t : gTrace)
        if (t == line)
            return true;
    return false;
}

void processEvents()
{
    // Several passes let work that one pass posts run in a later one.
    for (int i = 0; i < 5; i++)
        QCoreApplication::processEvents();
}

// The length counts the whole frame, header and CRC included. For 87 bytes the CRC covers bytes 0
// to 84 and is stored at 85 and 86. Payload bytes start as zero, and a test that patches them
// afterwards leaves the CRC stale.
std::vector<uint8_t> unitFrame(uint16_t code, uint16_t length)
{
    std::vector<uint8_t> f(length, 0);
    f[0] = 0x02;
    f[1] = f[2] = 0x55;
    FRAME_PutUINT16(f.data(), 3, code);
    FRAME_PutUINT16(f.data(), 5, length);
    uint16_t crc = CRC_ComputeCRC16Checksum(f.data(), (uint16_t)(length - 2));
    FRAME_PutUINT16(f.data(), length - 2, crc);
    return f;
}

// Enters the handler directly, without the serial thread. The item only points at the vector's
// bytes, so the frame has to stay alive and unresized during the call.
void process(std::vector<uint8_t> &frame)
{
    RxQueueItem item;
    memset(&item, 0, sizeof item);
    item.pucFrame = frame.data();
    item.uiLength = (uint16_t)frame.size();
    RXMSGHANDLER_ProcessRxMessage(&item);
}

class RxQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        gDelivered.clear();
        gTrace.clear();
        gParams.clear();
        APPSETTINGS_SetDefaultValues();
        // Forgets the STATUS of an earlier test; CycleTakesLastStatusAndUnitsAtReception depends
        // on starting with none.
        RXMSGHANDLER_ResetLastStatus();
        CONNECTION_SetAppEventSink(recordEvent);
        RXMSGQUEUES_SetParamsFMDReceiver(takeParams);
        UTIL_SetDebugTraceSink(traceSink, nullptr);
        ASSERT_EQ(RXMSGQUEUES_Create(), 0);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the sinks are still in place while the queues
        // go.
        RXMSGQUEUES_Discard();
        UTIL_SetDebugTraceSink(nullptr, nullptr);
        RXMSGQUEUES_SetParamsFMDReceiver(nullptr);
        CONNECTION_SetAppEventSink(nullptr);
    }
};

} // namespace

TEST_F(RxQueues, ThirdStatusBeforeTheCallbackIsDroppedEarlierOnesArriveInOrder)
{
    StatusMessage s;
    for (int serial = 1; serial <= 3; serial++) {
        memset(&s, 0, sizeof s);
        s.iSerialNumber = serial;
        int rc = RXMSGQUEUES_WriteStatusMessage(&s);
        // The event loop has not run yet, so nothing drains: serials 1 and 2 fill the status queue
        // and serial 3 gets 9.
        EXPECT_EQ(rc, serial <= 2 ? 0 : 9) << serial;
    }
    EXPECT_TRUE(traced("RXMSGQUEUES_WriteStatusMessage Queue Full\r\n"));
    processEvents();
    ASSERT_EQ(gDelivered.size(), 2u);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(gDelivered[i].event, APPLOGIC_EVENT__RX_STATUS);
        StatusMessage got;
        memcpy(&got, gDelivered[i].record.data(), sizeof got);
        // The unary plus passes a copy of the value, so the macro binds no reference to the field
        // itself, which a packed record would not allow.
        EXPECT_EQ(+got.iSerialNumber, i + 1);
    }
}

TEST_F(RxQueues, EachKindReachesItsReceiver)
{
    FMDCycleResult c;
    memset(&c, 0, sizeof c);
    c.iCycleNumber = 2;
    SystemTestResultsMessage r;
    memset(&r, 0, sizeof r);
    SystemTestStatusMessage t;
    memset(&t, 0, sizeof t);
    ParamsFMDRecord p;
    memset(&p, 0, sizeof p);
    // A negative value shows that the sign survives the queue.
    p.aiWords[11] = -7;
    EXPECT_EQ(RXMSGQUEUES_WriteResultsMessage(&c), 0);
    EXPECT_TRUE(traced("RXMSGQUEUES_WriteResultsMessage Written (2)\r\n"));
    EXPECT_EQ(RXMSGQUEUES_WriteSystemTestResultsMessage(&r), 0);
    EXPECT_EQ(RXMSGQUEUES_WriteSystemTestStatusMessage(&t), 0);
    EXPECT_EQ(RXMSGQUEUES_WriteParamsFMD(&p), 0);
    processEvents();
    std::vector<int> events;
    for (auto &d : gDelivered)
        events.push_back(d.event);
    // The order between different kinds is not checked. Sorting makes the comparison stable, which
    // is why the expected list has to follow the numeric order of the constants.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<int>{APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS,
                                        APPLOGIC_EVENT__RX_FMDTEST_RESULTS}));
    // Params records go to their own receiver and add nothing to gDelivered.
    ASSERT_EQ(gParams.size(), 1u);
    int16_t word = gParams[0].aiWords[11];
    EXPECT_EQ(word, -7);
}

TEST_F(RxQueues, FullResultsQueueHoldsThreeCycles)
{
    FMDCycleResult c;
    memset(&c, 0, sizeof c);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(RXMSGQUEUES_WriteResultsMessage(&c), 0);
    EXPECT_EQ(RXMSGQUEUES_WriteResultsMessage(&c), 9);
    EXPECT_TRUE(traced("RXMSGQUEUES_WriteResultsMessage Queue Full\r\n"));
}

TEST_F(RxQueues, EmptyingTheResultsQueue)
{
    EXPECT_EQ(RXMSGQUEUES_EmptyFMDResultsMessageQueue(), 0);
    EXPECT_TRUE(traced("RXMSGQUEUES_EmptyFMDResultsMessageQueue Removed 0\r\n"));
    FMDCycleResult c;
    memset(&c, 0, sizeof c);
    EXPECT_EQ(RXMSGQUEUES_WriteResultsMessage(&c), 0);
    EXPECT_EQ(RXMSGQUEUES_EmptyFMDResultsMessageQueue(), 0);
    EXPECT_TRUE(traced("RXMSGQUEUES_EmptyFMDResultsMessageQueue Removed 1\r\n"));
    // Runs whatever the earlier write may have scheduled: a removed record must not turn up late.
    processEvents();
    EXPECT_TRUE(gDelivered.empty());
}

TEST_F(RxQueues, WithoutQueuesWritesFail)
{
    // TearDown discards once more, so a second discard without queues has to be harmless.
    RXMSGQUEUES_Discard();
    StatusMessage s;
    memset(&s, 0, sizeof s);
    EXPECT_EQ(RXMSGQUEUES_WriteStatusMessage(&s), 9);
    EXPECT_TRUE(traced("RXMSGQUEUES_WriteStatusMessage No Queue\r\n"));
    ParamsFMDRecord p;
    memset(&p, 0, sizeof p);
    EXPECT_EQ(RXMSGQUEUES_WriteParamsFMD(&p), 9);
    EXPECT_TRUE(traced("RXMSGQUEUES_WriteParamsFMD No Queue\r\n"));
    EXPECT_EQ(RXMSGQUEUES_EmptyFMDResultsMessageQueue(), 9);
    EXPECT_TRUE(traced("RXMSGQUEUES_EmptyFMDResultsMessageQueue No Queue\r\n"));
}

TEST_F(RxQueues, StatusOfWrongLengthIsDroppedAndLastStatusKept)
{
    std::vector<uint8_t> good = unitFrame(STATUS, 87);
    // The serial number sits at offset 11. It is the marker that tells this STATUS (4242) from the
    // rejected ones (999).
    FRAME_PutINT32(good.data(), 11, 4242);
    good[85] = good[86] = 0; // the handler does not check the CRC again
    process(good);
    // One byte too short and one too long, around the 87 the handler expects.
    for (uint16_t length : {86, 88}) {
        std::vector<uint8_t> bad = unitFrame(STATUS, length);
        FRAME_PutINT32(bad.data(), 11, 999);
        process(bad);
        char line[96];
        snprintf(line, sizeof line, "RXMSGHANDLER_ProcessRxMessage Msg Size Error (%d? 87) Cmd 0301.\r\n", length);
        EXPECT_TRUE(traced(line)) << line;
    }
    StatusMessage last;
    RXMSGHANDLER_GetLastStatus(&last);
    EXPECT_EQ(+last.iSerialNumber, 4242);
    processEvents();
    // Only the good frame was queued; the two rejected ones left neither a record nor a new last
    // status.
    ASSERT_EQ(gDelivered.size(), 1u);
}

TEST_F(RxQueues, UnnamedAndUnknownCodesGiveOnlyTheFirstLine)
{
    for (uint16_t code : {0x0304, 0x0307, 0x0300}) {
        // Cleared for each code, so the size check below counts the lines of this frame alone.
        gTrace.clear();
        std::vector<uint8_t> f = unitFrame(code, 20);
        process(f);
        ASSERT_EQ(gTrace.size(), 1u) << std::hex << code;
        char line[64];
        snprintf(line, sizeof line, "RXMSGHANDLER_ProcessRxMessage Cmd %04X.\r\n", code);
        EXPECT_EQ(gTrace[0], line);
    }
    processEvents();
    EXPECT_TRUE(gDelivered.empty());
}

TEST_F(RxQueues, CycleTakesLastStatusAndUnitsAtReception)
{
    std::vector<uint8_t> first = unitFrame(FMD_RESULTS, 839);
    FRAME_PutUINT16(first.data(), 19, 0x0010);
    process(first); // before any STATUS
    std::vector<uint8_t> status = unitFrame(STATUS, 87);
    // Level index, transmit mode and setting A, at offsets 24, 26 and 27; the second cycle has to
    // carry these values.
    FRAME_PutUINT16(status.data(), 24, 2);
    status[26] = 1;
    FRAME_PutINT32(status.data(), 27, 900);
    process(status);
    // Changed after the first cycle was processed but before its delivery. That cycle must still
    // come out without the inch flag, which proves the units are read at reception.
    gAppSettings.iDisplayUnits = UNITS__INCH;
    std::vector<uint8_t> second = unitFrame(FMD_RESULTS, 839);
    FRAME_PutUINT16(second.data(), 19, 0x0003);
    process(second);
    processEvents();

    std::vector<FMDCycleResult> cycles;
    for (auto &d : gDelivered) {
        // The STATUS frame produced an event of its own, which is skipped here.
        if (d.event == APPLOGIC_EVENT__RX_FMDTEST_RESULTS) {
            FMDCycleResult c;
            memcpy(&c, d.record.data(), sizeof c);
            cycles.push_back(c);
        }
    }
    ASSERT_EQ(cycles.size(), 2u);
    for (int at = 16; at <= 22; at++)
        EXPECT_EQ(((const uint8_t *)&cycles[0])[at], 0) << at;
    EXPECT_EQ(+cycles[0].uiCycleStatus, (uint32_t)CYCLE_STATUS__FINAL);
    EXPECT_EQ(+cycles[1].iLevelIndex, 2);
    EXPECT_EQ(+cycles[1].iFMDModeSettingA, 900);
    EXPECT_EQ(+cycles[1].ucTxMode, 1);
    // The raw bits 0x0003 give the evaluated and flooded flags, and the inch flag is added from
    // the settings. In the first cycle the raw 0x0010 gave the final flag alone.
    EXPECT_EQ(+cycles[1].uiCycleStatus,
              (uint32_t)(CYCLE_STATUS__INCH | CYCLE_STATUS__EVALUATED | CYCLE_STATUS__FLOODED));
}
