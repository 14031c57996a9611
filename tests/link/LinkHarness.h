// What the link tests share: a record of the application events and
// records the link delivers to the main thread (in place of the state
// machine), a thread-safe capture of the debug trace, waits that process
// the main thread's events, and unit frames built byte by byte.
#ifndef ORVFMD_TESTS_LINKHARNESS_H
#define ORVFMD_TESTS_LINKHARNESS_H

#include "link/RxMessageHandler.h"

#include <functional>
#include <string>
#include <vector>

namespace linktest {

struct AppEvent {
    int event;
    double at;                   // UTIL_Timer() at delivery
    std::vector<uint8_t> record; // copy of the record, if any
};

// The events delivered so far (main thread only).
extern std::vector<AppEvent> gEvents;

// Installs the recorder as the link's event sink and the trace capture,
// defaults the settings and creates the link event queue and the
// received-message queues: true when all are there. Uninstall disconnects,
// discards the queues and puts everything back.
bool Install();
void Uninstall();
// The recorder itself, for sinks that add behaviour.
int RecordEvent(int event, const void *record);

int Count(int event);
int TraceCount(const std::string &line);
// The trace lines so far, in the order the threads wrote them.
std::vector<std::string> TraceLines();
std::vector<StatusMessage> StatusRecords();
std::vector<FMDCycleResult> CycleRecords();

// Processes the main thread's events until pred holds or the time is up.
bool WaitFor(const std::function<bool()> &pred, int timeoutMs);
void Pump(int ms);
bool WaitForEvent(int event, int n, int timeoutMs);

// A unit frame with a valid CRC (or a wrong one); STATUS frames carry the
// serial number at frame offset 11.
std::string UnitFrame(uint16_t code, uint16_t length, int serial = 0, bool goodCrc = true);

} // namespace linktest

#endif
