// The results output: the line format, and the worker writing the queued
// lines to a pseudo-terminal that stands in for the second serial port.
#include "reports/ResultsOutput.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/AppSettingsImage.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/rs232/RS232.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "platform/utility/Utility.h"
#include "support/PtyPort.h"
#include "support/SimRoad.h"
#include "support/UserFolderSandbox.h"

namespace {

// Tests the results output in three layers. The format tests turn a settings block and a test
// record into a line in memory, with no worker. The start tests check which settings are refused
// before a worker exists. The port tests start a worker, queue lines from the main thread and read
// them at the far end of a pseudo-terminal. There a sent result also arms a timer on the main
// panel, whose tick queues the reset line, so the main thread must keep running its events while a
// test waits. A worker has to be shut down before the next start.
const int kCom = 21;
// Each field is followed by its separator, even the last one here. The serial number is the
// exception: it ends the line without one when it is switched on.
const char kDefaultLine[] = "LOC001,ID1234,450,HM,Flooded,455,2019-07-16 10:20:30,\n";
// One 0 for each of the seven fields the defaults send, laid out like the results line.
const char kDefaultResetLine[] = "0,0,0,0,0,0,0,\n";

// The test of the examples: 450 mm horizontal member, flooded at 455 mm.
FMDTestRecord exampleTest()
{
    FMDTestRecord t;
    // Clears the flags, the surface fields and the position, so a case that needs one of them sets
    // it itself.
    memset(&t, 0, sizeof t);
    strcpy(t.acLocation, "LOC001");
    strcpy(t.acID, "ID1234");
    t.uiMemberSize = 450;
    t.iMemberType = MEMBER_TYPE__HORIZONTAL;
    t.iResult = FMD_RESULT__FLOODED;
    t.uiFloodedPosition = 455;
    // The year counts from 1900 and the month from 0: 119 and 6 give 2019-07.
    t.sLocalTime.iYear = 119;
    t.sLocalTime.iMon = 6;
    t.sLocalTime.iMDay = 16;
    t.sLocalTime.iHour = 10;
    t.sLocalTime.iMin = 20;
    t.sLocalTime.iSec = 30;
    return t;
}

// Counts matches that do not overlap, because the search goes on behind each match. The text
// searched for must not be empty, or the search would not move forward.
size_t countOf(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        n++;
    return n;
}

ResultsOutputSettings defaults()
{
    // Left unset on purpose: RESULTSOUTPUT_SetDefaults has to fill every field, which
    // DefaultsOfTheBlock checks.
    ResultsOutputSettings s;
    RESULTSOUTPUT_SetDefaults(&s);
    return s;
}

std::string formatted(const ResultsOutputSettings &s, const FMDTestRecord &t, long serial = 0)
{
    // The formatter is told iRecordSize as the room it has, so a test must keep that field at or
    // below RESULTSOUTPUT_MAX_RECORD_SIZE.
    char line[RESULTSOUTPUT_MAX_RECORD_SIZE];
    int n = RESULTSOUTPUT_FormatResultsLine(&s, &t, serial, line, (size_t)s.iRecordSize);
    // Uses the returned length instead of the closing zero, so a line with zero bytes inside comes
    // back whole. A negative length means the line did not fit.
    return n < 0 ? std::string("<too long>") : std::string(line, (size_t)n);
}

std::string formattedReset(const ResultsOutputSettings &s)
{
    char line[RESULTSOUTPUT_MAX_RECORD_SIZE];
    // The reset line obeys the same size limit and reports the same way as the results line.
    int n = RESULTSOUTPUT_FormatResetLine(&s, line, (size_t)s.iRecordSize);
    return n < 0 ? std::string("<too long>") : std::string(line, (size_t)n);
}

// ---- line format ------------------------------------------------------------

// A literal with zero bytes inside it, whole.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

struct LineCase {
    const char *name;
    // Alters a fresh default block and a fresh example test for one case. A plain function pointer
    // is enough because the lambdas capture nothing.
    void (*change)(ResultsOutputSettings *s, FMDTestRecord *t);
    long serial;
    // A std::string and not a character pointer, because the lines with a zero separator hold zero
    // bytes.
    std::string line;
    std::string reset;
};

// Serial numbers are padded to six digits, so 1234 prints as 001234. With the inch flag, sizes are
// divided by 25.4 and given one decimal: 450 becomes 17.7 and 455 becomes 17.9. In the last case
// the literals are split wherever a digit follows \0, because "\0450" would otherwise be read as
// the octal escape \045 and a 0.
const LineCase kLineCases[] = {
    {"defaults", [](ResultsOutputSettings *, FMDTestRecord *) {}, 0, kDefaultLine, kDefaultResetLine},
    {"serial number on", [](ResultsOutputSettings *s, FMDTestRecord *) { s->iSerialNumberSwitch = 1; }, 1234,
     "LOC001,ID1234,450,HM,Flooded,455,2019-07-16 10:20:30,001234\n", "0,0,0,0,0,0,0,0\n"},
    {"inch display", [](ResultsOutputSettings *, FMDTestRecord *t) { t->uiFlags = FMD_TEST_FLAG__INCH; }, 0,
     "LOC001,ID1234,17.7,HM,Flooded,17.9,2019-07-16 10:20:30,\n", kDefaultResetLine},
    {"every field, no preparation",
     [](ResultsOutputSettings *s, FMDTestRecord *t) {
         // The four fields missing from the defaults, each at its own place: position after member
         // type, then condition, preparation and serial number after the time. No preparation
         // leaves its field empty but keeps the separator, hence "Good,,000007".
         s->iPositionSwitch = s->iSurfaceConditionSwitch = s->iSurfacePrepSwitch = s->iSerialNumberSwitch = 1;
         strcpy(t->acPosition, "Node 3");
         t->iSurfaceCondition = SURFACE_CONDITION__GOOD;
     },
     7, "LOC001,ID1234,450,HM,Node 3,Flooded,455,2019-07-16 10:20:30,Good,,000007\n",
     "0,0,0,0,0,0,0,0,0,0,0\n"},
    {"every preparation, in order",
     [](ResultsOutputSettings *s, FMDTestRecord *t) {
         *s = ResultsOutputSettings{};
         // The block was just cleared, so the characters and the record size must be set again.
         // With iRecordSize at 0, no line would fit.
         s->cSeparator = ',';
         s->cTerminator = '\n';
         s->iRecordSize = 255;
         s->iSurfacePrepSwitch = 1;
         s->iMemberTypeSwitch = 1;
         // Given here as grinding, hammering, filing but printed as HFG: the letters follow the
         // formatter's own order.
         t->uiSurfacePreparation = SURFACE_PREP__GRINDING | SURFACE_PREP__HAMMERING | SURFACE_PREP__FILING;
         t->iMemberType = MEMBER_TYPE__VERT_DIAGONAL;
     },
     0, "VDM,HFG,\n", "0,0,\n"},
    {"start, separator and terminator",
     [](ResultsOutputSettings *s, FMDTestRecord *) {
         // The start character is written once, ahead of the first field, with no separator after
         // it. The reset line gets it too.
         s->cStartChar = '$';
         s->cSeparator = ';';
         s->cTerminator = '\r';
     },
     0, "$LOC001;ID1234;450;HM;Flooded;455;2019-07-16 10:20:30;\r", "$0;0;0;0;0;0;0;\r"},
    {"values from no table give no text",
     [](ResultsOutputSettings *, FMDTestRecord *t) {
         // Neither value has a text, so both fields are empty while their separators stay:
         // "450,,,455" keeps the later fields in place.
         t->iMemberType = 9;
         t->iResult = -1;
     },
     0, "LOC001,ID1234,450,,,455,2019-07-16 10:20:30,\n", kDefaultResetLine},
    {"a zero separator ends the text there",
     [](ResultsOutputSettings *s, FMDTestRecord *) { s->cSeparator = 0; }, 0,
     BYTES("LOC001\0ID1234\0" "450\0HM\0Flooded\0" "455\0" "2019-07-16 10:20:30\0\n"),
     BYTES("0\0" "0\0" "0\0" "0\0" "0\0" "0\0" "0\0\n")},
};

TEST(ResultsOutputFormat, LinesOfTheExampleTest)
{
    for (const LineCase &c : kLineCases) {
        SCOPED_TRACE(c.name);
        // Built anew for every case, so one case's changes cannot reach the next.
        ResultsOutputSettings s = defaults();
        FMDTestRecord t = exampleTest();
        c.change(&s, &t);
        EXPECT_EQ(c.line, formatted(s, t, c.serial));
        EXPECT_EQ(c.reset, formattedReset(s));
    }
}

TEST(ResultsOutputFormat, TextsCannotShiftTheFieldsAfterThem)
{
    ResultsOutputSettings s = defaults();
    s.iPositionSwitch = 1;
    FMDTestRecord t = exampleTest();
    // The comma would split the field at the far end, so it becomes a blank. Next to the blank
    // already there, that leaves two in the expected line.
    strcpy(t.acLocation, "Leg A, node 3");
    // Control characters are replaced one for one: carriage return and line feed give two blanks,
    // the tab gives one.
    strcpy(t.acID, "ID\r\n12\t34");
    // The literal is split because a hex escape takes every hex digit that follows, so the 0 of
    // "0mm" would join \x7f.
    strcpy(t.acPosition, "12\x7f" "0mm");
    EXPECT_EQ("Leg A  node 3,ID  12 34,450,HM,12 0mm,Flooded,455,2019-07-16 10:20:30,\n", formatted(s, t));

    // A blank separator and an underscore start: both become hyphens in the
    // texts; other bytes (UTF-8 included) stay as typed.
    s.cSeparator = ' ';
    // The replacement is a blank, or an underscore when the blank is itself a line character, or a
    // hyphen when both are taken. Here both are, so "A_1" becomes "A-1" and "North leg" becomes
    // "North-leg".
    s.cStartChar = '_';
    strcpy(t.acLocation, "North leg");
    strcpy(t.acID, "A_1");
    strcpy(t.acPosition, "\xc3\xa9tage 2");
    EXPECT_EQ("_North-leg A-1 450 HM \xc3\xa9tage-2 Flooded 455 2019-07-16 10:20:30 \n", formatted(s, t));
}

TEST(ResultsOutputFormat, EachConfiguredLineCharacterInsideAFieldIsReplaced)
{
    // Location "A<c>B" under settings where c is the start, separator or
    // terminator: c never reaches the far end inside the field.
    const struct {
        const char *name;
        // A start of 0 means that no start character is written. The character inside is the one
        // placed between A and B in the location.
        char start, separator, terminator, inside;
        const char *line;
    } cases[] = {
        {"printable terminator", 0, ',', '#', '#', "A B,ID1234,#"},
        {"printable start character", '$', ',', '\n', '$', "$A B,ID1234,\n"},
        {"printable separator", 0, ';', '\n', ';', "A B;ID1234;\n"},
        {"blank terminator", 0, ',', ' ', ' ', "A_B,ID1234, "},
        {"other characters stay", '$', ';', '#', ',', "$A,B;ID1234;#"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResultsOutputSettings s = defaults();
        s.cStartChar = c.start;
        s.cSeparator = c.separator;
        s.cTerminator = c.terminator;
        // Leaves just location and ID, so the expected lines show little besides the character
        // under test.
        s.iMemberSizeSwitch = s.iMemberTypeSwitch = s.iResultSwitch = s.iFloodedPositionSwitch = 0;
        s.iDateTimeSwitch = 0;
        FMDTestRecord t = exampleTest();
        snprintf(t.acLocation, sizeof t.acLocation, "A%cB", c.inside);
        // In the blank terminator case the replacement is an underscore, since a blank would end
        // the line early. In the last case the comma is no line character, so it stays.
        EXPECT_EQ(c.line, formatted(s, t));
    }
}

TEST(ResultsOutputFormat, ALineLongerThanTheRecordIsNeverWrittenPastIt)
{
    ResultsOutputSettings s = defaults();
    // All eleven fields on, for a line near the longest this record can give.
    s.iPositionSwitch = s.iSurfaceConditionSwitch = s.iSurfacePrepSwitch = s.iSerialNumberSwitch = 1;
    FMDTestRecord t = exampleTest();
    // Texts that fill their fields, without a terminator inside them.
    memset(t.acLocation, 'L', sizeof t.acLocation);
    // With no closing zero in the field, the formatter has to stop at the field's size. Running on
    // would mix in the bytes of the next member.
    memset(t.acID, 'I', sizeof t.acID);
    memset(t.acPosition, 'P', sizeof t.acPosition);
    t.iSurfaceCondition = SURFACE_CONDITION__MODERATE;
    t.uiSurfacePreparation = 7;
    std::string full = formatted(s, t, 123456);
    // The full line must fit the default record, because its length sets the limits tried below.
    ASSERT_NE("<too long>", full);
    EXPECT_EQ(0u, full.find(std::string(64, 'L') + "," + std::string(64, 'I') + ",450,HM," + std::string(64, 'P')));

    // One byte short of the line and its closing zero: refused, buffer untouched beyond it.
    std::string guard(64, '#');
    // Room for the line plus 64 marker bytes, which show any write past the size that was passed
    // in.
    std::vector<char> buffer(full.size() + 64, '#');
    // The size has to cover the closing zero too, so a buffer of exactly the line's length is one
    // byte too small.
    EXPECT_EQ(-1, RESULTSOUTPUT_FormatResultsLine(&s, &t, 123456, buffer.data(), full.size()));
    // A refused line leaves an empty string, not the part that would have fitted.
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_EQ(guard, std::string(buffer.data() + full.size(), 64));
    // Exactly enough.
    EXPECT_EQ((int)full.size(), RESULTSOUTPUT_FormatResultsLine(&s, &t, 123456, buffer.data(), full.size() + 1));

    ResultsOutputSettings tiny = defaults();
    // The reset line takes 15 characters, seven times "0," and the line feed, so 5 bytes cannot
    // hold it.
    tiny.iRecordSize = 5;
    EXPECT_EQ("<too long>", formattedReset(tiny));
}

TEST(ResultsOutputFormat, DefaultsOfTheBlock)
{
    ResultsOutputSettings s;
    // Filled with a pattern first, so a field that RESULTSOUTPUT_SetDefaults skipped would show up
    // as a wrong value instead of a lucky 0.
    memset(&s, 0x5A, sizeof s);
    RESULTSOUTPUT_SetDefaults(&s);
    int32_t values[] = {s.iEnabled,         s.iComPort,          s.iBaudRate,          s.iCTSHandshake,
                        s.iRecordSize,      s.iQueueLength,      s.iDateTimeSwitch,    s.iLocationSwitch,
                        s.iIDSwitch,        s.iMemberSizeSwitch, s.iMemberTypeSwitch,  s.iPositionSwitch,
                        s.iResultSwitch,    s.iFloodedPositionSwitch, s.iSurfacePrepSwitch,
                        s.iSurfaceConditionSwitch, s.iSerialNumberSwitch, s.iResetLine, s.iResetDelay};
    // In the order of the array above. Switches that are on hold 1 to 7 and not just 1, but these
    // do not give the order in the line: date and time holds 3 and still comes after the flooded
    // position, which holds 7.
    int32_t expected[] = {0, 8, 115200, 0, 255, 10, 3, 1, 2, 4, 5, 0, 6, 7, 0, 0, 0, 1, 5};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; i++)
        EXPECT_EQ(expected[i], values[i]) << "field " << i;
    EXPECT_EQ(0, +s.cStartChar);
    EXPECT_EQ(44, +s.cSeparator);
    EXPECT_EQ(10, +s.cTerminator);
    RESULTSOUTPUT_SetDefaults(nullptr); // nothing happens
}

// ---- start and refusals -------------------------------------------------------

struct StartCase {
    const char *name;
    int enabled, recordSize, queueLength, baudRate, resetLine, resetDelay;
    // What RESULTSOUTPUT_Initialise must return for these settings. A disabled output with valid
    // sizes gives 0 although no worker starts.
    int result;
};

// Record size and queue length are refused even while the output is disabled, so they are checked
// before the enabled switch. A baud rate of 0 is refused as well.
const StartCase kStartCases[] = {
    {"disabled", 0, 255, 10, 115200, 1, 5, 0},
    {"record size 0, disabled", 0, 0, 10, 115200, 1, 5, 4},
    {"queue length 0, disabled", 0, 255, 0, 115200, 1, 5, 4},
    {"record size 0", 1, 0, 10, 115200, 1, 5, 4},
    {"record size too large", 1, RESULTSOUTPUT_MAX_RECORD_SIZE + 1, 10, 115200, 1, 5, 4},
    {"negative queue length", 1, 255, -3, 115200, 1, 5, 4},
    {"baud rate 0", 1, 255, 10, 0, 1, 5, 4},
};

TEST(ResultsOutputStart, RefusedOrDisabledStartsNoWorker)
{
    // Keeps the files these calls write, such as the log, in a folder of the test's own.
    support::UserFolderSandbox sandbox;
    APPSETTINGS_Init();
    EXPECT_EQ(FMD_ERR__NULL_POINTER, RESULTSOUTPUT_Initialise(nullptr));
    for (const StartCase &c : kStartCases) {
        SCOPED_TRACE(c.name);
        ResultsOutputSettings s = defaults();
        s.iEnabled = c.enabled;
        s.iRecordSize = c.recordSize;
        s.iQueueLength = c.queueLength;
        s.iBaudRate = c.baudRate;
        s.iResetLine = c.resetLine;
        s.iResetDelay = c.resetDelay;
        s.iComPort = kCom;
        EXPECT_EQ(c.result, RESULTSOUTPUT_Initialise(&s));
        // A heartbeat of 0 means there is no worker, so both send calls below must refuse.
        EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat());
        FMDTestRecord t = exampleTest();
        EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendFMDTestResults(&t));
        EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendResetRecord());
        EXPECT_EQ(0, RESULTSOUTPUT_Shutdown()); // no worker: nothing to wait for
    }
}

// ---- the worker on a pseudo-terminal ----------------------------------------------

class ResultsOutputPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        mPorts = sandbox.file("ports");
        std::filesystem::create_directories(mPorts);
        // From here on a COM number stands for an entry in this folder, so the worker opens the
        // pseudo-terminal and no real device.
        RS232_SetPortsFolder(mPorts.c_str());
        ASSERT_TRUE(pty.create(mPorts, kCom));
        // The main panel carries the timer that sends the reset line, so it has to be loaded
        // before a result is sent.
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        ASSERT_GT(ghMainPanel, 0);
        memset(&gAppStatus, 0, sizeof gAppStatus);
        // Not started yet: each test adjusts the block first and calls RESULTSOUTPUT_Initialise
        // itself.
        settings = defaults();
        settings.iEnabled = 1;
        settings.iComPort = kCom;
    }
    void TearDown() override
    {
        // The hold is set apart from any worker, as tests set it before the start, so it is lifted
        // here to keep it from the next test.
        RESULTSOUTPUT_HoldWorker(0);
        // Must give 0 in every case: worker running, already stopped by the test, or ended on an
        // error. It comes before the panel is discarded because the output uses the panel's timer.
        EXPECT_EQ(0, RESULTSOUTPUT_Shutdown());
        UI_DiscardPanel(ghMainPanel);
        ghMainPanel = 0;
        RS232_SetPortsFolder(nullptr);
    }

    // What the far end receives, up to and with the terminator (or until the
    // time is up), while the main thread's timers run.
    std::string readLine(int timeoutMs = 10000, char terminator = '\n')
    {
        return support::ReadLineAtFarEnd(pty, timeoutMs, terminator);
    }
    // Everything that arrives within the time (a check that nothing does).
    std::string quietFor(int ms) { return support::ReadAllAtFarEnd(pty, ms); }
    int timerAttr(int attribute)
    {
        // Neither 0 nor 1, so a timer that could not be read does not pass for a disabled one.
        int v = -1;
        UI_GetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, attribute, &v);
        return v;
    }
    std::string log() const { return support::readText(sandbox.file("logfile.txt")); }

    support::UserFolderSandbox sandbox;
    std::string mPorts;
    support::PtyPort pty;
    ResultsOutputSettings settings;
};

TEST_F(ResultsOutputPort, TheDefaultLineThenOneResetLineAfterTheDelay)
{
    settings.iResetDelay = 1;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    EXPECT_NE(0, RESULTSOUTPUT_GetHeartbeat());
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    // Read after the send has returned and so just after the timer was armed. The measured wait
    // can come out slightly under 1 s, which is why 0.9 is accepted below.
    double queued = UTIL_Timer();
    EXPECT_EQ(1, timerAttr(UI_ATTR_ENABLED));
    double interval = 0;
    UI_GetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_INTERVAL, &interval);
    EXPECT_EQ(1.0, interval);

    EXPECT_EQ(kDefaultLine, readLine());
    // The tick can fire because the read helper runs the main thread's events while it waits.
    EXPECT_EQ(kDefaultResetLine, readLine());
    EXPECT_GE(UTIL_Timer() - queued, 0.9) << "the reset line waits for its delay";
    EXPECT_EQ(0, timerAttr(UI_ATTR_ENABLED)) << "its tick disarms the timer";
    // Longer than two intervals of 1 s, so a timer left running would have shown itself.
    EXPECT_EQ("", quietFor(2500)) << "one reset line only";
    // The reset line counts as a line sent, like the result.
    EXPECT_EQ(2, RESULTSOUTPUT_GetSendCount());
}

TEST_F(ResultsOutputPort, ASecondResultArmsTheResetLineAfresh)
{
    settings.iResetDelay = 3;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_EQ(kDefaultLine, readLine());
    // Uses up about 1 s of the 3 s countdown before the second result arrives.
    EXPECT_EQ("", quietFor(1000));
    strcpy(t.acID, "ID5678");
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    double second = UTIL_Timer();
    EXPECT_EQ("LOC001,ID5678,450,HM,Flooded,455,2019-07-16 10:20:30,\n", readLine());
    EXPECT_EQ(kDefaultResetLine, readLine());
    // Had the first result's countdown gone on, this would be about 2 s.
    EXPECT_GE(UTIL_Timer() - second, 2.8);
    EXPECT_EQ("", quietFor(2500));
}

TEST_F(ResultsOutputPort, TheResetLineOffDisarmsTheTimer)
{
    settings.iResetLine = 0;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    // Armed by hand, as if left over from earlier settings. Sending a result with the reset line
    // off has to clear it, or a reset line would still follow.
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_ENABLED, 1);
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_EQ(0, timerAttr(UI_ATTR_ENABLED));
    EXPECT_EQ(kDefaultLine, readLine());

    // A tick (also one the operator could not have caused) queues one reset line.
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_ENABLED, 1);
    // The tick itself does not ask whether the reset line is switched on. It disarms the timer and
    // queues the line.
    UI_SimulateTimerTick(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP);
    EXPECT_EQ(0, timerAttr(UI_ATTR_ENABLED));
    EXPECT_EQ(kDefaultResetLine, readLine());
}

TEST_F(ResultsOutputPort, AFullQueueDropsItsOldestLines)
{
    settings.iResetLine = 0;
    RESULTSOUTPUT_HoldWorker(1); // before the start: the worker never takes a line early
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    FMDTestRecord t = exampleTest();
    // Eleven lines for a queue of ten: ID01 is pushed out by ID11, so the far end gets ID02 to
    // ID11 in order.
    for (int i = 1; i <= 11; i++) {
        snprintf(t.acID, sizeof t.acID, "ID%02d", i);
        // Dropping the oldest line is no error for the sender, so the eleventh call returns 0 too.
        ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t)) << "line " << i;
    }
    EXPECT_EQ("", quietFor(300)) << "held: nothing written";
    RESULTSOUTPUT_HoldWorker(0);
    for (int i = 2; i <= 11; i++) {
        char id[8];
        snprintf(id, sizeof id, "ID%02d", i);
        EXPECT_EQ(std::string("LOC001,") + id + ",450,HM,Flooded,455,2019-07-16 10:20:30,\n", readLine());
    }
    EXPECT_EQ("", quietFor(500));
    // Counts the lines written and not those queued, so the dropped one is missing from it.
    EXPECT_EQ(10, RESULTSOUTPUT_GetSendCount());
}

TEST_F(ResultsOutputPort, LinesLeftInTheQueueAreSentBeforeTheWorkerStops)
{
    settings.iResetLine = 0;
    // Held so that both lines are still queued when the stop begins. The stop has to send them in
    // spite of the hold.
    RESULTSOUTPUT_HoldWorker(1);
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    ASSERT_EQ(0, RESULTSOUTPUT_SendResetRecord());
    // The far end reads while the stop blocks the main thread, as a device would.
    const std::string expected = std::string(kDefaultLine) + kDefaultResetLine;
    std::string received;
    // Reads the port directly and not through readLine, which runs the main thread's events and so
    // belongs on the main thread.
    std::thread farEnd([&] { received = pty.read(expected.size(), 15000); });
    EXPECT_EQ(0, RESULTSOUTPUT_Shutdown());
    // Joined before received is looked at, since the other thread writes to it until then.
    farEnd.join();
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat());
    // The count can still be read after the worker has stopped.
    EXPECT_EQ(2, RESULTSOUTPUT_GetSendCount());
    EXPECT_EQ(expected, received);
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendFMDTestResults(&t));
    // Joined and closed: the port is free again.
    EXPECT_EQ(0, RS232_OpenComConfig(kCom, "", 115200, RS232_PARITY_NONE, 8, 1, 0, -1));
    EXPECT_EQ(0, RS232_CloseCom(kCom));
}

TEST_F(ResultsOutputPort, ASecondStartWhileTheWorkerRunsIsRefused)
{
    settings.iResetLine = 0;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    ResultsOutputSettings other = settings;
    other.cSeparator = ';';
    // The refusal must leave the running worker alone, including its settings, port and queue.
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_Initialise(&other));
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_EQ(kDefaultLine, readLine()) << "the first worker goes on with its own settings";

    // The new separator takes effect through a stop and a fresh start. Changing a block does not
    // reach a worker already running.
    ASSERT_EQ(0, RESULTSOUTPUT_Shutdown());
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&other));
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_EQ("LOC001;ID1234;450;HM;Flooded;455;2019-07-16 10:20:30;\n", readLine());
}

TEST_F(ResultsOutputPort, ALineLongerThanTheRecordIsDroppedAndLogged)
{
    settings.iResetLine = 0;
    // The default line is 54 characters long and a record of 40 has room for 39 and a closing
    // zero. The reset line with its 15 still fits.
    settings.iRecordSize = 40;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    FMDTestRecord t = exampleTest();
    EXPECT_EQ(FMD_ERR__DATA, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_NE(std::string::npos, log().find("RESULTSOUTPUT_SendFMDTestResults :: results line longer than 39 bytes"));
    // Dropping the long line neither ends the worker nor blocks what is sent after it.
    EXPECT_EQ(0, RESULTSOUTPUT_SendResetRecord());
    EXPECT_EQ(kDefaultResetLine, readLine());
    EXPECT_EQ("", quietFor(300));
}

TEST_F(ResultsOutputPort, LineFeedsLeaveTheLineAsTheyAre)
{
    // A terminal left in cooked mode would add a carriage return to each line feed.
    int fd = open(pty.slaveName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    struct termios tio;
    ASSERT_EQ(0, tcgetattr(fd, &tio));
    // Switched on before the start, so the output has to turn this translation off itself when it
    // opens the port.
    tio.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(0, tcsetattr(fd, TCSANOW, &tio));
    // The flags belong to the terminal and not to this descriptor, so they are still set when the
    // worker opens it.
    close(fd);

    settings.iResetLine = 0;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    EXPECT_EQ(kDefaultLine, readLine());
    EXPECT_EQ("", quietFor(200));
}

TEST_F(ResultsOutputPort, TheFarEndHangingUpEndsTheWorker)
{
    settings.iResetLine = 0;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    // With the far end gone, the worker's next write fails. It is still alive at this point, so
    // the send below just queues its line and returns 0.
    pty.closeMaster();
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    // The failure shows up on the worker's side some time after the send, so the test waits for
    // the heartbeat to fall to 0.
    ASSERT_TRUE(support::WaitForMain([] { return RESULTSOUTPUT_GetHeartbeat() == 0; }, 15000));
    EXPECT_EQ(RESULTSOUTPUT_WORKER_WRITE_FAILED, RESULTSOUTPUT_GetWorkerError());
    EXPECT_EQ(0, RESULTSOUTPUT_GetSendCount());
    // The first send was accepted and this one is refused: an ended worker is noticed at the next
    // call.
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendFMDTestResults(&t));
    std::string text = log();
    EXPECT_NE(std::string::npos, text.find("RESULTSOUTPUT_Thread::ComWrt Error ")) << text;
    EXPECT_EQ(std::string::npos, text.find("\r\n\r\n")) << "one line end per log line";
}

TEST_F(ResultsOutputPort, ALineHeldPastItsDrainIsNotCountedAndTheOutputGoesOn)
{
    settings.iResetLine = 0;
    // Flow control on, for a far end that stops taking data and starts again later.
    settings.iCTSHandshake = 1;
    ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
    // The far end holds the line for longer than its drain may take.
    ASSERT_TRUE(pty.holdOutput(true));
    FMDTestRecord t = exampleTest();
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
    // The log entry marks the moment the worker gave up waiting for the line to leave, so the
    // checks below come after it and not during the wait.
    ASSERT_TRUE(support::WaitForMain([&] { return log().find("not confirmed sent") != std::string::npos; }, 30000))
        << log();
    EXPECT_EQ(0, RESULTSOUTPUT_GetSendCount()) << "a held line is not counted";
    EXPECT_NE(0, RESULTSOUTPUT_GetHeartbeat()) << "the worker goes on";
    // A line that is slow to leave is not a failed write. The write error that ends the worker
    // must not be set.
    EXPECT_EQ(RESULTSOUTPUT_WORKER_OK, RESULTSOUTPUT_GetWorkerError());

    ASSERT_TRUE(pty.holdOutput(false));
    strcpy(t.acID, "ID5678");
    ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t)) << "later lines are still taken";
    EXPECT_EQ(kDefaultLine, readLine()) << "the held line leaves once the far end takes it";
    EXPECT_EQ("LOC001,ID5678,450,HM,Flooded,455,2019-07-16 10:20:30,\n", readLine());
    // Two lines arrive but one is counted: the first was given up as unconfirmed before it left.
    // The test waits because the count may rise a moment after the line can be read.
    ASSERT_TRUE(support::WaitForMain([] { return RESULTSOUTPUT_GetSendCount() == 1; }, 15000));
    EXPECT_NE(0, RESULTSOUTPUT_GetHeartbeat());
    EXPECT_EQ(RESULTSOUTPUT_WORKER_OK, RESULTSOUTPUT_GetWorkerError());
    std::string text = log();
    EXPECT_EQ(std::string::npos, text.find("RESULTSOUTPUT_Thread::ComWrt Error")) << text;
    // Logged once for the held line and not again when it finally leaves or when the next one is
    // sent.
    EXPECT_EQ(1u, countOf(text, "not confirmed sent")) << text;
}

TEST_F(ResultsOutputPort, AResetDelayOutOfRangeNeverKeepsTheLineFromBeingSent)
{
    // Zero, a negative value and one above the maximum. Unlike a baud rate of 0, a bad delay does
    // not refuse the start but is replaced.
    for (int32_t delay : {0, -1, RESULTSOUTPUT_MAX_RESET_DELAY + 1}) {
        SCOPED_TRACE(delay);
        settings.iResetDelay = delay;
        ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
        FMDTestRecord t = exampleTest();
        ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
        double interval = 0;
        UI_GetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_INTERVAL, &interval);
        EXPECT_EQ((double)RESULTSOUTPUT_DEFAULT_RESET_DELAY, interval) << "the default delay runs";
        EXPECT_EQ(1, timerAttr(UI_ATTR_ENABLED));
        // Disarmed before any event runs: no reset line follows into the next case.
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_ENABLED, 0);
        EXPECT_EQ(kDefaultLine, readLine());
        // The next case starts the output again, which would be refused while this worker runs.
        EXPECT_EQ(0, RESULTSOUTPUT_Shutdown());
    }
    // Checks the entry of the first case, which names the rejected value and the 5 s used instead.
    EXPECT_NE(std::string::npos, log().find("RESULTSOUTPUT_Initialise :: reset delay 0 out of range, 5 s used"));
}

TEST_F(ResultsOutputPort, AStoredResetDelayOrBaudRateOfZeroStillSendsTheLine)
{
    const struct {
        const char *name;
        // Counted in bytes from the start of the block, which lies at 416 in the file image: the
        // reset delay is at 416 + 75 = 491 and the baud rate at 416 + 8 = 424.
        size_t offset; // in the results output block
    } cases[] = {{"reset delay 0", 75}, {"baud rate 0", 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh default image for each case, so just one field is zero at a time.
        fixtures::ByteImage image = fixtures::appSettingsDefaultImage();
        image.u32(416 + 0, 1);            // enabled
        image.u32(416 + 4, kCom);         // COM port
        image.u32(416 + c.offset, 0);
        support::writeFile(sandbox.file("appdata.dat"), image.bytes);
        // RESULTSOUTPUT_Initialise refuses a baud rate of 0, as kStartCases shows, so the start
        // below depends on loading to replace it first.
        APPSETTINGS_LoadSettings();
        ASSERT_EQ(0, RESULTSOUTPUT_Initialise(&gAppSettings.ResultsOutput));
        FMDTestRecord t = exampleTest();
        ASSERT_EQ(0, RESULTSOUTPUT_SendFMDTestResults(&t));
        double interval = 0;
        UI_GetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_INTERVAL, &interval);
        // Both cases end at 5 s: the zero delay is replaced by the default, and in the other case
        // the default was stored.
        EXPECT_EQ(5.0, interval);
        // Disarmed before readLine runs the timers, so no reset line can follow the result.
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_RESULTS_OP, UI_ATTR_ENABLED, 0);
        EXPECT_EQ(kDefaultLine, readLine());
        EXPECT_EQ(0, RESULTSOUTPUT_Shutdown());
    }
}

TEST_F(ResultsOutputPort, APortThatDoesNotOpenIsLoggedAndNothingRuns)
{
    // A link to a device that has gone.
    std::string dangling = mPorts + "/COM" + std::to_string(kCom + 1);
    ASSERT_EQ(0, symlink("/nonexistent/tty", dangling.c_str()));
    settings.iComPort = kCom + 1;
    // The port is opened by the worker, yet the failure comes back from this call, so the start
    // waits to learn how the opening went.
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_Initialise(&settings));
    EXPECT_EQ(RESULTSOUTPUT_WORKER_OPEN_FAILED, RESULTSOUTPUT_GetWorkerError());
    EXPECT_EQ(0, RESULTSOUTPUT_GetHeartbeat());
    FMDTestRecord t = exampleTest();
    EXPECT_EQ(FMD_ERR__SERIAL_THREAD, RESULTSOUTPUT_SendFMDTestResults(&t));
    char expected[96];
    // The entry must name both the port and the RS232 error code, so the expected text is built
    // from them.
    snprintf(expected, sizeof expected, "RESULTSOUTPUT_Thread::OpenComConfig COM%d Error %d", kCom + 1,
             RS232_ERR_NO_SUCH_PORT);
    std::string text = log();
    EXPECT_NE(std::string::npos, text.find(std::string(expected) + "\r\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("\r\n\r\n"));
    // An ended worker is joined by the next start, which then runs.
    settings.iComPort = kCom;
    // The failed start must leave nothing behind that blocks this one. TearDown stops the worker
    // it starts.
    EXPECT_EQ(0, RESULTSOUTPUT_Initialise(&settings));
}

} // namespace
