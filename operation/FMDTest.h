// The current FMD test: one record that the state machine begins when a test
// starts and fills with the cycles the unit reports. As each cycle arrives
// the result is decided (Dry, Flooded, Partially Flooded, Aborted), the
// deciding cycle is marked and the largest flooded position kept. A complete,
// unlogged test can be overridden as Flooded by the operator.
//
// The record is also what a survey stores for each test and what the survey
// file holds, byte for byte, so its layout is a file format (below; offsets
// in decimal, little-endian). Main thread only; surveys keep copies.
//
//      0 int32  size (2839)          4 int32  version (11)
//      8 uint32 test time           12 9 x int32 local time (sec .. isdst)
//     48 int32  result              52 uint32 flooded position, mm
//     56 uint32 member size, mm     60 char[255] notes
//    315 char[64] ID               379 char[64] position
//    443 char[255] override reason 698 char[64] location
//    762 int32  surface condition  766 uint16 surface preparation bits
//    768 int32  clock position     772 int32  member type
//    776 3 x 681 cycles (slot = cycle number)
//   2819 int32  cycles received   2823 uint32 system test time
//   2827 double wall thickness    2835 uint32 flags
#ifndef ORVFMD_FMDTEST_H
#define ORVFMD_FMDTEST_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "link/RxMessageHandler.h"

enum FMDTestResult {
    FMD_RESULT__NOT_RUN = 0,
    FMD_RESULT__TESTING = 1,
    FMD_RESULT__DRY = 2,
    FMD_RESULT__FLOODED = 3,
    FMD_RESULT__PARTIALLY_FLOODED = 4,
    FMD_RESULT__FLOODED_OVERRIDDEN = 5,
    FMD_RESULT__ABORTED = 6,
    FMD_RESULT__OBSTRUCTED = 7, // set only when a test point is logged as obstructed
    FMD_RESULT__COUNT = 8
};

enum FMDTestFlags {
    FMD_TEST_FLAG__INCH = 0x01,           // display unit was inch at creation
    FMD_TEST_FLAG__CYCLE_BIT3 = 0x02,     // OR of the stored cycles' CYCLE_STATUS__BIT3
    FMD_TEST_FLAG__LOST_CONTACT = 0x04,   // OR of the stored cycles' CYCLE_STATUS__LOST_CONTACT
    FMD_TEST_FLAG__COMPLETE = 0x08,       // a final cycle, or the cycle in slot 2
    FMD_TEST_FLAG__LOGGED = 0x10,         // logged into the survey
    FMD_TEST_FLAG__VIEWING_LOGGED = 0x20, // a copy taken from the survey for display
    FMD_TEST_FLAG__CYCLE_REPEATED = 0x40, // a cycle 0 restarted the test
    FMD_TEST_FLAG__USER_INSERTED = 0x80   // a blank test point inserted by the operator
};

#define FMD_TEST_RECORD_SIZE 2839
#define FMD_TEST_RECORD_VERSION 11
#define FMD_TEST_CYCLES 3
#define FMD_TEST_NOTES_LEN 255
#define FMD_TEST_ID_LEN 64
#define FMD_TEST_POSITION_LEN 64
#define FMD_TEST_OVERRIDE_REASON_LEN 255
#define FMD_TEST_LOCATION_LEN 64
#define FMD_CYCLE_RESULT_SIZE 681

#pragma pack(push, 1)
struct FMDTestRecord {
    int32_t iSize;                 // 0: 2839, the record's validity marker
    int32_t iVersion;              // 4: 11
    uint32_t uiTestTime;           // 8: the platform's time value at creation
    PackedTimeFields sLocalTime;   // 12: the test time as local time
    int32_t iResult;               // 48: FMDTestResult
    uint32_t uiFloodedPosition;    // 52: mm, largest while Flooded / Partially Flooded
    uint32_t uiMemberSize;         // 56: mm, from each cycle added
    char acNotes[FMD_TEST_NOTES_LEN];                    // 60
    char acID[FMD_TEST_ID_LEN];                          // 315
    char acPosition[FMD_TEST_POSITION_LEN];              // 379
    char acOverrideReason[FMD_TEST_OVERRIDE_REASON_LEN]; // 443
    char acLocation[FMD_TEST_LOCATION_LEN];              // 698
    int32_t iSurfaceCondition;     // 762: SurfaceCondition
    uint16_t uiSurfacePreparation; // 766: SurfacePreparation bits
    int32_t iClockPosition;        // 768
    int32_t iMemberType;           // 772: MemberType, from the settings at creation
    FMDCycleResult asCycles[FMD_TEST_CYCLES]; // 776: slot = cycle number
    int32_t iCyclesReceived;       // 2819: last stored cycle number + 1
    uint32_t uiSystemTestTime;     // 2823: stored system test time at creation
    double dWallThickness;         // 2827
    uint32_t uiFlags;              // 2835: FMDTestFlags
};
#pragma pack(pop)

static_assert(sizeof(FMDTestRecord) == FMD_TEST_RECORD_SIZE, "FMDTestRecord is 2839 bytes");
static_assert(sizeof(FMDCycleResult) == FMD_CYCLE_RESULT_SIZE, "cycle slot is 681 bytes");
static_assert(offsetof(FMDTestRecord, uiTestTime) == 8, "test time at 8");
static_assert(offsetof(FMDTestRecord, sLocalTime) == 12, "local time at 12");
static_assert(offsetof(FMDTestRecord, iResult) == 48, "result at 48");
static_assert(offsetof(FMDTestRecord, uiFloodedPosition) == 52, "flooded position at 52");
static_assert(offsetof(FMDTestRecord, uiMemberSize) == 56, "member size at 56");
static_assert(offsetof(FMDTestRecord, acNotes) == 60, "notes at 60");
static_assert(offsetof(FMDTestRecord, acID) == 315, "ID at 315");
static_assert(offsetof(FMDTestRecord, acPosition) == 379, "position at 379");
static_assert(offsetof(FMDTestRecord, acOverrideReason) == 443, "override reason at 443");
static_assert(offsetof(FMDTestRecord, acLocation) == 698, "location at 698");
static_assert(offsetof(FMDTestRecord, iSurfaceCondition) == 762, "surface condition at 762");
static_assert(offsetof(FMDTestRecord, uiSurfacePreparation) == 766, "surface preparation at 766");
static_assert(offsetof(FMDTestRecord, iClockPosition) == 768, "clock position at 768");
static_assert(offsetof(FMDTestRecord, iMemberType) == 772, "member type at 772");
static_assert(offsetof(FMDTestRecord, asCycles) == 776, "cycles at 776");
static_assert(offsetof(FMDTestRecord, iCyclesReceived) == 2819, "cycles received at 2819");
static_assert(offsetof(FMDTestRecord, uiSystemTestTime) == 2823, "system test time at 2823");
static_assert(offsetof(FMDTestRecord, dWallThickness) == 2827, "wall thickness at 2827");
static_assert(offsetof(FMDTestRecord, uiFlags) == 2835, "flags at 2835");

// Begins a new current test: cleared, time stamped, size and version set,
// inch flag, member type and system test time from the settings. Returns 0.
// The local time of when, written field by field (never a copy of struct tm).
void FMDTEST_BrokenDownLocalTime(time_t when, PackedTimeFields *out);

int FMDTEST_CreateNewTest(void);

// Sets all 2839 bytes of the current record to zero (size and version included).
void FMDTEST_ClearResults(void);

// The current record; valid for the whole run, never null.
FMDTestRecord *FMDTEST_Get(void);

// Cycles received minus 1, or 0 when none was received.
int FMDTEST_GetLastTestCycleIndex(void);

// Result := Testing.
void FMDTEST_TestStarted(void);

// Stores one cycle in the slot of its cycle number and updates the result.
// Returns 0, 4 (cycle number 3 or more: ignored) or 3 (null cycle).
int FMDTEST_AddResults(const FMDCycleResult *cycle);

// Marks the current test as logged into the survey.
void FMDTEST_SetLoggedInSurvey(void);

// The operator's override of a complete, unlogged test as Flooded, with a
// reason asked for in a dialog. Returns 0 when done, 1 when refused or
// cancelled (also when the test changed while the dialog was open).
int FMDTEST_OverrideAsFlooded(void);

// A number that changes whenever the current record is begun anew or
// cleared, so a caller that waited can tell whether it still holds the
// same test.
uint32_t FMDTEST_GetGeneration(void);

// The record as stored in a survey file, and back, field by field.
// Decoding does not judge the size and version fields; callers do.
void FMDTEST_EncodeRecord(const FMDTestRecord *record, uint8_t bytes[FMD_TEST_RECORD_SIZE]);
void FMDTEST_DecodeRecord(const uint8_t bytes[FMD_TEST_RECORD_SIZE], FMDTestRecord *record);

#endif
