// The four commands to the subsea unit. Each builds its frame in a buffer of
// its own and puts it into the one-entry transmit queue of the connection
// manager without waiting; the serial thread sends it in the gap after the
// next unit frame, and the connection manager tracks the reply and resends.
// Called on the main thread. Every command returns an FMDErrorCode:
// 0 queued; 9 not queued (no connection, or a command still pending);
// 2 no memory for the frame; see each function for more.
#ifndef ORVFMD_SENDTOGAUGE_H
#define ORVFMD_SENDTOGAUGE_H

#include <stdint.h>

struct ParamsFMDRecord;
struct tm;

// Mode byte of SET_MODE_FMD; 1..3 are accepted and sent without gains.
enum FMDModeCommand {
    FMD_MODE__TEST = 0,
    FMD_MODE__PPS_CALIBRATION = 4
};

// Mode byte of SET_MODE_SYSTEMTEST.
enum SystemTestModeCommand {
    SYSTEMTEST_MODE__OFF = 0,
    SYSTEMTEST_MODE__MONITOR = 1, // also the link check of a new connection
    SYSTEMTEST_MODE__RUN = 2
};

// Reply expected: modes 1..3 always, mode 0 when start is not 0, mode 4
// never. Results: 1 the gain lookup for the member diameter failed (mode 0,
// nothing built); 13 mode outside 0..4 (nothing built).
int SENDTOGAUGE_SetModeFMD(int mode, uint8_t start);
// Reply expected when mode is not 0.
int SENDTOGAUGE_SetModeSystemTest(int mode, uint8_t start);
// Sends words 0..11 of the record; no reply is tracked.
int SENDTOGAUGE_SetParamsFMD(const ParamsFMDRecord *params);
// The unit answers with PARAMS_FMD, which is not tracked as a reply.
int SENDTOGAUGE_GetParamsFMD(void);

// Frame builders behind the commands, from the live settings. Each fills the
// whole frame including its CRC. SENDTOGAUGE_BuildSetModeFMD takes the gains
// to send and the local time to stamp; the others need nothing else.
void SENDTOGAUGE_BuildSetModeFMD(uint8_t *frame, int mode, uint8_t start, int16_t gainA, int16_t gainB,
                                 const struct tm *local);
void SENDTOGAUGE_BuildSetModeSystemTest(uint8_t *frame, int mode, uint8_t start);
void SENDTOGAUGE_BuildSetParamsFMD(uint8_t *frame, const ParamsFMDRecord *params);
void SENDTOGAUGE_BuildGetParamsFMD(uint8_t *frame);

#endif
