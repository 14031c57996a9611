#include "link/Connection.h"

#include "link/RxMessageHandler.h"
#include "link/SerBufIF.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/threads/TSQ.h"
#include "platform/threads/ThreadPool.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

#include <atomic>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define THREAD_END_WAIT_MS 2000
#define RX_QUEUE_READY_WAIT_S 2.0

// Link events and connection state (main thread).
static int sEventQueue;
static int sConnectionState = CONNECTION_STATE__DISCONNECTED;
static int sStateChanged;
static int sDisconnecting; // re-entry guard: a link is being torn down

// Queue handles: written on the main thread (transmit) or the
// receive-handler thread (receive), read by the serial thread.
static std::atomic<int> sTxQueue{0};
static std::atomic<int> sRxQueue{0};

// Reply tracking: reset on the main thread before the serial thread
// exists, then touched by the serial thread only.
static int sTxState;
static uint16_t sLastCommand;
static uint16_t sStatusCount;
static uint16_t sResendCount;
static uint16_t sTxSequence; // main thread
static uint16_t sRxSequence; // serial thread

// Receive-handler thread.
static std::atomic<int> sRxThreadId{0};
static std::atomic<int> sRxStop{0};
static std::atomic<int> sRxQueueReady{0}; // 0 pending, 1 created, -1 failed

// ---- link events -----------------------------------------------------------

static LinkAppEventSink sAppEventSink;

void CONNECTION_SetAppEventSink(LinkAppEventSink sink)
{
    sAppEventSink = sink;
}

int CONNECTION_PostAppEvent(int event, const void *record)
{
    LinkAppEventSink sink = sAppEventSink;
    return sink ? sink(event, record) : APPLOGIC_EventUpdate(event, record);
}

static void CONNECTION_EventQueue_Callback(int queue, unsigned int event, int value, void *callbackData)
{
    LinkEvent item;
    while (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1)
        CONNECTION_EventUpdate(item.iEventCode);
}

int CONNECTION_Initialise(void)
{
    if (sEventQueue != 0)
        return FMD_ERR__SUCCESS;
    int queue = 0;
    if (TSQ_New(CONNECTION_EVENT_QUEUE_ITEMS, (int)sizeof(LinkEvent), TSQ_OPT_FLUSH_WHEN_FULL, &queue) != 0)
        return FMD_ERR__QUEUE;
    if (TSQ_InstallCallback(queue, 1, CONNECTION_EventQueue_Callback, nullptr,
                            THREADPOOL_GetCurrentThreadID()) != 0) {
        TSQ_Discard(queue);
        return FMD_ERR__QUEUE;
    }
    sEventQueue = queue;
    sRxSequence = 0;
    return FMD_ERR__SUCCESS;
}

static int stopEarlierLink(void);

int CONNECTION_DeInitialise(void)
{
    // A link still up at shutdown (never verified) is stopped quietly: its
    // threads own a port and queues that must not outlive the program.
    if (!sDisconnecting)
        stopEarlierLink();
    if (sEventQueue != 0) {
        TSQ_Discard(sEventQueue);
        sEventQueue = 0;
    }
    return FMD_ERR__SUCCESS;
}

int CONNECTION_EventQueue_WriteMessage(const LinkEvent *event)
{
    int queue = sEventQueue;
    if (!event || queue == 0)
        return FMD_ERR__QUEUE_FULL;
    return TSQ_Write(queue, event, 1, 0) == 1 ? FMD_ERR__SUCCESS : FMD_ERR__QUEUE_FULL;
}

void CONNECTION_ChangeState(int state)
{
    sConnectionState = state;
    sStateChanged = 1;
}

int CONNECTION_GetState(void)
{
    return sConnectionState;
}

void CONNECTION_EventUpdate(int linkEvent)
{
    // Events still queued from a link that is gone or going are stale: a
    // disconnect already done is not asked for again.
    if (sDisconnecting || sConnectionState == CONNECTION_STATE__DISCONNECTED)
        return;
    switch (linkEvent) {
    case LINK_EVENT__PORT_OPENED: CONNECTION_ChangeState(CONNECTION_STATE__PORT_OPEN); break;
    case LINK_EVENT__FRAME_RECEIVED: CONNECTION_ChangeState(CONNECTION_STATE__RECEIVING); break;
    case LINK_EVENT__RS232_RS485_MISMATCH: CONNECTION_ChangeState(CONNECTION_STATE__RS232_RS485_ERROR); break;
    case LINK_EVENT__COMMS_ERROR: CONNECTION_ChangeState(CONNECTION_STATE__COMMS_ERROR); break;
    case LINK_EVENT__NO_DATA: CONNECTION_ChangeState(CONNECTION_STATE__NO_DATA); break;
    case LINK_EVENT__DATA_TIMEOUT: CONNECTION_ChangeState(CONNECTION_STATE__DATA_TIMEOUT); break;
    default: break;
    }
    int state = sConnectionState;
    if (state == CONNECTION_STATE__CONNECTING || state == CONNECTION_STATE__RECEIVING) {
        sStateChanged = 0;
        return;
    }
    if (!sStateChanged)
        return;
    sStateChanged = 0;
    int event;
    switch (state) {
    case CONNECTION_STATE__PORT_OPEN: event = APPLOGIC_EVENT__COMMS_PORT_OPENED; break;
    case CONNECTION_STATE__NO_DATA: event = APPLOGIC_EVENT__COMMS_NO_DATA; break;
    case CONNECTION_STATE__RS232_RS485_ERROR: event = APPLOGIC_EVENT__COMMS_LINK_ERROR; break;
    default: event = APPLOGIC_EVENT__DISCONNECT; break;
    }
    CONNECTION_PostAppEvent(event, nullptr);
}

// ---- transmit queue and reply tracking ---------------------------------------

static void freeTxItems(int queue)
{
    TxQueueItem item;
    while (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1)
        free(item.pucFrame);
}

int CONNECTION_TXQueue_Create(void)
{
    if (sTxQueue.load() != 0)
        CONNECTION_TXQueue_Discard();
    sTxState = TX_STATE__IDLE;
    sLastCommand = 0;
    sStatusCount = 0;
    sResendCount = 0;
    sTxSequence = 0;
    int queue = 0;
    if (TSQ_New(CONNECTION_TX_QUEUE_ITEMS, (int)sizeof(TxQueueItem), TSQ_OPT_NONE, &queue) != 0)
        return FMD_ERR__QUEUE;
    sTxQueue = queue;
    return FMD_ERR__SUCCESS;
}

int CONNECTION_TXQueue_Discard(void)
{
    int queue = sTxQueue.exchange(0);
    if (queue != 0) {
        freeTxItems(queue);
        TSQ_Discard(queue);
    }
    return FMD_ERR__SUCCESS;
}

int CONNECTION_TXQueue_WriteMessage(uint8_t *frame, uint16_t length, int replyExpected)
{
    int queue = sTxQueue.load();
    if (queue == 0 || !frame)
        return FMD_ERR__QUEUE_FULL;
    TxQueueItem item;
    memset(&item, 0, sizeof item);
    item.pucFrame = frame;
    item.uiLength = length;
    item.uiSequence = sTxSequence;
    item.uiFlags = replyExpected ? CONNECTION_TX_FLAG__REPLY_EXPECTED : 0u;
    int rc = TSQ_Write(queue, &item, 1, 0);
    if (rc == 1) {
        sTxSequence++;
        return FMD_ERR__SUCCESS;
    }
    if (rc == 0)
        return FMD_ERR__QUEUE_FULL;
    char text[THREADS_ERROR_MESSAGE_SIZE];
    THREADPOOL_GetErrorMessage(rc, text, sizeof text);
    LogPrintf("TXQueue_WriteMessage :: CmtWriteTSQData Error %d, %s", rc, text);
    return FMD_ERR__QUEUE;
}

int CONNECTION_TXQueue_ReadMessage(uint8_t **frame, uint16_t *length, uint16_t *sequence, int *released)
{
    if (released)
        *released = 0;
    int queue = sTxQueue.load();
    if (queue == 0 || sTxState == TX_STATE__AWAITING_REPLY)
        return FMD_ERR__QUEUE_EMPTY;
    TxQueueItem item;
    if (TSQ_Read(queue, &item, 1, 0, TSQ_READ_PEEK) != 1)
        return FMD_ERR__QUEUE_EMPTY;
    int wasResend = sTxState == TX_STATE__RESEND;
    if (item.uiFlags & CONNECTION_TX_FLAG__REPLY_EXPECTED) {
        sTxState = TX_STATE__AWAITING_REPLY;
    } else {
        TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE);
        sTxState = TX_STATE__SENT_NO_REPLY;
        if (released)
            *released = 1;
    }
    sLastCommand = item.uiLength >= FRAME_HEADER_LENGTH ? FRAME_GetUINT16(item.pucFrame, FRAME_OFFSET_COMMAND) : 0;
    sStatusCount = 0;
    if (!wasResend)
        sResendCount = 0;
    if (frame)
        *frame = item.pucFrame;
    if (length)
        *length = item.uiLength;
    if (sequence)
        *sequence = item.uiSequence;
    return FMD_ERR__SUCCESS;
}

// The awaited command leaves the queue: its reply came or it was given up.
// Only it: the main thread may queue the next one as soon as the slot frees.
static void dropAwaitedCommand(int queue)
{
    TxQueueItem item;
    if (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1)
        free(item.pucFrame);
    sTxState = TX_STATE__IDLE;
    sLastCommand = 0;
}

static int trackReply(uint16_t code)
{
    int queue = sTxQueue.load();
    if (queue == 0)
        return FMD_ERR__QUEUE_EMPTY;
    switch (sTxState) {
    case TX_STATE__AWAITING_REPLY:
        if (code == STATUS) {
            sStatusCount++;
            if (sStatusCount >= CONNECTION_STATUS_PER_RESEND) {
                sResendCount++;
                if (sResendCount < CONNECTION_MAX_SENDS) {
                    sTxState = TX_STATE__RESEND;
                    LogPrintf("CONNECTION_TXQueue_CheckRxMessageForAck::Retry Sending Last Message.");
                } else {
                    dropAwaitedCommand(queue);
                    LogPrintf("!CONNECTION_TXQueue_CheckRxMessageForAck::Giving Up Sending Message.");
                }
            }
        } else if ((code == FMD_RESULTS && sLastCommand == SET_MODE_FMD) ||
                   ((code == SYSTEMTEST_RESULTS || code == SYSTEMTEST_STATUS) &&
                    sLastCommand == SET_MODE_SYSTEMTEST)) {
            dropAwaitedCommand(queue);
        }
        break;
    case TX_STATE__SENT_NO_REPLY:
        sTxState = TX_STATE__IDLE;
        break;
    default:
        break;
    }
    return FMD_ERR__SUCCESS;
}

int CONNECTION_TXQueue_CheckRxMessageForAck(const RxQueueItem *item)
{
    if (!item || !item->pucFrame || item->uiLength < FRAME_HEADER_LENGTH)
        return FMD_ERR__NULL_POINTER;
    return trackReply(FRAME_GetUINT16(item->pucFrame, FRAME_OFFSET_COMMAND));
}

int CONNECTION_TXQueue_GetTrackingState(void)
{
    return sTxState;
}

int CONNECTION_TXQueue_IsTaken(void)
{
    int queue = sTxQueue.load();
    TxQueueItem item;
    return queue != 0 && TSQ_Read(queue, &item, 1, 0, TSQ_READ_PEEK) == 1;
}

// ---- receive queue and thread ----------------------------------------------

static void CONNECTION_RXQueue_Callback(int queue, unsigned int event, int value, void *callbackData)
{
    int gaugeType = (int)(intptr_t)callbackData;
    RxQueueItem item;
    while (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1) {
        if (gaugeType == RXMSGHANDLER_FMD_GAUGE_TYPE)
            RXMSGHANDLER_ProcessRxMessage(&item);
        free(item.pucFrame);
    }
}

int CONNECTION_RXQueue_WriteMessage(uint8_t *frame, uint16_t length)
{
    int queue = sRxQueue.load();
    if (queue == 0 || !frame || length < FRAME_HEADER_LENGTH)
        return FMD_ERR__QUEUE_FULL;
    RxQueueItem item;
    memset(&item, 0, sizeof item);
    item.pucFrame = frame;
    item.uiLength = length;
    item.uiSequence = sRxSequence++;
    // Taken before the write: once queued, the frame is the handler's.
    uint16_t code = FRAME_GetUINT16(frame, FRAME_OFFSET_COMMAND);
    if (TSQ_Write(queue, &item, 1, 0) != 1)
        return FMD_ERR__QUEUE_FULL;
    // Only a frame that was queued counts as a reply, so a reply lost on a
    // full queue leaves its command to be resent.
    trackReply(code);
    return FMD_ERR__SUCCESS;
}

static int CONNECTION_RXQueue_Create(int gaugeType, TSQCallbackPtr callback, int threadId)
{
    sRxSequence = 0;
    int queue = 0;
    if (TSQ_New(CONNECTION_RX_QUEUE_ITEMS, (int)sizeof(RxQueueItem), TSQ_OPT_NONE, &queue) != 0)
        return FMD_ERR__QUEUE;
    if (callback && TSQ_InstallCallback(queue, 1, callback, (void *)(intptr_t)gaugeType, threadId) != 0) {
        TSQ_Discard(queue);
        return FMD_ERR__QUEUE;
    }
    sRxQueue = queue;
    return FMD_ERR__SUCCESS;
}

int CONNECTION_RXQueue_Discard(void)
{
    int queue = sRxQueue.exchange(0);
    if (queue != 0) {
        RxQueueItem item;
        while (TSQ_Read(queue, &item, 1, 0, TSQ_READ_REMOVE) == 1)
            free(item.pucFrame);
        TSQ_Discard(queue);
    }
    return FMD_ERR__SUCCESS;
}

// The receive queue's callback is bound to this thread, so the frames are
// decoded here whenever it processes its events, every 10 ms.
static int CONNECTION_RxHandlerThread(void *data)
{
    int gaugeType = (int)(intptr_t)data;
    if (CONNECTION_RXQueue_Create(gaugeType, CONNECTION_RXQueue_Callback, THREADPOOL_GetCurrentThreadID()) != 0) {
        sRxQueueReady = -1;
        return 0;
    }
    sRxQueueReady = 1;
    // Each pass waits at most 10 ms, ending early when a frame is queued.
    while (!sRxStop.load())
        UI_ProcessSystemEventsWait(0.01);
    CONNECTION_RXQueue_Discard();
    return 0;
}

// Stops the receive-handler thread; 0 when it has ended.
static int stopRxHandler(void)
{
    int id = sRxThreadId.load();
    if (id == 0)
        return FMD_ERR__SUCCESS;
    sRxStop = 1;
    if (THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_PROCESS_EVENTS, THREAD_END_WAIT_MS) == THREADS_ERR_TIMEOUT) {
        LogPrintf("CONNECTION_DisconnectFromGauge :: Rx handler still running");
        return FMD_ERR__SERIAL_THREAD;
    }
    THREADPOOL_ReleaseFunctionID(id);
    sRxThreadId = 0;
    return FMD_ERR__SUCCESS;
}

// Serial thread first, then the transmit queue (only once that thread has
// ended: it reads the queue and the frame inside), then the
// receive-handler thread. 0 when nothing of the link runs any more.
static int stopLink(void)
{
    int serial = SERIALCOMSTHREAD_CloseConnection();
    if (serial == FMD_ERR__SUCCESS)
        CONNECTION_TXQueue_Discard();
    int rx = stopRxHandler();
    return (serial == FMD_ERR__SUCCESS && rx == FMD_ERR__SUCCESS) ? FMD_ERR__SUCCESS : FMD_ERR__SERIAL_THREAD;
}

static int linkResourcesExist(void)
{
    return SERIALCOMSTHREAD_IsRunning() || sRxThreadId.load() != 0 || sTxQueue.load() != 0 ||
           sRxQueue.load() != 0;
}

// Stops what a link left running; its events are stale meanwhile, as
// during a disconnect, so the state machine is not asked to disconnect.
static int stopEarlierLink(void)
{
    if (!linkResourcesExist())
        return FMD_ERR__SUCCESS;
    sDisconnecting = 1;
    int stopped = stopLink();
    sDisconnecting = 0;
    return stopped;
}

static void flushLinkEvents(void)
{
    if (sEventQueue != 0)
        TSQ_Flush(sEventQueue, nullptr);
}

int CONNECTION_ConnectToGauge(const SubseaConnectionSettings *settings)
{
    if (!settings)
        return FMD_ERR__NULL_POINTER;
    if (sDisconnecting)
        return FMD_ERR__SERIAL_THREAD;
    // An earlier link may still run (a link error or time-out left the
    // connecting states without a disconnect): one link at a time.
    if (stopEarlierLink() != FMD_ERR__SUCCESS)
        return FMD_ERR__SERIAL_THREAD;
    flushLinkEvents();
    CONNECTION_ChangeState(CONNECTION_STATE__CONNECTING);

    int gaugeType = settings->iGaugeType;
    sRxStop = 0;
    sRxQueueReady = 0;
    int id = 0;
    if (THREADPOOL_Schedule(CONNECTION_RxHandlerThread, (void *)(intptr_t)gaugeType, &id) != 0 || id == 0) {
        CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
        return FMD_ERR__SERIAL_THREAD;
    }
    sRxThreadId = id;
    // The serial thread must find the receive queue in place.
    double deadline = UTIL_Timer() + RX_QUEUE_READY_WAIT_S;
    while (sRxQueueReady.load() == 0 && UTIL_Timer() < deadline)
        UTIL_Delay(0.001);
    if (sRxQueueReady.load() != 1) {
        stopRxHandler();
        CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
        return FMD_ERR__QUEUE;
    }
    if (CONNECTION_TXQueue_Create() != FMD_ERR__SUCCESS) {
        stopRxHandler();
        CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
        return FMD_ERR__QUEUE;
    }
    if (SERIALCOMSTHREAD_CreateNewConnection(settings) != FMD_ERR__SUCCESS) {
        CONNECTION_TXQueue_Discard();
        stopRxHandler();
        CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
        return FMD_ERR__SERIAL_THREAD;
    }
    return FMD_ERR__SUCCESS;
}

int CONNECTION_DisconnectFromGauge(void)
{
    if (sDisconnecting)
        return FMD_ERR__SUCCESS;
    sDisconnecting = 1;
    stopLink();
    flushLinkEvents();
    CONNECTION_ChangeState(CONNECTION_STATE__DISCONNECTED);
    // The state machine leaves its connected states before this returns.
    CONNECTION_PostAppEvent(APPLOGIC_EVENT__DISCONNECTED, nullptr);
    sDisconnecting = 0;
    return FMD_ERR__SUCCESS;
}
