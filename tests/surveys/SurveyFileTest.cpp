/*
 * Checks reading and writing of survey files against byte images built independently by the
 * fixture helpers. An image is written to a folder of the test's own, read into the open survey,
 * compared field by field and, in several tests, written out again and compared byte for byte.
 * Version 2 files have a header of 2249 bytes and records of 2839; version 1 files use 2245 and
 * 2852. Further tests damage the images, cancel a transfer through the progress callback or make
 * the write fail, and look at the return code, the log and what is left in memory and on disk. The
 * open survey and the views are shared with the base fixture, so its SetUp has to run first and
 * its TearDown last.
 */
#include "SurveyTestSupport.h"

#include "fixtures/SurveyFileImages.h"
#include "operation/TextStrings.h"
#include "panels/ReportUI.h"
#include "platform/ui/UI.h"
#include "reports/ReportProgressPanel.h"

#include <csignal>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace surveytest;
namespace fs = std::filesystem;
namespace sf = surveyfile;

namespace {

class SurveyFile : public SurveyStoreTest {
protected:
    void SetUp() override
    {
        SurveyStoreTest::SetUp();
        // The folder carries the test's name, so tests do not see each other's files. What an
        // aborted run left behind is removed before it is created anew.
        folder = fs::path(std::getenv("HOME")) /
                 ("survey-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The folder is removed while the base fixture is still set up; its own cleanup follows.
        fs::remove_all(folder);
        SurveyStoreTest::TearDown();
    }
    std::string Path(const char *name) const { return (folder / name).string(); }
    std::string Write(const char *name, const sf::Bytes &bytes) const
    {
        std::string path = Path(name);
        sf::WriteFile(path, bytes);
        return path;
    }
    // Log lines written since the mark.
    void MarkLog() { logMark = LogText().size(); }
    // The log keeps growing, so MarkLog has to be called just before the step under test. Without
    // it, lines from an earlier step could satisfy a search.
    std::string NewLog() const { return LogText().substr(logMark); }

    fs::path folder;
    size_t logMark = 0;
};

// Stops at the width as well as at a NUL, so a field filled to its last byte is not read beyond
// its end.
std::string Text(const char *field, size_t width) { return std::string(field, strnlen(field, width)); }

// The status, the scan bytes and the numbers are compared one by one, so a shifted layout is
// reported at the first field it affects.
void ExpectCycle(const FMDCycleResult &c, const sf::Cycle &f, int slot)
{
    SCOPED_TRACE("cycle " + std::to_string(slot));
    // The size word in memory is 681, while the same word in the file is 684. The reader must
    // convert it and the writer convert it back.
    EXPECT_EQ(+c.iSize, 681);
    EXPECT_EQ(+c.iFloodedPosition, f.floodedPosition);
    EXPECT_EQ(+c.iMemberSize, f.memberSize);
    EXPECT_EQ(+c.iValue12, f.value12);
    EXPECT_EQ(+c.iLevelIndex, f.levelIndex);
    EXPECT_EQ(+c.iFMDModeSettingA, f.modeSettingA);
    EXPECT_EQ(+c.ucTxMode, f.txMode);
    EXPECT_EQ(+c.iValue23, f.value23);
    EXPECT_EQ(+c.iCycleNumber, f.cycleNumber);
    EXPECT_EQ(+c.iGain, f.gain);
    EXPECT_EQ(+c.iValue29, f.value29);
    EXPECT_EQ(+c.iValue31, f.value31);
    EXPECT_EQ(+c.iValue33, f.value33);
    EXPECT_EQ(0, std::memcmp(c.aucAScan, f.ascan, sizeof f.ascan));
    EXPECT_EQ(+c.uiCycleStatus, f.status);
}

// Every field of a test read back against the values the image was built from.
void ExpectTest(const FMDTestRecord &t, const sf::Test &f, bool versionOne)
{
    EXPECT_EQ(+t.iSize, 2839);
    EXPECT_EQ(+t.iVersion, f.version);
    EXPECT_EQ(+t.uiTestTime, f.testTime);
    // Same order as the C library's struct tm: seconds first, daylight saving flag last.
    const int32_t local[9] = {t.sLocalTime.iSec,  t.sLocalTime.iMin,  t.sLocalTime.iHour,
                              t.sLocalTime.iMDay, t.sLocalTime.iMon,  t.sLocalTime.iYear,
                              t.sLocalTime.iWDay, t.sLocalTime.iYDay, t.sLocalTime.iIsDst};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(local[i], f.localTime[i]) << "local time " << i;
    EXPECT_EQ(+t.iResult, f.result);
    EXPECT_EQ(+t.uiFloodedPosition, f.floodedPosition);
    EXPECT_EQ(+t.uiMemberSize, f.memberSize);
    EXPECT_EQ(Text(t.acNotes, 255), f.notes);
    EXPECT_EQ(Text(t.acID, 64), f.id);
    EXPECT_EQ(Text(t.acPosition, 64), f.position);
    EXPECT_EQ(Text(t.acOverrideReason, 255), f.overrideReason);
    // Version 1 records have no location and no surface preparation, so both must be empty after
    // reading, whatever the sample test holds.
    EXPECT_EQ(Text(t.acLocation, 64), versionOne ? "" : f.location);
    EXPECT_EQ(+t.iSurfaceCondition, f.surfaceCondition);
    EXPECT_EQ(+t.uiSurfacePreparation, versionOne ? 0 : f.surfacePreparation);
    EXPECT_EQ(+t.iClockPosition, f.clockPosition);
    EXPECT_EQ(+t.iMemberType, f.memberType);
    for (int c = 0; c < 3; c++)
        ExpectCycle(t.asCycles[c], f.cycles[c], c);
    EXPECT_EQ(+t.iCyclesReceived, f.cyclesReceived);
    EXPECT_EQ(+t.uiSystemTestTime, f.systemTestTime);
    EXPECT_EQ(+t.dWallThickness, f.wallThickness);
    // Reading marks a test as logged even if the flag was not set in the file, as it is by then
    // part of a survey.
    EXPECT_EQ(+t.uiFlags, f.flags | FMD_TEST_FLAG__LOGGED);
}

// The file name comes from the path that was opened, not from the name stored in the header. A
// survey just read is neither unsaved nor at the end of its work package.
void ExpectHeader(const SurveyRecord *s, const sf::Header &h, const char *fileName)
{
    EXPECT_STREQ(s->acFilename, fileName) << "named after the file opened";
    EXPECT_EQ(Text(s->acTitle, 255), h.title);
    EXPECT_EQ(Text(s->acClient, 255), h.client);
    EXPECT_EQ(Text(s->acLocation, 255), h.location);
    EXPECT_EQ(Text(s->acAssetReference, 255), h.assetReference);
    EXPECT_EQ(Text(s->acSurveyCompany, 255), h.surveyCompany);
    EXPECT_EQ(Text(s->acStartDate, 64), h.startDate);
    EXPECT_EQ(Text(s->acEndDate, 64), h.endDate);
    EXPECT_EQ(Text(s->acReportNumber, 64), h.reportNumber);
    EXPECT_EQ(Text(s->acSurveyor, 255), h.surveyor);
    EXPECT_EQ(Text(s->acNotes, 255), h.notes);
    EXPECT_EQ(+s->iSurveyType, h.surveyType);
    EXPECT_EQ(+s->iEndOfWorkPackage, 0);
    EXPECT_EQ(+s->iUnsaved, 0);
}

TEST_F(SurveyFile, AOneTestSurveyReadsAndWritesBackByteForByte)
{
    sf::Header header = sf::SampleHeader();
    header.surveyType = SURVEY_TYPE__WORKPACKAGE_EXTENDABLE;
    header.fileName = "real.osf"; // what the writer stores: the survey's own name
    sf::Test test = sf::SampleTest(3);
    sf::Bytes image = sf::SurveyV2(header, {test});
    // One record behind the header: 2249 + 2839 = 5088.
    ASSERT_EQ(image.size(), 5088u);
    std::string in = Write("real.osf", image);
    ASSERT_EQ(SURVEYS_GetNumberOfRecordsInFile(in.c_str()), 1);

    ASSERT_EQ(SURVEYS_ReadFromFile(in.c_str()), 0);
    ASSERT_EQ(SURVEYS_NumberOfTestResults(), 1);
    ExpectHeader(SURVEY_Get(), header, "real.osf");
    FMDTestRecord t;
    ASSERT_EQ(SURVEYS_GetTest(1, &t), 0);
    ExpectTest(t, test, false);

    std::string out = Path("out.osf");
    ASSERT_EQ(SURVEYS_WriteToFile(out.c_str()), 0);
    sf::Bytes written = sf::ReadFile(out);
    ASSERT_EQ(written.size(), 5088u);
    EXPECT_TRUE(written == image) << "the file written is the file read";
    // The slots start at 776 within the record and lie 681 apart, so 776 + 681 = 1457 and 1457 +
    // 681 = 2138. Their size word says 684 all the same, and the writer has to keep that.
    for (size_t slot : {776u, 1457u, 2138u})
        EXPECT_EQ(sf::GetI32(written, 2249 + slot), 684) << "slot size on disk at " << slot;
}

TEST_F(SurveyFile, EveryTextAndPreparationBitSurvivesAWriteAndARead)
{
    std::vector<sf::Test> tests;
    for (int n = 0; n < 4; n++) {
        sf::Test t = sf::SampleTest(n);
        // Gives 7, 3 and 1 for the first three tests and 0x8007 for the last, so the lowest bits
        // vary and the top bit of the 16-bit field is covered too.
        t.surfacePreparation = (uint16_t)(0x7 >> (n % 3)) | (n == 3 ? 0x8000 : 0);
        tests.push_back(t);
    }
    // 254 characters and the terminator fill the 255 bytes exactly; one more would be cut.
    tests[1].notes = std::string(254, 'n');                 // full widths
    tests[1].id = std::string(63, 'i');
    tests[1].location = std::string(60, 'l') + "\xE2\x82\xAC"; // 63 bytes ending in a whole euro sign
    sf::Header header = sf::SampleHeader();
    header.fileName = "texts.osf";
    header.notes = std::string(254, 'h');
    sf::Bytes image = sf::SurveyV2(header, tests);
    std::string in = Write("texts.osf", image);
    ASSERT_EQ(SURVEYS_ReadFromFile(in.c_str()), 0);
    for (int n = 0; n < 4; n++) {
        FMDTestRecord t;
        // Tests in a survey are numbered from 1, the vector from 0.
        ASSERT_EQ(SURVEYS_GetTest(n + 1, &t), 0);
        SCOPED_TRACE("test " + std::to_string(n));
        ExpectTest(t, tests[(size_t)n], false);
    }
    std::string out = Path("texts-out.osf");
    ASSERT_EQ(SURVEYS_WriteToFile(out.c_str()), 0);
    EXPECT_TRUE(sf::ReadFile(out) == image);
}

TEST_F(SurveyFile, AVersionOneFileReadsAsAFreeSurveyWithoutLocationOrPreparation)
{
    sf::Header header = sf::SampleHeader();
    std::vector<sf::Test> tests = {sf::SampleTest(1), sf::SampleTest(2)};
    sf::Bytes image = sf::SurveyV1(header, tests);
    // The version 1 header is 4 bytes shorter than that of version 2, and each of its records is
    // 13 bytes longer.
    ASSERT_EQ(image.size(), 2245u + 2u * 2852u);
    std::string in = Write("old.osf", image);
    ASSERT_EQ(SURVEYS_ReadFromFile(in.c_str()), 0);
    ExpectHeader(SURVEY_Get(), header, "old.osf");
    ASSERT_EQ(SURVEYS_NumberOfTestResults(), 2);
    for (int n = 0; n < 2; n++) {
        FMDTestRecord t;
        ASSERT_EQ(SURVEYS_GetTest(n + 1, &t), 0);
        ExpectTest(t, tests[(size_t)n], true);
    }

    // Written back, it is a version 2 file of the same tests.
    for (sf::Test &t : tests) {
        // The sample values never reached the survey, so they must be cleared before they can
        // describe the file now written.
        t.location.clear();
        t.surfacePreparation = 0;
    }
    header.fileName = "old.osf";
    std::string out = Path("new.osf");
    ASSERT_EQ(SURVEYS_WriteToFile(out.c_str()), 0);
    // Saving converts the format: the result has to equal a version 2 image made from the same
    // values, with the name of the file that was read.
    EXPECT_TRUE(sf::ReadFile(out) == sf::SurveyV2(header, tests));
}

TEST_F(SurveyFile, ASurveyWithoutTestsKeepsItsDetails)
{
    SurveyRecord *s = SURVEY_Get();
    std::snprintf(s->acTitle, sizeof s->acTitle, "Empty but named");
    std::snprintf(s->acClient, sizeof s->acClient, "Client X");
    s->iSurveyType = SURVEY_TYPE__WORKPACKAGE_FIXED;
    std::string path = Path("empty.osf");
    ASSERT_EQ(SURVEYS_WriteToFile(path.c_str()), 0);
    // A header and nothing else, so the record count taken from the size is 0.
    ASSERT_EQ(fs::file_size(path), 2249u);
    EXPECT_EQ(SURVEYS_GetNumberOfRecordsInFile(path.c_str()), 0);

    // Resets the open survey, so the title and client found below can only come from the file.
    SURVEYS_Init();
    MarkLog();
    // The code says there are no tests, but the header has been taken over by then. Callers must
    // not treat this code as a failed read.
    EXPECT_EQ(SURVEYS_ReadFromFile(path.c_str()), FMD_ERR__SURVEY_IS_EMPTY);
    EXPECT_STREQ(SURVEY_Get()->acTitle, "Empty but named");
    EXPECT_STREQ(SURVEY_Get()->acClient, "Client X");
    EXPECT_EQ(+SURVEY_Get()->iSurveyType, SURVEY_TYPE__WORKPACKAGE_FIXED);
    EXPECT_NE(NewLog().find("SURVEYS_ReadFromFile :: Survey Is Empty " + path), std::string::npos);
}

// A survey type beyond the known ones opens with its tests, acts as a free
// survey wherever the type is looked at, and is written back as it came.
TEST_F(SurveyFile, ASurveyOfAnUnknownTypeOpensAsAFreeSurvey)
{
    sf::Header h = sf::SampleHeader();
    h.surveyType = 5;
    std::vector<sf::Test> tests = {sf::SampleTest(0), sf::SampleTest(1)};
    std::string path = Write("later.osf", sf::SurveyV2(h, tests));
    ASSERT_EQ(SURVEYS_ReadFromFile(path.c_str()), 0);
    // The type is handed out as it stands in the file; only its treatment is that of a free
    // survey.
    EXPECT_EQ(SURVEYS_GetSurveyType(), 5);
    ASSERT_EQ(SURVEYS_NumberOfTestResults(), 2);

    // In a work package the cursor would matter for where a test goes. Here the new test must go
    // to the end, and the cursor must still be 0 afterwards.
    SURVEYS_InsertCursor_SetPosition(0);
    CompleteCurrentTest(FMD_RESULT__DRY);
    ASSERT_EQ(SURVEYS_LogCurrentTestIntoSurvey(0), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"T0", "T1", "T2"})) << "appended with the next ID";
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 0);
    EXPECT_EQ(+SURVEY_Get()->iEndOfWorkPackage, 0);

    std::string out = Path("later-again.osf");
    ASSERT_EQ(SURVEYS_WriteToFile(out.c_str()), 0);
    sf::Bytes written = sf::ReadFile(out);
    // Checked first, because the type is then read at a fixed offset inside the header.
    ASSERT_GE(written.size(), 2249u);
    EXPECT_EQ(sf::GetI32(written, sf::kSurveyType), 5);
}

TEST_F(SurveyFile, AMissingFileIsAFailureToOpen)
{
    std::string path = Path("gone.osf");
    MarkLog();
    EXPECT_EQ(SURVEYS_ReadFromFile(path.c_str()), FMD_ERR__SURVEY_FILE);
    // The file is opened before anything in the survey is changed, so a wrong path costs the
    // operator nothing.
    EXPECT_STREQ(SURVEY_Get()->acTitle, "New Survey") << "the open survey stays";
    EXPECT_NE(NewLog().find("SURVEYS_ReadFromFile :: fopen Error " + path), std::string::npos);
    // The count has no error code of its own: a file that cannot be read simply holds 0 tests.
    EXPECT_EQ(SURVEYS_GetNumberOfRecordsInFile(path.c_str()), 0);
}

TEST_F(SurveyFile, RecordCountFollowsTheFileSize)
{
    // Whole records behind the header are counted: 5087 leaves 2838 bytes and so 0, while five
    // bytes beyond three records still give 3. The content is all zero here, so the size alone
    // decides.
    const struct { size_t size; int count; } cases[] = {
        {0, 0}, {2248, 0}, {2249, 0}, {5087, 0}, {5088, 1}, {2249 + 3 * 2839 + 5, 3},
    };
    for (const auto &c : cases) {
        std::string path = Write("count.osf", sf::Bytes(c.size, 0));
        EXPECT_EQ(SURVEYS_GetNumberOfRecordsInFile(path.c_str()), c.count) << c.size;
    }
    EXPECT_EQ(SURVEYS_GetNumberOfRecordsInFile(nullptr), 0);
}

// Damaged files: the code, how many tests were kept, and the log line.
struct Damaged {
    const char *name;
    sf::Bytes bytes;
    // 22 stands for data that ends too early, 17 for an unknown version, 18 for a wrong size word,
    // 4 for a value out of range and 19 for a survey without tests.
    int code;
    int tests; // -1: the header was not taken, the open survey stays
    // Part of the expected log line. An empty text is found in any log, so those cases make no
    // claim about it.
    const char *log;
};

std::vector<Damaged> DamagedFiles()
{
    sf::Header h = sf::SampleHeader();
    std::vector<sf::Test> three = {sf::SampleTest(0), sf::SampleTest(1), sf::SampleTest(2)};
    sf::Bytes v2 = sf::SurveyV2(h, three);
    sf::Bytes v1 = sf::SurveyV1(h, three);
    std::vector<Damaged> d;
    // The bytes are taken by value, so v2 and v1 stay whole for the cases that follow.
    auto add = [&d](const char *name, sf::Bytes b, int code, int tests, const char *log) {
        d.push_back({name, std::move(b), code, tests, log});
    };
    add("empty file", {}, 22, -1, "SURVEYS_ReadHeaderByFileVersion::Failed to read Version");
    add("three bytes", sf::Truncated(v2, 3), 22, -1, "Failed to read Version");
    // The version is read on its own before the rest, so four bytes get past that step and fail at
    // the next, with another log line.
    add("version word only", sf::Truncated(v2, 4), 22, -1, "SURVEYS_ReadHeaderByFileVersion::Read Error");
    add("header short by one", sf::Truncated(v2, 2248), 22, -1, "Read Error");
    add("version 1 header short", sf::Truncated(v1, 2243), 22, -1, "Read Error");
    // The header is complete and therefore taken, but the first record lacks one byte, so the
    // survey ends up with its details and no tests.
    add("first record short", sf::Truncated(v2, 2249 + 2838), 22, 0,
        "SURVEYS_ReadTestByFileVersion::V002 Read Failed");
    // A record counts only when it is complete: one missing byte at the end loses the third test
    // and keeps the first two.
    add("third record short", sf::Truncated(v2, v2.size() - 1), 22, 2, "V002 Read Failed");
    add("version 1 record short", sf::Truncated(v1, v1.size() - 10), 22, 2,
        "SURVEYS_ReadTestByFileVersion::V001 Read Failed (");
    // The announced number drives the reading, not the size. The fourth read finds no data and
    // fails, with three tests already kept.
    add("announces 5, holds 3", sf::SurveyV2(h, three, 5), 22, 3, "V002 Read Failed");
    // The three records are ignored because the header announces none.
    add("announces 0, holds 3", sf::SurveyV2(h, three, 0), 19, 0, "Survey Is Empty");
    {
        sf::Bytes b = v2;
        // A negative number opens without an error, unlike 0, which is answered with code 19.
        sf::PutI32(b, sf::kNumberOfTests, -1);
        add("negative count: an empty survey", b, 0, 0, "");
    }
    {
        sf::Bytes b = v2;
        sf::PutI32(b, 0, 3);
        add("version 3", b, 17, -1, "SURVEYS_ReadHeaderByFileVersion::Unknown Header Version");
        // The version is judged before the length, so this gives 17 and not the 22 of a short
        // header.
        add("version 3, short", sf::Truncated(b, 100), 17, -1, "Unknown Header Version");
        sf::PutI32(b, 0, 0);
        add("version 0", b, 17, -1, "Unknown Header Version");
    }
    {
        sf::Bytes b = v2;
        // The word at offset 4 is the header's own size. The value 2245 is refused for version 1
        // as well, although its header takes up 2245 bytes in the file.
        sf::PutI32(b, 4, 2245);
        add("header size 2245", b, 18, -1, "SURVEYS_ReadHeaderByFileVersion::V002 Header Size Error 2245");
        sf::Bytes c = v1;
        sf::PutI32(c, 4, 2245);
        add("version 1 header size 2245", c, 18, -1, "V001 Header Size Error 2245");
    }
    {
        sf::Bytes b = v2;
        // 2249 + 2839 is the size word at the start of the second record. The first has been read
        // by then and is kept.
        sf::PutI32(b, 2249 + 2839, 2838);
        add("second record size", b, 18, 1, "SURVEYS_ReadTestByFileVersion::V002 Data Size Error 2838");
        sf::Bytes c = v1;
        // A version 1 record starts at 2245, and the size of a version 2 record is not accepted in
        // it.
        sf::PutI32(c, 2245, 2839);
        add("version 1 record size", c, 18, 0, "V001 Data Size Error 2839");
    }
    {
        sf::Bytes b = v2;
        // Types above the known ones are let through, but a negative one is refused before the
        // header is taken, so the open survey stays.
        sf::PutI32(b, sf::kSurveyType, 3);
        add("survey type 3: opened", b, 0, 3, "");
        sf::PutI32(b, sf::kSurveyType, -1);
        add("survey type -1", b, 4, -1, "Survey Type Error -1");
    }
    // Each value lies just outside its range. They are put into the third record, so the two
    // before it must survive.
    const struct { const char *name; size_t offset; int32_t value; } ranges[] = {
        {"result 8", sf::kT2Result, 8},
        {"result -1", sf::kT2Result, -1},
        {"member type 5", sf::kT2MemberType, 5},
        {"surface condition 5", sf::kT2SurfaceCondition, 5},
        {"cycles received 4", sf::kT2CyclesReceived, 4},
    };
    for (const auto &r : ranges) {
        sf::Bytes b = v2;
        sf::PutI32(b, 2249 + 2839 * 2 + r.offset, r.value);
        add(r.name, b, 4, 2, "SURVEYS_ReadTestByFileVersion::Data Range Error");
    }
    {
        sf::Bytes b = v2;
        // Slot 1 starts 681 bytes after slot 0, and its two-byte cycle number lies 25 bytes in.
        // With three slots the numbers run from 0 to 2, so 3 is refused, and as this is the first
        // record no test is kept.
        sf::PutU16(b, 2249 + sf::kT2Cycles + 681 + 25, 3); // cycle number of slot 1
        add("cycle number 3", b, 4, 0, "Data Range Error");
    }
    return d;
}

TEST_F(SurveyFile, DamagedFilesGiveTheirCodeAndKeepWhatWasRead)
{
    for (const Damaged &d : DamagedFiles()) {
        SCOPED_TRACE(d.name);
        SURVEYS_Init();
        // A title that no image contains, to tell an untouched survey from one that took the
        // header.
        std::snprintf(SURVEY_Get()->acTitle, sizeof SURVEY_Get()->acTitle, "before");
        std::string path = Write("damaged.osf", d.bytes);
        MarkLog();
        EXPECT_EQ(SURVEYS_ReadFromFile(path.c_str()), d.code);
        // The whole new log is printed on a failure, as the search alone would not tell what was
        // logged instead.
        EXPECT_NE(NewLog().find(d.log), std::string::npos) << NewLog();
        if (d.tests < 0) {
            EXPECT_STREQ(SURVEY_Get()->acTitle, "before");
            EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
        } else {
            EXPECT_STREQ(SURVEY_Get()->acTitle, sf::SampleHeader().title.c_str());
            EXPECT_EQ(SURVEYS_NumberOfTestResults(), d.tests);
            // A survey read in part is not marked as changed, so nothing asks to save it over the
            // damaged file.
            EXPECT_EQ(+SURVEY_Get()->iUnsaved, 0);
        }
    }
}

TEST_F(SurveyFile, UnterminatedTextsAreCutAtTheirWidthOnACharacterBoundary)
{
    sf::Header h = sf::SampleHeader();
    sf::Bytes b = sf::SurveyV2(h, {sf::SampleTest(5)});
    // FillText covers the whole width and leaves no terminator, so the reader has to make one at
    // the cost of the last byte.
    sf::FillText(b, sf::kTitle, 't');
    sf::FillText(b, sf::kStartDate, 'd');
    sf::FillText(b, sf::kFileName, 'f');
    // Notes: 253 'a' then the first two bytes of a three-byte character.
    sf::TextField notes{2249 + sf::kT2Notes, 255};
    sf::FillText(b, notes, 'a');
    // 253 + 2 bytes fill the field, but the character needs a third. Cutting at 254 would leave
    // its first byte alone, so the text must end at 253.
    b[notes.offset + 253] = 0xE2;
    b[notes.offset + 254] = 0x82;
    // ID: full width ending in a whole two-byte character.
    sf::TextField id{2249 + sf::kT2Id, 64};
    sf::FillText(b, id, 'i');
    // The character takes bytes 62 and 63, and the last of these is needed for the terminator.
    // Half a character may not stay, so 62 letters remain.
    b[id.offset + 62] = 0xC3;
    b[id.offset + 63] = 0xA9;
    // Location: full width of Windows-1252 bytes, kept as they are.
    sf::TextField location{2249 + sf::kT2Location, 64};
    // Alone, 0xE9 would announce a three-byte character in UTF-8. With no valid bytes after it
    // there is nothing to keep together, so the text is cut at 63 bytes like plain letters.
    sf::FillText(b, location, '\xE9');

    std::string path = Write("texts.osf", b);
    ASSERT_EQ(SURVEYS_ReadFromFile(path.c_str()), 0);
    SurveyRecord *s = SURVEY_Get();
    EXPECT_EQ(std::string(s->acTitle), std::string(254, 't'));
    EXPECT_EQ(std::string(s->acStartDate), std::string(63, 'd'));
    EXPECT_STREQ(s->acFilename, "texts.osf");
    FMDTestRecord t;
    ASSERT_EQ(SURVEYS_GetTest(1, &t), 0);
    EXPECT_EQ(std::string(t.acNotes), std::string(253, 'a')) << "the broken character is dropped";
    EXPECT_EQ(std::string(t.acID), std::string(62, 'i')) << "a character cut in two is dropped";
    EXPECT_EQ(std::string(t.acLocation), std::string(63, '\xE9'));
}

TEST_F(SurveyFile, ProgressIsShownFromFiftyTests)
{
    // One below the limit and one on it: 49 tests must not show any progress, 50 must.
    for (int n : {49, 50}) {
        SCOPED_TRACE(n);
        SURVEYS_Init();
        std::vector<FMDTestRecord> tests(n, MakeTest(FMD_RESULT__DRY, "P"));
        FillSurvey(tests);
        std::string path = Path("progress.osf");
        Views().progress.clear();
        ASSERT_EQ(SURVEYS_WriteToFile(path.c_str()), 0);
        // Copied and then cleared, because the read that follows reports through the same
        // recorder.
        std::vector<std::vector<int>> written = Views().progress;
        Views().progress.clear();
        ASSERT_EQ(SURVEYS_ReadFromFile(path.c_str()), 0);
        std::vector<std::vector<int>> read = Views().progress;
        if (n == 49) {
            EXPECT_TRUE(written.empty());
            EXPECT_TRUE(read.empty());
            continue;
        }
        // Each entry holds the show flag, the total and the number done. The start is reported
        // twice with 0, then follows one call per test and a last one that hides the display, 53
        // in all.
        std::vector<std::vector<int>> want = {{1, 50, 0}, {1, 50, 0}};
        for (int i = 1; i <= 50; i++)
            want.push_back({1, 50, i});
        want.push_back({0, 0, 0});
        EXPECT_EQ(written, want);
        EXPECT_EQ(read, want);
    }
}

// Presses the report pop-up's Cancel once the first test has gone through.
void CancelAfterFirst(int show, int, int value)
{
    // The flag keeps the closing call out, and waiting for 1 lets one test pass before the cancel.
    // The transfer has to notice it before the second test.
    if (show && value == 1)
        cbReportProgressControls(0, PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
}

TEST_F(SurveyFile, ACancelledWriteLeavesTheOldFile)
{
    // 60 lies above the limit of 50. With fewer than 50 the progress callback would not be called
    // and nothing would press Cancel.
    std::vector<FMDTestRecord> tests(60, MakeTest(FMD_RESULT__DRY, "C"));
    FillSurvey(tests);
    std::string path = Write("keep.osf", sf::SurveyV2(sf::SampleHeader(), {sf::SampleTest(1)}));
    sf::Bytes before = sf::ReadFile(path);
    // Set by hand, to show that a cancelled save does not clear it.
    SURVEY_Get()->iUnsaved = 1;

    // Only the progress callback is set, the last of the six. The other views are null and have to
    // be skipped.
    SurveyViews views = {nullptr, nullptr, nullptr, nullptr, nullptr, CancelAfterFirst};
    SURVEYS_SetViews(&views);
    MarkLog();
    EXPECT_EQ(SURVEYS_WriteToFile(path.c_str()), FMD_ERR__CANCELLED);
    // The old file must be byte for byte the same, so new data may not go into it before the write
    // is complete.
    EXPECT_TRUE(sf::ReadFile(path) == before);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    EXPECT_NE(NewLog().find("SURVEYS_WriteToFile :: User Cancelled"), std::string::npos);
    // A partly written file under any other name would turn up in this listing.
    for (const auto &entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "keep.osf") << "no temporary file is left";
}

TEST_F(SurveyFile, ACancelLeftFromAReportDoesNotStopATransfer)
{
    // Leaves the cancel flag set as a report does. The transfers below succeed only if the flag is
    // reset at their start and not merely read.
    cbReportProgressControls(0, PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(PROGRESSPANEL_GetUserCancelled(), 1);
    std::vector<FMDTestRecord> tests(60, MakeTest(FMD_RESULT__DRY, "C"));
    FillSurvey(tests);
    std::string path = Path("whole.osf");
    EXPECT_EQ(SURVEYS_WriteToFile(path.c_str()), 0);
    EXPECT_EQ(fs::file_size(path), 2249u + 60u * 2839u);
    EXPECT_EQ(SURVEYS_ReadFromFile(path.c_str()), 0);
    // All 60 tests are back, so the read was not stopped by the old flag either.
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 60);
}

TEST_F(SurveyFile, ACancelledReadIsReported)
{
    std::vector<sf::Test> tests(60, sf::SampleTest(2));
    std::string path = Write("long.osf", sf::SurveyV2(sf::SampleHeader(), tests));
    SurveyViews views = {nullptr, nullptr, nullptr, nullptr, nullptr, CancelAfterFirst};
    SURVEYS_SetViews(&views);
    EXPECT_EQ(SURVEYS_ReadFromFile(path.c_str()), FMD_ERR__CANCELLED);
    // The test read before the cancel stays in the survey. A cancelled read does not bring back
    // the survey that was open before.
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 1);
}

TEST_F(SurveyFile, AFileThatCannotBeCreatedIsCode24)
{
    FillSurvey({MakeTest(FMD_RESULT__DRY)});
    SURVEY_Get()->iUnsaved = 1;
    // Two ways to fail: the folder does not exist, and the name is already taken by a directory.
    const std::string paths[] = {(folder / "no such folder" / "s.osf").string(), Path("taken.osf")};
    // The directory is given content, so it cannot be replaced like an empty one; the check at the
    // end makes sure that it is still there.
    fs::create_directories(folder / "taken.osf" / "inside");
    for (const std::string &path : paths) {
        MarkLog();
        EXPECT_EQ(SURVEYS_WriteToFile(path.c_str()), FMD_ERR__FILE_OPEN) << path;
        EXPECT_NE(NewLog().find("SURVEYS_WriteToFile :: fopen failed"), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(folder / "taken.osf" / "inside"));
    // A failed save must leave the survey marked, or the changes could be lost without a question
    // on exit.
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
}

#ifndef _WIN32
// A file size limit makes the disk "full" part way through the survey.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error that the code under test can handle, so this has
        // to come before the limit is set.
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes first and the handler second, so the signal is still ignored for as long
        // as the low limit applies.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }

private:
    struct rlimit saved;
    void (*oldHandler)(int);
};

TEST_F(SurveyFile, AFullDiskIsCode23AndLeavesTheOldFile)
{
    std::string path = Write("full.osf", sf::SurveyV2(sf::SampleHeader(), {sf::SampleTest(4)}));
    sf::Bytes before = sf::ReadFile(path);
    // 2249 + 80 * 2839 = 229369 bytes, more than twice the limit of 102400, so the write breaks
    // off part way.
    std::vector<FMDTestRecord> tests(80, MakeTest(FMD_RESULT__DRY, "F"));
    FillSurvey(tests);
    SURVEY_Get()->iUnsaved = 1;
    int result;
    {
        // Limits the whole process, including its log and test output, so it is confined to this
        // block and lifted before the checks run.
        FileSizeLimit limit(100 * 1024);
        result = SURVEYS_WriteToFile(path.c_str());
    }
    EXPECT_EQ(result, FMD_ERR__FILE_WRITE);
    // The old survey must still be complete after the failure, and the open one stays marked as
    // unsaved so that it can be stored elsewhere.
    EXPECT_TRUE(sf::ReadFile(path) == before);
    EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
    for (const auto &entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "full.osf") << "no temporary file is left";
}
#endif

} // namespace
