// Decoding of received unit frames into the five fixed-size records.
//
// The records below are packed and little-endian: they are copied whole into
// queues, into the application's status record, into test records and into
// survey files, so their byte layout is fixed and checked here. Each record is
// zero-filled and then filled field by field from the frame through the
// SERBUFIF cursor. Fields of packed records are never bound to references or
// pointers; copy a field to a local to work on it.
//
// Runs on the receive-handler thread only; the last STATUS decoded is kept
// there and copied into each cycle result.
#ifndef ORVFMD_RXMESSAGEHANDLER_H
#define ORVFMD_RXMESSAGEHANDLER_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

// The gauge type of this system; frames of any other type are not decoded.
#define RXMSGHANDLER_FMD_GAUGE_TYPE 11

#define FMD_ASCAN_SAMPLES 640
#define PARAMS_FMD_WORDS 18
#define PARAMS_FMD_SETTABLE_WORDS 12

// Flag numbers of StatusMessage.aucStatusFlags: flag k is bit k of the
// little-endian 40-bit field. Flags 3..5 and 9..15 are carried only; 17..39
// are always 0.
enum StatusFlags {
    STATUS_FLAG__BIT0 = 0,
    STATUS_FLAG__PROBE_CONNECTED = 1,
    STATUS_FLAG__PROBE_CONTACT = 2,
    STATUS_FLAG__BIT6 = 6,
    STATUS_FLAG__BUSY = 7,
    STATUS_FLAG__PPS_NOT_CALIBRATED = 8,
    STATUS_FLAG__EXTENDED_RANGE = 16
};
#define STATUS_FLAGS_BYTES 5
#define STATUS_FLAGS_FROM_FRAME 17 // frame flag bits 0..16 are kept

// Bits of FMDCycleResult.uiCycleStatus.
enum CycleStatus {
    CYCLE_STATUS__INCH = 0x001,         // display units were inches at reception
    CYCLE_STATUS__EVALUATED = 0x002,    // the cycle produced a result
    CYCLE_STATUS__FLOODED = 0x004,
    CYCLE_STATUS__BIT3 = 0x008,         // carried, not interpreted
    CYCLE_STATUS__LOST_CONTACT = 0x010,
    CYCLE_STATUS__FINAL = 0x020,        // final cycle of the test
    CYCLE_STATUS__NOISY = 0x040,
    CYCLE_STATUS__DECIDING = 0x100      // set by the FMD test module, never here
};

// Bit of SystemTestStatusMessage.iStatusBits set while the probe is in contact.
#define SYSTEMTEST_STATUS_BIT__PROBE_CONTACT 0x4

#pragma pack(push, 1)

// The unit's periodic STATUS (frame 0x0301, 87 bytes). Values named by their
// record offset belong to the unit and are carried and shown only.
struct StatusMessage {
    int32_t iSize;            // 0: 72
    int32_t iGaugeType;       // 4: 11
    uint16_t uiFV;            // 8: FV version word
    uint16_t uiMV;            // 10: MV version word
    int32_t iSerialNumber;    // 12: unit serial number
    int32_t iValue16;         // 16
    int16_t iValue20;         // 20
    int16_t iValue22;         // 22
    int16_t iLevelIndex;      // 24: 0..4 (shown as 100..500)
    int32_t iFMDModeSettingA; // 26
    uint8_t ucTxMode;         // 30: 1 burst, else single
    int32_t iValue31;         // 31
    int32_t iValue35;         // 35
    int16_t iValue39;         // 39 (shown / 1000)
    int16_t iValue41;         // 41 (shown / 1000)
    int16_t iValue43;         // 43 (shown / 1000)
    int16_t iValue45;         // 45
    int16_t iValue47;         // 47
    int16_t iValue49;         // 49: low half of a 32-bit unit value
    int16_t iValue51;         // 51: low half of a 32-bit unit value
    int16_t iValue53;         // 53
    int16_t iValue55;         // 55
    int16_t iValue57;         // 57
    uint8_t aucStatusFlags[STATUS_FLAGS_BYTES]; // 59: StatusFlags
    int32_t iValue64;         // 64
    int32_t iValue68;         // 68
};

// One FMD test cycle (frame 0x0302, 839 bytes).
struct FMDCycleResult {
    int32_t iSize;             // 0: 681
    int32_t iFloodedPosition;  // 4: mm
    int32_t iMemberSize;       // 8: mm
    int32_t iValue12;          // 12
    int16_t iLevelIndex;       // 16: from the last STATUS
    int32_t iFMDModeSettingA;  // 18: from the last STATUS
    uint8_t ucTxMode;          // 22: from the last STATUS
    int16_t iValue23;          // 23
    int16_t iCycleNumber;      // 25: the gain mode, 0..2 when valid
    int16_t iGain;             // 27: dB
    int16_t iValue29;          // 29
    int16_t iValue31;          // 31
    int32_t iValue33;          // 33
    uint8_t aucAScan[FMD_ASCAN_SAMPLES]; // 37
    uint32_t uiCycleStatus;    // 677: CycleStatus bits
};

// Broken-down local time, nine int32 in the order of struct tm.
struct PackedTimeFields {
    int32_t iSec;
    int32_t iMin;
    int32_t iHour;
    int32_t iMDay;
    int32_t iMon;   // 0..11
    int32_t iYear;  // years since 1900
    int32_t iWDay;
    int32_t iYDay;
    int32_t iIsDst;
};

// The unit's system test result (frame 0x0303, 702 bytes).
struct SystemTestResultsMessage {
    int32_t iSize;                // 0: 740
    int32_t iTime;                // 4: time of decoding (platform time, 32-bit)
    PackedTimeFields sLocalTime;  // 8: the same, local
    int32_t iSerialNumber;        // 44
    int32_t iResultCode;          // 48: unit result code, signed byte widened
    int32_t iValue52;             // 52
    int32_t iPotDiameter;         // 56: mm
    int16_t iGain;                // 60: dB
    int16_t iValueA;              // 62
    int32_t iValueB;              // 64
    int16_t iSignal;              // 68: percent
    int16_t iNoise;               // 70: percent
    int32_t iRingdown;            // 72: ns
    int32_t aiValues[5];          // 76
    int32_t iAScanRange;          // 96: mm
    uint8_t aucAScan[FMD_ASCAN_SAMPLES]; // 100
};

// The unit's system test status (frame 0x0305, 28 bytes).
struct SystemTestStatusMessage {
    int32_t iLength;          // 0: the frame's length, 28
    uint8_t aucZero[40];      // 4
    int32_t iValue44;         // 44
    int16_t iValue48;         // 48
    int16_t iValue50;         // 50
    int16_t iValue52;         // 52: signed byte widened
    int32_t iValue54;         // 54
    int16_t iSignalLevel;     // 58
    int32_t iStatusBits;      // 60: SYSTEMTEST_STATUS_BIT__PROBE_CONTACT
};

// The unit's FMD test parameters (frame 0x0306, 45 bytes); words 0..11 are
// settable, 12..17 read-only.
struct ParamsFMDRecord {
    int16_t aiWords[PARAMS_FMD_WORDS];
};

#pragma pack(pop)

static_assert(sizeof(StatusMessage) == 72, "StatusMessage size");
static_assert(offsetof(StatusMessage, uiFV) == 8, "StatusMessage FV");
static_assert(offsetof(StatusMessage, iSerialNumber) == 12, "StatusMessage serial");
static_assert(offsetof(StatusMessage, iLevelIndex) == 24, "StatusMessage level");
static_assert(offsetof(StatusMessage, iFMDModeSettingA) == 26, "StatusMessage setting A");
static_assert(offsetof(StatusMessage, ucTxMode) == 30, "StatusMessage tx mode");
static_assert(offsetof(StatusMessage, iValue39) == 39, "StatusMessage 39");
static_assert(offsetof(StatusMessage, iValue57) == 57, "StatusMessage 57");
static_assert(offsetof(StatusMessage, aucStatusFlags) == 59, "StatusMessage flags");
static_assert(offsetof(StatusMessage, iValue68) == 68, "StatusMessage 68");

static_assert(sizeof(FMDCycleResult) == 681, "FMDCycleResult size");
static_assert(offsetof(FMDCycleResult, iFloodedPosition) == 4, "FMDCycleResult flooded");
static_assert(offsetof(FMDCycleResult, iLevelIndex) == 16, "FMDCycleResult level");
static_assert(offsetof(FMDCycleResult, ucTxMode) == 22, "FMDCycleResult tx mode");
static_assert(offsetof(FMDCycleResult, iCycleNumber) == 25, "FMDCycleResult cycle");
static_assert(offsetof(FMDCycleResult, iGain) == 27, "FMDCycleResult gain");
static_assert(offsetof(FMDCycleResult, aucAScan) == 37, "FMDCycleResult A-scan");
static_assert(offsetof(FMDCycleResult, uiCycleStatus) == 677, "FMDCycleResult status");

static_assert(sizeof(PackedTimeFields) == 36, "PackedTimeFields size");
static_assert(sizeof(SystemTestResultsMessage) == 740, "SystemTestResultsMessage size");
static_assert(offsetof(SystemTestResultsMessage, sLocalTime) == 8, "results time");
static_assert(offsetof(SystemTestResultsMessage, iSerialNumber) == 44, "results serial");
static_assert(offsetof(SystemTestResultsMessage, iResultCode) == 48, "results code");
static_assert(offsetof(SystemTestResultsMessage, iGain) == 60, "results gain");
static_assert(offsetof(SystemTestResultsMessage, iSignal) == 68, "results signal");
static_assert(offsetof(SystemTestResultsMessage, iRingdown) == 72, "results ringdown");
static_assert(offsetof(SystemTestResultsMessage, aiValues) == 76, "results values");
static_assert(offsetof(SystemTestResultsMessage, iAScanRange) == 96, "results range");
static_assert(offsetof(SystemTestResultsMessage, aucAScan) == 100, "results A-scan");

static_assert(sizeof(SystemTestStatusMessage) == 64, "SystemTestStatusMessage size");
static_assert(offsetof(SystemTestStatusMessage, iValue44) == 44, "status 44");
static_assert(offsetof(SystemTestStatusMessage, iSignalLevel) == 58, "status signal");
static_assert(offsetof(SystemTestStatusMessage, iStatusBits) == 60, "status bits");

static_assert(sizeof(ParamsFMDRecord) == 36, "ParamsFMDRecord size");

// Whether StatusFlags flag k (0..39) is set in a STATUS record.
static inline int RXMSGHANDLER_GetStatusFlag(const StatusMessage *status, int flag)
{
    if (!status || flag < 0 || flag >= 8 * STATUS_FLAGS_BYTES)
        return 0;
    return (status->aucStatusFlags[flag / 8] >> (flag % 8)) & 1;
}

struct RxQueueItem;

// Decodes one frame whose CRC has passed and writes the record to its
// received-message queue. Frames of code 0x0304, unknown codes and frames
// whose length is not the one fixed for their code are dropped. Does not
// free the frame.
void RXMSGHANDLER_ProcessRxMessage(const RxQueueItem *item);

// The decoders behind RXMSGHANDLER_ProcessRxMessage, for a frame of known
// length: each zero-fills its record and returns 0, or 4 (FMD_ERR__DATA)
// when the frame's length is not the command's (record left zero).
// RXMSGHANDLER_DecodeResults takes the last STATUS record and the display
// units (0 mm, else inches) as the values to copy in.
int RXMSGHANDLER_DecodeStatus(const uint8_t *frame, uint16_t length, StatusMessage *out);
int RXMSGHANDLER_DecodeResults(const uint8_t *frame, uint16_t length, const StatusMessage *lastStatus,
                               int displayUnits, FMDCycleResult *out);
int RXMSGHANDLER_DecodeSystemTestResults(const uint8_t *frame, uint16_t length,
                                         SystemTestResultsMessage *out);
int RXMSGHANDLER_DecodeSystemTestStatus(const uint8_t *frame, uint16_t length,
                                        SystemTestStatusMessage *out);
int RXMSGHANDLER_DecodeParamsFMD(const uint8_t *frame, uint16_t length, ParamsFMDRecord *out);

// Local time of a time value, safe on any thread (the decoder and the
// encoders take it on different threads).
void RXMSGHANDLER_LocalTime(time_t when, struct tm *out);

// The last STATUS decoded (zero until the first), for tests.
void RXMSGHANDLER_GetLastStatus(StatusMessage *out);
void RXMSGHANDLER_ResetLastStatus(void);

#endif
