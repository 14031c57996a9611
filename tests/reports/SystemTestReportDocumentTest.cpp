// The system test certificate job: what it passes to the certificate type
// (through a recording stand-in), its file dialog, its Cancel and failures,
// and the certificate as written.
#include "DocWeaveRecorder.h"
#include "support/ReportSamples.h"

#include "operation/AppSettings.h"
#include "operation/FolderKit.h"
#include "operation/TextStrings.h"
#include "panels/PanelFiles.h"
#include "panels/ReportUI.h"
#include "platform/docweave/DocWeave.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/PDFDocWeave.h"
#include "reports/ReportProgressPanel.h"
#include "reports/ReportSetupPanel.h"
#include "reports/SystemTestReportDocument.h"
#include "support/PopupRecorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;
using support::DocWeaveRecorder;
using support::PopupRecorder;
using support::RecordedCall;

namespace {

// Fixture for the certificate tests. Each test gets its own folder and a target path in it; run()
// drives the whole job on the test's thread and answers the file dialog with that path. A test
// that declares a DocWeaveRecorder first can then check the calls the job made, with fields()
// pulling out the printed texts; a test without one reads the PDF itself.
class Certificate : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        // Only the path is made here, not the file, so the cancel tests can expect folder.names()
        // to be empty afterwards.
        target = folder.file("certificate.pdf");
    }
    // Calls the job's thread function directly, so the job has ended when this returns and its
    // result can be checked at once. The pop-up answer is fixed to "selected", which is why tests
    // that cancel the dialog or set a fallback logo build their own PopupRecorder instead.
    int run(const SystemTestRecord &record, const std::string &logo = "/logos/logo.jpg")
    {
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        int result = SYSTEMTESTREPORTPDF_GenerateReportThread(MakeCertificateJob(record, logo));
        // The recorder goes out of scope on return, so its list is kept in the fixture. Each run
        // replaces the list, so in a loop shown holds the pop-ups of the latest case alone.
        shown = popups.all();
        return result;
    }
    // The texts given to CreateDocument, in argument order. The result stays empty unless exactly
    // one such call was recorded, so callers assert a size of 11 before they index it.
    std::vector<std::string> fields(const DocWeaveRecorder &calls)
    {
        std::vector<std::string> out;
        std::vector<RecordedCall> docs = calls.find("CreateDocument");
        if (docs.size() == 1)
            for (const auto &a : docs[0].args)
                out.push_back(a.text);
        return out;
    }

    TempFolder folder;
    std::string target;
    std::vector<support::RecordedPopup> shown;
};

} // namespace

TEST_F(Certificate, PassesTheStoredTestInItsFixedOrder)
{
    DocWeaveRecorder calls;
    SystemTestRecord r = SampleSystemTest();
    ASSERT_EQ(run(r), 0);
    const std::vector<std::string> expected = {"Initialize",      "Create",        "CreateDocument",
                                               "RenderMigraDocument", "AddAScanGraph", "AddReportLogoJPG",
                                               "GenerateFile",    "Release"};
    EXPECT_EQ(calls.methods(), expected);
    // The other tests pick texts by their position in this list: 2 is the serial, 3 the unit
    // versions, 5 the distance, 6 the result, and 8 to 10 are signal, noise and ringdown with
    // their marks. A new or moved argument shifts those indexes too.
    const std::vector<std::string> eleven = {"System Test Report", "v1.1.17",  "001234",  "MV0017 FV0564",
                                             "02-Apr-2019 09:30",  "325 mm",   "Passed",  "",
                                             "80% (Ok)",           "3% (Ok)",  "0.85us (Ok)"};
    EXPECT_EQ(fields(calls), eleven);
    for (const RecordedCall &c : calls.calls()) {
        // Every call between Initialize and Release must carry the certificate type; those two are
        // left out of the check.
        if (c.method != "Initialize" && c.method != "Release") {
            EXPECT_EQ(c.type, PDFDOCWEAVE_TYPE_CERTIFICATE) << c.method;
        }
    }
    // at(0) throws if the call was not recorded, so a missing graph fails the test instead of
    // reading past an empty vector.
    RecordedCall graph = calls.find("AddAScanGraph").at(0);
    EXPECT_EQ(graph.text(0), "System Test A-Scan");
    EXPECT_EQ(graph.number(1), 400.0);
    EXPECT_EQ(graph.number(2), 325.0);
    EXPECT_EQ(graph.value(3), 0);
    // Asserted, not just expected, because the loop below indexes 640 elements. Each sample must
    // arrive unscaled, merely widened to 32 bits.
    ASSERT_EQ(graph.args.at(4).array.size(), 640u);
    for (int k = 0; k < 640; k++)
        ASSERT_EQ(graph.args.at(4).array[(size_t)k], (int32_t)r.aucAScan[k]);
    EXPECT_EQ(calls.find("AddReportLogoJPG").at(0).text(0), "/logos/logo.jpg");
    EXPECT_EQ(calls.find("GenerateFile").at(0).text(0), target);
    EXPECT_EQ(calls.find("GenerateFile").at(0).value(1), 1);
}

TEST_F(Certificate, TheFileDialogOffersTheSerialAndTimeName)
{
    DocWeaveRecorder calls;
    ASSERT_EQ(run(SampleSystemTest()), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].kind, UI_POPUP_FILE_SELECT);
    EXPECT_EQ(shown[0].title, "Save System Test Report");
    // Serial, then day, month and two-digit year, then hour and minute: the sample's 02-Apr-2019
    // 09:30 becomes 020419_0930.
    EXPECT_EQ(shown[0].defaultFileSpec, "SystemTest_001234_020419_0930.pdf");
    EXPECT_EQ(shown[0].fileTypeList, "*.pdf");
    EXPECT_EQ(shown[0].fileButton, UI_FILE_BUTTON_SAVE);
    char documents[FOLDERKIT_PATH_SIZE] = "";
    ASSERT_EQ(FOLDERKIT_GetMyDocumentsPath(documents), 0);
    EXPECT_EQ(shown[0].defaultDirectory, documents);
}

TEST_F(Certificate, ACancelledFileDialogDoesNothing)
{
    DocWeaveRecorder calls;
    // Built here because run() would answer "selected". A cancelled dialog is not an error, so the
    // job returns 0.
    PopupRecorder popups(UI_POPUP_CANCELLED);
    EXPECT_EQ(SYSTEMTESTREPORTPDF_GenerateReportThread(MakeCertificateJob(SampleSystemTest(), "")), 0);
    EXPECT_EQ(popups.count(), 1u);
    // Not even Initialize is called, which shows that the dialog is answered before any document
    // work begins.
    EXPECT_TRUE(calls.calls().empty());
    EXPECT_TRUE(folder.names().empty());
}

// The measured values are the same in every case, so a mark that changes can only come from the
// failure reason and not from comparing a number with a limit. A timeout fails the test yet leaves
// all three marks at Ok, and the unlisted reason 77 prints "Failed" and a line break with no
// explanation after it.
TEST_F(Certificate, MarksFollowTheFailureReasonAlone)
{
    struct Case {
        int result, reason;
        const char *resultText, *signal, *noise, *ringdown;
    };
    const Case cases[] = {
        {SYSTEMTEST_RESULT__PASSED, SYSTEMTEST_FAIL__NONE, "Passed", "80% (Ok)", "3% (Ok)", "0.85us (Ok)"},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__SIGNAL_LOW, "Failed\nSignal was below the minimum limit",
         "80% (Fail)", "3% (Ok)", "0.85us (Ok)"},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NOISE, "Failed\nExcessive noise detected on Ultrasound signal",
         "80% (Ok)", "3% (Fail)", "0.85us (Ok)"},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__RINGDOWN, "Failed\nProbe Ringdown exceeded the limit",
         "80% (Ok)", "3% (Ok)", "0.85us (Fail)"},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__TIMEOUT,
         "Failed\nTimeout waiting from Reply from Subsea Instrument", "80% (Ok)", "3% (Ok)", "0.85us (Ok)"},
        {SYSTEMTEST_RESULT__FAILED, 77, "Failed\n", "80% (Ok)", "3% (Ok)", "0.85us (Ok)"},
        {SYSTEMTEST_RESULT__NOT_RUN, SYSTEMTEST_FAIL__NONE, "Not Run", "80% (Ok)", "3% (Ok)", "0.85us (Ok)"},
        {9, SYSTEMTEST_FAIL__NONE, "", "80% (Ok)", "3% (Ok)", "0.85us (Ok)"},
    };
    for (const Case &c : cases) {
        // A new recorder for each case: with one shared recorder the second pass would hold two
        // CreateDocument calls and fields() would return nothing.
        DocWeaveRecorder calls;
        SystemTestRecord r = SampleSystemTest();
        r.iResult = c.result;
        r.iFailureReason = c.reason;
        ASSERT_EQ(run(r), 0);
        std::vector<std::string> f = fields(calls);
        ASSERT_EQ(f.size(), 11u);
        EXPECT_EQ(f[6], c.resultText) << c.reason;
        EXPECT_EQ(f[8], c.signal) << c.reason;
        EXPECT_EQ(f[9], c.noise) << c.reason;
        EXPECT_EQ(f[10], c.ringdown) << c.reason;
    }
}

TEST_F(Certificate, TheUnitVersionsAndNumbersAsPrinted)
{
    struct Case {
        uint32_t version;
        int32_t ringdown;
        const char *versions, *ringdownText;
    };
    // The lower 16 bits print as MV and bits 16 to 27 as FV. In the first row 0xF123 loses its top
    // digit, leaving 0x123 = 291, and 5 is padded to 0005. The second row shows that four digits
    // is a minimum width, as 65535 prints in full. Ringdown is divided by 1000 and shown with two
    // decimals, so 850 gives 0.85 and -1500 gives -1.50.
    const Case cases[] = {
        {(0xF123u << 16) | 5u, 850, "MV0005 FV0291", "0.85us (Ok)"}, // FV from the low 12 bits
        {(0x0FFFu << 16) | 0xFFFFu, 14250, "MV65535 FV4095", "14.25us (Ok)"},
        {0u, -1500, "MV0000 FV0000", "-1.50us (Ok)"},
    };
    for (const Case &c : cases) {
        DocWeaveRecorder calls;
        SystemTestRecord r = SampleSystemTest();
        r.uiUnitVersion = c.version;
        r.iRingdown = c.ringdown;
        ASSERT_EQ(run(r), 0);
        std::vector<std::string> f = fields(calls);
        ASSERT_EQ(f.size(), 11u);
        EXPECT_EQ(f[3], c.versions);
        EXPECT_EQ(f[10], c.ringdownText);
    }
}

TEST_F(Certificate, ARecordNeverFilledStillGivesACertificate)
{
    DocWeaveRecorder calls;
    SystemTestRecord r;
    // With every byte zero the serial still prints as six digits, the result code reads as "Not
    // Run" and the time is the start of the epoch.
    std::memset(&r, 0, sizeof r);
    ASSERT_EQ(run(r), 0);
    struct tm local;
    // The expected name is worked out in local time, so the test holds in any time zone. In UTC it
    // would be SystemTest_000000_010170_0000.pdf.
    ASSERT_EQ(UTIL_LocalTime(0, &local), 0);
    char name[64], when[32];
    strftime(when, sizeof when, "%d%m%y_%H%M", &local);
    std::snprintf(name, sizeof name, "SystemTest_000000_%s.pdf", when);
    EXPECT_EQ(shown.at(0).defaultFileSpec, name);
    std::vector<std::string> f = fields(calls);
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(f[2], "000000");
    EXPECT_EQ(f[5], "0 mm");
    EXPECT_EQ(f[6], "Not Run");
    EXPECT_EQ(calls.count("GenerateFile"), 1u);
}

TEST_F(Certificate, CancelBeforeTheReadStillAddsTheGraphAndLogoButWritesNothing)
{
    DocWeaveRecorder calls;
    // Both start at -1 so that a read that never happened cannot pass for the expected 3 and 0.
    double maximum = -1, value = -1;
    // Cancel is pressed from inside the RenderMigraDocument call, while the job is running and its
    // panel is open. The bar has to be read here as well, since the panel is gone once run()
    // returns.
    calls.onCall([&](const RecordedCall &c) {
        if (c.method == "RenderMigraDocument") {
            int panel = PROGRESSPANEL_GetPanel();
            UI_GetCtrlAttributeDouble(panel, PROGRESS_BAR, UI_ATTR_MAX_VALUE, &maximum);
            UI_GetCtrlValDouble(panel, PROGRESS_BAR, &value);
            cbReportProgressControls(panel, PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
        }
    });
    EXPECT_EQ(run(SampleSystemTest()), 0);
    // The job carries on through the graph and the logo after Cancel and only then leaves out
    // GenerateFile. Release is still made, so a cancelled job gives up its document like a
    // finished one.
    const std::vector<std::string> expected = {"Initialize",    "Create",           "CreateDocument", "RenderMigraDocument",
                                               "AddAScanGraph", "AddReportLogoJPG", "Release"};
    EXPECT_EQ(calls.methods(), expected);
    EXPECT_EQ(maximum, 3.0);
    EXPECT_EQ(value, 0.0) << "every step adds 0";
    EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0);
    // The cancel flag must be cleared along with the panel, or the next report would start out as
    // cancelled.
    EXPECT_EQ(PROGRESSPANEL_GetUserCancelled(), 0);
    EXPECT_EQ(shown.size(), 1u) << "only the file dialog";
}

TEST_F(Certificate, AFailedCallIsReportedWithThePath)
{
    // Each of these calls is made to fail on its first use, and whichever it is the job returns
    // the same file-write error and shows one message after the file dialog. This also covers a
    // logo call failing with an invalid argument, which ends the job, unlike the unreadable logo
    // files tested further down.
    const char *const methods[] = {"Initialize", "CreateDocument", "AddAScanGraph", "AddReportLogoJPG",
                                   "GenerateFile"};
    for (const char *method : methods) {
        DocWeaveRecorder calls;
        calls.failAt(method, 1, DOCWEAVE_ERR_INVALID_ARGUMENT);
        EXPECT_EQ(run(SampleSystemTest()), FMD_ERR__FILE_WRITE) << method;
        ASSERT_EQ(shown.size(), 2u) << method;
        EXPECT_EQ(shown[1].title, "Create System Test Report");
        EXPECT_NE(shown[1].message.find(target), std::string::npos) << shown[1].message;
        EXPECT_NE(shown[1].message.find(DOCWEAVE_GetErrorString(DOCWEAVE_ERR_INVALID_ARGUMENT)), std::string::npos);
        // GenerateFile is reached only when it is itself the failing call; an earlier failure
        // stops the job before anything is written.
        EXPECT_EQ(calls.count("GenerateFile"), std::string(method) == "GenerateFile" ? 1u : 0u) << method;
        EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0);
    }
}

TEST_F(Certificate, TheWrittenCertificate)
{
    // No recorder is declared here, so the certificate is really written and everything below is
    // read back from the file.
    ASSERT_EQ(run(SampleSystemTest(), DefaultLogoPath()), 0);
    std::string text = PdfText(target);
    for (const char *expected : {"System Test Report", "v1.1.17", "001234", "MV0017 FV0564", "02-Apr-2019 09:30",
                                 "325 mm", "Passed", "80% (Ok)", "3% (Ok)", "0.85us (Ok)", "System Test A-Scan",
                                 "Page 1 of 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(PdfPages(target), 1);
    EXPECT_EQ(PdfPageSize(target), "595 x 842 pts (A4)");
    // notEmbedded starts at -1 so that a count that was never filled in fails the check against 0.
    int jpegs = 0, notEmbedded = -1;
    EXPECT_EQ(PdfImages(target, &jpegs), 1);
    EXPECT_EQ(jpegs, 1) << "the logo is a JPEG";
    EXPECT_GE(PdfFonts(target, &notEmbedded), 2);
    EXPECT_EQ(notEmbedded, 0);
    // The job must have released its document instance by the time it returns.
    EXPECT_EQ(DOCWEAVE_InstanceCount(), 0);
}

TEST_F(Certificate, AnUnreadableLogoStillWritesTheCertificateAndTellsWhichLogo)
{
    const std::string absentDefault = folder.file("Orvane Logo.jpg");
    const std::string deleted = folder.file("logos/gone.jpg");
    struct Case {
        const char *name;
        std::string logo, fallback;
        int images;
        std::vector<std::string> told;
    };
    // The images column follows from what can be read: 0 when neither path leads to a file, 1 when
    // the fallback takes the place of the deleted custom logo. The last column lists what the
    // message must contain, including the path of each logo that could not be used.
    const Case cases[] = {
        {"no default logo beside the program", absentDefault, "", 0, {"carries no logo", absentDefault}},
        {"a custom logo deleted", deleted, DefaultLogoPath(), 1, {"carries the default logo", deleted}},
        {"neither logo readable", deleted, absentDefault, 0, {"neither the custom logo nor", deleted, absentDefault}},
    };
    for (const Case &c : cases) {
        // Removes the previous case's certificate, so the checks below cannot pass on an old file.
        std::remove(target.c_str());
        SystemTestReportJob *job = MakeCertificateJob(SampleSystemTest(), c.logo);
        // MakeCertificateJob takes only the first logo, so the fallback is written into the job
        // before it starts. The size limit keeps the path within its buffer.
        std::snprintf(job->acFallbackLogoPath, sizeof job->acFallbackLogoPath, "%s", c.fallback.c_str());
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        ASSERT_EQ(SYSTEMTESTREPORTPDF_GenerateReportThread(job), 0) << c.name;
        EXPECT_NE(PdfText(target).find("System Test A-Scan"), std::string::npos) << c.name << ": written";
        int jpegs = 0;
        EXPECT_EQ(PdfImages(target, &jpegs), c.images) << c.name;
        EXPECT_EQ(jpegs, c.images) << c.name;
        // A missing logo is told in a message although the job returns 0: the certificate was
        // written, so it does not count as a failure.
        ASSERT_EQ(popups.count(), 2u) << c.name << ": the file dialog and one message";
        const support::RecordedPopup &told = popups.last();
        EXPECT_EQ(told.kind, UI_POPUP_MESSAGE);
        EXPECT_EQ(told.title, "Create System Test Report");
        EXPECT_NE(told.message.find(target), std::string::npos) << told.message;
        for (const std::string &t : c.told)
            EXPECT_NE(told.message.find(t), std::string::npos) << c.name << ": " << t << "\n" << told.message;
    }
}

// Cancel wins over a logo that cannot be read: the logo is still tried, but
// nothing is written and no "was written" message tells of a missing logo.
TEST_F(Certificate, CancelWithAnUnreadableLogoWritesNothingAndTellsNothing)
{
    const std::string absentDefault = folder.file("Orvane Logo.jpg");
    const std::string deleted = folder.file("logos/gone.jpg");
    struct Case {
        const char *name;
        std::string logo, fallback;
    };
    // The same three logo situations as in the test above, where each one leads to a message; here
    // Cancel must silence them all.
    const Case cases[] = {
        {"no default logo beside the program", absentDefault, ""},
        {"a custom logo deleted", deleted, DefaultLogoPath()},
        {"neither logo readable", deleted, absentDefault},
    };
    for (const Case &c : cases) {
        support::DocWeaveRecorder calls(true);
        calls.onCall([](const RecordedCall &call) {
            if (call.method == "RenderMigraDocument")
                cbReportProgressControls(PROGRESSPANEL_GetPanel(), PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
        });
        SystemTestReportJob *job = MakeCertificateJob(SampleSystemTest(), c.logo);
        std::snprintf(job->acFallbackLogoPath, sizeof job->acFallbackLogoPath, "%s", c.fallback.c_str());
        PopupRecorder popups(UI_POPUP_SELECTED, target);
        ASSERT_EQ(SYSTEMTESTREPORTPDF_GenerateReportThread(job), 0) << c.name;
        // The first logo call carries the job's own logo path, so Cancel does not skip the
        // attempt.
        EXPECT_EQ(calls.find("AddReportLogoJPG").at(0).text(0), c.logo) << c.name << ": the logo is tried";
        EXPECT_EQ(calls.count("GenerateFile"), 0u) << c.name;
        for (const support::RecordedPopup &p : popups.all()) {
            EXPECT_EQ(p.kind, UI_POPUP_FILE_SELECT) << c.name << ": " << p.title << ": " << p.message;
            EXPECT_EQ(p.message.find("written"), std::string::npos) << c.name << ": " << p.message;
        }
        EXPECT_EQ(popups.count(), 1u) << c.name << ": only the file dialog";
        // The folder is shared by all three cases and never emptied, so a file left behind by any
        // of them is caught here.
        EXPECT_TRUE(folder.names().empty()) << c.name << ": no file, no temporary file";
        EXPECT_EQ(PROGRESSPANEL_GetPanel(), 0) << c.name;
        EXPECT_EQ(DOCWEAVE_InstanceCount(), 0) << c.name;
    }
}

// From the menu with "use a custom logo" on and no file chosen.
TEST_F(Certificate, TheMenuRoadWithoutAChosenCustomLogoUsesTheDefaultOne)
{
    // The settings are global to the test program, so the report part is saved and put back once
    // the job has ended.
    const ReportSettings saved = gAppSettings.Report;
    gAppSettings.Report.iUseCustomLogo = 1;
    gAppSettings.Report.acLogoFilename[0] = '\0';
    PopupRecorder popups(UI_POPUP_SELECTED, target);
    ASSERT_EQ(SYSTEMTESTREPORTPDF_StartReportJob(), 0);
    // Started from the menu, the job runs on after the start call returns. The pop-up recorder has
    // to live until it ends, because it answers the job's file dialog.
    ASSERT_TRUE(WaitForReportJob(60));
    gAppSettings.Report = saved;
    int jpegs = 0;
    EXPECT_EQ(PdfImages(target, &jpegs), 1) << "written with the default logo";
    EXPECT_EQ(jpegs, 1);
    ASSERT_EQ(popups.count(), 2u);
    EXPECT_EQ(popups.last().title, "Create System Test Report");
    EXPECT_NE(popups.last().message.find("carries the default logo"), std::string::npos) << popups.last().message;
    // With no file name to quote, the message carries this text in place of the custom logo's
    // path.
    EXPECT_NE(popups.last().message.find("(no logo file chosen)"), std::string::npos) << popups.last().message;
}

TEST_F(Certificate, TheMenuRoadRunsOnACopyAndARunningReportRefusesASecond)
{
    // Takes the report slot without running a job, so the start below meets a busy slot: it
    // returns 1 and shows the busy message, with no file dialog.
    ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    {
        PopupRecorder popups;
        EXPECT_EQ(SYSTEMTESTREPORTPDF_StartReportJob(), 1);
        ASSERT_EQ(popups.count(), 1u);
        EXPECT_EQ(popups.last().title, "Create System Test Report");
        EXPECT_EQ(popups.last().message, PROGRESSPANEL_BUSY_MESSAGE);
    }
    // Needed before the second half of the test, where the start would otherwise be refused again.
    PROGRESSPANEL_ReleaseReportJob();

    // Empties the stored results, which is why the finished certificate is searched for the serial
    // 000000 at the end.
    SYSTEMTEST_ClearSystemTestResults();
    gAppSettings.Report.iUseCustomLogo = 0; // the default logo beside the program
    PopupRecorder popups(UI_POPUP_SELECTED, target);
    ASSERT_EQ(SYSTEMTESTREPORTPDF_StartReportJob(), 0);
    ASSERT_TRUE(WaitForReportJob(60));
    for (const auto &p : popups.all())
        EXPECT_EQ(p.kind, UI_POPUP_FILE_SELECT) << p.title << ": " << p.message;
    EXPECT_NE(PdfText(target).find("000000"), std::string::npos);
}
