// The connection manager: ties the serial thread to the rest of the program.
//
// It owns the link event queue (serial thread -> main thread, turned into a
// connection state and, on each change, an application event), the
// one-entry transmit queue with the reply tracking that keeps a command until
// its reply arrives and resends it, and the receive queue with the
// receive-handler thread that runs the decoder on each good frame. It starts
// and stops a connection.
//
// Threads: the main thread runs the link event callback, connect,
// disconnect and the transmit queue writes; the serial thread posts link
// events, reads the transmit queue and runs the reply tracking (whose
// variables only it touches once it runs); the receive-handler thread runs
// the receive queue callback and the decoder. Nothing a thread uses is freed
// before that thread has ended.
#ifndef ORVFMD_CONNECTION_H
#define ORVFMD_CONNECTION_H

#include <stdint.h>

#include "link/SerialComsThread.h"

struct SubseaConnectionSettings;

enum ConnectionState {
    CONNECTION_STATE__CONNECTING = 0,
    CONNECTION_STATE__DISCONNECTED = 1,
    CONNECTION_STATE__PORT_OPEN = 2,
    CONNECTION_STATE__NO_DATA = 3,
    CONNECTION_STATE__DATA_TIMEOUT = 4,
    CONNECTION_STATE__RECEIVING = 6,
    CONNECTION_STATE__RS232_RS485_ERROR = 7,
    CONNECTION_STATE__COMMS_ERROR = 8
};

enum TxTrackingState {
    TX_STATE__IDLE = 0,
    TX_STATE__AWAITING_REPLY = 1,
    TX_STATE__RESEND = 2,
    TX_STATE__SENT_NO_REPLY = 3
};

#define CONNECTION_EVENT_QUEUE_ITEMS 2
#define CONNECTION_TX_QUEUE_ITEMS 1
#define CONNECTION_RX_QUEUE_ITEMS 5
#define CONNECTION_TX_FLAG__REPLY_EXPECTED 0x1u
// A command awaiting its reply goes out again after this many STATUS frames
// without it, at most CONNECTION_MAX_SENDS - 1 times.
#define CONNECTION_STATUS_PER_RESEND 4
#define CONNECTION_MAX_SENDS 3

// Transmit queue item; owns its frame.
struct TxQueueItem {
    uint8_t *pucFrame;
    uint16_t uiLength;
    uint16_t uiSequence; // items written since the queue was created
    uint32_t uiFlags;    // CONNECTION_TX_FLAG__*
};

// Receive queue item; owns its frame until the receive-handler thread has
// decoded and released it.
struct RxQueueItem {
    uint8_t *pucFrame;
    uint16_t uiLength;
    uint16_t uiSequence; // frames received since the queue was created
    uint32_t uiReserved; // 0
};

// ---- link events and connection (main thread) ----

// Creates the link event queue (2 items, emptied when a write finds it
// full) with its callback on the calling thread. 0, or 11.
int CONNECTION_Initialise(void);
int CONNECTION_DeInitialise(void);
// Serial thread: posts a link event. 0, or 9 when there is no queue or
// nothing was written.
int CONNECTION_EventQueue_WriteMessage(const LinkEvent *event);
// Maps a link event code to a connection state and, on a change, calls
// APPLOGIC_EventUpdate. Link events are ignored while no link is up or a
// disconnect is in progress.
void CONNECTION_EventUpdate(int linkEvent);
void CONNECTION_ChangeState(int state);
int CONNECTION_GetState(void);

// Starts the receive-handler thread (and waits until its receive queue
// exists), the transmit queue and the serial thread, after tearing down
// whatever an earlier link left running. 0; 11 a queue could not be
// created; 7 a thread could not be started or an earlier one cannot be
// stopped. A connect that fails part-way undoes what it started.
int CONNECTION_ConnectToGauge(const SubseaConnectionSettings *settings);
// Stops the serial thread, discards the transmit queue, stops the
// receive-handler thread, then delivers APPLOGIC_EVENT__DISCONNECTED before
// returning. A call re-entered from the event processing of its own waits
// returns at once. Returns 0.
int CONNECTION_DisconnectFromGauge(void);

// Where the link's application events and received records go:
// APPLOGIC_EventUpdate, unless a test puts another receiver in its place
// (null restores it). Main thread.
typedef int (*LinkAppEventSink)(int event, const void *record);
void CONNECTION_SetAppEventSink(LinkAppEventSink sink);
int CONNECTION_PostAppEvent(int event, const void *record);

// ---- transmit queue ----

int CONNECTION_TXQueue_Create(void);
int CONNECTION_TXQueue_Discard(void);
// Main thread: queues a frame (ownership passes to the queue on success).
// 0 queued; 9 no queue, or the slot is taken; 11 queue error (logged).
int CONNECTION_TXQueue_WriteMessage(uint8_t *frame, uint16_t length, int replyExpected);
// Serial thread, at each send opportunity: 0 with a frame to send, or 10
// (nothing to send, or a reply is awaited). *released is set to 1 when the
// frame was removed from the queue and the caller must free it after the
// write, 0 when the queue keeps it.
int CONNECTION_TXQueue_ReadMessage(uint8_t **frame, uint16_t *length, uint16_t *sequence, int *released);
// Serial thread: runs the reply tracking for a good received frame. 0, or
// 10 when there is no transmit queue.
int CONNECTION_TXQueue_CheckRxMessageForAck(const RxQueueItem *item);
// The tracking state, for tests and diagnostics.
int CONNECTION_TXQueue_GetTrackingState(void);
// 1 while a command is in the transmit queue (waiting for its gap, or for
// its reply), so that the next command would be refused; 0 when the slot is
// free or there is no queue. Main thread; for tests and diagnostics.
int CONNECTION_TXQueue_IsTaken(void);

// ---- receive queue and thread ----

// Serial thread, for every frame that passed its CRC. 0 written (the queue
// now owns the frame, and only then is the reply tracking run on it); 9 no
// receive queue, or full (the caller keeps and frees the frame).
int CONNECTION_RXQueue_WriteMessage(uint8_t *frame, uint16_t length);
int CONNECTION_RXQueue_Discard(void);

#endif
