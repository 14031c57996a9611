// The PDF survey report job against a recording stand-in for the report
// types: what it passes, in which order and in which words, its dialogs,
// its progress, its Cancel and its failures.
#include "DocWeaveRecorder.h"
#include "support/ReportSamples.h"

#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/TextStrings.h"
#include "panels/PanelFiles.h"
#include "panels/ReportUI.h"
#include "platform/docweave/DocWeave.h"
#include "platform/ui/UI.h"
#include "reports/PDFDocWeave.h"
#include "reports/ReportPDF.h"
#include "reports/ReportProgressPanel.h"
#include "support/PopupRecorder.h"
#include "platform/utility/Utility.h"
#include "surveys/MyStringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

using namespace reporttest;
using support::DocWeaveRecorder;
using support::PopupRecorder;
using support::RecordedCall;

namespace {

// Shared by the order test, which expects it unchanged, and the demo test, which expects it with "
// | Demo Mode" added.
const char *const kHeader = "OrvFMD | v1.1.17 | 16-July-2019";

// Fixture for tests that look at the calls the job makes instead of the file it writes. Each test
// creates its DocWeaveRecorder before runJob(), then reads the calls from the recorder and the
// pop-ups from shown.
class ReportPDF : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        target = folder.file("report.pdf");
    }

    // Runs the job on this thread with the file dialog answered by target.
    int runJob(ReportPDFJob *job)
    {
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        int result = REPORTPDF_GenerateReportThread(job);
        // The recorder ends with this call, so its list is copied. It replaces the list of the run
        // before, so in a test with several runs shown and messages() speak of the last one.
        shown = popups.all();
        return result;
    }
    ReportPDFJob *job(const std::vector<FMDTestRecord> &tests, int demo = 0)
    {
        // The logo path need not exist, because the recorder only notes the call that receives it.
        // A test that wants a logo to fail says so with failAt.
        return MakeJob(SampleSurvey(), tests, "/logos/logo.jpg", demo);
    }
    std::vector<support::RecordedPopup> messages() const
    {
        // Leaves out the Save dialog, which a job with at least one test opens each time.
        std::vector<support::RecordedPopup> out;
        for (const auto &p : shown)
            if (p.kind == UI_POPUP_MESSAGE)
                out.push_back(p);
        return out;
    }

    TempFolder folder;
    std::string target;
    std::vector<support::RecordedPopup> shown;
};

// Three test points: a Dry vertical one in mm, a Not Run one, and a Flooded
// Overridden horizontal one of 450 mm logged in inches with two cycles.
std::vector<FMDTestRecord> SmallSurvey()
{
    FMDTestRecord dry = SampleTest(1, FMD_RESULT__DRY, 1, 762);
    // Set outright instead of left to the sample's defaults, because the row test below compares
    // the exact words these values turn into.
    dry.iMemberType = MEMBER_TYPE__VERTICAL;
    dry.iSurfaceCondition = SURFACE_CONDITION__LIGHT;
    dry.uiSurfacePreparation = 0;
    FMDTestRecord notRun = SampleTest(2, FMD_RESULT__NOT_RUN, 0, 610);
    FMDTestRecord overridden = SampleTest(3, FMD_RESULT__FLOODED_OVERRIDDEN, 2, 450, true);
    overridden.iMemberType = MEMBER_TYPE__HORIZONTAL;
    // Shows up in the position text as "at 3 O'Clock". The vertical test above has no such line in
    // its row.
    overridden.iClockPosition = 3;
    overridden.iSurfaceCondition = SURFACE_CONDITION__HEAVY;
    // Two flags in one value: the row must list both words, each closed by a carriage return.
    overridden.uiSurfacePreparation = SURFACE_PREP__HAMMERING | SURFACE_PREP__GRINDING;
    // In millimetres although the test was logged in inches. The graph receives it converted, 400
    // / 25.4 or about 15.75.
    overridden.uiFloodedPosition = 400;
    return {dry, notRun, overridden};
}

// Builds the expected text from the same time stamp in local time, so the test holds in any time
// zone. It uses EXPECT because the ASSERT macros cannot be used in a function that returns a
// value.
std::string SystemTestTime(uint32_t when)
{
    struct tm local;
    EXPECT_EQ(UTIL_LocalTime((time_t)when, &local), 0);
    char text[100];
    strftime(text, sizeof text, "%d-%b-%y at %H:%M\r", &local);
    return text;
}

} // namespace

TEST_F(ReportPDF, PassesTheSurveyInItsFixedOrder)
{
    DocWeaveRecorder calls;
    std::vector<FMDTestRecord> tests = SmallSurvey();
    ASSERT_EQ(runJob(job(tests)), 0);
    // The table must be rendered after the last row and before the first A-scan group. There are
    // three rows but two groups, since the second test was not run; the first group has one graph
    // and the second has two. The logo follows the graphs, and Release comes last, after the file.
    const std::vector<std::string> expected = {
        "Initialize",          "Create",           "CreateDocument",      "AddSurveyDetails",
        "AddTestResultSummary", "AddTestResults",  "AddTestResults",      "AddTestResults",
        "RenderMigraDocument", "CreateNewAScanGroup", "AddAScanGraph",    "CreateNewAScanGroup",
        "AddAScanGraph",       "AddAScanGraph",    "AddReportLogoJPG",    "GenerateFile",
        "Release"};
    EXPECT_EQ(calls.methods(), expected);
    for (const RecordedCall &c : calls.calls()) {
        // Initialize and Release are left out of this check; each call between them must be made
        // for the survey report type.
        if (c.method != "Initialize" && c.method != "Release") {
            EXPECT_EQ(c.type, PDFDOCWEAVE_TYPE_SURVEY_REPORT) << c.method;
        }
    }

    RecordedCall doc = calls.find("CreateDocument").at(0);
    EXPECT_EQ(doc.text(0), "North Jacket Survey");
    EXPECT_EQ(doc.text(1), "NJ-FMD-0042");
    EXPECT_EQ(doc.text(2), kHeader);

    RecordedCall details = calls.find("AddSurveyDetails").at(0);
    const std::vector<std::string> texts = {"North Jacket Survey", "Northern Offshore Ltd", "Block 21/7, North Sea",
                                            "NJ-A", "Subsea Inspection Services", "03/03/2019", "05/03/2019",
                                            "NJ-FMD-0042", "J. Smith",
                                            "Annual flooded member survey of the jacket legs and braces."};
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ(details.text(i), texts[i]) << i;
    EXPECT_EQ(details.value(10), 3);

    RecordedCall summary = calls.find("AddTestResultSummary").at(0);
    EXPECT_EQ(summary.text(0), "");
    EXPECT_EQ(summary.text(1), "");
    EXPECT_EQ(summary.text(2), "Q3-FMD");
    EXPECT_EQ(summary.text(3), "012345");
    // An overridden test counts twice, as flooded and as overridden: the third test alone gives
    // both ones. The Not Run test is in the total of 3 but in no other count.
    const int counts[] = {0, 3, 1, 1, 0, 1, 0}; // 0, tests, flooded, overridden, partial, dry, obstructed
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(summary.value(4 + (size_t)i), counts[i]) << i;

    EXPECT_EQ(calls.find("AddReportLogoJPG").at(0).text(0), "/logos/logo.jpg");
    RecordedCall file = calls.find("GenerateFile").at(0);
    EXPECT_EQ(file.text(0), target);
    EXPECT_EQ(file.value(1), 1);
    // A report that went well is silent; the Save dialog is the only pop-up.
    EXPECT_TRUE(messages().empty());
}

TEST_F(ReportPDF, EachRowIsTheTestFieldByField)
{
    DocWeaveRecorder calls;
    std::vector<FMDTestRecord> tests = SmallSurvey();
    ASSERT_EQ(runJob(job(tests)), 0);
    std::vector<RecordedCall> rows = calls.find("AddTestResults");
    ASSERT_EQ(rows.size(), 3u);

    // Fields are numbered from 1 here and in the failure texts, while the arguments are indexed
    // from 0. Texts and numbers are kept apart because the recorder reads them with different
    // calls.
    struct Row {
        const char *name;
        std::vector<std::string> texts; // fields 1-5, 7-13
        std::vector<int32_t> values;    // fields 6, 14-18
    };
    // A test not run has dashes for its time and an empty system time, but keeps its size and
    // notes. In the overridden row 450 mm becomes 17.72 in, shown as 18, and the reason for the
    // override is put in front of the operator's notes. Words taken from a sample's default value
    // are looked up from the record instead of being repeated here.
    const Row expected[] = {
        {"dry in mm",
         {"14:05:09 03/03/19\r", "Leg A1", "T1", "762 mm", "Dry", "Node 1 upper", "", "Light", "Non", "",
          "Marine growth removed at point 1", SystemTestTime(tests[0].uiSystemTestTime)},
         {MEMBER_TYPE__VERTICAL, 1, 0, 1, 0, 0}},
        {"not run",
         {"--:--:-- --/--/--", "Leg A2", "T2", "610 mm", "Not Run", "Node 2 upper", "",
          apcTEXT_SurfaceConditionShort[tests[1].iSurfaceCondition], "Filing\r", "",
          "Marine growth removed at point 2", ""},
         {tests[1].iMemberType, 2, 0, 1, 0, 0}},
        {"overridden, 450 mm in inches",
         {"14:07:09 03/03/19\r", "Leg A3", "T3", "18 in", "Flooded\r\nOverridden", "Node 3 upper\nat 3 O'Clock", "",
          "Heavy", "Hammering\rGrinding\r", "",
          "User Overridden Flooded.\nReason = Visual flooding seen by ROV.\nMarine growth removed at point 3",
          SystemTestTime(tests[2].uiSystemTestTime)},
         {MEMBER_TYPE__HORIZONTAL, 3, 1, 1, 1, 1}},
    };
    // The argument index of each text above, in the same order. Index 5 is missing because it
    // holds a number; it opens valueAt.
    const size_t textAt[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12};
    const size_t valueAt[] = {5, 13, 14, 15, 16, 17};
    for (size_t r = 0; r < 3; r++) {
        // Makes sure that the highest index read below, 17, exists.
        ASSERT_EQ(rows[r].args.size(), 18u);
        for (size_t i = 0; i < 12; i++)
            EXPECT_EQ(rows[r].text(textAt[i]), expected[r].texts[i]) << expected[r].name << " field " << textAt[i] + 1;
        for (size_t i = 0; i < 6; i++)
            EXPECT_EQ(rows[r].value(valueAt[i]), expected[r].values[i])
                << expected[r].name << " field " << valueAt[i] + 1;
    }
}

TEST_F(ReportPDF, AScansOfEveryTestedTestWithTheirRangeAndTitle)
{
    DocWeaveRecorder calls;
    std::vector<FMDTestRecord> tests = SmallSurvey();
    ASSERT_EQ(runJob(job(tests)), 0);
    std::vector<RecordedCall> groups = calls.find("CreateNewAScanGroup");
    // The groups below are told apart by test number, 1 and 3, and not by their place in the list.
    ASSERT_EQ(groups.size(), 2u) << "the Not Run test has no group";
    EXPECT_EQ(groups[0].text(0), "Leg A1");
    EXPECT_EQ(groups[0].text(1), "T1");
    EXPECT_EQ(groups[0].value(2), 1);
    EXPECT_EQ(groups[1].value(2), 3);

    std::vector<RecordedCall> graphs = calls.find("AddAScanGraph");
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_EQ(graphs[0].value(0), 1);
    EXPECT_EQ(graphs[0].text(1), "Test 1; Gain 34 dB Gain Normal");
    // 762 x 13 / 10 is 990.6, and whole-number division leaves 990.
    EXPECT_EQ(graphs[0].number(2), 990.0) << "762 mm x 13 / 10, remainder dropped";
    EXPECT_EQ(graphs[0].number(3), 0.0);
    EXPECT_EQ(graphs[0].value(4), 0);

    // The first value is the number of the test point. The number in the title counts cycles and
    // starts again at 1 in each group, so the second graph of point 3 is titled "Test 2".
    EXPECT_EQ(graphs[1].value(0), 3);
    EXPECT_EQ(graphs[1].text(1), "Test 1; Gain 34 dB Gain Normal");
    EXPECT_EQ(graphs[2].text(1), "Test 2; Gain 40 dB Gain Mid");
    // The order of the steps matters: 450 x 13 / 10 gives 585 mm, and only then comes the
    // conversion, 585 / 25.4 = 23.03, cut to 23.
    EXPECT_EQ(graphs[1].number(2), 23.0) << "585 / 25.4 truncated";
    // The divisor is the float 25.4f widened to double, which differs slightly from the double
    // 25.4. The comparison allows only a few units in the last place, so the double constant would
    // not match.
    EXPECT_DOUBLE_EQ(graphs[1].number(3), 400.0 / (double)25.4f) << "not rounded";
    EXPECT_EQ(graphs[1].value(4), 1);
    for (size_t g = 0; g < 3; g++) {
        const RecordedCall &c = graphs[g];
        // Both are fatal checks, because the loop at the end indexes the array up to 639.
        ASSERT_EQ(c.args.at(5).kind, DOCWEAVE_ARG_INT32_ARRAY);
        ASSERT_EQ(c.args.at(5).array.size(), 640u);
    }
    // The third graph is the second cycle of the third test. Comparing every sample shows that the
    // curve is passed whole and unscaled, and that it is not the first cycle's again.
    const FMDCycleResult &second = tests[2].asCycles[1];
    for (int k = 0; k < 640; k++)
        ASSERT_EQ(graphs[2].args.at(5).array[(size_t)k], (int32_t)second.aucAScan[k]) << k;
}

TEST_F(ReportPDF, TheSameMemberInMillimetresHasItsOwnSizeAndRange)
{
    DocWeaveRecorder calls;
    // Same 450 mm as the third test of SmallSurvey, but not logged in inches: size and range stay
    // in millimetres, 450 and 585 in place of 18 and 23.
    ASSERT_EQ(runJob(job({SampleTest(1, FMD_RESULT__DRY, 1, 450)})), 0);
    EXPECT_EQ(calls.find("AddTestResults").at(0).text(3), "450 mm");
    EXPECT_EQ(calls.find("AddAScanGraph").at(0).number(2), 585.0);
}

// Where rounding and truncation differ: the size text is rounded, the
// A-scan range (size x 13 / 10 in inches) truncated.
TEST_F(ReportPDF, InchMembersHaveTheirSizeRoundedAndTheirRangeTruncated)
{
    struct Case {
        uint32_t mm;
        const char *size;
        double range;
    };
    const Case cases[] = {
        {600, "24 in", 30.0},  // 23.62 in; 780 / 25.4 = 30.71
        {1000, "39 in", 51.0}, // 39.37 in; 1300 / 25.4 = 51.18
        {1010, "40 in", 51.0}, // 39.76 in; 1313 / 25.4 = 51.69
    };
    for (const Case &c : cases) {
        // A new recorder for each case, so that at(0) is this run's first call and not one left
        // from the case before.
        DocWeaveRecorder calls;
        FMDTestRecord t = SampleTest(1, FMD_RESULT__FLOODED, 1, c.mm, true);
        ASSERT_EQ(runJob(job({t})), 0);
        EXPECT_EQ(calls.find("AddTestResults").at(0).text(3), c.size) << c.mm;
        RecordedCall graph = calls.find("AddAScanGraph").at(0);
        EXPECT_EQ(graph.number(2), c.range) << c.mm;
        // The flooded position is converted but, unlike the size and the range, neither rounded
        // nor cut.
        EXPECT_DOUBLE_EQ(graph.number(3), (double)t.uiFloodedPosition / (double)25.4f) << c.mm;
        EXPECT_EQ(graph.value(4), 1);
    }
}

// A logo that cannot be read is no failure: the default logo is tried in
// its place (when the first was the custom one) and the report is written.
TEST_F(ReportPDF, AnUnreadableLogoGivesWayToTheDefaultOne)
{
    struct Case {
        const char *fallback;
        std::vector<std::string> logos; // the paths tried
    };
    const Case cases[] = {
        {"/program/Orvane Logo.jpg", {"/logos/logo.jpg", "/program/Orvane Logo.jpg"}},
        {"", {"/logos/logo.jpg"}},
    };
    for (const Case &c : cases) {
        DocWeaveRecorder calls;
        // Only the first logo call fails, so a second one with the fallback path goes through. The
        // error code matters: with DOCWEAVE_ERR_LOGO the job goes on, whereas DOCWEAVE_ERR_FILE
        // from the same call ends it, as a later test shows.
        calls.failAt("AddReportLogoJPG", 1, DOCWEAVE_ERR_LOGO);
        ReportPDFJob *j = job(SmallSurvey());
        // With an empty fallback no second call may be made, and the report is written without a
        // logo.
        std::snprintf(j->acFallbackLogoPath, sizeof j->acFallbackLogoPath, "%s", c.fallback);
        ASSERT_EQ(runJob(j), 0) << c.fallback;
        std::vector<std::string> tried;
        for (const RecordedCall &l : calls.find("AddReportLogoJPG"))
            tried.push_back(l.text(0));
        EXPECT_EQ(tried, c.logos);
        std::vector<std::string> methods = calls.methods();
        ASSERT_GE(methods.size(), 2u);
        // The last call is Release, so the file must be the one before it. The logo's failure has
        // not cut the job short.
        EXPECT_EQ(methods[methods.size() - 2], "GenerateFile") << c.fallback;
        std::vector<support::RecordedPopup> m = messages();
        // One message in both cases, naming the logo that could not be read even when the fallback
        // took its place.
        ASSERT_EQ(m.size(), 1u) << c.fallback;
        EXPECT_EQ(m[0].title, "Create PDF Report");
        EXPECT_NE(m[0].message.find("/logos/logo.jpg"), std::string::npos) << m[0].message;
    }
}

TEST_F(ReportPDF, DemoModeIsNamedInTheHeaderLine)
{
    DocWeaveRecorder calls;
    ASSERT_EQ(runJob(job(SmallSurvey(), 1)), 0);
    EXPECT_EQ(calls.find("CreateDocument").at(0).text(2), std::string(kHeader) + " | Demo Mode");
}

TEST_F(ReportPDF, TheFileDialogOffersTheDefaultNameInTheDocumentsFolder)
{
    DocWeaveRecorder calls;
    ASSERT_EQ(runJob(job(SmallSurvey())), 0);
    ASSERT_FALSE(shown.empty());
    // The file dialog must be the first pop-up, as the job asks for the file before it builds
    // anything.
    const support::RecordedPopup &dialog = shown.front();
    EXPECT_EQ(dialog.kind, UI_POPUP_FILE_SELECT);
    EXPECT_EQ(dialog.title, "Save PDF Report");
    EXPECT_EQ(dialog.fileTypeList, "*.pdf");
    EXPECT_EQ(dialog.fileButton, UI_FILE_BUTTON_SAVE);
    char documents[FOLDERKIT_PATH_SIZE] = "";
    ASSERT_EQ(FOLDERKIT_GetMyDocumentsPath(documents), 0);
    EXPECT_EQ(dialog.defaultDirectory, documents);
    // The survey's file name without its extension, then six digits, four digits and the new
    // extension. A pattern is used because the digits change from run to run.
    EXPECT_TRUE(std::regex_match(dialog.defaultFileSpec, std::regex("North Jacket_[0-9]{6}_[0-9]{4}\\.pdf")))
        << dialog.defaultFileSpec;
}

TEST_F(ReportPDF, ShortOrMissingSurveyNamesOfferAPattern)
{
    // An unsaved survey has no name at all, and the other two are five characters long. None of
    // them yields a default name, so the dialog gets the bare pattern.
    const char *const names[] = {"", "a.osf", "ab.os"};
    for (const char *name : names) {
        DocWeaveRecorder calls;
        SurveyRecord survey = SampleSurvey();
        std::snprintf(survey.acFilename, sizeof survey.acFilename, "%s", name);
        PopupRecorder popups(UI_POPUP_CANCELLED);
        // Leaving the dialog with Cancel counts as a normal end: result 0, with no message after
        // it.
        EXPECT_EQ(REPORTPDF_GenerateReportThread(MakeJob(survey, SmallSurvey(), "")), 0);
        ASSERT_EQ(popups.count(), 1u) << name;
        EXPECT_EQ(popups.last().defaultFileSpec, "*.pdf") << name;
        EXPECT_TRUE(calls.calls().empty()) << "a cancelled dialog builds nothing";
        EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0) << "no pop-up before the file is chosen";
    }
}

// The name has to give way to the date and the extension, not the other way round. If the finished
// text were simply cut at the buffer's size, the ending checked below would be lost.
TEST_F(ReportPDF, ALongSurveyNameGivesADefaultNameThatFits)
{
    PopupRecorder popups(UI_POPUP_CANCELLED);
    SurveyRecord survey = SampleSurvey();
    std::string name;
    while (name.size() < 240)
        name += "\xC3\x98st ";          // multi-byte characters up to the end
    name = name.substr(0, 251) + ".osf"; // 255 bytes, a character cut only by the extension
    std::snprintf(survey.acFilename, sizeof survey.acFilename, "%s", name.c_str());
    EXPECT_EQ(REPORTPDF_GenerateReportThread(MakeJob(survey, SmallSurvey(), "")), 0);
    ASSERT_EQ(popups.count(), 1u);
    const std::string &spec = popups.last().defaultFileSpec;
    EXPECT_LT(spec.size(), (size_t)REPORTPDF_PATH_SIZE);
    EXPECT_TRUE(std::regex_search(spec, std::regex("_[0-9]{6}_[0-9]{4}\\.pdf$"))) << spec;
    // STRING_CutLength gives the length that ends on a whole character. When it equals the full
    // length, nothing was cut in two.
    EXPECT_EQ(STRING_CutLength(spec.c_str(), spec.size(), spec.size()), spec.size()) << "whole characters only";
}

TEST_F(ReportPDF, AnEmptySurveyIsRefusedWithAMessage)
{
    DocWeaveRecorder calls;
    EXPECT_EQ(runJob(job({})), FMD_ERR__SURVEY_IS_EMPTY);
    // The message is the only pop-up, so an empty survey is refused before the operator is asked
    // for a file.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, UI_POPUP_MESSAGE);
    EXPECT_EQ(shown[0].title, "Create PDF Report");
    EXPECT_EQ(shown[0].message, "There are no Tests in the Survey.\rReport cancelled.");
    EXPECT_TRUE(calls.calls().empty());
}

TEST_F(ReportPDF, ANullJobIsCode3AndFreesTheReportSlot)
{
    // Claimed first, as it would be for a job started from the menu. With no job to work on, the
    // thread function still has to give the slot back, or later reports would be refused as busy.
    ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    EXPECT_EQ(REPORTPDF_GenerateReportThread(nullptr), FMD_ERR__NULL_POINTER);
    // A claim that succeeds proves the release, but it also takes the slot, so it must be released
    // again for the tests that follow.
    EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 0) << "the job released the slot";
    PROGRESSPANEL_ReleaseReportJob();
}

TEST_F(ReportPDF, TheProgressCountsEveryStepItShows)
{
    DocWeaveRecorder calls;
    // All three start at -1, a value the bar does not show here, so a callback that never ran
    // would fail the checks.
    double maximum = -1, atLogo = -1, atFile = -1;
    std::string title;
    // Runs inside the recorded call, so it sees the bar as it stands at that step. After the job
    // the panel is gone and could not be read.
    calls.onCall([&](const RecordedCall &c) {
        int panel = PROGRESSPANEL_GetPanel();
        // Calls can come while there is no progress panel, and its controls must not be read then.
        if (panel <= 0)
            return;
        if (c.method == "AddReportLogoJPG") {
            UI_GetCtrlAttributeDouble(panel, PROGRESS_BAR, UI_ATTR_MAX_VALUE, &maximum);
            UI_GetCtrlValDouble(panel, PROGRESS_BAR, &atLogo);
            char text[64] = "";
            UI_GetPanelAttributeString(panel, UI_ATTR_TITLE, text, sizeof text);
            title = text;
        } else if (c.method == "GenerateFile") {
            UI_GetCtrlValDouble(panel, PROGRESS_BAR, &atFile);
        }
    });
    ASSERT_EQ(runJob(job(SmallSurvey())), 0);
    // 3 rows and 3 received cycles of the two tests that were run, then the file.
    EXPECT_EQ(maximum, 1.0 + 3 + 3);
    EXPECT_EQ(atLogo, 6.0);
    EXPECT_EQ(atFile, 6.0);
    EXPECT_EQ(title, "DocWeave");
    EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0) << "removed at the end";
}

TEST_F(ReportPDF, AllNotRunTestsGiveRowsWithoutAScans)
{
    DocWeaveRecorder calls;
    std::vector<FMDTestRecord> tests;
    for (int i = 1; i <= 4; i++)
        tests.push_back(SampleTest(i, FMD_RESULT__NOT_RUN));
    ASSERT_EQ(runJob(job(tests)), 0);
    EXPECT_EQ(calls.count("AddTestResults"), 4u);
    for (const RecordedCall &row : calls.find("AddTestResults"))
        EXPECT_EQ(row.text(0), "--:--:-- --/--/--");
    // No group and no graph is made, yet the file is still written, so a survey without any tested
    // point is a valid report.
    EXPECT_EQ(calls.count("CreateNewAScanGroup"), 0u);
    EXPECT_EQ(calls.count("GenerateFile"), 1u);
}

TEST_F(ReportPDF, CancelWhileTheRowsAreAddedWritesNoFile)
{
    DocWeaveRecorder calls;
    int rowsSeen = 0;
    calls.onCall([&](const RecordedCall &c) {
        // The count goes up only for rows, because && stops at other methods. Cancel is therefore
        // pressed once, during the first row.
        if (c.method == "AddTestResults" && ++rowsSeen == 1)
            cbReportProgressControls(PROGRESSPANEL_GetPanel(), PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
    });
    std::vector<FMDTestRecord> tests = SmallSurvey();
    // With four tests there are rows left to skip: Cancel comes in the first, the second is still
    // added, and the third and fourth must not appear.
    tests.push_back(SampleTest(4, FMD_RESULT__DRY));
    EXPECT_EQ(runJob(job(tests)), 0);
    // The row whose read finds the flag is still added; the A-scans of the
    // first test too; the logo call is made; no file is written.
    const std::vector<std::string> expected = {
        "Initialize",     "Create",         "CreateDocument",      "AddSurveyDetails",    "AddTestResultSummary",
        "AddTestResults", "AddTestResults", "RenderMigraDocument", "CreateNewAScanGroup", "AddAScanGraph",
        "AddReportLogoJPG", "Release"};
    EXPECT_EQ(calls.methods(), expected);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0);
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 0) << "removing the pop-up clears the flag";
}

TEST_F(ReportPDF, AFailedCallEndsTheJobWithAMessageThatNamesTheFile)
{
    struct Case {
        const char *method;
        // Which call of the method fails. A 2 lets the first row or graph succeed, so the failure
        // falls in the middle of a loop.
        int nth;
        const char *step;
        const char *lastBeforeRelease;
    };
    // The step names are the words the operator reads in the message, so changing them in the job
    // means changing them here.
    const Case cases[] = {
        {"Initialize", 1, "Loading the PDF writer", "Initialize"},
        {"Create", 1, "Creating Report", "Create"},
        {"AddTestResults", 2, "Adding Test Results", "AddTestResults"},
        {"AddAScanGraph", 2, "Adding Test Result A-Scans", "AddAScanGraph"},
        {"AddReportLogoJPG", 1, "Adding the report logo", "AddReportLogoJPG"},
        {"GenerateFile", 1, "Creating PDF File", "GenerateFile"},
    };
    for (const Case &c : cases) {
        DocWeaveRecorder calls;
        // The same error is used at each step, so one result code is expected for all of them.
        // Only the step's name in the message differs.
        calls.failAt(c.method, c.nth, DOCWEAVE_ERR_FILE);
        EXPECT_EQ(runJob(job(SmallSurvey())), FMD_ERR__FILE_WRITE) << c.method;
        std::vector<std::string> methods = calls.methods();
        ASSERT_FALSE(methods.empty());
        // If Initialize or Create fails there is no instance yet, so no Release may follow. After
        // any later failure Release must be the last call.
        bool created = std::string(c.method) != "Initialize" && std::string(c.method) != "Create";
        if (created) {
            EXPECT_EQ(methods.back(), "Release") << c.method << ": the instance is given back";
            // Taken off so that the next check sees the failed call itself as the last one before
            // the release.
            methods.pop_back();
        }
        EXPECT_EQ(methods.back(), c.lastBeforeRelease) << c.method << ": nothing runs after the failure";
        std::vector<support::RecordedPopup> m = messages();
        ASSERT_EQ(m.size(), 1u) << c.method;
        EXPECT_EQ(m[0].title, "Create PDF Report");
        EXPECT_NE(m[0].message.find(target), std::string::npos) << m[0].message;
        EXPECT_NE(m[0].message.find(std::string(c.step) + " failed"), std::string::npos) << m[0].message;
        EXPECT_NE(m[0].message.find(DOCWEAVE_GetErrorString(DOCWEAVE_ERR_FILE)), std::string::npos);
        EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0) << c.method;
    }
}

TEST_F(ReportPDF, LongTextsAreCutOnACharacterBoundary)
{
    DocWeaveRecorder calls;
    FMDTestRecord t = SampleTest(1, FMD_RESULT__FLOODED_OVERRIDDEN, 1);
    std::string reason, notes;
    // Characters of three bytes for the reason and of two bytes for the notes, so a cut at a fixed
    // byte count could fall inside either kind.
    while (reason.size() < 250)
        reason += "\xE2\x82\xAC"; // three bytes each
    while (notes.size() < 250)
        notes += "\xC3\x98";
    STRING_CopyText(t.acOverrideReason, sizeof t.acOverrideReason, reason.c_str());
    STRING_CopyText(t.acNotes, sizeof t.acNotes, notes.c_str());
    STRING_CopyText(t.acPosition, sizeof t.acPosition, std::string(63, 'p').c_str());
    t.iMemberType = MEMBER_TYPE__HORIZONTAL;
    // A clock position no dial has, chosen for its length: eleven characters are about the most an
    // int can take. After the 63 characters of the position, the whole text must still come
    // through uncut.
    t.iClockPosition = -2147483647;
    ASSERT_EQ(runJob(job({t})), 0);
    RecordedCall row = calls.find("AddTestResults").at(0);
    const std::string &text = row.text(11);
    // Reason and notes are about 250 bytes each, so together they do not fit and have to be
    // shortened. The opening words and the reason come first and are kept at the front.
    EXPECT_LE(text.size(), 254u);
    EXPECT_EQ(text.rfind("User Overridden Flooded.\nReason = ", 0), 0u);
    EXPECT_EQ(STRING_CutLength(text.c_str(), text.size(), text.size()), text.size()) << "no character cut in two";
    EXPECT_EQ(row.text(6), std::string(63, 'p') + "\nat -2147483647 O'Clock");
}

TEST_F(ReportPDF, ValuesFromTheRecordAreLookedUpWithinTheirTables)
{
    DocWeaveRecorder calls;
    FMDTestRecord t = SampleTest(1, FMD_RESULT__DRY, 1);
    // Far outside the table of surface conditions; the row must show an empty text instead of
    // reading past the end.
    t.iSurfaceCondition = 99;
    // No gain name belongs to this cycle number, so the title ends after "dB ". The "Test 1" in it
    // comes from the cycle's place in the record, not from this field.
    t.asCycles[0].iCycleNumber = 7;
    FMDTestRecord many = SampleTest(2, FMD_RESULT__DRY, 3);
    // More cycles than the record's three sample ones. The count is held to 3, so three graphs are
    // drawn.
    many.iCyclesReceived = 9;
    FMDTestRecord none = SampleTest(3, FMD_RESULT__DRY, 1);
    // A negative count is taken as 0: no graph, but the group is still made because the test was
    // run.
    none.iCyclesReceived = -4;
    FMDTestRecord strange = SampleTest(4, FMD_RESULT__DRY, 1);
    // An unknown result gives an empty text. It is not Not Run, so the test keeps its group and
    // its graph.
    strange.iResult = 42;
    FMDTestRecord broken = SampleTest(5, FMD_RESULT__DRY, 1);
    broken.iSize = 100; // not a whole record: reported as a cleared one
    ASSERT_EQ(runJob(job({t, many, none, strange, broken})), 0);
    std::vector<RecordedCall> rows = calls.find("AddTestResults");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text(8), "");
    EXPECT_EQ(rows[3].text(4), "");
    EXPECT_EQ(rows[4].text(0), "--:--:-- --/--/--");
    EXPECT_EQ(rows[4].text(1), "");
    EXPECT_EQ(rows[4].text(4), "Not Run");
    std::vector<RecordedCall> graphs = calls.find("AddAScanGraph");
    // 1 + 3 (clamped) + 0 + 1; the broken test has no group.
    ASSERT_EQ(graphs.size(), 5u);
    EXPECT_EQ(graphs[0].text(1), "Test 1; Gain 34 dB ");
    std::vector<RecordedCall> groups = calls.find("CreateNewAScanGroup");
    ASSERT_EQ(groups.size(), 4u);
    // The groups belong to tests 1 to 4 in order, so index 2 is the test with the negative count.
    EXPECT_EQ(groups[2].value(2), 3) << "a test with no cycle still has its group";
}

TEST_F(ReportPDF, TheReportSlotIsFreeAfterEveryRoad)
{
    {
        // Each block ends its recorder before the next begins, so the failure set in the second
        // cannot reach another run.
        DocWeaveRecorder calls;
        // Claimed by hand because runJob() calls the thread function directly and so goes round
        // the menu's start. The second claim returns 0 only if the job has released this one.
        ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
        runJob(job(SmallSurvey()));
        EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 0) << "after a report";
        PROGRESSPANEL_ReleaseReportJob();
    }
    {
        DocWeaveRecorder calls;
        calls.failAt("GenerateFile", 1, DOCWEAVE_ERR_FILE);
        ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
        runJob(job(SmallSurvey()));
        EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 0) << "after a failure";
        PROGRESSPANEL_ReleaseReportJob();
    }
    ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    // Needs no recorder, as an empty survey is refused before the first call to the report types.
    runJob(job({}));
    EXPECT_EQ(PROGRESSPANEL_ClaimReportJob(), 0) << "after an empty survey";
    PROGRESSPANEL_ReleaseReportJob();
}
