// The main window's status and result display on a real panel: LEDs and
// texts per result, cycle blocks, system test results, tests shown from the
// survey, start checks, status line per state, dimming, title.
#include <gtest/gtest.h>

#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "MainWindowTestSupport.h"
#include "operation/AScanGraphs.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/MainWindow.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowUI.h"
#include "operation/dialogs/TestSetupPanel.h"
#include "platform/ui/UISimulate.h"
#include "surveys/Surveys.h"

#include <QTimer>

namespace {

using mwtest::MainPanelFixture;

// Builds a zeroed cycle, so a field not set here reads as 0. The number counts from 0, and
// positions and sizes are in millimetres even when a test adds the inch bit. The trace is a ramp
// from 0 to 255 that starts over every 256 samples.
FMDCycleResult makeCycle(int number, uint32_t status, int floodedMm = 0, int memberMm = 1000, int gain = 30)
{
    FMDCycleResult c;
    memset(&c, 0, sizeof c);
    c.iSize = 681;
    c.iCycleNumber = (int16_t)number;
    c.uiCycleStatus = status;
    c.iFloodedPosition = floodedMm;
    c.iMemberSize = memberMm;
    c.iGain = (int16_t)gain;
    for (int i = 0; i < FMD_ASCAN_SAMPLES; i++)
        c.aucAScan[i] = (uint8_t)(i % 256);
    return c;
}

// The date fields follow struct tm: month 2 is March and year 124 is 2024, so the stamp prints as
// "05-Mar-24 14:07". The cycles stay zeroed until a test fills a slot.
FMDTestRecord makeTest(int result, uint32_t flags)
{
    FMDTestRecord t;
    memset(&t, 0, sizeof t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    t.iVersion = FMD_TEST_RECORD_VERSION;
    t.iResult = result;
    t.uiFlags = flags;
    t.sLocalTime.iMDay = 5;
    t.sLocalTime.iMon = 2;
    t.sLocalTime.iYear = 124;
    t.sLocalTime.iHour = 14;
    t.sLocalTime.iMin = 7;
    return t;
}

// Short names for the status bits, which the cases combine with a bitwise or. As constants they
// can be used in the braced tables without a narrowing error.
const int EVAL = CYCLE_STATUS__EVALUATED;
const int FLOOD = CYCLE_STATUS__FLOODED;
const int FINAL = CYCLE_STATUS__FINAL;
const int DECIDE = CYCLE_STATUS__DECIDING;

class MainWindowDisplay : public MainPanelFixture {};

// Result LED and result text after a cycle, by the test's result.
TEST_F(MainWindowDisplay, ResultLedAndTextFollowTheTestResult)
{
    struct Case {
        int result;
        int ledOn;
        int colour;           // checked when on
        const char *text;     // null: text box left as it was
    };
    // Without the complete flag a dry result still reads "Testing" with the LED off. Values
    // outside the known results switch the LED off and leave the text box alone.
    const Case cases[] = {
        {FMD_RESULT__NOT_RUN, 0, 0, nullptr},
        {FMD_RESULT__TESTING, 0, 0, nullptr},
        {FMD_RESULT__DRY, 0, 0, "Testing"},
        {FMD_RESULT__FLOODED, 1, 0xFF0000, "Flooded\n640 mm"},
        {FMD_RESULT__PARTIALLY_FLOODED, 1, 0xFF0000, "Partially\nFlooded\n640 mm"},
        {FMD_RESULT__FLOODED_OVERRIDDEN, 1, 0xFF6600, "Flooded\nOverridden"},
        {FMD_RESULT__ABORTED, 1, 0xFF0000, "Aborted"},
        {FMD_RESULT__OBSTRUCTED, 0, 0, nullptr},
        {99, 0, 0, nullptr},
        {-3, 0, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        // The box and the LED start in a state that the call has to change or leave, so "not
        // written" can be told from "written with the same value".
        mwtest::replaceText(MAINPANEL_TEXTBOX_RESULT, "before");
        mwtest::setLed(MAINPANEL_LED_RESULT, 1);
        FMDTestRecord t = makeTest(c.result, 0);
        t.asCycles[0] = makeCycle(0, EVAL | FLOOD, 640);
        ASSERT_EQ(0, MAINPANEL_DisplayFMDTestCycleResults(&t, 0));
        EXPECT_EQ(c.ledOn, mwtest::ledOn(MAINPANEL_LED_RESULT));
        // The on colour means nothing for an LED that is off, so it is compared in the lit cases
        // alone.
        if (c.ledOn) {
            EXPECT_EQ(c.colour, mwtest::ledOnColour(MAINPANEL_LED_RESULT));
        }
        EXPECT_EQ(c.text ? c.text : "before", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    }
}

TEST_F(MainWindowDisplay, CycleBlocksNameWhatEachCycleFound)
{
    struct Case {
        uint32_t status;
        int flooded;
        const char *block;
    };
    // The rows fix the order of the checks. Lost contact is reported ahead of noise, and a flooded
    // bit without the evaluated bit counts as a failed cycle, so its 500 mm is not shown. The gain
    // appears for evaluated cycles only.
    const Case cases[] = {
        {EVAL | FLOOD, 912, "Cycle 2 Gain Mid 41 dB\n> FLOODED @ 912 mm\n\n"},
        {EVAL, 0, "Cycle 2 Gain Mid 41 dB\n"},
        {CYCLE_STATUS__LOST_CONTACT | CYCLE_STATUS__NOISY, 0, "Cycle 2\n> PROBE LOST CONTACT\n\n"},
        {CYCLE_STATUS__NOISY, 0, "Cycle 2\n> SIGNAL NOISY\n\n"},
        {0, 0, "Cycle 2\n> TEST FAILED\n\n"},
        {FLOOD, 500, "Cycle 2\n> TEST FAILED\n\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        FMDTestRecord t = makeTest(FMD_RESULT__TESTING, 0);
        // Slot 1 is filled while slot 0 stays zeroed. The heading counts from 1, so it reads
        // "Cycle 2", and no block for the first slot may appear.
        t.asCycles[1] = makeCycle(1, c.status, c.flooded, 1000, 41);
        ASSERT_EQ(0, MAINPANEL_DisplayFMDTestCycleResults(&t, 1));
        EXPECT_EQ(c.block, mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    }
}

TEST_F(MainWindowDisplay, NullTestAndCycleIndexOutsideTheSlotsChangeNothing)
{
    mwtest::replaceText(MAINPANEL_TEXTBOX_CYCLES, "kept");
    EXPECT_EQ(FMD_ERR__NULL_POINTER, MAINPANEL_DisplayFMDTestCycleResults(nullptr, 0));
    FMDTestRecord t = makeTest(FMD_RESULT__FLOODED, FMD_TEST_FLAG__COMPLETE);
    // The record has three cycle slots, 0 to 2, so 3 is the first index past the end. The larger
    // values and -1 must be refused in the same way.
    for (int index : {3, 4, 200, -1}) {
        EXPECT_EQ(FMD_ERR__DATA, MAINPANEL_DisplayFMDTestCycleResults(&t, index));
    }
    EXPECT_EQ("kept", mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    EXPECT_EQ(FMD_ERR__NULL_POINTER, MAINPANEL_DisplaySystemTestResults(nullptr));
    EXPECT_EQ(FMD_ERR__NULL_POINTER, MAINPANEL_DisplayLoggedFMDTestResults(nullptr));
}

// A gain mode or member type from a record outside its table shows no name.
TEST_F(MainWindowDisplay, OutOfRangeNamesFromARecordAreBounded)
{
    FMDTestRecord t = makeTest(FMD_RESULT__TESTING, 0);
    // The heading number comes from the slot index, 0 here, giving "Cycle 1". The gain name
    // follows the cycle's own number, and 7 has no name, which leaves two spaces before "20 dB".
    t.asCycles[0] = makeCycle(7, EVAL, 0, 1000, 20);
    ASSERT_EQ(0, MAINPANEL_DisplayFMDTestCycleResults(&t, 0));
    EXPECT_EQ("Cycle 1  20 dB\n", mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
}

// Cycle 0 dry, then cycle 1 flooded, both deciding, through the real test record.
TEST_F(MainWindowDisplay, FloodedSecondCycleShowsOnlyItsTraceAndMarker)
{
    // The member and units are set before the axis range is updated, so the graph is worked out
    // for this member and the marker position can be read directly in millimetres.
    gAppSettings.iMemberDiameter = 1000;
    gAppSettings.iMemberType = MEMBER_TYPE__VERTICAL;
    gAppSettings.iDisplayUnits = UNITS__MM;
    ASCANGRAPH_UpdateXAxisRange();
    // The test is created and started before results are added. FMDTEST_AddResults then sets the
    // overall result in the shared record, which the display reads back through FMDTEST_Get, so
    // this test never writes iResult itself.
    FMDTEST_CreateNewTest();
    FMDTEST_TestStarted();
    FMDCycleResult c0 = makeCycle(0, EVAL, 0, 1000, 25);
    ASSERT_EQ(0, FMDTEST_AddResults(&c0));
    MAINPANEL_DisplayFMDTestCycleResults(FMDTEST_Get(), 0);
    EXPECT_EQ("Testing", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    FMDCycleResult c1 = makeCycle(1, EVAL | FLOOD, 900, 1000, 35);
    ASSERT_EQ(0, FMDTEST_AddResults(&c1));
    MAINPANEL_DisplayFMDTestCycleResults(FMDTEST_Get(), 1);

    // Showing the flooded cycle also switches off the toggle of the earlier one, so the trace on
    // view matches the marker and the result text.
    EXPECT_EQ(0, mwtest::toggleValue(0));
    EXPECT_EQ(1, mwtest::toggleValue(1));
    EXPECT_FALSE(mwtest::slotTraceVisible(0));
    EXPECT_TRUE(mwtest::slotTraceVisible(1));
    mwtest::Marker red = mwtest::marker(ASCANGRAPH_MARKER_FLOODED);
    ASSERT_TRUE(red.found);
    EXPECT_DOUBLE_EQ(900.0, red.x);
    EXPECT_EQ("Flooded\n900 mm", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    // Blocks are appended in cycle order, so the first cycle's line stays. Neither cycle has the
    // final bit, so no "Tested" line follows.
    EXPECT_EQ("Cycle 1 Gain Normal 25 dB\nCycle 2 Gain Mid 35 dB\n> FLOODED @ 900 mm\n\n",
              mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    EXPECT_TRUE(mwtest::ledOn(MAINPANEL_LED_RESULT));
    EXPECT_EQ(0xFF0000, mwtest::ledOnColour(MAINPANEL_LED_RESULT));
}

TEST_F(MainWindowDisplay, DryTestReadsTestingUntilItsFinalCycle)
{
    gAppSettings.iMemberDiameter = 600;
    gAppSettings.iMemberType = MEMBER_TYPE__VERTICAL;
    FMDTEST_CreateNewTest();
    FMDTEST_TestStarted();
    FMDTestRecord *t = FMDTEST_Get();
    // The date is overwritten after the test has started, which makes the expected stamp
    // independent of the clock. Month 0 is January and year 125 is 2025.
    t->sLocalTime.iMDay = 9;
    t->sLocalTime.iMon = 0;
    t->sLocalTime.iYear = 125;
    t->sLocalTime.iHour = 8;
    t->sLocalTime.iMin = 5;
    // Only the last cycle carries the final bit. The first two therefore leave the test undecided
    // although they are dry as well.
    const uint32_t statuses[3] = {(uint32_t)EVAL, (uint32_t)EVAL, (uint32_t)(EVAL | FINAL)};
    for (int i = 0; i < 3; i++) {
        // Gains of 20, 21 and 22 dB make the blocks distinguishable, and cycle numbers 0, 1 and 2
        // select the names Normal, Mid and High.
        FMDCycleResult c = makeCycle(i, statuses[i], 0, 600, 20 + i);
        ASSERT_EQ(0, FMDTEST_AddResults(&c));
        MAINPANEL_DisplayFMDTestCycleResults(FMDTEST_Get(), i);
        if (i < 2) {
            EXPECT_EQ("Testing", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
            EXPECT_FALSE(mwtest::ledOn(MAINPANEL_LED_RESULT));
        }
    }
    EXPECT_EQ("Dry", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    EXPECT_TRUE(mwtest::ledOn(MAINPANEL_LED_RESULT));
    EXPECT_EQ(0x00FF00, mwtest::ledOnColour(MAINPANEL_LED_RESULT));
    // The closing verdict and date come after the third block, so the blocks written by the
    // earlier calls must still be in the box.
    EXPECT_EQ("Cycle 1 Gain Normal 20 dB\nCycle 2 Gain Mid 21 dB\nCycle 3 Gain High 22 dB\n"
              "\nNOT FLOODED\n\nTested 09-Jan-25 08:05",
              mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    // The details box belongs to logged tests being viewed; this one is live, so it stays hidden.
    EXPECT_FALSE(mwtest::visible(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
    // Only the deciding trace of the last cycle is on show.
    EXPECT_TRUE(mwtest::slotTraceVisible(2));
    EXPECT_FALSE(mwtest::slotTraceVisible(1));
    EXPECT_FALSE(mwtest::slotTraceVisible(0));
}

TEST_F(MainWindowDisplay, InchCycleShowsWholeInchesAndLoggedDetailsOneDecimal)
{
    // The viewing flag is what brings up the member details box, and the inch flag sets the unit
    // of the size shown in it.
    FMDTestRecord t = makeTest(FMD_RESULT__FLOODED,
                               FMD_TEST_FLAG__COMPLETE | FMD_TEST_FLAG__INCH | FMD_TEST_FLAG__VIEWING_LOGGED);
    // Sizes are stored in millimetres whatever the display unit. 325 / 25.4 is 12.795, shown as
    // 12.8 in.
    t.uiMemberSize = 325;
    t.iMemberType = MEMBER_TYPE__HORIZONTAL;
    t.iClockPosition = 3;
    t.iSurfaceCondition = SURFACE_CONDITION__LIGHT;
    // Each preparation adds its letter, so these two bits read "HG".
    t.uiSurfacePreparation = SURFACE_PREP__HAMMERING | SURFACE_PREP__GRINDING;
    t.dWallThickness = 12.5;
    strcpy(t.acID, "N12-A");
    strcpy(t.acPosition, "1.5 m");
    strcpy(t.acNotes, "near weld");
    // The cycle has its own inch bit besides the one on the test. 300 / 25.4 is 11.81, which the
    // result and cycle texts round to 12 inch, and the final bit adds the "Tested" line.
    t.asCycles[0] = makeCycle(0, CYCLE_STATUS__INCH | EVAL | FLOOD | FINAL | DECIDE, 300, 325, 30);
    ASSERT_EQ(0, MAINPANEL_DisplayFMDTestCycleResults(&t, 0));
    EXPECT_EQ("Flooded\n12 inch", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    EXPECT_EQ("Cycle 1 Gain Normal 30 dB\n> FLOODED @ 12 inch\n\nTested 05-Mar-24 14:07",
              mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    EXPECT_TRUE(mwtest::visible(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
    EXPECT_EQ("Member ID = N12-A,  Type = Horizontal,  Size = 12.8 in,  WT = 12.50\n"
              "Position along Member = 1.5 m,  Clock Position = 3\n"
              "Surface Condition = Light Surface Corrosion,  Surface Preparation = HG\n"
              "Notes = near weld\n",
              mwtest::text(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
}

TEST_F(MainWindowDisplay, MemberDetailsOfAnOverriddenVerticalTest)
{
    // The wall thickness, surface condition and preparation stay 0 here. The thickness is then
    // left out of the details, the condition shows as a dash and the preparation as "Non".
    FMDTestRecord t = makeTest(FMD_RESULT__FLOODED_OVERRIDDEN, FMD_TEST_FLAG__COMPLETE | FMD_TEST_FLAG__VIEWING_LOGGED);
    t.uiMemberSize = 762;
    t.iMemberType = MEMBER_TYPE__VERTICAL;
    // A clock position is stored but must not be printed, since the details give it for the
    // horizontal member and not for this vertical one.
    t.iClockPosition = 6;
    t.uiSystemTestTime = 0;
    strcpy(t.acOverrideReason, "visual check");
    // Unterminated fixed fields (as a damaged file could hold) are cut at their width.
    memset(t.acID, 'X', sizeof t.acID);
    t.asCycles[0] = makeCycle(0, EVAL | FINAL | DECIDE, 0, 762, 30);
    ASSERT_EQ(0, MAINPANEL_DisplayFMDTestCycleResults(&t, 0));
    // The ID field is 64 characters wide, so the reader must stop there and not run on into the
    // next field.
    std::string expectedId(64, 'X');
    // The override reason gets a line of its own after the notes, although the cycle itself was
    // evaluated as not flooded.
    EXPECT_EQ("Member ID = " + expectedId + ",  Type = Vertical,  Size = 762 mm\n"
              "Position along Member = \n"
              "Surface Condition = -,  Surface Preparation = Non\n"
              "Notes = \nOverridden as Flooded, Reason = visual check\n",
              mwtest::text(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
    EXPECT_EQ(0xFF6600, mwtest::ledOnColour(MAINPANEL_LED_RESULT));
}

// Builds a system test record with fixed readings, so one expected text block serves several
// cases. The result and reason are passed as plain ints, which lets the tests use values outside
// the known ones.
SystemTestRecord makeSystemTest(int result, int reason)
{
    SystemTestRecord r;
    memset(&r, 0, sizeof r);
    r.iSize = SYSTEM_TEST_RECORD_SIZE;
    r.iVersion = SYSTEM_TEST_RECORD_VERSION;
    r.iResult = result;
    r.iFailureReason = reason;
    struct tm when;
    memset(&when, 0, sizeof when);
    when.tm_year = 124;
    when.tm_mon = 6;
    when.tm_mday = 21;
    when.tm_hour = 9;
    when.tm_min = 30;
    // As the record stores seconds, the local time has to survive the trip through mktime. The
    // negative value leaves daylight saving in July to the library, so 09:30 is shown again.
    when.tm_isdst = -1;
    r.uiTestTime = (uint32_t)mktime(&when);
    r.iSerialNumber = 42;
    r.iGain = 24;
    r.iPotDiameter = 325;
    r.iSignal = 78;
    r.iNoise = 4;
    // Shown in microseconds after division by 1000: 12345 gives 12.345, which prints as 12.35 with
    // two decimals.
    r.iRingdown = 12345;
    r.iAScanRange = 400;
    // This ramp falls from 255 to 0, the reverse of the one in makeCycle.
    for (int i = 0; i < SYSTEM_TEST_ASCAN_SAMPLES; i++)
        r.aucAScan[i] = (uint8_t)(255 - i % 256);
    return r;
}

TEST_F(MainWindowDisplay, SystemTestResultsByResultAndReason)
{
    // The full list of readings, expected after a pass and after a noise failure. The other
    // failures in the table show the date alone.
    const std::string block = "Tested 21-Jul-24 09:30\nSerial No. 00042\nGain 24 dB\nPot Dia. 325 mm\n"
                              "Signal 78 %\nNoise 4 %\nRingdown 12.35 us\n";
    struct Case {
        int result, reason;
        int ledOn, colour;
        const char *resultText;
        std::string cycleText;
        bool trace;
    };
    // The trace is drawn for a pass, for noise and for no signal, but not for lost contact or a
    // timeout. The unknown reason 55 is worded as a timeout, and the unknown result 7 counts as a
    // failure.
    const Case cases[] = {
        {SYSTEMTEST_RESULT__PASSED, 0, 1, 0x00FF00, "System Test\nPassed", block, true},
        {SYSTEMTEST_RESULT__NOT_RUN, 0, 0, 0, "", "", false},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NOISE, 1, 0xFF0000, "System Test\nFailed",
         "> System Test\nFAILED (Too Noisy)\n\n" + block, true},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__NO_SIGNAL, 1, 0xFF0000, "System Test\nFailed",
         "> System Test\nFAILED (No Signal)\n\nTested 21-Jul-24 09:30", true},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__LOST_CONTACT, 1, 0xFF0000, "System Test\nFailed",
         "> System Test\nFAILED (Lost Contact)\n\nTested 21-Jul-24 09:30", false},
        {SYSTEMTEST_RESULT__FAILED, SYSTEMTEST_FAIL__TIMEOUT, 1, 0xFF0000, "System Test\nFailed",
         "> System Test\nFAILED (Timeout)\n\nTested 21-Jul-24 09:30", false},
        {SYSTEMTEST_RESULT__FAILED, 55, 1, 0xFF0000, "System Test\nFailed",
         "> System Test\nFAILED (Timeout)\n\nTested 21-Jul-24 09:30", false},
        {7, SYSTEMTEST_FAIL__RINGDOWN, 1, 0xFF0000, "System Test\nFailed",
         "> System Test\nFAILED (Timeout)\n\nTested 21-Jul-24 09:30", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cycleText);
        // Each case starts from a cleared panel, so a trace or text left by the case before cannot
        // satisfy the checks.
        MAINPANEL_ClearAllTestResultsAndAScanControls();
        SystemTestRecord r = makeSystemTest(c.result, c.reason);
        ASSERT_EQ(0, MAINPANEL_DisplaySystemTestResults(&r));
        EXPECT_EQ(c.ledOn, mwtest::ledOn(MAINPANEL_LED_RESULT));
        if (c.ledOn) {
            EXPECT_EQ(c.colour, mwtest::ledOnColour(MAINPANEL_LED_RESULT));
        }
        EXPECT_EQ(c.resultText, mwtest::text(MAINPANEL_TEXTBOX_RESULT));
        EXPECT_EQ(c.cycleText, mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
        EXPECT_EQ(c.trace, mwtest::slotTraceVisible(0));
        if (c.trace) {
            // The system test uses the first trace slot with its own label, and the axis ends at
            // the range stored in the record, 400, not at one derived from the member.
            EXPECT_EQ("ST.1", mwtest::toggleLabel(0));
            EXPECT_DOUBLE_EQ(400.0, mwtest::xAxisMax());
        }
    }
}

TEST_F(MainWindowDisplay, SurveyTestViewedInTheWindow)
{
    // The settings start with a different size and unit, so the checks below can see that viewing
    // the logged test replaces them with its own.
    gAppSettings.iMemberDiameter = 200;
    gAppSettings.iDisplayUnits = UNITS__MM;
    // The diameter marker is drawn only when the member details are confirmed, so the flag has to
    // be set before the test is shown.
    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    FMDTestRecord t = makeTest(FMD_RESULT__FLOODED,
                               FMD_TEST_FLAG__COMPLETE | FMD_TEST_FLAG__LOGGED | FMD_TEST_FLAG__VIEWING_LOGGED |
                                   FMD_TEST_FLAG__INCH);
    t.uiMemberSize = 1016;
    t.iCyclesReceived = 2;
    t.asCycles[0] = makeCycle(0, CYCLE_STATUS__INCH | EVAL | DECIDE, 0, 1016, 20);
    t.asCycles[1] = makeCycle(1, CYCLE_STATUS__INCH | EVAL | FLOOD | FINAL | DECIDE, 508, 1016, 30);
    ASSERT_EQ(0, MAINPANEL_DisplayLoggedFMDTestResults(&t));

    EXPECT_EQ(1016, gAppSettings.iMemberDiameter);
    EXPECT_EQ(UNITS__INCH, gAppSettings.iDisplayUnits);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__SHOWING_LOGGED_TEST);
    // Both stored traces get the same colour, including the one that is not visible, because the
    // user can switch it on later.
    EXPECT_EQ(0x00FFFF, mwtest::slotTraceColour(0));
    EXPECT_EQ(0x00FFFF, mwtest::slotTraceColour(1));
    EXPECT_TRUE(mwtest::slotTraceVisible(1));
    EXPECT_FALSE(mwtest::slotTraceVisible(0));
    EXPECT_TRUE(mwtest::visible(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
    // The axis runs to 1.3 times the member size, converted to inches: 1016 / 25.4 is 40, so it
    // ends at 52. The tolerance covers float rounding.
    EXPECT_NEAR(1016 * 1.3f / 25.4f, mwtest::xAxisMax(), 1e-3);
    mwtest::Marker blue = mwtest::marker(ASCANGRAPH_MARKER_DIAMETER);
    ASSERT_TRUE(blue.found);
    EXPECT_NEAR(40.0, blue.x, 1e-4);
    mwtest::Marker red = mwtest::marker(ASCANGRAPH_MARKER_FLOODED);
    ASSERT_TRUE(red.found);
    // The flooded position is converted like the diameter: 508 / 25.4 is 20 inches, halfway across
    // the member.
    EXPECT_NEAR(20.0, red.x, 1e-4);
    // A stored cycle count beyond the three slots reads only the slots.
    t.iCyclesReceived = 1000;
    EXPECT_EQ(0, MAINPANEL_DisplayLoggedFMDTestResults(&t));
}

TEST_F(MainWindowDisplay, OverrideTurnsTheShownResultOrange)
{
    // No record is passed in. The call changes the panel directly and dims the override button
    // along with it.
    MAINPANEL_ChangeTestResultToFloodedOverridden();
    EXPECT_TRUE(mwtest::ledOn(MAINPANEL_LED_RESULT));
    EXPECT_EQ(0xFF6600, mwtest::ledOnColour(MAINPANEL_LED_RESULT));
    EXPECT_EQ("Flooded\nOverridden", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    EXPECT_TRUE(mwtest::dimmed(MAINPANEL_BUTTON_OVERRIDE));
}

TEST_F(MainWindowDisplay, SystemTestStartedAndClearing)
{
    // The LED is lit first so that the check below proves the start of a system test switches it
    // off.
    mwtest::setLed(MAINPANEL_LED_RESULT, 1);
    MAINPANEL_UpdateSystemTestStarted();
    EXPECT_FALSE(mwtest::ledOn(MAINPANEL_LED_RESULT));
    EXPECT_EQ("System Test\nIn Progress", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    EXPECT_EQ("Testing", mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    EXPECT_EQ("System Test Started..", mwtest::text(MAINPANEL_STRING_SYSTEM_STATUS));

    // The details box is shown and filled first, which gives the clearing call something to undo;
    // it must both empty the box and hide it.
    mwtest::setVisible(MAINPANEL_TEXTBOX_MEMBER_DETAILS, 1);
    mwtest::replaceText(MAINPANEL_TEXTBOX_MEMBER_DETAILS, "details");
    MAINPANEL_ClearAllTestResultsAndAScanControls();
    EXPECT_EQ("", mwtest::text(MAINPANEL_TEXTBOX_RESULT));
    EXPECT_EQ("", mwtest::text(MAINPANEL_TEXTBOX_CYCLES));
    EXPECT_EQ("", mwtest::text(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
    EXPECT_FALSE(mwtest::visible(MAINPANEL_TEXTBOX_MEMBER_DETAILS));
    EXPECT_TRUE(mwtest::dimmed(MAINPANEL_BUTTON_LOG_TEST));
    EXPECT_TRUE(mwtest::dimmed(MAINPANEL_BUTTON_OVERRIDE));
}

TEST_F(MainWindowDisplay, CommsIndicatorPerStatus)
{
    struct Case {
        int status, on, colour;
        const char *line;
    };
    // The status values 0 and 5 match none of the named ones and fall back to the error line and
    // the red LED.
    const Case cases[] = {
        {COMMS_STATUS__PORT_OPENED, 1, 0x008000, "COM Port Opened - Waiting Data"},
        {COMMS_STATUS__CONNECTED, 1, 0x00FF00, "Connected to Subsea Instrument"},
        {COMMS_STATUS__NO_DATA, 1, 0x808080, "No data from Subsea Instrument!"},
        {COMMS_STATUS__DISCONNECTED, 0, 0x000000, "Disconnected from Subsea Instrument"},
        {COMMS_STATUS__ERROR, 1, 0xFF0000, "Serial Comms Error with Subsea Instrument!"},
        {0, 1, 0xFF0000, "Serial Comms Error with Subsea Instrument!"},
        {5, 1, 0xFF0000, "Serial Comms Error with Subsea Instrument!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Nothing is reset between cases, so each call must set the LED state, its colour and the
        // text completely by itself. The colour is checked even for the disconnected case, where
        // the LED is off.
        MAINPANEL_SetComsActivityLEDAndStatusMessage(c.status);
        EXPECT_EQ(c.on, mwtest::ledOn(MAINPANEL_LED_COMMS));
        EXPECT_EQ(c.colour, mwtest::ledOnColour(MAINPANEL_LED_COMMS));
        EXPECT_EQ(c.line, mwtest::text(MAINPANEL_STRING_COMMS_STATUS));
    }
}

TEST_F(MainWindowDisplay, FileTransferProgressShowsAndHides)
{
    MAINPANEL_FileTransferProgress_Update(1, 40, 13);
    EXPECT_TRUE(mwtest::visible(MAINPANEL_PROGRESS_FILE_TRANSFER));
    EXPECT_EQ(40, mwtest::maxValue(MAINPANEL_PROGRESS_FILE_TRANSFER));
    EXPECT_EQ(13, mwtest::intValue(MAINPANEL_PROGRESS_FILE_TRANSFER));
    // Hiding the bar also returns its value to 0, although 13 is passed again. The next transfer
    // then does not start from an old position.
    MAINPANEL_FileTransferProgress_Update(0, 40, 13);
    EXPECT_FALSE(mwtest::visible(MAINPANEL_PROGRESS_FILE_TRANSFER));
    EXPECT_EQ(0, mwtest::intValue(MAINPANEL_PROGRESS_FILE_TRANSFER));
}

} // namespace

namespace {

class MainWindowStatus : public MainPanelFixture {
protected:
    // The popup responder goes first, because it may still point to a PopupLog on the stack of a
    // test that a failed ASSERT ended early. The survey is closed before the base class takes the
    // panel down.
    void TearDown() override
    {
        UI_SetPopupResponder(nullptr, nullptr);
        SURVEY_Destroy();
        MainPanelFixture::TearDown();
    }
    // Clears every flag byte before setting the requested ones, so no flag survives from an
    // earlier case. The STATUS_FLAG values are bit positions in byte 0, hence the shifts; "not
    // calibrated" is the lowest bit of byte 1.
    void setStatusFlags(bool probe, bool contact, bool notCalibrated, bool busy = false)
    {
        uint8_t *f = gAppStatus.sStatus.aucStatusFlags;
        memset(f, 0, STATUS_FLAGS_BYTES);
        f[0] = (uint8_t)((probe ? 1u << STATUS_FLAG__PROBE_CONNECTED : 0u) |
                         (contact ? 1u << STATUS_FLAG__PROBE_CONTACT : 0u) | (busy ? 1u << STATUS_FLAG__BUSY : 0u));
        f[1] = notCalibrated ? 1 : 0;
    }
    // The end-of-package mark is set on the open survey after its creation. An ASSERT that fails
    // in this helper leaves the helper only, and the calling test carries on.
    void openSurvey(int type, int endOfWorkPackage)
    {
        SurveyRecord header;
        memset(&header, 0, sizeof header);
        header.iSurveyType = type;
        ASSERT_EQ(0, SURVEYS_Create(&header));
        SURVEY_Get()->iEndOfWorkPackage = endOfWorkPackage;
    }
};

TEST_F(MainWindowStatus, IndicatorLedsFollowTheLinkAndTheStatusFlags)
{
    struct Case {
        bool verified, probe, contact, notCalibrated, systemTestValid;
        int probeLed, probeColour, contactLed, systemTestLed;
    };
    // The probe LED is lit by the connection and coloured by the calibration: green when
    // calibrated, red when not. The contact LED follows its own flag, even with no probe
    // connected.
    const Case cases[] = {
        {true, true, true, false, true, 1, 0x00FF00, 1, 1},
        {true, true, false, true, false, 1, 0xFF0000, 0, 0},
        {true, false, true, false, true, 0, 0, 1, 1},
        // Before the link is verified every LED but the comms LED is off.
        {false, true, true, false, true, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.verified << c.probe << c.contact << c.notCalibrated);
        gAppStatus.uiFlags = c.verified ? APP_FLAG__LINK_VERIFIED : 0;
        setStatusFlags(c.probe, c.contact, c.notCalibrated);
        // Demo mode makes the system test count as valid even though its results are cleared. The
        // mode must be set before the status update, and that update must run before the panel is
        // refreshed.
        giDemoModeSystem = c.systemTestValid ? 1 : 0;
        SYSTEMTEST_ClearSystemTestResults();
        SYSTEMTEST_UpdateSystemTestStatus(1);
        MAINPANEL_UpdateFromStatus();
        EXPECT_EQ(c.probeLed, mwtest::ledOn(MAINPANEL_LED_PROBE));
        if (c.probeLed) {
            EXPECT_EQ(c.probeColour, mwtest::ledOnColour(MAINPANEL_LED_PROBE));
        }
        EXPECT_EQ(c.contactLed, mwtest::ledOn(MAINPANEL_LED_CONTACT));
        EXPECT_EQ(c.systemTestLed, mwtest::ledOn(MAINPANEL_LED_SYSTEMTEST));
        // The off colour is checked in every case, so an LED that is off always looks black
        // whatever its on colour was.
        for (int led : {MAINPANEL_LED_PROBE, MAINPANEL_LED_CONTACT, MAINPANEL_LED_SYSTEMTEST})
            EXPECT_EQ(0x000000, mwtest::intAttr(led, UI_ATTR_OFF_COLOR));
    }
    giDemoModeSystem = 0;
}

TEST_F(MainWindowStatus, LogAndOverrideFollowTheCurrentTest)
{
    struct Case {
        int result;
        uint32_t flags;
        int surveyType, endOfWorkPackage;
        bool logEnabled, overrideEnabled;
    };
    const uint32_t complete = FMD_TEST_FLAG__COMPLETE;
    // Logging needs a complete test that is not yet logged, and overriding also needs a dry result
    // that is not being viewed from the log. With survey type 1 the end of the work package stops
    // logging but not overriding; type 2 ignores it.
    const Case cases[] = {
        {FMD_RESULT__FLOODED, complete, 0, 0, true, false},
        {FMD_RESULT__DRY, complete, 0, 0, true, true},
        {FMD_RESULT__DRY, complete | FMD_TEST_FLAG__LOGGED, 0, 0, false, false},
        {FMD_RESULT__DRY, 0, 0, 0, false, false},
        {FMD_RESULT__DRY, complete | FMD_TEST_FLAG__VIEWING_LOGGED, 0, 0, true, false},
        {FMD_RESULT__DRY, complete, 1, 1, false, true},
        {FMD_RESULT__DRY, complete, 1, 0, true, true},
        {FMD_RESULT__DRY, complete, 2, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.result << " " << c.flags << " " << c.surveyType);
        openSurvey(c.surveyType, c.endOfWorkPackage);
        // The shared current test is edited in place, since the button states are worked out from
        // that record and the open survey.
        FMDTEST_Get()->iResult = c.result;
        FMDTEST_Get()->uiFlags = c.flags;
        MAINPANEL_UpdateFromStatus();
        EXPECT_EQ(!c.logEnabled, mwtest::dimmed(MAINPANEL_BUTTON_LOG_TEST));
        EXPECT_EQ(!c.overrideEnabled, mwtest::dimmed(MAINPANEL_BUTTON_OVERRIDE));
    }
}

TEST_F(MainWindowStatus, WaitingForAConnectionDimsTheIndicatorsAndStart)
{
    APPLOGIC_Initialise();
    // One idle update moves the freshly initialised state machine to waiting for a connection. The
    // ASSERT confirms it, as the dimming below depends on that state.
    APPLOGIC_EventUpdate(APPLOGIC_EVENT__IDLE_UPDATE, nullptr);
    ASSERT_EQ(FMD_SYSTEM_STATE__WAITING_CONNECTION, APPLOGIC_GetSystemState());
    MAINPANEL_UpdateFromStatus();
    for (int led : {MAINPANEL_LED_PROBE, MAINPANEL_LED_CONTACT, MAINPANEL_LED_SYSTEMTEST})
        EXPECT_TRUE(mwtest::dimmed(led)) << led;
    // The comms LED reports on the link itself, so it must stay readable while there is no
    // connection.
    EXPECT_FALSE(mwtest::dimmed(MAINPANEL_LED_COMMS));
    EXPECT_TRUE(mwtest::dimmed(MAINPANEL_BUTTON_START_FMDTEST));
    for (int c : {MAINPANEL_GRAPH_ASCAN, MAINPANEL_TEXTBOX_RESULT, MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_LED_RESULT})
        EXPECT_TRUE(mwtest::dimmed(c)) << c;
    EXPECT_EQ("Not Connected to Subsea Instrument", mwtest::text(MAINPANEL_STRING_SYSTEM_STATUS));

    // The application state stays the same; only the flag is added. It must be enough to make the
    // result area readable again without a connection.
    gAppStatus.uiFlags |= APP_FLAG__SHOWING_LOGGED_TEST;
    MAINPANEL_UpdateFromStatus();
    for (int c : {MAINPANEL_GRAPH_ASCAN, MAINPANEL_TEXTBOX_RESULT, MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_LED_RESULT})
        EXPECT_FALSE(mwtest::dimmed(c)) << c;
}

TEST_F(MainWindowStatus, MemberSettingsLine)
{
    struct Case {
        int diameter, units, type;
        bool confirmed;
        const char *line;
    };
    // The number is padded to three places: 200 mm is 7.87 inches and prints as "  8 in", while
    // 1016 simply takes four. A question mark stays until the member is confirmed, and type 9 has
    // no name to print.
    const Case cases[] = {
        {200, UNITS__MM, MEMBER_TYPE__VERTICAL, false, "200 mm Vertical ?"},
        {200, UNITS__INCH, MEMBER_TYPE__VERTICAL, false, "  8 in Vertical ?"},
        {1016, UNITS__MM, MEMBER_TYPE__HORIZONTAL, true, "1016 mm Horizontal"},
        {50, UNITS__MM, 9, true, " 50 mm "},
    };
    for (const Case &c : cases) {
        gAppSettings.iMemberDiameter = c.diameter;
        gAppSettings.iDisplayUnits = c.units;
        gAppSettings.iMemberType = c.type;
        gAppStatus.uiFlags = c.confirmed ? APP_FLAG__MEMBER_DETAILS_SET : 0;
        MAINPANEL_UpdateFMDTestSettings();
        EXPECT_EQ(c.line, mwtest::text(MAINPANEL_STRING_MEMBER_SETTINGS));
        // The diameter marker appears on the graph under the same condition that removes the
        // question mark.
        EXPECT_EQ(c.confirmed, mwtest::marker(ASCANGRAPH_MARKER_DIAMETER).found);
    }
}

TEST_F(MainWindowStatus, WorkPackageMemberComesFromTheTestAtTheCursor)
{
    openSurvey(SURVEY_TYPE__WORKPACKAGE_FIXED, 0);
    FMDTestRecord planned = makeTest(FMD_RESULT__NOT_RUN, 0);
    planned.uiMemberSize = 914;
    planned.iMemberType = MEMBER_TYPE__DIAGONAL;
    // A copy with another size is added ahead of the planned test, so taking the wrong entry would
    // show up as 300 mm.
    FMDTestRecord other = planned;
    other.uiMemberSize = 300;
    ASSERT_EQ(0, SURVEYS_AddTestToSurvey(&other));
    ASSERT_EQ(0, SURVEYS_AddTestToSurvey(&planned));
    // Positions count from 1, so 2 names the second test added, the one with 914 mm.
    SURVEYS_InsertCursor_SetPosition(2);
    MAINPANEL_UpdateFMDTestSettings();
    EXPECT_EQ(914, gAppSettings.iMemberDiameter);
    EXPECT_EQ(MEMBER_TYPE__DIAGONAL, gAppSettings.iMemberType);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
    EXPECT_EQ("914 mm Diagonal", mwtest::text(MAINPANEL_STRING_MEMBER_SETTINGS));

    // A cursor that names no test leaves the member as it is.
    gAppStatus.uiFlags = 0;
    // Position 0 stands before the first test. The flag was cleared just above, so it would show
    // if the member were taken over again.
    SURVEYS_InsertCursor_SetPosition(0);
    MAINPANEL_UpdateFMDTestSettings();
    EXPECT_EQ(914, gAppSettings.iMemberDiameter);
    EXPECT_FALSE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
}

struct PopupLog {
    std::vector<std::string> titles, texts;
};

// Stands in for the user: it notes the popup and answers 0 at once, so the test does not wait for
// a click. A null title or message is stored as an empty string, because std::string must not be
// built from a null pointer.
int recordPopup(const UIPopupRequest *request, char *, size_t, void *data)
{
    PopupLog *log = static_cast<PopupLog *>(data);
    log->titles.push_back(request->title ? request->title : "");
    log->texts.push_back(request->message ? request->message : "");
    return 0;
}

TEST_F(MainWindowStatus, StartChecksStopAtTheFirstRefusal)
{
    struct Case {
        bool busy, probe, contact;
        int entry; // apcTEXT_StartTestMessages entry shown; 0: none
    };
    // The rows set the order of the checks: busy, then probe, then contact. The busy row also has
    // no probe and no contact, yet only the busy message may appear.
    const Case cases[] = {
        {true, false, false, 2},
        {false, false, true, 3},
        {false, true, false, 4},
        {false, true, true, 0},
    };
    // A work package survey is used because a free one would first ask for the member and add
    // another popup to the log.
    openSurvey(SURVEY_TYPE__WORKPACKAGE_EXTENDABLE, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        PopupLog log;
        UI_SetPopupResponder(recordPopup, &log);
        setStatusFlags(c.probe, c.contact, false, c.busy);
        MAINPANEL_StartFMDTest();
        // Removed before the ASSERT below, which could leave the test while the responder still
        // points to the local log.
        UI_SetPopupResponder(nullptr, nullptr);
        if (c.entry == 0) {
            EXPECT_TRUE(log.texts.empty());
        } else {
            ASSERT_EQ(1u, log.texts.size());
            EXPECT_EQ("Test Member", log.titles[0]);
            EXPECT_EQ(apcTEXT_StartTestMessages[c.entry], log.texts[0]);
        }
    }
}

TEST_F(MainWindowStatus, FreeSurveyAsksForTheMemberFirst)
{
    openSurvey(SURVEY_TYPE__FREE, 0);
    // The unit is busy, so the second attempt stops at a known message once the member is
    // confirmed, and no test is started.
    setStatusFlags(false, false, false, true);
    PopupLog log;
    UI_SetPopupResponder(recordPopup, &log);
    // The operator cancels the test set-up: nothing further is said.
    QTimer::singleShot(50, []() {
        // The handle is positive only while the dialog is open, so nothing is clicked if it did
        // not come up.
        if (TestSetupPanel_GetPanelHandle() > 0)
            UI_SimulateClick(TestSetupPanel_GetPanelHandle(), TESTSETUPPANEL_BUTTON_CANCEL);
    });
    // This call does not return until the set-up dialog closes. The timer must be queued
    // beforehand, so that it fires inside the dialog's event loop and presses Cancel.
    MAINPANEL_StartFMDTest();
    ASSERT_EQ(1u, log.texts.size());
    EXPECT_EQ(apcTEXT_StartTestMessages[1], log.texts[0]);

    // Confirmed: the checks go on, to the busy unit.
    log.texts.clear();
    QTimer::singleShot(50, []() {
        if (TestSetupPanel_GetPanelHandle() > 0)
            UI_SimulateClick(TestSetupPanel_GetPanelHandle(), TESTSETUPPANEL_BUTTON_OK);
    });
    MAINPANEL_StartFMDTest();
    UI_SetPopupResponder(nullptr, nullptr);
    ASSERT_EQ(2u, log.texts.size());
    EXPECT_EQ(apcTEXT_StartTestMessages[1], log.texts[0]);
    EXPECT_EQ(apcTEXT_StartTestMessages[2], log.texts[1]);
    // Confirming the dialog marks the member as set, and the mark stays although the start was
    // then refused.
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
}

// Reads the title back from the panel itself. The buffer is larger than the longest title the
// window sets, so a cut seen in the test comes from the title code and not from here.
std::string title()
{
    char buf[512] = "";
    UI_GetPanelAttributeString(ghMainPanel, UI_ATTR_TITLE, buf, sizeof buf);
    return buf;
}

TEST_F(MainWindowStatus, TitleNamesTheModesAndTheSurveyFile)
{
    MAINPANEL_TitleBar_Update();
    EXPECT_EQ("OrvFMD v1.1.17 ", title());
    openSurvey(SURVEY_TYPE__FREE, 0);
    MAINPANEL_TitleBar_Update();
    EXPECT_EQ("OrvFMD v1.1.17  | Survey Not Saved", title());
    // Both modes are named ahead of the survey, demo first, and the unsaved mark follows the file
    // name.
    giDemoModeSystem = 1;
    giFullModeSystem = 1;
    strcpy(SURVEY_Get()->acFilename, "a.osf");
    SURVEY_Get()->iUnsaved = 1;
    MAINPANEL_TitleBar_Update();
    EXPECT_EQ("OrvFMD v1.1.17  | Demo Mode | Expert Mode | Survey Filename: a.osf (not saved)", title());
    giDemoModeSystem = 0;
    giFullModeSystem = 0;
    // A name of four characters is not taken as a file name, so the title reads as it does for a
    // survey that has no file.
    strcpy(SURVEY_Get()->acFilename, "abcd");
    MAINPANEL_TitleBar_Update();
    EXPECT_EQ("OrvFMD v1.1.17  | Survey Not Saved", title());

    // A long name is cut to 254 bytes, never inside a character.
    std::string name;
    // Ends at 250 bytes, which is 125 letters. With the text in front of it the title would be far
    // over the limit.
    while (name.size() < 250)
        name += "\xC3\xA9"; // two-byte letter
    snprintf(SURVEY_Get()->acFilename, sizeof SURVEY_Get()->acFilename, "%s", name.c_str());
    SURVEY_Get()->iUnsaved = 0;
    MAINPANEL_TitleBar_Update();
    std::string t = title();
    std::string prefix = "OrvFMD v1.1.17  | Survey Filename: ";
    ASSERT_EQ(0u, t.find(prefix));
    EXPECT_LE(t.size(), 254u);
    // The prefix takes 35 bytes and leaves 219 of the 254. That holds 109 two-byte letters, 218
    // bytes, so the title ends at 253 and the last byte stays free.
    EXPECT_GE(t.size(), 253u);
    // An even number of bytes after the prefix means that no letter was cut in half.
    EXPECT_EQ(0u, (t.size() - prefix.size()) % 2);
}

} // namespace
