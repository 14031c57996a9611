// The PDF writer's report types: their instances, the call order they
// accept, the values they refuse, and what GenerateFile leaves on disk.
#include "platform/docweave/DocWeave.h"
#include "support/ReportSamples.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

// Gives a test a loaded layer, a temporary folder with a 300 x 100 JPEG logo, and a buffer of
// A-scan samples. GoogleTest makes a new fixture object per test, but the layer's instances
// outlive that object, so their handles are collected in made and released at the end.
class DocWeave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(DOCWEAVE_Load(), DOCWEAVE_OK);
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(QColor(20, 60, 100));
        logo = path("logo.jpg");
        ASSERT_TRUE(image.save(QString::fromStdString(logo), "JPG"));
        samples.assign(DOCWEAVE_ASCAN_SAMPLES, 0);
        // The ramp wraps at 300 and is shifted down by 20, so values lie between -20 and 279: i =
        // 0 gives -20, i = 42 gives 274, and i = 43 wraps to 301 % 300 - 20 = -19.
        for (int i = 0; i < DOCWEAVE_ASCAN_SAMPLES; i++)
            samples[(size_t)i] = (i * 7) % 300 - 20; // also outside 0..255: clamped
    }
    void TearDown() override
    {
        // Instances made through survey() and certificate() are released here even when a test
        // stopped at a failed ASSERT. A test that calls the New functions itself has to release
        // its own.
        for (int h : made)
            DOCWEAVE_Release(h);
    }
    std::string path(const char *name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)).toStdString(); }
    int survey()
    {
        int h = 0;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(DOCWEAVE_SurveyReport_New(&h), DOCWEAVE_OK);
        made.push_back(h);
        return h;
    }
    int certificate()
    {
        int h = 0;
        EXPECT_EQ(DOCWEAVE_SystemTestCertificate_New(&h), DOCWEAVE_OK);
        made.push_back(h);
        return h;
    }
    // Returns the layer's status instead of checking it, so callers can expect success or
    // DOCWEAVE_ERR_ORDER. "Leg" and "T1" are the names the tests use again for the A-scan group.
    int row(int h, int number)
    {
        return DOCWEAVE_SurveyReport_AddTestResults(h, "10:00:00 01/01/19\r", "Leg", "T1", "500 mm", "Dry", 1,
                                                    "Node", "", "Good", "Non", "", "notes", "", number, 0, 1, 0,
                                                    0);
    }
    // A survey report built up to and with RenderMigraDocument.
    int renderedSurvey()
    {
        // The calls stand in the order the layer accepts: document, details, summary, rows,
        // render. After this the row table is closed, and the report can take graph groups, a logo
        // and GenerateFile.
        int h = survey();
        EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(h, "Title", "R1", "OrvFMD | v1.1.17"), 0);
        EXPECT_EQ(DOCWEAVE_SurveyReport_AddSurveyDetails(h, "Title", "", "", "", "", "", "", "R1", "", "", 1), 0);
        EXPECT_EQ(DOCWEAVE_SurveyReport_AddTestResultSummary(h, "", "", "Q3-FMD", "000001", 0, 1, 0, 0, 0, 1, 0), 0);
        EXPECT_EQ(row(h, 1), 0);
        EXPECT_EQ(DOCWEAVE_SurveyReport_RenderMigraDocument(h), 0);
        return h;
    }

    QTemporaryDir dir;
    std::string logo;
    std::vector<int32_t> samples;
    std::vector<int> made;
};

} // namespace

// Follows handles from New to Release and the layer from Load to Unload. The two instances are
// made directly, not through the helpers, because the test releases them itself and TearDown would
// otherwise release them again.
TEST_F(DocWeave, LoadingTwiceIsHarmlessAndInstancesAreCountedUntilReleased)
{
    EXPECT_EQ(DOCWEAVE_Load(), DOCWEAVE_OK);
    // Compared with its starting value rather than with zero, so instances alive elsewhere do not
    // matter.
    int before = DOCWEAVE_InstanceCount();
    int a = 0, b = 0;
    ASSERT_EQ(DOCWEAVE_SurveyReport_New(&a), 0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_New(&b), 0);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(DOCWEAVE_InstanceCount(), before + 2);
    EXPECT_EQ(DOCWEAVE_Release(a), 0);
    EXPECT_EQ(DOCWEAVE_Release(b), 0);
    EXPECT_EQ(DOCWEAVE_Release(a), DOCWEAVE_ERR_INVALID_HANDLE);
    EXPECT_EQ(DOCWEAVE_InstanceCount(), before);
    EXPECT_EQ(DOCWEAVE_SurveyReport_RenderMigraDocument(a), DOCWEAVE_ERR_INVALID_HANDLE) << "a released instance";
    EXPECT_EQ(DOCWEAVE_SurveyReport_New(nullptr), DOCWEAVE_ERR_INVALID_ARGUMENT);

    // SetUp and the first line of this test have both called Load, yet one Unload is enough for
    // New to report DOCWEAVE_ERR_NOT_LOADED: loads are not counted.
    ASSERT_EQ(DOCWEAVE_Unload(), 0);
    // Starts away from zero so that the check for 0 proves New cleared the output on failure.
    int c = 7;
    EXPECT_EQ(DOCWEAVE_SurveyReport_New(&c), DOCWEAVE_ERR_NOT_LOADED);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(DOCWEAVE_Load(), 0);
}

// Handles of both types are plain ints, so a wrong one compiles and has to be caught at run time.
// The survey has no document yet, but rendering it as a certificate gives
// DOCWEAVE_ERR_INVALID_HANDLE, not DOCWEAVE_ERR_ORDER: the type is checked before the order.
TEST_F(DocWeave, AnInstanceOfTheOtherTypeIsRefused)
{
    int cert = certificate();
    int rep = survey();
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(cert, "a", "b", "c"), DOCWEAVE_ERR_INVALID_HANDLE);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_RenderMigraDocument(rep), DOCWEAVE_ERR_INVALID_HANDLE);
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(0, "a", "b", "c"), DOCWEAVE_ERR_INVALID_HANDLE);
}

// Tries calls too early, twice and too late. Refused calls must leave the instance usable, since
// the same handles go on to accept the next call in order.
TEST_F(DocWeave, MethodsOutOfTheirOrderAreRefused)
{
    int h = survey();
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddSurveyDetails(h, "", "", "", "", "", "", "", "", "", "", 0),
              DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(DOCWEAVE_SurveyReport_RenderMigraDocument(h), DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, logo.c_str()), DOCWEAVE_ERR_ORDER);
    ASSERT_EQ(DOCWEAVE_SurveyReport_CreateDocument(h, "T", "R", "H"), 0);
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(h, "T", "R", "H"), DOCWEAVE_ERR_ORDER) << "only once";
    EXPECT_EQ(row(h, 1), DOCWEAVE_ERR_ORDER) << "rows follow the summary";
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, path("early.pdf").c_str(), 1), DOCWEAVE_ERR_ORDER);
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateNewAScanGroup(h, "", "", 1), DOCWEAVE_ERR_ORDER);

    // A second, rendered instance covers the late stages, where rows are closed and graphs depend
    // on the open group.
    int r = renderedSurvey();
    EXPECT_EQ(row(r, 2), DOCWEAVE_ERR_ORDER) << "the table has ended";
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, samples.data(), 640), DOCWEAVE_ERR_ORDER)
        << "a graph needs its group";
    ASSERT_EQ(DOCWEAVE_SurveyReport_CreateNewAScanGroup(r, "Leg", "T1", 1), 0);
    // The second argument has to equal the number the group was created with: 2 against a group
    // for 1 is refused, then 1 is accepted, so the refusal leaves the group open.
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 2, "g", 100, 0, 0, samples.data(), 640), DOCWEAVE_ERR_ORDER)
        << "of the same test";
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, samples.data(), 640), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("early.pdf"))));

    int c = certificate();
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "g", 1, 1, 0, samples.data(), 640), DOCWEAVE_ERR_ORDER);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateDocument(c, "", "", "", "", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_GenerateFile(c, path("c.pdf").c_str(), 1), DOCWEAVE_ERR_ORDER);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_RenderMigraDocument(c), 0);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_GenerateFile(c, path("c.pdf").c_str(), 1), DOCWEAVE_ERR_ORDER)
        << "a certificate carries its A-scan";
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "g", 1, 1, 0, samples.data(), 640), 0);
    // Without a started group there is room for one graph; CreateNewAScanGroup is what lets more
    // follow.
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "g", 1, 1, 0, samples.data(), 640), DOCWEAVE_ERR_ORDER);
}

// An order error would hide a value error, so bad arguments are passed at a stage where a good
// call is accepted: a fresh instance for CreateDocument, a rendered one with an open group for the
// graphs.
TEST_F(DocWeave, MissingOrInvalidValuesAreRefused)
{
    int h = survey();
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(h, nullptr, "R", "H"), DOCWEAVE_ERR_INVALID_ARGUMENT);
    int r = renderedSurvey();
    ASSERT_EQ(DOCWEAVE_SurveyReport_CreateNewAScanGroup(r, "Leg", "T1", 1), 0);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, nullptr, 640), DOCWEAVE_ERR_INVALID_ARGUMENT);
    // One short of the 640 samples accepted elsewhere: a partial trace is refused, not padded.
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, samples.data(), 639),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    // NaN slips through ordinary range checks, since <, > and == with it are all false, so it
    // needs a case of its own.
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", nan, 0, 0, samples.data(), 640),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, nullptr, 1, 0, 0, samples.data(), 640),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(r, "", 1), DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(r, nullptr, 1), DOCWEAVE_ERR_INVALID_ARGUMENT);
}

// The logo is judged by its content when it is added, not later when the PDF is written.
TEST_F(DocWeave, TheLogoMustBeAReadableJpeg)
{
    int h = renderedSurvey();
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    std::string png = path("logo.png.jpg");
    ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
    std::string cut = path("cut.jpg");
    {
        QFile whole(QString::fromStdString(logo));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        // Forty bytes keep the opening of a real JPEG but not its picture. The block ends before
        // the layer is called, so that part is closed and its buffered bytes are written out.
        QByteArray head = whole.read(40);
        QFile part(QString::fromStdString(cut));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(head);
    }
    // In order: a file that does not exist, a PNG under a .jpg name, the cut JPEG, an empty path
    // and a folder.
    const std::string bad[] = {path("none.jpg"), png, cut, "", dir.path().toStdString()};
    for (const std::string &p : bad)
        EXPECT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, p.c_str()), DOCWEAVE_ERR_LOGO) << p;
    // A null path counts as a logo problem, unlike the null arguments in the other tests here,
    // which give DOCWEAVE_ERR_INVALID_ARGUMENT.
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, nullptr), DOCWEAVE_ERR_LOGO);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, logo.c_str()), 0);

    // A grey JPEG is a logo too.
    QImage grey(60, 30, QImage::Format_Grayscale8);
    grey.fill(128);
    std::string greyPath = path("grey.jpg");
    ASSERT_TRUE(grey.save(QString::fromStdString(greyPath), "JPG"));
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, greyPath.c_str()), 0);
}

TEST_F(DocWeave, GenerateFileWritesWholeFilesOnly)
{
    int h = renderedSurvey();
    ASSERT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, logo.c_str()), 0);
    // The folder is not created for the caller: the write fails, and the same report can still be
    // written elsewhere.
    std::string missingFolder = path("no such folder/report.pdf");
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, missingFolder.c_str(), 1), DOCWEAVE_ERR_FILE);
    std::string good = path("report.pdf");
    ASSERT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, good.c_str(), 1), 0);
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // A PDF opens with %PDF- and closes with %%EOF, so both together show that the file was not
    // cut short. trimmed() drops a line end after the last marker.
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // QDir::Hidden is needed because a name with a leading dot would otherwise be left out of the
    // listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).size(), 0)
        << "no temporary file is left";
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, good.c_str(), 1), 0) << "a document can be written again";
}

// Details are accepted from CreateDocument until the file is written, before or after the render;
// groups need the render first.
TEST_F(DocWeave, CertificateDetailsAndGroupsHaveTheirPlaceInTheOrder)
{
    int c = certificate();
    // Takes the handle as a parameter so that it can also be aimed at a survey report. &made is
    // just some non-null address.
    auto details = [&](int h, const char *version) {
        return DOCWEAVE_SystemTestCertificate_AddSystemTestDetails(h, &made, version, "000002", "MV0001 FV0001",
                                                                   "01-Jan-2019 10:00", "325 mm", "Passed", "",
                                                                   "80% (Ok)", "3% (Ok)", "0.85us (Ok)");
    };
    EXPECT_EQ(details(c, "v1"), DOCWEAVE_ERR_ORDER) << "before CreateDocument";
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(c), DOCWEAVE_ERR_ORDER);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateDocument(c, "T", "", "", "", "", "", "", "", "", "", ""), 0);
    EXPECT_EQ(details(c, nullptr), DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(details(c, "v1"), 0);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(c), DOCWEAVE_ERR_ORDER) << "graphs follow the render";
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_RenderMigraDocument(c), 0);
    EXPECT_EQ(details(c, "v2"), 0) << "the details may still change";
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "own", 1, 1, 0, samples.data(), 640), 0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(c), 0);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "a", 1, 1, 0, samples.data(), 640), 0);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "b", 1, 1, 0, samples.data(), 640), 0)
        << "a started group takes more than one graph";
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_GenerateFile(c, path("c.pdf").c_str(), 1), 0);
    EXPECT_EQ(details(c, "v3"), DOCWEAVE_ERR_ORDER) << "after the file";

    int r = renderedSurvey();
    EXPECT_EQ(details(r, "v1"), DOCWEAVE_ERR_INVALID_HANDLE);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(r), DOCWEAVE_ERR_INVALID_HANDLE);

    // A certificate whose only graphs are in a started group is whole too.
    int g = certificate();
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateDocument(g, "T", "", "", "", "", "", "", "", "", "", ""), 0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_RenderMigraDocument(g), 0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(g), 0);
    // Starting a group is not enough; the first graph in it makes the certificate complete, even
    // without a graph of its own.
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_GenerateFile(g, path("g.pdf").c_str(), 1), DOCWEAVE_ERR_ORDER)
        << "an empty group is no A-scan";
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(g, "a", 1, 1, 0, samples.data(), 640), 0);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_GenerateFile(g, path("g.pdf").c_str(), 1), 0);
}

// The details given by AddSystemTestDetails are the ones printed; each
// started group of graphs has its heading, and continues under it.
TEST_F(DocWeave, ACertificateWithItsDetailsAndGroupsAsWritten)
{
    int c = certificate();
    // These values differ from the ones given to AddSystemTestDetails below, so a text search of
    // the PDF can tell which set was printed.
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateDocument(c, "System Test Report", "v0.0.0", "999999", "MV9 FV9",
                                                            "Never", "1 mm", "Not Run", "", "0% (Ok)", "0% (Ok)",
                                                            "0.00us (Ok)"),
              0);
    int document = 0; // what the handle points at does not matter
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddSystemTestDetails(c, &document, "v1.1.17", "004321", "MV0017 FV0564",
                                                                  "02-Apr-2019 09:30", "325 mm", "Passed",
                                                                  "Checked on deck", "80% (Ok)", "3% (Ok)",
                                                                  "0.85us (Ok)"),
              0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_RenderMigraDocument(c), 0);
    // Added with no group started, so it is the certificate's own A-scan. It takes the place of
    // group 1, and the first started group is numbered 2.
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "System Test A-Scan", 400, 325, 0, samples.data(), 640),
              0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(c), 0);
    for (const char *title : {"Repeat A-Scan one", "Repeat A-Scan two", "Repeat A-Scan three"})
        ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, title, 400, 325, 0, samples.data(), 640), 0);
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(c), 0); // empty: not shown
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_AddReportLogoJPG(c, logo.c_str()), 0);
    std::string file = path("certificate.pdf");
    ASSERT_EQ(DOCWEAVE_SystemTestCertificate_GenerateFile(c, file.c_str(), 1), 0);

    std::string text = reporttest::PdfText(file);
    for (const char *shown : {"v1.1.17", "004321", "MV0017 FV0564", "02-Apr-2019 09:30", "325 mm", "Passed",
                              "Checked on deck", "80% (Ok)", "3% (Ok)", "0.85us (Ok)", "Serial Number 004321"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // The replaced "0% (Ok)" cannot be searched for, since it is part of the printed "80% (Ok)".
    for (const char *replaced : {"v0.0.0", "999999", "MV9 FV9", "Never", "Not Run", "0.00us"})
        EXPECT_EQ(text.find(replaced), std::string::npos) << replaced;
    size_t own = text.find("System Test A-Scan"), group = text.find("A-Scan Group 2"),
           first = text.find("Repeat A-Scan one"), last = text.find("Repeat A-Scan three");
    ASSERT_NE(own, std::string::npos);
    // Without this check a missing heading would give npos, the largest size_t, and the comparison
    // of own with group would still hold.
    ASSERT_NE(group, std::string::npos) << text;
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(own, group);
    EXPECT_LT(group, first) << "the group's heading leads its graphs";
    EXPECT_EQ(text.find("A-Scan Group 1"), std::string::npos) << "the certificate's own A-scan has no group heading";
    EXPECT_EQ(text.find("A-Scan Group 3"), std::string::npos) << "an empty group is not shown";
    // One "A-Scan" section heading above the certificate's own graph and the group alike: the line
    // that reads "A-Scan" alone, not the group headings nor the graph titles.
    std::vector<std::string> lines = reporttest::PdfTextLines(file);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A-Scan"), 1) << "the A-Scan section heading, once\n" << text;
    // Three graphs of 80 mm do not fit one page: the page they go on to opens with the heading again.
    int pages = reporttest::PdfPages(file);
    ASSERT_GE(pages, 3);
    // Page numbers start at 1, so the page count is also the number of the last page.
    std::string lastPage = reporttest::PdfText(file, pages);
    size_t continued = lastPage.find("A-Scan Group 2 (continued)");
    EXPECT_NE(continued, std::string::npos) << lastPage;
    EXPECT_LT(continued, lastPage.find("Repeat A-Scan three"));
}
