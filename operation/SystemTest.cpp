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

void SYSTEMTEST_EncodeRecord(const SystemTestRecord *record, uint8_t bytes[SYSTEM_TEST_RECORD_SIZE])
{
    memset(bytes, 0, SYSTEM_TEST_RECORD_SIZE);
    (void)record;
}

void SYSTEMTEST_DecodeRecord(const uint8_t bytes[SYSTEM_TEST_RECORD_SIZE], SystemTestRecord *record)
{
    (void)bytes;
    memset(record, 0, sizeof(*record));
}
