// The A-scan graph on a real panel: slots and toggles, scaling of the
// samples to the X range, axes for the member and for a system test, and the
// two markers.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "MainWindowTestSupport.h"
#include "operation/AScanGraphs.h"

namespace {

using mwtest::MainPanelFixture;

// Samples count up from 0 and wrap after 255, so below index 256 a sample equals its index and the
// expected height follows from it. Sample 639 holds 639 - 512 = 127.
std::vector<unsigned char> ramp()
{
    std::vector<unsigned char> s(ASCANGRAPH_SAMPLES);
    for (int i = 0; i < ASCANGRAPH_SAMPLES; i++)
        s[i] = (unsigned char)(i % 256);
    return s;
}

class AScanGraph : public MainPanelFixture {
protected:
    // The range is worked out from the diameter and the unit, so the update has to follow both
    // settings. A member of 1000 in millimetres gives an axis of about 1300.
    void SetUp() override
    {
        MainPanelFixture::SetUp();
        gAppSettings.iMemberDiameter = 1000;
        gAppSettings.iDisplayUnits = UNITS__MM;
        ASCANGRAPH_UpdateXAxisRange();
    }
};

TEST_F(AScanGraph, TraceSpansTheXRangeWithSample255AtOneHundred)
{
    std::vector<unsigned char> s = ramp();
    ASSERT_EQ(0, ASCANGRAPH_PlotAScan(s.data(), 2, 0, 1, 1, 0x00FF00));
    int handle = ASCANGRAPH_GetSlotPlotHandle(2);
    ASSERT_GT(handle, 0);
    // 1.3f widened to double is about 1.29999995, which puts the range some 0.00005 below 1300. A
    // plain 1.3 here would miss the 1e-6 tolerance.
    double range = 1000 * (double)1.3f;
    EXPECT_NEAR(range, mwtest::xAxisMax(), 1e-6);
    EXPECT_EQ(1, mwtest::plotCount());
    mwtest::PlotData p = mwtest::plotData(handle);
    ASSERT_EQ(640u, p.x.size());
    EXPECT_DOUBLE_EQ(0.0, p.x[0]);
    // The samples stand range / 640 apart, about 2.03, so the last one is at 639 steps, about
    // 1297.97, one step short of the axis end.
    EXPECT_NEAR(range / 640 * 639, p.x[639], 1e-9);
    EXPECT_DOUBLE_EQ(0.0, p.y[0]);
    EXPECT_NEAR(100.0, p.y[255], 1e-9);
    // Heights are percentages of the largest byte value, so 128 stands at about 50.2.
    EXPECT_NEAR(100.0 * 128 / 255, p.y[128], 1e-9);
    EXPECT_EQ(0x00FF00, mwtest::plotAttr(handle, UI_ATTR_TRACE_COLOR));
    EXPECT_EQ("Cyc.3", mwtest::toggleLabel(2));
    EXPECT_TRUE(mwtest::visible(MAINPANEL_TOGGLE_SLOT_2));
    EXPECT_FALSE(mwtest::dimmed(MAINPANEL_TOGGLE_SLOT_2));
    EXPECT_TRUE(mwtest::slotTraceVisible(2));
}

TEST_F(AScanGraph, ShowOnlyHidesTheOthersAndAHiddenTraceKeepsItsToggleOff)
{
    std::vector<unsigned char> s = ramp();
    ASCANGRAPH_PlotAScan(s.data(), 0, 0, 1, 1, 0x00FF00);
    // The 0 before the colour draws this trace hidden. Its toggle still appears and slot 0 stays
    // on view, whereas the 1 given for slot 2 below hides the earlier traces.
    ASCANGRAPH_PlotAScan(s.data(), 1, 0, 1, 0, 0x00FF00);
    EXPECT_TRUE(mwtest::slotTraceVisible(0));
    EXPECT_FALSE(mwtest::slotTraceVisible(1));
    EXPECT_TRUE(mwtest::visible(MAINPANEL_TOGGLE_SLOT_1));
    ASCANGRAPH_PlotAScan(s.data(), 2, 0, 1, 1, 0x00FF00);
    EXPECT_FALSE(mwtest::slotTraceVisible(0));
    EXPECT_FALSE(mwtest::slotTraceVisible(1));
    EXPECT_TRUE(mwtest::slotTraceVisible(2));
}

TEST_F(AScanGraph, HideAllStopsAtTheFirstEmptySlot)
{
    std::vector<unsigned char> s = ramp();
    ASCANGRAPH_PlotAScan(s.data(), 0, 0, 1, 0, 0x00FF00);
    ASCANGRAPH_PlotAScan(s.data(), 2, 0, 1, 0, 0x00FF00);
    // Both traces are drawn hidden and then shown one by one, since drawing slot 2 as visible
    // would have hidden slot 0. Slot 1 stays empty, and that gap ends the walk of
    // ASCANGRAPH_HideAllPlots before slot 2.
    ASCANGRAPH_HidePlot(0, 0);
    ASCANGRAPH_HidePlot(2, 0);
    ASSERT_TRUE(mwtest::slotTraceVisible(0));
    ASSERT_TRUE(mwtest::slotTraceVisible(2));
    ASCANGRAPH_HideAllPlots(1);
    EXPECT_FALSE(mwtest::slotTraceVisible(0));
    EXPECT_TRUE(mwtest::slotTraceVisible(2));
}

TEST_F(AScanGraph, HidePlotOnAnEmptyOrUnknownSlotChangesNothing)
{
    std::vector<unsigned char> s = ramp();
    ASCANGRAPH_PlotAScan(s.data(), 4, 1, 1, 1, 0x00FF00);
    EXPECT_EQ("ST.5", mwtest::toggleLabel(4));
    // Slot 3 is valid but empty; 11 and -1 lie just outside the range 0 to 10, and 100 far outside
    // it.
    for (int slot : {3, 11, -1, 100}) {
        ASCANGRAPH_HidePlot(slot, 1);
        EXPECT_TRUE(mwtest::slotTraceVisible(4)) << slot;
    }
    EXPECT_EQ(0, mwtest::toggleValue(3));
    ASCANGRAPH_HidePlot(4, 1);
    EXPECT_FALSE(mwtest::slotTraceVisible(4));
    ASCANGRAPH_HidePlot(4, 0);
    EXPECT_TRUE(mwtest::slotTraceVisible(4));
}

TEST_F(AScanGraph, SlotsOutsideTheElevenDrawNothing)
{
    std::vector<unsigned char> s = ramp();
    for (int slot : {-1, 11, 32767}) {
        // A drawn trace returns 0 as well, so this value cannot tell the two cases apart; the plot
        // count after the loop shows that nothing was drawn.
        EXPECT_EQ(0, ASCANGRAPH_PlotAScan(s.data(), slot, 0, 1, 1, 0x00FF00));
    }
    EXPECT_EQ(0, mwtest::plotCount());
}

TEST_F(AScanGraph, DeleteAllKeepsTheDiameterMarkerAndResetsEveryToggle)
{
    // Without this flag the diameter marker is not drawn, and the count below would be 12 instead
    // of 11 traces + 2 markers = 13.
    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
    ASCANGRAPH_MarkFloodedPositionOnXAxis(640, 0);
    std::vector<unsigned char> s = ramp();
    for (int slot = 0; slot < ASCANGRAPH_SLOT_COUNT; slot++)
        ASCANGRAPH_PlotAScan(s.data(), slot, 0, 1, 1, 0x00FF00);
    ASSERT_EQ(13, mwtest::plotCount());

    ASCANGRAPH_DeleteAllAScanPlots(1);
    EXPECT_EQ(1, mwtest::plotCount());
    EXPECT_FALSE(mwtest::marker(ASCANGRAPH_MARKER_FLOODED).found);
    mwtest::Marker blue = mwtest::marker(ASCANGRAPH_MARKER_DIAMETER);
    ASSERT_TRUE(blue.found);
    EXPECT_DOUBLE_EQ(1000.0, blue.x);
    for (int slot = 0; slot < ASCANGRAPH_SLOT_COUNT; slot++) {
        // The toggle constants run downwards, so the toggle of slot 10 is MAINPANEL_TOGGLE_SLOT_0
        // - 10.
        int toggle = MAINPANEL_TOGGLE_SLOT_0 - slot;
        EXPECT_FALSE(mwtest::visible(toggle)) << slot;
        EXPECT_TRUE(mwtest::dimmed(toggle)) << slot;
        EXPECT_EQ(0, mwtest::intValue(toggle)) << slot;
        EXPECT_EQ(0, ASCANGRAPH_GetSlotPlotHandle(slot));
    }
}

TEST_F(AScanGraph, MarkersAreReplacedNotAdded)
{
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
    EXPECT_FALSE(mwtest::marker(ASCANGRAPH_MARKER_DIAMETER).found) << "member details not set";
    gAppStatus.uiFlags |= APP_FLAG__MEMBER_DETAILS_SET;
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
    gAppSettings.iMemberDiameter = 500;
    ASCANGRAPH_MarkMemberDiameterOnXAxis();
    ASCANGRAPH_MarkFloodedPositionOnXAxis(100, 0);
    // With 1 as the second argument the position is divided by 25.4, so 254 lands at 10. The count
    // of 2 shows that this call replaced the line drawn for 100.
    ASCANGRAPH_MarkFloodedPositionOnXAxis(254, 1);
    EXPECT_EQ(2, mwtest::plotCount());
    mwtest::Marker blue = mwtest::marker(ASCANGRAPH_MARKER_DIAMETER);
    mwtest::Marker red = mwtest::marker(ASCANGRAPH_MARKER_FLOODED);
    ASSERT_TRUE(blue.found);
    ASSERT_TRUE(red.found);
    EXPECT_DOUBLE_EQ(500.0, blue.x);
    EXPECT_EQ(0x0000FF, blue.colour);
    EXPECT_NEAR(10.0, red.x, 1e-5);
    EXPECT_EQ(0xFF0000, red.colour);
    // The flooded line is drawn thicker than the diameter line.
    EXPECT_EQ(UI_PLOT_THICK_LINE,
              mwtest::plotAttr(ASCANGRAPH_GetMarkerPlotHandle(ASCANGRAPH_MARKER_FLOODED), UI_ATTR_PLOT_STYLE));
    EXPECT_EQ(UI_PLOT_THIN_LINE,
              mwtest::plotAttr(ASCANGRAPH_GetMarkerPlotHandle(ASCANGRAPH_MARKER_DIAMETER), UI_ATTR_PLOT_STYLE));
}

TEST_F(AScanGraph, AxisRangesForTheMemberAndTheSystemTest)
{
    gAppSettings.iDisplayUnits = UNITS__INCH;
    gAppSettings.iMemberDiameter = 254;
    ASCANGRAPH_UpdateXAxisRange();
    EXPECT_NEAR(254 * (double)1.3f / (double)25.4f, mwtest::xAxisMax(), 1e-9);
    EXPECT_EQ(1, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_XPRECISION));
    char name[32] = "";
    UI_GetCtrlAttributeString(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_XNAME, name, sizeof name);
    EXPECT_STREQ("inch", name);

    // No member diameter leaves the axes as they were.
    gAppSettings.iMemberDiameter = 0;
    ASCANGRAPH_UpdateXAxisRange();
    EXPECT_NEAR(254 * (double)1.3f / (double)25.4f, mwtest::xAxisMax(), 1e-9);

    // The system test range takes the given length without the 1.3 margin: 508 / 25.4 is about 20
    // inches, and 400 stays 400 in millimetres. A length of 0 leaves the last range in place.
    ASCANGRAPH_SetXAxisRangeForSystemTest(508);
    EXPECT_NEAR(508 / (double)25.4f, mwtest::xAxisMax(), 1e-9);
    gAppSettings.iDisplayUnits = UNITS__MM;
    ASCANGRAPH_SetXAxisRangeForSystemTest(400);
    EXPECT_DOUBLE_EQ(400.0, mwtest::xAxisMax());
    EXPECT_EQ(0, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_XPRECISION));
    ASCANGRAPH_SetXAxisRangeForSystemTest(0);
    EXPECT_DOUBLE_EQ(400.0, mwtest::xAxisMax());

    int mode = 0;
    double lo = -1, hi = -1;
    UI_GetAxisScalingMode(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_AXIS_Y, &mode, &lo, &hi);
    EXPECT_DOUBLE_EQ(0.0, lo);
    EXPECT_DOUBLE_EQ(100.0, hi);
}

} // namespace
