/*
 * Runs the Excel report job against hand-built test records and checks the workbook it leaves on
 * disk, the pop-ups it raises and its return codes. A fixture gives each of its tests a temporary
 * folder and resets process-wide faults, observers and environment variables afterwards. Most
 * cases build records, wrap them in a job, run it on the test's own thread and read the file back
 * through an xlsx reader. Injected faults and a cell observer reach the failure, cancel and
 * concurrency paths. One case starts the job from the File menu and writes to the real documents
 * folder instead.
 */
#include "reports/ReportEXCEL.h"

#include "operation/AppLogic.h"
#include "operation/MainMenuCallbacks.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowMenu.h"
#include "panels/PanelFiles.h"
#include "panels/ReportUI.h"
#include "platform/excelreport/ExcelReport.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportProgressPanel.h"
#include "support/PopupRecorder.h"
#include "support/ReportSamples.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char kTitle[] = "Create Excel Report";
constexpr time_t kStarted = 1551621900; // 3 March 2019, 14:05 UTC

// Builds one cycle whose A-scan is a predictable ramp. The cast to uint8_t wraps the ramp modulo
// 256, so sample 100 with seed 5 is 305, stored as 49. Different seeds shift the ramp, which lets
// a test notice when two cycles' columns are swapped.
FMDCycleResult Cycle(int number, int gain, uint32_t status, int seed)
{
    FMDCycleResult c;
    std::memset(&c, 0, sizeof c);
    c.iSize = FMD_CYCLE_RESULT_SIZE;
    c.iCycleNumber = (int16_t)number;
    c.iGain = (int16_t)gain;
    c.uiCycleStatus = status;
    for (int s = 0; s < FMD_ASCAN_SAMPLES; s++)
        c.aucAScan[s] = (uint8_t)(s * 3 + seed);
    return c;
}

// A complete test at 03:04:05 on 2 January 2019 with `cycles` evaluated cycles
// (the second of them flooded).
FMDTestRecord MakeTest(int result, const char *id, int cycles)
{
    FMDTestRecord t;
    std::memset(&t, 0, sizeof t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    // Size and version are filled as a real record would carry them; everything not set below
    // stays zero from the memset, including the flags and the surface preparation.
    t.iVersion = FMD_TEST_RECORD_VERSION;
    t.iResult = result;
    t.sLocalTime.iSec = 5;
    t.sLocalTime.iMin = 4;
    t.sLocalTime.iHour = 3;
    t.sLocalTime.iMDay = 2;
    // The time follows the struct tm convention: months count from 0 and years from 1900, so 0 and
    // 119 mean January 2019.
    t.sLocalTime.iMon = 0;
    t.sLocalTime.iYear = 119;
    t.uiMemberSize = 450;
    t.iMemberType = MEMBER_TYPE__VERTICAL;
    t.iSurfaceCondition = SURFACE_CONDITION__LIGHT;
    std::snprintf(t.acID, sizeof t.acID, "%s", id);
    std::snprintf(t.acLocation, sizeof t.acLocation, "Leg %s", id);
    std::snprintf(t.acPosition, sizeof t.acPosition, "12 o'clock");
    std::snprintf(t.acNotes, sizeof t.acNotes, "notes of %s", id);
    // The count is stored as given while the loop below stops at FMD_TEST_CYCLES, so a record can
    // claim more cycles than the array holds. Gains climb by 5 from 40, and the seed adds the
    // length of the ID: "N1-B2" gives seeds 5 and 6 for its two cycles.
    t.iCyclesReceived = cycles;
    for (int k = 0; k < cycles && k < FMD_TEST_CYCLES; k++)
        t.asCycles[k] = Cycle(k, 40 + 5 * k, CYCLE_STATUS__EVALUATED | (k == 1 ? CYCLE_STATUS__FLOODED : 0),
                              k + (int)std::strlen(id));
    return t;
}

// The progress pop-up, found by its bar (0 when none is shown).
int ProgressPopup()
{
    for (int panel = 1; panel < 4096; panel++) {
        char text[8];
        if (UI_GetCtrlAttributeString(panel, PROGRESS_BAR, UI_ATTR_PROGRESS_TEXT, text, sizeof text) == UI_OK &&
            UI_GetPanelAttributeString(panel, UI_ATTR_TITLE, text, sizeof text) == UI_OK &&
            std::string(text) == "Report")
            return panel;
    }
    return 0;
}

std::string StepText(int panel)
{
    // Starts as an empty string so that the return value is well defined even if the query writes
    // nothing.
    char text[128] = "";
    UI_GetCtrlAttributeString(panel, PROGRESS_BAR, UI_ATTR_PROGRESS_TEXT, text, sizeof text);
    return text;
}

// Shared setup for the report tests. The temporary folder is the output folder of each job made by
// Job(), so a test can judge the result by listing that folder.
class ReportExcel : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        ASSERT_TRUE(mDir.isValid());
        // Keeps the job from trying to open the finished workbook, which would otherwise start a
        // program or raise a pop-up that the tests counting pop-ups do not expect.
        setenv("ORVFMD_EXCEL_NO_LAUNCH", "1", 1);
    }
    void TearDown() override
    {
        // Faults, the observer and the environment belong to the process, not to the fixture, so a
        // test that stopped early on an ASSERT would pass them on to the next one. Clearing every
        // call type here covers tests that set a fault and never undo it.
        for (int call = 0; call < EXCELRPT_CALL__COUNT; call++)
            EXCELRPT_SetFault(call, 0, 0, 0);
        EXCELRPT_SetCellObserver(nullptr, nullptr);
        unsetenv("ORVFMD_EXCEL_NO_LAUNCH");
        unsetenv("ORVFMD_DESKTOP_OPENER");
    }

    // Makes a job for an otherwise blank survey. The file name decides the workbook's name and the
    // title decides the first sheet's name, so the two are set separately.
    ExcelReportJob Job(const std::vector<FMDTestRecord> &tests)
    {
        ExcelReportJob job;
        // Only the survey record is zeroed with memset. The job also owns its list of tests, a
        // container that must not be overwritten byte by byte.
        std::memset(&job.sSurvey, 0, sizeof job.sSurvey);
        std::snprintf(job.sSurvey.acFilename, sizeof job.sSurvey.acFilename, "North Jacket.osf");
        std::snprintf(job.sSurvey.acTitle, sizeof job.sSurvey.acTitle, "North Jacket");
        job.tests = tests;
        job.iUnitSerialNumber = 77;
        std::snprintf(job.acFolder, sizeof job.acFolder, "%s", mDir.path().toUtf8().constData());
        job.tStarted = kStarted;
        return job;
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot also counts as
    // an unexpected file.
    QStringList Files() const { return QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    std::string Path(const QString &name) const { return mDir.filePath(name).toStdString(); }
    // The report name of the job's survey ("North Jacket_030319_1405.xlsx" in the local time zone).
    static std::string ReportName(const char *stem, time_t when = kStarted)
    {
        char suffix[32];
        struct tm local;
        localtime_r(&when, &local);
        strftime(suffix, sizeof suffix, "_%d%m%y_%H%M", &local);
        return std::string(stem) + suffix + ".xlsx";
    }
    // Runs the job here and reads back the one workbook it wrote.
    support::XlsxBook Run(const ExcelReportJob &job, support::PopupRecorder &popups, int result = 0)
    {
        EXPECT_EQ(REPORTEXCEL_CreateReport(&job), result);
        EXPECT_EQ(ProgressPopup(), 0) << "the progress pop-up is removed";
        QStringList files = Files();
        EXPECT_EQ(files.size(), 1) << files.join(", ").toStdString() << " / popups " << popups.count();
        // An EXPECT does not stop the function, so this guard is needed before the list is
        // indexed; the caller then gets a default book.
        if (files.size() != 1)
            return support::XlsxBook();
        return support::readXlsx(Path(files[0]));
    }

    QTemporaryDir mDir;
};

struct Style {
    bool bold;
    double size;
    bool wrap;
    const char *halign;
};

// Checks that the cell exists before comparing its format, because an absent cell and an
// unformatted one are different failures. Sizes are compared exactly, which works for whole
// numbers such as 11 and 12.
void ExpectStyle(const support::XlsxSheet &sheet, const std::string &ref, Style want)
{
    bool has = false;
    support::XlsxCell c = sheet.cell(ref, &has);
    EXPECT_TRUE(has) << ref;
    EXPECT_EQ(c.bold, want.bold) << ref;
    EXPECT_EQ(c.size, want.size) << ref;
    EXPECT_EQ(c.wrap, want.wrap) << ref;
    EXPECT_EQ(c.halign, want.halign) << ref;
}

TEST_F(ReportExcel, OneTestOfTwoCyclesGivesTheWholeLayout)
{
    support::PopupRecorder popups;
    ExcelReportJob job = Job({MakeTest(FMD_RESULT__FLOODED, "N1-B2", 2)});
    SurveyRecord &s = job.sSurvey;
    // Characters a sheet name cannot hold are put in on purpose: the sheet name must show
    // underscores in their place while cell B2 keeps the title as typed.
    std::snprintf(s.acTitle, sizeof s.acTitle, "North: Jacket/Leg [A]");
    std::snprintf(s.acClient, sizeof s.acClient, "Client Ltd");
    std::snprintf(s.acSurveyor, sizeof s.acSurveyor, "J. Smith");
    std::snprintf(s.acReportNumber, sizeof s.acReportNumber, "R-7");
    std::snprintf(s.acEndDate, sizeof s.acEndDate, "04/03/2019");
    std::snprintf(s.acNotes, sizeof s.acNotes, "Calm sea");
    support::XlsxBook book = Run(job, popups);
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(popups.count(), 0u);
    EXPECT_EQ(Files(), QStringList() << QString::fromStdString(ReportName("North Jacket")));
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "North_ Jacket_Leg _A_");
    EXPECT_EQ(book.sheets[1].name, "A-Scan Data");

    const support::XlsxSheet &sheet = book.sheets[0];
    // The layout stacks three blocks without gaps: survey details in rows 1 to 11, the summary in
    // 12 to 18, then the results heading in 19, column headings in 20 and the first test in 21.
    // Blank survey fields read "-", whereas a test with no surface preparation leaves H21 empty.
    // The date cell ends in a carriage return.
    const struct {
        const char *ref, *text;
    } cells[] = {
        {"A1", "UFMD Survey Details"},
        {"A2", "Title"}, {"B2", "North: Jacket/Leg [A]"}, {"A3", "Client"}, {"B3", "Client Ltd"},
        {"A4", "Location"}, {"B4", "-"}, {"A5", "Asset Reference"}, {"B5", "-"}, {"A6", "Survey Company"},
        {"B6", "-"}, {"A7", "Surveyor"}, {"B7", "J. Smith"}, {"A8", "Report Number"}, {"B8", "R-7"},
        {"A9", "Start Date"}, {"B9", "-"}, {"A10", "End Date"}, {"B10", "04/03/2019"}, {"A11", "Notes"},
        {"B11", "Calm sea"},
        {"A12", "FMD Test Results Summary"},
        {"A13", "No. Tests"}, {"B13", "1"}, {"A14", "No. Dry"}, {"B14", "0"}, {"A15", "No. Flooded"}, {"B15", "1"},
        {"A16", "No. Partial Flooded"}, {"B16", "0"}, {"A17", "No. Forced Flooded"}, {"B17", "0"},
        {"A18", "No. Obstructed"}, {"B18", "0"},
        {"A19", "FMD Test Results"},
        {"A20", "Date and Time"}, {"B20", "Location"}, {"C20", "ID"}, {"D20", "Member Size"}, {"E20", "Member Type"},
        {"F20", "Test Position"}, {"G20", "Surface Condition"}, {"H20", "Surface Preparation"}, {"I20", "Result"},
        {"J20", "Notes"},
        {"A21", "03:04:05 02/01/19\r"}, {"B21", "Leg N1-B2"}, {"C21", "N1-B2"}, {"D21", "450 mm"},
        {"E21", "Vertical"}, {"F21", "12 o'clock"}, {"G21", "Light Surface Corrosion"}, {"H21", ""},
        {"I21", "Flooded"}, {"J21", "notes of N1-B2"},
    };
    for (const auto &c : cells)
        EXPECT_EQ(sheet.text(c.ref), c.text) << c.ref;
    EXPECT_EQ(sheet.maxRow, 21);
    EXPECT_EQ(sheet.maxColumn, 11) << "K20 and K21 carry the row formats";

    const Style heading{true, 12, false, "left"}, left{false, 11, false, "left"};
    for (const char *ref : {"A1", "A12", "A19"})
        ExpectStyle(sheet, ref, heading);
    // Row 12 is skipped because it is the summary's heading, which the loop above checks with the
    // larger bold style.
    for (int row = 2; row <= 18; row++)
        for (const char *column : {"A", "B"})
            if (row != 12)
                ExpectStyle(sheet, column + std::to_string(row), left);
    ExpectStyle(sheet, "B19", left);
    for (int column = 1; column <= 11; column++) {
        ExpectStyle(sheet, support::cellRef(20, column), Style{true, 11, true, "left"});
        ExpectStyle(sheet, support::cellRef(21, column), Style{false, 11, true, "left"});
    }
    // Widths are compared within 1 rather than exactly. The list covers A to J; column K has row
    // formats but is expected to report no width.
    const double widths[] = {30, 30, 30, 15, 15, 15, 20, 20, 20, 40};
    for (int column = 1; column <= 10; column++)
        EXPECT_NEAR(sheet.width(column), widths[column - 1], 1) << column;
    EXPECT_EQ(sheet.width(11), 0.0);

    const support::XlsxSheet &scans = book.sheets[1];
    const char *headings[] = {"ID", "Test No", "Gain dB", "Gain Mode", "A-Scan Range", "Result"};
    for (int row = 1; row <= 6; row++)
        EXPECT_EQ(scans.text("A" + std::to_string(row)), headings[row - 1]);
    // Labels start in row 7, under the six heading rows. ASSERT stops at the first mismatch
    // instead of printing hundreds of them.
    for (int sample = 0; sample < FMD_ASCAN_SAMPLES; sample++)
        ASSERT_EQ(scans.text("A" + std::to_string(7 + sample)), "ASCAN_" + std::to_string(sample));
    // The bold format runs to row 647, one row below the ASCAN_639 label in row 646, which is also
    // why the sheet's last row is 647.
    for (int row = 1; row <= 647; row++)
        ExpectStyle(scans, "A" + std::to_string(row), Style{true, 11, false, "left"});
    EXPECT_NEAR(scans.width(1), 20, 1);
    // Each cycle has its own column, starting at B. The range is 1.3 times the member size: 450 mm
    // gives 585. Test numbers count from 1 although the record's cycle numbers start at 0, and the
    // evaluated cycle without the flooded bit reads "Dry" whatever the result of the whole test.
    const char *columnB[] = {"N1-B2", "1", "40", "Gain Normal", "585", "Dry"};
    const char *columnC[] = {"N1-B2", "2", "45", "Gain Mid", "585", "Flooded"};
    for (int row = 1; row <= 6; row++) {
        EXPECT_EQ(scans.text("B" + std::to_string(row)), columnB[row - 1]) << row;
        EXPECT_EQ(scans.text("C" + std::to_string(row)), columnC[row - 1]) << row;
    }
    const FMDTestRecord &t = job.tests[0];
    for (int sample = 0; sample < FMD_ASCAN_SAMPLES; sample++) {
        ASSERT_EQ(scans.text("B" + std::to_string(7 + sample)), std::to_string(t.asCycles[0].aucAScan[sample]));
        ASSERT_EQ(scans.text("C" + std::to_string(7 + sample)), std::to_string(t.asCycles[1].aucAScan[sample]));
    }
    EXPECT_EQ(scans.maxColumn, 3);
    EXPECT_EQ(scans.maxRow, 647);
}

TEST_F(ReportExcel, EachTestRowAndItsCyclesFollowTheRecord)
{
    std::vector<FMDTestRecord> tests;
    FMDTestRecord notRun = MakeTest(FMD_RESULT__NOT_RUN, "P1", 0);
    // A test that was not run must leave its date cell A21 empty, even though MakeTest filled in a
    // time.
    tests.push_back(notRun);
    FMDTestRecord inch = MakeTest(FMD_RESULT__PARTIALLY_FLOODED, "P2", 1);
    // The flag changes how the size is shown, not how it is stored: 450 stays millimetres and
    // appears as 450 / 25.4 = 17.7 in. The A-scan range becomes 585 / 25.4 = 23.03, written as 23.
    inch.uiFlags |= FMD_TEST_FLAG__INCH;
    inch.iSurfaceCondition = SURFACE_CONDITION__NONE;
    inch.uiSurfacePreparation = SURFACE_PREP__HAMMERING | SURFACE_PREP__GRINDING;
    inch.iMemberType = MEMBER_TYPE__VERT_DIAGONAL;
    std::string notes(150, 'n');
    std::snprintf(inch.acNotes, sizeof inch.acNotes, "%s", notes.c_str());
    tests.push_back(inch);
    FMDTestRecord odd = MakeTest(FMD_RESULT__COUNT + 3, "P3", 3); // every index outside its table
    // Claims more cycles than were filled, so the writer has to limit the count itself; three
    // columns are expected for this test.
    odd.iCyclesReceived = 5;
    odd.iMemberType = 9;
    odd.iSurfaceCondition = -1;
    // The extra bit has no letter of its own, so H23 must show just "F".
    odd.uiSurfacePreparation = SURFACE_PREP__FILING | 0x8;
    // The column's Test No comes from the position in the array, so it stays "3" here, while the
    // gain mode has no text for a cycle number of 7 and is left empty.
    odd.asCycles[2].iCycleNumber = 7;
    odd.asCycles[2].iGain = -1; // reads as the unsigned 65535
    odd.asCycles[2].uiCycleStatus = CYCLE_STATUS__FLOODED; // not evaluated
    odd.uiMemberSize = 9;
    tests.push_back(odd);
    FMDTestRecord negative = MakeTest(FMD_RESULT__FLOODED_OVERRIDDEN, "P4", 1);
    // A negative count must behave like zero: the test keeps its row in the survey sheet but adds
    // no A-scan column.
    negative.iCyclesReceived = -2;
    tests.push_back(negative);
    FMDTestRecord obstructed = MakeTest(FMD_RESULT__OBSTRUCTED, "P5", 1);
    obstructed.uiMemberSize = 1000;
    std::snprintf(obstructed.acNotes, sizeof obstructed.acNotes, "%s", "\xc3\xa9\xc3\xa9");
    tests.push_back(obstructed);
    FMDTestRecord huge = MakeTest(FMD_RESULT__DRY, "P6", 1);
    huge.uiMemberSize = 4000000000u; // 1.3 times it needs more than 32 bits
    tests.push_back(huge);

    support::PopupRecorder popups;
    support::XlsxBook book = Run(Job(tests), popups);
    ASSERT_TRUE(book.ok) << book.error;
    const support::XlsxSheet &sheet = book.sheets[0];
    const struct {
        const char *ref;
        std::string text;
    } cells[] = {
        {"B13", "6"}, {"B14", "1"}, {"B15", "2"}, {"B16", "1"}, {"B17", "1"}, {"B18", "1"},
        {"A21", ""}, {"C21", "P1"}, {"I21", "Not Run"},
        {"A22", "03:04:05 02/01/19\r"}, {"D22", "17.7 in"}, {"E22", "Vert-Diagonal"}, {"G22", "-"}, {"H22", "HG"},
        {"I22", "Partially\r\nFlooded"}, {"J22", std::string(100, 'n')},
        {"D23", "9 mm"}, {"E23", ""}, {"G23", ""}, {"H23", "F"}, {"I23", ""},
        {"I24", "Flooded\r\nOverridden"},
        {"D25", "1000 mm"}, {"I25", "Obstructed"}, {"J25", "\xc3\xa9\xc3\xa9"},
        {"D26", "4000000000 mm"},
    };
    for (const auto &c : cells)
        EXPECT_EQ(sheet.text(c.ref), c.text) << c.ref;
    EXPECT_EQ(sheet.maxRow, 26);

    // Columns in survey order: P2's one cycle, P3's three (of five claimed), none for P4, P5's and P6's one.
    const support::XlsxSheet &scans = book.sheets[1];
    // Entry k belongs to column 2 + k, so B is P2, C to E are P3, F is P5 and G is P6. P6 checks
    // the width of the arithmetic: 1.3 times 4000000000 is 5200000000, above the 32-bit limit of
    // 4294967295.
    const char *ids[] = {"P2", "P3", "P3", "P3", "P5", "P6"};
    const char *cycle[] = {"1", "1", "2", "3", "1", "1"};
    const char *range[] = {"23", "11", "11", "11", "1300", "5200000000"};
    for (int k = 0; k < 6; k++) {
        std::string column = support::columnLetters(2 + k);
        EXPECT_EQ(scans.text(column + "1"), ids[k]) << column;
        EXPECT_EQ(scans.text(column + "2"), cycle[k]) << column;
        EXPECT_EQ(scans.text(column + "5"), range[k]) << column;
    }
    EXPECT_EQ(scans.maxColumn, 7);
    EXPECT_EQ(scans.text("E3"), "65535");
    EXPECT_EQ(scans.text("E4"), "") << "a gain mode outside the table";
    EXPECT_EQ(scans.text("E6"), "Not Run") << "flooded but not evaluated";
    EXPECT_EQ(scans.text("D4"), "Gain Mid");
    EXPECT_EQ(scans.text("D6"), "Flooded");
}

// Presses Cancel while the given cell of the survey sheet is written.
struct CancelAt {
    std::string ref;
    int sheet = 0; // the survey sheet: the first one written to
    static void Observe(int worksheet, const char *cellRef, const char *, void *data)
    {
        CancelAt *self = (CancelAt *)data;
        // Both sheets have a cell with the same reference, so the first worksheet handle seen is
        // remembered and writes to any other sheet are ignored.
        if (!self->sheet)
            self->sheet = worksheet;
        if (worksheet == self->sheet && self->ref == cellRef)
            cbReportProgressControls(0, PROGRESS_CANCEL, UI_EVENT_COMMIT, nullptr, 0, 0);
    }
};

TEST_F(ReportExcel, CancelDuringTheRowsStillWritesThatRowAndTheFirstTestsAScans)
{
    CancelAt cancel;
    cancel.ref = "A22"; // the second test's row: the third pass reads the flag
    // The observer holds a pointer to the local object, which must stay alive for the whole run.
    // TearDown removes the observer.
    EXCELRPT_SetCellObserver(&CancelAt::Observe, &cancel);
    std::vector<FMDTestRecord> tests;
    for (int i = 1; i <= 6; i++)
        tests.push_back(MakeTest(FMD_RESULT__DRY, ("C" + std::to_string(i)).c_str(), 2));
    support::PopupRecorder popups;
    support::XlsxBook book = Run(Job(tests), popups);
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(popups.count(), 0u);
    const support::XlsxSheet &sheet = book.sheets[0];
    EXPECT_EQ(sheet.text("C21"), "C1");
    EXPECT_EQ(sheet.text("C22"), "C2");
    EXPECT_EQ(sheet.text("C23"), "C3") << "the pass that read the flag writes its row";
    // Two rows follow from the timing: the cancel arrives while row 22 is written, the next pass
    // notices it but still finishes row 23, and tests four to six get no row.
    EXPECT_EQ(sheet.maxRow, 23);
    EXPECT_EQ(sheet.text("B13"), "6") << "the summary counts the whole survey";
    ASSERT_EQ(book.sheets.size(), 2u);
    const support::XlsxSheet &scans = book.sheets[1];
    EXPECT_EQ(scans.text("A646"), "ASCAN_639");
    EXPECT_EQ(scans.text("B1"), "C1");
    EXPECT_EQ(scans.text("C1"), "C1");
    // Column A holds the labels, and the two cycles of C1 take B and C.
    EXPECT_EQ(scans.maxColumn, 3) << "only the first test's columns";
}

TEST_F(ReportExcel, NoTestsGivesTheMessageAndNoFile)
{
    support::PopupRecorder popups;
    // A null job is refused silently with its own code, while a job with no tests also tells the
    // operator. The pop-up count of exactly 1 further down shows that neither null call raised
    // one.
    EXPECT_EQ(REPORTEXCEL_CreateReport(nullptr), FMD_ERR__NULL_POINTER);
    EXPECT_EQ(popups.count(), 0u);
    EXPECT_EQ(REPORTEXCEL_WriteWorkbook(nullptr), FMD_ERR__LIST_EMPTY);
    ExcelReportJob empty = Job({});
    EXPECT_EQ(REPORTEXCEL_CreateReport(&empty), FMD_ERR__SURVEY_IS_EMPTY);
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, kTitle);
    EXPECT_EQ(popups.last().message, "There are no Tests in the Survey.\rReport cancelled.");
    EXPECT_EQ(ProgressPopup(), 0);
    EXPECT_TRUE(Files().isEmpty());
}

// The fill constructor of std::string repeats a single char only, so multi-byte UTF-8 characters
// need this loop.
std::string Repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

// Uses plain TEST because the function works on strings alone and needs no folder or panels.
TEST(ReportExcelSheetName, ATitleBecomesANameTheSpreadsheetAccepts)
{
    std::string emoji = "\xf0\x9f\x8c\x8a";
    // Rules shown by the cases: a name has at most 31 characters, forbidden and control characters
    // each become one underscore, and an apostrophe is replaced only at either end. "A-Scan Data"
    // in any letter case falls back to "Survey", because the second sheet has that name. The cut
    // comes before the apostrophe check: 30 x's and "'yz" shorten to a name ending in the
    // apostrophe, which then becomes an underscore. The emoji counts as two: after 30 x's it is
    // dropped whole, after 29 it just fits.
    const struct {
        std::string title, name;
    } cases[] = {
        {"North Jacket", "North Jacket"},
        {"", "Survey"},
        {"A-Scan Data", "Survey"},
        {"a-scan DATA", "Survey"},
        {"A-Scan Data 2", "A-Scan Data 2"},
        {"Q3: North/South\\West? *[2019]*", "Q3_ North_South_West_ __2019__"},
        {"Line\r\nbreak\tand tab", "Line__break_and tab"},
        {"'quoted'", "_quoted_"},
        {"it's", "it's"},
        {std::string(40, 'x'), std::string(31, 'x')},
        {std::string(30, 'x') + "'yz", std::string(30, 'x') + "_"},
        {std::string(30, 'x') + "\xc3\xa9\xc3\xa9", std::string(30, 'x') + "\xc3\xa9"},
        {std::string(30, 'x') + emoji, std::string(30, 'x')},
        {std::string(29, 'x') + emoji + "z", std::string(29, 'x') + emoji},
        // Windows-1252, as older survey files hold it: cut as characters once UTF-8.
        {"Caf\xe9 \x93Nord\x94", "Caf\xc3\xa9 \xe2\x80\x9cNord\xe2\x80\x9d"},
        {std::string(29, 'x') + "\xb0\xa3\x96", std::string(29, 'x') + "\xc2\xb0\xc2\xa3"},
        {Repeated("\xb0", 32), Repeated("\xc2\xb0", 31)},
    };
    for (const auto &c : cases) {
        char name[REPORTEXCEL_SHEET_NAME_SIZE];
        // Filling the buffer first means a missing terminator would show up as trailing #
        // characters instead of being hidden by zeros already there.
        std::memset(name, '#', sizeof name);
        REPORTEXCEL_MakeSheetName(c.title.c_str(), name);
        EXPECT_EQ(std::string(name), c.name) << c.title;
    }
    char name[REPORTEXCEL_SHEET_NAME_SIZE];
    REPORTEXCEL_MakeSheetName(nullptr, name);
    EXPECT_STREQ(name, "Survey");
}

TEST_F(ReportExcel, AnOlderSurveysWindows1252TitleAndNotesAreCutAsCharacters)
{
    // 40 characters, an en dash, a degree sign, a pound sign and curly quotes among them.
    const char title[] = "Platform \x96 Jacket B \xb0 North \xa3 Sea \x93Legs\x94";
    // Confirms that the literal was read as intended: a hex escape swallows every hex digit after
    // it, so a careless edit could merge characters and change the count.
    ASSERT_EQ(std::strlen(title), 40u);
    FMDTestRecord test = MakeTest(FMD_RESULT__DRY, "W1", 1);
    // 99 characters, then degree signs: the first 100 characters hold one of them.
    std::snprintf(test.acNotes, sizeof test.acNotes, "%s\xb0\xb0\xb0 at the node", std::string(99, 'n').c_str());
    // 120 euro signs, three bytes each once UTF-8: still 100 characters kept.
    FMDTestRecord euros = MakeTest(FMD_RESULT__DRY, "W2", 1);
    std::snprintf(euros.acNotes, sizeof euros.acNotes, "%s", Repeated("\x80", 120).c_str());
    ExcelReportJob job = Job({test, euros});
    std::snprintf(job.sSurvey.acTitle, sizeof job.sSurvey.acTitle, "%s", title);
    support::PopupRecorder popups;
    support::XlsxBook book = Run(job, popups);
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(popups.count(), 0u) << (popups.count() ? popups.last().message : "");
    ASSERT_EQ(book.sheets.size(), 2u);
    // The name ends at the S of "Sea", the 31st character. The dash, degree and pound signs take
    // more than one byte each, so a cut by bytes would end earlier.
    EXPECT_EQ(book.sheets[0].name, "Platform \xe2\x80\x93 Jacket B \xc2\xb0 North \xc2\xa3 S");
    EXPECT_EQ(book.sheets[0].text("B2"),
              "Platform \xe2\x80\x93 Jacket B \xc2\xb0 North \xc2\xa3 Sea \xe2\x80\x9cLegs\xe2\x80\x9d");
    EXPECT_EQ(book.sheets[0].text("J21"), std::string(99, 'n') + "\xc2\xb0");
    const QString notes = QString::fromUtf8(book.sheets[0].text("J22").c_str());
    EXPECT_EQ(notes.size(), 100);
    // Each euro sign is one UTF-16 unit in a QString, so the size is the character count; all 100
    // must be euro signs, with none split at the cut.
    EXPECT_EQ(notes.count(QChar(0x20AC)), notes.size());
}

TEST_F(ReportExcel, AScanRangesInInchesAreTruncated)
{
    // Sizes whose range in inches rounds up but truncates down.
    const struct {
        uint32_t size;
        bool inch;
        const char *range;
    } cases[] = {
        {600, true, "30"},   // 780 mm = 30.7 in
        {600, false, "780"},
        {455, false, "591"}, // 591.5 mm, rounded down
        {1000, true, "51"},  // 1300 mm = 51.2 in
        {1100, true, "56"},  // 1430 mm = 56.3 in
        {1150, true, "58"},  // 1495 mm = 58.86 in
    };
    std::vector<FMDTestRecord> tests;
    for (const auto &c : cases) {
        FMDTestRecord t = MakeTest(FMD_RESULT__DRY, ("S" + std::to_string(tests.size() + 1)).c_str(), 1);
        t.uiMemberSize = c.size;
        if (c.inch)
            t.uiFlags |= FMD_TEST_FLAG__INCH;
        tests.push_back(t);
    }
    support::PopupRecorder popups;
    support::XlsxBook book = Run(Job(tests), popups);
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 2u);
    for (size_t k = 0; k < tests.size(); k++) {
        // Each test has a single cycle, so test k lands in column 2 + k.
        std::string column = support::columnLetters(2 + (int)k);
        EXPECT_EQ(book.sheets[1].text(column + "5"), cases[k].range)
            << cases[k].size << " mm" << (cases[k].inch ? ", shown in inches" : "");
    }
}

TEST_F(ReportExcel, WorkbookLevelFailuresTellTheOperatorWithTheCode)
{
    // The skip value picks which call of a kind fails. Setting an application attribute happens
    // first to minimise and again to maximise, and the worksheet attribute is set once per sheet
    // name, so a skip of 1 hits the second use. Distinct codes prove that the failing call's own
    // code reaches the message, although the function returns FMD_ERR__ACTIVEX each time. Only the
    // maximise case leaves a file, since the workbook has been saved by then.
    const struct {
        const char *name;
        int call, skip, code;
        const char *message;
        bool file;
    } cases[] = {
        {"application", EXCELRPT_CALL__APPLICATION_NEW, 0, -41, "Error Opening Excel\rCode -41\r", false},
        {"minimise", EXCELRPT_CALL__SET_APPLICATION_ATTRIBUTE, 0, -42, "Error Opening Excel\rCode -42\r", false},
        {"workbook", EXCELRPT_CALL__WORKBOOK_NEW, 0, -43, "Error Excel\rCode -43\r", false},
        {"first sheet", EXCELRPT_CALL__GET_WORKSHEET_FROM_INDEX, 0, -44, "Error Excel\rCode -44\r", false},
        {"survey sheet name", EXCELRPT_CALL__SET_WORKSHEET_ATTRIBUTE, 0, -45, "Error Excel\rCode -45\r", false},
        {"new sheet", EXCELRPT_CALL__WORKSHEET_NEW, 0, -46, "Error Excel\rCode -46\r", false},
        {"A-scan sheet name", EXCELRPT_CALL__SET_WORKSHEET_ATTRIBUTE, 1, -47, "Error Excel\rCode -47\r", false},
        {"maximise", EXCELRPT_CALL__SET_APPLICATION_ATTRIBUTE, 1, -48, "Error Excel\rCode -48\r", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so files from the previous case must go before the count at
        // the end means anything.
        for (const QString &f : Files())
            QFile::remove(mDir.filePath(f));
        EXCELRPT_SetFault(c.call, c.skip, 1, c.code);
        support::PopupRecorder popups;
        ExcelReportJob job = Job({MakeTest(FMD_RESULT__DRY, "F1", 1)});
        EXPECT_EQ(REPORTEXCEL_CreateReport(&job), FMD_ERR__ACTIVEX);
        ASSERT_EQ(popups.count(), 1u);
        EXPECT_EQ(popups.last().title, kTitle);
        EXPECT_EQ(popups.last().message, c.message);
        EXPECT_EQ(ProgressPopup(), 0);
        EXPECT_EQ(Files().size(), c.file ? 1 : 0);
        EXCELRPT_SetFault(c.call, 0, 0, 0);
    }
}

TEST_F(ReportExcel, AFailedRangeFormatEndsOnlyItsBlockAndTheNextStartsOnItsRow)
{
    // The ten column widths pass; the first format of the survey details fails.
    EXCELRPT_SetFault(EXCELRPT_CALL__SET_CELL_RANGE_ATTRIBUTE, 10, 1, -9);
    support::PopupRecorder popups;
    support::XlsxBook book = Run(Job({MakeTest(FMD_RESULT__DRY, "R1", 1)}), popups);
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(popups.count(), 0u) << "a format refused is no message";
    const support::XlsxSheet &sheet = book.sheets[0];
    EXPECT_EQ(sheet.text("A1"), "FMD Test Results Summary") << "the summary starts where the details stopped";
    EXPECT_EQ(sheet.text("A2"), "No. Tests");
    EXPECT_EQ(sheet.text("B2"), "1");
    EXPECT_EQ(sheet.text("A8"), "FMD Test Results");
    // Everything moves up by the 11 rows of the missing details block: the column headings go from
    // row 20 to 9 and the first test from 21 to 10.
    EXPECT_EQ(sheet.text("A9"), "Date and Time");
    EXPECT_EQ(sheet.text("C10"), "R1");
    EXPECT_EQ(sheet.maxRow, 10);
    EXPECT_NEAR(sheet.width(1), 30, 1);
    EXPECT_EQ(book.sheets[1].text("B1"), "R1");
}

TEST_F(ReportExcel, AWorkbookThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    // An ordinary file takes the place of the output folder, so no workbook can be created beneath
    // it.
    std::string blocker = Path("not a folder");
    {
        QFile file(QString::fromStdString(blocker));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    ExcelReportJob job = Job({MakeTest(FMD_RESULT__DRY, "W1", 1)});
    std::snprintf(job.acFolder, sizeof job.acFolder, "%s", blocker.c_str());
    support::PopupRecorder popups;
    EXPECT_EQ(REPORTEXCEL_CreateReport(&job), FMD_ERR__FILE_WRITE);
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, kTitle);
    std::string path = blocker + "/" + ReportName("North Jacket");
    EXPECT_EQ(popups.last().message, "The workbook could not be written to\r" + path +
                                         "\r\rThe file could not be written.\rNo file was left behind.");
    EXPECT_EQ(ProgressPopup(), 0);
    EXPECT_EQ(Files(), QStringList() << "not a folder");

    // An empty folder takes a different path with its own message, which has no file path to show.
    // The recorder is cleared so that the count starts again from zero.
    job.acFolder[0] = '\0';
    popups.clear();
    EXPECT_EQ(REPORTEXCEL_CreateReport(&job), FMD_ERR__FILE_WRITE);
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().message, "The workbook could not be written:\rno file can be made in the documents "
                                     "folder\r(unknown)");
}

TEST_F(ReportExcel, AnEarlierWorkbookIsNeverReplacedAndAnUnsavedSurveyIsNamedSurvey)
{
    support::PopupRecorder popups;
    ExcelReportJob job = Job({MakeTest(FMD_RESULT__DRY, "E1", 1)});
    // Both runs use the same start time and so ask for the same file name; the second must add
    // "_2" instead of overwriting the first.
    ASSERT_EQ(REPORTEXCEL_CreateReport(&job), 0);
    ASSERT_EQ(REPORTEXCEL_CreateReport(&job), 0);
    job.sSurvey.acFilename[0] = '\0';
    ASSERT_EQ(REPORTEXCEL_CreateReport(&job), 0);
    std::string first = ReportName("North Jacket");
    // Drops the five characters of ".xlsx" so that the number goes before the extension.
    std::string second = first.substr(0, first.size() - 5) + "_2.xlsx";
    QStringList want;
    want << QString::fromStdString(first) << QString::fromStdString(second)
         << QString::fromStdString(ReportName("Survey"));
    want.sort();
    EXPECT_EQ(Files(), want);
    EXPECT_EQ(popups.count(), 0u);
}

TEST_F(ReportExcel, WithoutASpreadsheetProgramTheOperatorIsToldWhereTheWorkbookIs)
{
    unsetenv("ORVFMD_EXCEL_NO_LAUNCH");
    // Points the opener at a program that does not exist. The job still returns 0, because the
    // workbook was written and only opening it failed.
    setenv("ORVFMD_DESKTOP_OPENER", Path("no-such-program").c_str(), 1);
    support::PopupRecorder popups;
    ExcelReportJob job = Job({MakeTest(FMD_RESULT__DRY, "L1", 1)});
    EXPECT_EQ(REPORTEXCEL_CreateReport(&job), 0);
    std::string path = Path(QString::fromStdString(ReportName("North Jacket")));
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, kTitle);
    EXPECT_EQ(popups.last().message,
              "The workbook was written to\r" + path + "\r\rNo spreadsheet program could be started to open it.");
    EXPECT_TRUE(support::readXlsx(path).ok);
}

// Holds the job at its first cell until the test lets it go on.
struct Gate {
    std::atomic<int> reached{0};
    std::atomic<int> open{0};
    static void Observe(int, const char *, const char *, void *data)
    {
        Gate *self = (Gate *)data;
        // Only the first cell finds 0 here and waits; later cells pass straight through. The time
        // limit lets the job go on if the test fails before opening the gate.
        if (self->reached.exchange(1) == 0) {
            double end = UTIL_Timer() + 120;
            while (!self->open && UTIL_Timer() < end)
                UTIL_Delay(0.002);
        }
    }
};

TEST_F(ReportExcel, TheMenuRunsTheJobOnACopyTakenWhenItStartsAndRefusesASecond)
{
    SurveyViews quiet = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SURVEYS_SetViews(&quiet);
    SURVEYS_Init();
    SurveyRecord *open = SURVEY_Get();
    ASSERT_NE(open, nullptr);
    std::snprintf(open->acFilename, sizeof open->acFilename, "Menu Road.osf");
    std::snprintf(open->acTitle, sizeof open->acTitle, "Menu Road");
    for (const char *id : {"M1", "M2", "M3"}) {
        FMDTestRecord t = MakeTest(FMD_RESULT__DRY, id, 1);
        ASSERT_EQ(LIST_InsertItem(open->hTestList, &t, LIST_END), LIST_OK);
    }
    char documents[FOLDERKIT_PATH_SIZE];
    ASSERT_EQ(FOLDERKIT_GetMyDocumentsPath(documents), 0);
    QDir folder(QString::fromUtf8(documents));
    QStringList nameFilter(QStringLiteral("Menu Road_*.xlsx"));
    // The menu job writes to the documents folder, not the temporary one, so workbooks left by an
    // earlier run are removed first to keep the later count of one file valid.
    for (const QString &f : folder.entryList(nameFilter, QDir::Files))
        folder.remove(f);

    support::PopupRecorder popups;
    // Claiming the job slot by hand stands in for a running report, so the menu command must
    // refuse with the busy message. It is released straight after so that the real start can
    // succeed.
    ASSERT_EQ(PROGRESSPANEL_ClaimReportJob(), 0);
    cbMenuFile(0, MENUBAR_FILE_REPORT_EXCEL, nullptr, 0);
    PROGRESSPANEL_ReleaseReportJob();
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, kTitle);
    EXPECT_EQ(popups.last().message, PROGRESSPANEL_BUSY_MESSAGE);

    Gate gate;
    EXCELRPT_SetCellObserver(&Gate::Observe, &gate);
    cbMenuFile(0, MENUBAR_FILE_REPORT_EXCEL, nullptr, 0);
    double end = UTIL_Timer() + 120;
    // Handles UI events while waiting so that the main thread stays responsive until the job
    // reaches its first cell.
    while (!gate.reached && UTIL_Timer() < end) {
        UI_ProcessSystemEvents();
        UTIL_Delay(0.005);
    }
    ASSERT_TRUE(gate.reached) << "the job never started";
    EXPECT_EQ(REPORTEXCEL_StartReportJob(), 1) << "one report job at a time";
    EXPECT_EQ(popups.count(), 2u);

    // Meanwhile the main thread replaces the open survey.
    SurveyRecord header;
    std::memset(&header, 0, sizeof header);
    std::snprintf(header.acTitle, sizeof header.acTitle, "Replaced");
    // Replacing the survey while the job is held at its first cell shows that the job works from
    // its own copy: the workbook must still contain "Menu Road" and all three tests.
    ASSERT_EQ(SURVEYS_Create(&header), 0);
    gate.open = 1;
    ASSERT_TRUE(reporttest::WaitForReportJob(240));
    // Removed before the gate goes out of scope, because the observer holds a pointer to it.
    EXCELRPT_SetCellObserver(nullptr, nullptr);

    QStringList files = folder.entryList(nameFilter, QDir::Files);
    ASSERT_EQ(files.size(), 1) << "in " << documents;
    support::XlsxBook book = support::readXlsx(folder.filePath(files[0]).toStdString());
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(book.sheets[0].name, "Menu Road");
    EXPECT_EQ(book.sheets[0].text("B13"), "3");
    EXPECT_EQ(book.sheets[0].text("C23"), "M3");
    EXPECT_EQ(book.sheets[1].text("D1"), "M3");
    EXPECT_EQ(popups.count(), 2u);
    folder.remove(files[0]);
}

TEST_F(ReportExcel, MoreCyclesThanTheSheetHasColumnsStopAtTheLastColumnAndSaySo)
{
    // 5,461 tests of three cycles fill B..XFD; the next test's three are left out.
    std::vector<FMDTestRecord> tests;
    // Column A holds the labels, which leaves 16383 of the 16384 columns for A-scans, exactly 5461
    // tests of three. The one extra test makes 5462, so exactly three scans do not fit.
    const int n = (EXCELRPT_MAX_COLUMNS - 1) / 3 + 1;
    for (int i = 1; i <= n; i++)
        tests.push_back(MakeTest(FMD_RESULT__DRY, ("T" + std::to_string(i)).c_str(), 3));
    support::PopupRecorder popups;
    std::string stepText;
    // The step text has to be read while the message is showing, because the progress pop-up is
    // gone by the time the function returns.
    popups.onPopup([&](const support::RecordedPopup &) { stepText = StepText(ProgressPopup()); });
    ExcelReportJob job = Job(tests);
    // A full sheet is a warning, not a failure, so the job still returns 0 and keeps the workbook.
    ASSERT_EQ(REPORTEXCEL_CreateReport(&job), 0);
    ASSERT_EQ(popups.count(), 1u);
    EXPECT_EQ(popups.last().title, kTitle);
    EXPECT_EQ(popups.last().message, "The A-Scan Data sheet is full: it holds 16383 A-Scans.\r3 A-Scans could not "
                                     "be added.\r\rThe workbook is written without them.");
    EXPECT_EQ(stepText, "A-Scan Data is full: 3 A-Scans left out") << "the pop-up's last step says so too";
    EXPECT_EQ(ProgressPopup(), 0);
    ASSERT_EQ(Files().size(), 1);
    support::XlsxBook book = support::readXlsx(Path(Files()[0]), false);
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 2u);
    // Every test still gets its row in the survey sheet: 20 rows above the results plus 5462 tests
    // end at row 5482. Only the A-scan sheet is cut short, at its last column, XFD.
    EXPECT_EQ(book.sheets[0].dimension, "A1:K" + std::to_string(20 + n));
    EXPECT_EQ(book.sheets[1].dimension, "A1:XFD647");
}

} // namespace
