// A freshly loaded main window for each test, and readers of what its
// controls show, all through the ui layer's getters.
#ifndef ORVFMD_TESTS_MAINWINDOWTESTSUPPORT_H
#define ORVFMD_TESTS_MAINWINDOWTESTSUPPORT_H

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "operation/AScanGraphs.h"
#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"

namespace mwtest {

inline int intAttr(int control, int attribute)
{
    // The -12345 start value is what the caller gets if the getter stores nothing, so a failed
    // comparison shows a number that stands out instead of an indeterminate one.
    int value = -12345;
    UI_GetCtrlAttributeInt(ghMainPanel, control, attribute, &value);
    return value;
}

inline int intValue(int control)
{
    int value = -12345;
    UI_GetCtrlValInt(ghMainPanel, control, &value);
    return value;
}

inline std::string text(int control)
{
    // The buffer starts zeroed and the result is built up to the first NUL, so the string has the
    // length of the text and not 8192.
    std::vector<char> buf(8192, '\0');
    UI_GetCtrlValString(ghMainPanel, control, buf.data(), buf.size());
    return std::string(buf.data());
}

inline void replaceText(int control, const char *value)
{
    UI_ResetTextBox(ghMainPanel, control, value);
}

inline bool ledOn(int control)
{
    return intValue(control) != 0;
}

inline int ledOnColour(int control)
{
    return intAttr(control, UI_ATTR_ON_COLOR);
}

inline void setLed(int control, int on)
{
    UI_SetCtrlValInt(ghMainPanel, control, on);
}

inline bool visible(int control)
{
    return intAttr(control, UI_ATTR_VISIBLE) != 0;
}

inline void setVisible(int control, int on)
{
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_VISIBLE, on);
}

inline bool dimmed(int control)
{
    return intAttr(control, UI_ATTR_DIMMED) != 0;
}

inline double maxValue(int control)
{
    double value = -12345;
    UI_GetCtrlAttributeDouble(ghMainPanel, control, UI_ATTR_MAX_VALUE, &value);
    return value;
}

inline int toggleValue(int slot)
{
    // Toggle controls are numbered downwards from slot 0: slot 2 is control
    // MAINPANEL_TOGGLE_SLOT_0 - 2. toggleLabel counts the same way.
    return intValue(MAINPANEL_TOGGLE_SLOT_0 - slot);
}

inline std::string toggleLabel(int slot)
{
    char buf[64] = "";
    UI_GetCtrlAttributeString(ghMainPanel, MAINPANEL_TOGGLE_SLOT_0 - slot, UI_ATTR_LABEL_TEXT, buf, sizeof buf);
    return buf;
}

inline int plotAttr(int handle, int attribute)
{
    int value = -12345;
    UI_GetPlotAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, handle, attribute, &value);
    return value;
}

inline int plotCount()
{
    int n = -1;
    UI_GetNumGraphPlots(ghMainPanel, MAINPANEL_GRAPH_ASCAN, &n);
    return n;
}

struct PlotData {
    std::vector<double> x, y;
};

inline PlotData plotData(int handle)
{
    PlotData d;
    // With null arrays and a capacity of 0 the call only reports the point count. The second call
    // then fills vectors of exactly that size. A count of zero or less leaves both vectors empty.
    int n = UI_GetPlotData(ghMainPanel, MAINPANEL_GRAPH_ASCAN, handle, nullptr, nullptr, 0);
    if (n > 0) {
        d.x.resize(n);
        d.y.resize(n);
        UI_GetPlotData(ghMainPanel, MAINPANEL_GRAPH_ASCAN, handle, d.x.data(), d.y.data(), n);
    }
    return d;
}

struct Marker {
    bool found;
    double x;
    int colour;
};

// A marker on the graph: a two-point vertical line.
inline Marker marker(int which)
{
    int handle = ASCANGRAPH_GetMarkerPlotHandle(which);
    if (handle <= 0)
        return {false, 0.0, -1};
    PlotData d = plotData(handle);
    // The size is tested first, so the indexing after it stays in range. The comparisons are
    // exact: x {42, 42} with y {0, 100} is a marker at 42, while a slanted line or a third point
    // gives found = false and colour -1.
    if (d.x.size() != 2 || d.x[0] != d.x[1] || d.y[0] != 0.0 || d.y[1] != 100.0)
        return {false, 0.0, -1};
    return {true, d.x[0], plotAttr(handle, UI_ATTR_TRACE_COLOR)};
}

inline double xAxisMax()
{
    int mode = 0;
    double lo = 0, hi = 0;
    UI_GetAxisScalingMode(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_AXIS_X, &mode, &lo, &hi);
    return hi;
}

// A slot's trace is on show when it exists, is visible, and its toggle says so.
inline bool slotTraceVisible(int slot)
{
    int handle = ASCANGRAPH_GetSlotPlotHandle(slot);
    if (handle <= 0)
        return false;
    bool shown = plotAttr(handle, UI_ATTR_VISIBLE) != 0;
    // This reader is also a check: a toggle that disagrees with the plot fails the running test
    // without stopping it. The return value follows the plot, and a slot with no plot returns
    // earlier with its toggle unchecked.
    EXPECT_EQ(shown ? 1 : 0, toggleValue(slot)) << "toggle of slot " << slot;
    return shown;
}

inline int slotTraceColour(int slot)
{
    int handle = ASCANGRAPH_GetSlotPlotHandle(slot);
    return handle > 0 ? plotAttr(handle, UI_ATTR_TRACE_COLOR) : -1;
}

class MainPanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
        // A fatal failure here makes gtest skip the test body, so tests can rely on a positive
        // panel handle. TearDown still runs in that case.
        ASSERT_GT(ghMainPanel, 0);
        ASCANGRAPH_DeleteAllAScanPlots(0);
        // The status, the results and the mode flags are globals that outlive a test, so they are
        // reset here to keep one test's state out of the next.
        memset(&gAppStatus, 0, sizeof gAppStatus);
        APPSETTINGS_SetDefaultValues();
        FMDTEST_ClearResults();
        SYSTEMTEST_ClearSystemTestResults();
        giDemoModeSystem = 0;
        giFullModeSystem = 0;
    }
    void TearDown() override
    {
        UI_DiscardPanel(ghMainPanel);
        // The readers above pass ghMainPanel to each ui call, so it must not go on naming a
        // discarded panel.
        ghMainPanel = 0;
        memset(&gAppStatus, 0, sizeof gAppStatus);
        FMDTEST_ClearResults();
        SYSTEMTEST_ClearSystemTestResults();
    }
};

} // namespace mwtest

#endif
