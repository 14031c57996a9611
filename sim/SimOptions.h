// Command line of the simulator: the named scenarios and the single options
// they are made of. A scenario only sets options; options given on the command
// line win over any scenario, wherever they stand.
#ifndef ORVFMD_SIMOPTIONS_H
#define ORVFMD_SIMOPTIONS_H

#include <stdint.h>
#include <string>

// What the FMD test cycles read.
enum SimFMDOutcome {
    SIM_FMD_DRY,
    SIM_FMD_FLOODED,
    SIM_FMD_PARTIAL,
    SIM_FMD_NOISY,
    SIM_FMD_LOST_CONTACT,
};

struct SimConfig {
    std::string portsDir;
    int com;
    std::string logPath;

    int32_t serial;
    int16_t fv;
    int16_t mv;
    uint32_t flags;       // STATUS flag word at start
    bool calibrationWorks; // mode 4 clears the not-calibrated flag
    bool strictFactory;    // ignore commands until factory test mode is ended

    SimFMDOutcome fmdOutcome;
    int cycles;            // cycles of one FMD test, 1 to 3
    int systestCode;       // result code of SYSTEMTEST_RESULTS
    int signal;            // signal level in percent while in contact

    // Timing, milliseconds.
    int statusMs;
    int gapMs;
    int replyMs;
    int cycleMs;
    int systestMs;
    int monitorMs;
    int calibStatus;       // STATUS frames until a calibration is done
    long baud;             // 0: frames are written whole at once

    // Faults.
    double silenceAfter;   // seconds after the port was first opened; < 0 off
    int badCrcEvery;
    int badLengthEvery;
    int unknownEvery;
    int dropReplies;
    bool mismatch;

    // Random faults, each decided by a generator seeded with faultSeed, so
    // that a run can be replayed. Chances are 0 to 1: per frame sent (CRC,
    // length), per STATUS (unknown code, silences), per command that expects
    // a reply (dropped).
    unsigned faultSeed;
    double faultCrc;
    double faultLength;
    double faultUnknown;
    double faultDrop;
    double faultSilence6;
    double faultSilence13;
};

// Parses argv into cfg. Returns 0 to run, 1 when help was printed (exit 0),
// 2 on a bad command line (message in error).
int SIMOPT_Parse(int argc, char **argv, SimConfig *cfg, std::string *error);
// The usage text with every option and scenario.
std::string SIMOPT_Usage();

#endif
