// The subsea unit's behaviour: what it sends unasked (STATUS), how it answers
// each command (FMD test cycles, system test monitor and run, probe position
// sensor calibration, parameters) and the faults of the chosen scenario.
// It knows nothing of the port: it is asked what falls due at a given time
// and told of each command received. Times are seconds on a monotonic clock.
//
// Unit modes: factory test mode from power-up until SET_MODE_FMD mode 0
// start 0; then idle, or one of FMD test (cycles 0..2), calibrating, system
// test monitoring, system test running.
#ifndef ORVFMD_SIMUNIT_H
#define ORVFMD_SIMUNIT_H

#include "sim/SimFrames.h"
#include "sim/SimOptions.h"

#include <string>
#include <vector>

void SIMUNIT_Init(const SimConfig &cfg, double now);
// The port was opened by a client (the silence clock starts at the first).
void SIMUNIT_PortOpened(double now);
// Whether a client has the port open. Random faults are drawn only while one
// has, so that a seed gives the same faults in the same order each run.
void SIMUNIT_SetListening(bool listening);
// Acts on one command whose CRC and length are good. Returns what the log
// should add about it ("" or words such as "dropped=1").
std::string SIMUNIT_HandleCommand(const uint8_t *frame, size_t length, double now);
// Appends the frames that are due at now, in the order they are to be sent.
void SIMUNIT_Poll(double now, std::vector<SimFrame> *out);
// The earliest time at which something falls due.
double SIMUNIT_NextDue();

// The random faults injected so far, by kind.
struct SimFaultCounts {
    unsigned crc, length, unknown, drop, silence6, silence13;
};
SimFaultCounts SIMUNIT_FaultCounts();

#endif
