// The work package import: the reader on files of every shape the plans
// come in, the import into a new work-package survey with its question and
// failures, and the dialog with its remembered choices.
#include "GridTestSupport.h"

#include "operation/TextStrings.h"
#include "panels/WorkPackageUI.h"
#include "support/DialogScript.h"
#include "surveys/WorkPackageImportPanel.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace gridtest;
using surveytest::AnswerFromScript;
using surveytest::AskedPopup;
using surveytest::LogText;
using surveytest::PopupScript;

namespace {

// A file holding bytes, positioned at its start.
FILE *FileWith(const std::string &bytes)
{
    // tmpfile opens the stream in binary update mode, so the CR and LF bytes of a plan reach the
    // reader unchanged and nothing is left on disk after fclose. The caller closes the stream and
    // has to check for null.
    FILE *f = std::tmpfile();
    if (!f)
        return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // C requires a reposition between writing and reading one stream; the rewind does that and
    // puts the reader at byte 0.
    std::rewind(f);
    return f;
}

// Column numbers count from 1, so the default layout is location, ID, size, orientation in the
// order of the file. Separator mode 0 splits at commas and 1 at semicolons. headerRow is a flag, 1
// to skip the first line.
WorkPackageImportSettings Columns1To4(int headerRow = 0, int separatorMode = 0)
{
    WorkPackageImportSettings c;
    // Clears the path and whatever else is not set below, so a case depends on nothing but the
    // values named here.
    std::memset(&c, 0, sizeof c);
    c.iUseLocation = c.iUseID = c.iUseSize = c.iUseOrientation = 1;
    c.iFixedList = 1;
    c.iHeaderRow = headerRow;
    c.iLocationColumn = 1;
    c.iIDColumn = 2;
    c.iSizeColumn = 3;
    c.iOrientationColumn = 4;
    c.iSeparatorMode = separatorMode;
    return c;
}

// One planned test as "location|ID|size|member type".
std::string Planned(const FMDTestRecord &t)
{
    // The first operand is made a std::string so that + joins text instead of working on char
    // pointers. The member type appears as its number: VM is 1, HM 0, DM 2, HDM 3 and VDM 4, so
    // "L2,T2,1500,hm" becomes "L2|T2|1500|0".
    return std::string(t.acLocation) + "|" + t.acID + "|" + std::to_string(t.uiMemberSize) + "|" +
           std::to_string(t.iMemberType);
}

// The result starts at -1, so a temporary file that could not be made is not mistaken for the
// reader's success value 0.
struct Read {
    int result = -1;
    std::vector<std::string> tests;
    std::vector<std::pair<int, int>> sizeErrors; // size, row
};

// Runs the reader over the bytes and turns its two output lists into plain strings and pairs that
// EXPECT_EQ can compare and print. It also checks the raw records on the way, so each case in the
// table covers the unplanned fields as well.
Read ReadPlan(const std::string &bytes, const WorkPackageImportSettings &c)
{
    Read r;
    FILE *f = FileWith(bytes);
    if (!f)
        return r;
    std::vector<FMDTestRecord> tests;
    std::vector<WorkPackageSizeError> errors;
    r.result = WORKPACKAGEIMPORT_ReadWorkPackage(f, &c, &tests, &errors);
    std::fclose(f);
    for (const FMDTestRecord &t : tests) {
        r.tests.push_back(Planned(t));
        // Nothing but the plan is set.
        FMDTestRecord expected;
        // memcmp looks at padding too, so both records must start from zeroed memory; a reader
        // that left any other field or a gap unset would fail here. The two text arrays are copied
        // whole from the record, so bytes after their terminators are not judged.
        std::memset(&expected, 0, sizeof expected);
        std::memcpy(expected.acLocation, t.acLocation, sizeof t.acLocation);
        std::memcpy(expected.acID, t.acID, sizeof t.acID);
        expected.uiMemberSize = t.uiMemberSize;
        expected.iMemberType = t.iMemberType;
        EXPECT_EQ(std::memcmp(&expected, &t, sizeof t), 0) << Planned(t);
    }
    for (const WorkPackageSizeError &e : errors)
        r.sizeErrors.push_back({e.iSize, e.iRow});
    return r;
}

// The lower-case "hm" in the second row is deliberate input: it has to give the same member type
// as "HM".
const std::string kHeaderFile = "Location,ID,Size,Orientation\r\nL1,T1,1000,VM\r\nL2,T2,1500,hm\r\n";
const std::vector<std::string> kTwoPlanned = {"L1|T1|1000|1", "L2|T2|1500|0"};

// One input with its settings and the exact tests and size errors expected, both in file order. An
// empty list means that nothing may be reported, not that it goes unchecked.
struct PlanCase {
    const char *name;
    std::string bytes;
    WorkPackageImportSettings settings;
    std::vector<std::string> tests;
    std::vector<std::pair<int, int>> sizeErrors;
};

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

// Numbers the fields from 1 and adds no trailing comma: ManyFields(3) is "f1,f2,f3". The name of a
// field therefore tells its place when a column is picked far along the line.
std::string ManyFields(int n)
{
    std::string line;
    for (int i = 1; i <= n; i++)
        line += (i > 1 ? "," : "") + std::string("f") + std::to_string(i);
    return line;
}

TEST(WorkPackageReader, PlansOfEveryShape)
{
    // A size is what makes a line a test: with the size flag off, the plan reads without error but
    // yields no tests and no size errors.
    WorkPackageImportSettings noSize = Columns1To4();
    noSize.iUseSize = 0;
    // Fields not in use stay empty, and an orientation not in use gives member type 1, the same as
    // an empty or unknown orientation text. "L1,T1,1000,VM" therefore becomes "||1000|1".
    WorkPackageImportSettings onlySize = Columns1To4();
    onlySize.iUseLocation = onlySize.iUseID = onlySize.iUseOrientation = 0;
    // For the line of more than 100 fields. Four fields plus f1 to f96 make 100, so column 100
    // holds "f96"; column 0 gives an empty ID and column 101 no orientation. Were the dropped rest
    // "x,y,1200,VM" read as its own line, a third test of size 1200 would appear.
    WorkPackageImportSettings farColumns = Columns1To4();
    farColumns.iLocationColumn = 100;
    farColumns.iIDColumn = 0;
    farColumns.iOrientationColumn = 101;
    WorkPackageImportSettings sizeBeyond = Columns1To4();
    sizeBeyond.iSizeColumn = 101;
    // Quotes do not protect a comma, so "L,1" in quotes fills two columns and pushes the ID to 3,
    // the size to 4 and the orientation to 5.
    WorkPackageImportSettings quoted = Columns1To4();
    quoted.iIDColumn = 3;
    quoted.iSizeColumn = 4;
    quoted.iOrientationColumn = 5;

    const PlanCase cases[] = {
        {"header row skipped", kHeaderFile, Columns1To4(1), kTwoPlanned, {}},
        // The header's size text is no number: skipped without a message.
        {"header read as a line", kHeaderFile, Columns1To4(0), kTwoPlanned, {}},
        {"size bounds", "A,1,199,VM\r\nB,2,200,VM\r\nC,3,4500,VM\r\nD,4,4501,VM\r\n", Columns1To4(),
         {"B|2|200|1", "C|3|4500|1"}, {{199, 1}, {4501, 3}}},
        {"size reading", "A,1,1500.7,VM\r\nB,2, 800,VM\r\nC,3,x800,VM\r\nD,4,,VM\r\nE,5,-300,VM\r\n",
         Columns1To4(), {"A|1|1500|1", "B|2|800|1"}, {{-300, 3}}},
        {"blank line and line without a separator", "L1,T1,1000,VM\r\n\r\nno separator here\r\nL2,T2,1500,HM\r\n",
         Columns1To4(), {"L1|T1|1000|1", "L2|T2|1500|0"}, {}},
        {"size not in use", kHeaderFile, noSize, {}, {}},
        {"size alone", "L1,T1,1000,VM\r\n", onlySize, {"||1000|1"}, {}},
        {"orientations",
         "a,1,900,VERTICAL\r\nb,2,900,vm\r\nc,3,900,Horizontal\r\nd,4,900,HM\r\ne,5,900,DIAGONAL\r\n"
         "f,6,900,diagonol\r\ng,7,900,dm\r\nh,8,900,hdm\r\ni,9,900,VDM\r\nj,10,900,\r\nk,11,900,V M\r\n",
         Columns1To4(),
         {"a|1|900|1", "b|2|900|1", "c|3|900|0", "d|4|900|0", "e|5|900|1", "f|6|900|2", "g|7|900|2",
          "h|8|900|3", "i|9|900|4", "j|10|900|1", "k|11|900|1"},
         {}},
        // The comma stops the number.
        {"EUR decimal comma", "L1;T1;1500,5;VM\r\n", Columns1To4(0, 1), {"L1|T1|1500|1"}, {}},
        // UK/USA splits only at the comma: the size column is empty.
        {"UK/USA on a semicolon file", "L1;T1;1500,5;VM\r\n", Columns1To4(0, 0), {}, {}},
        {"LF line ends", "L1,T1,1000,VM\nL2,T2,1500,HM\n", Columns1To4(), kTwoPlanned, {}},
        // Nothing after a lone CR is lost.
        {"CR line ends", "L1,T1,1000,VM\rL2,T2,1500,HM\r", Columns1To4(), kTwoPlanned, {}},
        {"mixed line ends", "L1,T1,1000,VM\r\r\nL2,T2,1500,HM\n\r", Columns1To4(), kTwoPlanned, {}},
        {"last line without its end", "L1,T1,1000,VM\r\nL2,T2,1500,HM", Columns1To4(), kTwoPlanned, {}},
        // A long field keeps its first 64 characters; later columns stay.
        {"70-character field", Repeat('x', 70) + ",T1,1000,VM\r\n", Columns1To4(),
         {Repeat('x', 63) + "|T1|1000|1"}, {}},
        {"64-character field before a separator", "L1," + Repeat('7', 64) + ",1000,VM\r\n", Columns1To4(),
         {"L1|" + Repeat('7', 63) + "|1000|1"}, {}},
        // The size text keeps its first 15 characters.
        {"long size text", "L1,T1,000000000001200999,VM\r\n", Columns1To4(), {"L1|T1|1200|1"}, {}},
        // A line of more than 100 fields: the rest is dropped, not a line of its own.
        {"more than 100 fields", "L1,T1,1000,VM," + ManyFields(96) + ",x,y,1200,VM\r\nL2,T2,1500,HM\r\n",
         farColumns, {"f96||1000|1", "||1500|1"}, {}},
        {"size beyond the last column", "L1,T1,1000,VM\r\n", sizeBeyond, {}, {}},
        // No quoting; bytes outside printable ASCII are dropped.
        {"quotes and other bytes", "\"L,1\",T\xC3\xA9x,1000,VM\r\n", quoted, {"\"L|Tx|1000|1"}, {}},
        {"tab ends a field", "L1\tT1,1000,VM\r\n", Columns1To4(), {"L1|T1|1000|1"}, {}},
        // DEL is a control character too: it ends the field rather than being dropped.
        {"DEL ends a field", "L1\x7FT1,1000,VM\r\n", Columns1To4(), {"L1|T1|1000|1"}, {}},
        {"empty file", "", Columns1To4(1), {}, {}},
    };
    // The result is 0 in every case, also for an empty file and for plans that yield no tests: bad
    // content is not an error of the read itself.
    for (const PlanCase &c : cases) {
        Read r = ReadPlan(c.bytes, c.settings);
        EXPECT_EQ(r.result, 0) << c.name;
        EXPECT_EQ(r.tests, c.tests) << c.name;
        EXPECT_EQ(r.sizeErrors, c.sizeErrors) << c.name;
    }
}

// The count is not simply the number of fields. A line closed by a line end counts its separators,
// so "a,b,c" with CR LF gives 2 and "abc" gives 0, like a blank line. A line closed by the end of
// the file counts its last field too, so the same "a,b,c" gives 3. An empty file gives 0.
TEST(WorkPackageReader, LineCountsFollowTheSeparators)
{
    struct LineCase {
        const char *bytes;
        int separatorMode;
        int count;
        std::vector<std::string> fields; // the first slots
    };
    const LineCase cases[] = {
        {"a,b,c\r\n", 0, 2, {"a", "b", "c", ""}},
        {"abc\r\n", 0, 0, {"abc", ""}},
        {"a,b,c", 0, 3, {"a", "b", "c", ""}},
        {"a,b,", 0, 3, {"a", "b", "", ""}},
        {"L1;T1;1500,5;VM\r\n", 0, 1, {"L1;T1;1500", "5;VM", ""}},
        {"L1;T1;1500,5;VM\r\n", 1, 3, {"L1", "T1", "1500,5", "VM"}},
        {"", 0, 0, {""}},
    };
    // Filled with 'z' and shared by the cases, so a slot the reader fails to clear shows old text.
    // Slots lie WORKPACKAGEIMPORT_FIELD_SIZE bytes apart, and the closing "" in most cases checks
    // that the slot after the last field was emptied.
    std::vector<char> line(WORKPACKAGEIMPORT_MAX_FIELDS * WORKPACKAGEIMPORT_FIELD_SIZE, 'z');
    for (const LineCase &c : cases) {
        FILE *f = FileWith(c.bytes);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(WORKPACKAGEIMPORT_ReadCSVLine(f, line.data(), WORKPACKAGEIMPORT_MAX_FIELDS,
                                                WORKPACKAGEIMPORT_FIELD_SIZE, c.separatorMode),
                  c.count)
            << c.bytes;
        for (size_t i = 0; i < c.fields.size(); i++)
            EXPECT_STREQ(line.data() + i * WORKPACKAGEIMPORT_FIELD_SIZE, c.fields[i].c_str()) << c.bytes << " " << i;
        std::fclose(f);
    }
    EXPECT_EQ(WORKPACKAGEIMPORT_ReadCSVLine(nullptr, line.data(), 100, 65, 0), 0);

    // The field reader: the line end it saw, and a cut that drops the tail.
    FILE *f = FileWith("abcdef;gh\r\nx");
    ASSERT_NE(f, nullptr);
    // The length passed to the field reader leaves out the terminator: a limit of 3 needs 4 bytes.
    char field[4];
    int lineEnd = -1;
    EXPECT_EQ(WORKPACKAGEIMPORT_ReadCSVField(field, ';', 3, &lineEnd, f), 3);
    EXPECT_STREQ(field, "abc");
    EXPECT_EQ(lineEnd, 0);
    // The cut tail "def" and its separator were consumed by the first call, so this one starts at
    // "gh". It also takes CR and LF together as one line end; otherwise the next read would return
    // an empty field instead of "x".
    EXPECT_EQ(WORKPACKAGEIMPORT_ReadCSVField(field, ';', 3, &lineEnd, f), 2);
    EXPECT_STREQ(field, "gh");
    EXPECT_EQ(lineEnd, 1);
    EXPECT_EQ(WORKPACKAGEIMPORT_ReadCSVField(field, ';', 3, &lineEnd, f), 1);
    EXPECT_STREQ(field, "x");
    // The flag is written anew by each call and drops from 1 back to 0 here. The end of the file
    // is not reported as a line end, so a caller cannot learn of it from this flag.
    EXPECT_EQ(lineEnd, 0);
    std::fclose(f);
}

// Reading takes leading blanks, an optional sign and digits, and stops at the first other
// character, so "1500.7" is cut to 1500 rather than rounded. The sign must touch its digits, and
// text before the number means no number. Values too large for an int are held at INT_MAX or
// INT_MIN instead of wrapping into the accepted range.
TEST(WorkPackageReader, SizeTexts)
{
    struct SizeCase {
        const char *text;
        int reads;
        int size;
    };
    const SizeCase cases[] = {
        {"1500", 1, 1500},         {"  800", 1, 800},   {"1500.7", 1, 1500},       {"1500,5", 1, 1500},
        {"+900", 1, 900},          {"-20", 1, -20},     {"", 0, 0},                {"mm800", 0, 0},
        {"- 5", 0, 0},             {"99999999999", 1, INT_MAX}, {"-99999999999", 1, INT_MIN},
    };
    for (const SizeCase &c : cases) {
        int size = 0;
        EXPECT_EQ(WORKPACKAGEIMPORT_ReadSize(c.text, &size), c.reads) << c.text;
        EXPECT_EQ(size, c.size) << c.text;
    }
}

// A read on a write-only stream fails at once and returns EOF just as an empty file would. The
// reader has to look at the stream's error state to tell them apart, or a failing disk would pass
// for a short plan. The null error list shows that this argument is optional.
TEST(WorkPackageReader, AReadErrorIsNotAnEnd)
{
    fs::path path = fs::temp_directory_path() / "orvfmd-wp-write-only.csv";
    FILE *f = std::fopen(path.string().c_str(), "wb"); // reading it fails
    ASSERT_NE(f, nullptr);
    WorkPackageImportSettings c = Columns1To4();
    std::vector<FMDTestRecord> tests;
    EXPECT_EQ(WORKPACKAGEIMPORT_ReadWorkPackage(f, &c, &tests, nullptr), FMD_ERR__FILE_READ);
    std::fclose(f);
    fs::remove(path);
    EXPECT_EQ(WORKPACKAGEIMPORT_ReadWorkPackage(nullptr, &c, &tests, nullptr), FMD_ERR__NULL_POINTER);
}

// ---- the import into the open survey ---------------------------------------------

class WorkPackageImport : public GridTest {
protected:
    // The base fixture goes first, because the plans folder is made under its sandbox. The log
    // length is taken before the test acts, so NewLog returns only later lines. Auto Log starts
    // on, which lets the tests see that a completed import turns it off and a cancelled one does
    // not.
    void SetUp() override
    {
        GridTest::SetUp();
        UI_SetPopupResponder(AnswerFromScript, &responder);
        folder = sandbox.dataHome() + "/plans";
        fs::create_directories(folder);
        logMark = LogText().size();
        *WORKPACKAGEIMPORT_GetSettings() = Columns1To4();
        gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG;
    }
    // Closes a dialog that a failed test left open, since a second one would be refused. The
    // responder is a member of this fixture, so it is unregistered before the object goes away.
    void TearDown() override
    {
        if (WORKPACKAGEIMPORT_GetPanelHandle() > 0)
            UI_SimulatePanelClose(WORKPACKAGEIMPORT_GetPanelHandle());
        std::memset(WORKPACKAGEIMPORT_GetSettings(), 0, sizeof(WorkPackageImportSettings));
        UI_SetPopupResponder(nullptr, nullptr);
        GridTest::TearDown();
    }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the import opens it. Binary mode keeps the line ends as given, and an existing
    // file of the same name is replaced.
    std::string Plan(const char *name, const std::string &bytes)
    {
        std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Sets the path in the shared settings, where both ImportFile and the dialog take it from.
    void Choose(const std::string &path)
    {
        std::snprintf(WORKPACKAGEIMPORT_GetSettings()->acPath, WORKPACKAGEIMPORT_PATH_LEN, "%s", path.c_str());
    }
    std::string NewLog() const { return LogText().substr(logMark); }
    std::vector<AskedPopup> Asked(int kind) const { return responder.ofKind(kind); }
    // Survey rows count from 1, hence the loop bounds.
    std::vector<std::string> PlannedRows() const
    {
        std::vector<std::string> rows;
        for (int i = 1; i <= SURVEYS_NumberOfTestResults(); i++)
            rows.push_back(Planned(surveytest::Row(i)));
        return rows;
    }

    // What the main window's result area shows: the result LED, the result
    // text and whether Log Test is dimmed.
    static std::vector<std::string> MainWindowResult()
    {
        // The -1 values match no real state, so a control that could not be read shows up as "LED
        // -1" instead of passing for an unlit one.
        int led = -1, dimmed = -1;
        char text[256] = "";
        UI_GetCtrlValInt(ghMainPanel, MAINPANEL_LED_RESULT, &led);
        UI_GetCtrlValString(ghMainPanel, MAINPANEL_TEXTBOX_RESULT, text, sizeof text);
        UI_GetCtrlAttributeInt(ghMainPanel, MAINPANEL_BUTTON_LOG_TEST, UI_ATTR_DIMMED, &dimmed);
        return {"LED " + std::to_string(led), text, "Log Test " + std::to_string(dimmed)};
    }

    PopupScript responder;
    std::string folder;
    size_t logMark = 0;
};

// The path without a question: the old survey has no unsaved changes, so it is replaced at once.
// The second half imports over the first plan, which is unsaved, and so covers the question and
// the extendable type.
TEST_F(WorkPackageImport, MakesANewWorkPackageSurveyOfThePlan)
{
    Fill({surveytest::MakeTest(FMD_RESULT__DRY, "OLD1")});
    std::snprintf(SURVEYS_GetOpenSurveyFilename(), SURVEY_PATH_LEN, "%s", (folder + "/old.osf").c_str());
    // The first data line is out of range on purpose. It must be logged but neither counted nor
    // used for the member diameter, which comes from the 1000 of the line after it.
    Choose(Plan("plan.csv", "Location,ID,Size,Orientation\r\nL1,T1,199,VM\r\nL1,T1,1000,VM\r\nL2,T2,1500,hm\r\n"));
    WORKPACKAGEIMPORT_GetSettings()->iHeaderRow = 1;

    EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), 0);
    SurveyRecord *s = SURVEY_Get();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->acTitle, "New Survey");
    EXPECT_STREQ(s->acNotes, "Imported Work Plan");
    // The unary plus yields a copy of the member's value, because EXPECT_EQ takes its arguments by
    // reference.
    EXPECT_EQ(+s->iSurveyType, SURVEY_TYPE__WORKPACKAGE_FIXED);
    EXPECT_EQ(+s->iUnsaved, 1);
    EXPECT_STREQ(s->acFilename, "");
    EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "") << "never saved over the old survey's file";
    EXPECT_EQ(PlannedRows(), kTwoPlanned);
    // The cursor stands on the first planned point, which the grid marks with the star in "1*".
    EXPECT_EQ(*SURVEYS_InsertCursor_Get(), 1);
    EXPECT_EQ(gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG, 0u);
    EXPECT_EQ(gAppSettings.iMemberDiameter, 1000) << "the first planned point's member";
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(1, 1), "L1");
    EXPECT_EQ(Cell(2, 4), "HM");
    EXPECT_EQ(RowLabel(1), "1*");
    EXPECT_EQ(InfoLine(), "Survey: New Survey    0 of 2 Tested");
    EXPECT_TRUE(responder.asked.empty()) << "the old survey was saved";

    std::string log = NewLog();
    size_t started = log.find("WORKPACKAGEIMPORT :: Started " + std::string(WORKPACKAGEIMPORT_GetSettings()->acPath) +
                              ", Mode UK/USA");
    size_t range = log.find("WORKPACKAGEIMPORT :: Error Size out of Range, 199mm at Row 1.");
    size_t completed = log.find("WORKPACKAGEIMPORT :: Completed 2 Rows Imported");
    // npos is the largest size_t, so the order checks alone would still pass with the Completed
    // line absent. The three presence checks close that gap.
    EXPECT_NE(started, std::string::npos) << log;
    EXPECT_NE(range, std::string::npos) << log;
    EXPECT_NE(completed, std::string::npos) << log;
    EXPECT_LT(started, range);
    EXPECT_LT(range, completed);

    // Not a fixed list: extendable, so the grid offers Insert Test After.
    WORKPACKAGEIMPORT_GetSettings()->iFixedList = 0;
    WORKPACKAGEIMPORT_GetSettings()->iSeparatorMode = 1;
    // This plan has no header; with the flag still at 1 its single line would be skipped.
    WORKPACKAGEIMPORT_GetSettings()->iHeaderRow = 0;
    Choose(Plan("eur.csv", "L1;T1;1500,5;VM\r\n"));
    // The scripted answers are button numbers of the question: 1 is Save, 2 Don't Save and 3
    // Cancel.
    responder.buttons = {2};
    EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), 0);
    // The imported plan is unsaved: asked about, and dropped on Don't Save.
    ASSERT_EQ(Asked(UI_POPUP_GENERIC).size(), 1u);
    EXPECT_EQ(Asked(UI_POPUP_GENERIC)[0].title, "Un-Saved Survey");
    EXPECT_EQ(Asked(UI_POPUP_GENERIC)[0].message,
              "Survey 'New Survey' is un-saved.\r\rDo you want to save changes made to this survey?\r");
    EXPECT_EQ(SURVEYS_GetSurveyType(), SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    EXPECT_EQ(PlannedRows(), std::vector<std::string>{"L1|T1|1500|1"});
    EXPECT_EQ(MenuDimming()[SURVEYGRID_MENU__INSERT_TEST_AFTER], 'E');
    EXPECT_NE(NewLog().find(", Mode EUR"), std::string::npos);
}

// Cancel must leave everything as it was: the survey, its unsaved mark, the result on show and
// Auto Log. Don't Save then runs the same import to its end, which shows that the first attempt
// changed nothing the second one needed.
TEST_F(WorkPackageImport, AsksBeforeTheUnsavedSurveyGoes)
{
    Fill({surveytest::MakeTest(FMD_RESULT__DRY, "KEEP1"), surveytest::MakeTest(FMD_RESULT__FLOODED, "KEEP2")});
    SurveyRecord *old = SURVEY_Get();
    old->iUnsaved = 1;
    std::snprintf(old->acTitle, sizeof old->acTitle, "North Leg");
    Choose(Plan("plan.csv", "L1,T1,1000,VM\r\n"));
    // A result on show in the main window, Log Test offered.
    MAINPANEL_ChangeTestResultToFloodedOverridden();
    // Log Test is enabled by hand so that its dimming by the completed import can be seen as a
    // change.
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_BUTTON_LOG_TEST, UI_ATTR_DIMMED, 0);
    const std::vector<std::string> shown = MainWindowResult();
    ASSERT_EQ(shown, (std::vector<std::string>{"LED 1", "Flooded\nOverridden", "Log Test 0"}));

    responder.buttons = {3}; // Cancel
    EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), FMD_ERR__CANCELLED);
    ASSERT_EQ(Asked(UI_POPUP_GENERIC).size(), 1u);
    EXPECT_EQ(Asked(UI_POPUP_GENERIC)[0].title, "Un-Saved Survey");
    EXPECT_EQ(Asked(UI_POPUP_GENERIC)[0].message,
              "Survey 'North Leg' is un-saved.\r\rDo you want to save changes made to this survey?\r");
    // Compares addresses: the survey is still the same record, not a copy rebuilt after the
    // cancel.
    EXPECT_EQ(SURVEY_Get(), old);
    EXPECT_EQ(surveytest::Ids(), (std::vector<std::string>{"KEEP1", "KEEP2"}));
    EXPECT_EQ(+old->iUnsaved, 1);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(MainWindowResult(), shown) << "the result on show stays";
    EXPECT_NE(gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG, 0u) << "Auto Log stays on";
    EXPECT_NE(NewLog().find("WORKPACKAGEIMPORT :: Completed 0 Rows Imported"), std::string::npos);

    responder.buttons = {2}; // Don't Save
    EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), 0);
    // The script keeps the popups of both imports, so 2 means one question each.
    EXPECT_EQ(Asked(UI_POPUP_GENERIC).size(), 2u) << "asked again";
    EXPECT_EQ(PlannedRows(), std::vector<std::string>{"L1|T1|1000|1"});
    EXPECT_EQ(MainWindowResult(), (std::vector<std::string>{"LED 0", "", "Log Test 1"}));
    EXPECT_EQ(gAppSettings.uiOptions & APPSETTINGS_OPTION__TEST_AUTO_LOG, 0u);
}

// Save in the question: the old survey goes to its own file (or to the one
// the operator chooses for a survey never saved) before the plan replaces
// it, and the new survey has no file of its own yet.
TEST_F(WorkPackageImport, SaveInTheQuestionWritesTheOldSurveyFirst)
{
    const struct {
        const char *name;
        bool hasFile;
    } cases[] = {{"saved before", true}, {"never saved", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the plan imported by the previous case, which would otherwise still be open and
        // unsaved. The popup list is cleared as well, since the counts below are per case.
        SURVEYS_Init();
        responder.asked.clear();
        Fill({surveytest::MakeTest(FMD_RESULT__DRY, "KEEP1"), surveytest::MakeTest(FMD_RESULT__FLOODED, "KEEP2")});
        SurveyRecord *old = SURVEY_Get();
        old->iUnsaved = 1;
        std::snprintf(old->acTitle, sizeof old->acTitle, "North Leg");
        std::string oldFile = folder + "/" + c.name + ".osf";
        if (c.hasFile) {
            // The open survey's name is kept twice: the full path in the survey module and the
            // bare file name in the record. A survey saved before has both set; with neither, Save
            // has to ask for a file.
            std::snprintf(SURVEYS_GetOpenSurveyFilename(), SURVEY_PATH_LEN, "%s", oldFile.c_str());
            std::snprintf(old->acFilename, sizeof old->acFilename, "%s.osf", c.name);
        } else {
            responder.files = {oldFile};
        }
        Choose(Plan("plan.csv", "L1,T1,1000,VM\r\n"));
        responder.buttons = {1}; // Save

        EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), 0);
        ASSERT_EQ(Asked(UI_POPUP_GENERIC).size(), 1u);
        EXPECT_EQ(Asked(UI_POPUP_GENERIC)[0].title, "Un-Saved Survey");
        EXPECT_EQ(Asked(UI_POPUP_FILE_SELECT).size(), c.hasFile ? 0u : 1u);

        // The old survey, whole, in its file.
        FILE *f = std::fopen(oldFile.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int version = 0;
        SurveyRecord header;
        std::memset(&header, 0, sizeof header);
        EXPECT_EQ(SURVEYS_ReadHeaderByFileVersion(f, &version, &header), 0);
        EXPECT_STREQ(header.acTitle, "North Leg");
        EXPECT_EQ(+header.iNumberOfTests, 2);
        std::vector<std::string> ids;
        FMDTestRecord t;
        // Reads until the reader reports anything but success, so a test too many in the file
        // would show in the ids as clearly as a missing one.
        while (SURVEYS_ReadTestByFileVersion(f, version, &t) == 0)
            ids.push_back(t.acID);
        std::fclose(f);
        EXPECT_EQ(ids, (std::vector<std::string>{"KEEP1", "KEEP2"}));

        // The plan, with no file.
        EXPECT_NE(SURVEY_Get(), old);
        EXPECT_EQ(PlannedRows(), std::vector<std::string>{"L1|T1|1000|1"});
        EXPECT_STREQ(SURVEYS_GetOpenSurveyFilename(), "");
        EXPECT_STREQ(SURVEY_Get()->acFilename, "");
        EXPECT_EQ(+SURVEY_Get()->iUnsaved, 1);
        EXPECT_EQ(SURVEYS_GetNumberOfRecordsInFile(oldFile.c_str()), 2) << "the plan did not go into the old file";
    }
}

// The plan is opened before the question about unsaved changes, so a wrong path costs the operator
// one message and no decision about the old survey. The log gets no Started line, but the
// Completed line with 0 rows is written on this path too.
TEST_F(WorkPackageImport, AFileThatCannotBeReadChangesNothing)
{
    Fill({surveytest::MakeTest(FMD_RESULT__DRY, "KEEP1")});
    SurveyRecord *old = SURVEY_Get();
    old->iUnsaved = 1;
    std::string missing = folder + "/no such plan.csv";
    Choose(missing);
    EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), FMD_ERR__FILE_OPEN);
    ASSERT_EQ(responder.asked.size(), 1u) << "no unsaved question for a plan that is not there";
    EXPECT_EQ(responder.asked[0].kind, UI_POPUP_MESSAGE);
    EXPECT_EQ(responder.asked[0].title, "OrvFMD");
    EXPECT_EQ(responder.asked[0].message, "Failed to Open Work Package\r\r[" + missing + "]");
    EXPECT_EQ(SURVEY_Get(), old);
    EXPECT_EQ(surveytest::Ids(), std::vector<std::string>{"KEEP1"});
    std::string log = NewLog();
    EXPECT_EQ(log.find("WORKPACKAGEIMPORT :: Started"), std::string::npos);
    EXPECT_NE(log.find("WORKPACKAGEIMPORT :: Completed 0 Rows Imported"), std::string::npos);
}

TEST_F(WorkPackageImport, APlanWithoutSizesGivesAnEmptyWorkPackage)
{
    Choose(Plan("plan.csv", "L1,T1,1000,VM\r\nL2,T2,1500,HM\r\n"));
    WORKPACKAGEIMPORT_GetSettings()->iUseSize = 0;
    EXPECT_EQ(WORKPACKAGEIMPORT_ImportFile(), 0);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 0);
    EXPECT_EQ(SURVEYS_GetSurveyType(), SURVEY_TYPE__WORKPACKAGE_FIXED);
    // With no planned point to test, the work package counts as finished from the start.
    EXPECT_EQ(+SURVEY_Get()->iEndOfWorkPackage, 1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_NE(NewLog().find("WORKPACKAGEIMPORT :: Completed 0 Rows Imported"), std::string::npos);
}

// ---- the dialog -----------------------------------------------------------------

int Panel()
{
    return WORKPACKAGEIMPORT_GetPanelHandle();
}

int Value(int control)
{
    int v = -1;
    UI_GetCtrlValInt(Panel(), control, &v);
    return v;
}

std::string PathBox()
{
    char text[1024] = "";
    UI_GetCtrlValString(Panel(), WORKPACKAGEPANEL_STRING_PATH, text, sizeof text);
    return text;
}

// Drives the dialog from inside its modal loop. Control values are copied out during the callback
// and compared afterwards, because the panel no longer exists once runModal returns.
TEST_F(WorkPackageImport, DialogImportsWhatItShowsAndRemembersTheChoices)
{
    // All-zero settings stand for a dialog never used before, in place of the values SetUp has put
    // there.
    std::memset(WORKPACKAGEIMPORT_GetSettings(), 0, sizeof(WorkPackageImportSettings));
    std::string path = Plan("plan.csv", "ID;Location;Orientation;Size\r\nP7;Node 3;DM;762\r\n");
    // Answers for the two Browse clicks in turn: the empty name is a cancelled file dialog, which
    // must leave the path box as it was.
    responder.files = {"", path};
    std::vector<int> firstOpening;
    std::string pathAfterCancelledBrowse;
    int result = support::runModal(WORKPACKAGEIMPORT_LoadPanel, Panel, [&](int p) {
        for (int control : {WORKPACKAGEPANEL_CHECK_LOCATION, WORKPACKAGEPANEL_CHECK_ID, WORKPACKAGEPANEL_CHECK_SIZE,
                            WORKPACKAGEPANEL_CHECK_ORIENTATION, WORKPACKAGEPANEL_CHECK_FIXED_LIST,
                            WORKPACKAGEPANEL_CHECK_HEADER_ROW, WORKPACKAGEPANEL_RING_SEPARATOR,
                            WORKPACKAGEPANEL_NUMERIC_LOCATION, WORKPACKAGEPANEL_NUMERIC_ID,
                            WORKPACKAGEPANEL_NUMERIC_SIZE, WORKPACKAGEPANEL_NUMERIC_ORIENTATION})
            firstOpening.push_back(Value(control));
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_BROWSE); // cancelled
        pathAfterCancelledBrowse = PathBox();
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_BROWSE);
        // The file has its columns in the order ID, location, orientation, size, so the numbers 2,
        // 1, 4 and 3 are needed to turn "P7;Node 3;DM;762" into "Node 3|P7|762|2".
        UI_SimulateTyping(p, WORKPACKAGEPANEL_NUMERIC_LOCATION, "2");
        UI_SimulateTyping(p, WORKPACKAGEPANEL_NUMERIC_ID, "1");
        UI_SimulateTyping(p, WORKPACKAGEPANEL_NUMERIC_SIZE, "4");
        UI_SimulateTyping(p, WORKPACKAGEPANEL_NUMERIC_ORIENTATION, "3");
        // A click toggles the box: the header row goes from 0 to 1 and the fixed list from 1 to 0,
        // which makes the survey extendable.
        UI_SimulateClick(p, WORKPACKAGEPANEL_CHECK_HEADER_ROW);
        UI_SimulateClick(p, WORKPACKAGEPANEL_CHECK_FIXED_LIST);
        UI_SetCtrlValInt(p, WORKPACKAGEPANEL_RING_SEPARATOR, 1);
        UI_SimulateCommit(p, WORKPACKAGEPANEL_RING_SEPARATOR);
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_IMPORT);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Panel(), 0);
    // First opening: every field in use, a fixed list, columns 1..4, no header, UK/USA.
    EXPECT_EQ(firstOpening, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(pathAfterCancelledBrowse, "");
    std::vector<AskedPopup> dialogs = Asked(UI_POPUP_FILE_SELECT);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "Work Package Import File");
    EXPECT_EQ(PlannedRows(), std::vector<std::string>{"Node 3|P7|762|2"});
    EXPECT_EQ(SURVEYS_GetSurveyType(), SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);

    // Opened again: path, use flags, fixed list and separator as left; the
    // header row and the columns start from the panel's own values.
    std::vector<int> secondOpening;
    std::string secondPath;
    result = support::runModal(WORKPACKAGEIMPORT_LoadPanel, Panel, [&](int p) {
        secondPath = PathBox();
        for (int control : {WORKPACKAGEPANEL_CHECK_FIXED_LIST, WORKPACKAGEPANEL_CHECK_HEADER_ROW,
                            WORKPACKAGEPANEL_RING_SEPARATOR, WORKPACKAGEPANEL_NUMERIC_LOCATION})
            secondOpening.push_back(Value(control));
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_CANCEL);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(secondPath, path);
    // Fixed list 0 and separator 1 are as left. The header row is back at 0 although it was
    // ticked, and the location column at 1 although 2 was typed.
    EXPECT_EQ(secondOpening, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(PlannedRows(), std::vector<std::string>{"Node 3|P7|762|2"});
}

// The dialog ends with 0 after a successful import and with 1 otherwise. An attempt with no field
// in use and one with a missing file must both leave it open for another try.
TEST_F(WorkPackageImport, DialogStaysOpenUntilAnImportSucceeds)
{
    Choose(folder + "/missing.csv");
    std::string good = Plan("good.csv", "L1,T1,1000,VM\r\n");
    int popupsAfterNoFlags = -1, afterFailure = -1;
    int result = support::runModal(WORKPACKAGEIMPORT_LoadPanel, Panel, [&](int p) {
        // No field in use: nothing happens.
        for (int control : {WORKPACKAGEPANEL_CHECK_LOCATION, WORKPACKAGEPANEL_CHECK_ID, WORKPACKAGEPANEL_CHECK_SIZE,
                            WORKPACKAGEPANEL_CHECK_ORIENTATION})
            UI_SimulateClick(p, control);
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_IMPORT);
        // Counted here, before the failing import adds its own message, to show that Import with
        // no field ticked was silent.
        popupsAfterNoFlags = (int)responder.asked.size();
        for (int control : {WORKPACKAGEPANEL_CHECK_LOCATION, WORKPACKAGEPANEL_CHECK_ID, WORKPACKAGEPANEL_CHECK_SIZE,
                            WORKPACKAGEPANEL_CHECK_ORIENTATION})
            UI_SimulateClick(p, control);
        // A file that is not there: told, and the dialog stays.
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_IMPORT);
        afterFailure = Panel();
        // A path typed into the box is the one imported.
        UI_SimulateTyping(p, WORKPACKAGEPANEL_STRING_PATH, good.c_str());
        UI_SimulateClick(p, WORKPACKAGEPANEL_BUTTON_IMPORT);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(popupsAfterNoFlags, 0);
    EXPECT_GT(afterFailure, 0);
    ASSERT_EQ(Asked(UI_POPUP_MESSAGE).size(), 1u);
    EXPECT_EQ(Asked(UI_POPUP_MESSAGE)[0].message, "Failed to Open Work Package\r\r[" + folder + "/missing.csv]");
    EXPECT_EQ(PlannedRows(), std::vector<std::string>{"L1|T1|1000|1"});

    // The close box ends it as not imported; a second dialog is refused.
    int nested = -1;
    result = support::runModal(WORKPACKAGEIMPORT_LoadPanel, Panel, [&](int p) {
        // Called while the first dialog is open: it returns 1 at once, the same value as a
        // cancelled dialog, instead of starting a second modal loop.
        nested = WORKPACKAGEIMPORT_LoadPanel();
        UI_SimulatePanelClose(p);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(nested, 1);
}

} // namespace
