#include "reports/ResultsOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowUI.h"
#include "platform/rs232/RS232.h"
#include "platform/threads/TSQ.h"
#include "platform/threads/ThreadPool.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

// Start-up waits up to 1000 x 10 ms for the worker's first heartbeat.
#define START_WAIT_PASSES 1000
#define START_WAIT_STEP_S 0.01
// An idle pass waits this long for a line; a written line is followed by a pause.
#define IDLE_WAIT_MS 100
#define AFTER_LINE_S 0.005
// Producers never wait for room: a full queue drops its oldest lines.
#define QUEUE_WRITE_TIMEOUT_MS 100
// Bounds of one line on the port: the write hands the bytes over within
// WRITE_TIMEOUT_S; the output then has DRAIN_BASE_S plus twice the line's
// time on the wire to leave (after a held-off CTS or a stalled far end the
// line is not confirmed sent).
#define WRITE_TIMEOUT_S 1.0
#define DRAIN_BASE_S 1.0
#define BITS_PER_BYTE 10.0 // 8N1
// When asked to stop, lines still queued are written for at most this long.
#define STOP_DRAIN_S 2.0
// The stop never waits less than this for the worker to end.
#define STOP_WAIT_MIN_MS 10000
#define FLUSH_IN_PASSES 64

// Written on the main thread only while no worker runs; the worker copies it.
static ResultsOutputSettings sRunning;
static std::atomic<int> sLineQueue{0};
static std::atomic<int> sStop{0};
static std::atomic<int> sHeartbeat{0};
static std::atomic<int> sSentCount{0};
static std::atomic<int> sWorkerError{0};
static std::atomic<int> sHold{0};
// Main thread only: the worker scheduled and not joined yet, and how long a
// stop may take for the running settings.
static int sWorkerId;
static int sStopWaitMs = STOP_WAIT_MIN_MS;

void RESULTSOUTPUT_SetDefaults(ResultsOutputSettings *settings)
{
    if (settings == nullptr)
        return;
    std::memset(settings, 0, sizeof(*settings));
    settings->iComPort = RESULTSOUTPUT_DEFAULT_COM_PORT;
    settings->iBaudRate = RESULTSOUTPUT_DEFAULT_BAUD_RATE;
    settings->cSeparator = RESULTSOUTPUT_DEFAULT_SEPARATOR;
    settings->cTerminator = RESULTSOUTPUT_DEFAULT_TERMINATOR;
    settings->iRecordSize = RESULTSOUTPUT_DEFAULT_RECORD_SIZE;
    settings->iQueueLength = RESULTSOUTPUT_DEFAULT_QUEUE_LENGTH;
    settings->iDateTimeSwitch = RESULTSOUTPUT_DEFAULT_DATE_TIME_SWITCH;
    settings->iLocationSwitch = RESULTSOUTPUT_DEFAULT_LOCATION_SWITCH;
    settings->iIDSwitch = RESULTSOUTPUT_DEFAULT_ID_SWITCH;
    settings->iMemberSizeSwitch = RESULTSOUTPUT_DEFAULT_MEMBER_SIZE_SWITCH;
    settings->iMemberTypeSwitch = RESULTSOUTPUT_DEFAULT_MEMBER_TYPE_SWITCH;
    settings->iResultSwitch = RESULTSOUTPUT_DEFAULT_RESULT_SWITCH;
    settings->iFloodedPositionSwitch = RESULTSOUTPUT_DEFAULT_FLOODED_POSITION_SWITCH;
    settings->iResetLine = RESULTSOUTPUT_DEFAULT_RESET_LINE;
    settings->iResetDelay = RESULTSOUTPUT_DEFAULT_RESET_DELAY;
}

// One line to the application log and the debug trace (which ends its
// lines in "\r\n"; the log adds its own).
static void logAndTrace(const char *format, ...) APPLOG_PRINTF_FORMAT(1, 2);
static void logAndTrace(const char *format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    LogPrintf("%s", text);
    UTIL_DebugPrintf("%s\r\n", text);
}

// ---- line format -------------------------------------------------------------

namespace {
// A line being built into a caller's buffer; room excludes the closing zero.
struct LineBuilder {
    char *out;
    size_t room;
    size_t length;
    bool full;
};
} // namespace

static void putByte(LineBuilder *line, char c)
{
    if (line->length < line->room)
        line->out[line->length++] = c;
    else
        line->full = true;
}

static void putText(LineBuilder *line, const char *text)
{
    while (*text != '\0')
        putByte(line, *text++);
}

// A byte the operator could not have meant as text, or one the far end reads
// as line structure, is replaced so that the fields after it keep their place.
static bool isStructural(unsigned char c, const ResultsOutputSettings *s)
{
    return c < 0x20 || c == 0x7F || (s->cStartChar != 0 && c == (unsigned char)s->cStartChar) ||
           c == (unsigned char)s->cSeparator || c == (unsigned char)s->cTerminator;
}

static char replacementFor(const ResultsOutputSettings *s)
{
    static const char kCandidates[] = {' ', '_', '-'};
    for (char c : kCandidates)
        if (!isStructural((unsigned char)c, s))
            return c;
    return '.'; // three structural characters at most: one of the above is free
}

static void putFreeText(LineBuilder *line, const char *field, size_t width, const ResultsOutputSettings *s)
{
    size_t length = strnlen(field, width);
    char replacement = replacementFor(s);
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)field[i];
        putByte(line, isStructural(c, s) ? replacement : (char)c);
    }
}

static void putLength(LineBuilder *line, uint32_t millimetres, bool inch)
{
    char text[32];
    if (inch)
        std::snprintf(text, sizeof(text), "%1.1f", (double)millimetres / (double)APPSETTINGS_MM_PER_INCH);
    else
        std::snprintf(text, sizeof(text), "%lu", (unsigned long)millimetres);
    putText(line, text);
}

static void putDateTime(LineBuilder *line, const PackedTimeFields &t)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%04ld-%02ld-%02ld %02ld:%02ld:%02ld", (long)t.iYear + 1900L,
                  (long)t.iMon + 1L, (long)t.iMDay, (long)t.iHour, (long)t.iMin, (long)t.iSec);
    putText(line, text);
}

static void putSurfacePreparation(LineBuilder *line, uint16_t bits)
{
    if (bits & SURFACE_PREP__HAMMERING)
        putByte(line, 'H');
    if (bits & SURFACE_PREP__FILING)
        putByte(line, 'F');
    if (bits & SURFACE_PREP__GRINDING)
        putByte(line, 'G');
}

static int finishLine(LineBuilder *line, const ResultsOutputSettings *s)
{
    putByte(line, s->cTerminator);
    if (line->full) {
        line->out[0] = '\0';
        return -1;
    }
    line->out[line->length] = '\0';
    return (int)line->length;
}

int RESULTSOUTPUT_FormatResultsLine(const ResultsOutputSettings *settings, const FMDTestRecord *test,
                                    long serialNumber, char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return -1;
    out[0] = '\0';
    if (settings == nullptr || test == nullptr)
        return -1;
    const ResultsOutputSettings *s = settings;
    LineBuilder line = {out, size - 1, 0, false};
    bool inch = (test->uiFlags & FMD_TEST_FLAG__INCH) != 0;
    char sep = s->cSeparator;

    if (s->cStartChar != 0)
        putByte(&line, s->cStartChar);
    if (s->iLocationSwitch) {
        putFreeText(&line, test->acLocation, sizeof(test->acLocation), s);
        putByte(&line, sep);
    }
    if (s->iIDSwitch) {
        putFreeText(&line, test->acID, sizeof(test->acID), s);
        putByte(&line, sep);
    }
    if (s->iMemberSizeSwitch) {
        putLength(&line, test->uiMemberSize, inch);
        putByte(&line, sep);
    }
    if (s->iMemberTypeSwitch) {
        putText(&line, TEXT_LOOKUP(apcTEXT_MemberTypeShort, test->iMemberType));
        putByte(&line, sep);
    }
    if (s->iPositionSwitch) {
        putFreeText(&line, test->acPosition, sizeof(test->acPosition), s);
        putByte(&line, sep);
    }
    if (s->iResultSwitch) {
        putText(&line, TEXT_LOOKUP(apcTEXT_FMDTestResultShort, test->iResult));
        putByte(&line, sep);
    }
    if (s->iFloodedPositionSwitch) {
        putLength(&line, test->uiFloodedPosition, inch);
        putByte(&line, sep);
    }
    if (s->iDateTimeSwitch) {
        putDateTime(&line, test->sLocalTime);
        putByte(&line, sep);
    }
    if (s->iSurfaceConditionSwitch) {
        putText(&line, TEXT_LOOKUP(apcTEXT_SurfaceConditionShort, test->iSurfaceCondition));
        putByte(&line, sep);
    }
    if (s->iSurfacePrepSwitch) {
        putSurfacePreparation(&line, test->uiSurfacePreparation);
        putByte(&line, sep);
    }
    if (s->iSerialNumberSwitch) {
        char text[32];
        std::snprintf(text, sizeof(text), "%06ld", serialNumber);
        putText(&line, text);
    }
    return finishLine(&line, s);
}

int RESULTSOUTPUT_FormatResetLine(const ResultsOutputSettings *settings, char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return -1;
    out[0] = '\0';
    if (settings == nullptr)
        return -1;
    const ResultsOutputSettings *s = settings;
    LineBuilder line = {out, size - 1, 0, false};
    // The fields of the result line, in its order, without the serial number.
    const int32_t switches[] = {s->iLocationSwitch,     s->iIDSwitch,          s->iMemberSizeSwitch,
                                s->iMemberTypeSwitch,   s->iPositionSwitch,    s->iResultSwitch,
                                s->iFloodedPositionSwitch, s->iDateTimeSwitch, s->iSurfaceConditionSwitch,
                                s->iSurfacePrepSwitch};
    if (s->cStartChar != 0)
        putByte(&line, s->cStartChar);
    for (int32_t on : switches) {
        if (on) {
            putByte(&line, '0');
            putByte(&line, s->cSeparator);
        }
    }
    if (s->iSerialNumberSwitch)
        putByte(&line, '0');
    return finishLine(&line, s);
}

// ---- worker --------------------------------------------------------------------

static double wireSeconds(size_t bytes, int32_t baudRate)
{
    return baudRate > 0 ? (double)bytes * BITS_PER_BYTE / (double)baudRate : 0.0;
}

static double lineDrainSeconds(size_t bytes, int32_t baudRate)
{
    return DRAIN_BASE_S + 2.0 * wireSeconds(bytes, baudRate);
}

// The longest a worker can take from the stop request to its end: the line
// it is writing, the stop drain and the last line it began then, the close.
static int stopWaitMs(const ResultsOutputSettings *s)
{
    double line = WRITE_TIMEOUT_S + lineDrainSeconds((size_t)s->iRecordSize, s->iBaudRate);
    double worst = IDLE_WAIT_MS / 1000.0 + line + STOP_DRAIN_S + line + RS232_CLOSE_DRAIN_S + 1.0;
    int ms = (int)(worst * 1000.0);
    return ms < STOP_WAIT_MIN_MS ? STOP_WAIT_MIN_MS : ms;
}

static void beat(void)
{
    int next = sHeartbeat.load() + 1;
    sHeartbeat = next > 0 ? next : 1; // wraps to 1: 0 means not running
}

static void endWorker(void)
{
    sHeartbeat = 0;
    sStop = 0;
}

// Writes one queued line and waits until it has left. Only lines with
// 0 < length < record size are written; others are dropped. A line still
// queued when the drain's bound runs out (a held-off CTS, a stalled far
// end) stays queued behind the port and is not counted; the output goes on,
// since the next line may well leave. Only a refusal of the port ends it.
static void writeLine(int port, const char *line, const ResultsOutputSettings &s)
{
    size_t recordSize = (size_t)s.iRecordSize;
    size_t length = strnlen(line, recordSize);
    if (length == 0 || length >= recordSize)
        return;
    int rc = RS232_ComWrt(port, line, (int)length);
    if (rc >= 0 && rc != (int)length)
        rc = RS232_ERR_WRITE; // a short write is no line sent
    if (rc >= 0) {
        double drainSeconds = lineDrainSeconds(length, s.iBaudRate);
        rc = RS232_DrainOutQ(port, drainSeconds);
        if (rc == RS232_ERR_TIMEOUT) {
            logAndTrace("RESULTSOUTPUT_Thread::ComWrt line not confirmed sent: still queued after %.1f s",
                        drainSeconds);
            return;
        }
    }
    if (rc < 0) {
        logAndTrace("RESULTSOUTPUT_Thread::ComWrt Error %d", rc);
        sStop = 1;
        sWorkerError = RESULTSOUTPUT_WORKER_WRITE_FAILED;
        return;
    }
    sSentCount++;
}

int RESULTSOUTPUT_Thread(void *functionData)
{
    (void)functionData;
    sHeartbeat = 0;
    sSentCount = 0;
    sWorkerError = RESULTSOUTPUT_WORKER_OK;
    const ResultsOutputSettings settings = sRunning;
    const int queue = sLineQueue.load();
    char *line = (char *)std::calloc((size_t)settings.iRecordSize, 1);
    if (line == nullptr) {
        sWorkerError = RESULTSOUTPUT_WORKER_NO_MEMORY;
        endWorker();
        return 0;
    }
    const int port = settings.iComPort;
    int rc = RS232_OpenComConfig(port, "", settings.iBaudRate, RS232_PARITY_NONE, 8, 1, 0, -1);
    if (rc < 0) {
        logAndTrace("RESULTSOUTPUT_Thread::OpenComConfig COM%d Error %d", port, rc);
        std::free(line);
        sWorkerError = RESULTSOUTPUT_WORKER_OPEN_FAILED;
        endWorker();
        return 0;
    }
    RS232_SetComTime(port, WRITE_TIMEOUT_S);
    if (settings.iCTSHandshake)
        RS232_SetCTSMode(port, RS232_CTS_MODE_HARDWARE);
    // Bounded: a far end that keeps talking must not hold the start.
    for (int i = 0; i < FLUSH_IN_PASSES && RS232_GetInQLen(port) > 0; i++)
        RS232_FlushInQ(port);

    while (!sStop.load()) {
        beat();
        if (sHold.load()) {
            UTIL_Delay(0.01);
            continue;
        }
        int got = TSQ_Read(queue, line, 1, IDLE_WAIT_MS, TSQ_READ_REMOVE);
        if (got == 1) {
            writeLine(port, line, settings);
            UTIL_Delay(AFTER_LINE_S);
        } else if (got < 0) {
            UTIL_Delay(IDLE_WAIT_MS / 1000.0); // no queue: do not spin
        }
    }
    // Asked to stop: lines already queued are sent first, within a bound.
    // After a failed write the port is given up at once.
    if (sWorkerError.load() == RESULTSOUTPUT_WORKER_OK) {
        double deadline = UTIL_Timer() + STOP_DRAIN_S;
        while (sWorkerError.load() == RESULTSOUTPUT_WORKER_OK && UTIL_Timer() < deadline &&
               TSQ_Read(queue, line, 1, 0, TSQ_READ_REMOVE) == 1)
            writeLine(port, line, settings);
    }
    rc = RS232_CloseCom(port);
    if (rc < 0) {
        logAndTrace("RESULTSOUTPUT_Thread::CloseCom Err=%d", rc);
        sWorkerError = RESULTSOUTPUT_WORKER_CLOSE_FAILED;
    }
    std::free(line);
    endWorker();
    return 0;
}

// ---- start and stop --------------------------------------------------------------

static void discardLineQueue(void)
{
    int queue = sLineQueue.exchange(0);
    if (queue <= 0)
        return;
    int left = 0;
    TSQ_Flush(queue, &left);
    if (left > 0)
        LogPrintf("RESULTSOUTPUT_Shutdown :: %d results line(s) not sent", left);
    TSQ_Discard(queue);
}

// Joins a worker that has ended by itself (port not opened, write failed).
static void reapEndedWorker(void)
{
    if (sWorkerId != 0 && THREADPOOL_WaitForCompletion(sWorkerId, THREADPOOL_WAIT_NO_EVENTS, 0) == 0) {
        THREADPOOL_ReleaseFunctionID(sWorkerId);
        sWorkerId = 0;
    }
}

static bool inRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

int RESULTSOUTPUT_Initialise(const ResultsOutputSettings *settings)
{
    if (settings == nullptr)
        return FMD_ERR__NULL_POINTER;
    int32_t recordSize = settings->iRecordSize;
    int32_t queueLength = settings->iQueueLength;
    if (!inRange(recordSize, 1, RESULTSOUTPUT_MAX_RECORD_SIZE) ||
        !inRange(queueLength, 1, RESULTSOUTPUT_MAX_QUEUE_LENGTH)) {
        LogPrintf("RESULTSOUTPUT_Initialise :: record size %d or queue length %d out of range", (int)recordSize,
                  (int)queueLength);
        return FMD_ERR__DATA;
    }
    if (settings->iEnabled == 0)
        return FMD_ERR__SUCCESS;
    int32_t baudRate = settings->iBaudRate;
    if (!inRange(baudRate, 1, RESULTSOUTPUT_MAX_BAUD_RATE)) {
        LogPrintf("RESULTSOUTPUT_Initialise :: baud rate %d out of range", (int)baudRate);
        return FMD_ERR__DATA;
    }
    reapEndedWorker();
    if (sWorkerId != 0) {
        // Its settings copy and queue are still in use: a second worker waits.
        LogPrintf("RESULTSOUTPUT_Initialise :: the previous output has not stopped yet");
        return FMD_ERR__SERIAL_THREAD;
    }
    discardLineQueue();

    sRunning = *settings;
    // The reset line follows the result lines; a delay it cannot use must
    // not keep them from being sent.
    int32_t resetDelay = sRunning.iResetDelay;
    if (sRunning.iResetLine != 0 &&
        !inRange(resetDelay, RESULTSOUTPUT_MIN_RESET_DELAY, RESULTSOUTPUT_MAX_RESET_DELAY)) {
        LogPrintf("RESULTSOUTPUT_Initialise :: reset delay %d out of range, %d s used", (int)resetDelay,
                  RESULTSOUTPUT_DEFAULT_RESET_DELAY);
        sRunning.iResetDelay = RESULTSOUTPUT_DEFAULT_RESET_DELAY;
    }
    int queue = 0;
    int rc = TSQ_New(queueLength, recordSize, TSQ_OPT_DISCARD_OLDEST_WHEN_FULL, &queue);
    if (rc != 0 || queue <= 0) {
        char message[THREADS_ERROR_MESSAGE_SIZE];
        THREADPOOL_GetErrorMessage(rc, message, sizeof(message));
        logAndTrace("RESULTSOUTPUT_Initialise %s", message);
        return FMD_ERR__QUEUE;
    }
    sLineQueue = queue;
    sStop = 0;
    sHeartbeat = 0;
    sSentCount = 0;
    sWorkerError = RESULTSOUTPUT_WORKER_OK;
    sStopWaitMs = stopWaitMs(&sRunning);

    int id = 0;
    rc = THREADPOOL_Schedule(RESULTSOUTPUT_Thread, nullptr, &id);
    if (rc != 0) {
        char message[THREADS_ERROR_MESSAGE_SIZE];
        THREADPOOL_GetErrorMessage(rc, message, sizeof(message));
        logAndTrace("RESULTSOUTPUT_Initialise %s", message);
        discardLineQueue();
        return rc;
    }
    sWorkerId = id;
    for (int i = 0; i < START_WAIT_PASSES; i++) {
        UTIL_Delay(START_WAIT_STEP_S);
        if (sHeartbeat.load() != 0 || sWorkerError.load() != 0)
            break;
    }
    return sHeartbeat.load() != 0 ? FMD_ERR__SUCCESS : FMD_ERR__SERIAL_THREAD;
}

int RESULTSOUTPUT_Shutdown(void)
{
    if (sWorkerId != 0) {
        sStop = 1;
        int rc = THREADPOOL_WaitForCompletion(sWorkerId, THREADPOOL_WAIT_NO_EVENTS, sStopWaitMs);
        if (rc == THREADS_ERR_TIMEOUT) {
            // It still reads the queue and its settings: both stay.
            LogPrintf("RESULTSOUTPUT_Shutdown :: the output worker has not ended");
            return FMD_ERR__SERIAL_THREAD;
        }
        THREADPOOL_ReleaseFunctionID(sWorkerId);
        sWorkerId = 0;
    }
    discardLineQueue();
    return FMD_ERR__SUCCESS;
}

// ---- lines -------------------------------------------------------------------------

static int checkRunning(void)
{
    if (sHeartbeat.load() == 0)
        return FMD_ERR__SERIAL_THREAD;
    if (sRunning.iEnabled == 0)
        return FMD_ERR__CANCELLED;
    return FMD_ERR__SUCCESS;
}

static int queueLine(const char *line)
{
    int rc = TSQ_Write(sLineQueue.load(), line, 1, QUEUE_WRITE_TIMEOUT_MS);
    return rc == 1 ? FMD_ERR__SUCCESS : FMD_ERR__QUEUE;
}

static void armResetTimer(void)
{
    if (ghMainPanel <= 0)
        return;
    if (sRunning.iResetLine != 0) {
        UI_SetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_INTERVAL,
                                  (double)sRunning.iResetDelay);
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_ENABLED, 1);
        UI_ResetTimer(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP); // a second result counts afresh
    } else {
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_ENABLED, 0);
    }
}

// Formats a line of the running record size and queues it for the worker;
// a line that does not fit is dropped with a log line naming the caller.
template <typename Format>
static int queueFormattedLine(const char *caller, const char *what, bool showLine, Format format)
{
    size_t recordSize = (size_t)sRunning.iRecordSize;
    char *line = (char *)std::calloc(recordSize, 1);
    if (line == nullptr)
        return FMD_ERR__DMA;
    if (format(line, recordSize) < 0) {
        LogPrintf("%s :: %s longer than %d bytes, not sent", caller, what, (int)recordSize - 1);
        std::free(line);
        return FMD_ERR__DATA;
    }
    int rc = queueLine(line);
    if (showLine)
        UTIL_DebugPrintf("%s [%s]\r\n", caller, line);
    std::free(line);
    return rc;
}

int RESULTSOUTPUT_SendFMDTestResults(const FMDTestRecord *test)
{
    if (test == nullptr)
        return FMD_ERR__NULL_POINTER;
    int rc = checkRunning();
    if (rc != 0)
        return rc;
    long serial = (long)gAppStatus.sStatus.iSerialNumber;
    rc = queueFormattedLine("RESULTSOUTPUT_SendFMDTestResults", "results line", true, [&](char *line, size_t size) {
        return RESULTSOUTPUT_FormatResultsLine(&sRunning, test, serial, line, size);
    });
    if (rc != 0)
        return rc;
    armResetTimer();
    return FMD_ERR__SUCCESS;
}

int RESULTSOUTPUT_SendResetRecord(void)
{
    int rc = checkRunning();
    if (rc != 0)
        return rc;
    return queueFormattedLine("RESULTSOUTPUT_SendResetRecord", "reset line", false, [&](char *line, size_t size) {
        return RESULTSOUTPUT_FormatResetLine(&sRunning, line, size);
    });
}

int RESULTSOUTPUT_GetSendCount(void)
{
    return sSentCount.load();
}

int RESULTSOUTPUT_GetWorkerError(void)
{
    return sWorkerError.load();
}

int RESULTSOUTPUT_GetHeartbeat(void)
{
    return sHeartbeat.load();
}

void RESULTSOUTPUT_HoldWorker(int hold)
{
    sHold = hold != 0;
}

int cbResultsOpTimer(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == UI_EVENT_TIMER_TICK) {
        UI_SetCtrlAttributeInt(panel, control, UI_ATTR_ENABLED, 0);
        RESULTSOUTPUT_SendResetRecord();
    }
    return 0;
}
