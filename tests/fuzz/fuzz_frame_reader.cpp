// The serial thread's frame reader (link/SerialComsThread.cpp, compiled as it
// is) fed an arbitrary byte stream in arbitrary chunks. The port, the clock,
// the thread pool and the connection manager are stand-ins: the port delivers
// the stream's chunks by a virtual clock that each Delay of the thread moves
// on, so the rest-of-frame wait, the 1 s stall and the 5 s / 12 s silences are
// whatever the stream holds, and a run takes no real time.
//
// The input is a list of chunks, each: a control byte, a length byte, then the
// bytes (cut at the end of the input).
//   control   0..127  the chunk arrives control x 10 ms after the one before
//           128..191  ... 1.3 s + (control - 128) x 0.2 s after it (silences)
//           192..223  a port fault is armed (control & 3: GetInQLen, ComRd,
//                     FlushInQ, ComWrt fails once), the chunk follows at once
//           224..255  a command is queued for sending (bit 0: it expects a
//                     reply; bit 1: the receive queue refuses the next frame)
//   length    0..127 bytes, or (length - 127) x 32 bytes above that
//
// What must hold: the thread hands over only whole frames with a good header,
// their announced length and a zero CRC, exactly as read from the port; it
// writes a command only right after handing over a frame, never after the
// first data of the connection; it frees what it owns; a data time-out event
// always follows a no-data event; and it ends when asked.
#include "link/Connection.h"
#include "link/SerBufIF.h"
#include "link/SerialComsThread.h"
#include "link/crc16.h"
#include "operation/AppLog.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/rs232/RS232.h"
#include "platform/threads/ThreadPool.h"
#include "platform/utility/Utility.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <vector>

namespace {

// Past this the stream is cut: every silence the thread knows is shorter.
const double kMaxStreamSeconds = 120.0;
// After the last chunk: long enough for the no-data and time-out events.
const double kTailSeconds = 14.0;

struct Chunk {
    double at;
    int fault;     // -1 none, else 0..3 (see above)
    int command;   // -1 none, else bits 0..1
    std::vector<uint8_t> bytes;
};

struct Stand {
    std::vector<Chunk> chunks;
    size_t next = 0;
    double now = 0;
    double end = 0;
    bool closing = false;

    std::deque<uint8_t> inq;
    bool failInQ = false, failRead = false, failFlush = false, failWrite = false;

    std::vector<uint8_t> lastRead;  // what the thread read since its last frame
    size_t bytesRead = 0;
    int framesPassed = 0;
    bool firstFrameWasFirstData = false;
    bool justPassed = false;        // a frame was handed over since the last Delay
    bool refuseNextFrame = false;

    bool commandArmed = false;
    bool commandReply = false;
    uint8_t *heldCommand = nullptr; // a command awaiting its reply stays with the queue

    bool sawOpen = false;
    bool noDataSinceTimeout = false;

    ThreadFunctionPtr thread = nullptr;
    void *threadData = nullptr;
};

Stand S;

void Fail(const char *what)
{
    fprintf(stderr, "frame reader: %s (virtual time %.2f s)\n", what, S.now);
    abort();
}

void Parse(const uint8_t *data, size_t size)
{
    size_t pos = 0;
    double t = 0;
    while (pos + 2 <= size && t <= kMaxStreamSeconds) {
        uint8_t control = data[pos++];
        uint8_t lengthCode = data[pos++];
        Chunk c;
        c.fault = -1;
        c.command = -1;
        if (control < 128)
            t += control * 0.01;
        else if (control < 192)
            t += 1.3 + (control - 128) * 0.2;
        else if (control < 224)
            c.fault = control & 3;
        else
            c.command = control & 3;
        c.at = t;
        size_t length = lengthCode < 128 ? lengthCode : (size_t)(lengthCode - 127) * 32;
        if (length > size - pos)
            length = size - pos;
        c.bytes.assign(data + pos, data + pos + length);
        pos += length;
        S.chunks.push_back(c);
    }
    S.end = t + kTailSeconds;
}

// Chunks whose time has come reach the port's input.
void Deliver()
{
    while (S.next < S.chunks.size() && S.chunks[S.next].at <= S.now) {
        Chunk &c = S.chunks[S.next++];
        switch (c.fault) {
        case 0: S.failInQ = true; break;
        case 1: S.failRead = true; break;
        case 2: S.failFlush = true; break;
        case 3: S.failWrite = true; break;
        default: break;
        }
        if (c.command >= 0) {
            S.commandArmed = true;
            S.commandReply = (c.command & 1) != 0;
            S.refuseNextFrame = (c.command & 2) != 0;
        }
        S.inq.insert(S.inq.end(), c.bytes.begin(), c.bytes.end());
    }
}

} // namespace

// ---- the port ----

int RS232_OpenComConfig(int, const char *, long, int, int, int, int, int)
{
    return 0;
}

int RS232_CloseCom(int)
{
    return 0;
}

int RS232_SetCTSMode(int, int)
{
    return 0;
}

int RS232_GetInQLen(int)
{
    Deliver();
    if (S.failInQ) {
        S.failInQ = false;
        return RS232_ERR_READ;
    }
    return (int)S.inq.size();
}

int RS232_ComRd(int, void *buffer, int count)
{
    if (S.failRead) {
        S.failRead = false;
        return RS232_ERR_READ;
    }
    if (count < 0 || (size_t)count > S.inq.size())
        Fail("read of more than the port holds");
    uint8_t *out = (uint8_t *)buffer;
    for (int i = 0; i < count; i++) {
        out[i] = S.inq.front();
        S.inq.pop_front();
        S.lastRead.push_back(out[i]);
    }
    S.bytesRead += (size_t)count;
    return count;
}

int RS232_FlushInQ(int)
{
    Deliver();
    if (S.failFlush) {
        S.failFlush = false;
        return RS232_ERR_SYSTEM;
    }
    S.inq.clear();
    S.lastRead.clear();
    return 0;
}

int RS232_ComWrt(int, const void *buffer, int count)
{
    if (!S.justPassed)
        Fail("a command written without a frame just handed over");
    if (S.framesPassed == 1 && S.firstFrameWasFirstData)
        Fail("a command written after the first data of the connection");
    if (!buffer || count <= 0)
        Fail("an empty write");
    if (S.failWrite) {
        S.failWrite = false;
        return RS232_ERR_WRITE;
    }
    return count;
}

int RS232_DrainOutQ(int, double)
{
    return 0;
}

// ---- clock, trace and log ----

double UTIL_Timer(void)
{
    return S.now;
}

void UTIL_Delay(double seconds)
{
    if (seconds > 0)
        S.now += seconds;
    S.justPassed = false;
    if (!S.closing && S.now > S.end) {
        // As the connection manager would: the close waits (its own Delays
        // come back here) and then stops the thread.
        S.closing = true;
        SERIALCOMSTHREAD_CloseConnection();
    }
}

// Formatted (so the sanitizers see every argument read) and dropped.
static int Discard(const char *format, va_list args)
{
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    return 0;
}

int UTIL_DebugPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Discard(format, args);
    va_end(args);
    return 0;
}

int LogPrintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Discard(format, args);
    va_end(args);
    return 0;
}

// ---- the thread pool: the thread function runs on the fuzzing thread ----

int THREADPOOL_Schedule(ThreadFunctionPtr fn, void *functionData, int *functionId)
{
    S.thread = fn;
    S.threadData = functionData;
    if (functionId)
        *functionId = 1;
    return THREADS_OK;
}

int THREADPOOL_WaitForCompletion(int, int, int)
{
    return THREADS_OK;
}

int THREADPOOL_ReleaseFunctionID(int)
{
    return THREADS_OK;
}

int THREADPOOL_SetCurrentThreadPriority(int)
{
    return THREADS_OK;
}

// ---- the connection manager ----

int CONNECTION_EventQueue_WriteMessage(const LinkEvent *event)
{
    if (!event)
        Fail("null link event");
    switch (event->iEventCode) {
    case LINK_EVENT__PORT_OPENED:
        if (S.sawOpen)
            Fail("port opened twice");
        S.sawOpen = true;
        break;
    case LINK_EVENT__NO_DATA:
        S.noDataSinceTimeout = true;
        break;
    case LINK_EVENT__DATA_TIMEOUT:
        if (!S.noDataSinceTimeout)
            Fail("data time-out without a no-data event before it");
        S.noDataSinceTimeout = false;
        break;
    case LINK_EVENT__FRAME_RECEIVED:
    case LINK_EVENT__RS232_RS485_MISMATCH:
    case LINK_EVENT__COMMS_ERROR:
        break;
    default:
        Fail("unknown link event");
    }
    if (!S.sawOpen && event->iEventCode != LINK_EVENT__COMMS_ERROR)
        Fail("link event before the port was opened");
    return 0;
}

int CONNECTION_RXQueue_WriteMessage(uint8_t *frame, uint16_t length)
{
    if (!frame || length < FRAME_MIN_LENGTH || length > FRAME_MAX_LENGTH)
        Fail("frame of a length out of range");
    if (frame[0] != FRAME_START_BYTE || frame[1] != FRAME_SYNC_BYTE || frame[2] != FRAME_SYNC_BYTE)
        Fail("frame with a bad header");
    if (FRAME_GetUINT16(frame, FRAME_OFFSET_LENGTH) != length)
        Fail("frame whose length is not the one it announces");
    if (CRC_ComputeCRC16Checksum(frame, length) != 0)
        Fail("frame with a bad CRC");
    if (S.lastRead.size() < length || memcmp(S.lastRead.data() + S.lastRead.size() - length, frame, length) != 0)
        Fail("frame that is not what was read from the port");
    if (S.framesPassed == 0)
        S.firstFrameWasFirstData = S.bytesRead == length;
    S.framesPassed++;
    S.justPassed = true;
    S.lastRead.clear();
    if (S.refuseNextFrame) {
        S.refuseNextFrame = false;
        return FMD_ERR__QUEUE_FULL; // the caller keeps and frees it
    }
    free(frame);
    return 0;
}

int CONNECTION_TXQueue_ReadMessage(uint8_t **frame, uint16_t *length, uint16_t *sequence, int *released)
{
    if (!frame || !length || !sequence || !released)
        Fail("null out parameter");
    *frame = nullptr;
    *released = 0;
    if (!S.commandArmed)
        return FMD_ERR__QUEUE_EMPTY;
    S.commandArmed = false;
    uint8_t *f = (uint8_t *)calloc(GET_PARAMS_FMD_LENGTH, 1);
    if (!f)
        return FMD_ERR__QUEUE_EMPTY;
    f[0] = FRAME_START_BYTE;
    f[1] = f[2] = FRAME_SYNC_BYTE;
    FRAME_PutUINT16(f, FRAME_OFFSET_COMMAND, GET_PARAMS_FMD);
    FRAME_PutUINT16(f, FRAME_OFFSET_LENGTH, GET_PARAMS_FMD_LENGTH);
    FRAME_PutUINT16(f, GET_PARAMS_FMD_LENGTH - 2, CRC_ComputeCRC16Checksum(f, GET_PARAMS_FMD_LENGTH - 2));
    *frame = f;
    *length = GET_PARAMS_FMD_LENGTH;
    *sequence = 0;
    if (S.commandReply) {
        free(S.heldCommand);
        S.heldCommand = f; // the queue keeps it until its reply
    } else {
        *released = 1;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    S = Stand();
    Parse(data, size);
    SubseaConnectionSettings settings;
    memset(&settings, 0, sizeof settings);
    settings.iComPort = 7;
    settings.iBaudRate = 115200;
    settings.iGaugeType = 11;
    if (SERIALCOMSTHREAD_CreateNewConnection(&settings) != 0 || !S.thread)
        Fail("the connection did not start");
    S.thread(S.threadData);
    if (!S.closing)
        Fail("the thread ended without being asked");
    if (SERIALCOMSTHREAD_IsRunning())
        Fail("the thread is still marked running");
    if (SERIALCOMSTHREAD_GetPortState() == PORT_STATE__OPEN)
        Fail("the port was left open");
    free(S.heldCommand);
    S.heldCommand = nullptr;
    if (getenv("ORVFMD_FUZZ_VERBOSE"))
        fprintf(stderr, "%zu chunks, %d frames handed over, %zu bytes read, %.1f s\n", S.chunks.size(),
                S.framesPassed, S.bytesRead, S.now);
    return 0;
}
