// The command log: one line per command received, flushed at once so that a
// test can read it while the simulator runs. Lines starting with '#' are
// remarks (port opened or closed, stray bytes) that readers skip.
//
// A command line is
//   <seconds since start> <code 0x....> <NAME> gap_ms=<ms> in_gap=<0|1>
//       after=<code> during=<code> tx_frames=<n> tx_status=<n> len=<n>
//       crc=<0|1> <field>=<value>...
// gap_ms is the time from the end of the last complete unit frame to the
// command's first byte (-1 when no frame was sent since the port was opened);
// during is the unit frame that was still being sent when the command's first
// byte came (0x0000 when none), in which case in_gap is 0; tx_frames and
// tx_status count the unit frames and the STATUS frames sent whole since the
// port was opened. Every value is an integer (hex with 0x) except gap_ms.
#ifndef ORVFMD_SIMLOG_H
#define ORVFMD_SIMLOG_H

#include <stddef.h>
#include <stdint.h>
#include <string>

struct SimCommandTiming {
    double time;      // seconds since start
    double gapMs;     // -1 when no frame before it
    uint16_t after;   // code of the last complete unit frame, 0 when none
    uint16_t during;  // code of the unit frame in progress, 0 when none
    unsigned frames;  // unit frames sent whole since the port was opened
    unsigned statusFrames; // of which STATUS
};

bool SIMLOG_Open(const std::string &path);
void SIMLOG_Close();
// Logs one received frame with its decoded fields and the unit's note.
void SIMLOG_Command(const uint8_t *frame, size_t length, const SimCommandTiming &timing, const std::string &note);
void SIMLOG_Remark(double time, const std::string &text);

#endif
