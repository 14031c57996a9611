// The PDF writer's report types: their instances, the call order they
// accept, the values they refuse, and what GenerateFile leaves on disk.
#include "platform/docweave/DocWeave.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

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
        for (int i = 0; i < DOCWEAVE_ASCAN_SAMPLES; i++)
            samples[(size_t)i] = (i * 7) % 300 - 20; // also outside 0..255: clamped
    }
    void TearDown() override
    {
        for (int h : made)
            DOCWEAVE_Release(h);
    }
    std::string path(const char *name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)).toStdString(); }
    int survey()
    {
        int h = 0;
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
    int row(int h, int number)
    {
        return DOCWEAVE_SurveyReport_AddTestResults(h, "10:00:00 01/01/19\r", "Leg", "T1", "500 mm", "Dry", 1,
                                                    "Node", "", "Good", "Non", "", "notes", "", number, 0, 1, 0,
                                                    0);
    }
    // A survey report built up to and with RenderMigraDocument.
    int renderedSurvey()
    {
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

TEST_F(DocWeave, LoadingTwiceIsHarmlessAndInstancesAreCountedUntilReleased)
{
    EXPECT_EQ(DOCWEAVE_Load(), DOCWEAVE_OK);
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

    ASSERT_EQ(DOCWEAVE_Unload(), 0);
    int c = 7;
    EXPECT_EQ(DOCWEAVE_SurveyReport_New(&c), DOCWEAVE_ERR_NOT_LOADED);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(DOCWEAVE_Load(), 0);
}

TEST_F(DocWeave, AnInstanceOfTheOtherTypeIsRefused)
{
    int cert = certificate();
    int rep = survey();
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(cert, "a", "b", "c"), DOCWEAVE_ERR_INVALID_HANDLE);
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_RenderMigraDocument(rep), DOCWEAVE_ERR_INVALID_HANDLE);
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(0, "a", "b", "c"), DOCWEAVE_ERR_INVALID_HANDLE);
}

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

    int r = renderedSurvey();
    EXPECT_EQ(row(r, 2), DOCWEAVE_ERR_ORDER) << "the table has ended";
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, samples.data(), 640), DOCWEAVE_ERR_ORDER)
        << "a graph needs its group";
    ASSERT_EQ(DOCWEAVE_SurveyReport_CreateNewAScanGroup(r, "Leg", "T1", 1), 0);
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
    EXPECT_EQ(DOCWEAVE_SystemTestCertificate_AddAScanGraph(c, "g", 1, 1, 0, samples.data(), 640), DOCWEAVE_ERR_ORDER);
}

TEST_F(DocWeave, MissingOrInvalidValuesAreRefused)
{
    int h = survey();
    EXPECT_EQ(DOCWEAVE_SurveyReport_CreateDocument(h, nullptr, "R", "H"), DOCWEAVE_ERR_INVALID_ARGUMENT);
    int r = renderedSurvey();
    ASSERT_EQ(DOCWEAVE_SurveyReport_CreateNewAScanGroup(r, "Leg", "T1", 1), 0);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, nullptr, 640), DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", 100, 0, 0, samples.data(), 639),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, "g", nan, 0, 0, samples.data(), 640),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_AddAScanGraph(r, 1, nullptr, 1, 0, 0, samples.data(), 640),
              DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(r, "", 1), DOCWEAVE_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(r, nullptr, 1), DOCWEAVE_ERR_INVALID_ARGUMENT);
}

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
        QByteArray head = whole.read(40);
        QFile part(QString::fromStdString(cut));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(head);
    }
    const std::string bad[] = {path("none.jpg"), png, cut, "", dir.path().toStdString()};
    for (const std::string &p : bad)
        EXPECT_EQ(DOCWEAVE_SurveyReport_AddReportLogoJPG(h, p.c_str()), DOCWEAVE_ERR_LOGO) << p;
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
    std::string missingFolder = path("no such folder/report.pdf");
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, missingFolder.c_str(), 1), DOCWEAVE_ERR_FILE);
    std::string good = path("report.pdf");
    ASSERT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, good.c_str(), 1), 0);
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")).size(), 0)
        << "no temporary file is left";
    EXPECT_EQ(DOCWEAVE_SurveyReport_GenerateFile(h, good.c_str(), 1), 0) << "a document can be written again";
}
