// Graphs: plots by handle, what a waveform draws, visibility, axis ranges,
// the pixel / coordinate mapping and mouse events.
#include "UITestPanels.h"

#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"

#include <QTest>
#include <qcustomplot.h>

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Checks the graph functions from two sides: through the UI calls that take a panel, a control and
// a plot handle, and directly on the QCustomPlot widget behind the control. SetUp fetches that
// widget once the base fixture has run, and the tests then compare its graphs, pens, axes and
// margins with what the calls were given. The mapping and mouse tests display the panel first,
// then convert between widget pixels, panel points and axis values.
class UIGraphTest : public UIPanelFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lookup below needs a valid panel.
        UIPanelFixture::SetUp();
        plot = qobject_cast<QCustomPlot *>(uiimpl::findControl(panel, UITEST_GRAPH)->widget.data());
        ASSERT_NE(nullptr, plot);
    }
    // Starts at -1, so a failed query cannot pass for an empty graph.
    int plots()
    {
        int n = -1;
        EXPECT_EQ(UI_OK, UI_GetNumGraphPlots(panel, UITEST_GRAPH, &n));
        return n;
    }
    QCustomPlot *plot = nullptr;
};

TEST_F(UIGraphTest, AWaveformSpansTheRangeItIsGiven)
{
    // An A-scan as the main window draws it: 640 bytes, gain 100/255, the
    // X step of a 260 mm axis.
    unsigned char samples[640];
    for (int i = 0; i < 640; i++)
        samples[i] = (unsigned char)(i % 256);
    // The pattern would leave 639 % 256 = 127 here; 255 puts the last point at full scale, 255 *
    // 100/255 = 100.
    samples[639] = 255;
    double dx = 260.0 / 640;
    int h = UI_PlotWaveform(panel, UITEST_GRAPH, samples, 640, UI_DATA_UINT8, 100.0 / 255, 0.0, 0.0, dx,
                            UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0x00FF00);
    ASSERT_GT(h, 0);
    ASSERT_EQ(1, plot->graphCount());
    QCPGraph *g = plot->graph(0);
    ASSERT_EQ(640, g->data()->size());
    EXPECT_DOUBLE_EQ(0.0, g->data()->at(0)->key);
    // Points start at 0, so the last of 640 lies one step short of the axis end: 639 * 0.40625 =
    // 259.59375, not 260.
    EXPECT_DOUBLE_EQ(639 * dx, g->data()->at(639)->key);
    EXPECT_DOUBLE_EQ(100.0, g->data()->at(639)->value);
    // Byte 128 has to count as unsigned and gives about 50.2; read as a signed byte it would turn
    // negative.
    EXPECT_DOUBLE_EQ(128 * 100.0 / 255, g->data()->at(128)->value);
    EXPECT_EQ(QColor(0, 255, 0), g->pen().color());
    EXPECT_EQ(QCPScatterStyle::ssNone, g->scatterStyle().shape());

    double ys[3] = {1.5, -2.0, 4.0};
    int h2 = UI_PlotWaveform(panel, UITEST_GRAPH, ys, 3, UI_DATA_DOUBLE, 2.0, 1.0, 10.0, 0.5, UI_PLOT_SCATTER,
                             UI_POINT_SQUARE, UI_LINE_SOLID, 0xFF0000);
    ASSERT_GT(h2, h);
    QCPGraph *g2 = plot->graph(1);
    // The third point has x = 10.0 + 2 * 0.5 = 11 and y = 4.0 * 2.0 + 1.0 = 9.
    EXPECT_DOUBLE_EQ(11.0, g2->data()->at(2)->key);
    EXPECT_DOUBLE_EQ(9.0, g2->data()->at(2)->value);
    // The scatter style draws its points without a line joining them.
    EXPECT_EQ(QCPGraph::lsNone, g2->lineStyle());
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_PlotWaveform(panel, UITEST_GRAPH, nullptr, 3, UI_DATA_DOUBLE, 1, 0, 0, 1,
                                                       UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0));
}

TEST_F(UIGraphTest, PlotsLiveByHandleUntilDeleted)
{
    double x[2] = {200.0, 200.0}, y[2] = {0.0, 100.0};
    int marker = UI_PlotXY(panel, UITEST_GRAPH, x, y, 2, UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0x0000FF);
    int thick = UI_PlotXY(panel, UITEST_GRAPH, x, y, 2, UI_PLOT_THICK_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0xFF0000);
    int line = UI_PlotLine(panel, UITEST_GRAPH, 0, 50, 100, 50, 1, 0xFFFFFF);
    int label = UI_PlotText(panel, UITEST_GRAPH, 737, 52, " 52", 0, 0xFFFFFF, UI_COLOR_TRANSPARENT);
    for (int h : {marker, thick, line, label})
        ASSERT_GT(h, 0);
    // Curves, the line and the text label all count as plots and share one handle space.
    EXPECT_EQ(4, plots());
    // Receives the plot style, not a pen width.
    int width = 0;
    ASSERT_EQ(UI_OK, UI_GetPlotAttributeInt(panel, UITEST_GRAPH, marker, UI_ATTR_PLOT_STYLE, &width));
    EXPECT_EQ(UI_PLOT_THIN_LINE, width);
    // Index 1 is the second plot created. UI_PlotXY makes a QCPCurve, while the waveform test
    // finds QCPGraph objects.
    EXPECT_GE(qobject_cast<QCPCurve *>(plot->plottable(1))->pen().width(), 3);  // the thick marker

    // Each attribute is set and read back in turn. Visibility goes off and on again first, so the
    // later steps work on a visible plot.
    struct Step {
        int attribute, value;
    } steps[] = {{UI_ATTR_VISIBLE, 0}, {UI_ATTR_VISIBLE, 1}, {UI_ATTR_TRACE_COLOR, 0x00FFFF},
                 {UI_ATTR_LINE_STYLE, UI_LINE_DASH}, {UI_ATTR_PLOT_THICKNESS, 2}};
    for (const Step &s : steps) {
        ASSERT_EQ(UI_OK, UI_SetPlotAttributeInt(panel, UITEST_GRAPH, marker, s.attribute, s.value));
        int v = -1;
        ASSERT_EQ(UI_OK, UI_GetPlotAttributeInt(panel, UITEST_GRAPH, marker, s.attribute, &v));
        EXPECT_EQ(s.value, v);
    }
    // Checked on the widget as well, since the read-back above would also succeed if the value
    // were merely stored.
    UI_SetPlotAttributeInt(panel, UITEST_GRAPH, marker, UI_ATTR_VISIBLE, 0);
    EXPECT_FALSE(plot->plottable(0)->visible());

    ASSERT_EQ(UI_OK, UI_DeleteGraphPlot(panel, UITEST_GRAPH, marker));
    EXPECT_EQ(3, plots());
    // A deleted handle stays invalid: a second delete or an attribute call gets an error and
    // leaves the remaining three plots alone.
    EXPECT_EQ(UI_ERR_INVALID_PLOT, UI_DeleteGraphPlot(panel, UITEST_GRAPH, marker));
    EXPECT_EQ(UI_ERR_INVALID_PLOT, UI_SetPlotAttributeInt(panel, UITEST_GRAPH, marker, UI_ATTR_VISIBLE, 1));
    ASSERT_EQ(UI_OK, UI_DeleteGraphPlot(panel, UITEST_GRAPH, UI_ALL_PLOTS));
    EXPECT_EQ(0, plots());
    // QCustomPlot keeps plottables and items in separate lists, so both must be empty after
    // deleting all plots.
    EXPECT_EQ(0, plot->plottableCount());
    EXPECT_EQ(0, plot->itemCount());
    EXPECT_EQ(UI_ERR_WRONG_KIND, UI_RefreshGraph(panel, UITEST_TABLE));
}

TEST_F(UIGraphTest, AxisRangesManualAndAutomatic)
{
    ASSERT_EQ(UI_OK, UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_X, UI_AXIS_MANUAL, 0.0, 260.0));
    ASSERT_EQ(UI_OK, UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_Y, UI_AXIS_MANUAL, 0.0, 100.0));
    int mode = 0;
    double lo = -1, hi = -1;
    ASSERT_EQ(UI_OK, UI_GetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_X, &mode, &lo, &hi));
    EXPECT_EQ(UI_AXIS_MANUAL, mode);
    EXPECT_EQ(0.0, lo);
    EXPECT_EQ(260.0, hi);
    EXPECT_EQ(UI_ERR_INVALID_VALUE, UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_X, UI_AXIS_MANUAL, 5, 5));
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_SetAxisScalingMode(panel, UITEST_GRAPH, 7, UI_AXIS_MANUAL, 0, 1));

    double x[3] = {10, 20, 30}, y[3] = {-5, 0, 45};
    UI_PlotXY(panel, UITEST_GRAPH, x, y, 3, UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0);
    // The 0, 0 limits do not become the range in automatic mode; it follows the data, whose y
    // values run from -5 to 45.
    ASSERT_EQ(UI_OK, UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_Y, UI_AXIS_AUTOSCALE, 0, 0));
    ASSERT_EQ(UI_OK, UI_GetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_Y, &mode, &lo, &hi));
    EXPECT_EQ(UI_AXIS_AUTOSCALE, mode);
    // The range only has to contain the data, which leaves room for padding at either end.
    EXPECT_LE(lo, -5.0);
    EXPECT_GE(hi, 45.0);

    // Divisions and label decimals as the gain editor sets them.
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_XDIVISIONS, 8));
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_XPRECISION, 1));
    EXPECT_EQ(1, plot->xAxis->numberPrecision());
    QSharedPointer<QCPAxisTickerFixed> fixed = plot->xAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
    ASSERT_FALSE(fixed.isNull());
    // Only Y was switched to automatic, so X still spans 0 to 260, and 8 divisions give a tick
    // step of 32.5.
    EXPECT_DOUBLE_EQ(260.0 / 8, fixed->tickStep());
}

// Starts from known axis values, lets QCustomPlot turn them into pixels and expects the UI call to
// find the values again.
TEST_F(UIGraphTest, PanelPointsMapToGraphCoordinates)
{
    UI_DisplayPanel(panel);
    UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_X, UI_AXIS_MANUAL, 200.0, 4500.0);
    UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_Y, UI_AXIS_MANUAL, 0.0, 90.0);
    UI_RefreshGraph(panel, UITEST_GRAPH);
    struct Case {
        double gx, gy;
    } cases[] = {{737.0, 52.0}, {200.0, 0.0}, {4500.0, 90.0}, {2350.0, 45.0}};
    int graphLeft = 0, graphTop = 0;
    UI_GetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_LEFT, &graphLeft);
    UI_GetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_TOP, &graphTop);
    for (const Case &c : cases) {
        // coordToPixel counts from the plot widget's corner while the call expects panel points,
        // hence the added left and top. The cast drops the pixel fraction, which the tolerance
        // below has to absorb.
        int px = graphLeft + (int)plot->xAxis->coordToPixel(c.gx);
        int py = graphTop + (int)plot->yAxis->coordToPixel(c.gy);
        double gx = 0, gy = 0;
        // The corners of the axis ranges count as inside too.
        int inside = UI_GetGraphCoordsFromPoint(panel, UITEST_GRAPH, px, py, &gx, &gy);
        EXPECT_EQ(1, inside) << c.gx;
        // One pixel of the 4300 mm axis is about 20 mm; of the 90 dB axis about 1 dB.
        EXPECT_NEAR(c.gx, gx, 4300.0 / plot->axisRect()->width() + 1e-9);
        EXPECT_NEAR(c.gy, gy, 90.0 / plot->axisRect()->height() + 1e-9);
    }
    double gx, gy;
    // This point is on the control but outside the axis rectangle, so the result is 0 and not an
    // error code.
    EXPECT_EQ(0, UI_GetGraphCoordsFromPoint(panel, UITEST_GRAPH, graphLeft + 1, graphTop + 1, &gx, &gy));
}

TEST_F(UIGraphTest, APlotAreaMarginKeepsRoomAroundThePlot)
{
    UI_DisplayPanel(panel);
    int margin = -1;
    ASSERT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_PLOT_AREA_MARGIN, &margin));
    EXPECT_EQ(0, margin);
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_PLOT_AREA_MARGIN, 24));
    UI_RefreshGraph(panel, UITEST_GRAPH);
    UI_GetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_PLOT_AREA_MARGIN, &margin);
    EXPECT_EQ(24, margin);
    // The margin applies to all four sides as a minimum. The axis rectangle may end further in, so
    // the right edge is checked as a limit: on a plot 400 wide it may be at most 376.
    EXPECT_EQ(QMargins(24, 24, 24, 24), plot->axisRect()->minimumMargins());
    EXPECT_LE(plot->axisRect()->rect().right(), plot->width() - 24);
    EXPECT_EQ(UI_ERR_INVALID_VALUE, UI_SetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_PLOT_AREA_MARGIN, -1));
}

TEST_F(UIGraphTest, GraphCoordinatesMapBackToThePanelPointsOfTheMouse)
{
    UI_DisplayPanel(panel);
    UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_X, UI_AXIS_MANUAL, 200.0, 4500.0);
    UI_SetAxisScalingMode(panel, UITEST_GRAPH, UI_AXIS_Y, UI_AXIS_MANUAL, 0.0, 90.0);
    UI_RefreshGraph(panel, UITEST_GRAPH);
    // The last two cases lie off the axes, x 100 below 200 and y 95 above 90. They return 0 yet
    // still deliver a point, which must map back just as closely as the others.
    struct Case {
        double gx, gy;
        int inside;
    } cases[] = {{737.0, 52.0, 1}, {200.0, 0.0, 1}, {4500.0, 90.0, 1}, {100.0, 45.0, 0}, {2350.0, 95.0, 0}};
    for (const Case &c : cases) {
        int px = -1, py = -1;
        EXPECT_EQ(c.inside, UI_GetPointFromGraphCoords(panel, UITEST_GRAPH, c.gx, c.gy, &px, &py)) << c.gx;
        double gx = 0, gy = 0;
        // The return value is left out here because the outside points are expected to map back
        // too.
        UI_GetGraphCoordsFromPoint(panel, UITEST_GRAPH, px, py, &gx, &gy);
        EXPECT_NEAR(c.gx, gx, 4300.0 / plot->axisRect()->width() + 1e-9);
        EXPECT_NEAR(c.gy, gy, 90.0 / plot->axisRect()->height() + 1e-9);
    }
    int px, py;
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_GetPointFromGraphCoords(panel, UITEST_GRAPH, 1.0, 1.0, nullptr, &py));
    // NaN has no pixel position and is rejected like the null pointer above.
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_GetPointFromGraphCoords(panel, UITEST_GRAPH, NAN, 1.0, &px, &py));
}

TEST_F(UIGraphTest, MouseOnTheGraphReachesTheCallbackInPanelCoordinates)
{
    UI_DisplayPanel(panel);
    // Lets pending events from showing the panel run before any mouse input is sent.
    UI_ProcessSystemEvents();
    int graphLeft = 0, graphTop = 0;
    UI_GetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_LEFT, &graphLeft);
    UI_GetCtrlAttributeInt(panel, UITEST_GRAPH, UI_ATTR_TOP, &graphTop);
    // QTest positions are relative to the plot widget, so (40, 50) has to arrive as (graphLeft +
    // 40, graphTop + 50).
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(40, 50));
    QTest::mouseMove(plot, QPoint(45, 60));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(45, 60));
    ASSERT_EQ(1, UITEST_Count(UITEST_GRAPH, UI_EVENT_LEFT_CLICK));
    ASSERT_EQ(1, UITEST_Count(UITEST_GRAPH, UI_EVENT_LEFT_CLICK_UP));
    // The log can also hold moves, so entries are picked by event; the two counts asserted above
    // ensure that both branches are reached.
    for (const UITestEvent &e : UITEST_Events()) {
        if (e.event == UI_EVENT_LEFT_CLICK) {
            EXPECT_EQ(graphLeft + 40, e.data1);
            EXPECT_EQ(graphTop + 50, e.data2);
        }
        if (e.event == UI_EVENT_LEFT_CLICK_UP) {
            EXPECT_EQ(graphLeft + 45, e.data1);
            EXPECT_EQ(graphTop + 60, e.data2);
        }
    }
    // How many moves are reported is left open, so one is enough.
    EXPECT_GE(UITEST_Count(UITEST_GRAPH, UI_EVENT_MOUSE_MOVE), 1);
}

} // namespace
