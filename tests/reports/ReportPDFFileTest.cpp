// The PDF survey report as written, read back with poppler-utils, and the
// job's road from the File menu through its worker thread.
#include "DocWeaveRecorder.h"
#include "support/ReportSamples.h"

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "panels/PanelFiles.h"
#include "panels/ReportUI.h"
#include "platform/docweave/DocWeave.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportPDF.h"
#include "reports/ReportProgressPanel.h"
#include "reports/ReportSetupPanel.h"
#include "support/PopupRecorder.h"
#include "support/UserFolderSandbox.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace reporttest;
using support::PopupRecorder;

namespace {

// Fixture for tests that produce a real PDF. gtest builds a new object per test, so folder, target
// and messages start fresh each time. Most tests run the job on the test's own thread through
// write(); the menu tests start it with REPORTPDF_StartReportJob and wait for it.
class ReportPDFFile : public ::testing::Test {
protected:
    // target is only a path at this point. No file is created, which is why a test can later
    // expect folder.names() to be empty.
    void SetUp() override
    {
        PANELS_RegisterAll();
        target = folder.file("North Jacket report.pdf");
    }
    // Runs one job to its end and returns its result code. The recorder answers the Save dialog
    // with target and exists only inside this call, so message texts are copied out before it
    // goes. Tests that also check a pop-up's title use a PopupRecorder of their own.
    int write(const std::vector<FMDTestRecord> &tests, const std::string &logo = DefaultLogoPath())
    {
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        int result = REPORTPDF_GenerateReportThread(MakeJob(SampleSurvey(), tests, logo));
        // The Save dialog is recorded as well. Without the filter on kind, messages would not be
        // empty even after a report that went well.
        for (const auto &p : popups.all())
            if (p.kind == UI_POPUP_MESSAGE)
                messages.push_back(p.message);
        return result;
    }

    TempFolder folder;
    std::string target;
    // Texts of the message pop-ups, in order. write() appends and does not clear, so a second call
    // in the same test would add to the first call's texts.
    std::vector<std::string> messages;
};

// Builds tests numbered 1 to n whose results repeat every six. The cycle count 1 + i % 3 repeats
// every three, so each result is tied to one count: dry 2, flooded 3, not run 1, partially flooded
// 2, overridden 3, aborted 1. Six tests thus give 2 + 3 + 0 + 2 + 3 + 1 = 11 graphs, as a test not
// run gets none.
std::vector<FMDTestRecord> Mixed(int n)
{
    // The order fixes which test number has which result: 1, 7, 13 are dry and 3, 9, 15 are not
    // run. Changing it moves the graph counts and the flooded marks the tests below look for.
    const int results[] = {FMD_RESULT__DRY, FMD_RESULT__FLOODED, FMD_RESULT__NOT_RUN,
                           FMD_RESULT__PARTIALLY_FLOODED, FMD_RESULT__FLOODED_OVERRIDDEN, FMD_RESULT__ABORTED};
    std::vector<FMDTestRecord> tests;
    for (int i = 1; i <= n; i++)
        tests.push_back(SampleTest(i, results[(i - 1) % 6], 1 + i % 3));
    return tests;
}

// The sample survey with Mixed(n) open in the program, as the menu finds it.
void OpenSurvey(int n)
{
    SURVEYS_Init();
    SurveyRecord header = SampleSurvey();
    // ASSERT_EQ leaves only this helper, not the test that called it. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that no job is started on a half-built survey.
    ASSERT_EQ(SURVEYS_Create(&header), 0);
    for (const FMDTestRecord &t : Mixed(n))
        ASSERT_EQ(LIST_InsertItem(SURVEY_Get()->hTestList, &t, LIST_END), LIST_OK);
}

// True when one single line holds every part, in whatever order. A part must stand between white
// space or the line's ends, so {"1", "Leg A1", "T1"} is not found in the row of test 10. Parts go
// into a regex unescaped, so characters such as "(" or "." would act as pattern signs.
bool HasLineWith(const std::string &text, const std::vector<std::string> &parts)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        bool all = true;
        for (const std::string &p : parts)
            all = all && std::regex_search(line, std::regex("(^|\\s)" + p + "(\\s|$)"));
        if (all)
            return true;
    }
    return false;
}

// The A-scan pages as read back: per page, in order, the group headings
// (test number, continued or not) and the graph titles, and the text that
// follows each group's heading up to the next one.
struct AScanPages {
    struct Line {
        int page;
        int heading;   // test number of a group heading, 0 for a graph title
        bool continued;
        // First among the headings and graph titles of the page. Other text above it, such as the
        // page header, does not count.
        bool firstOnPage;
    };
    std::vector<Line> lines;
    std::map<int, std::string> groupText; // by test number
    // One line of text for each heading whose numbers disagree, empty if there is none. Keeping it
    // as text lets the reader stay free of assertions; the tests compare it with "".
    std::string error;
};

// Reads the file page by page and sorts its lines into headings, graph titles and the rest. The
// rest is kept only as part of groupText, which also takes in the heading line itself and the page
// headers and footers that fall between two headings.
AScanPages ReadAScanPages(const std::string &path)
{
    AScanPages out;
    // Captures the test number, the number in the location, the number in the ID and the optional
    // continued mark. It fits only points named like the samples, "Leg A7" with "T7"; any other
    // naming would read back as no heading.
    std::regex heading("^\\s*Test (\\d+)\\s+\\|\\s+Location: Leg A(\\d+)\\s+\\|\\s+ID: T(\\d+)( \\(continued\\))?\\s*$");
    // The semicolon tells a graph title from a heading, which has a bar after its number. The
    // single digit here is the cycle within the test, not the number of the test.
    std::regex graph("^\\s*Test \\d; Gain \\d+ dB");
    int pages = PdfPages(path);
    // Declared outside the page loop on purpose: text at the top of a new page still belongs to
    // the group left open on the page before.
    int group = 0;
    for (int page = 1; page <= pages; page++) {
        std::istringstream lines(PdfText(path, page));
        std::string line;
        bool first = true;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_search(line, m, heading)) {
                int n = std::stoi(m[1].str());
                // Sample test 4 is at Leg A4 with ID T4, so the three numbers must be equal. "Test
                // 4 | Location: Leg A5 | ID: T4" would mean a heading was put together from two
                // records.
                if (m[2].str() != m[1].str() || m[3].str() != m[1].str())
                    out.error += "heading of test " + m[1].str() + " names another point: " + line + "\n";
                out.lines.push_back({page, n, m[4].matched, first});
                group = n;
                first = false;
            } else if (std::regex_search(line, graph)) {
                out.lines.push_back({page, 0, false, first});
                first = false;
            }
            // While group is 0 no heading has been met, so the cover and table pages in front of
            // the A-scans are left out. A continued heading has the same number and so adds to the
            // same entry.
            if (group > 0)
                out.groupText[group] += line + "\n";
        }
    }
    return out;
}

} // namespace

TEST_F(ReportPDFFile, TheTextShowsTheHeaderEveryRowAndTheGraphTitles)
{
    // Six tests are one full round of Mixed, so each of its results occurs once, including the Not
    // Run text looked for below.
    std::vector<FMDTestRecord> tests = Mixed(6);
    ASSERT_EQ(write(tests), 0);
    EXPECT_TRUE(messages.empty());
    std::string text = PdfText(target);
    EXPECT_NE(text.find("OrvFMD | v1.1.17 | 16-July-2019"), std::string::npos);
    EXPECT_EQ(text.find("Demo Mode"), std::string::npos);
    EXPECT_NE(text.find("North Jacket Survey"), std::string::npos);
    EXPECT_NE(text.find("Northern Offshore Ltd"), std::string::npos);
    for (int i = 1; i <= 6; i++) {
        std::string n = std::to_string(i);
        EXPECT_TRUE(HasLineWith(text, {n, "Leg A" + n, "T" + n})) << "row " << i;
    }
    // The number in a graph title counts the cycles of one test. "Test 3" is a third cycle, which
    // tests 2 and 5 have; test 3 itself was not run and has no graph.
    EXPECT_NE(text.find("Test 1; Gain 34 dB Gain Normal"), std::string::npos);
    EXPECT_NE(text.find("Test 3; Gain 46 dB Gain High"), std::string::npos);
    EXPECT_NE(text.find("Not Run"), std::string::npos);
    int pages = PdfPages(target);
    // Stops here if the file has a single page or could not be counted, since the page text below
    // is built from this number.
    ASSERT_GT(pages, 1);
    EXPECT_NE(text.find("Page 1 of " + std::to_string(pages)), std::string::npos);
    EXPECT_EQ(PdfPageSize(target), "595 x 842 pts (A4)");
    EXPECT_EQ(DOCWEAVE_InstanceCount(), 0) << "the instance is released";
}

TEST_F(ReportPDFFile, SurveyTextsArePlainTextNotMarkup)
{
    std::vector<FMDTestRecord> tests = {SampleTest(1, FMD_RESULT__DRY)};
    // Copied through "%s" so that the text arrives in the record unchanged. If the writer took it
    // as markup, the tags would vanish and "&amp;" would read back as "&".
    std::snprintf(tests[0].acLocation, sizeof tests[0].acLocation, "%s", "<b>Leg</b> &amp; <i>B2</i>");
    std::snprintf(tests[0].acNotes, sizeof tests[0].acNotes, "%s", "<font color=red>%s%n</font>");
    ASSERT_EQ(write(tests), 0);
    std::string text = PdfText(target);
    EXPECT_NE(text.find("<b>Leg</b> &amp; <i>B2</i>"), std::string::npos) << text;
    // The note is looked for in two pieces, before and after its space, because a line break in
    // the table cell may fall there. The "%s%n" in it must come back literally, not be used as a
    // format.
    EXPECT_NE(text.find("<font"), std::string::npos) << text;
    EXPECT_NE(text.find("color=red>%s%n"), std::string::npos) << text;
}

TEST_F(ReportPDFFile, TheLogoIsAJpegAndEveryFontIsEmbedded)
{
    ASSERT_EQ(write(Mixed(3)), 0);
    // notEmbedded starts at -1, so the check for 0 also fails if PdfFonts never sets it.
    int jpegs = 0, notEmbedded = -1;
    int images = PdfImages(target, &jpegs);
    EXPECT_GE(images, PdfPages(target)) << "a logo on every page";
    // Equal counts leave no room for any other kind of image, so a graph stored as a bitmap that
    // is not a JPEG would fail here.
    EXPECT_EQ(jpegs, images) << "every image is the JPEG logo";
    EXPECT_GE(PdfFonts(target, &notEmbedded), 2);
    EXPECT_EQ(notEmbedded, 0);
}

TEST_F(ReportPDFFile, TwoHundredTestsPaginateWithoutSplittingARow)
{
    std::vector<FMDTestRecord> tests = Mixed(200);
    // Each note begins and ends with a marker that has the row's number. A row is whole when both
    // markers are found on the same page, and the text between them is long enough to need several
    // lines in a table column.
    for (int i = 0; i < 200; i++)
        std::snprintf(tests[(size_t)i].acNotes, sizeof tests[(size_t)i].acNotes,
                      "Start%d marine growth removed with a water jet before the probe was placed End%d", i + 1,
                      i + 1);
    ASSERT_EQ(write(tests), 0);
    int pages = PdfPages(target);
    ASSERT_GT(pages, 10);
    EXPECT_EQ(PdfPageSize(target), "595 x 842 pts (A4)");
    int tablePages = 0;
    // Indexed by test number, so slot 0 is unused. The value 0 means that the marker was not found
    // on any page.
    std::vector<int> startPage(201, 0), endPage(201, 0);
    for (int page = 1; page <= pages; page++) {
        std::string text = PdfText(target, page);
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pages)), std::string::npos)
            << "page " << page;
        EXPECT_NE(text.find("OrvFMD | v1.1.17"), std::string::npos) << "page " << page;
        bool rows = false;
        for (int i = 1; i <= 200; i++) {
            // The space after the number keeps "Start1" from being found in "Start10" or
            // "Start100".
            if (text.find("Start" + std::to_string(i) + " ") != std::string::npos) {
                startPage[(size_t)i] = page;
                rows = true;
            }
            // The end marker may be the last thing on its line, so a word boundary is used instead
            // of a space; "End1" still does not match "End10".
            if (std::regex_search(text, std::regex("End" + std::to_string(i) + "\\b")))
                endPage[(size_t)i] = page;
        }
        // The column heading is required only on pages where a row starts. The front pages and the
        // A-scan pages have none to repeat.
        if (rows) {
            tablePages++;
            EXPECT_NE(text.find("Date /"), std::string::npos) << "the heading repeats on page " << page;
        }
    }
    EXPECT_GT(tablePages, 2);
    for (int i = 1; i <= 200; i++) {
        // Needed besides the next check: a row missing altogether has 0 in both vectors, and those
        // would compare equal.
        EXPECT_GT(startPage[(size_t)i], 0) << "row " << i;
        EXPECT_EQ(startPage[(size_t)i], endPage[(size_t)i]) << "row " << i << " is split";
    }
}

TEST_F(ReportPDFFile, CancelLeavesNoFile)
{
    // The recorder must be in place before write() runs the job, for its callback is what presses
    // Cancel in the middle of the rows.
    support::DocWeaveRecorder calls(true);
    calls.onCall([](const support::RecordedCall &c) {
        // Calls the button's callback directly with a commit event, on the thread that runs the
        // job, so the test needs no event loop. It fires again for each further row added.
        if (c.method == "AddTestResults")
            cbReportProgressControls(PROGRESSPANEL_GetPanel(), PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
    });
    // A cancelled job is not an error: it returns 0 and shows no message.
    EXPECT_EQ(write(Mixed(5)), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(calls.count("GenerateFile"), 0u);
    EXPECT_TRUE(folder.names().empty()) << "no file, no temporary file";
    EXPECT_EQ(DOCWEAVE_InstanceCount(), 0);
}

TEST_F(ReportPDFFile, AFailingWriteLeavesTheOldFileWhole)
{
    // Not a valid PDF, just bytes that no new report could equal, so that any overwrite or
    // truncation shows.
    const std::vector<uint8_t> old = {'%', 'P', 'D', 'F', '-', 'o', 'l', 'd'};
    support::writeFile(target, old);
    // Files may not grow past 16 KB for a moment: the new report cannot be written.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the job can report.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. It can be raised again without privileges, which a lowered
    // hard limit could not.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // No assertion stands between setting the limit and restoring it. One that returned early
    // would leave the whole test process with the limit and with the signal ignored.
    int result = write(Mixed(8));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(result, FMD_ERR__FILE_WRITE);
    EXPECT_EQ(support::readFile(target), old);
    // An exact list, so a leftover temporary file beside the old report fails it too.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"North Jacket report.pdf"}) << "no temporary file is left";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(target), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Creating PDF File failed"), std::string::npos) << messages[0];
}

// The logo is decoration: a custom logo that cannot be read gives way to the
// default one, no readable logo gives a report without one; the report is
// written either way and the operator told once which logo was missing.
TEST_F(ReportPDFFile, AnUnreadableLogoStillWritesTheReportAndTellsWhichLogo)
{
    std::string cut = folder.file("cut.jpg"); // the head of a JPEG: not readable
    std::vector<uint8_t> head = support::readFile(DefaultLogoPath());
    // Forty bytes keep the start of a real JPEG, so the file exists and begins correctly but holds
    // no usable picture. This is a different case from a path with no file.
    head.resize(40);
    support::writeFile(cut, head);
    // These two paths are never written to, so they stand for a missing default logo and a deleted
    // custom one.
    const std::string absentDefault = folder.file("Orvane Logo.jpg");
    const std::string deleted = folder.file("logos/gone.jpg");
    struct Case {
        const char *name;
        // logo is the path the job tries first, fallback the one it turns to next. An empty
        // fallback means there is nothing to turn to, as when the first was already the default.
        std::string logo, fallback;
        bool withLogo; // the default logo stood in
        // Pieces that must all occur in the message: what the report carries in the end, and each
        // path that failed.
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"no default logo beside the program", absentDefault, "", false, {"carries no logo", absentDefault}},
        {"a custom logo deleted", deleted, DefaultLogoPath(), true, {"carries the default logo", deleted}},
        {"a custom logo that is no readable JPEG", cut, DefaultLogoPath(), true, {"carries the default logo", cut}},
        {"no custom logo file chosen", "", DefaultLogoPath(), true, {"carries the default logo", "(no logo file chosen)"}},
        {"neither logo readable", cut, absentDefault, false, {"neither the custom logo nor", cut, absentDefault}},
    };
    for (const Case &c : cases) {
        // Without this, the report of the round before could satisfy the page and image checks of
        // this one.
        std::remove(target.c_str());
        messages.clear();
        ReportPDFJob *job = MakeJob(SampleSurvey(), Mixed(3), c.logo);
        // Set in the finished job, as MakeJob takes only the first logo path here. Each round
        // makes a new job, and the pointer is not used again after the run.
        std::snprintf(job->acFallbackLogoPath, sizeof job->acFallbackLogoPath, "%s", c.fallback.c_str());
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        ASSERT_EQ(REPORTPDF_GenerateReportThread(job), 0) << c.name;
        ASSERT_GT(PdfPages(target), 1) << c.name << ": the report is written";
        int jpegs = 0;
        int images = PdfImages(target, &jpegs);
        if (c.withLogo) {
            EXPECT_GE(jpegs, PdfPages(target)) << c.name << ": the default logo on every page";
        } else {
            // With no logo the count of all images must be 0, not just that of JPEGs, so no
            // placeholder picture may be put in.
            EXPECT_EQ(images, 0) << c.name;
        }
        std::vector<support::RecordedPopup> shown;
        for (const auto &p : popups.all())
            if (p.kind == UI_POPUP_MESSAGE)
                shown.push_back(p);
        // Also guards shown[0] below. One message is expected even where both logos fail, so the
        // two failures have to be told together.
        ASSERT_EQ(shown.size(), 1u) << c.name << ": told once";
        EXPECT_EQ(shown[0].title, "Create PDF Report");
        EXPECT_NE(shown[0].message.find(target), std::string::npos) << shown[0].message;
        for (const std::string &t : c.told)
            EXPECT_NE(shown[0].message.find(t), std::string::npos) << c.name << ": " << t << "\n" << shown[0].message;
        EXPECT_EQ(DOCWEAVE_InstanceCount(), 0);
    }
}

// A group of graphs that runs over a page break is headed again on the page
// it continues on, so no trace stands apart from its test point.
TEST_F(ReportPDFFile, AGroupThatContinuesOnANewPageRepeatsItsHeading)
{
    // Thirty tests are five rounds of Mixed: 25 groups with 5 x 11 = 55 graphs, enough for groups
    // to meet page ends.
    ASSERT_EQ(write(Mixed(30)), 0);
    AScanPages read = ReadAScanPages(target);
    EXPECT_EQ(read.error, "");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(read.lines.empty());
    int group = 0, continued = 0;
    for (const AScanPages::Line &l : read.lines) {
        if (l.firstOnPage) {
            EXPECT_NE(l.heading, 0) << "page " << l.page << " opens with a graph of test " << group
                                    << " without its heading";
        }
        if (l.heading != 0 && l.continued) {
            continued++;
            EXPECT_TRUE(l.firstOnPage) << "page " << l.page;
            // A continued heading must have the number of the last heading seen. For a new one the
            // number has to be greater, not just one more, because tests that were not run are
            // skipped: 2 is followed by 4.
            EXPECT_EQ(l.heading, group) << "page " << l.page << " continues the group of the page before";
        } else if (l.heading != 0) {
            EXPECT_GT(l.heading, group) << "page " << l.page << ": a new group is not marked continued";
        }
        // Updated after the checks, so that they compare this heading with the one before it.
        if (l.heading != 0)
            group = l.heading;
    }
    EXPECT_GT(continued, 0) << "30 tests of up to three graphs run groups over page breaks";
}

// A group's heading stays with its first graph: no page ends with a heading
// whose graph went on to the next page. A graph reads back as its title
// ("Test n; Gain ...") followed by its distance axis label, "Distance (mm)".
TEST_F(ReportPDFFile, NoPageEndsWithAGroupHeadingWithoutItsGraph)
{
    ASSERT_EQ(write(Mixed(30)), 0);
    // "Test n | Location: ... | ID: ...", continued or not.
    const std::regex heading("^\\s*Test \\d+\\s+\\|\\s+Location: .*\\|\\s+ID: \\S");
    const std::regex title("^\\s*Test \\d+; Gain \\d+ dB");
    const std::regex axis("^\\s*Distance \\((mm|in)\\)\\s*$");
    int pages = PdfPages(target);
    ASSERT_GT(pages, 10);
    int headings = 0;
    for (int page = 1; page <= pages; page++) {
        // Both are reset on each page, since a heading and its graph must share a page. A heading
        // sets open, a title then sets titled, and the axis label clears both. Later graphs of the
        // same group find open empty and are passed over.
        std::string open;    // the heading still waiting for its graph
        bool titled = false; // its graph's title seen, its axis not yet
        for (const std::string &line : PdfTextLines(target, page)) {
            if (std::regex_search(line, heading)) {
                EXPECT_EQ(open, "") << "page " << page << ": a heading without a graph before the next one";
                open = line;
                titled = false;
                headings++;
            } else if (!open.empty() && std::regex_search(line, title)) {
                titled = true;
            } else if (titled && std::regex_search(line, axis)) {
                open.clear();
                titled = false;
            }
        }
        EXPECT_EQ(open, "") << "page " << page << " of " << pages
                            << " ends with a group heading, its graph on the next page";
    }
    // Thirty tests give 25 groups, and continued headings add to that. The bound shows that the
    // pattern matched at all; with no match the loop would pass for nothing.
    EXPECT_GT(headings, 20) << "the headings were read back";
}

// Every test that was run has its group, headed with its number, Location
// and ID; a flooded test's graphs mark the flooded position, a dry test's do not.
TEST_F(ReportPDFFile, TheAScanPagesHeadEveryTestedTestAndMarkTheFloodedPosition)
{
    std::vector<FMDTestRecord> tests = Mixed(30);
    ASSERT_EQ(write(tests), 0);
    AScanPages read = ReadAScanPages(target);
    EXPECT_EQ(read.error, "");
    // Counts by test number. Looking up a number that was never counted gives 0, which is just
    // what a test that was not run should have.
    std::map<int, int> headings, graphs;
    int group = 0;
    for (const AScanPages::Line &l : read.lines) {
        if (l.heading != 0) {
            group = l.heading;
            // Continued headings add 0, so a group spread over three pages still counts as one.
            headings[group] += l.continued ? 0 : 1;
        } else {
            graphs[group]++;
        }
    }
    for (int i = 1; i <= 30; i++) {
        const FMDTestRecord &t = tests[(size_t)(i - 1)];
        // Everything but Not Run counts as run. An aborted test such as number 6 therefore has a
        // heading and a graph for its one cycle.
        bool run = t.iResult != FMD_RESULT__NOT_RUN;
        EXPECT_EQ(headings[i], run ? 1 : 0) << "test " << i;
        EXPECT_EQ(graphs[i], run ? t.iCyclesReceived : 0) << "test " << i;
        const std::string &text = read.groupText[i];
        std::string mark = "Flooded position " + std::to_string(t.uiFloodedPosition) + " mm";
        size_t marks = 0;
        for (size_t at = text.find("Flooded position"); at != std::string::npos;
             at = text.find("Flooded position", at + 1))
            marks++;
        // The dry, not run, aborted and overridden tests of this sample fall to the other branch
        // and must have no mark at all.
        if (t.iResult == FMD_RESULT__FLOODED || t.iResult == FMD_RESULT__PARTIALLY_FLOODED) {
            EXPECT_EQ(marks, (size_t)t.iCyclesReceived) << "test " << i << ": every graph marks it";
            EXPECT_NE(text.find(mark), std::string::npos) << "test " << i << "\n" << text;
        } else {
            EXPECT_EQ(marks, 0u) << "test " << i << "\n" << text;
        }
    }
}

TEST_F(ReportPDFFile, CancelDuringTheAScansLeavesAnExistingFileWhole)
{
    const std::vector<uint8_t> old = {'%', 'P', 'D', 'F', '-', 'o', 'l', 'd'};
    support::writeFile(target, old);
    support::DocWeaveRecorder calls(true);
    calls.onCall([](const support::RecordedCall &c) {
        // Cancel comes later than in the test above, after the table is complete, and must still
        // stop the job before it touches the file.
        if (c.method == "AddAScanGraph")
            cbReportProgressControls(PROGRESSPANEL_GetPanel(), PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
    });
    EXPECT_EQ(write(Mixed(6)), 0);
    // Proves that the job reached the graphs. Otherwise Cancel was never pressed and the checks
    // below would show nothing about it.
    EXPECT_GT(calls.count("AddAScanGraph"), 0u);
    EXPECT_EQ(calls.count("GenerateFile"), 0u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(support::readFile(target), old);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"North Jacket report.pdf"}) << "no temporary file";
    EXPECT_EQ(DOCWEAVE_InstanceCount(), 0);
}

// Sizes in inches are rounded in the row: 1000 mm is 39.37 in, 1010 mm 39.76 in, 600 mm 23.62 in.
TEST_F(ReportPDFFile, InchSizesInTheRowsAreRounded)
{
    struct Case {
        uint32_t mm;
        const char *shown;
    };
    const Case cases[] = {{1000, "39 in"}, {1010, "40 in"}, {600, "24 in"}};
    std::vector<FMDTestRecord> tests;
    // Three dry tests of one cycle each, logged in inches, differing only in their size. Test i
    // takes the size of case i - 1.
    for (int i = 1; i <= 3; i++)
        tests.push_back(SampleTest(i, FMD_RESULT__DRY, 1, cases[i - 1].mm, true));
    ASSERT_EQ(write(tests), 0);
    std::string text = PdfText(target);
    for (int i = 1; i <= 3; i++) {
        std::string n = std::to_string(i);
        EXPECT_TRUE(HasLineWith(text, {n, "Leg A" + n, "T" + n, cases[i - 1].shown}))
            << cases[i - 1].mm << " mm\n" << text;
    }
}

// From the menu: the job takes a copy of the open survey on the main
// thread, runs on its own thread and frees the report slot when done.
TEST_F(ReportPDFFile, TheMenuRoadRunsOnACopyOfTheOpenSurvey)
{
    support::UserFolderSandbox sandbox;
    ASSERT_NO_FATAL_FAILURE(OpenSurvey(4));
    // The Save dialog's default name is made from this survey file name.
    std::snprintf(SURVEY_Get()->acFilename, sizeof SURVEY_Get()->acFilename, "%s", "North Jacket.osf");

    gAppSettings.Report.iUseCustomLogo = 0; // the default logo beside the program
    // Must be in place before the start and stay until the job has ended, because the job asks for
    // its file name from its own thread.
    PopupRecorder popups(UI_POPUP_SELECTED, target);
    // Returns once the job is started. The copy must be complete by then, or the changes that
    // follow would race with it.
    ASSERT_EQ(REPORTPDF_StartReportJob(), 0);
    // The live survey changes at once; the report is of the survey as it was.
    FMDTestRecord later = SampleTest(5, FMD_RESULT__DRY);
    ASSERT_EQ(LIST_InsertItem(SURVEY_Get()->hTestList, &later, LIST_END), LIST_OK);
    std::snprintf(SURVEY_Get()->acTitle, sizeof SURVEY_Get()->acTitle, "%s", "Renamed meanwhile");

    // Nothing may be read from the file or freed before the job has ended. A timeout stops the
    // test here instead of reading a half-finished report.
    ASSERT_TRUE(WaitForReportJob(120)) << "the job did not end";
    std::string text = PdfText(target);
    EXPECT_NE(text.find("North Jacket Survey"), std::string::npos);
    EXPECT_EQ(text.find("Renamed meanwhile"), std::string::npos);
    EXPECT_TRUE(HasLineWith(text, {"4", "Leg A4", "T4"}));
    EXPECT_FALSE(HasLineWith(text, {"5", "Leg A5", "T5"})) << "a test logged after the start is not in it";
    SURVEY_Destroy();
}

// From the menu with the custom logo switched on but unusable: the job
// takes the default logo as the stand-in and says so after the report.
TEST_F(ReportPDFFile, TheMenuRoadFallsBackFromAnUnusableCustomLogo)
{
    support::UserFolderSandbox sandbox;
    ASSERT_NO_FATAL_FAILURE(OpenSurvey(2));
    // The settings are global and outlast this test, so the whole report block is kept and put
    // back at the end.
    const ReportSettings saved = gAppSettings.Report;
    struct Case {
        const char *stored; // the stored custom logo name
        std::string told;
    };
    // With no stored name there is no path to tell, so the message has a phrase in its place. A
    // stored name is told as the full path in the user's logos folder.
    const Case cases[] = {{"", "(no logo file chosen)"}, {"gone.jpg", sandbox.file("logos/gone.jpg")}};
    for (const Case &c : cases) {
        std::remove(target.c_str());
        gAppSettings.Report.iUseCustomLogo = 1;
        std::snprintf(gAppSettings.Report.acLogoFilename, sizeof gAppSettings.Report.acLogoFilename, "%s", c.stored);
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        ASSERT_EQ(REPORTPDF_StartReportJob(), 0);
        ASSERT_TRUE(WaitForReportJob(120)) << "the job did not end";
        int jpegs = 0;
        PdfImages(target, &jpegs);
        EXPECT_GE(jpegs, PdfPages(target)) << c.stored << ": written with the default logo";
        std::vector<support::RecordedPopup> shown;
        for (const auto &p : popups.all())
            if (p.kind == UI_POPUP_MESSAGE)
                shown.push_back(p);
        ASSERT_EQ(shown.size(), 1u) << c.stored;
        EXPECT_EQ(shown[0].title, "Create PDF Report");
        EXPECT_NE(shown[0].message.find("carries the default logo"), std::string::npos) << shown[0].message;
        EXPECT_NE(shown[0].message.find(c.told), std::string::npos) << shown[0].message;
    }
    gAppSettings.Report = saved;
    SURVEY_Destroy();
}

TEST_F(ReportPDFFile, ASecondReportWhileOneRunsIsRefused)
{
    PopupRecorder popups;
    // Claiming the slot by hand stands for a running report, with no second thread and no timing
    // in the test. A claim returns 0 when the slot was free.
    ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    EXPECT_EQ(REPORTPDF_StartReportJob(), 1);
    PROGRESSPANEL_ReleaseReportJob();
    // Exactly one pop-up means the refusal comes before any file dialog is opened.
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, "Create PDF Report");
    EXPECT_EQ(popups.last().message, PROGRESSPANEL_BUSY_MESSAGE);
}
