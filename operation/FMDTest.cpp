/*
 * Holds one static test record and moves it from creation through its incoming cycles to a decided
 * result, and converts such records to and from their stored bytes. A test begins with a zeroed,
 * stamped record; each added cycle is copied into its slot, sets flags and may change the result,
 * which later cycles or the operator's override build on. Beginning or clearing a test reuses the
 * same storage, so a pointer to it stays valid while its contents change, and a generation counter
 * tells one test from the next. The encoder and decoder work on records passed in and leave the
 * current one alone.
 */
#include "operation/FMDTest.h"

#include <string.h>
#include <time.h>

#include "operation/AScanGraphs.h"
#include "operation/AppLog.h"
#include "operation/AppSettings.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/dialogs/OverrideTestResultPanel.h"
#include "platform/utility/Utility.h"
#include "surveys/MyStringUtils.h"

static FMDTestRecord sCurrentTest;
// Raised each time the record is zeroed here. Adding cycles, overriding and logging leave it
// alone, so an equal number means the same test but not unchanged contents.
static uint32_t sGeneration;

void FMDTEST_BrokenDownLocalTime(time_t when, PackedTimeFields *out)
{
    struct tm local;
    RXMSGHANDLER_LocalTime(when, &local);
    // One field at a time: the platform's struct tm has its own layout.
    out->iSec = local.tm_sec;
    out->iMin = local.tm_min;
    out->iHour = local.tm_hour;
    out->iMDay = local.tm_mday;
    // Month and year keep the struct tm counting: January is 0 and the year counts from 1900, so
    // 2024 is stored as 124.
    out->iMon = local.tm_mon;
    out->iYear = local.tm_year;
    out->iWDay = local.tm_wday;
    out->iYDay = local.tm_yday;
    out->iIsDst = local.tm_isdst;
}

// Zeroes the whole record first, so notes, ID, location, cycles and flags of the previous test are
// lost; a caller that needs them must copy them beforehand. The clock is read once, so the raw
// time and the local time describe the same moment.
int FMDTEST_CreateNewTest(void)
{
    memset(&sCurrentTest, 0, sizeof(sCurrentTest));
    sGeneration++;
    time_t now = time(NULL);
    sCurrentTest.uiTestTime = (uint32_t)now;
    FMDTEST_BrokenDownLocalTime(now, &sCurrentTest.sLocalTime);
    sCurrentTest.iSize = FMD_TEST_RECORD_SIZE;
    if (APPSETTINGS_GetUnitsInch() == 1)
        sCurrentTest.uiFlags |= FMD_TEST_FLAG__INCH;
    sCurrentTest.iResult = FMD_RESULT__NOT_RUN;
    sCurrentTest.iMemberType = gAppSettings.iMemberType;
    // A local variable receives the time because the packed field sits at offset 2823, which is
    // not aligned for a uint32_t pointer.
    uint32_t systemTestTime = 0;
    SYSTEMTEST_GetSystemTestTime(&systemTestTime);
    sCurrentTest.uiSystemTestTime = systemTestTime;
    sCurrentTest.iVersion = FMD_TEST_RECORD_VERSION;
    return FMD_ERR__SUCCESS;
}

void FMDTEST_ClearResults(void)
{
    memset(&sCurrentTest, 0, sizeof(sCurrentTest));
    sGeneration++;
}

FMDTestRecord *FMDTEST_Get(void)
{
    return &sCurrentTest;
}

uint32_t FMDTEST_GetGeneration(void)
{
    return sGeneration;
}

// Returns 0 both for no cycle and for cycle 0 alone; iCyclesReceived tells the two apart.
int FMDTEST_GetLastTestCycleIndex(void)
{
    int received = sCurrentTest.iCyclesReceived;
    return received > 0 ? received - 1 : 0;
}

void FMDTEST_TestStarted(void)
{
    sCurrentTest.iResult = FMD_RESULT__TESTING;
}

void FMDTEST_SetLoggedInSurvey(void)
{
    sCurrentTest.uiFlags |= FMD_TEST_FLAG__LOGGED;
}

// The largest flooded position among the cycles added while flooded.
static void FMDTEST_UpdateMaxFloodPosition(const FMDCycleResult *cycle)
{
    uint32_t position = (uint32_t)cycle->iFloodedPosition;
    if (position > sCurrentTest.uiFloodedPosition)
        sCurrentTest.uiFloodedPosition = position;
}

// A horizontal member that reads flooded below four fifths of its size is
// only partially flooded; the cycle being added is the one compared.
static void FMDTEST_CheckPartiallyFlooded(const FMDCycleResult *cycle)
{
    if (sCurrentTest.iResult != FMD_RESULT__FLOODED || sCurrentTest.iMemberType != MEMBER_TYPE__HORIZONTAL)
        return;
    // Widened to 64 bits so that multiplying by 4 cannot overflow, and rounded down. For a member
    // of 500 mm the limit is 400: a position of 399 makes the test partially flooded, 400 leaves
    // it flooded.
    uint64_t limit = (uint64_t)sCurrentTest.uiMemberSize * 4u / 5u;
    // Later cycles do not undo this, because the check above returns once the result is no longer
    // plain Flooded. Cycles at 320 and then 450 mm of 500 end as Partially Flooded with 450 as the
    // largest position.
    if ((uint64_t)(uint32_t)cycle->iFloodedPosition < limit)
        sCurrentTest.iResult = FMD_RESULT__PARTIALLY_FLOODED;
}

// The cycle must not point into the current record, since a restart zeroes that record before the
// cycle is copied.
int FMDTEST_AddResults(const FMDCycleResult *cycle)
{
    if (!cycle)
        return FMD_ERR__NULL_POINTER;
    // The unsigned cast lets one comparison reject negative numbers too: -1 becomes 65535.
    uint16_t c = (uint16_t)cycle->iCycleNumber;
    if (c >= FMD_TEST_CYCLES)
        return FMD_ERR__DATA;

    // Cycle 0 arriving after other cycles means the sequence has started over, so the old cycles
    // and their result are dropped. This also changes the generation, which makes an override
    // dialog open at that moment end without effect.
    if (c == 0 && sCurrentTest.iCyclesReceived > 0) {
        FMDTEST_CreateNewTest();
        ASCANGRAPH_DeleteAllAScanPlots(0);
        // Set after the new test is created, which would otherwise clear the flag again.
        sCurrentTest.uiFlags |= FMD_TEST_FLAG__CYCLE_REPEATED;
        LogPrintf("FMD Test Cycle Repeated from Cycle %u", (unsigned)c + 1u);
    }

    sCurrentTest.asCycles[c] = *cycle;
    FMDCycleResult *stored = &sCurrentTest.asCycles[c];
    // This follows the slot number and is not a tally: if cycle 2 arrives first, the value is 3.
    sCurrentTest.iCyclesReceived = c + 1;
    sCurrentTest.uiMemberSize = (uint32_t)stored->iMemberSize;

    uint32_t status = stored->uiCycleStatus;
    if (status & CYCLE_STATUS__BIT3)
        sCurrentTest.uiFlags |= FMD_TEST_FLAG__CYCLE_BIT3;
    if (status & CYCLE_STATUS__LOST_CONTACT)
        sCurrentTest.uiFlags |= FMD_TEST_FLAG__LOST_CONTACT;
    if ((status & CYCLE_STATUS__FINAL) || c == FMD_TEST_CYCLES - 1)
        sCurrentTest.uiFlags |= FMD_TEST_FLAG__COMPLETE;
    int16_t gainMode = stored->iCycleNumber;
    UTIL_DebugPrintf("FMDTEST_AddResults CycIdx %d, Succ %d, Final %d, Gm %d\r\n", (int)c,
                     (status & CYCLE_STATUS__EVALUATED) ? 1 : 0, (status & CYCLE_STATUS__FINAL) ? 1 : 0, (int)gainMode);

    // Dry is provisional: each further cycle decides afresh while the result is Not Run, Testing
    // or Dry. Dry followed by an evaluated flooded cycle gives Flooded, and Dry followed by a
    // cycle that was not evaluated gives Aborted.
    switch (sCurrentTest.iResult) {
    case FMD_RESULT__NOT_RUN:
    case FMD_RESULT__TESTING:
    case FMD_RESULT__DRY:
        if (status & CYCLE_STATUS__EVALUATED)
            sCurrentTest.iResult = (status & CYCLE_STATUS__FLOODED) ? FMD_RESULT__FLOODED : FMD_RESULT__DRY;
        else
            sCurrentTest.iResult = FMD_RESULT__ABORTED;
        status |= CYCLE_STATUS__DECIDING;
        break;
    case FMD_RESULT__FLOODED:
    // Once flooded, a later dry or unevaluated cycle cannot take the result back; it only loses
    // its deciding mark.
    case FMD_RESULT__PARTIALLY_FLOODED:
        status &= ~(uint32_t)CYCLE_STATUS__DECIDING;
        break;
    // Aborted and overridden results come here and stay as they are, though the cycle still gets
    // the mark.
    default:
        status |= CYCLE_STATUS__DECIDING;
        break;
    }
    // The switch changed only the local copy, so it has to be written back to the slot.
    stored->uiCycleStatus = status;

    // Tested after the switch so that the cycle which has just turned the result to Flooded is
    // counted as well.
    if (sCurrentTest.iResult == FMD_RESULT__FLOODED || sCurrentTest.iResult == FMD_RESULT__PARTIALLY_FLOODED) {
        FMDTEST_UpdateMaxFloodPosition(stored);
        FMDTEST_CheckPartiallyFlooded(stored);
    }
    return FMD_ERR__SUCCESS;
}

// Logged tests and copies viewed from a survey are refused, so an override can only happen before
// logging. Overriding sets no flag, so the same test can be overridden again with another reason.
static int overridable(void)
{
    const uint32_t flags = sCurrentTest.uiFlags;
    return (flags & FMD_TEST_FLAG__COMPLETE) && !(flags & (FMD_TEST_FLAG__LOGGED | FMD_TEST_FLAG__VIEWING_LOGGED));
}

int FMDTEST_OverrideAsFlooded(void)
{
    if (!overridable())
        return FMD_ERR__CANCELLED;
    // Compared after the dialog closes; the flags alone would not reveal that another complete
    // test had taken this one's place.
    const uint32_t generation = sGeneration;
    char reason[OVERRIDE_REASON_BUFFER_SIZE];
    memset(reason, 0, sizeof(reason));
    int answer = OverrideTestResultPanel_LoadPanel(reason);
    if (answer != 0)
        return answer;
    // The dialog processed events while it waited: a disconnect, a new test
    // or logging may have changed the record meanwhile.
    if (sGeneration != generation || !overridable())
        return FMD_ERR__CANCELLED;
    reason[sizeof(reason) - 1] = 0;
    sCurrentTest.iResult = FMD_RESULT__FLOODED_OVERRIDDEN;
    STRING_CopyText(sCurrentTest.acOverrideReason, sizeof(sCurrentTest.acOverrideReason), reason);
    MAINPANEL_ChangeTestResultToFloodedOverridden();
    MAINPANEL_UpdateFromStatus();
    LogPrintf("Result Overridden Flooded : %s", sCurrentTest.acOverrideReason);
    return FMD_ERR__SUCCESS;
}

// Little-endian field codec over the 2839-byte stored form.
namespace {
// Advances a bare pointer with no bounds check, so the caller's buffer must hold the full record.
// Low bytes go first whatever the host's byte order: 2839 is 0x0B17 and is written as 17 0B.
struct ByteWriter {
    uint8_t *p;
    void bytes(const void *src, size_t n) { memcpy(p, src, n); p += n; }
    void u8(uint8_t v) { *p++ = v; }
    void u16(uint16_t v) { u8((uint8_t)v); u8((uint8_t)(v >> 8)); }
    void u32(uint32_t v) { u16((uint16_t)v); u16((uint16_t)(v >> 16)); }
    void i16(int16_t v) { u16((uint16_t)v); }
    void i32(int32_t v) { u32((uint32_t)v); }
    void u64(uint64_t v) { u32((uint32_t)v); u32((uint32_t)(v >> 32)); }
};
struct ByteReader {
    const uint8_t *p;
    void bytes(void *dst, size_t n) { memcpy(dst, p, n); p += n; }
    uint8_t u8() { return *p++; }
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated; one combined expression could swap the bytes. The wider reads
    // do the same.
    uint16_t u16() { uint16_t lo = u8(); return (uint16_t)(lo | (uint16_t)u8() << 8); }
    uint32_t u32() { uint32_t lo = u16(); return lo | (uint32_t)u16() << 16; }
    int16_t i16() { return (int16_t)u16(); }
    int32_t i32() { return (int32_t)u32(); }
    uint64_t u64() { uint64_t lo = u32(); return lo | (uint64_t)u32() << 32; }
};
} // namespace

static void writeTime(ByteWriter &w, const PackedTimeFields &t)
{
    w.i32(t.iSec); w.i32(t.iMin); w.i32(t.iHour); w.i32(t.iMDay); w.i32(t.iMon);
    w.i32(t.iYear); w.i32(t.iWDay); w.i32(t.iYDay); w.i32(t.iIsDst);
}

static void readTime(ByteReader &r, PackedTimeFields *t)
{
    t->iSec = r.i32(); t->iMin = r.i32(); t->iHour = r.i32(); t->iMDay = r.i32(); t->iMon = r.i32();
    t->iYear = r.i32(); t->iWDay = r.i32(); t->iYDay = r.i32(); t->iIsDst = r.i32();
}

// The call order is the file layout, and readCycle must mirror it exactly; one field added,
// dropped or resized shifts everything behind it. The fields before the A-scan take 37 bytes, and
// the status word follows it.
static void writeCycle(ByteWriter &w, const FMDCycleResult &c)
{
    w.i32(c.iSize); w.i32(c.iFloodedPosition); w.i32(c.iMemberSize); w.i32(c.iValue12);
    w.i16(c.iLevelIndex); w.i32(c.iFMDModeSettingA); w.u8(c.ucTxMode); w.i16(c.iValue23);
    w.i16(c.iCycleNumber); w.i16(c.iGain); w.i16(c.iValue29); w.i16(c.iValue31); w.i32(c.iValue33);
    w.bytes(c.aucAScan, sizeof(c.aucAScan));
    w.u32(c.uiCycleStatus);
}

static void readCycle(ByteReader &r, FMDCycleResult *c)
{
    c->iSize = r.i32(); c->iFloodedPosition = r.i32(); c->iMemberSize = r.i32(); c->iValue12 = r.i32();
    c->iLevelIndex = r.i16(); c->iFMDModeSettingA = r.i32(); c->ucTxMode = r.u8(); c->iValue23 = r.i16();
    c->iCycleNumber = r.i16(); c->iGain = r.i16(); c->iValue29 = r.i16(); c->iValue31 = r.i16();
    c->iValue33 = r.i32();
    r.bytes(c->aucAScan, sizeof(c->aucAScan));
    c->uiCycleStatus = r.u32();
}

void FMDTEST_EncodeRecord(const FMDTestRecord *t, uint8_t bytes[FMD_TEST_RECORD_SIZE])
{
    ByteWriter w{bytes};
    w.i32(t->iSize); w.i32(t->iVersion); w.u32(t->uiTestTime);
    writeTime(w, t->sLocalTime);
    w.i32(t->iResult); w.u32(t->uiFloodedPosition); w.u32(t->uiMemberSize);
    w.bytes(t->acNotes, sizeof(t->acNotes));
    w.bytes(t->acID, sizeof(t->acID));
    w.bytes(t->acPosition, sizeof(t->acPosition));
    w.bytes(t->acOverrideReason, sizeof(t->acOverrideReason));
    w.bytes(t->acLocation, sizeof(t->acLocation));
    w.i32(t->iSurfaceCondition); w.u16(t->uiSurfacePreparation); w.i32(t->iClockPosition);
    w.i32(t->iMemberType);
    for (int i = 0; i < FMD_TEST_CYCLES; i++)
        writeCycle(w, t->asCycles[i]);
    w.i32(t->iCyclesReceived); w.u32(t->uiSystemTestTime);
    double wall = t->dWallThickness;
    uint64_t wallBits;
    // Copying the bits of the double into an integer lets it pass through the same little-endian
    // path without breaking aliasing rules.
    memcpy(&wallBits, &wall, sizeof(wallBits));
    w.u64(wallBits);
    w.u32(t->uiFlags);
}

void FMDTEST_DecodeRecord(const uint8_t bytes[FMD_TEST_RECORD_SIZE], FMDTestRecord *t)
{
    ByteReader r{bytes};
    t->iSize = r.i32(); t->iVersion = r.i32(); t->uiTestTime = r.u32();
    readTime(r, &t->sLocalTime);
    t->iResult = r.i32(); t->uiFloodedPosition = r.u32(); t->uiMemberSize = r.u32();
    r.bytes(t->acNotes, sizeof(t->acNotes));
    r.bytes(t->acID, sizeof(t->acID));
    r.bytes(t->acPosition, sizeof(t->acPosition));
    r.bytes(t->acOverrideReason, sizeof(t->acOverrideReason));
    r.bytes(t->acLocation, sizeof(t->acLocation));
    // Text from a file is terminated whatever the file holds.
    t->acNotes[sizeof(t->acNotes) - 1] = 0;
    // This replaces the last byte of each field, so a 64-byte ID keeps at most 63 characters.
    t->acID[sizeof(t->acID) - 1] = 0;
    t->acPosition[sizeof(t->acPosition) - 1] = 0;
    t->acOverrideReason[sizeof(t->acOverrideReason) - 1] = 0;
    t->acLocation[sizeof(t->acLocation) - 1] = 0;
    t->iSurfaceCondition = r.i32(); t->uiSurfacePreparation = r.u16(); t->iClockPosition = r.i32();
    t->iMemberType = r.i32();
    for (int i = 0; i < FMD_TEST_CYCLES; i++)
        readCycle(r, &t->asCycles[i]);
    t->iCyclesReceived = r.i32(); t->uiSystemTestTime = r.u32();
    uint64_t wallBits = r.u64();
    double wall;
    memcpy(&wall, &wallBits, sizeof(wall));
    t->dWallThickness = wall;
    t->uiFlags = r.u32();
}
