/*
 * Takes the one FMD test record that FMDTEST_Get hands out through its life: creation from the
 * settings, adding cycles, the result rule, the stored byte form and the override as flooded. The
 * rule tests call beginTest, pass results from makeCycle to FMDTEST_AddResults and read the record
 * back. The override tests also load the main panel, because FMDTEST_OverrideAsFlooded waits in a
 * dialog; a timer on that panel calls operatorTick, which types and clicks meanwhile. The record,
 * the settings and the panel are shared globals, so a test has to bring what it uses to a known
 * state first.
 */
#include "operation/FMDTest.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "fixtures/TestRecordImages.h"
#include "support/UserFolderSandbox.h"
#include "operation/AppSettings.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"
#include "operation/AppLog.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/dialogs/OverrideTestResultPanel.h"
#include "panels/MainWindowDialogs.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include <functional>
#include <string>
#include <ctime>

namespace {

// Packed fields are compared through copies: the assertions take references.
template <typename T> T copyOf(T value)
{
    return value;
}

const uint32_t EVAL = CYCLE_STATUS__EVALUATED;
const uint32_t FLOOD = CYCLE_STATUS__FLOODED;
const uint32_t FINAL = CYCLE_STATUS__FINAL;

struct Cycle {
    int number;
    uint32_t status;
    int32_t flooded;
    int32_t memberSize;
};

// Fields without a counterpart in Cycle are zero. The number is narrowed to 16 bits, which the
// values used here, -1 and 0x7FFF included, survive. The gain tells cycles apart: 20 for cycle 0,
// 22 for cycle 2.
FMDCycleResult makeCycle(const Cycle &c)
{
    FMDCycleResult r;
    memset(&r, 0, sizeof(r));
    r.iSize = FMD_CYCLE_RESULT_SIZE;
    r.iCycleNumber = (int16_t)c.number;
    r.uiCycleStatus = c.status;
    r.iFloodedPosition = c.flooded;
    r.iMemberSize = c.memberSize;
    r.iGain = (int16_t)(20 + c.number);
    return r;
}

// A fresh test of the given member type, started as the state machine does.
void beginTest(int memberType)
{
    // FMDTEST_CreateNewTest takes the member type from gAppSettings, so the wanted type is written
    // after it; written before, it would be lost.
    FMDTEST_CreateNewTest();
    FMDTEST_TestStarted();
    FMDTEST_Get()->iMemberType = memberType;
}

// The bit is set by FMDTEST_AddResults in the stored copy; no cycle built in these tests carries
// it on the way in.
bool deciding(int slot)
{
    return (FMDTEST_Get()->asCycles[slot].uiCycleStatus & CYCLE_STATUS__DECIDING) != 0;
}

} // namespace

TEST(FMDTest, NewTestTakesItsSettingsAndTheSystemTestTime)
{
    const struct { int memberType; int units; uint32_t flags; } cases[] = {
        {MEMBER_TYPE__DIAGONAL, UNITS__INCH, FMD_TEST_FLAG__INCH},
        {MEMBER_TYPE__HORIZONTAL, UNITS__MM, 0},
    };
    for (const auto &c : cases) {
        gAppSettings.iMemberType = c.memberType;
        gAppSettings.iDisplayUnits = c.units;
        SYSTEMTEST_GetResults()->uiTestTime = 0x12345678u;
        // Leftovers that creation must wipe: the count returns to 0 and the flags hold at most the
        // inch flag.
        FMDTEST_Get()->iCyclesReceived = 2;
        FMDTEST_Get()->uiFlags = FMD_TEST_FLAG__LOGGED;

        EXPECT_EQ(FMDTEST_CreateNewTest(), 0);
        const FMDTestRecord *t = FMDTEST_Get();
        EXPECT_EQ(copyOf(t->iSize), 2839);
        EXPECT_EQ(copyOf(t->iVersion), 11);
        EXPECT_EQ(copyOf(t->iResult), FMD_RESULT__NOT_RUN);
        EXPECT_EQ(copyOf(t->iMemberType), c.memberType);
        EXPECT_EQ(copyOf(t->uiFlags), c.flags);
        EXPECT_EQ(copyOf(t->iCyclesReceived), 0);
        EXPECT_EQ(copyOf(t->uiSystemTestTime), 0x12345678u);

        // The local time must agree with the stamp in the same record, so it is worked out from
        // uiTestTime and not from the clock, which may have moved on by a second.
        time_t when = (time_t)t->uiTestTime;
        struct tm local;
        localtime_r(&when, &local);
        EXPECT_EQ(copyOf(t->sLocalTime.iSec), local.tm_sec);
        EXPECT_EQ(copyOf(t->sLocalTime.iMin), local.tm_min);
        EXPECT_EQ(copyOf(t->sLocalTime.iHour), local.tm_hour);
        EXPECT_EQ(copyOf(t->sLocalTime.iMDay), local.tm_mday);
        EXPECT_EQ(copyOf(t->sLocalTime.iMon), local.tm_mon);
        EXPECT_EQ(copyOf(t->sLocalTime.iYear), local.tm_year);
        EXPECT_EQ(copyOf(t->sLocalTime.iWDay), local.tm_wday);
        EXPECT_EQ(copyOf(t->sLocalTime.iYDay), local.tm_yday);
        EXPECT_EQ(copyOf(t->sLocalTime.iIsDst), local.tm_isdst);
        FMDTEST_TestStarted();
        EXPECT_EQ(copyOf(t->iResult), FMD_RESULT__TESTING);
    }
    // The planted system test time and the unit are in globals that outlast this test, so both are
    // put back.
    SYSTEMTEST_ClearSystemTestResults();
    gAppSettings.iDisplayUnits = UNITS__MM;
}

// A dry test turns flooded at its first flooded cycle. On a horizontal member a position below 80
// percent of the member size makes it partly flooded instead: for 1000 the limit is 800, and for
// 1001 it is 800.8 with the fraction dropped, again 800. Partly flooded then holds, even if a
// later cycle reads 950. A cycle without the EVALUATED bit aborts the test, and a flooded cycle
// after it leaves the position at 0.
TEST(FMDTest, ResultRuleAcrossCycleSequences)
{
    struct Case {
        const char *name;
        int memberType;
        std::vector<Cycle> cycles;
        int result;
        // The largest position, not the latest: 900 followed by 0 stays 900, and 300 followed by
        // 450 becomes 450.
        uint32_t floodedPosition;
        // Slots are marked up to and including the cycle that first makes the result flooded or
        // partly flooded. Later ones are not, even if they raise the position or turn flooded into
        // partial. The aborted test never gets there, so both its slots are marked.
        std::vector<bool> deciding; // per slot received
        // Set by the FINAL bit or by filling the third slot; the dry, flooded, dry row has no
        // FINAL and completes by its third cycle.
        bool complete;
    } cases[] = {
        {"three dry cycles", MEMBER_TYPE__VERTICAL,
         {{0, EVAL, 0, 1000}, {1, EVAL, 0, 1000}, {2, EVAL | FINAL, 0, 1000}},
         FMD_RESULT__DRY, 0, {true, true, true}, true},
        {"dry then flooded, vertical", MEMBER_TYPE__VERTICAL,
         {{0, EVAL, 0, 1000}, {1, EVAL | FLOOD, 900, 1000}},
         FMD_RESULT__FLOODED, 900, {true, true}, false},
        {"horizontal 1000, flooded at 799", MEMBER_TYPE__HORIZONTAL,
         {{0, EVAL | FLOOD, 799, 1000}},
         FMD_RESULT__PARTIALLY_FLOODED, 799, {true}, false},
        {"horizontal 1000, flooded at 800", MEMBER_TYPE__HORIZONTAL,
         {{0, EVAL | FLOOD, 800, 1000}},
         FMD_RESULT__FLOODED, 800, {true}, false},
        {"horizontal 1001, limit still 800", MEMBER_TYPE__HORIZONTAL,
         {{0, EVAL | FLOOD, 800, 1001}},
         FMD_RESULT__FLOODED, 800, {true}, false},
        {"horizontal 1001, 799 is partial", MEMBER_TYPE__HORIZONTAL,
         {{0, EVAL | FLOOD, 799, 1001}},
         FMD_RESULT__PARTIALLY_FLOODED, 799, {true}, false},
        {"flooded at 900, a later cycle at 0 is compared", MEMBER_TYPE__HORIZONTAL,
         {{0, EVAL | FLOOD, 900, 1000}, {1, EVAL, 0, 1000}},
         FMD_RESULT__PARTIALLY_FLOODED, 900, {true, false}, false},
        {"vertical member is never partial", MEMBER_TYPE__VERTICAL,
         {{0, EVAL | FLOOD, 100, 1000}, {1, EVAL, 0, 1000}},
         FMD_RESULT__FLOODED, 100, {true, false}, false},
        {"partial never returns to flooded", MEMBER_TYPE__HORIZONTAL,
         {{0, EVAL | FLOOD, 500, 1000}, {1, EVAL | FLOOD, 950, 1000}},
         FMD_RESULT__PARTIALLY_FLOODED, 950, {true, false}, false},
        {"not evaluated aborts; a later flooded cycle decides nothing new", MEMBER_TYPE__VERTICAL,
         {{0, 0, 0, 1000}, {1, EVAL | FLOOD, 700, 1000}},
         FMD_RESULT__ABORTED, 0, {true, true}, false},
        {"dry, flooded, dry: flooded holds", MEMBER_TYPE__VERTICAL,
         {{0, EVAL, 0, 1000}, {1, EVAL | FLOOD, 640, 1000}, {2, EVAL, 0, 1000}},
         FMD_RESULT__FLOODED, 640, {true, true, false}, true},
        {"a later larger flooded position is kept", MEMBER_TYPE__VERTICAL,
         {{0, EVAL | FLOOD, 300, 1000}, {1, EVAL | FLOOD, 450, 1000}},
         FMD_RESULT__FLOODED, 450, {true, false}, false},
        {"final flag on the first cycle completes", MEMBER_TYPE__VERTICAL,
         {{0, EVAL | FINAL, 0, 1000}},
         FMD_RESULT__DRY, 0, {true}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        beginTest(c.memberType);
        for (const auto &cy : c.cycles) {
            FMDCycleResult r = makeCycle(cy);
            EXPECT_EQ(FMDTEST_AddResults(&r), 0);
        }
        const FMDTestRecord *t = FMDTEST_Get();
        EXPECT_EQ(copyOf(t->iResult), c.result);
        EXPECT_EQ(copyOf(t->uiFloodedPosition), c.floodedPosition);
        EXPECT_EQ(copyOf(t->iCyclesReceived), (int)c.cycles.size());
        EXPECT_EQ((copyOf(t->uiFlags) & FMD_TEST_FLAG__COMPLETE) != 0, c.complete);
        for (size_t i = 0; i < c.deciding.size(); i++)
            EXPECT_EQ(deciding((int)i), c.deciding[i]) << "slot " << i;
    }
}

TEST(FMDTest, CycleNumberOutsideTheSlotsChangesNothing)
{
    for (int number : {3, 4, 0x7FFF, -1}) {
        beginTest(MEMBER_TYPE__VERTICAL);
        FMDCycleResult first = makeCycle({0, EVAL, 0, 1000});
        FMDTEST_AddResults(&first);
        // The whole record is kept, so a changed flag, time or count is noticed too. The bad cycle
        // is flooded, final and of another member size, so taking in any of that would change
        // bytes.
        std::vector<uint8_t> before(sizeof(FMDTestRecord));
        memcpy(before.data(), FMDTEST_Get(), before.size());

        FMDCycleResult bad = makeCycle({number, EVAL | FLOOD | FINAL, 5, 2000});
        EXPECT_EQ(FMDTEST_AddResults(&bad), FMD_ERR__DATA) << number;
        EXPECT_EQ(memcmp(before.data(), FMDTEST_Get(), before.size()), 0) << number;
    }
    EXPECT_EQ(FMDTEST_AddResults(nullptr), FMD_ERR__NULL_POINTER);
}

// A cycle 0 that arrives when cycles are already held discards them and begins the record again,
// with CYCLE_REPEATED as the only trace. The first run ends flooded at 900 with lost contact, so
// there is old state to lose.
TEST(FMDTest, CycleZeroAfterOthersRestartsTheTest)
{
    beginTest(MEMBER_TYPE__VERTICAL);
    FMDCycleResult c0 = makeCycle({0, EVAL, 0, 1000});
    FMDCycleResult c1 = makeCycle({1, EVAL | FLOOD | CYCLE_STATUS__LOST_CONTACT, 900, 1000});
    FMDTEST_AddResults(&c0);
    FMDTEST_AddResults(&c1);
    FMDTEST_Get()->uiTestTime = 1; // to see the restart stamp a new time

    FMDCycleResult again = makeCycle({0, EVAL, 0, 1200});
    EXPECT_EQ(FMDTEST_AddResults(&again), 0);
    const FMDTestRecord *t = FMDTEST_Get();
    EXPECT_NE(copyOf(t->uiTestTime), 1u);
    EXPECT_EQ(copyOf(t->iCyclesReceived), 1);
    EXPECT_EQ(copyOf(t->uiFlags) & FMD_TEST_FLAG__CYCLE_REPEATED, (uint32_t)FMD_TEST_FLAG__CYCLE_REPEATED);
    EXPECT_EQ(copyOf(t->uiFlags) & FMD_TEST_FLAG__LOST_CONTACT, 0u); // flags of the old cycles are gone
    EXPECT_EQ(copyOf(t->iResult), FMD_RESULT__DRY);
    EXPECT_EQ(copyOf(t->uiFloodedPosition), 0u);
    EXPECT_EQ(copyOf(t->uiMemberSize), 1200u);
    EXPECT_EQ(copyOf(t->asCycles[1].iSize), 0); // only the new cycle 0 is stored
    EXPECT_EQ(copyOf(t->iSize), FMD_TEST_RECORD_SIZE);
    EXPECT_EQ(copyOf(t->iVersion), FMD_TEST_RECORD_VERSION);
}

// Cycle flags are gathered, not replaced: bit 3 comes from cycle 0 and lost contact from cycle 1,
// and both are still there after cycle 2.
TEST(FMDTest, CycleFlagsAccumulateAndTheThirdSlotCompletes)
{
    beginTest(MEMBER_TYPE__VERTICAL);
    FMDCycleResult c0 = makeCycle({0, EVAL | CYCLE_STATUS__BIT3, 0, 1000});
    FMDCycleResult c1 = makeCycle({1, EVAL | CYCLE_STATUS__LOST_CONTACT, 0, 1000});
    FMDCycleResult c2 = makeCycle({2, EVAL, 0, 1000}); // no final bit
    FMDTEST_AddResults(&c0);
    FMDTEST_AddResults(&c1);
    EXPECT_EQ(copyOf(FMDTEST_Get()->uiFlags) & FMD_TEST_FLAG__COMPLETE, 0u);
    FMDTEST_AddResults(&c2);
    uint32_t flags = FMDTEST_Get()->uiFlags;
    EXPECT_TRUE(flags & FMD_TEST_FLAG__CYCLE_BIT3);
    EXPECT_TRUE(flags & FMD_TEST_FLAG__LOST_CONTACT);
    EXPECT_TRUE(flags & FMD_TEST_FLAG__COMPLETE);
    EXPECT_EQ(FMDTEST_GetLastTestCycleIndex(), 2);
}

// The result rule leaves alone a result it does not start from, even an unknown number such as 42.
// Position 10 on a horizontal member of 1000 would otherwise give partly flooded. The cycle is
// still marked, but its position is not taken over.
TEST(FMDTest, OverriddenOrUnknownResultStaysAndMarksTheCycle)
{
    for (int result : {(int)FMD_RESULT__FLOODED_OVERRIDDEN, (int)FMD_RESULT__OBSTRUCTED, 42}) {
        beginTest(MEMBER_TYPE__HORIZONTAL);
        FMDTEST_Get()->iResult = result;
        FMDCycleResult c = makeCycle({0, EVAL | FLOOD, 10, 1000});
        FMDTEST_AddResults(&c);
        EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), result);
        EXPECT_TRUE(deciding(0));
        EXPECT_EQ(copyOf(FMDTEST_Get()->uiFloodedPosition), 0u);
    }
}

// Clearing zeroes the size and version too, unlike creating a new test, which fills them in. The
// changed generation lets a holder of the old value notice. The index of an empty test is 0, not
// negative, so it does not show that a cycle is there.
TEST(FMDTest, ClearAndIndexOfAnEmptyTest)
{
    beginTest(MEMBER_TYPE__VERTICAL);
    uint32_t generation = FMDTEST_GetGeneration();
    FMDTEST_ClearResults();
    EXPECT_NE(FMDTEST_GetGeneration(), generation);
    std::vector<uint8_t> zero(sizeof(FMDTestRecord), 0);
    EXPECT_EQ(memcmp(zero.data(), FMDTEST_Get(), zero.size()), 0);
    EXPECT_EQ(FMDTEST_GetLastTestCycleIndex(), 0);
}

// The result is Dry in each row, so the flags alone cause the refusal: not complete, already
// logged, or a logged test being viewed.
TEST(FMDTest, OverrideIsRefusedUnlessCompleteAndUnlogged)
{
    const struct { uint32_t flags; } refused[] = {
        {0},
        {FMD_TEST_FLAG__COMPLETE | FMD_TEST_FLAG__LOGGED},
        {FMD_TEST_FLAG__COMPLETE | FMD_TEST_FLAG__VIEWING_LOGGED},
    };
    for (const auto &c : refused) {
        beginTest(MEMBER_TYPE__VERTICAL);
        FMDTEST_Get()->iResult = FMD_RESULT__DRY;
        FMDTEST_Get()->uiFlags = c.flags;
        EXPECT_EQ(FMDTEST_OverrideAsFlooded(), FMD_ERR__CANCELLED);
        EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__DRY);
    }
}

TEST(FMDTest, StoredFormMatchesTheByteLayout)
{
    fixtures::ByteImage image = fixtures::fmdTestRecordImage();
    ASSERT_EQ(image.bytes.size(), (size_t)FMD_TEST_RECORD_SIZE);
    FMDTestRecord t;
    // With this fill, a field that decoding skips shows up as garbage instead of passing for a
    // zero.
    memset(&t, 0xCC, sizeof(t));
    FMDTEST_DecodeRecord(image.bytes.data(), &t);

    EXPECT_EQ(copyOf(t.iSize), 2839);
    EXPECT_EQ(copyOf(t.iVersion), 11);
    EXPECT_EQ(copyOf(t.uiTestTime), 0x5F0A1B2Cu);
    EXPECT_EQ(copyOf(t.sLocalTime.iSec), 9);
    EXPECT_EQ(copyOf(t.sLocalTime.iHour), 14);
    EXPECT_EQ(copyOf(t.sLocalTime.iYear), 131);
    EXPECT_EQ(copyOf(t.sLocalTime.iYDay), 63);
    EXPECT_EQ(copyOf(t.iResult), FMD_RESULT__PARTIALLY_FLOODED);
    EXPECT_EQ(copyOf(t.uiFloodedPosition), 812u);
    EXPECT_EQ(copyOf(t.uiMemberSize), 1016u);
    EXPECT_STREQ(t.acNotes, "notes here");
    EXPECT_STREQ(t.acID, "T17");
    EXPECT_STREQ(t.acPosition, "3 o'clock, 2 m");
    EXPECT_STREQ(t.acOverrideReason, "reason given");
    EXPECT_STREQ(t.acLocation, "Jacket leg A2");
    EXPECT_EQ(copyOf(t.iSurfaceCondition), 3);
    EXPECT_EQ(copyOf(t.uiSurfacePreparation), 0x5);
    EXPECT_EQ(copyOf(t.iClockPosition), 9);
    EXPECT_EQ(copyOf(t.iMemberType), 0);
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        const FMDCycleResult &c = t.asCycles[k];
        EXPECT_EQ(copyOf(c.iSize), 681);
        EXPECT_EQ(copyOf(c.iFloodedPosition), 100 + k);
        EXPECT_EQ(copyOf(c.iValue12), (int32_t)(0xA0B0C0D0u + k));
        EXPECT_EQ(copyOf(c.iLevelIndex), 3);
        EXPECT_EQ(copyOf(c.iFMDModeSettingA), 800);
        EXPECT_EQ(copyOf(c.ucTxMode), 1);
        EXPECT_EQ(copyOf(c.iValue23), -2);
        EXPECT_EQ(copyOf(c.iCycleNumber), k);
        EXPECT_EQ(copyOf(c.iGain), 19 + k);
        EXPECT_EQ(copyOf(c.iValue31), (int16_t)0x8001);
        EXPECT_EQ(copyOf(c.iValue33), -16);
        // The sample pattern is 7 times the index plus k, cut to a byte: 639 * 7 = 4473 = 17 * 256
        // + 121, so the last sample of slot 0 is 121.
        EXPECT_EQ(copyOf(c.aucAScan[639]), (uint8_t)(639 * 7 + k));
        EXPECT_EQ(copyOf(c.uiCycleStatus), 0x106u + (k == 2 ? 0x20u : 0u));
    }
    EXPECT_EQ(copyOf(t.iCyclesReceived), 3);
    EXPECT_EQ(copyOf(t.uiSystemTestTime), 0x5F09F000u);
    EXPECT_DOUBLE_EQ(t.dWallThickness, 12.75);
    EXPECT_EQ(copyOf(t.uiFlags), 0x0Bu);

    std::vector<uint8_t> back(FMD_TEST_RECORD_SIZE, 0xEE);
    FMDTEST_EncodeRecord(&t, back.data());
    EXPECT_EQ(back, image.bytes);
}

// Stored text may fill its field to the last byte. Decoding gives that byte up for the terminator,
// so the 64-byte ID keeps 63 characters and the 255-byte reason 254, and another text, acLocation,
// is unharmed.
TEST(FMDTest, TextFromAStoredRecordIsAlwaysTerminated)
{
    fixtures::ByteImage image = fixtures::fmdTestRecordImage();
    image.fill(315, 64, 'A');  // ID without its terminator
    image.fill(443, 255, 'R'); // override reason likewise
    FMDTestRecord t;
    FMDTEST_DecodeRecord(image.bytes.data(), &t);
    EXPECT_EQ(strlen(t.acID), 63u);
    EXPECT_EQ(strlen(t.acOverrideReason), 254u);
    EXPECT_STREQ(t.acLocation, "Jacket leg A2");
}

namespace {

// What the operator does in the override dialog, run from a timer while the
// dialog waits.
std::function<void(int dialog)> gOperator;
// Counts the actions run by operatorTick, not the dialogs opened: with gOperator empty, a dialog
// is not counted.
int gDialogsSeen;

int operatorTick(int, int, int event, void *, int, int)
{
    int dialog = OverrideTestResultPanel_GetPanelHandle();
    if (event == UI_EVENT_TIMER_TICK && dialog > 0 && gOperator) {
        gDialogsSeen++;
        // The action is copied and gOperator emptied before the call, so a tick that arrives while
        // the action runs cannot start it again. Each action therefore serves one dialog.
        auto act = gOperator;
        gOperator = nullptr;
        act(dialog);
    }
    return 0;
}

// The path depends on the per-user folder found by APPSETTINGS_Init, which therefore has to run
// first.
std::string readLog()
{
    return support::readText(APPLOG_GetFilenameIncPath());
}

// One main panel serves the whole suite, while the timer, the operator and the test record are set
// up afresh for each test.
class FMDTestOverride : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
    }
    static void TearDownTestSuite()
    {
        if (ghMainPanel > 0)
            UI_DiscardPanel(ghMainPanel);
        ghMainPanel = 0;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test waits in a
        // dialog that no timer would answer.
        ASSERT_GT(ghMainPanel, 0);
        UI_InstallCtrlCallback(ghMainPanel, MAINPANEL_TIMER_IDLE, operatorTick, nullptr);
        UI_SetCtrlAttributeDouble(ghMainPanel, MAINPANEL_TIMER_IDLE, UI_ATTR_INTERVAL, 0.02);
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_IDLE, UI_ATTR_ENABLED, 1);
        gDialogsSeen = 0;
        // A complete Dry test, not logged.
        beginTest(MEMBER_TYPE__VERTICAL);
        for (int k = 0; k < 3; k++) {
            FMDCycleResult c = makeCycle({k, EVAL | (k == 2 ? FINAL : 0u), 0, 1000});
            FMDTEST_AddResults(&c);
        }
        ASSERT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__DRY);
    }
    // An action whose dialog never opened must not run in the next test, so gOperator is emptied.
    // One test also calls this in mid-run, so it has to bear being run twice.
    void TearDown() override
    {
        UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_TIMER_IDLE, UI_ATTR_ENABLED, 0);
        UI_InstallCtrlCallback(ghMainPanel, MAINPANEL_TIMER_IDLE, nullptr, nullptr);
        gOperator = nullptr;
    }
};

} // namespace

TEST_F(FMDTestOverride, AcceptedReasonMakesTheTestFloodedOverridden)
{
    gOperator = [](int dialog) {
        UI_SimulateTyping(dialog, OVERRIDEPANEL_TEXTBOX_REASON, "Weld");
        UI_SimulateClick(dialog, OVERRIDEPANEL_BUTTON_OK);
    };
    EXPECT_EQ(FMDTEST_OverrideAsFlooded(), 0);
    EXPECT_EQ(gDialogsSeen, 1);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__FLOODED_OVERRIDDEN);
    EXPECT_STREQ(FMDTEST_Get()->acOverrideReason, "Weld");
    EXPECT_NE(readLog().find("Result Overridden Flooded : Weld"), std::string::npos);
    char shown[64] = "";
    UI_GetCtrlValString(ghMainPanel, MAINPANEL_TEXTBOX_RESULT, shown, sizeof(shown));
    EXPECT_STREQ(shown, "Flooded\nOverridden");

    // Once logged it cannot be overridden again; no dialog opens.
    FMDTEST_SetLoggedInSurvey();
    // An action that does nothing is armed because operatorTick counts a dialog only while
    // gOperator is set; left empty, the unchanged count below would prove nothing.
    gOperator = [](int) {};
    EXPECT_EQ(FMDTEST_OverrideAsFlooded(), FMD_ERR__CANCELLED);
    EXPECT_EQ(gDialogsSeen, 1);
}

// Three letters leave OK dimmed, while the four of "Weld" are accepted. The click on the dimmed
// button does not close the dialog, so the cancel that follows still finds it open.
TEST_F(FMDTestOverride, ShortReasonCannotBeConfirmedAndCancelChangesNothing)
{
    gOperator = [](int dialog) {
        UI_SimulateTyping(dialog, OVERRIDEPANEL_TEXTBOX_REASON, "abc");
        int dimmed = 0;
        UI_GetCtrlAttributeInt(dialog, OVERRIDEPANEL_BUTTON_OK, UI_ATTR_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 1);
        UI_SimulateClick(dialog, OVERRIDEPANEL_BUTTON_OK); // dimmed: nothing
        UI_SimulateClick(dialog, OVERRIDEPANEL_BUTTON_CANCEL);
    };
    EXPECT_EQ(FMDTEST_OverrideAsFlooded(), FMD_ERR__CANCELLED);
    EXPECT_EQ(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__DRY);
    EXPECT_STREQ(FMDTEST_Get()->acOverrideReason, "");
}

// Timers and events go on behind the dialog, so the record can change before the operator
// confirms. Each action changes it first, then enters a valid reason and clicks OK; the override
// must still be refused, or the reason would end up on a test it was not meant for.
TEST_F(FMDTestOverride, RecordChangedWhileTheDialogWaitedIsNotOverridden)
{
    const struct {
        const char *name;
        std::function<void()> meanwhile;
    } cases[] = {
        {"disconnect", [] { APPLOGIC_EventUpdate(APPLOGIC_EVENT__DISCONNECTED, nullptr); }},
        {"a new test", [] { FMDTEST_CreateNewTest(); }},
        {"logged", [] { FMDTEST_SetLoggedInSurvey(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row has left the record changed, so the fixture is rebuilt to offer a
        // complete Dry test again.
        TearDown();
        SetUp();
        auto meanwhile = c.meanwhile;
        gOperator = [meanwhile](int dialog) {
            meanwhile();
            UI_SimulateTyping(dialog, OVERRIDEPANEL_TEXTBOX_REASON, "Weld");
            UI_SimulateClick(dialog, OVERRIDEPANEL_BUTTON_OK);
        };
        EXPECT_EQ(FMDTEST_OverrideAsFlooded(), FMD_ERR__CANCELLED);
        EXPECT_NE(copyOf(FMDTEST_Get()->iResult), FMD_RESULT__FLOODED_OVERRIDDEN);
        EXPECT_STREQ(FMDTEST_Get()->acOverrideReason, "");
    }
}

// 400 bytes are typed for a field of 255. One byte goes to the terminator, and the other 254 hold
// 127 characters of two bytes; a cut at an odd length would leave a lone 0xC3 at the end.
TEST_F(FMDTestOverride, LongReasonIsCutOnACharacterBoundary)
{
    std::string reason;
    for (int i = 0; i < 200; i++)
        reason += "\xC3\xA9"; // e acute, two bytes each
    gOperator = [reason](int dialog) {
        UI_SimulateTyping(dialog, OVERRIDEPANEL_TEXTBOX_REASON, reason.c_str());
        UI_SimulateClick(dialog, OVERRIDEPANEL_BUTTON_OK);
    };
    EXPECT_EQ(FMDTEST_OverrideAsFlooded(), 0);
    const char *stored = FMDTEST_Get()->acOverrideReason;
    EXPECT_EQ(strlen(stored), 254u); // 127 whole characters in the 255-byte field
    EXPECT_EQ(std::string(stored), reason.substr(0, 254));
}
