// Writes the sample survey's PDF report and two system test certificates
// (passed, failed) into $ORVFMD_REPORT_PREVIEW, so their layout can be
// looked at (scripts/report-preview renders their pages to PNG). Skipped
// unless that variable names a folder.
#include "support/ReportSamples.h"

#include "panels/PanelFiles.h"
#include "platform/ui/UIPopups.h"
#include "reports/ReportPDF.h"
#include "reports/SystemTestReportDocument.h"
#include "support/PopupRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace reporttest;

namespace {

// Builds 30 survey records whose results walk through the ten-entry table three times, so each
// result listed there turns up three times in the printed tables.
std::vector<FMDTestRecord> PreviewTests()
{
    std::vector<FMDTestRecord> tests;
    const int results[] = {FMD_RESULT__DRY, FMD_RESULT__FLOODED, FMD_RESULT__DRY, FMD_RESULT__PARTIALLY_FLOODED,
                           FMD_RESULT__FLOODED_OVERRIDDEN, FMD_RESULT__NOT_RUN, FMD_RESULT__DRY,
                           FMD_RESULT__ABORTED, FMD_RESULT__DRY, FMD_RESULT__FLOODED};
    for (int i = 1; i <= 30; i++) {
        // Test numbers start at 1, hence the minus one: tests 1, 11 and 21 take the first entry,
        // tests 10, 20 and 30 the last.
        int result = results[(i - 1) % 10];
        // Tests 7, 14, 21 and 28 are the inch ones with 457; the others get 610 to 680, for
        // instance 620 for test 9.
        bool inch = i % 7 == 0;
        FMDTestRecord t = SampleTest(i, result, 1 + i % 3, inch ? 457 : 610 + 10 * (i % 8), inch);
        // Only tests 5, 15 and 25 reach this branch.
        if (result == FMD_RESULT__FLOODED_OVERRIDDEN)
            std::snprintf(t.acOverrideReason, sizeof t.acOverrideReason, "%s",
                          "Water seen escaping from a crack at the weld toe during cleaning");
        // One long note on a single record shows how the layout copes with a text far longer than
        // its neighbours.
        if (i == 3)
            std::snprintf(t.acNotes, sizeof t.acNotes, "%s",
                          "Heavy marine growth; area cleaned with water jet before the test, re-tested after a "
                          "second clean as the first reading was unclear. Anode nearby.");
        tests.push_back(t);
    }
    return tests;
}

} // namespace

TEST(ReportPreview, WritesTheSampleReports)
{
    const char *folder = std::getenv("ORVFMD_REPORT_PREVIEW");
    // An empty value counts as unset, since the paths below would otherwise start at the root
    // folder.
    if (!folder || !*folder)
        GTEST_SKIP() << "ORVFMD_REPORT_PREVIEW names no folder";
    PANELS_RegisterAll();
    std::string survey = std::string(folder) + "/survey-report.pdf";
    {
        // The recorder answers the generator's file dialog with this path; the block ends it
        // before the next recorder takes over with another path.
        support::PopupRecorder popups(UI_POPUP_SELECTED, survey);
        EXPECT_EQ(REPORTPDF_GenerateReportThread(MakeJob(SampleSurvey(), PreviewTests(), DefaultLogoPath())), 0);
    }
    std::string passed = std::string(folder) + "/certificate-passed.pdf";
    {
        support::PopupRecorder popups(UI_POPUP_SELECTED, passed);
        EXPECT_EQ(SYSTEMTESTREPORTPDF_GenerateReportThread(MakeCertificateJob(SampleSystemTest(), DefaultLogoPath())),
                  0);
    }
    std::string failed = std::string(folder) + "/certificate-failed.pdf";
    {
        // A changed copy of the passed sample: result, reason and ring-down are set together so
        // that the failed certificate has all three to print.
        SystemTestRecord r = SampleSystemTest();
        r.iResult = SYSTEMTEST_RESULT__FAILED;
        r.iFailureReason = SYSTEMTEST_FAIL__RINGDOWN;
        r.iRingdown = 14250;
        support::PopupRecorder popups(UI_POPUP_SELECTED, failed);
        EXPECT_EQ(SYSTEMTESTREPORTPDF_GenerateReportThread(MakeCertificateJob(r, DefaultLogoPath())), 0);
    }
    // Thirty tests have to run over one page, while a certificate has to fit on exactly one.
    EXPECT_GT(PdfPages(survey), 1);
    EXPECT_EQ(PdfPages(passed), 1);
    EXPECT_EQ(PdfPages(failed), 1);
}
