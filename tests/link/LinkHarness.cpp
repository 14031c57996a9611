#include "LinkHarness.h"

#include "link/Connection.h"
#include "link/RxMessageQueue.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "platform/rs232/RS232.h"
#include "platform/utility/Utility.h"

#include <QCoreApplication>
#include <chrono>
#include <mutex>
#include <string.h>
#include <thread>

namespace linktest {

std::vector<AppEvent> gEvents;

namespace {

std::mutex gTraceLock;
std::vector<std::string> gTrace; // written from every thread

void traceSink(const char *text, void *)
{
    std::lock_guard<std::mutex> guard(gTraceLock);
    gTrace.push_back(text);
}

size_t recordSize(int event)
{
    switch (event) {
    case APPLOGIC_EVENT__RX_STATUS: return sizeof(StatusMessage);
    case APPLOGIC_EVENT__RX_FMDTEST_RESULTS: return sizeof(FMDCycleResult);
    case APPLOGIC_EVENT__RX_SYSTEMTEST_RESULTS: return sizeof(SystemTestResultsMessage);
    case APPLOGIC_EVENT__RX_SYSTEMTEST_STATUS: return sizeof(SystemTestStatusMessage);
    default: return 0;
    }
}

template <typename T> std::vector<T> recordsOf(int event)
{
    std::vector<T> out;
    for (auto &e : gEvents) {
        if (e.event == event && e.record.size() == sizeof(T)) {
            T r;
            memcpy(&r, e.record.data(), sizeof r);
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

int RecordEvent(int event, const void *record)
{
    AppEvent e{event, UTIL_Timer(), {}};
    if (record) {
        const uint8_t *p = (const uint8_t *)record;
        e.record.assign(p, p + recordSize(event));
    }
    gEvents.push_back(e);
    return 0;
}

bool Install()
{
    gEvents.clear();
    {
        std::lock_guard<std::mutex> guard(gTraceLock);
        gTrace.clear();
    }
    UTIL_SetDebugTraceSink(traceSink, nullptr);
    CONNECTION_SetAppEventSink(RecordEvent);
    APPSETTINGS_Init();
    APPSETTINGS_SetDefaultValues();
    return CONNECTION_Initialise() == 0 && RXMSGQUEUES_Create() == 0;
}

void Uninstall()
{
    CONNECTION_DisconnectFromGauge();
    RXMSGQUEUES_Discard();
    CONNECTION_DeInitialise();
    CONNECTION_SetAppEventSink(nullptr);
    UTIL_SetDebugTraceSink(nullptr, nullptr);
    RS232_SetPortsFolder(nullptr);
}

int Count(int event)
{
    int n = 0;
    for (auto &e : gEvents)
        n += e.event == event;
    return n;
}

int TraceCount(const std::string &line)
{
    std::lock_guard<std::mutex> guard(gTraceLock);
    int n = 0;
    for (auto &t : gTrace)
        n += t == line;
    return n;
}

std::vector<std::string> TraceLines()
{
    std::lock_guard<std::mutex> guard(gTraceLock);
    return gTrace;
}

std::vector<StatusMessage> StatusRecords()
{
    return recordsOf<StatusMessage>(APPLOGIC_EVENT__RX_STATUS);
}

std::vector<FMDCycleResult> CycleRecords()
{
    return recordsOf<FMDCycleResult>(APPLOGIC_EVENT__RX_FMDTEST_RESULTS);
}

bool WaitFor(const std::function<bool()> &pred, int timeoutMs)
{
    double end = UTIL_Timer() + timeoutMs / 1000.0;
    while (!pred()) {
        if (UTIL_Timer() > end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void Pump(int ms)
{
    WaitFor([] { return false; }, ms);
}

bool WaitForEvent(int event, int n, int timeoutMs)
{
    return WaitFor([=] { return Count(event) >= n; }, timeoutMs);
}

std::string UnitFrame(uint16_t code, uint16_t length, int serial, bool goodCrc)
{
    std::vector<uint8_t> f(length, 0);
    f[0] = FRAME_START_BYTE;
    f[1] = f[2] = FRAME_SYNC_BYTE;
    FRAME_PutUINT16(f.data(), FRAME_OFFSET_COMMAND, code);
    FRAME_PutUINT16(f.data(), FRAME_OFFSET_LENGTH, length);
    if (code == STATUS)
        FRAME_PutINT32(f.data(), 11, serial);
    uint16_t crc = CRC_ComputeCRC16Checksum(f.data(), (uint16_t)(length - 2));
    if (!goodCrc)
        crc ^= 0x0100;
    FRAME_PutUINT16(f.data(), length - 2, crc);
    return std::string(f.begin(), f.end());
}

} // namespace linktest
