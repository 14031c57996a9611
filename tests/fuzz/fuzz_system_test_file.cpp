// The system test loader (SystemTestResults.dat) on arbitrary file contents.
// What must hold: a load that succeeds keeps the file's first 760 bytes as
// they were (re-encoding the record gives them back); one that fails leaves
// the cleared record; the validity rule gives one of its four answers for
// whatever time, result and serial number the file held, for the unit in the
// file and for another; and a save of the loaded record loads back the same.
#include "FuzzFiles.h"

#include "operation/SystemTest.h"
#include "operation/TextStrings.h"

using namespace fuzzfiles;

static int64_t FixedNow(void)
{
    return 1700000000; // a fixed "now" keeps each input's run the same
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = File("SystemTestResults.dat");
    SYSTEMTEST_SetClock(FixedNow);
    Write(path, data, size);
    int rc = SYSTEMTEST_LoadTestResults();
    SystemTestRecord r;
    SYSTEMTEST_GetResultsCopy(&r);
    uint8_t bytes[SYSTEM_TEST_RECORD_SIZE];
    SYSTEMTEST_EncodeRecord(&r, bytes);
    if (rc == 0) {
        if (size < SYSTEM_TEST_RECORD_SIZE || memcmp(bytes, data, SYSTEM_TEST_RECORD_SIZE) != 0)
            Fail("a loaded record is not the file's bytes");
    } else {
        if (rc != FMD_ERR__DATA && rc != FMD_ERR__FILE_READ)
            Fail("load result");
        int32_t result = r.iResult;
        uint32_t when = r.uiTestTime;
        if (result != SYSTEMTEST_RESULT__NOT_RUN || when != 0)
            Fail("a failed load did not leave the cleared record");
    }
    int32_t serial = r.iSerialNumber;
    const long serials[] = {(long)serial, (long)serial + 1};
    for (long s : serials) {
        int status = SYSTEMTEST_UpdateSystemTestStatus(s);
        if (status < SYSTEMTEST_STATUS__NONE || status > SYSTEMTEST_STATUS__VALID ||
            status != SYSTEMTEST_GetSystemTestStatus())
            Fail("validity");
    }
    if (rc == 0) {
        // A failure recorded now saves; the file then loads as that record.
        if (SYSTEMTEST_FailTest(SYSTEMTEST_FAIL__TIMEOUT) != 0)
            Fail("save failed");
        SystemTestRecord before;
        SYSTEMTEST_GetResultsCopy(&before);
        if (SYSTEMTEST_LoadTestResults() != 0)
            Fail("a saved file does not load");
        SystemTestRecord after;
        SYSTEMTEST_GetResultsCopy(&after);
        if (memcmp(&before, &after, sizeof before) != 0)
            Fail("a saved file loads as another record");
    }
    return 0;
}
