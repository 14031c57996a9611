/*
 * Keeps the latest system test in one in-memory record, mirrors it to a 760-byte file and decides
 * whether it still counts for a given unit. A results message or a locally raised failure fills
 * sRecord, sets sStatus, stamps the time and saves through the encoder and an atomic file write.
 * Loading clears the record, decodes the file into a scratch copy and adopts it if size and
 * version match. It leaves the status at NONE, so SYSTEMTEST_UpdateSystemTestStatus must run
 * before the status reflects a loaded record.
 */
#include "operation/SystemTest.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "platform/utility/Utility.h"

#define SYSTEMTEST_FILE_NAME "SystemTestResults.dat"

static SystemTestRecord sRecord;
// Set directly when a result or failure is recorded, otherwise recomputed by
// SYSTEMTEST_UpdateSystemTestStatus. It does not age by itself: VALID stays VALID past the 24
// hours until the next update.
static int sStatus;
static SystemTestClock sClock;

// Stamping and the age check both read this clock, so a substituted clock governs both ends of the
// interval. Values are in seconds.
static int64_t now(void)
{
    return sClock ? sClock() : (int64_t)time(NULL);
}

void SYSTEMTEST_SetClock(SystemTestClock clock)
{
    sClock = clock;
}

int SYSTEMTEST_ClearSystemTestResults(void)
{
    // Zeroing also clears the reserved bytes and the test time, and a time of 0 is what the
    // validity check reads as never done.
    memset(&sRecord, 0, sizeof(sRecord));
    sRecord.iSize = SYSTEM_TEST_RECORD_SIZE;
    sRecord.iVersion = SYSTEM_TEST_RECORD_VERSION;
    sRecord.iResult = SYSTEMTEST_RESULT__NOT_RUN;
    sRecord.iFailureReason = SYSTEMTEST_FAIL__NONE;
    sStatus = SYSTEMTEST_STATUS__NONE;
    return FMD_ERR__SUCCESS;
}

// This is the live record, not a snapshot: a later load, clear or result changes what the caller
// sees through the pointer.
SystemTestRecord *SYSTEMTEST_GetResults(void)
{
    return &sRecord;
}

void SYSTEMTEST_GetResultsCopy(SystemTestRecord *out)
{
    if (out)
        *out = sRecord;
}

int SYSTEMTEST_GetSystemTestStatus(void)
{
    return sStatus;
}

int SYSTEMTEST_GetSystemTestTime(uint32_t *testTime)
{
    if (!testTime)
        return FMD_ERR__NULL_POINTER;
    *testTime = sRecord.uiTestTime;
    return FMD_ERR__SUCCESS;
}

// Gives 0 on success; the load and the save both treat any other value as a failed open.
static int filePath(char *out, size_t size)
{
    return APPSETTINGS_MakeAppDataFilePath(SYSTEMTEST_FILE_NAME, out, size);
}

static int LoadSystemTestResults(void)
{
    char path[APPSETTINGS_PATH_SIZE];
    FILE *file = filePath(path, sizeof(path)) == 0 ? UTIL_FileOpen(path, "rb") : NULL;
    if (!file) {
        LogPrintf("LoadSystemTestResults :: fopen");
        return FMD_ERR__FILE_OPEN;
    }
    uint8_t bytes[SYSTEM_TEST_RECORD_SIZE];
    size_t got = fread(bytes, 1, sizeof(bytes), file);
    fclose(file);
    // A short file is refused before decoding, so the decoder never reads bytes that fread did not
    // fill.
    if (got != sizeof(bytes)) {
        LogPrintf("LoadSystemTestResults :: fread");
        return FMD_ERR__FILE_READ;
    }
    // Decoding into a scratch record keeps sRecord untouched until the size and version have been
    // checked. A file with version 1, for example, returns FMD_ERR__DATA and changes nothing.
    SystemTestRecord scratch;
    SYSTEMTEST_DecodeRecord(bytes, &scratch);
    if (scratch.iSize != SYSTEM_TEST_RECORD_SIZE || scratch.iVersion != SYSTEM_TEST_RECORD_VERSION) {
        LogPrintf("LoadSystemTestResults :: Data Error : Ver=%d(%d0, Size=%d(%d)", (int)scratch.iVersion,
                  SYSTEM_TEST_RECORD_VERSION, (int)scratch.iSize, SYSTEM_TEST_RECORD_SIZE);
        return FMD_ERR__DATA;
    }
    sRecord = scratch;
    return FMD_ERR__SUCCESS;
}

// Written to a temporary file beside the old one and renamed over it, so a
// crash or a full disk never leaves a damaged file.
static int SaveSystemTestResults(void)
{
    char path[APPSETTINGS_PATH_SIZE];
    int handle = 0;
    if (filePath(path, sizeof(path)) != 0 || UTIL_AtomicFileOpen(path, &handle) != UTIL_OK) {
        LogPrintf("SaveSystemTestResults  :: fopen");
        return FMD_ERR__FILE_OPEN;
    }
    // Set here as well because SYSTEMTEST_FailTest does not fill these two fields, and the loader
    // refuses a file in which they differ.
    sRecord.iSize = SYSTEM_TEST_RECORD_SIZE;
    sRecord.iVersion = SYSTEM_TEST_RECORD_VERSION;
    uint8_t bytes[SYSTEM_TEST_RECORD_SIZE];
    SYSTEMTEST_EncodeRecord(&sRecord, bytes);
    if (UTIL_AtomicFileWrite(handle, bytes, sizeof(bytes)) != UTIL_OK) {
        // Aborting instead of committing keeps the incomplete temporary file from replacing the
        // previous results.
        UTIL_AtomicFileAbort(handle);
        LogPrintf("SaveSystemTestResults  :: fwrite");
        return FMD_ERR__FILE_WRITE;
    }
    if (UTIL_AtomicFileCommit(handle) != UTIL_OK) {
        LogPrintf("SaveSystemTestResults  :: fwrite");
        return FMD_ERR__FILE_WRITE;
    }
    return FMD_ERR__SUCCESS;
}

// Because the clear comes first, a missing, short or mismatched file leaves a not-run record
// rather than the results held before the call.
int SYSTEMTEST_LoadTestResults(void)
{
    SYSTEMTEST_ClearSystemTestResults();
    return LoadSystemTestResults();
}

// Record and status are updated before the save, so when the save fails the caller gets an error
// code while the new result stays in force in memory.
int SYSTEMTEST_AddSysTestResults(const SystemTestResultsMessage *message)
{
    if (!message)
        return FMD_ERR__NULL_POINTER;
    // Starts as failed, and the PASSED case alone changes it, while each case sets its own reason.
    // Code 7 gives FAILED with RINGDOWN; code 6 has no case and becomes FAILED with NOISE.
    int32_t result = SYSTEMTEST_RESULT__FAILED;
    int32_t reason;
    switch (message->iResultCode) {
    case SUBSEA_SYSTEMTEST__PASSED:
        result = SYSTEMTEST_RESULT__PASSED;
        reason = SYSTEMTEST_FAIL__NONE;
        break;
    case SUBSEA_SYSTEMTEST__NO_SIGNAL:
        reason = SYSTEMTEST_FAIL__NO_SIGNAL;
        break;
    case SUBSEA_SYSTEMTEST__LOST_CONTACT:
        reason = SYSTEMTEST_FAIL__LOST_CONTACT;
        break;
    case SUBSEA_SYSTEMTEST__RINGDOWN:
        reason = SYSTEMTEST_FAIL__RINGDOWN;
        break;
    case SUBSEA_SYSTEMTEST__SIGNAL_LOW:
        reason = SYSTEMTEST_FAIL__SIGNAL_LOW;
        break;
    default:
        reason = SYSTEMTEST_FAIL__NOISE;
        break;
    }
    sRecord.iResult = result;
    sRecord.iFailureReason = reason;
    if (result == SYSTEMTEST_RESULT__PASSED) {
        LogPrintf("APPLOGIC_EventUpdate :: System Test Passed!");
        sStatus = SYSTEMTEST_STATUS__VALID;
    } else {
        LogPrintf("APPLOGIC_EventUpdate :: System Test Failed! : %s, %s",
                  TEXT_LOOKUP(apcTEXT_SystemTestResult, result),
                  TEXT_LOOKUP(apcTEXT_SystemTestFailureReason, reason));
        sStatus = SYSTEMTEST_STATUS__FAILED;
    }
    sRecord.iSize = SYSTEM_TEST_RECORD_SIZE;
    sRecord.iVersion = SYSTEM_TEST_RECORD_VERSION;
    sRecord.iSerialNumber = message->iSerialNumber;
    sRecord.iPotDiameter = message->iPotDiameter;
    sRecord.iGain = message->iGain;
    sRecord.iValueA = message->iValueA;
    sRecord.iValueB = message->iValueB;
    sRecord.iSignal = message->iSignal;
    sRecord.iNoise = message->iNoise;
    sRecord.iRingdown = message->iRingdown;
    sRecord.iAScanRange = message->iAScanRange;
    uint16_t fv = gAppStatus.sStatus.uiFV;
    uint16_t mv = gAppStatus.sStatus.uiMV;
    // The cast comes before the shift because a uint16_t would be promoted to a signed int, which
    // a large value shifted by 16 can overflow. FV 2 and MV 5 give 0x00020005.
    sRecord.uiUnitVersion = (uint32_t)fv << 16 | mv;
    // The length comes from the record's array, so the message's sample array must hold at least
    // 640 bytes.
    memcpy(sRecord.aucAScan, message->aucAScan, sizeof(sRecord.aucAScan));
    sRecord.uiTestTime = (uint32_t)now();
    return SaveSystemTestResults();
}

// Changes only the outcome and the time: serial number, measurements and samples keep what the
// record held before. The reason is stored as given, and one outside the text table is logged as
// an empty string.
int SYSTEMTEST_FailTest(int failureReason)
{
    sRecord.iResult = SYSTEMTEST_RESULT__FAILED;
    sRecord.iFailureReason = failureReason;
    LogPrintf("APPLOGIC_EventUpdate :: System Test Failed! : %s, %s",
              TEXT_LOOKUP(apcTEXT_SystemTestResult, SYSTEMTEST_RESULT__FAILED),
              TEXT_LOOKUP(apcTEXT_SystemTestFailureReason, failureReason));
    sRecord.uiTestTime = (uint32_t)now();
    sStatus = SYSTEMTEST_STATUS__FAILED;
    return SaveSystemTestResults();
}

// The order of the checks decides the answer: demo mode, never done, failed, not passed, other
// unit, then age. A failure is therefore reported before the serial number is compared, whichever
// unit is connected.
static int CheckSystemTestIsValid(long serialNumber)
{
    if (giDemoModeSystem)
        return SYSTEMTEST_STATUS__VALID;
    struct tm local;
    RXMSGHANDLER_LocalTime((time_t)sRecord.uiTestTime, &local);
    char line[100];
    // strftime returns 0 when the text does not fit and leaves the buffer contents unspecified, so
    // the line is emptied before it is logged.
    if (strftime(line, sizeof(line), "CheckSystemTestIsValid :: Last Done %d-%b-%y %H:%M:%S", &local) == 0)
        line[0] = 0;
    LogPrintf("%s", line);
    if (sRecord.uiTestTime == 0) {
        LogPrintf("CheckCalibrationIsValid :: Never been done!");
        return SYSTEMTEST_STATUS__NONE;
    }
    if (sRecord.iResult == SYSTEMTEST_RESULT__FAILED)
        return SYSTEMTEST_STATUS__FAILED;
    // Covers NOT_RUN and any other number a file may hold, since decoding does not check the
    // result field.
    if (sRecord.iResult != SYSTEMTEST_RESULT__PASSED)
        return SYSTEMTEST_STATUS__NONE;
    if ((long)sRecord.iSerialNumber != serialNumber) {
        LogPrintf("CheckSystemTestIsValid :: Never Done for Serial No. %ld", serialNumber);
        return SYSTEMTEST_STATUS__NONE;
    }
    // An age of 86399 seconds is valid and 86400 is expired. A negative age fails the first test
    // and also ends as EXPIRED.
    double age = difftime((time_t)now(), (time_t)sRecord.uiTestTime);
    // A time in the future (a clock set back, a file from elsewhere) is not
    // taken as a fresh test.
    if (age >= 0.0 && age < (double)SYSTEM_TEST_VALID_SECONDS) {
        LogPrintf("CheckSystemTestIsValid :: Valid for Serial No %ld", serialNumber);
        return SYSTEMTEST_STATUS__VALID;
    }
    LogPrintf("CheckSystemTestIsValid :: Expired > 24 Hrs old.");
    return SYSTEMTEST_STATUS__EXPIRED;
}

// Call this again when the unit changes or time has passed; SYSTEMTEST_GetSystemTestStatus just
// returns what was stored here.
int SYSTEMTEST_UpdateSystemTestStatus(long serialNumber)
{
    sStatus = CheckSystemTestIsValid(serialNumber);
    return sStatus;
}

// Little-endian field codec over the 760-byte stored form.
static void put16(uint8_t *p, uint16_t v)
{
    // The low byte goes first whatever the byte order of the machine. Through put32, 760 (0x2F8)
    // is stored as F8 02 00 00.
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

static void put32(uint8_t *p, uint32_t v)
{
    put16(p, (uint16_t)v);
    put16(p + 2, (uint16_t)(v >> 16));
}

static uint16_t get16(const uint8_t *p)
{
    return (uint16_t)(p[0] | (uint16_t)p[1] << 8);
}

static uint32_t get32(const uint8_t *p)
{
    // Both halves are widened before the shift, so a high half of 0x8000 or more does not run into
    // a sign bit.
    return (uint32_t)get16(p) | (uint32_t)get16(p + 2) << 16;
}

// The offsets are written out by hand and must match SYSTEMTEST_DecodeRecord and the layout in the
// header. Changing one side alone would misread files that are already stored.
void SYSTEMTEST_EncodeRecord(const SystemTestRecord *r, uint8_t bytes[SYSTEM_TEST_RECORD_SIZE])
{
    put32(bytes + 0, (uint32_t)r->iSize);
    put32(bytes + 4, (uint32_t)r->iVersion);
    put32(bytes + 8, (uint32_t)r->iResult);
    put32(bytes + 12, (uint32_t)r->iFailureReason);
    put32(bytes + 16, r->uiTestTime);
    put32(bytes + 20, (uint32_t)r->iSerialNumber);
    put32(bytes + 24, (uint32_t)r->iPotDiameter);
    // Negative values survive the unsigned cast: -3 is stored as 0xFFFD and becomes -3 again
    // through the int16_t cast when decoded.
    put16(bytes + 28, (uint16_t)r->iGain);
    put16(bytes + 30, (uint16_t)r->iValueA);
    put32(bytes + 32, (uint32_t)r->iValueB);
    put16(bytes + 36, (uint16_t)r->iSignal);
    put16(bytes + 38, (uint16_t)r->iNoise);
    put32(bytes + 40, (uint32_t)r->iRingdown);
    put32(bytes + 44, r->uiUnitVersion);
    // Copied rather than zeroed, so reserved bytes read from a file are written back unchanged by
    // a later save.
    memcpy(bytes + 48, r->aucReserved, sizeof(r->aucReserved));
    put32(bytes + 116, (uint32_t)r->iAScanRange);
    memcpy(bytes + 120, r->aucAScan, sizeof(r->aucAScan));
}

// Fills every field of the record, so the target needs no clearing beforehand.
void SYSTEMTEST_DecodeRecord(const uint8_t bytes[SYSTEM_TEST_RECORD_SIZE], SystemTestRecord *r)
{
    r->iSize = (int32_t)get32(bytes + 0);
    r->iVersion = (int32_t)get32(bytes + 4);
    r->iResult = (int32_t)get32(bytes + 8);
    r->iFailureReason = (int32_t)get32(bytes + 12);
    r->uiTestTime = get32(bytes + 16);
    r->iSerialNumber = (int32_t)get32(bytes + 20);
    r->iPotDiameter = (int32_t)get32(bytes + 24);
    r->iGain = (int16_t)get16(bytes + 28);
    r->iValueA = (int16_t)get16(bytes + 30);
    r->iValueB = (int32_t)get32(bytes + 32);
    r->iSignal = (int16_t)get16(bytes + 36);
    r->iNoise = (int16_t)get16(bytes + 38);
    r->iRingdown = (int32_t)get32(bytes + 40);
    r->uiUnitVersion = get32(bytes + 44);
    memcpy(r->aucReserved, bytes + 48, sizeof(r->aucReserved));
    r->iAScanRange = (int32_t)get32(bytes + 116);
    memcpy(r->aucAScan, bytes + 120, sizeof(r->aucAScan));
}
