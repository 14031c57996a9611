// The bridge to the PDF writer: loading, instances, the out arguments every
// call fills, and the stand-in that tests put in the writer's place.
#include "DocWeaveRecorder.h"
#include "support/ReportSamples.h"

#include "platform/docweave/DocWeave.h"
#include "platform/threads/HookSlot.h"
#include "reports/PDFDocWeave.h"
#include "support/WatchedThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using support::DocWeaveRecorder;

// Walks the writer through loaded, closed and loaded again. Loading twice and closing twice both
// answer 0, and a single close undoes the two loads, so loads are not counted. The last load
// leaves the writer ready again.
TEST(PDFDocWeave, LoadingAgainIsHarmlessAndCloseUnloads)
{
    EXPECT_EQ(Initialize_DocWeave(), 0);
    EXPECT_EQ(Initialize_DocWeave(), 0);
    EXPECT_EQ(Close_DocWeave(), 0);
    EXPECT_EQ(Close_DocWeave(), 0) << "nothing to release";
    // Both start with values the failing call must change: h goes from 5 to 0, ex from 0 to the
    // error code.
    DocWeaveHandle h = 5;
    DocWeaveException ex = 0;
    EXPECT_LT(DocWeave_SurveyReport__Create(&h, &ex), 0) << "not loaded";
    EXPECT_EQ(h, 0);
    EXPECT_EQ(ex, DOCWEAVE_ERR_NOT_LOADED);
    EXPECT_EQ(Initialize_DocWeave(), 0);
}

// Follows one certificate against the real writer and checks that the returned status, rv and ex
// agree, on failure as on success.
TEST(PDFDocWeave, EveryCallFillsItsReturnValueAndException)
{
    ASSERT_EQ(Initialize_DocWeave(), 0);
    DocWeaveHandle h = 0;
    // 99 is no expected result, so a 0 read afterwards was written by the call and not left over.
    DocWeaveException ex = 99;
    ASSERT_EQ(DocWeave_SystemTestCertificate__Create(&h, &ex), 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(ex, 0);
    int32_t rv = 99;
    ex = 99;
    // Rendering needs a document, and none has been created yet. The same call succeeds further
    // down, after CreateDocument.
    EXPECT_EQ(DocWeave_SystemTestCertificate_RenderMigraDocument(h, &rv, &ex), DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(rv, DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(ex, DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(DocWeave_SystemTestCertificate_CreateDocument(h, "a", "b", "c", "d", "e", "f", "g", "", "i", "j", "k",
                                                            &rv, &ex),
              0);
    EXPECT_EQ(rv, 0);
    EXPECT_EQ(ex, 0);
    EXPECT_EQ(DocWeave_SystemTestCertificate_RenderMigraDocument(h, nullptr, nullptr), 0) << "out arguments may be null";
    // A null A-scan reaches the writer as no array and is refused there.
    EXPECT_EQ(DocWeave_SystemTestCertificate_AddAScanGraph(h, "g", 1.0, 1.0, 0, nullptr, 640, &rv, &ex),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(ex, DOCWEAVE_ERR_INVALID_ARGUMENT);

    // Compared as a difference, so instances still held from elsewhere don't disturb the check.
    int before = DOCWEAVE_InstanceCount();
    EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0);
    // Release clears the caller's handle, which is why the second release finds nothing to do and
    // still answers 0.
    EXPECT_EQ(h, 0);
    EXPECT_EQ(DOCWEAVE_InstanceCount(), before - 1);
    EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0) << "nothing to release";
}

TEST(PDFDocWeave, AFailedCreationLeavesNoInstanceAndLaterCallsFail)
{
    DocWeaveRecorder calls;
    // The call is refused by the recorder, so the error comes out the same whether or not the
    // writer could have created the instance.
    calls.failAt("Create", 1, DOCWEAVE_ERR_OUT_OF_MEMORY);
    DocWeaveHandle h = 1234;
    DocWeaveException ex = 0;
    EXPECT_EQ(DocWeave_SurveyReport__Create(&h, &ex), DOCWEAVE_ERR_OUT_OF_MEMORY);
    EXPECT_EQ(h, 0) << "cleared before the creation";
    EXPECT_EQ(ex, DOCWEAVE_ERR_OUT_OF_MEMORY);
    PDFDOCWEAVE_SetStandIn(nullptr, nullptr);
    int32_t rv = 0;
    EXPECT_EQ(DocWeave_SurveyReport_CreateDocument(h, "t", "r", "h", &rv, &ex), DOCWEAVE_ERR_INVALID_HANDLE);
}

// Makes the same call with and without samples and compares what was recorded with what was
// passed, position by position.
TEST(PDFDocWeave, TheStandInSeesEachArgumentInOrder)
{
    DocWeaveRecorder calls;
    DocWeaveHandle h = 0;
    ASSERT_EQ(DocWeave_SurveyReport__Create(&h, nullptr), 0);
    // The recorder answers just a status, yet the caller still gets a usable positive handle, and
    // later calls carry it as their instance.
    EXPECT_GT(h, 0);
    std::vector<int32_t> samples(640, 7);
    int32_t rv = 0;
    DocWeaveException ex = 0;
    EXPECT_EQ(DocWeave_SurveyReport_AddAScanGraph(h, 4, "Test 1; Gain 34 dB Gain Normal", 23.0, 15.75, 1,
                                                  samples.data(), 640, &rv, &ex),
              0);
    // Answered 0 because the writer is not reached; the writer itself refuses a null A-scan.
    EXPECT_EQ(DocWeave_SurveyReport_AddAScanGraph(h, 4, "t", 1.0, 0.0, 0, nullptr, 640, &rv, &ex), 0);
    std::vector<support::RecordedCall> graphs = calls.find("AddAScanGraph");
    ASSERT_EQ(graphs.size(), 2u);
    const support::RecordedCall &g = graphs[0];
    EXPECT_EQ(g.type, PDFDOCWEAVE_TYPE_SURVEY_REPORT);
    EXPECT_EQ(g.instance, h);
    // Ten parameters become six arguments: the handle is recorded as the instance, rv and ex are
    // left out, and the sample pointer and its length 640 make up one array argument.
    ASSERT_EQ(g.args.size(), 6u);
    const int kinds[] = {DOCWEAVE_ARG_INT32, DOCWEAVE_ARG_STRING, DOCWEAVE_ARG_DOUBLE,
                         DOCWEAVE_ARG_DOUBLE, DOCWEAVE_ARG_INT32,  DOCWEAVE_ARG_INT32_ARRAY};
    for (size_t i = 0; i < 6; i++)
        EXPECT_EQ(g.args[i].kind, kinds[i]) << i;
    EXPECT_EQ(g.value(0), 4);
    EXPECT_EQ(g.text(1), "Test 1; Gain 34 dB Gain Normal");
    EXPECT_EQ(g.number(2), 23.0);
    EXPECT_EQ(g.number(3), 15.75);
    EXPECT_EQ(g.value(4), 1);
    // The length travels in the array argument's value, beside the copied samples.
    EXPECT_EQ(g.args[5].value, 640);
    EXPECT_EQ(g.args[5].array, samples);
    EXPECT_TRUE(graphs[1].args[5].array.empty()) << "a null A-scan is passed as no array";
    EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0);
    EXPECT_EQ(calls.methods().back(), "Release");
}

TEST(PDFDocWeave, AStandInMayPassACallOnToTheWriter)
{
    ASSERT_EQ(Initialize_DocWeave(), 0);
    // With passOn the recorder answers PDFDOCWEAVE_PASS_ON, so the writer must be loaded for the
    // calls below to succeed.
    DocWeaveRecorder calls(true);
    int before = DOCWEAVE_InstanceCount();
    DocWeaveHandle h = 0;
    ASSERT_EQ(DocWeave_SurveyReport__Create(&h, nullptr), 0);
    EXPECT_EQ(DOCWEAVE_InstanceCount(), before + 1) << "a real instance";
    int32_t rv = 0;
    // The recorder alone would have answered 0. The order error can come only from the writer,
    // which has no document to render yet.
    EXPECT_EQ(DocWeave_SurveyReport_RenderMigraDocument(h, &rv, nullptr), DOCWEAVE_ERR_ORDER) << "the writer's answer";
    EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0);
    EXPECT_EQ(DOCWEAVE_InstanceCount(), before);
    // Initialize is missing from the list because it ran before the recorder was installed.
    EXPECT_EQ(calls.methods(), (std::vector<std::string>{"Create", "RenderMigraDocument", "Release"}));
}

TEST(PDFDocWeave, TheCertificatesDetailsAndGroupCallsReachTheWriter)
{
    int document = 0; // an opaque handle, passed on as it is
    {
        DocWeaveRecorder calls;
        DocWeaveHandle h = 0;
        ASSERT_EQ(DocWeave_SystemTestCertificate__Create(&h, nullptr), 0);
        int32_t rv = 9;
        DocWeaveException ex = 9;
        EXPECT_EQ(DocWeave_SystemTestCertificate_AddSystemTestDetails(h, &document, "v1.1.17", "001234", "MV0017 FV0564",
                                                                      "02-Apr-2019 09:30", "325 mm", "Passed", "",
                                                                      "80% (Ok)", "3% (Ok)", "0.85us (Ok)", &rv, &ex),
                  0);
        EXPECT_EQ(DocWeave_SystemTestCertificate_CreateNewAScanGroup(h, &rv, &ex), 0);
        std::vector<support::RecordedCall> d = calls.find("AddSystemTestDetails");
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].type, PDFDOCWEAVE_TYPE_CERTIFICATE);
        EXPECT_EQ(d[0].instance, h);
        // One object and ten texts; the instance handle and the out arguments are not among them.
        ASSERT_EQ(d[0].args.size(), 11u);
        EXPECT_EQ(d[0].args[0].kind, DOCWEAVE_ARG_OBJECT);
        EXPECT_EQ(d[0].args[0].object, &document);
        const char *const texts[] = {"v1.1.17", "001234", "MV0017 FV0564", "02-Apr-2019 09:30", "325 mm",
                                     "Passed",  "",       "80% (Ok)",      "3% (Ok)",           "0.85us (Ok)"};
        // Argument 0 is the document object, so text i sits at i + 1: the empty remark, texts[6],
        // is argument 7.
        for (size_t i = 0; i < 10; i++) {
            EXPECT_EQ(d[0].args[i + 1].kind, DOCWEAVE_ARG_STRING) << i;
            EXPECT_EQ(d[0].text(i + 1), texts[i]) << i;
        }
        std::vector<support::RecordedCall> g = calls.find("CreateNewAScanGroup");
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].type, PDFDOCWEAVE_TYPE_CERTIFICATE);
        EXPECT_TRUE(g[0].args.empty());
        EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0);
    }
    // Through to the writer: its answers fill the out arguments.
    ASSERT_EQ(Initialize_DocWeave(), 0);
    DocWeaveHandle h = 0;
    ASSERT_EQ(DocWeave_SystemTestCertificate__Create(&h, nullptr), 0);
    int32_t rv = 9;
    DocWeaveException ex = 9;
    // A new group is refused on a fresh certificate and accepted below, once the document has been
    // created and rendered. Starting rv and ex at 9 shows that both are filled with the error.
    EXPECT_EQ(DocWeave_SystemTestCertificate_CreateNewAScanGroup(h, &rv, &ex), DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(rv, DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(ex, DOCWEAVE_ERR_ORDER);
    ASSERT_EQ(DocWeave_SystemTestCertificate_CreateDocument(h, "a", "b", "c", "d", "e", "f", "g", "", "i", "j", "k",
                                                            &rv, &ex),
              0);
    // The writer accepts a null document object here; the details go to the document of instance
    // h.
    EXPECT_EQ(DocWeave_SystemTestCertificate_AddSystemTestDetails(h, nullptr, "1", "2", "3", "4", "5", "6", "7", "8",
                                                                  "9", "10", &rv, &ex),
              0);
    EXPECT_EQ(rv, 0);
    EXPECT_EQ(ex, 0);
    ASSERT_EQ(DocWeave_SystemTestCertificate_RenderMigraDocument(h, &rv, &ex), 0);
    EXPECT_EQ(DocWeave_SystemTestCertificate_CreateNewAScanGroup(h, &rv, &ex), 0);
    EXPECT_EQ(rv, 0);
    EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0);
}

// Each of the ten details given through the bridge is printed in its own
// row: on the certificate as written, every text on the line of its row's
// label, the rows in their order.
TEST(PDFDocWeave, EachOfTheTenCertificateDetailsLandsInItsOwnRow)
{
    ASSERT_EQ(Initialize_DocWeave(), 0);
    reporttest::TempFolder folder;
    const std::string file = folder.file("details.pdf");
    const char *const labels[] = {"Program Version", "Serial Number", "Unit Versions", "Date and Time", "Test Pot",
                                  "Result",          "Remarks",       "Signal",        "Noise",         "Ringdown"};
    // All ten texts differ from each other and from the labels, so two swapped rows can't pass
    // unnoticed. "On deck" and the others hold single spaces at most, which the row splitting
    // below relies on.
    const char *const texts[] = {"v7.6.5",   "SN918273", "MV0042 FV0137", "17-Nov-2031 06:45", "411 mm",
                                 "Not Run",  "On deck",  "61% (Ok)",      "12% (Fail)",        "2.34us (Ok)"};
    DocWeaveHandle h = 0;
    ASSERT_EQ(DocWeave_SystemTestCertificate__Create(&h, nullptr), 0);
    int32_t rv = 0;
    DocWeaveException ex = 0;
    // The document is created with other values first. A row that still showed one of the old
    // texts would fail the comparison, which proves that AddSystemTestDetails replaced them.
    ASSERT_EQ(DocWeave_SystemTestCertificate_CreateDocument(h, "System Test Report", "old1", "old2", "old3", "old4",
                                                            "old5", "old6", "", "old8", "old9", "old10", &rv, &ex),
              0);
    int document = 0;
    ASSERT_EQ(DocWeave_SystemTestCertificate_AddSystemTestDetails(h, &document, texts[0], texts[1], texts[2], texts[3],
                                                                  texts[4], texts[5], texts[6], texts[7], texts[8],
                                                                  texts[9], &rv, &ex),
              0);
    // Rendering comes after the details, so that they are in the printed document, and before the
    // graph and the file.
    ASSERT_EQ(DocWeave_SystemTestCertificate_RenderMigraDocument(h, &rv, &ex), 0);
    std::vector<int32_t> samples(640, 40);
    ASSERT_EQ(DocWeave_SystemTestCertificate_AddAScanGraph(h, "System Test A-Scan", 400.0, 411.0, 0, samples.data(),
                                                           640, &rv, &ex),
              0);
    ASSERT_EQ(DocWeave_SystemTestCertificate_GenerateFile(h, file.c_str(), 1, &rv, &ex), 0);
    EXPECT_EQ(DocWeave_ReleaseInstance(&h), 0);

    // The rows of the details section: the lines between its heading and the A-Scan section's,
    // each a label and what follows it.
    const std::string text = reporttest::PdfText(file);
    std::vector<std::pair<std::string, std::string>> rows;
    // Lines ahead of the section heading, such as the report title, are skipped until this is set.
    bool inDetails = false;
    for (const std::string &trimmed : reporttest::PdfTextLines(file)) {
        if (trimmed == "System Test Details") {
            inDetails = true;
        } else if (trimmed == "A-Scan") {
            break;
        } else if (inDetails && !trimmed.empty()) {
            // Splits at the first run of two or more spaces. In "Serial Number    SN918273" the
            // gap is at 13, so the label is the first 13 characters and the value starts at the
            // next character that isn't a space. A line without such a gap becomes a label with an
            // empty value.
            size_t gap = trimmed.find("  "); // the label column ends in a run of spaces
            std::string value = gap == std::string::npos ? "" : trimmed.substr(trimmed.find_first_not_of(' ', gap));
            rows.emplace_back(trimmed.substr(0, gap), value);
        }
    }
    // Must hold before the loop indexes rows; the whole text is printed to show what was read
    // instead.
    ASSERT_EQ(rows.size(), 10u) << text;
    for (size_t i = 0; i < 10; i++) {
        EXPECT_EQ(rows[i].first, labels[i]) << "row " << i + 1 << "\n" << text;
        EXPECT_EQ(rows[i].second, texts[i]) << labels[i] << "\n" << text;
    }
}

// A report job calls the stand-in on its own thread while the test, on
// another, replaces it: the replacement waits until the job's call has
// returned. That it waits is seen from inside the job's call: a set made
// there of a slot the replacing thread is inside of could only wait
// forever, so it returns 1 without waiting.
TEST(PDFDocWeave, AStandInReplacedWhileItAnswersAJobKeepsTheReplacementWaiting)
{
    // Shared by the three threads. The flags that one thread waits on while another sets them are
    // atomic; probed is plain because the test reads it after the job has finished.
    struct State {
        HookSlot *probe = support::TestHookSlot();
        std::thread::id job;
        std::atomic<bool> inside{false};
        std::atomic<bool> go{false};
        std::atomic<bool> replacementAnswered{false};
        int probed = -1;

        static int first(const DocWeaveCall *, void *data)
        {
            State *self = (State *)data;
            // The test's thread also calls in while it polls for the replacement. It must be
            // answered at once, since it is the thread that later sets go.
            if (std::this_thread::get_id() != self->job)
                return 0;
            self->inside = true;
            support::WaitOrFail([self] { return self->go.load(); }, "the job's call's release", 2 * support::kHangLimitMs);
            // Made while the replacer is inside the probe slot and waiting for this very call.
            // Waiting here as well would close the circle, so the answer is 1; if the replacer had
            // already returned and left the slot, it would not be.
            self->probed = HOOKSLOT_Set(self->probe, nullptr, nullptr);
            return 0;
        }
        static int second(const DocWeaveCall *, void *data)
        {
            ((State *)data)->replacementAnswered = true;
            return 0;
        }
    } state;
    PDFDOCWEAVE_SetStandIn(&State::first, &state);
    int status = -1;
    support::WatchedThread job([&] {
        // Stored before the call, so that first recognises the job's thread when it arrives there.
        state.job = std::this_thread::get_id();
        status = Initialize_DocWeave();
    });
    // The replacement may start only once the job is held inside first; otherwise there would be
    // no call for it to wait for.
    support::WaitOrFail([&] { return state.inside.load(); }, "the job's call reaching the stand-in");
    support::WatchedThread replacer([&] {
        // Keeps this thread inside the probe slot for the whole of the replacement, which is what
        // the job's set detects.
        HookSlotCall inProbe(state.probe);
        PDFDOCWEAVE_SetStandIn(&State::second, &state);
    });
    support::WaitOrFail(
        [&] {
            Initialize_DocWeave();
            return state.replacementAnswered.load();
        },
        "the replacement beginning");
    // Released only now, so the job probes while the replacement is under way.
    state.go = true;
    // The job is finished first because the replacer can't return before the job's call does.
    job.finish("the job's call");
    replacer.finish("the replacement once the job's call returned");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state.probed, 1) << "the replacement did not wait for the job's call";
    PDFDOCWEAVE_SetStandIn(nullptr, nullptr);
}

// Once the job's call has returned, a replacement made on another thread
// does not wait for it. (The job's thread lives on meanwhile, so the
// replacing thread is never one that takes over its identity.)
TEST(PDFDocWeave, AReplacementAfterAJobsCallReturnedDoesNotWait)
{
    DocWeaveRecorder calls;
    // end keeps the job's thread alive after its call; returned tells the test that the call is
    // over.
    std::atomic<bool> returned{false}, end{false};
    support::WatchedThread job([&] {
        Initialize_DocWeave();
        returned = true;
        support::WaitOrFail([&] { return end.load(); }, "the job's end", 2 * support::kHangLimitMs);
    });
    support::WaitOrFail([&] { return returned.load(); }, "the job's call");
    EXPECT_EQ(calls.methods(), (std::vector<std::string>{"Initialize"}));
    // Its finish is checked while end is still false. A replacement that waited for the job's
    // thread, and not just for its call, would hang here.
    support::WatchedThread replacer([] { PDFDOCWEAVE_SetStandIn(nullptr, nullptr); });
    replacer.finish("a replacement after the job's call returned");
    // Set after the replacer is done, so the two threads' lifetimes overlap for the whole
    // replacement.
    end = true;
    job.finish("the job");
}
