// Graph controls: traces, markers and text labels as plots with handles.
//
// A plot lives until UI_DeleteGraphPlot. While the graph's UI_ATTR_REFRESH_GRAPH
// is 1 (default) every change is drawn at once; with 0 changes collect until
// UI_RefreshGraph. Axes: X along the bottom, the left Y axis; both start
// manual 0..10. Calls from other threads are marshalled (UIPanels.h); the
// plotting calls wait for the handle.
#ifndef ORVFMD_UIGRAPH_H
#define ORVFMD_UIGRAPH_H

#include "platform/ui/UIConstants.h"

#define UI_AXIS_X 1
#define UI_AXIS_Y 2

#define UI_AXIS_MANUAL 1     // the range given
#define UI_AXIS_AUTOSCALE 2  // follows the visible plots

#define UI_ALL_PLOTS (-1)

// Waveform: count samples of y (UI_DATA_UINT8 unsigned bytes, UI_DATA_INT
// ints, UI_DATA_DOUBLE doubles) drawn at x = x0 + i * dx, y = sample * yGain +
// yOffset. plotStyle UI_PLOT_*, pointStyle UI_POINT_*, lineStyle UI_LINE_*,
// colour 0xRRGGBB. The samples are copied. Returns the plot handle
// (positive) or a UI_ERR_* code.
int UI_PlotWaveform(int panel, int control, const void *y, int count, int dataType, double yGain, double yOffset,
                    double x0, double dx, int plotStyle, int pointStyle, int lineStyle, int color);

// count points (x[i], y[i]), joined in order. Returns the handle.
int UI_PlotXY(int panel, int control, const double *x, const double *y, int count, int plotStyle, int pointStyle,
              int lineStyle, int color);

// A straight segment from (x1, y1) to (x2, y2), width in pixels. Returns the handle.
int UI_PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int width, int color);

// A text whose top-left corner sits at (x, y) in graph coordinates; pointSize
// 0 takes the graph's font. backColor may be UI_COLOR_TRANSPARENT. Returns the handle.
int UI_PlotText(int panel, int control, double x, double y, const char *text, int pointSize, int textColor,
                int backColor);

// Deletes one plot or every plot (UI_ALL_PLOTS).
int UI_DeleteGraphPlot(int panel, int control, int plot);

// Plot attributes: UI_ATTR_VISIBLE, UI_ATTR_TRACE_COLOR, UI_ATTR_LINE_STYLE,
// UI_ATTR_PLOT_STYLE, UI_ATTR_POINT_STYLE, UI_ATTR_PLOT_THICKNESS.
int UI_SetPlotAttributeInt(int panel, int control, int plot, int attribute, int value);
int UI_GetPlotAttributeInt(int panel, int control, int plot, int attribute, int *value);

// Number of plots on the graph (visible or not).
int UI_GetNumGraphPlots(int panel, int control, int *count);

// The points of a waveform or XY plot, in graph coordinates: copies up to
// maxCount of them into x and y (either may be null to only count) and
// returns the plot's number of points, or a UI_ERR_* code (a line or text
// plot gives UI_ERR_WRONG_KIND).
int UI_GetPlotData(int panel, int control, int plot, double *x, double *y, int maxCount);

// Draws the graph now.
int UI_RefreshGraph(int panel, int control);

// Axis range: mode UI_AXIS_MANUAL with min < max, or UI_AXIS_AUTOSCALE (min
// and max ignored). Reading gives the mode and the range in force.
int UI_SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
int UI_GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max);

// Converts a point of the panel's client area (the x, y of a mouse event) to
// graph coordinates. Returns 1 inside the plot area, 0 outside (the
// coordinates are still given), or a UI_ERR_* code.
int UI_GetGraphCoordsFromPoint(int panel, int control, int x, int y, double *graphX, double *graphY);

// The reverse: the point of the panel's client area (pixels, rounded) where
// graph coordinates (graphX, graphY) are drawn. Returns 1 inside the plot
// area, 0 outside (the point is still given), or a UI_ERR_* code.
int UI_GetPointFromGraphCoords(int panel, int control, double graphX, double graphY, int *x, int *y);

#endif
