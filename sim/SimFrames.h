// The subsea unit's side of the wire: it builds the frames the unit sends
// (STATUS, FMD_RESULTS, SYSTEMTEST_RESULTS, SYSTEMTEST_STATUS, PARAMS_FMD and
// the undecoded 0x0304) and takes apart the four commands it receives.
// Every field is written and read little-endian at its frame offset; nothing
// here shares code with the program's own encoders and decoders, only the CRC.
//
// Frame: 02 55 55, code (16 bits), total length (16 bits), payload, CRC-16
// over all bytes but the last two, low byte first.
#ifndef ORVFMD_SIMFRAMES_H
#define ORVFMD_SIMFRAMES_H

#include <stddef.h>
#include <stdint.h>
#include <vector>

enum SimFrameCode {
    SIM_CODE_SET_MODE_FMD = 0x8301,
    SIM_CODE_SET_MODE_SYSTEMTEST = 0x8304,
    SIM_CODE_SET_PARAMS_FMD = 0x8305,
    SIM_CODE_GET_PARAMS_FMD = 0x8306,
    SIM_CODE_STATUS = 0x0301,
    SIM_CODE_FMD_RESULTS = 0x0302,
    SIM_CODE_SYSTEMTEST_RESULTS = 0x0303,
    SIM_CODE_UNKNOWN_0304 = 0x0304,
    SIM_CODE_SYSTEMTEST_STATUS = 0x0305,
    SIM_CODE_PARAMS_FMD = 0x0306,
};

enum SimFrameLength {
    SIM_LEN_HEADER = 7,
    SIM_LEN_MIN = 10,
    SIM_LEN_MAX = 4096,
    SIM_LEN_SET_MODE_FMD = 58,
    SIM_LEN_SET_MODE_SYSTEMTEST = 44,
    SIM_LEN_SET_PARAMS_FMD = 45,
    SIM_LEN_GET_PARAMS_FMD = 13,
    SIM_LEN_STATUS = 87,
    SIM_LEN_FMD_RESULTS = 839,
    SIM_LEN_SYSTEMTEST_RESULTS = 702,
    SIM_LEN_UNKNOWN_0304 = 20,
    SIM_LEN_SYSTEMTEST_STATUS = 28,
    SIM_LEN_PARAMS_FMD = 45,
    SIM_LEN_MISMATCH = 88,
    SIM_ASCAN_SAMPLES = 640,
    SIM_PARAM_WORDS = 18,
    SIM_PARAM_WORDS_SETTABLE = 12,
};

// STATUS flag bits of the unit.
enum SimStatusFlag {
    SIM_FLAG_PROBE_CONNECTED = 1u << 1,
    SIM_FLAG_PROBE_CONTACT = 1u << 2,
    SIM_FLAG_BUSY = 1u << 7,
    SIM_FLAG_PPS_NOT_CALIBRATED = 1u << 8,
    SIM_FLAG_EXTENDED_RANGE = 1u << 16,
};

// Flag word of an FMD_RESULTS cycle.
enum SimCycleFlag {
    SIM_CYCLE_EVALUATED = 1u << 0,
    SIM_CYCLE_FLOODED = 1u << 1,
    SIM_CYCLE_BIT2 = 1u << 2,
    SIM_CYCLE_LOST_CONTACT = 1u << 3,
    SIM_CYCLE_FINAL = 1u << 4,
    SIM_CYCLE_NOISY = 1u << 5,
};

// Status bit of SYSTEMTEST_STATUS while the probe is in contact.
#define SIM_SYSTEST_BIT_CONTACT 0x4u

typedef std::vector<uint8_t> SimFrame;

struct SimStatusFields {
    int16_t fv;
    int16_t mv;
    int32_t serial;
    uint32_t flags;
    int16_t levelIndex;
    uint8_t transmitMode;
    int32_t settingA;
    uint32_t uptimeMs; // a value that changes from frame to frame
};

struct SimCycleFields {
    int32_t floodedPosition;
    int32_t memberSize;
    uint16_t flags; // SimCycleFlag
    int16_t cycleNumber;
    int16_t gain;
    int16_t signal;
    int16_t noise;
    int32_t elapsedMs;
    uint8_t ascan[SIM_ASCAN_SAMPLES];
};

struct SimSysTestStatusFields {
    int32_t elapsedMs;
    int16_t mode;
    int16_t gain;
    int8_t code;
    int32_t potDiameter;
    int16_t signal;
    uint32_t bits;
};

struct SimSysTestResultsFields {
    int32_t serial;
    int8_t resultCode;
    int32_t potDiameter;
    int16_t gain;
    int16_t valueA;
    int32_t valueB;
    int16_t signal;
    int16_t noise;
    int32_t ringdownNs;
    int32_t ascanRange;
    uint8_t ascan[SIM_ASCAN_SAMPLES];
};

// Decoded commands. Reserved counts the payload bytes that should be zero and
// are not.
struct SimModeFMDCommand {
    uint8_t start;
    uint8_t mode;
    int32_t diameter;
    int16_t gainA;
    int16_t levelIndex;
    uint8_t transmitMode;
    int32_t settingA;
    int16_t settingB;
    int32_t soundVelocity;
    int32_t gainB;
    int32_t settingC;
    uint8_t hour, minute, second, year, month, day;
    int reserved;
};

struct SimModeSysTestCommand {
    uint8_t start;
    uint8_t mode;
    int32_t potPlus20;
    int16_t gain;
    int16_t levelIndex;
    uint8_t transmitMode;
    int32_t settingA;
    int32_t soundVelocity;
    int16_t stA;
    int16_t stB;
    int32_t stC;
    int reserved;
};

struct SimParamsCommand {
    int16_t words[SIM_PARAM_WORDS_SETTABLE];
    int reserved;
};

void SIMFRAME_Put16(uint8_t *frame, size_t offset, uint16_t value);
void SIMFRAME_Put32(uint8_t *frame, size_t offset, uint32_t value);
uint16_t SIMFRAME_Get16(const uint8_t *frame, size_t offset);
uint32_t SIMFRAME_Get32(const uint8_t *frame, size_t offset);

// A zeroed frame of the given code and total length with its header filled.
SimFrame SIMFRAME_Begin(uint16_t code, uint16_t length);
// Stores the CRC of all bytes but the last two in the last two.
void SIMFRAME_Seal(SimFrame &frame);
// True when the CRC over the whole frame, CRC included, is 0.
bool SIMFRAME_CrcOk(const uint8_t *frame, size_t length);
// The fixed total length of a code, 0 for codes without one.
uint16_t SIMFRAME_FixedLength(uint16_t code);
// The wire name of a code ("SET_MODE_FMD", ...; "UNKNOWN" otherwise).
const char *SIMFRAME_Name(uint16_t code);

SimFrame SIMFRAME_BuildStatus(const SimStatusFields &f);
SimFrame SIMFRAME_BuildFMDResults(const SimCycleFields &f);
SimFrame SIMFRAME_BuildSysTestStatus(const SimSysTestStatusFields &f);
SimFrame SIMFRAME_BuildSysTestResults(const SimSysTestResultsFields &f);
SimFrame SIMFRAME_BuildParams(const int16_t words[SIM_PARAM_WORDS]);
SimFrame SIMFRAME_BuildUnknown0304(uint32_t counter);
// What a frame looks like through a mismatched RS-232/RS-485 interface:
// the seven-byte mismatch pattern and the rest of the frame garbled, 88 bytes.
SimFrame SIMFRAME_Mismatched(const SimFrame &frame);
// The same frame re-sealed with one byte more or less (length field adjusted,
// CRC valid): a frame whose length is not the one fixed for its code.
SimFrame SIMFRAME_Resized(const SimFrame &frame, int delta);

// Decoders: false when the length is not the fixed one.
bool SIMFRAME_DecodeSetModeFMD(const uint8_t *frame, size_t length, SimModeFMDCommand *out);
bool SIMFRAME_DecodeSetModeSysTest(const uint8_t *frame, size_t length, SimModeSysTestCommand *out);
bool SIMFRAME_DecodeSetParams(const uint8_t *frame, size_t length, SimParamsCommand *out);
bool SIMFRAME_DecodeGetParams(const uint8_t *frame, size_t length, int *reserved);

#endif
