// Reading back the points of a plot.
#include "UITestPanels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plots a scaled waveform and a vertical line, then reads their points back through UI_GetPlotData
// and checks that they come out in graph coordinates, not as raw samples. The rest covers the
// edges: a count without buffers, a short buffer, an unknown handle and a negative size.
TEST(UIGraphData, WaveformAndXYPointsReadBackInGraphCoordinates)
{
    UITEST_RegisterPanels();
    int panel = UI_LoadPanel(0, UITEST_FILE, UITEST_PANEL_MAIN);
    ASSERT_GT(panel, 0);
    const unsigned char samples[4] = {0, 51, 255, 102};
    // Each point is x = 2.0 + index * 0.5 and y = sample * 100/255 + 1.0, so sample 51 becomes 21
    // and 255 becomes 101.
    int wave = UI_PlotWaveform(panel, UITEST_GRAPH, samples, 4, UI_DATA_UINT8, 100.0 / 255.0, 1.0, 2.0, 0.5,
                               UI_PLOT_THIN_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0x00FF00);
    ASSERT_GT(wave, 0);
    const double xs[2] = {7.0, 7.0}, ys[2] = {0.0, 100.0};
    int line = UI_PlotXY(panel, UITEST_GRAPH, xs, ys, 2, UI_PLOT_THICK_LINE, UI_POINT_NONE, UI_LINE_SOLID, 0xFF0000);
    ASSERT_GT(line, 0);

    // Null buffers with size 0 ask just for the number of points.
    EXPECT_EQ(4, UI_GetPlotData(panel, UITEST_GRAPH, wave, nullptr, nullptr, 0));
    std::vector<double> x(4), y(4);
    ASSERT_EQ(4, UI_GetPlotData(panel, UITEST_GRAPH, wave, x.data(), y.data(), 4));
    EXPECT_EQ((std::vector<double>{2.0, 2.5, 3.0, 3.5}), x);
    EXPECT_DOUBLE_EQ(1.0, y[0]);
    EXPECT_DOUBLE_EQ(21.0, y[1]);
    EXPECT_DOUBLE_EQ(101.0, y[2]);
    // A short buffer takes what fits; the count is still the plot's.
    double first = 0;
    EXPECT_EQ(4, UI_GetPlotData(panel, UITEST_GRAPH, wave, &first, nullptr, 1));
    EXPECT_DOUBLE_EQ(2.0, first);

    double lx[2] = {0, 0}, ly[2] = {0, 0};
    ASSERT_EQ(2, UI_GetPlotData(panel, UITEST_GRAPH, line, lx, ly, 2));
    EXPECT_DOUBLE_EQ(7.0, lx[0]);
    EXPECT_DOUBLE_EQ(7.0, lx[1]);
    EXPECT_DOUBLE_EQ(0.0, ly[0]);
    EXPECT_DOUBLE_EQ(100.0, ly[1]);

    EXPECT_EQ(UI_ERR_INVALID_PLOT, UI_GetPlotData(panel, UITEST_GRAPH, 987654, nullptr, nullptr, 0));
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_GetPlotData(panel, UITEST_GRAPH, wave, x.data(), y.data(), -1));
    UI_DiscardPanel(panel);
}

} // namespace
