// The gain table editor: the pick and drag rules on the default table,
// the mouse on the real graph (pick, drag, release inside or outside, inch
// axes), and OK, Cancel, Defaults and the close box.
#include "operation/dialogs/GainSettingsPanel.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/PopupRecorder.h"
#include "support/UserFolderSandbox.h"

namespace {

// Clears the whole structure before the defaults go in, so a field that
// APPSETTINGS_SetDefaultFMDGainSettings leaves alone reads as zero instead of stack garbage. The
// pick and drag tests change this private copy, so gAppSettings stays out of it.
FMDGainTable defaultTable()
{
    FMDGainTable table;
    memset(&table, 0, sizeof(table));
    APPSETTINGS_SetDefaultFMDGainSettings(&table);
    return table;
}

// Each test starts from default settings and no main panel. There is one editor at a time, so the
// helpers ask GainSettingsPanel_GetPanelHandle for it on each call instead of storing a handle
// that OK or Cancel would make stale.
class GainSettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        ghMainPanel = 0;
    }
    void TearDown() override
    {
        // Runs also when a failed ASSERT left a test halfway. An editor still open would keep its
        // edited working table when the next test calls open(), because loading an open editor
        // does not refill it.
        GainSettingsPanel_Close();
        UI_ProcessSystemEvents();
    }

    // Hands the editor the live table, which is where OK writes. The handle is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    int open()
    {
        GainSettingsPanel_LoadPanel(&gAppSettings.GainTable);
        int panel = GainSettingsPanel_GetPanelHandle();
        EXPECT_GT(panel, 0);
        UI_ProcessSystemEvents();
        return panel;
    }

    // A mouse event at graph coordinates (X in the axis unit).
    void mouse(int event, double x, double y)
    {
        int panel = GainSettingsPanel_GetPanelHandle();
        int px = 0, py = 0;
        // The point becomes a whole pixel, so the editor sees a position close to x and y, not
        // exactly equal. The mouse tests therefore keep some distance from the limits; the exact
        // limits are tested through PickPoint and DragPoint. A failing ASSERT leaves only this
        // helper, and the calling test runs on.
        ASSERT_EQ(1, UI_GetPointFromGraphCoords(panel, GAINPANEL_GRAPH, x, y, &px, &py)) << x << ", " << y;
        ASSERT_EQ(UI_OK, UI_SimulateMouse(panel, GAINPANEL_GRAPH, event, px, py));
    }
    // A mouse event at a panel point off the plot area.
    void mouseOff(int event)
    {
        ASSERT_EQ(UI_OK, UI_SimulateMouse(GainSettingsPanel_GetPanelHandle(), GAINPANEL_GRAPH, event, 2, 2));
    }
    void click(int control)
    {
        ASSERT_EQ(UI_OK, UI_SimulateClick(GainSettingsPanel_GetPanelHandle(), control));
    }

    // Constructed before SetUp and destroyed after TearDown, so it covers all settings work of a
    // test. One test expects appdata.dat here after OK, another expects none after Cancel and the
    // close box.
    support::UserFolderSandbox sandbox;
};

// Both limits are exclusive. Entry 1 lies at 737 mm with gain A 23 and gain B 52, so a click at
// 746.9 mm and 53.9 dB is 9.9 mm and 1.9 dB away and picks B, while 747.0 mm or 54.0 dB picks
// nothing.
TEST_F(GainSettingsPanelTest, AClickPicksTheFirstPointWithin10MmAnd2DbTryingGainBFirst)
{
    FMDGainTable table = defaultTable();
    const struct {
        double mm, db;
        int picked, index, curve;
    } cases[] = {
        {737.0, 52.0, 1, 1, GAINSETTINGS_CURVE_B},
        {737.0, 23.0, 1, 1, GAINSETTINGS_CURVE_A},
        {737.0, 40.0, 0, 0, 0},
        {746.9, 53.9, 1, 1, GAINSETTINGS_CURVE_B},
        {727.1, 21.1, 1, 1, GAINSETTINGS_CURVE_A},
        {747.0, 52.0, 0, 0, 0},   // 10.0 mm to the side
        {727.0, 52.0, 0, 0, 0},
        {737.0, 54.0, 0, 0, 0},   // exactly 2.0 dB away
        {737.0, 21.0, 0, 0, 0},
        {200.0, 51.0, 1, 0, GAINSETTINGS_CURVE_B},
        {4500.0, 39.0, 1, 8, GAINSETTINGS_CURVE_A},
    };
    for (const auto &c : cases) {
        int index = -1, curve = -1;
        EXPECT_EQ(c.picked, GainSettingsPanel_PickPoint(&table, c.mm, c.db, &index, &curve)) << c.mm << ", " << c.db;
        // Index and curve are compared only after a hit; the zeros in the rows for a miss say
        // nothing about what PickPoint leaves in its outputs.
        if (c.picked) {
            EXPECT_EQ(c.index, index) << c.mm << ", " << c.db;
            EXPECT_EQ(c.curve, curve) << c.mm << ", " << c.db;
        }
    }

    // Two points within 10 mm: the lower index wins; at one point, B before A.
    table.Entry[1].iMemberDiameter = 208;
    // 204 mm is now 4 mm from both entry 0 at 200 mm and entry 1 at 208 mm, and 50.5 dB is within
    // 2 dB of entry 0's gain B and entry 1's gain A. Only the search order can decide, and the
    // lower index must win.
    table.Entry[1].iGainA = 50;
    int index = -1, curve = -1;
    ASSERT_EQ(1, GainSettingsPanel_PickPoint(&table, 204.0, 50.5, &index, &curve));
    EXPECT_EQ(0, index);
    EXPECT_EQ(GAINSETTINGS_CURVE_B, curve);
    // Gains 50 and 52 are both 1 dB from the click at 51 dB, so distance cannot decide and B wins
    // by being tried first.
    table.Entry[0].iGainA = 50;
    table.Entry[0].iGainB = 52;
    ASSERT_EQ(1, GainSettingsPanel_PickPoint(&table, 200.0, 51.0, &index, &curve));
    EXPECT_EQ(GAINSETTINGS_CURVE_B, curve);
}

// The order of the steps matters: clamp to 0..70, test the gap on the unrounded value, then round.
// With gain A at 35, a drag of B to 40.9 would round to 41 and look like a valid gap of 6, but
// 40.9 - 35 is 5.9, so B stays at 58.
TEST_F(GainSettingsPanelTest, ADragClampsRoundsHalfUpAndKeepsTheSixDbGap)
{
    // The last row sets gain A to -10 so that B's lower clamp can be seen: -5 becomes 0, which is
    // 10 above A and is accepted. With A at 35 the gap rule refuses the same drag.
    const struct {
        int16_t a, b;
        int curve;
        double y;
        int16_t wantA, wantB;
    } cases[] = {
        {35, 58, GAINSETTINGS_CURVE_B, 41.4, 35, 41},
        {35, 58, GAINSETTINGS_CURVE_B, 41.5, 35, 42},
        {35, 58, GAINSETTINGS_CURVE_B, 40.9, 35, 58},  // 40.9 - 35 < 6
        {35, 58, GAINSETTINGS_CURVE_B, 41.0, 35, 41},  // exactly 6 above
        {39, 62, GAINSETTINGS_CURVE_A, 56.0, 56, 62},
        {39, 62, GAINSETTINGS_CURVE_A, 56.4, 39, 62},  // 56.4 > 62 - 6
        {39, 62, GAINSETTINGS_CURVE_A, 55.5, 56, 62},
        {39, 62, GAINSETTINGS_CURVE_A, -3.0, 0, 62},   // clamped to 0
        {39, 62, GAINSETTINGS_CURVE_B, 75.0, 39, 70},  // clamped to 70
        {10, 78, GAINSETTINGS_CURVE_A, 80.0, 70, 78},  // clamped first, then the gap rule
        {39, 62, GAINSETTINGS_CURVE_A, 80.0, 39, 62},  // 70 > 62 - 6
        {35, 58, GAINSETTINGS_CURVE_B, -5.0, 35, 58},  // 0 is not 6 above 35
        {-10, 58, GAINSETTINGS_CURVE_B, -5.0, -10, 0},
    };
    for (const auto &c : cases) {
        FMDGainTable table = defaultTable();
        table.Entry[4].iGainA = c.a;
        table.Entry[4].iGainB = c.b;
        // The result is 1 even where the gap rule refuses the new gain. It tells that the pointer
        // was within reach of the point, not that the gain changed.
        EXPECT_EQ(1, GainSettingsPanel_DragPoint(&table, 4, c.curve, 2350.0, c.y)) << c.y;
        EXPECT_EQ(c.wantA, table.Entry[4].iGainA) << c.curve << " to " << c.y;
        EXPECT_EQ(c.wantB, table.Entry[4].iGainB) << c.curve << " to " << c.y;
        EXPECT_EQ(2350, table.Entry[4].iMemberDiameter);
    }

    // 20 mm or more to the side nothing moves; back within reach it does.
    FMDGainTable table = defaultTable();
    // Entry 4 lies at 2350 mm, so 2370.0 and 2330.0 are exactly 20 mm away and refused, while
    // 2369.9 is 19.9 mm away and accepted. A drag thus tolerates twice the sideways distance that
    // a pick does.
    EXPECT_EQ(0, GainSettingsPanel_DragPoint(&table, 4, GAINSETTINGS_CURVE_B, 2370.0, 45.0));
    EXPECT_EQ(0, GainSettingsPanel_DragPoint(&table, 4, GAINSETTINGS_CURVE_B, 2330.0, 45.0));
    EXPECT_EQ(58, table.Entry[4].iGainB);
    EXPECT_EQ(1, GainSettingsPanel_DragPoint(&table, 4, GAINSETTINGS_CURVE_B, 2369.9, 45.0));
    EXPECT_EQ(45, table.Entry[4].iGainB);
    // Index 9 is past the points that can be edited. If the entry still holds the zeros from
    // defaultTable, 0.0 mm is right on it, so the index has to be the ground for refusing.
    EXPECT_EQ(0, GainSettingsPanel_DragPoint(&table, 9, GAINSETTINGS_CURVE_B, 0.0, 45.0));
}

TEST_F(GainSettingsPanelTest, OpeningDrawsBothCurvesOnTheMillimetreAxes)
{
    int panel = open();
    const struct {
        int axis;
        double min, max;
        int divisionsAttr, divisions, precisionAttr, precision;
    } axes[] = {
        {UI_AXIS_X, 200.0, 4500.0, UI_ATTR_XDIVISIONS, 8, UI_ATTR_XPRECISION, 0},
        {UI_AXIS_Y, 0.0, 90.0, UI_ATTR_YDIVISIONS, 9, UI_ATTR_YPRECISION, 0},
    };
    for (const auto &a : axes) {
        // The -1 start values match none of the expected numbers, so a getter that writes nothing
        // fails the comparison.
        int mode = 0, value = -1;
        double lo = -1, hi = -1;
        ASSERT_EQ(UI_OK, UI_GetAxisScalingMode(panel, GAINPANEL_GRAPH, a.axis, &mode, &lo, &hi));
        EXPECT_EQ(UI_AXIS_MANUAL, mode);
        EXPECT_DOUBLE_EQ(a.min, lo);
        EXPECT_DOUBLE_EQ(a.max, hi);
        UI_GetCtrlAttributeInt(panel, GAINPANEL_GRAPH, a.divisionsAttr, &value);
        EXPECT_EQ(a.divisions, value);
        UI_GetCtrlAttributeInt(panel, GAINPANEL_GRAPH, a.precisionAttr, &value);
        EXPECT_EQ(a.precision, value);
    }
    int plots = 0;
    UI_GetNumGraphPlots(panel, GAINPANEL_GRAPH, &plots);
    EXPECT_EQ(2, plots); // the two curves, no label
    EXPECT_FALSE(GainSettingsPanel_IsLabelShown());
}

// Follows one gain through the places that hold it: the working table changes from 52 to 45 during
// the drag, gAppSettings follows only on OK, and the same OK writes it to appdata.dat.
TEST_F(GainSettingsPanelTest, DraggingWithTheMouseMovesOnlyTheWorkingCopyUntilOk)
{
    support::PopupRecorder popups;
    open();
    mouse(UI_EVENT_LEFT_CLICK, 737.0, 52.0);
    int index = -1, curve = -1;
    ASSERT_EQ(1, GainSettingsPanel_GetSelection(&index, &curve));
    EXPECT_EQ(1, index);
    EXPECT_EQ(GAINSETTINGS_CURVE_B, curve);
    EXPECT_TRUE(GainSettingsPanel_IsLabelShown());
    mouse(UI_EVENT_MOUSE_MOVE, 737.0, 45.0);
    EXPECT_EQ(45, GainSettingsPanel_GetWorkingTable()->Entry[1].iGainB);
    EXPECT_EQ(52, gAppSettings.GainTable.Entry[1].iGainB);

    // Released off the graph: the drag ends all the same, label and all.
    mouseOff(UI_EVENT_LEFT_CLICK_UP);
    EXPECT_EQ(0, GainSettingsPanel_GetSelection(nullptr, nullptr));
    EXPECT_FALSE(GainSettingsPanel_IsLabelShown());
    // 60 dB would be a valid gain B here, well above gain A and below 70, so an unchanged 45 can
    // only mean that the drag has ended.
    mouse(UI_EVENT_MOUSE_MOVE, 737.0, 60.0);
    EXPECT_EQ(45, GainSettingsPanel_GetWorkingTable()->Entry[1].iGainB);

    click(GAINPANEL_BUTTON_OK);
    EXPECT_EQ(0, GainSettingsPanel_GetPanelHandle());
    EXPECT_EQ(45, gAppSettings.GainTable.Entry[1].iGainB);
    EXPECT_EQ(0u, popups.count());
    std::vector<uint8_t> file = support::readFile(sandbox.file("appdata.dat"));
    ASSERT_EQ((size_t)APPSETTINGS_RECORD_SIZE, file.size());
    // The gain is put together from two bytes, low byte first. The table starts at offset 256 with
    // 8 bytes an entry and gain B 2 bytes in, so entry 1 has it at 266 and 267. A change of the
    // record layout breaks this check.
    EXPECT_EQ(45, file[256 + 8 * 1 + 2] | file[256 + 8 * 1 + 3] << 8); // entry 1, gain B
}

TEST_F(GainSettingsPanelTest, AClickOffThePlotAreaEndsADragAndAMissLeavesIt)
{
    open();
    // 40 dB is 17 above entry 1's gain A and 12 below its gain B, so neither is within the 2 dB
    // limit.
    mouse(UI_EVENT_LEFT_CLICK, 737.0, 40.0); // between the curves
    EXPECT_EQ(0, GainSettingsPanel_GetSelection(nullptr, nullptr));
    mouse(UI_EVENT_LEFT_CLICK, 1275.0, 27.0);
    int index = -1, curve = -1;
    ASSERT_EQ(1, GainSettingsPanel_GetSelection(&index, &curve));
    EXPECT_EQ(2, index);
    EXPECT_EQ(GAINSETTINGS_CURVE_A, curve);
    mouse(UI_EVENT_LEFT_CLICK, 1275.0, 40.0); // no point there: still dragging
    EXPECT_EQ(1, GainSettingsPanel_GetSelection(nullptr, nullptr));
    mouseOff(UI_EVENT_LEFT_CLICK);
    EXPECT_EQ(0, GainSettingsPanel_GetSelection(nullptr, nullptr));
    // 10 dB is within the range for gain A and further from gain B, so only the ended drag can
    // explain that 27 stays.
    mouse(UI_EVENT_MOUSE_MOVE, 1275.0, 10.0);
    EXPECT_EQ(27, GainSettingsPanel_GetWorkingTable()->Entry[2].iGainA);
}

TEST_F(GainSettingsPanelTest, InchModeKeepsTheUnitItOpenedWithForAxesAndMouse)
{
    // Has to come before open(), because the editor takes its unit on opening and holds on to it
    // until it closes.
    gAppSettings.iDisplayUnits = UNITS__INCH;
    int panel = open();
    double lo = 0, hi = 0;
    UI_GetAxisScalingMode(panel, GAINPANEL_GRAPH, UI_AXIS_X, nullptr, &lo, &hi);
    // 200 mm is about 7.874 in and 4500 mm about 177.165 in; the tolerance leaves room for
    // rounding in the conversion.
    EXPECT_NEAR(200.0 / 25.4, lo, 1e-5);
    EXPECT_NEAR(4500.0 / 25.4, hi, 1e-5);
    int precision = -1;
    UI_GetCtrlAttributeInt(panel, GAINPANEL_GRAPH, UI_ATTR_XPRECISION, &precision);
    EXPECT_EQ(1, precision);

    // 6 mm beside the 2350 mm point, about 0.24 in on the axis.
    mouse(UI_EVENT_LEFT_CLICK, 2356.0 / 25.4, 58.0);
    int index = -1;
    ASSERT_EQ(1, GainSettingsPanel_GetSelection(&index, nullptr));
    EXPECT_EQ(4, index);
    mouseOff(UI_EVENT_LEFT_CLICK_UP);

    // The unit changed elsewhere while the editor is open: the axes still
    // read inches, and so does the mouse.
    gAppSettings.iDisplayUnits = UNITS__MM;
    // The pointer is at about 92.8 on the axis. Read as millimetres that would be far short of the
    // first point at 200 mm and pick nothing, so a hit on entry 4 proves that the editor still
    // converts from inches.
    mouse(UI_EVENT_LEFT_CLICK, 2356.0 / 25.4, 58.0);
    ASSERT_EQ(1, GainSettingsPanel_GetSelection(&index, nullptr));
    EXPECT_EQ(4, index);
    mouse(UI_EVENT_MOUSE_MOVE, 2350.0 / 25.4, 50.0);
    EXPECT_EQ(50, GainSettingsPanel_GetWorkingTable()->Entry[4].iGainB);
    mouseOff(UI_EVENT_LEFT_CLICK_UP);
    // 20 mm off in inches: out of reach.
    mouse(UI_EVENT_LEFT_CLICK, 2350.0 / 25.4, 50.0);
    // 2380 mm is 30 mm from the point, which leaves a margin beyond the 20 mm reach for the
    // rounding to whole pixels.
    mouse(UI_EVENT_MOUSE_MOVE, 2380.0 / 25.4, 44.0);
    EXPECT_EQ(50, GainSettingsPanel_GetWorkingTable()->Entry[4].iGainB);
}

TEST_F(GainSettingsPanelTest, CancelDefaultsAndTheCloseBoxLeaveTheLiveTable)
{
    // Copied before any editing, so the memcmp at the end of each pass covers the complete live
    // table, including entries that the editor does not show.
    FMDGainTable before = gAppSettings.GainTable;
    const struct {
        int confirm;   // the answer to "Set Default Gain Values?"
        int end;       // 0 Cancel, 1 close box
    } cases[] = {{1, 0}, {0, 0}, {1, 1}};
    for (const auto &c : cases) {
        // A new recorder for each pass gives its own answer to the question and starts its count
        // at zero, so the count of 1 below belongs to this pass alone.
        support::PopupRecorder popups(c.confirm);
        open();
        mouse(UI_EVENT_LEFT_CLICK, 3425.0, 37.0);
        mouse(UI_EVENT_MOUSE_MOVE, 3425.0, 20.0);
        mouse(UI_EVENT_LEFT_CLICK_UP, 3425.0, 20.0);
        // Entry 6 must really have left its default of 37 before Defaults is clicked, or the check
        // after the question could not tell yes (back to 37) from no (still 20).
        ASSERT_EQ(20, GainSettingsPanel_GetWorkingTable()->Entry[6].iGainA);
        click(GAINPANEL_BUTTON_DEFAULTS);
        ASSERT_EQ(1u, popups.count());
        EXPECT_EQ(UI_POPUP_CONFIRM, popups.last().kind);
        EXPECT_EQ("OrvFMD", popups.last().title);
        EXPECT_EQ("Set Default Gain Values?", popups.last().message);
        EXPECT_EQ(c.confirm ? 37 : 20, GainSettingsPanel_GetWorkingTable()->Entry[6].iGainA);
        if (c.end == 0)
            click(GAINPANEL_BUTTON_CANCEL);
        else
            ASSERT_EQ(UI_OK, UI_SimulatePanelClose(GainSettingsPanel_GetPanelHandle()));
        EXPECT_EQ(0, GainSettingsPanel_GetPanelHandle());
        EXPECT_EQ(0, memcmp(&before, &gAppSettings.GainTable, sizeof(before)));
    }
    // OK was not clicked in any of the three passes, and neither SetUp nor the Defaults button may
    // have saved the settings on its own.
    EXPECT_FALSE(support::fileExists(sandbox.file("appdata.dat")));
}

TEST_F(GainSettingsPanelTest, OpeningAgainKeepsTheOperatorsEditsAndSparesEntriesNineOn)
{
    // 777 marks an entry beyond the nine points that the editor handles. It has to survive
    // opening, loading again and OK.
    gAppSettings.GainTable.Entry[12].iMemberDiameter = 777;
    int panel = open();
    // Beside the first point, clear of the axis edge.
    mouse(UI_EVENT_LEFT_CLICK, 206.0, 19.0);
    mouse(UI_EVENT_MOUSE_MOVE, 206.0, 30.0);
    mouse(UI_EVENT_LEFT_CLICK_UP, 206.0, 30.0);
    // gAppSettings still holds the old gain here. If loading an open editor copied the table
    // again, the 30 just dragged would be lost, and OK would store the old value.
    GainSettingsPanel_LoadPanel(&gAppSettings.GainTable);
    EXPECT_EQ(panel, GainSettingsPanel_GetPanelHandle());
    EXPECT_EQ(30, GainSettingsPanel_GetWorkingTable()->Entry[0].iGainA);
    click(GAINPANEL_BUTTON_OK);
    EXPECT_EQ(30, gAppSettings.GainTable.Entry[0].iGainA);
    EXPECT_EQ(777, gAppSettings.GainTable.Entry[12].iMemberDiameter);
}

} // namespace
