#include "link/SerialComsThread.h"

#include "link/Connection.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"
#include "operation/AppLog.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/rs232/RS232.h"
#include "platform/threads/ThreadPool.h"
#include "platform/utility/Utility.h"

#include <atomic>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Bounds of the waits that the port can hold up: draining one command and
// the close waiting for the thread's pass to see its command.
#define DRAIN_TIMEOUT_S 1.0
#define CLOSE_WAIT_S 5.0
#define THREAD_END_WAIT_MS 2000

// Connection settings copied at start (read by this thread only).
static int sComPort;
static long sBaudRate;
static int sCTSHandshake;
static int sGaugeType;

static std::atomic<int> sPortState{PORT_STATE__CLOSED};
static std::atomic<int> sPortCommand{PORT_COMMAND__NONE};
static std::atomic<int> sLinkStatus{LINK_STATUS__NONE};
static std::atomic<int> sHeaderFaultKind{HEADER_FAULT__NONE};
static std::atomic<int> sErrorCount{0};
static std::atomic<int> sQuit{0};
static std::atomic<int> sThreadId{0};

// Touched by the thread only.
static int sFirstFrame;
static double sLastRxTime;
static uint8_t sRxBuffer[FRAME_MAX_LENGTH];

static void SerialComsThread_PostStatusEvent(int code)
{
    LinkEvent event;
    memset(&event, 0, sizeof event);
    event.iEventCode = code;
    event.iPortState = sPortState.load();
    event.iLinkStatus = sLinkStatus.load();
    CONNECTION_EventQueue_WriteMessage(&event);
}

static int SerialComsThread_OpenPort(void)
{
    UTIL_DebugPrintf("SerialComsThread_OpenPort %d\r\n", sComPort);
    char device[16];
    snprintf(device, sizeof device, "COM%d", sComPort);
    int rc = RS232_OpenComConfig(sComPort, device, sBaudRate, RS232_PARITY_NONE, 8, 1,
                                 SERIALCOMSTHREAD_INPUT_QUEUE, SERIALCOMSTHREAD_OUTPUT_QUEUE);
    if (rc != 0) {
        UTIL_DebugPrintf("SerialComsThread_OpenPort %d Failed\r\n", sComPort);
        LogPrintf("SerialComsThread_OpenPort :: Failed, Port %d, Err %d\r\n", sComPort, rc);
        return FMD_ERR__COM_PORT;
    }
    if (sCTSHandshake)
        RS232_SetCTSMode(sComPort, RS232_CTS_MODE_HARDWARE);
    // Old bytes from before this connection are not frames of it. Bounded,
    // so a unit that streams cannot keep the open going.
    for (int i = 0; i < 100 && RS232_GetInQLen(sComPort) > 0; i++)
        RS232_FlushInQ(sComPort);
    return FMD_ERR__SUCCESS;
}

// Port errors count towards the error limit and ask for an input flush.
static void inQError(int result, int *flush)
{
    UTIL_DebugPrintf("CheckForRxMessage GetInQLen Err. %d InQue\r\n", result);
    sErrorCount++;
    *flush = 1;
}

static void readError(int result, int *flush)
{
    UTIL_DebugPrintf("CheckForRxMessage ComRd Err. %d Read\r\n", result);
    LogPrintf("CheckForRxMessage :: ComRd Err. %d Read", result);
    sErrorCount++;
    *flush = 1;
}

// Reads the rest of a frame after its header, waiting at most the stall
// deadline for it to arrive. 1 when it was read. Every try ends with the
// pause, the successful one too: on a half-duplex line the command that
// follows must leave the unit its turnaround after the frame.
static int readRest(int port, int rest, int *flush)
{
    double deadline = UTIL_Timer() + SERIALCOMSTHREAD_STALL_S;
    for (;;) {
        int waiting = RS232_GetInQLen(port);
        if (waiting < 0) {
            inQError(waiting, flush);
            return 0;
        }
        if (waiting >= rest) {
            int got = RS232_ComRd(port, sRxBuffer + FRAME_HEADER_LENGTH, rest);
            if (got != rest) {
                readError(got, flush);
                return 0;
            }
            UTIL_Delay(0.01);
            return 1;
        }
        if (UTIL_Timer() > deadline) {
            UTIL_DebugPrintf("CheckForRxMessage :: Rx Stalled\r\n");
            sErrorCount++;
            *flush = 1;
            return 0;
        }
        UTIL_Delay(0.01);
    }
}

// Hands a copy of a good frame to the receive queue; a frame the queue
// cannot take is lost with its lines. Any good frame clears the errors.
static void passFrame(uint16_t length, int *flush)
{
    uint8_t *copy = (uint8_t *)malloc(length);
    if (copy) {
        memcpy(copy, sRxBuffer, length);
        UTIL_DebugPrintf("** CheckForRxMessage::CRC Passed, New Message Received **\r\n");
        if (CONNECTION_RXQueue_WriteMessage(copy, length) != FMD_ERR__SUCCESS) {
            uint16_t code = FRAME_GetUINT16(sRxBuffer, FRAME_OFFSET_COMMAND);
            UTIL_DebugPrintf("CheckForRxMessage TSQ Full Message Dropped (%04X)\r\n", code);
            LogPrintf("CheckForRxMessage :: TSQ Full Message Dropped (%04X)", code);
            free(copy);
        }
    } else {
        UTIL_DebugPrintf("CheckForRxMessage Malloc Err\r\n");
        *flush = 1;
    }
    sErrorCount = 0;
}

static int receiveFrame(int port, int *flush)
{
    int waiting = RS232_GetInQLen(port);
    if (waiting < 0) {
        inQError(waiting, flush);
        return FMD_ERR__NO_RX_COMMAND;
    }
    if (waiting < FRAME_HEADER_LENGTH)
        return FMD_ERR__NO_RX_COMMAND;
    int got = RS232_ComRd(port, sRxBuffer, FRAME_HEADER_LENGTH);
    if (got != FRAME_HEADER_LENGTH) {
        readError(got, flush);
        return FMD_ERR__NO_RX_COMMAND;
    }
    int header = CheckRxMessageHeader(sRxBuffer);
    if (header == FMD_ERR__COMMS_MODE) {
        sHeaderFaultKind = HEADER_FAULT__MISMATCH;
        sErrorCount++;
        UTIL_DebugPrintf("CheckForRxMessage Header Err RS232-RS485 Error\r\n");
        *flush = 1;
        return FMD_ERR__DATA;
    }
    if (header != FMD_ERR__SUCCESS) {
        sHeaderFaultKind = HEADER_FAULT__INVALID;
        UTIL_DebugPrintf("CheckForRxMessage Header Err Pre RX\r\n");
        *flush = 1;
        return FMD_ERR__DATA;
    }
    uint16_t length = FRAME_GetUINT16(sRxBuffer, FRAME_OFFSET_LENGTH);
    if (!readRest(port, length - FRAME_HEADER_LENGTH, flush))
        return FMD_ERR__NO_RX_COMMAND;
    if (CRC_ComputeCRC16Checksum(sRxBuffer, length) != 0) {
        UTIL_DebugPrintf("CheckForRxMessage CRC Err\r\n");
        LogPrintf("CheckForRxMessage :: CRC Err");
        *flush = 1;
        return FMD_ERR__DATA;
    }
    passFrame(length, flush);
    return FMD_ERR__SUCCESS;
}

// 12 nothing taken, 4 bad frame, 0 frame taken. Every error and bad frame
// asks for an input flush, done at the end.
static int CheckForRxMessage(void)
{
    int flush = 0;
    int result = receiveFrame(sComPort, &flush);
    if (flush && RS232_FlushInQ(sComPort) < 0) {
        UTIL_DebugPrintf("CheckForRxMessage Flush Err\r\n");
        sErrorCount++;
    }
    return result;
}

static void SerialComsThread_SendTxMessage(void)
{
    uint8_t *frame = nullptr;
    uint16_t length = 0;
    uint16_t sequence = 0;
    int release = 0;
    if (CONNECTION_TXQueue_ReadMessage(&frame, &length, &sequence, &release) != FMD_ERR__SUCCESS || !frame)
        return;
    UTIL_DebugPrintf("SerialComsThread::Sending Message from TX Queue\r\n");
    int rc = RS232_ComWrt(sComPort, frame, length);
    if (rc < 0) {
        sErrorCount++;
        UTIL_DebugPrintf("SerialComsThread::ComWrt Error %d\r\n", rc);
    } else {
        // Bounded and paused: a held-off CTS must not hang the thread.
        int drained = RS232_DrainOutQ(sComPort, DRAIN_TIMEOUT_S);
        if (drained < 0) {
            sErrorCount++;
            UTIL_DebugPrintf("SerialComsThread::GetOutQLen Error %d\r\n", drained);
        }
        UTIL_Delay(0.005);
    }
    if (release)
        free(frame);
}

static void SerialComsThread_CheckErrorCount(void)
{
    if (sErrorCount.load() >= SERIALCOMSTHREAD_ERROR_LIMIT)
        SerialComsThread_PostStatusEvent(LINK_EVENT__COMMS_ERROR);
}

void SERIALCOMSTHREAD_CheckRxTimeout(void)
{
    double silent = UTIL_Timer() - sLastRxTime;
    if (sLinkStatus.load() != LINK_STATUS__SILENT) {
        if (silent > SERIALCOMSTHREAD_NO_DATA_S) {
            sLinkStatus = LINK_STATUS__SILENT;
            UTIL_DebugPrintf("SERIALCOMSTHREAD_CheckRxTimeout::No RX\r\n");
            SerialComsThread_PostStatusEvent(LINK_EVENT__NO_DATA);
        }
    } else if (silent > SERIALCOMSTHREAD_DATA_TIMEOUT_S) {
        UTIL_DebugPrintf("SERIALCOMSTHREAD_CheckRxTimeout::Timeout No RX - Closing\r\n");
        sLinkStatus = LINK_STATUS__NONE;
        SerialComsThread_PostStatusEvent(LINK_EVENT__DATA_TIMEOUT);
    }
}

static void closePort(void)
{
    if (RS232_CloseCom(sComPort) < 0)
        UTIL_DebugPrintf("SerialComsThread::ClosePort Err\r\n");
    sPortCommand = PORT_COMMAND__NONE;
    sPortState = PORT_STATE__CLOSED;
}

static void onePass(void)
{
    int state = sPortState.load();
    if (state == PORT_STATE__OPEN) {
        if (sPortCommand.load() == PORT_COMMAND__CLOSE) {
            closePort();
            return;
        }
        int rc = CheckForRxMessage();
        if (rc != FMD_ERR__NO_RX_COMMAND) {
            sLastRxTime = UTIL_Timer();
            if (sFirstFrame) {
                sFirstFrame = 0;
                int fault = sHeaderFaultKind.load();
                if (fault == HEADER_FAULT__MISMATCH) {
                    SerialComsThread_PostStatusEvent(LINK_EVENT__RS232_RS485_MISMATCH);
                } else if (fault == HEADER_FAULT__NONE) {
                    sLinkStatus = LINK_STATUS__DATA_SEEN;
                    SerialComsThread_PostStatusEvent(LINK_EVENT__FRAME_RECEIVED);
                }
            } else if (rc == FMD_ERR__SUCCESS) {
                SerialComsThread_PostStatusEvent(LINK_EVENT__FRAME_RECEIVED);
                SerialComsThread_SendTxMessage();
            }
        }
        SerialComsThread_CheckErrorCount();
        SERIALCOMSTHREAD_CheckRxTimeout();
    } else if (state == PORT_STATE__CLOSED && sPortCommand.load() == PORT_COMMAND__OPEN) {
        if (SerialComsThread_OpenPort() == FMD_ERR__SUCCESS) {
            sPortState = PORT_STATE__OPEN;
            sLinkStatus = LINK_STATUS__WAITING_FIRST_DATA;
            sLastRxTime = UTIL_Timer();
            sFirstFrame = 1;
            SerialComsThread_PostStatusEvent(LINK_EVENT__PORT_OPENED);
        } else {
            sPortState = PORT_STATE__OPEN_FAILED;
            SerialComsThread_PostStatusEvent(LINK_EVENT__COMMS_ERROR);
        }
    }
}

static int SerialComsThread_ThreadFunction(void *data)
{
    THREADPOOL_SetCurrentThreadPriority(THREADPOOL_PRIORITY_ABOVE_NORMAL);
    while (!sQuit.load()) {
        onePass();
        UTIL_Delay(0.01);
    }
    // Told to quit with the port still open (a close that came while the
    // port was being opened): the port is this thread's to close.
    if (sPortState.load() == PORT_STATE__OPEN)
        closePort();
    return 0;
}

int SERIALCOMSTHREAD_CreateNewConnection(const SubseaConnectionSettings *settings)
{
    if (!settings)
        return FMD_ERR__NULL_POINTER;
    if (sThreadId.load() != 0)
        return FMD_ERR__SERIAL_THREAD;
    sComPort = settings->iComPort;
    sBaudRate = settings->iBaudRate;
    sCTSHandshake = settings->iCTSHandshake;
    sGaugeType = settings->iGaugeType;
    sHeaderFaultKind = HEADER_FAULT__NONE;
    // The start state is set before the thread exists, so a close that
    // comes before its first pass is not overwritten.
    sPortState = PORT_STATE__CLOSED;
    sPortCommand = PORT_COMMAND__OPEN;
    sLinkStatus = LINK_STATUS__NONE;
    sErrorCount = 0;
    sQuit = 0;
    sFirstFrame = 0;
    sLastRxTime = UTIL_Timer();
    int id = 0;
    if (THREADPOOL_Schedule(SerialComsThread_ThreadFunction, nullptr, &id) != 0 || id == 0) {
        sPortCommand = PORT_COMMAND__NONE;
        return FMD_ERR__SERIAL_THREAD;
    }
    sThreadId = id;
    return FMD_ERR__SUCCESS;
}

int SERIALCOMSTHREAD_CloseConnection(void)
{
    UTIL_DebugPrintf("SerialComsThread_CloseConnection\r\n");
    sPortCommand = PORT_COMMAND__CLOSE;
    int id = sThreadId.load();
    double deadline = UTIL_Timer() + CLOSE_WAIT_S;
    while (id != 0 && sPortState.load() == PORT_STATE__OPEN && UTIL_Timer() < deadline)
        UTIL_Delay(0.2);
    if (id == 0)
        return FMD_ERR__SUCCESS;
    UTIL_DebugPrintf("SerialComsThread_CloseConnection:: Terminate Thread\r\n");
    sQuit = 1;
    int rc = THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_PROCESS_EVENTS, THREAD_END_WAIT_MS);
    if (rc == THREADS_ERR_TIMEOUT) {
        // Still running: everything it uses must stay; a later call waits again.
        LogPrintf("SerialComsThread_CloseConnection :: Thread still running");
        return FMD_ERR__SERIAL_THREAD;
    }
    THREADPOOL_ReleaseFunctionID(id);
    UTIL_DebugPrintf("SerialComsThread_CloseConnection:: Thread Terminated\r\n");
    sThreadId = 0;
    return FMD_ERR__SUCCESS;
}

int SERIALCOMSTHREAD_IsRunning(void)
{
    return sThreadId.load() != 0;
}

int SERIALCOMSTHREAD_GetThreadID(int *threadId)
{
    int id = sThreadId.load();
    if (threadId)
        *threadId = id;
    return id;
}

int SERIALCOMSTHREAD_GetLinkStatus(void)
{
    return sLinkStatus.load();
}

int SERIALCOMSTHREAD_GetPortState(void)
{
    return sPortState.load();
}

int SERIALCOMSTHREAD_GetErrorCount(void)
{
    return sErrorCount.load();
}
