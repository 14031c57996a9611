// The five received-message queues: decoded records travel from the
// receive-handler thread to the main thread, where each queue's callback
// hands its records to the state machine (or, for the unit's FMD
// parameters, to the FMD parameters dialog). The queues live for the whole
// run, independent of any connection: created last at start-up on the main
// thread, discarded at shutdown. A write to a full queue writes nothing.
#ifndef ORVFMD_RXMESSAGEQUEUE_H
#define ORVFMD_RXMESSAGEQUEUE_H

#include "link/RxMessageHandler.h"

#define RXMSGQUEUES_STATUS_ITEMS 2
#define RXMSGQUEUES_RESULTS_ITEMS 3
#define RXMSGQUEUES_SYSTEMTEST_RESULTS_ITEMS 2
#define RXMSGQUEUES_SYSTEMTEST_STATUS_ITEMS 2
#define RXMSGQUEUES_PARAMS_FMD_ITEMS 2

// Creates the queues with their callbacks bound to the calling thread.
// 0, or 11 when a queue cannot be created (those made before it stay).
int RXMSGQUEUES_Create(void);
int RXMSGQUEUES_Discard(void);

// Removes every queued cycle result: 0; 9 no queue; 11 flush error.
int RXMSGQUEUES_EmptyFMDResultsMessageQueue(void);

// Writers (receive-handler thread): 0 written; 9 queue full or missing.
int RXMSGQUEUES_WriteStatusMessage(const StatusMessage *record);
int RXMSGQUEUES_WriteResultsMessage(const FMDCycleResult *record);
int RXMSGQUEUES_WriteSystemTestResultsMessage(const SystemTestResultsMessage *record);
int RXMSGQUEUES_WriteSystemTestStatusMessage(const SystemTestStatusMessage *record);
int RXMSGQUEUES_WriteParamsFMD(const ParamsFMDRecord *record);

// Where the unit's FMD parameters go on the main thread (the FMD
// parameters dialog); none: they are read and dropped.
typedef void (*RxParamsFMDReceiver)(const ParamsFMDRecord *record);
void RXMSGQUEUES_SetParamsFMDReceiver(RxParamsFMDReceiver receiver);

#endif
