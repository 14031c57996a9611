/*
 * Carries decoded records from the thread that writes them to the thread that created the queues,
 * with one queue of fixed-size items per record type. A writer puts in one record without waiting;
 * the queue's callback then removes records on the creating thread and posts them as application
 * events, or hands them to the registered receiver in the case of the FMD parameters. Both sides
 * share the atomic handles, where 0 means that the queue does not exist. A write before
 * RXMSGQUEUES_Create or after RXMSGQUEUES_Discard therefore fails without touching a queue.
 */
#include "link/RxMessageQueue.h"

#include "link/Connection.h"
#include "operation/AppLogic.h"
#include "operation/TextStrings.h"
#include "platform/threads/TSQ.h"
#include "platform/threads/ThreadPool.h"
#include "platform/utility/Utility.h"

#include <atomic>

// Created and discarded on the main thread, read by the writers on the
// receive-handler thread.
static std::atomic<int> sStatusQueue{0};
static std::atomic<int> sResultsQueue{0};
static std::atomic<int> sSystemTestResultsQueue{0};
static std::atomic<int> sSystemTestStatusQueue{0};
static std::atomic<int> sParamsFMDQueue{0};

// Each callback reads into a record of its own, so a nested callback (the
// state machine processes events) never overwrites the record in use.
static void RXMSGQUEUES_StatusCallback(int queue, unsigned int event, int value, void *data)
{
    StatusMessage record;
    // Reads until nothing is left, so records that piled up before the callback ran are all posted
    // by one call, in the order they are read.
    while (TSQ_Read(queue, &record, 1, 0, TSQ_READ_REMOVE) == 1)
        CONNECTION_PostAppEvent(APPLOGIC_EVENT__RX_STATUS, &record);
}

static void RXMSGQUEUES_ResultsCallback(int queue, unsigned int event, int value, void *data)
{
    FMDCycleResult record;
    while (TSQ_Read(queue, &record, 1, 0, TSQ_READ_REMOVE) == 1)
        CONNECTION_PostAppEvent(APPLOGIC_EVENT__RX_FMDTEST_RESULTS, &record);
}

static void RXMSGQUEUES_SystemTestResultsCallback(int queue, unsigned int event, int value, void *data)
{
    SystemTestResultsMessage record;
    while (TSQ_Read(queue, &record, 1, 0, TSQ_READ_REMOVE) == 1)
        CONNECTION_PostAppEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS, &record);
}

static void RXMSGQUEUES_SystemTestStatusCallback(int queue, unsigned int event, int value, void *data)
{
    SystemTestStatusMessage record;
    while (TSQ_Read(queue, &record, 1, 0, TSQ_READ_REMOVE) == 1)
        CONNECTION_PostAppEvent(APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS, &record);
}

// Null until a receiver is set. The callback reads this plain pointer on the thread that created
// the queues, so set it from that thread too.
static RxParamsFMDReceiver sParamsFMDReceiver;

void RXMSGQUEUES_SetParamsFMDReceiver(RxParamsFMDReceiver receiver)
{
    sParamsFMDReceiver = receiver;
}

static void RXMSGQUEUES_ParamsFMDCallback(int queue, unsigned int event, int value, void *data)
{
    ParamsFMDRecord record;
    while (TSQ_Read(queue, &record, 1, 0, TSQ_READ_REMOVE) == 1) {
        // Fetched again for each record, so a receiver that replaces or clears itself takes effect
        // from the next one; the local copy keeps the test and the call on the same pointer.
        RxParamsFMDReceiver receiver = sParamsFMDReceiver;
        if (receiver)
            receiver(&record);
    }
}

// Does nothing for a handle that is already set. The handle is stored last, so a writer cannot put
// a record into a queue that has no callback yet.
static int createQueue(std::atomic<int> *handle, int items, int size, TSQCallbackPtr callback, int threadId)
{
    if (handle->load() != 0)
        return FMD_ERR__SUCCESS;
    int queue = 0;
    if (TSQ_New(items, size, TSQ_OPT_NONE, &queue) != 0)
        return FMD_ERR__QUEUE;
    if (TSQ_InstallCallback(queue, 1, callback, nullptr, threadId) != 0) {
        // The handle has not been stored at this point, so RXMSGQUEUES_Discard could not find this
        // queue later; it has to be released here.
        TSQ_Discard(queue);
        return FMD_ERR__QUEUE;
    }
    *handle = queue;
    return FMD_ERR__SUCCESS;
}

int RXMSGQUEUES_Create(void)
{
    UTIL_DebugPrintf("RXMSGQUEUES_Create\r\n");
    int thread = THREADPOOL_GetCurrentThreadID();
    // Stops at the first failure. A repeated call skips the queues that exist and tries only the
    // rest. Each item size must belong to the same record type that the callback and the writer
    // use, because the records pass through untyped pointers.
    if (createQueue(&sStatusQueue, RXMSGQUEUES_STATUS_ITEMS, (int)sizeof(StatusMessage),
                    RXMSGQUEUES_StatusCallback, thread) != 0 ||
        createQueue(&sResultsQueue, RXMSGQUEUES_RESULTS_ITEMS, (int)sizeof(FMDCycleResult),
                    RXMSGQUEUES_ResultsCallback, thread) != 0 ||
        createQueue(&sSystemTestResultsQueue, RXMSGQUEUES_SYSTEMTEST_RESULTS_ITEMS,
                    (int)sizeof(SystemTestResultsMessage), RXMSGQUEUES_SystemTestResultsCallback, thread) != 0 ||
        createQueue(&sSystemTestStatusQueue, RXMSGQUEUES_SYSTEMTEST_STATUS_ITEMS,
                    (int)sizeof(SystemTestStatusMessage), RXMSGQUEUES_SystemTestStatusCallback, thread) != 0 ||
        createQueue(&sParamsFMDQueue, RXMSGQUEUES_PARAMS_FMD_ITEMS, (int)sizeof(ParamsFMDRecord),
                    RXMSGQUEUES_ParamsFMDCallback, thread) != 0) {
        UTIL_DebugPrintf("RXMSGQUEUES_Create Error\r\n");
        return FMD_ERR__QUEUE;
    }
    return FMD_ERR__SUCCESS;
}

static void discardQueue(std::atomic<int> *handle)
{
    // Clears the handle before the queue goes away, so later writers see no queue and a second
    // discard does nothing.
    int queue = handle->exchange(0);
    if (queue != 0)
        TSQ_Discard(queue);
}

int RXMSGQUEUES_Discard(void)
{
    UTIL_DebugPrintf("RXMSGQUEUES_Discard\r\n");
    discardQueue(&sStatusQueue);
    discardQueue(&sResultsQueue);
    discardQueue(&sSystemTestResultsQueue);
    discardQueue(&sSystemTestStatusQueue);
    discardQueue(&sParamsFMDQueue);
    return FMD_ERR__SUCCESS;
}

int RXMSGQUEUES_EmptyFMDResultsMessageQueue(void)
{
    int queue = sResultsQueue.load();
    if (queue == 0) {
        UTIL_DebugPrintf("RXMSGQUEUES_EmptyFMDResultsMessageQueue No Queue\r\n");
        return FMD_ERR__QUEUE_FULL;
    }
    int removed = 0;
    // Flushed records never reach the state machine; results already read by the callback are not
    // affected.
    if (TSQ_Flush(queue, &removed) != 0) {
        UTIL_DebugPrintf("RXMSGQUEUES_EmptyFMDResultsMessageQueue Error\r\n");
        return FMD_ERR__QUEUE;
    }
    UTIL_DebugPrintf("RXMSGQUEUES_EmptyFMDResultsMessageQueue Removed %d\r\n", removed);
    return FMD_ERR__SUCCESS;
}

// One item, no wait; the name picks the debug lines.
static int writeRecord(std::atomic<int> *handle, const void *record, const char *name)
{
    // Loaded once, so the check and the write use the same handle.
    int queue = handle->load();
    if (queue == 0) {
        UTIL_DebugPrintf("%s No Queue\r\n", name);
        return FMD_ERR__QUEUE_FULL;
    }
    // A null record is reported just like a full queue, so the caller sees one failure code for
    // both.
    if (!record || TSQ_Write(queue, record, 1, 0) != 1) {
        UTIL_DebugPrintf("%s Queue Full\r\n", name);
        return FMD_ERR__QUEUE_FULL;
    }
    return FMD_ERR__SUCCESS;
}

int RXMSGQUEUES_WriteStatusMessage(const StatusMessage *record)
{
    return writeRecord(&sStatusQueue, record, "RXMSGQUEUES_WriteStatusMessage");
}

int RXMSGQUEUES_WriteResultsMessage(const FMDCycleResult *record)
{
    int rc = writeRecord(&sResultsQueue, record, "RXMSGQUEUES_WriteResultsMessage");
    if (rc == FMD_ERR__SUCCESS) {
        // Success implies that the record is not null, so it can be read here; after a failure it
        // must not be.
        int cycle = record->iCycleNumber;
        UTIL_DebugPrintf("RXMSGQUEUES_WriteResultsMessage Written (%d)\r\n", cycle);
    }
    return rc;
}

int RXMSGQUEUES_WriteSystemTestResultsMessage(const SystemTestResultsMessage *record)
{
    return writeRecord(&sSystemTestResultsQueue, record, "RXMSGQUEUES_WriteSystemTestResultsMessage");
}

int RXMSGQUEUES_WriteSystemTestStatusMessage(const SystemTestStatusMessage *record)
{
    return writeRecord(&sSystemTestStatusQueue, record, "RXMSGQUEUES_WriteSystemTestStatusMessage");
}

int RXMSGQUEUES_WriteParamsFMD(const ParamsFMDRecord *record)
{
    return writeRecord(&sParamsFMDQueue, record, "RXMSGQUEUES_WriteParamsFMD");
}
