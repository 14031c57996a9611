/*
 * Drives the system test module through its public calls and compares four things with each other:
 * the record in memory, the 760-byte results file, the reported status and the log text. Results
 * enter as a unit message through SYSTEMTEST_AddSysTestResults or as a local failure through
 * SYSTEMTEST_FailTest, and both are expected to update the record, the status and the file in one
 * call. Time comes from testClock, so a test chooses a record's time and later its age by setting
 * gNow before the call concerned. The fixture removes the file and the log and clears the record
 * first, because the module's state lasts from one test to the next.
 */
#include "operation/SystemTest.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/TestRecordImages.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"

namespace fs = std::filesystem;

namespace {

// Packed fields are compared through copies: the assertions take references.
template <typename T> T copyOf(T value)
{
    // Taking the parameter by value reads the field at whatever alignment it has, and the returned
    // temporary is an ordinary aligned object that a reference can bind to.
    return value;
}

// Seconds since the epoch, as handed to the module by testClock. It stands still unless a test
// changes it.
int64_t gNow;
int64_t testClock(void)
{
    return gNow;
}

std::string readFile(const std::string &path)
{
    // Binary mode keeps "\r\n" as two characters, which the search for an empty failure text
    // relies on. A file that can't be opened reads as an empty string, so a search in a log not
    // yet written finds nothing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SystemTestModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPSETTINGS_Init();
        char path[APPSETTINGS_PATH_SIZE];
        ASSERT_EQ(APPSETTINGS_MakeAppDataFilePath("SystemTestResults.dat", path, sizeof(path)), 0);
        file = path;
        std::error_code ec;
        // The name may belong to a folder, since FailedSaveKeepsTheResultInMemory creates one
        // there. The error_code form keeps a missing file from throwing.
        fs::remove_all(file, ec);
        // Log searches look at the whole file, so lines left by an earlier test would satisfy
        // them.
        fs::remove(std::string(APPLOG_GetFilenameIncPath()), ec);
        gNow = 1700000000;
        SYSTEMTEST_SetClock(testClock);
        giDemoModeSystem = 0;
        memset(&gAppStatus, 0, sizeof(gAppStatus));
        SYSTEMTEST_ClearSystemTestResults();
    }
    void TearDown() override
    {
        // The module holds on to the function pointer after a test ends, so testClock is withdrawn
        // here.
        SYSTEMTEST_SetClock(nullptr);
        giDemoModeSystem = 0;
        std::error_code ec;
        fs::remove_all(file, ec);
    }
    std::string log() const { return readFile(APPLOG_GetFilenameIncPath()); }
    void writeFile(const std::vector<uint8_t> &bytes)
    {
        // Opening for output truncates, so the file ends up holding exactly these bytes, whatever
        // was there before.
        std::ofstream out(file, std::ios::binary);
        out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
    }
    std::string file;
};

// Builds a message whose fields differ from one another, so that two swapped fields show up in the
// stored bytes. A negative iValueA tests the sign, and 70000 in iValueB doesn't fit in 16 bits.
// The scan repeats every 251 samples and not every 256, so sample 256 holds 5 and a shift by 256
// bytes would be noticed.
SystemTestResultsMessage resultsMessage(int code)
{
    SystemTestResultsMessage m;
    memset(&m, 0, sizeof(m));
    m.iSize = 740;
    m.iSerialNumber = 1234;
    m.iResultCode = code;
    m.iPotDiameter = 325;
    m.iGain = 24;
    m.iValueA = -7;
    m.iValueB = 70000;
    m.iSignal = 61;
    m.iNoise = 4;
    m.iRingdown = 2125;
    m.iAScanRange = 420;
    for (int i = 0; i < 640; i++)
        m.aucAScan[i] = (uint8_t)(i % 251);
    return m;
}

// A passed test for unit 1234 recorded at the test clock's time.
void recordPass(void)
{
    SystemTestResultsMessage m = resultsMessage(SUBSEA_SYSTEMTEST__PASSED);
    SYSTEMTEST_AddSysTestResults(&m);
}

} // namespace

TEST_F(SystemTestModule, UnitResultCodesMapToResultAndReason)
{
    // Codes 6 and 9 share the noise reason, and so do 0 and -1: a code without a reason of its own
    // is recorded as a noise failure, never as a pass.
    const struct { int code; int result; int reason; int status; } cases[] = {
        {3, SYSTEMTEST_RESULT__PASSED, SYSTEMTEST_FAIL__NONE, SYSTEMTEST_STATUS__VALID},
        {4, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NO_SIGNAL, SYSTEMTEST_STATUS__FAILED},
        {5, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__LOST_CONTACT, SYSTEMTEST_STATUS__FAILED},
        {7, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__RINGDOWN, SYSTEMTEST_STATUS__FAILED},
        {8, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__SIGNAL_LOW, SYSTEMTEST_STATUS__FAILED},
        {6, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NOISE, SYSTEMTEST_STATUS__FAILED},
        {9, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NOISE, SYSTEMTEST_STATUS__FAILED},
        {0, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NOISE, SYSTEMTEST_STATUS__FAILED},
        {-1, SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NOISE, SYSTEMTEST_STATUS__FAILED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        SYSTEMTEST_ClearSystemTestResults();
        SystemTestResultsMessage m = resultsMessage(c.code);
        // A return of 0 means that the result was recorded, not that the test passed; the failing
        // codes return it too.
        EXPECT_EQ(SYSTEMTEST_AddSysTestResults(&m), 0);
        EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iResult), c.result);
        EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iFailureReason), c.reason);
        // No SYSTEMTEST_UpdateSystemTestStatus call comes before this, so adding a result must
        // itself bring the status up to date.
        EXPECT_EQ(SYSTEMTEST_GetSystemTestStatus(), c.status);
    }
    EXPECT_NE(log().find("APPLOGIC_EventUpdate :: System Test Passed!"), std::string::npos);
    EXPECT_NE(log().find("APPLOGIC_EventUpdate :: System Test Failed! : Failed, Probe Ringdown exceeded the limit"),
              std::string::npos);
    EXPECT_EQ(SYSTEMTEST_AddSysTestResults(nullptr), FMD_ERR__NULL_POINTER);
}

TEST_F(SystemTestModule, RecordedResultIsStoredFieldByField)
{
    // Both must be set before recordPass, because the record takes the unit version when the
    // result is added. uiFV goes in the upper 16 bits and uiMV in the lower, so 0x0003 and 0x0011
    // are expected as 0x00030011 at offset 44.
    gAppStatus.sStatus.uiFV = 0x0003;
    gAppStatus.sStatus.uiMV = 0x0011;
    recordPass();

    std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size(), 760u);
    // The image spells out the file layout by byte offset, independently of the record struct.
    // Bytes 48 to 115 are not set here, so they must match what ByteImage starts with. The scan
    // begins at 120 and its 640 bytes end exactly at 760. Changing the layout means changing these
    // offsets and the version at offset 4.
    fixtures::ByteImage expected(760);
    expected.u32(0, 760);
    expected.u32(4, 2);
    expected.u32(8, 1);
    expected.u32(12, 0);
    expected.u32(16, 1700000000u);
    expected.u32(20, 1234);
    expected.u32(24, 325);
    expected.u16(28, 24);
    // A 16-bit two's complement field: -7 is stored as 0xFFF9.
    expected.u16(30, (uint16_t)-7);
    expected.u32(32, 70000);
    expected.u16(36, 61);
    expected.u16(38, 4);
    expected.u32(40, 2125);
    expected.u32(44, 0x00030011u);
    expected.u32(116, 420);
    for (int i = 0; i < 640; i++)
        expected.u8(120 + i, (uint8_t)(i % 251));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected.bytes);
    // Nothing but the file itself is left beside it.
    for (const auto &entry : fs::directory_iterator(fs::path(file).parent_path())) {
        std::string name = entry.path().filename().string();
        // Other files in the folder are ignored. A temporary or backup copy left by the save would
        // fail here if its name contains "SystemTest".
        if (name.find("SystemTest") != std::string::npos) {
            EXPECT_EQ(name, "SystemTestResults.dat");
        }
    }
}

TEST_F(SystemTestModule, LoadReadsTheStoredLayout)
{
    fixtures::ByteImage image = fixtures::systemTestRecordImage();
    image.bytes.push_back(0x5A); // bytes beyond the record are ignored
    writeFile(image.bytes);
    EXPECT_EQ(SYSTEMTEST_LoadTestResults(), 0);
    const SystemTestRecord *r = SYSTEMTEST_GetResults();
    EXPECT_EQ(copyOf(r->iResult), SYSTEMTEST_RESULT__FAILED);
    EXPECT_EQ(copyOf(r->iFailureReason), SYSTEMTEST_FAIL__SIGNAL_LOW);
    EXPECT_EQ(copyOf(r->uiTestTime), 0x5F0A1B2Cu);
    EXPECT_EQ(copyOf(r->iSerialNumber), 123456);
    EXPECT_EQ(copyOf(r->iPotDiameter), 325);
    EXPECT_EQ(copyOf(r->iGain), 24);
    EXPECT_EQ(copyOf(r->iValueA), -5);
    // The top bit is set, so the field has to come back as the negative number -2147483647.
    EXPECT_EQ(copyOf(r->iValueB), (int32_t)0x80000001u);
    EXPECT_EQ(copyOf(r->iSignal), 47);
    EXPECT_EQ(copyOf(r->iNoise), 3);
    EXPECT_EQ(copyOf(r->iRingdown), 1850);
    EXPECT_EQ(copyOf(r->uiUnitVersion), 0x00030011u);
    EXPECT_EQ(copyOf(r->iAScanRange), 420);
    EXPECT_EQ(copyOf(r->aucAScan[0]), 255);
    // The fixture's scan counts down from 255 and wraps: 639 % 256 is 127, so the last sample is
    // 128.
    EXPECT_EQ(copyOf(r->aucAScan[639]), (uint8_t)(255 - 639 % 256));
    uint32_t t = 0;
    EXPECT_EQ(SYSTEMTEST_GetSystemTestTime(&t), 0);
    EXPECT_EQ(t, 0x5F0A1B2Cu);
    EXPECT_EQ(SYSTEMTEST_GetSystemTestTime(nullptr), FMD_ERR__NULL_POINTER);

    // Encoding the loaded record must give back the same 760 bytes, so decoding loses nothing. The
    // caller supplies the whole buffer.
    std::vector<uint8_t> back(760);
    SYSTEMTEST_EncodeRecord(r, back.data());
    // Drops the extra byte added above, which was never part of the record.
    image.bytes.pop_back();
    EXPECT_EQ(back, image.bytes);
}

TEST_F(SystemTestModule, DamagedFilesLeaveTheClearedRecord)
{
    fixtures::ByteImage version1 = fixtures::systemTestRecordImage();
    // Offset 4 holds the version and offset 0 the size. The first two images keep their full
    // length, so they are rejected for their content; the third lacks one byte and already fails
    // in the read.
    version1.u32(4, 1);
    fixtures::ByteImage wrongSize = fixtures::systemTestRecordImage();
    wrongSize.u32(0, 759);
    fixtures::ByteImage shortFile = fixtures::systemTestRecordImage();
    shortFile.bytes.resize(759);
    const struct { const char *name; std::vector<uint8_t> bytes; bool present; int code; const char *line; } cases[] = {
        {"version 1", version1.bytes, true, FMD_ERR__DATA,
         "LoadSystemTestResults :: Data Error : Ver=1(20, Size=760(760)"},
        {"wrong size", wrongSize.bytes, true, FMD_ERR__DATA,
         "LoadSystemTestResults :: Data Error : Ver=2(20, Size=759(760)"},
        {"short", shortFile.bytes, true, FMD_ERR__FILE_READ, "LoadSystemTestResults :: fread"},
        {"missing", {}, false, FMD_ERR__FILE_OPEN, "LoadSystemTestResults :: fopen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(file, ec);
        if (c.present)
            writeFile(c.bytes);
        recordPass(); // something to be cleared by the load
        // recordPass has just saved a good file under this name. It has to go, or the load would
        // succeed; for the "missing" case nothing is put in its place.
        fs::remove(file, ec);
        if (c.present)
            writeFile(c.bytes);
        EXPECT_EQ(SYSTEMTEST_LoadTestResults(), c.code);
        // The log grows over the cases, but the four expected lines differ, so an earlier case
        // can't satisfy a later one.
        EXPECT_NE(log().find(c.line), std::string::npos);
        const SystemTestRecord *r = SYSTEMTEST_GetResults();
        EXPECT_EQ(copyOf(r->iResult), SYSTEMTEST_RESULT__NOT_RUN);
        EXPECT_EQ(copyOf(r->uiTestTime), 0u);
        // A cleared record is not all zeros: its size and version are already those of a current
        // record.
        EXPECT_EQ(copyOf(r->iSize), 760);
        EXPECT_EQ(copyOf(r->iVersion), 2);
        EXPECT_EQ(SYSTEMTEST_GetSystemTestStatus(), SYSTEMTEST_STATUS__NONE);
        EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(1234), SYSTEMTEST_STATUS__NONE);
    }
}

TEST_F(SystemTestModule, ValidityByAgeSerialNumberAndResult)
{
    const int64_t t0 = 1700000000;
    // The valid range takes in age 0 and leaves out 86400: 86399 seconds is still valid, and one
    // second more is expired. A negative age, where the record lies ahead of the clock, counts as
    // expired too. A pass belongs to one unit, so serial 1235 gets "none" and not "expired".
    const struct { const char *name; int64_t age; long serial; int expected; const char *line; } cases[] = {
        {"just recorded", 0, 1234, SYSTEMTEST_STATUS__VALID, "CheckSystemTestIsValid :: Valid for Serial No 1234"},
        {"one second short of a day", 86399, 1234, SYSTEMTEST_STATUS__VALID, "Valid for Serial No 1234"},
        {"exactly a day", 86400, 1234, SYSTEMTEST_STATUS__EXPIRED, "CheckSystemTestIsValid :: Expired > 24 Hrs old."},
        {"days old", 5 * 86400, 1234, SYSTEMTEST_STATUS__EXPIRED, "Expired > 24 Hrs old."},
        {"a second in the future", -1, 1234, SYSTEMTEST_STATUS__EXPIRED, "Expired > 24 Hrs old."},
        {"a year in the future", -365 * 86400LL, 1234, SYSTEMTEST_STATUS__EXPIRED, "Expired > 24 Hrs old."},
        {"another unit", 10, 1235, SYSTEMTEST_STATUS__NONE, "CheckSystemTestIsValid :: Never Done for Serial No. 1235"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Several cases expect the same text, so each one needs an empty log.
        fs::remove(std::string(APPLOG_GetFilenameIncPath()), ec);
        // The clock goes back before recording; otherwise the record would carry the previous
        // case's time. After "days old", for instance, gNow stands at 1700432000.
        gNow = t0;
        SYSTEMTEST_ClearSystemTestResults();
        recordPass();
        gNow = t0 + c.age;
        EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(c.serial), c.expected);
        EXPECT_EQ(SYSTEMTEST_GetSystemTestStatus(), c.expected);
        EXPECT_NE(log().find(c.line), std::string::npos);
        EXPECT_NE(log().find("CheckSystemTestIsValid :: Last Done "), std::string::npos);
    }
}

TEST_F(SystemTestModule, NeverDoneFailedAndDemoMode)
{
    EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(1234), SYSTEMTEST_STATUS__NONE);
    EXPECT_NE(log().find("CheckCalibrationIsValid :: Never been done!"), std::string::npos);

    // A failed test stays failed for every unit.
    SystemTestResultsMessage m = resultsMessage(SUBSEA_SYSTEMTEST__NO_SIGNAL);
    SYSTEMTEST_AddSysTestResults(&m);
    // Only the first serial is the one in the message. A pass recorded for another unit would give
    // "none" here, but a failure is reported without regard to the serial.
    for (long serial : {1234L, 99L, 0L})
        EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(serial), SYSTEMTEST_STATUS__FAILED);

    // A result other than passed or failed counts as never done.
    SYSTEMTEST_GetResults()->iResult = 7;
    EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(1234), SYSTEMTEST_STATUS__NONE);

    // Demo mode with no file at all: valid, without a log line.
    std::error_code ec;
    fs::remove(file, ec);
    SYSTEMTEST_LoadTestResults();
    // Earlier checks in this test may have logged the text searched for below, so the log is
    // removed after the load and just before the demo mode check.
    fs::remove(std::string(APPLOG_GetFilenameIncPath()), ec);
    giDemoModeSystem = 1;
    EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(1234), SYSTEMTEST_STATUS__VALID);
    EXPECT_EQ(log().find("CheckSystemTestIsValid"), std::string::npos);
}

TEST_F(SystemTestModule, TimeOutFailureKeepsTheMeasuredFields)
{
    SYSTEMTEST_ClearSystemTestResults();
    gNow = 1700001234;
    EXPECT_EQ(SYSTEMTEST_FailTest(SYSTEMTEST_FAIL__TIMEOUT), 0);
    const SystemTestRecord *r = SYSTEMTEST_GetResults();
    EXPECT_EQ(copyOf(r->iResult), SYSTEMTEST_RESULT__FAILED);
    EXPECT_EQ(copyOf(r->iFailureReason), SYSTEMTEST_FAIL__TIMEOUT);
    EXPECT_EQ(copyOf(r->uiTestTime), 1700001234u);
    // No message arrived, so the measured fields keep the zeros of the cleared record; only
    // result, reason and time are filled in.
    EXPECT_EQ(copyOf(r->iSignal), 0);
    EXPECT_EQ(SYSTEMTEST_GetSystemTestStatus(), SYSTEMTEST_STATUS__FAILED);
    EXPECT_NE(log().find("APPLOGIC_EventUpdate :: System Test Failed! : Failed, Timeout waiting from Reply from "
                         "Subsea Instrument"),
              std::string::npos);

    // Stored and read back as it was recorded.
    EXPECT_EQ(SYSTEMTEST_LoadTestResults(), 0);
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iFailureReason), SYSTEMTEST_FAIL__TIMEOUT);
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->uiTestTime), 1700001234u);

    // A reason outside the text table is logged with an empty text, not read past it.
    EXPECT_EQ(SYSTEMTEST_FailTest(99), 0);
    // The line end is part of the search, so stray text after the comma would break the match. The
    // table has 11 entries, and 99 lies far outside it.
    EXPECT_NE(log().find("System Test Failed! : Failed, \r\n"), std::string::npos);
}

TEST_F(SystemTestModule, FailedSaveKeepsTheResultInMemory)
{
    // A pass comes first, so the failed status below can only come from the second result.
    recordPass();
    // The file's own name taken by a folder: nothing can be written there.
    std::error_code ec;
    fs::remove(file, ec);
    fs::create_directory(file);
    gNow += 100;
    SystemTestResultsMessage m = resultsMessage(SUBSEA_SYSTEMTEST__RINGDOWN);
    // The error reports the save alone. The record and the status have already taken the new
    // result, as the next checks show.
    EXPECT_EQ(SYSTEMTEST_AddSysTestResults(&m), FMD_ERR__FILE_OPEN);
    EXPECT_NE(log().find("SaveSystemTestResults  :: fopen"), std::string::npos);
    EXPECT_EQ(SYSTEMTEST_GetSystemTestStatus(), SYSTEMTEST_STATUS__FAILED);
    EXPECT_EQ(copyOf(SYSTEMTEST_GetResults()->iFailureReason), SYSTEMTEST_FAIL__RINGDOWN);
    // Working out the status again must use the record in memory and not fall back to the earlier
    // pass.
    EXPECT_EQ(SYSTEMTEST_UpdateSystemTestStatus(1234), SYSTEMTEST_STATUS__FAILED);
    EXPECT_TRUE(fs::is_directory(file));
}
