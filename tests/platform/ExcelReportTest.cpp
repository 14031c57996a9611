/*
 * Exercises a C layer that builds .xlsx workbooks through integer handles: an application owns a
 * workbook, the workbook owns sheets, and text and formats are set through a sheet handle. Handles
 * have to be made in that order, and discarding the application ends the others. Results are
 * checked by status code and by saving the workbook and reading the file back. Injected faults and
 * environment variables are not tied to a handle, so the fixture resets them after a test.
 */
#include "platform/excelreport/ExcelReport.h"

#include "support/WatchedThread.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class ExcelReportLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        // OpenWorkbookFile then starts no program, so a test cannot launch a spreadsheet on the
        // machine; the opener test removes the variable for its second half.
        setenv("ORVFMD_EXCEL_NO_LAUNCH", "1", 1);
        ASSERT_EQ(EXCELRPT_ApplicationNew(1, &mApp), EXCELRPT_OK);
        ASSERT_EQ(EXCELRPT_WorkbookNew(mApp, &mBook), EXCELRPT_OK);
        ASSERT_EQ(EXCELRPT_GetWorksheetFromIndex(mBook, 1, &mSheet), EXCELRPT_OK);
    }
    void TearDown() override
    {
        // A fault set without a count stays until it is cleared, so one left by a test that
        // stopped early would fail calls in the next.
        for (int call = 0; call < EXCELRPT_CALL__COUNT; call++)
            EXCELRPT_SetFault(call, 0, 0, 0);
        // Takes the workbook and its sheets along. The result is ignored because one test has
        // already discarded the application.
        EXCELRPT_DiscardObjHandle(mApp);
        unsetenv("ORVFMD_EXCEL_NO_LAUNCH");
        unsetenv("ORVFMD_DESKTOP_OPENER");
    }
    std::string path(const std::string &name) const { return mDir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string name(int sheet) const
    {
        // A name has at most 31 UTF-16 units, and a unit takes at most 3 bytes in UTF-8, so 93
        // bytes and the terminator fit.
        char text[160] = "";
        EXCELRPT_GetWorksheetName(sheet, text, sizeof text);
        return text;
    }
    // A save error is recorded but the read still runs, so callers look at book.ok before the
    // sheets.
    support::XlsxBook saveAndRead()
    {
        std::string file = path("book.xlsx");
        EXPECT_EQ(EXCELRPT_WorkbookSave(mBook, file.c_str()), EXCELRPT_OK);
        return support::readXlsx(file);
    }

    QTemporaryDir mDir;
    int mApp = 0, mBook = 0, mSheet = 0;
};

TEST_F(ExcelReportLayer, CellsRangesAndWidthsReadBackFromTheFile)
{
    int second = 0, first = 0;
    // Position -1 appends and position 1 inserts before the first sheet. Default names count
    // sheets as they are made, not by place: second would be Sheet2 until renamed to Data, and
    // first is Sheet3 although it comes first in the file.
    ASSERT_EQ(EXCELRPT_WorksheetNew(mBook, -1, &second), EXCELRPT_OK);
    ASSERT_EQ(EXCELRPT_WorksheetNew(mBook, 1, &first), EXCELRPT_OK) << "placed before the first";
    EXPECT_EQ(name(mSheet), "Sheet1");
    ASSERT_EQ(EXCELRPT_SetWorksheetAttribute(second, EXCELRPT_SHEET_ATTR_NAME, "Data"), EXCELRPT_OK);

    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "A1", "old"), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "A1", "Heading"), EXCELRPT_OK) << "a cell is replaced";
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "C2", "Partially\r\nFlooded"), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "B2", "Caf\xc3\xa9"), EXCELRPT_OK);      // UTF-8
    // \xe9 followed by a space is not valid UTF-8, so the text is read as Windows-1252, where \x80
    // is the euro sign.
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "B3", "Caf\xe9 \x80"), EXCELRPT_OK);     // Windows-1252
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "XFD1048576", "corner"), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellValue(second, "b7", "lower case"), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A1:B2", EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT,
                                             EXCELRPT_HALIGN_LEFT), EXCELRPT_OK);
    // The corners are given in reverse; C3:B2 covers the same four cells as B2:C3.
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "C3:B2", EXCELRPT_RANGE_ATTR_BOLD, 1), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A1", EXCELRPT_RANGE_ATTR_FONT_SIZE, 12), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "C2:C2", EXCELRPT_RANGE_ATTR_WRAP_TEXT, 1), EXCELRPT_OK);
    // Columns B to D get 30, then D alone gets 15, so the checks below expect 30, 30 and 15, and
    // no width for A.
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "B1:D2", EXCELRPT_RANGE_ATTR_COLUMN_WIDTH, 30), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "D1", EXCELRPT_RANGE_ATTR_COLUMN_WIDTH, 15), EXCELRPT_OK);

    support::XlsxBook book = saveAndRead();
    ASSERT_TRUE(book.ok) << book.error;
    ASSERT_EQ(book.sheets.size(), 3u);
    EXPECT_EQ(book.sheets[0].name, "Sheet3");
    EXPECT_EQ(book.sheets[1].name, "Sheet1");
    EXPECT_EQ(book.sheets[2].name, "Data");
    const support::XlsxSheet &s = book.sheets[1];
    EXPECT_EQ(s.text("A1"), "Heading");
    EXPECT_EQ(s.text("C2"), "Partially\r\nFlooded") << "control characters survive the file";
    EXPECT_EQ(s.text("B2"), "Caf\xc3\xa9");
    EXPECT_EQ(s.text("B3"), "Caf\xc3\xa9 \xe2\x82\xac") << "Windows-1252 bytes become their characters";
    EXPECT_EQ(s.text("XFD1048576"), "corner");
    EXPECT_EQ(book.sheets[2].text("B7"), "lower case");

    // What the overlapping ranges add up to. B2 lies in both A1:B2 and C3:B2, so it is
    // left-aligned and bold; C2 is bold and wrapped but outside the aligned range; A1 alone has
    // size 12, the others keep 11.
    const struct {
        const char *ref;
        bool bold;
        double size;
        bool wrap;
        const char *halign;
    } styles[] = {
        {"A1", false, 12, false, "left"}, {"B1", false, 11, false, "left"}, {"A2", false, 11, false, "left"},
        {"B2", true, 11, false, "left"},  {"C2", true, 11, true, ""},       {"C3", true, 11, false, ""},
    };
    for (const auto &c : styles) {
        bool has = false;
        support::XlsxCell cell = s.cell(c.ref, &has);
        EXPECT_TRUE(has) << c.ref << ": a formatted cell is written even when it holds no text";
        EXPECT_EQ(cell.bold, c.bold) << c.ref;
        EXPECT_EQ(cell.size, c.size) << c.ref;
        EXPECT_EQ(cell.wrap, c.wrap) << c.ref;
        EXPECT_EQ(cell.halign, c.halign) << c.ref;
    }
    EXPECT_EQ(s.width(1), 0.0);
    EXPECT_NEAR(s.width(2), 30, 1);
    EXPECT_NEAR(s.width(3), 30, 1);
    EXPECT_NEAR(s.width(4), 15, 1) << "the later width wins";
}

TEST_F(ExcelReportLayer, SheetNamesTheSpreadsheetProgramWouldRefuseAreRefused)
{
    int other = 0;
    ASSERT_EQ(EXCELRPT_WorksheetNew(mBook, -1, &other), EXCELRPT_OK);
    ASSERT_EQ(EXCELRPT_SetWorksheetAttribute(other, EXCELRPT_SHEET_ATTR_NAME, "A-Scan Data"), EXCELRPT_OK);
    std::string emoji = "\xf0\x9f\x8c\x8a"; // two units in the program's count
    std::string e15, e16;
    // Fifteen emoji make 30 units, so one letter more reaches the limit of 31, while a sixteenth
    // emoji makes 32 and is refused.
    for (int i = 0; i < 15; i++)
        e15 += emoji;
    e16 = e15 + emoji;
    // 31 letters but 62 bytes in UTF-8: accepted, so the limit does not count bytes.
    std::string accents;
    for (int i = 0; i < 31; i++)
        accents += "\xc3\xa9";
    const struct {
        std::string name;
        int result;
    } cases[] = {
        {"", EXCELRPT_ERR_SHEET_NAME},
        {std::string(31, 'x'), EXCELRPT_OK},
        {std::string(32, 'x'), EXCELRPT_ERR_SHEET_NAME},
        {accents, EXCELRPT_OK},
        {accents + "e", EXCELRPT_ERR_SHEET_NAME},
        {e15 + "a", EXCELRPT_OK},
        {e16, EXCELRPT_ERR_SHEET_NAME},
        {"a:b", EXCELRPT_ERR_SHEET_NAME},
        {"a\\b", EXCELRPT_ERR_SHEET_NAME},
        {"a/b", EXCELRPT_ERR_SHEET_NAME},
        {"a?b", EXCELRPT_ERR_SHEET_NAME},
        {"a*b", EXCELRPT_ERR_SHEET_NAME},
        {"a[b", EXCELRPT_ERR_SHEET_NAME},
        {"a]b", EXCELRPT_ERR_SHEET_NAME},
        {"'ab", EXCELRPT_ERR_SHEET_NAME},
        {"ab'", EXCELRPT_ERR_SHEET_NAME},
        {"a'b", EXCELRPT_OK},
        {"a-scan DATA", EXCELRPT_ERR_SHEET_NAME},
        {"Survey (2019)", EXCELRPT_OK},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EXCELRPT_SetWorksheetAttribute(mSheet, EXCELRPT_SHEET_ATTR_NAME, c.name.c_str()), c.result)
            << c.name;
        if (c.result == EXCELRPT_OK) {
            EXPECT_EQ(name(mSheet), c.name);
        }
    }
    EXPECT_EQ(name(mSheet), "Survey (2019)") << "a refused name leaves the last one";
    // The search for a name already in use has to leave out the sheet being named.
    EXPECT_EQ(EXCELRPT_SetWorksheetAttribute(mSheet, EXCELRPT_SHEET_ATTR_NAME, "Survey (2019)"), EXCELRPT_OK)
        << "its own name again";
    support::XlsxBook book = saveAndRead();
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_EQ(book.sheets[0].name, "Survey (2019)");
}

// The observer runs outside the layer's lock: one that asks the layer about
// the cell's sheet (as a test's observer may) gets its answer.
TEST_F(ExcelReportLayer, AnObserverThatCallsTheLayerGetsItsAnswer)
{
    ASSERT_EQ(EXCELRPT_SetWorksheetAttribute(mSheet, EXCELRPT_SHEET_ATTR_NAME, "Results"), EXCELRPT_OK);
    struct Seen {
        std::string sheet, cell, text;
        // Static so that it fits a C callback; data carries the Seen object back. The strings are
        // copied because the test reads them after the call has returned.
        static void observe(int worksheet, const char *cellRef, const char *text, void *data)
        {
            Seen *self = (Seen *)data;
            char name[160] = "";
            EXCELRPT_GetWorksheetName(worksheet, name, sizeof name);
            self->sheet = name;
            self->cell = cellRef;
            self->text = text;
        }
    } seen;
    EXCELRPT_SetCellObserver(&Seen::observe, &seen);
    int status = -1;
    // The write runs on its own thread so that the test thread is not the one stuck if the layer
    // kept its lock during the callback: GetWorksheetName would then wait for a lock held by the
    // same call.
    support::WatchedThread writer([&] { status = EXCELRPT_SetCellValue(mSheet, "B3", "Dry"); });
    writer.finish("a cell written with an observer that calls the layer");
    // seen lives on this test's stack, so the observer must be removed before the test ends, or a
    // later cell write would use a dead object.
    EXCELRPT_SetCellObserver(nullptr, nullptr);
    EXPECT_EQ(status, EXCELRPT_OK);
    EXPECT_EQ(seen.sheet, "Results");
    EXPECT_EQ(seen.cell, "B3");
    EXPECT_EQ(seen.text, "Dry");
}

TEST(ExcelReportText, TextsBecomeUtf8AsTheLayerReadsThem)
{
    const struct {
        std::string text;
        // Room in the output buffer, terminator included. The dash takes three bytes in UTF-8, so
        // "ab" with the dash needs 2 + 3 + 1 = 6: size 5 gives "ab", size 6 gives the whole text.
        size_t size;
        std::string utf8;
    } cases[] = {
        {"North Jacket", 64, "North Jacket"},
        {"Caf\xc3\xa9 \xe2\x80\x93 Nord", 64, "Caf\xc3\xa9 \xe2\x80\x93 Nord"},      // UTF-8 as it stands
        {"Caf\xe9 \x96 \x93Nord\x94 \xb0\xa3", 64,                                     // else Windows-1252
         "Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cNord\xe2\x80\x9d \xc2\xb0\xc2\xa3"},
        {"\x80\x9f", 64, "\xe2\x82\xac\xc5\xb8"},
        {"ab\x96", 5, "ab"},  // the dash does not fit: cut before it, never inside it
        {"ab\x96", 6, "ab\xe2\x80\x93"},
    };
    for (const auto &c : cases) {
        char out[64];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(EXCELRPT_TextToUtf8(c.text.c_str(), out, c.size), EXCELRPT_OK) << c.text;
        EXPECT_EQ(std::string(out), c.utf8) << c.text;
    }
    char out[8] = "#######";
    EXPECT_EQ(EXCELRPT_TextToUtf8(nullptr, out, sizeof out), EXCELRPT_ERR_INVALID_ARGUMENT);
    // Even on this error the output becomes an empty string, so a caller that goes on to print it
    // finds no old content.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(EXCELRPT_TextToUtf8("x", nullptr, 8), EXCELRPT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(EXCELRPT_TextToUtf8("x", out, 0), EXCELRPT_ERR_INVALID_ARGUMENT);
}

TEST_F(ExcelReportLayer, BadReferencesValuesAndHandlesAreRefused)
{
    for (const char *ref : {"", "A0", "XFE1", "A1048577", "1A", "AAAA1", "A", "A1:", "A1:B", "A1B2", "A-1"})
        EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, ref, "x"), EXCELRPT_ERR_CELL_REFERENCE) << ref;
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "A1:B2", "x"), EXCELRPT_ERR_CELL_REFERENCE) << "one cell only";
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, nullptr, "x"), EXCELRPT_ERR_CELL_REFERENCE);
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "A1", nullptr), EXCELRPT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A0:B2", EXCELRPT_RANGE_ATTR_BOLD, 1),
              EXCELRPT_ERR_CELL_REFERENCE);
    // On/off attributes take 0 or 1; font size stops at 409 and column width at 255, so 410 and
    // 256 are one too many; 99 is no attribute.
    const struct {
        int attribute, value;
    } values[] = {{EXCELRPT_RANGE_ATTR_BOLD, 2},        {EXCELRPT_RANGE_ATTR_WRAP_TEXT, -1},
                  {EXCELRPT_RANGE_ATTR_FONT_SIZE, 0},   {EXCELRPT_RANGE_ATTR_FONT_SIZE, 410},
                  {EXCELRPT_RANGE_ATTR_COLUMN_WIDTH, 256}, {EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT, 7},
                  {99, 1}};
    for (const auto &v : values)
        EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A1", v.attribute, v.value), EXCELRPT_ERR_INVALID_ARGUMENT)
            << v.attribute << " " << v.value;
    EXPECT_EQ(EXCELRPT_SetApplicationAttribute(mApp, EXCELRPT_APP_ATTR_WINDOW_STATE, EXCELRPT_WINDOW_STATE_MAXIMISED),
              EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetApplicationAttribute(mApp, EXCELRPT_APP_ATTR_WINDOW_STATE, 9), EXCELRPT_ERR_INVALID_ARGUMENT);
    int sheet = 0;
    EXPECT_EQ(EXCELRPT_GetWorksheetFromIndex(mBook, 2, &sheet), EXCELRPT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(EXCELRPT_WorksheetNew(mBook, 3, &sheet), EXCELRPT_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(EXCELRPT_SetCellValue(mBook, "A1", "x"), EXCELRPT_ERR_INVALID_HANDLE) << "a workbook is no sheet";
    // The sheet handle is live here yet refused: sheets end with their application, not one by
    // one.
    EXPECT_EQ(EXCELRPT_DiscardObjHandle(mSheet), EXCELRPT_ERR_INVALID_HANDLE);

    ASSERT_EQ(EXCELRPT_DiscardObjHandle(mApp), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellValue(mSheet, "A1", "x"), EXCELRPT_ERR_INVALID_HANDLE) << "gone with its application";
    EXPECT_EQ(EXCELRPT_WorkbookSave(mBook, path("x.xlsx").c_str()), EXCELRPT_ERR_INVALID_HANDLE);
    EXPECT_EQ(EXCELRPT_WorkbookNew(mApp, &sheet), EXCELRPT_ERR_INVALID_HANDLE);
    EXPECT_EQ(EXCELRPT_DiscardObjHandle(mApp), EXCELRPT_ERR_INVALID_HANDLE);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("x.xlsx"))));
}

TEST_F(ExcelReportLayer, AnInjectedFaultFailsItsCallsAfterTheSkippedOnes)
{
    // The arguments are the call, how many calls to let through, how many to fail and the status
    // to return. With 2 and 0, A1 and A2 succeed, then A3 and A4 fail with -77 until the fault is
    // cleared.
    EXCELRPT_SetFault(EXCELRPT_CALL__SET_CELL_RANGE_ATTRIBUTE, 2, 0, -77);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A1", EXCELRPT_RANGE_ATTR_BOLD, 1), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A2", EXCELRPT_RANGE_ATTR_BOLD, 1), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A3", EXCELRPT_RANGE_ATTR_BOLD, 1), -77);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A4", EXCELRPT_RANGE_ATTR_BOLD, 1), -77);
    EXCELRPT_SetFault(EXCELRPT_CALL__SET_CELL_RANGE_ATTRIBUTE, 0, 0, 0);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A5", EXCELRPT_RANGE_ATTR_BOLD, 1), EXCELRPT_OK);
    EXCELRPT_SetFault(EXCELRPT_CALL__SET_CELL_RANGE_ATTRIBUTE, 1, 1, -78);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A6", EXCELRPT_RANGE_ATTR_BOLD, 1), EXCELRPT_OK);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A7", EXCELRPT_RANGE_ATTR_BOLD, 1), -78);
    EXPECT_EQ(EXCELRPT_SetCellRangeAttribute(mSheet, "A8", EXCELRPT_RANGE_ATTR_BOLD, 1), EXCELRPT_OK)
        << "a counted fault ends by itself";
    support::XlsxBook book = saveAndRead();
    ASSERT_TRUE(book.ok) << book.error;
    EXPECT_TRUE(book.sheets[0].cell("A2").bold);
    // Starts as true so that the lookup has to clear it for a cell missing from the file.
    bool has = true;
    book.sheets[0].cell("A3", &has);
    EXPECT_FALSE(has) << "a failed call does nothing";
}

// Writes in the folder fail once the file would grow past the limit, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        // By default SIGXFSZ ends the process. Ignored, it leaves the write to fail with EFBIG,
        // which the layer can report.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = mOld;
        // Just the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler: in the other order, a write past the limit in
        // between would end the process.
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    struct rlimit mOld;
    void (*mOldHandler)(int);
};

TEST_F(ExcelReportLayer, AFailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    for (int column = 1; column <= 200; column++)
        for (int row = 1; row <= 200; row++)
            EXCELRPT_SetCellValue(mSheet, support::cellRef(row, column).c_str(), std::to_string(row * column).c_str());
    std::string target = path("kept.xlsx");
    {
        std::ofstream old(target, std::ios::binary);
        old << "the earlier workbook";
    }
    {
        // The limit applies to files written by the whole process, so the scope ends right after
        // the save.
        FileSizeLimit full(1024);
        EXPECT_EQ(EXCELRPT_WorkbookSave(mBook, target.c_str()), EXCELRPT_ERR_WRITE);
    }
    std::ifstream in(target, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(content == "the earlier workbook") << "the earlier file was replaced (" << content.size() << " bytes)";
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList() << "kept.xlsx");

    // A folder that cannot be made: nothing appears.
    std::string blocked = path("kept.xlsx") + "/inside.xlsx";
    EXPECT_EQ(EXCELRPT_WorkbookSave(mBook, blocked.c_str()), EXCELRPT_ERR_WRITE);
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList() << "kept.xlsx");

    // And with room the same workbook is written whole.
    ASSERT_EQ(EXCELRPT_WorkbookSave(mBook, target.c_str()), EXCELRPT_OK);
    support::XlsxBook book = support::readXlsx(target);
    ASSERT_TRUE(book.ok) << book.error;
    // GR is column 7 * 26 + 18 = 200, so the last cell filled above holds 200 * 200.
    EXPECT_EQ(book.sheets[0].text("GR200"), "40000");
}

TEST_F(ExcelReportLayer, TheFileGoesToTheDesktopOpenerUnlessTheSwitchSkipsIt)
{
    std::string marker = path("opened.txt");
    std::string opener = path("opener.sh");
    {
        std::ofstream script(opener);
        // Writes the first argument to the marker without a line end, so the test can see just
        // what the opener was given.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << marker << "'\n";
    }
    QFile::setPermissions(QString::fromStdString(opener), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("ORVFMD_DESKTOP_OPENER", opener.c_str(), 1);
    // The space and $(x) would be split or expanded if the path went through a shell command line.
    std::string file = path("report $(x).xlsx");
    ASSERT_EQ(EXCELRPT_WorkbookSave(mBook, file.c_str()), EXCELRPT_OK);

    EXPECT_EQ(EXCELRPT_OpenWorkbookFile(file.c_str()), EXCELRPT_OK);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(marker))) << "skipped while ORVFMD_EXCEL_NO_LAUNCH=1";

    unsetenv("ORVFMD_EXCEL_NO_LAUNCH");
    EXPECT_EQ(EXCELRPT_OpenWorkbookFile(file.c_str()), EXCELRPT_OK);
    std::string opened;
    for (int i = 0; i < 600 && opened.empty(); i++) { // up to a minute on a loaded machine
        std::ifstream in(marker);
        std::getline(in, opened);
        if (opened.empty())
            usleep(100000);
    }
    EXPECT_EQ(opened, file) << "the path arrives as one argument, untouched by any shell";

    // An opener that cannot be started gives an error, but the saved workbook stays.
    setenv("ORVFMD_DESKTOP_OPENER", path("no-such-opener").c_str(), 1);
    EXPECT_EQ(EXCELRPT_OpenWorkbookFile(file.c_str()), EXCELRPT_ERR_LAUNCH);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
}

} // namespace
