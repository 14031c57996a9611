// The stored system test: the result of the last signal, noise and ringdown
// check on the test pot, kept in one record and stored whole in
// SystemTestResults.dat in the per-user folder, and the rule that says
// whether a valid system test is in force for the connected unit.
//
// Owns the record (never null) and the last computed status. Main thread
// only; a worker that reads the record (the certificate job) takes a copy
// with SYSTEMTEST_GetResultsCopy on the main thread first.
//
// File layout (760 bytes, little-endian, version 2), offsets in decimal:
//     0 int32  size (760)            4 int32  version (2)
//     8 int32  result                12 int32 failure reason (0 when passed)
//    16 uint32 test time (0 = never) 20 int32 unit serial number
//    24 int32  pot diameter, mm      28 int16 gain, dB
//    30 int16  results value A       32 int32 results value B
//    36 int16  signal, %             38 int16 noise, %
//    40 int32  ringdown, ns          44 uint32 unit version (FV << 16 | MV)
//    48 68 bytes reserved, zero      116 int32 A-scan range, mm
//   120 640 bytes A-scan samples
#ifndef ORVFMD_SYSTEMTEST_H
#define ORVFMD_SYSTEMTEST_H

#include <stddef.h>
#include <stdint.h>

#include "link/RxMessageHandler.h"

enum SystemTestResult {
    SYSTEMTEST_RESULT__NOT_RUN = 0,
    SYSTEMTEST_RESULT__PASSED = 1,
    SYSTEMTEST_RESULT__FAILED = 2
};

enum SystemTestFailureReason {
    SYSTEMTEST_FAIL__NONE = 0,
    SYSTEMTEST_FAIL__TIMEOUT = 1,
    SYSTEMTEST_FAIL__NOISE = 2,
    SYSTEMTEST_FAIL__NO_SIGNAL = 3,
    SYSTEMTEST_FAIL__LOST_CONTACT = 4,
    SYSTEMTEST_FAIL__MISSING_RESULTS = 5,
    SYSTEMTEST_FAIL__GAIN_LOW = 6,
    SYSTEMTEST_FAIL__GAIN_HIGH = 7,
    SYSTEMTEST_FAIL__RINGDOWN = 8,
    SYSTEMTEST_FAIL__SIGNAL_LOW = 9,
    SYSTEMTEST_FAIL__UNKNOWN = 10
};

// Result codes of the unit's system test results message; any other code
// (6 included) counts as a noise failure.
enum SubseaSystemTestCode {
    SUBSEA_SYSTEMTEST__PASSED = 3,
    SUBSEA_SYSTEMTEST__NO_SIGNAL = 4,
    SUBSEA_SYSTEMTEST__LOST_CONTACT = 5,
    SUBSEA_SYSTEMTEST__RINGDOWN = 7,
    SUBSEA_SYSTEMTEST__SIGNAL_LOW = 8
};

// The module's last computed validity.
enum SystemTestStatus {
    SYSTEMTEST_STATUS__NONE = 0,    // never done, or not for this unit
    SYSTEMTEST_STATUS__EXPIRED = 1, // passed 24 hours or more ago
    SYSTEMTEST_STATUS__FAILED = 2,
    SYSTEMTEST_STATUS__VALID = 3
};

#define SYSTEM_TEST_RECORD_SIZE 760
#define SYSTEM_TEST_RECORD_VERSION 2
#define SYSTEM_TEST_VALID_SECONDS 86400
#define SYSTEM_TEST_ASCAN_SAMPLES 640

#pragma pack(push, 1)
struct SystemTestRecord {
    int32_t iSize;          // 0: 760
    int32_t iVersion;       // 4: 2
    int32_t iResult;        // 8: SystemTestResult
    int32_t iFailureReason; // 12: SystemTestFailureReason
    uint32_t uiTestTime;    // 16: the platform's time value; 0 = never done
    int32_t iSerialNumber;  // 20
    int32_t iPotDiameter;   // 24: mm
    int16_t iGain;          // 28: dB
    int16_t iValueA;        // 30: stored, not shown
    int32_t iValueB;        // 32: stored, not shown
    int16_t iSignal;        // 36: percent
    int16_t iNoise;         // 38: percent
    int32_t iRingdown;      // 40: ns
    uint32_t uiUnitVersion; // 44: FV << 16 | MV of the kept STATUS
    uint8_t aucReserved[68];      // 48: zero
    int32_t iAScanRange;          // 116: mm
    uint8_t aucAScan[SYSTEM_TEST_ASCAN_SAMPLES]; // 120
};
#pragma pack(pop)

static_assert(sizeof(SystemTestRecord) == SYSTEM_TEST_RECORD_SIZE, "SystemTestRecord is 760 bytes");
static_assert(offsetof(SystemTestRecord, uiTestTime) == 16, "test time at 16");
static_assert(offsetof(SystemTestRecord, iGain) == 28, "gain at 28");
static_assert(offsetof(SystemTestRecord, iSignal) == 36, "signal at 36");
static_assert(offsetof(SystemTestRecord, uiUnitVersion) == 44, "unit version at 44");
static_assert(offsetof(SystemTestRecord, aucReserved) == 48, "reserved at 48");
static_assert(offsetof(SystemTestRecord, iAScanRange) == 116, "A-scan range at 116");
static_assert(offsetof(SystemTestRecord, aucAScan) == 120, "A-scan at 120");

// Clears the record, then reads SystemTestResults.dat over it. Returns 0,
// 4 (wrong size or version), 22 (short file) or 24 (no file).
int SYSTEMTEST_LoadTestResults(void);

// Zeroes the record (size 760, version 2, not run) and the status. Returns 0.
int SYSTEMTEST_ClearSystemTestResults(void);

// The module's record; valid for the whole run.
SystemTestRecord *SYSTEMTEST_GetResults(void);

// A copy of the record, for a reader on another thread (taken on the main thread).
void SYSTEMTEST_GetResultsCopy(SystemTestRecord *out);

// Records the unit's results, stamps the time and saves. Returns the save's
// status: 0, 23 (write failed) or 24 (open failed); 3 for a null message.
int SYSTEMTEST_AddSysTestResults(const SystemTestResultsMessage *message);

// Records a failure with the given reason, stamps the time and saves.
int SYSTEMTEST_FailTest(int failureReason);

// Recomputes the status for the given unit serial number and returns it.
int SYSTEMTEST_UpdateSystemTestStatus(long serialNumber);

int SYSTEMTEST_GetSystemTestStatus(void);

// out: the record's test time (0 when never done). Returns 0, 3 for a null pointer.
int SYSTEMTEST_GetSystemTestTime(uint32_t *testTime);

// The record as stored in the file, and back. Decoding does not judge the
// size and version fields; the loader does.
void SYSTEMTEST_EncodeRecord(const SystemTestRecord *record, uint8_t bytes[SYSTEM_TEST_RECORD_SIZE]);
void SYSTEMTEST_DecodeRecord(const uint8_t bytes[SYSTEM_TEST_RECORD_SIZE], SystemTestRecord *record);

// Clock used for stamping and for the 24-hour rule; null restores time().
// Lets tests put a stored result exactly 86399 or 86400 seconds in the past.
typedef int64_t (*SystemTestClock)(void);
void SYSTEMTEST_SetClock(SystemTestClock clock);

#endif
