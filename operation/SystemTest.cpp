#include "operation/SystemTest.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "operation/TextStrings.h"

static SystemTestRecord sRecord;
static int sStatus;
static SystemTestClock sClock;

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
    memset(&sRecord, 0, sizeof(sRecord));
    sRecord.iSize = SYSTEM_TEST_RECORD_SIZE;
    sRecord.iVersion = SYSTEM_TEST_RECORD_VERSION;
    sRecord.iResult = SYSTEMTEST_RESULT__NOT_RUN;
    sRecord.iFailureReason = SYSTEMTEST_FAIL__NONE;
    sStatus = SYSTEMTEST_STATUS__NONE;
    return FMD_ERR__SUCCESS;
}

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

static int LoadSystemTestResults(void)
{
    return FMD_ERR__FILE_OPEN;
}

static int SaveSystemTestResults(void)
{
    return FMD_ERR__FILE_OPEN;
}

int SYSTEMTEST_LoadTestResults(void)
{
    SYSTEMTEST_ClearSystemTestResults();
    return LoadSystemTestResults();
}

int SYSTEMTEST_AddSysTestResults(const SystemTestResultsMessage *message)
{
    if (!message)
        return FMD_ERR__NULL_POINTER;
    return SaveSystemTestResults();
}

int SYSTEMTEST_FailTest(int failureReason)
{
    sRecord.iResult = SYSTEMTEST_RESULT__FAILED;
    sRecord.iFailureReason = failureReason;
    sRecord.uiTestTime = (uint32_t)now();
    sStatus = SYSTEMTEST_STATUS__FAILED;
    return SaveSystemTestResults();
}

int SYSTEMTEST_UpdateSystemTestStatus(long serialNumber)
{
    (void)serialNumber;
    return sStatus;
}

// Little-endian field codec over the 760-byte stored form.
static void put16(uint8_t *p, uint16_t v)
{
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
    return (uint32_t)get16(p) | (uint32_t)get16(p + 2) << 16;
}

void SYSTEMTEST_EncodeRecord(const SystemTestRecord *r, uint8_t bytes[SYSTEM_TEST_RECORD_SIZE])
{
    put32(bytes + 0, (uint32_t)r->iSize);
    put32(bytes + 4, (uint32_t)r->iVersion);
    put32(bytes + 8, (uint32_t)r->iResult);
    put32(bytes + 12, (uint32_t)r->iFailureReason);
    put32(bytes + 16, r->uiTestTime);
    put32(bytes + 20, (uint32_t)r->iSerialNumber);
    put32(bytes + 24, (uint32_t)r->iPotDiameter);
    put16(bytes + 28, (uint16_t)r->iGain);
    put16(bytes + 30, (uint16_t)r->iValueA);
    put32(bytes + 32, (uint32_t)r->iValueB);
    put16(bytes + 36, (uint16_t)r->iSignal);
    put16(bytes + 38, (uint16_t)r->iNoise);
    put32(bytes + 40, (uint32_t)r->iRingdown);
    put32(bytes + 44, r->uiUnitVersion);
    memcpy(bytes + 48, r->aucReserved, sizeof(r->aucReserved));
    put32(bytes + 116, (uint32_t)r->iAScanRange);
    memcpy(bytes + 120, r->aucAScan, sizeof(r->aucAScan));
}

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
