/*
 * Draws A-scan traces and two vertical markers on the main panel's graph, and keeps each slot's
 * toggle control in step with its trace. The plot handles kept here tie the calls together:
 * plotting stores them, and hiding or deleting looks them up. The X axis range has to be set
 * before a trace is plotted, because the sample spacing is taken from the axis at that moment.
 * Traces and markers are both drawn in the axis unit, inch or mm.
 */
#include "operation/AScanGraphs.h"

#include <stdio.h>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"

#define ASCAN_Y_MAX 100.0

// Plot handle of each slot's trace (0: none) and the colour last used for it.
static int sSlotPlot[ASCANGRAPH_SLOT_COUNT];
static int sSlotColour[ASCANGRAPH_SLOT_COUNT];
static int sFloodedMarker;
static int sDiameterMarker;

static int toggleOf(int slot)
{
    // Toggle control ids run downwards from slot 0, so slot 2 is MAINPANEL_TOGGLE_SLOT_0 - 2. The
    // ids must stay consecutive in the panel for this to hold.
    return MAINPANEL_TOGGLE_SLOT_0 - slot;
}

static int validSlot(int slot)
{
    return slot >= 0 && slot < ASCANGRAPH_SLOT_COUNT;
}

static void refresh(void)
{
    UI_RefreshGraph(ghMainPanel, MAINPANEL_GRAPH_ASCAN);
}

// A vertical line from (x, 0) to (x, 100).
static int plotMarker(double x, int colour, int plotStyle)
{
    double xs[2] = {x, x};
    double ys[2] = {0.0, ASCAN_Y_MAX};
    int handle = UI_PlotXY(ghMainPanel, MAINPANEL_GRAPH_ASCAN, xs, ys, 2, plotStyle, UI_POINT_NONE, UI_LINE_SOLID,
                           colour);
    // A failed plot is stored as 0, the same value as no plot, so later deletes skip it.
    return handle > 0 ? handle : 0;
}

static void deletePlot(int *handle)
{
    // Clearing the handle afterwards makes a repeated delete harmless and keeps a stale handle
    // from being used.
    if (*handle > 0)
        UI_DeleteGraphPlot(ghMainPanel, MAINPANEL_GRAPH_ASCAN, *handle);
    *handle = 0;
}

// Resets the toggles of empty slots too. The diameter marker is left in place, since it belongs to
// the member and not to a trace.
void ASCANGRAPH_DeleteAllAScanPlots(int redraw)
{
    for (int slot = 0; slot < ASCANGRAPH_SLOT_COUNT; slot++) {
        deletePlot(&sSlotPlot[slot]);
        int toggle = toggleOf(slot);
        UI_SetCtrlAttributeInt(ghMainPanel, toggle, UI_ATTR_DIMMED, 1);
        UI_SetCtrlAttributeInt(ghMainPanel, toggle, UI_ATTR_VISIBLE, 0);
        UI_SetCtrlValInt(ghMainPanel, toggle, 0);
    }
    deletePlot(&sFloodedMarker);
    refresh();
    if (redraw)
        UI_ProcessDrawEvents();
}

void ASCANGRAPH_HidePlot(int slot, int hide)
{
    if (!validSlot(slot) || sSlotPlot[slot] <= 0)
        return;
    UI_SetPlotAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, sSlotPlot[slot], UI_ATTR_VISIBLE, hide ? 0 : 1);
    UI_SetCtrlValInt(ghMainPanel, toggleOf(slot), hide ? 0 : 1);
    refresh();
}

void ASCANGRAPH_HideAllPlots(int redraw)
{
    // The walk ends at the first empty slot, so it relies on slots being filled from 0 upwards
    // without gaps.
    for (int slot = 0; slot < ASCANGRAPH_SLOT_COUNT && sSlotPlot[slot] > 0; slot++) {
        UI_SetPlotAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, sSlotPlot[slot], UI_ATTR_VISIBLE, 0);
        UI_SetCtrlValInt(ghMainPanel, toggleOf(slot), 0);
    }
    if (redraw)
        refresh();
}

int ASCANGRAPH_PlotAScan(const unsigned char *samples, int slot, int systemTest, int keep, int showOnly,
                         int colour)
{
    if (!validSlot(slot) || !samples)
        return 0;
    double xMin = 0.0, xMax = 0.0;
    int mode = 0;
    UI_GetAxisScalingMode(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_AXIS_X, &mode, &xMin, &xMax);
    // Spreads the samples from 0 up to the current axis maximum. The step is fixed once plotted,
    // so a later range change does not restretch the trace.
    double xStep = xMax / (double)ASCANGRAPH_SAMPLES;
    sSlotColour[slot] = colour;

    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_REFRESH_GRAPH, 0);
    if (showOnly)
        ASCANGRAPH_HideAllPlots(0);

    // The gain maps a sample byte to the 0..100 axis: 255 becomes 100 and 51 becomes 20.
    int handle = UI_PlotWaveform(ghMainPanel, MAINPANEL_GRAPH_ASCAN, samples, ASCANGRAPH_SAMPLES, UI_DATA_UINT8,
                                 ASCAN_Y_MAX / 255.0, 0.0, 0.0, xStep, UI_PLOT_THIN_LINE, UI_POINT_NONE,
                                 UI_LINE_SOLID, colour);
    if (keep) {
        // A slot holds one trace: one left over from a caller that did not
        // clear first is replaced rather than orphaned.
        if (sSlotPlot[slot] > 0 && sSlotPlot[slot] != handle)
            deletePlot(&sSlotPlot[slot]);
        sSlotPlot[slot] = handle > 0 ? handle : 0;
        UTIL_DebugPrintf("ASCANGRAPH_PlotAScan Index %d Handle %d\r\n", slot, handle);
    }

    int toggle = toggleOf(slot);
    if (showOnly) {
        UI_SetCtrlValInt(ghMainPanel, toggle, 1);
    } else {
        // A trace not meant to be shown is still plotted, only invisible, so ASCANGRAPH_HidePlot
        // can reveal a kept one later without its samples.
        if (handle > 0)
            UI_SetPlotAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, handle, UI_ATTR_VISIBLE, 0);
        UI_SetCtrlValInt(ghMainPanel, toggle, 0);
    }

    char label[16];
    // Labels count from 1: slot 0 reads "ST.1" or "Cyc.1".
    snprintf(label, sizeof label, systemTest ? "ST.%d" : "Cyc.%d", slot + 1);
    UI_SetCtrlAttributeString(ghMainPanel, toggle, UI_ATTR_LABEL_TEXT, label);
    UI_SetCtrlAttributeInt(ghMainPanel, toggle, UI_ATTR_DIMMED, 0);
    UI_SetCtrlAttributeInt(ghMainPanel, toggle, UI_ATTR_VISIBLE, 1);
    refresh();
    return 0;
}

int ASCANGRAPH_GetSlotPlotHandle(int slot)
{
    return validSlot(slot) ? sSlotPlot[slot] : 0;
}

int ASCANGRAPH_GetMarkerPlotHandle(int marker)
{
    if (marker == ASCANGRAPH_MARKER_DIAMETER)
        return sDiameterMarker;
    if (marker == ASCANGRAPH_MARKER_FLOODED)
        return sFloodedMarker;
    return 0;
}

static void setXAxis(double range, int inch)
{
    UI_SetAxisScalingMode(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_AXIS_X, UI_AXIS_MANUAL, 0.0, range);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_XPRECISION, inch ? 1 : 0);
    UI_SetCtrlAttributeString(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_XNAME, inch ? "inch" : "mm");
}

void ASCANGRAPH_UpdateXAxisRange(void)
{
    int inch = APPSETTINGS_GetUnitsInch() ? 1 : 0;
    double range = APPSETTINGS_GetAScanXRangedbl(inch);
    // Written as a negated test so that a NaN range is refused along with zero and negative ones;
    // the axis then stays as it was.
    if (!(range > 0.0))
        return;
    setXAxis(range, inch);
    UI_SetAxisScalingMode(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_AXIS_Y, UI_AXIS_MANUAL, 0.0, ASCAN_Y_MAX);
    refresh();
}

void ASCANGRAPH_SetXAxisRangeForSystemTest(unsigned int rangeMm)
{
    int inch = APPSETTINGS_GetUnitsInch() ? 1 : 0;
    double range = (double)rangeMm;
    if (inch)
        range /= (double)APPSETTINGS_MM_PER_INCH;
    // An empty range would leave no axis to draw the trace on.
    if (!(range > 0.0))
        return;
    setXAxis(range, inch);
    refresh();
}

void ASCANGRAPH_MarkMemberDiameterOnXAxis(void)
{
    // With no member details set, this returns before the delete, so a marker drawn earlier stays.
    if (!(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET))
        return;
    deletePlot(&sDiameterMarker);
    double d = APPSETTINGS_GetMemberDiameterdbl(APPSETTINGS_GetUnitsInch() ? 1 : 0);
    sDiameterMarker = plotMarker(d, ASCANGRAPH_COLOUR_DIAMETER, UI_PLOT_THIN_LINE);
    refresh();
}

// The position is always given in mm; inch only selects the conversion. It has to match the unit
// the axis is showing, which is not checked here, or the marker lands at the wrong place.
void ASCANGRAPH_MarkFloodedPositionOnXAxis(int positionMm, int inch)
{
    double x = (double)positionMm;
    if (inch)
        x /= (double)APPSETTINGS_MM_PER_INCH;
    // Only one handle is kept per marker, so the old line must go before the new one overwrites
    // it.
    deletePlot(&sFloodedMarker);
    sFloodedMarker = plotMarker(x, ASCANGRAPH_COLOUR_FLOODED, UI_PLOT_THICK_LINE);
    refresh();
}
