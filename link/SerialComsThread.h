// The serial thread: owns the COM port of a connection to the subsea unit.
//
// One pool thread opens the port, reads and checks frames, hands good ones
// to the connection manager, writes the pending command in the gap right
// after each good unit frame (never after the first frame of a connection),
// counts communication errors, watches for silence, reports what it sees as
// link events, and closes the port when asked, always itself: a port
// belongs to the thread that opened it. One pass every 10 ms.
//
// Shared with the main thread (one writer each): the port command and quit
// flag (main thread), the port state and link status (this thread).
#ifndef ORVFMD_SERIALCOMSTHREAD_H
#define ORVFMD_SERIALCOMSTHREAD_H

#include <stdint.h>

struct SubseaConnectionSettings;

enum LinkEventCode {
    LINK_EVENT__PORT_OPENED = 1,
    LINK_EVENT__FRAME_RECEIVED = 2,
    LINK_EVENT__RS232_RS485_MISMATCH = 3, // the first data showed the mismatch pattern
    LINK_EVENT__COMMS_ERROR = 4,          // open failed, or 8+ errors (every pass)
    LINK_EVENT__NO_DATA = 5,              // more than 5 s without data
    LINK_EVENT__DATA_TIMEOUT = 6          // more than 12 s without data, after event 5
};

enum PortState {
    PORT_STATE__CLOSED = 0,
    PORT_STATE__OPEN = 1,
    PORT_STATE__OPEN_FAILED = 2
};

enum PortCommand {
    PORT_COMMAND__NONE = 0,
    PORT_COMMAND__OPEN = 1,
    PORT_COMMAND__CLOSE = 2
};

enum LinkStatus {
    LINK_STATUS__NONE = 0,
    LINK_STATUS__WAITING_FIRST_DATA = 1,
    LINK_STATUS__DATA_SEEN = 2,
    LINK_STATUS__SILENT = 3
};

enum HeaderFaultKind {
    HEADER_FAULT__NONE = 0,
    HEADER_FAULT__MISMATCH = 1,
    HEADER_FAULT__INVALID = 2
};

#pragma pack(push, 1)
// Copied by value into the link event queue; the reader uses the code only.
struct LinkEvent {
    int32_t iEventCode;  // LinkEventCode
    int32_t iPortState;  // at posting
    int32_t iLinkStatus; // at posting
    int32_t aiSpare[2];  // 0
};
#pragma pack(pop)
static_assert(sizeof(LinkEvent) == 20, "LinkEvent is 20 bytes");

#define SERIALCOMSTHREAD_INPUT_QUEUE 5120
#define SERIALCOMSTHREAD_OUTPUT_QUEUE 512
#define SERIALCOMSTHREAD_ERROR_LIMIT 8
#define SERIALCOMSTHREAD_NO_DATA_S 5.0
#define SERIALCOMSTHREAD_DATA_TIMEOUT_S 12.0
#define SERIALCOMSTHREAD_STALL_S 1.0

// Copies the connection settings, sets the start state and schedules the
// thread, which opens the port on its first pass. 0 when the thread runs;
// 7 when it could not be scheduled or an earlier thread has not ended.
int SERIALCOMSTHREAD_CreateNewConnection(const SubseaConnectionSettings *settings);

// Main thread: asks the thread to close the port, waits (bounded) until it
// has, then stops the thread and waits up to 2 s for it, processing events.
// 0 when no thread runs any more; 7 when it is still running (its id is
// kept, so a later call waits again).
int SERIALCOMSTHREAD_CloseConnection(void);

// Whether the thread is still running (its id is kept).
int SERIALCOMSTHREAD_IsRunning(void);
int SERIALCOMSTHREAD_GetThreadID(int *threadId);
int SERIALCOMSTHREAD_GetLinkStatus(void);
int SERIALCOMSTHREAD_GetPortState(void);
int SERIALCOMSTHREAD_GetErrorCount(void);

// The silence watch, run at the end of each pass.
void SERIALCOMSTHREAD_CheckRxTimeout(void);

#endif
