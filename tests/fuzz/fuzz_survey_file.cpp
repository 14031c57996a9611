// The survey file reader (versions 1 and 2) on arbitrary file contents.
//
// Always: the header and test readers over the input held in memory. What
// must hold: a header read gives clean texts and a survey type of 0 or more
// (0 for version 1); each test read has its size words set, clean texts and
// values that index their tables; each read test encodes and decodes back to
// itself; and the summary counts every test.
//
// Replaying the corpus (the normal and sanitizer builds), also the whole
// file path: the input opened as a survey file, saved, opened again and saved
// again, which must give the same bytes and the same tests. (Under libFuzzer
// that part is left out: each open keeps the survey it replaces alive for
// the jobs that may still read it, which millions of opens would pile up.)
#include "FuzzFiles.h"

#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "surveys/Surveys.h"

#include <algorithm>

using namespace fuzzfiles;

static void CheckTest(const FMDTestRecord &t)
{
    int32_t size = t.iSize, result = t.iResult, memberType = t.iMemberType, surface = t.iSurfaceCondition,
            cycles = t.iCyclesReceived;
    if (size != FMD_TEST_RECORD_SIZE)
        Fail("test size");
    for (int c = 0; c < FMD_TEST_CYCLES; c++) {
        int32_t cycleSize = t.asCycles[c].iSize;
        int16_t gainMode = t.asCycles[c].iCycleNumber;
        if (cycleSize != FMD_CYCLE_RESULT_SIZE || gainMode < 0 || gainMode >= GAIN_MODE__COUNT)
            Fail("cycle size or gain mode");
    }
    if (result < 0 || result >= FMD_RESULT__COUNT || memberType < 0 || memberType >= MEMBER_TYPE__COUNT ||
        surface < 0 || surface >= SURFACE_CONDITION__COUNT || cycles < 0 || cycles > FMD_TEST_CYCLES)
        Fail("a value that indexes a table is out of range");
    if (!CleanField(t.acNotes, sizeof t.acNotes) || !CleanField(t.acID, sizeof t.acID) ||
        !CleanField(t.acPosition, sizeof t.acPosition) || !CleanField(t.acOverrideReason, sizeof t.acOverrideReason) ||
        !CleanField(t.acLocation, sizeof t.acLocation))
        Fail("test text");
    uint8_t image[FMD_TEST_RECORD_SIZE];
    FMDTEST_EncodeRecord(&t, image);
    FMDTestRecord back;
    FMDTEST_DecodeRecord(image, &back);
    if (memcmp(&back, &t, sizeof t) != 0)
        Fail("a test does not encode and decode back to itself");
}

static void CheckHeader(const SurveyRecord &h, int version)
{
    const char *texts[] = {h.acFilename, h.acTitle, h.acClient, h.acLocation, h.acAssetReference, h.acSurveyCompany,
                           h.acStartDate, h.acEndDate, h.acReportNumber, h.acSurveyor, h.acNotes};
    const size_t widths[] = {sizeof h.acFilename, sizeof h.acTitle, sizeof h.acClient, sizeof h.acLocation,
                             sizeof h.acAssetReference, sizeof h.acSurveyCompany, sizeof h.acStartDate,
                             sizeof h.acEndDate, sizeof h.acReportNumber, sizeof h.acSurveyor, sizeof h.acNotes};
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; i++)
        if (!CleanField(texts[i], widths[i]))
            Fail("header text");
    // A count below 0 reads as no tests, and a type above the known ones
    // as a free survey; below 0 a type is refused.
    int32_t type = h.iSurveyType;
    if ((version != 1 && version != 2) || type < 0 || (version == 1 && type != SURVEY_TYPE__FREE))
        Fail("header version or type");
}

static void ReadInMemory(const uint8_t *data, size_t size)
{
    FILE *file = fmemopen(size ? (void *)data : (void *)"", size, "rb");
    if (!file)
        Fail("fmemopen");
    SurveyRecord header;
    memset(&header, 0, sizeof header);
    int version = 0;
    int rc = SURVEYS_ReadHeaderByFileVersion(file, &version, &header);
    if (rc != 0 && rc != FMD_ERR__FILE_READ && rc != FMD_ERR__SURVEY_SIZE && rc != FMD_ERR__SURVEY_VERSION &&
        rc != FMD_ERR__DATA)
        Fail("header result");
    std::vector<FMDTestRecord> tests;
    if (rc == 0) {
        CheckHeader(header, version);
        for (int i = 0; i < header.iNumberOfTests; i++) {
            FMDTestRecord t;
            memset(&t, 0, sizeof t);
            int r = SURVEYS_ReadTestByFileVersion(file, version, &t);
            if (r != 0) {
                if (r != FMD_ERR__FILE_READ && r != FMD_ERR__SURVEY_SIZE && r != FMD_ERR__DATA)
                    Fail("test result");
                break;
            }
            CheckTest(t);
            tests.push_back(t);
        }
    }
    fclose(file);
    TestSummary summary;
    SURVEYS_SummariseTests(tests, 0, &summary);
    if (summary.iTests != (int32_t)tests.size() || summary.iCompleted + summary.iNotRun > summary.iTests)
        Fail("summary");
}

#ifdef ORVFMD_FUZZ_REPLAY
static void InitSurveys()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SurveyViews quiet = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SURVEYS_SetViews(&quiet);
    SURVEYS_Init();
}

static std::vector<FMDTestRecord> OpenTests()
{
    std::vector<FMDTestRecord> tests;
    SurveyRecord header;
    if (SURVEYS_CopyOpenSurvey(&header, &tests) != 0)
        Fail("no open survey");
    return tests;
}

static void ReadWholeFile(const uint8_t *data, size_t size)
{
    InitSurveys();
    std::string in = File("input.osf"), first = File("first.osf"), second = File("second.osf");
    Write(in, data, size);
    int rc = SURVEYS_ReadFromFile(in.c_str());
    if (rc == FMD_ERR__LIST_EMPTY || rc == FMD_ERR__SURVEY_FILE)
        Fail("open result");
    for (const FMDTestRecord &t : OpenTests())
        CheckTest(t);
    if (SURVEYS_WriteToFile(first.c_str()) != 0)
        Fail("save failed");
    std::vector<FMDTestRecord> saved = OpenTests();
    rc = SURVEYS_ReadFromFile(first.c_str());
    if (rc != 0 && !(rc == FMD_ERR__SURVEY_IS_EMPTY && saved.empty()))
        Fail("a saved survey does not open");
    std::vector<FMDTestRecord> reopened = OpenTests();
    if (reopened.size() != saved.size())
        Fail("a saved survey opens with another number of tests");
    for (size_t i = 0; i < saved.size(); i++) {
        // Reading marks every test as logged; the rest must be as saved.
        reopened[i].uiFlags = saved[i].uiFlags;
        if (memcmp(&reopened[i], &saved[i], sizeof saved[i]) != 0)
            Fail("a saved test opens as another");
    }
    // The header names the file the survey was opened from; the rest must
    // be the same bytes.
    std::vector<uint8_t> a = Read(first), b;
    if (SURVEYS_WriteToFile(second.c_str()) != 0 || (b = Read(second)).size() != a.size() || a.size() < 264)
        Fail("saving an opened survey again gives another size");
    if (strncmp((const char *)b.data() + 8, "first.osf", 256) != 0)
        Fail("the header does not name the file opened");
    std::fill(a.begin() + 8, a.begin() + 264, 0);
    std::fill(b.begin() + 8, b.begin() + 264, 0);
    if (a != b)
        Fail("saving an opened survey again gives other bytes");
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ReadInMemory(data, size);
#ifdef ORVFMD_FUZZ_REPLAY
    ReadWholeFile(data, size);
#endif
    return 0;
}
