// Results output: one text line per completed FMD test on a second serial
// port, for other topside equipment. ResultsOutputSettings lives inside the
// settings record and is stored with it in appdata.dat: 79 bytes, packed,
// little-endian.
//
// The main thread builds each line from a copy of the settings taken when the
// output was started (the running settings) and queues it; a worker thread
// of its own owns the output COM port and writes the queued lines, one per
// pass. A full queue makes room by dropping its oldest lines. After each
// result line the main window's reset-line timer (when the option is on)
// queues a line of zeros once the configured delay has passed.
//
// Shared between the main thread and the worker: the line queue, and the
// stop flag, heartbeat counter, sent counter and worker error state, each an
// integer read and written whole. The running settings change only while no
// worker runs.
//
// Stopping lets the worker send what is still queued (within a bound), then
// joins it. Every write and drain of the port is bounded, so the worker ends
// in bounded time; a worker that has not ended is never joined by a second.
#ifndef ORVFMD_RESULTSOUTPUT_H
#define ORVFMD_RESULTSOUTPUT_H

#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)

// A field switch is on when non-zero.
struct ResultsOutputSettings {
    int32_t iEnabled;                // 0
    int32_t iComPort;                // 4
    int32_t iBaudRate;               // 8
    int32_t iCTSHandshake;           // 12
    char cStartChar;                 // 16: 0 means none
    char cSeparator;                 // 17: sent after each field
    char cTerminator;                // 18: ends every line
    int32_t iRecordSize;             // 19: bytes of one queued line, closing zero included
    int32_t iQueueLength;            // 23: lines the queue holds
    int32_t iDateTimeSwitch;         // 27
    int32_t iLocationSwitch;         // 31
    int32_t iIDSwitch;               // 35
    int32_t iMemberSizeSwitch;       // 39
    int32_t iMemberTypeSwitch;       // 43
    int32_t iPositionSwitch;         // 47
    int32_t iResultSwitch;           // 51
    int32_t iFloodedPositionSwitch;  // 55
    int32_t iSurfacePrepSwitch;      // 59
    int32_t iSurfaceConditionSwitch; // 63
    int32_t iSerialNumberSwitch;     // 67
    int32_t iResetLine;              // 71: send the reset line after each result line
    int32_t iResetDelay;             // 75: seconds from a result line to its reset line
};

#pragma pack(pop)

static_assert(sizeof(ResultsOutputSettings) == 79, "ResultsOutputSettings is 79 bytes");
static_assert(offsetof(ResultsOutputSettings, cStartChar) == 16, "start character at 16");
static_assert(offsetof(ResultsOutputSettings, iRecordSize) == 19, "record size at 19");
static_assert(offsetof(ResultsOutputSettings, iDateTimeSwitch) == 27, "date switch at 27");
static_assert(offsetof(ResultsOutputSettings, iResetDelay) == 75, "reset delay at 75");

// Defaults (every field not named here is 0).
#define RESULTSOUTPUT_DEFAULT_COM_PORT 8
#define RESULTSOUTPUT_DEFAULT_BAUD_RATE 115200
#define RESULTSOUTPUT_DEFAULT_SEPARATOR 44   // ','
#define RESULTSOUTPUT_DEFAULT_TERMINATOR 10  // line feed
#define RESULTSOUTPUT_DEFAULT_RECORD_SIZE 255
#define RESULTSOUTPUT_DEFAULT_QUEUE_LENGTH 10
#define RESULTSOUTPUT_DEFAULT_DATE_TIME_SWITCH 3
#define RESULTSOUTPUT_DEFAULT_LOCATION_SWITCH 1
#define RESULTSOUTPUT_DEFAULT_ID_SWITCH 2
#define RESULTSOUTPUT_DEFAULT_MEMBER_SIZE_SWITCH 4
#define RESULTSOUTPUT_DEFAULT_MEMBER_TYPE_SWITCH 5
#define RESULTSOUTPUT_DEFAULT_RESULT_SWITCH 6
#define RESULTSOUTPUT_DEFAULT_FLOODED_POSITION_SWITCH 7
#define RESULTSOUTPUT_DEFAULT_RESET_LINE 1
#define RESULTSOUTPUT_DEFAULT_RESET_DELAY 5

// Worker error states (RESULTSOUTPUT_GetWorkerError).
enum ResultsOutputWorkerError {
    RESULTSOUTPUT_WORKER_OK = 0,
    RESULTSOUTPUT_WORKER_NO_MEMORY = 1,  // no line buffer
    RESULTSOUTPUT_WORKER_OPEN_FAILED = 2,
    RESULTSOUTPUT_WORKER_WRITE_FAILED = 3,
    RESULTSOUTPUT_WORKER_CLOSE_FAILED = 4
};

// Ranges the output accepts from the settings.
#define RESULTSOUTPUT_MAX_RECORD_SIZE 4096
#define RESULTSOUTPUT_MAX_QUEUE_LENGTH 1000
#define RESULTSOUTPUT_MAX_BAUD_RATE 4000000
#define RESULTSOUTPUT_MIN_RESET_DELAY 1
#define RESULTSOUTPUT_MAX_RESET_DELAY 3600

struct FMDTestRecord;

// Zeroes the block and sets the defaults above; nothing for a null pointer.
void RESULTSOUTPUT_SetDefaults(ResultsOutputSettings *settings);

// Starts the output from settings (main thread; blocks up to 10 s for the
// worker's first heartbeat, without processing events). Results: 3 null
// pointer; 4 record size or queue length outside their range (tested before
// the enabled flag), or, when enabled, a baud rate outside its range; 0 when
// disabled (nothing started, the running settings kept); a reset delay
// outside its range (reset line on) is logged and the default delay runs;
// 11 when the line queue cannot be made; 7 when a worker that has not ended
// is still there, or the new one showed no heartbeat in time (port not
// opened, no memory); a negative thread-pool code when the worker cannot be
// scheduled; else 0.
int RESULTSOUTPUT_Initialise(const ResultsOutputSettings *settings);

// Stops the worker: it sends what is still queued (for at most a few
// seconds), closes its port and ends; it is then joined and the line queue
// discarded (lines left unsent are logged). Returns 0, or 7 when the worker
// has not ended within the wait (it is kept, and joined by a later call).
int RESULTSOUTPUT_Shutdown(void);

// Builds the result line of test and queues it, then arms the reset-line
// timer (reset line on) or disarms it (off). Results: 3 null test; 7 no
// worker runs; 1 the running settings are disabled; 2 no line buffer; 4 the
// line does not fit the record size (dropped, logged; the timer is left as
// it was); 11 the queue write failed; else 0.
int RESULTSOUTPUT_SendFMDTestResults(const FMDTestRecord *test);

// Queues the reset line (a 0 for every field that is on). Results 7, 1, 2,
// 4, 11 and 0 as above. Touches no timer.
int RESULTSOUTPUT_SendResetRecord(void);

// Lines written to the port since the output was started.
int RESULTSOUTPUT_GetSendCount(void);

// The worker's error state (ResultsOutputWorkerError).
int RESULTSOUTPUT_GetWorkerError(void);

// Non-zero while the worker runs (its heartbeat counter).
int RESULTSOUTPUT_GetHeartbeat(void);

// The result line of test under settings, with serialNumber for the serial
// number field, into line (size bytes, always terminated). The line may hold
// zero bytes where the separator or terminator code is 0; only what comes
// before the first one is sent. Returns the number of bytes built (the
// closing zero not counted), or -1 when they would not fit in size - 1 bytes
// (line is then the empty text).
int RESULTSOUTPUT_FormatResultsLine(const ResultsOutputSettings *settings, const FMDTestRecord *test,
                                    long serialNumber, char *line, size_t size);

// The reset line under settings, as RESULTSOUTPUT_FormatResultsLine.
int RESULTSOUTPUT_FormatResetLine(const ResultsOutputSettings *settings, char *line, size_t size);

// Timer callback of the main window's reset-line timer: on a tick it
// disables the timer and queues the reset line. Returns 0.
int cbResultsOpTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// The worker (thread-pool function; its argument is ignored). Returns 0.
int RESULTSOUTPUT_Thread(void *functionData);

// Tests: while held (non-zero) the worker keeps running but takes no line
// from the queue, so a test can fill it.
void RESULTSOUTPUT_HoldWorker(int hold);

#endif
