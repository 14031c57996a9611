// Graph controls over QCustomPlot: traces, markers and texts as plots with
// handles, axis ranges and the pixel / coordinate mapping.
#include "platform/ui/UIInternal.h"

#include <qcustomplot.h>

#include <cmath>

namespace uiimpl {

// Backs each graph control with a QCustomPlot widget and a GraphState that remembers its axis
// settings and its plots by handle. The public UI_ functions check arguments that need no graph,
// then pass a lambda through onGraph, which finds the control on the main thread and hands over
// its state. Plotting calls create a QCustomPlot object, wrap it in a PlotEntry and store it
// through addEntry; later calls find the entry by handle. Changes end in redraw, which applies
// both axes and replots unless automatic refresh is off, so settings are stored first and reach
// the axes there.
enum PlotKind { PLOT_WAVEFORM = 1, PLOT_XY, PLOT_LINE, PLOT_TEXT };

// One plot as the caller configured it. The values here are the caller's own settings;
// applyPlotStyle derives what is drawn from them, so reading an attribute gives back what was set
// and not a substituted width or marker.
struct PlotEntry {
    int kind = 0;
    // Curves and waveforms fill plottable, while segments and texts fill item; the other pointer
    // stays null. The QCustomPlot owns the object, so these are QPointers that turn null if it is
    // deleted first.
    QPointer<QCPAbstractPlottable> plottable;
    QPointer<QCPAbstractItem> item;
    int color = 0;
    int plotStyle = UI_PLOT_THIN_LINE;
    int pointStyle = UI_POINT_NONE;
    int lineStyle = UI_LINE_SOLID;
    int thickness = 1;
    bool visible = true;
};

// Settings of one axis, kept apart from the QCPAxis so that they can change while refresh is off.
// In autoscale mode min and max keep the last manual range and do not describe what is shown.
struct AxisState {
    int mode = UI_AXIS_MANUAL;
    double min = 0.0, max = 10.0;
    int divisions = 0;
    int precision = -1;  // -1: automatic
    int color = -1;
    bool grid = true;
};

// Owned by the Control, whereas the widget belongs to its Qt parent. The QPointer tells when the
// widget has gone before this state, and callers test it before using the plot.
struct GraphState {
    QPointer<QCustomPlot> plot;
    std::map<int, PlotEntry> plots;
    bool autoRefresh = true;
    AxisState x, y;
    // -1 means never set: the getters then report a default colour, and applyAxis leaves the grid
    // pen alone.
    int bgColor = -1, plotBgColor = -1, gridColor = -1;
    int margin = 0;
};

// Shared by all graphs, so a handle from one graph is not found in another, and a deleted plot's
// handle is not given out again. It has no lock because it is only incremented on the main thread.
static int gLastPlot = 0;

// Must be defined where GraphState is complete; the header only forward-declares it, and the
// unique_ptr in Control relies on this operator to delete it.
void GraphStateDeleter::operator()(GraphState *state) const
{
    delete state;
}

// Dereferences g->plot, so the caller must have checked it. Anything other than UI_AXIS_X selects
// the left Y axis.
static QCPAxis *axisOf(GraphState *g, int axis)
{
    return axis == UI_AXIS_X ? g->plot->xAxis : g->plot->yAxis;
}

// Pushes the stored settings of one axis to its QCPAxis without replotting. The range comes first
// because the tick step and origin below are computed from it. It runs again on each redraw, so
// the divisions follow an autoscaled range.
static void applyAxis(GraphState *g, int which)
{
    AxisState &a = which == UI_AXIS_X ? g->x : g->y;
    QCPAxis *axis = axisOf(g, which);
    if (a.mode == UI_AXIS_AUTOSCALE) {
        // Only plottables can be fitted; segments and texts are items and have no part in it. With
        // no visible plottable the axis keeps its present range.
        bool any = false;
        for (auto &entry : g->plots)
            any = any || (entry.second.plottable && entry.second.visible);
        if (any)
            axis->rescale(true);
    } else {
        axis->setRange(a.min, a.max);
    }
    if (a.divisions > 0) {
        // Divides the current range evenly: 0 to 10 with 5 divisions gives a step of 2 and ticks
        // at 0, 2, 4, 6, 8 and 10. Strategy ssNone stops QCustomPlot from changing the step, and
        // the origin at the lower end puts the first tick on the axis edge even for a range such
        // as 1 to 11.
        QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
        QCPRange r = axis->range();
        ticker->setTickStep((r.upper - r.lower) / a.divisions);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        ticker->setTickOrigin(r.lower);
        // Going back to 0 divisions has to replace the fixed ticker, or its old step would stay in
        // force. The type test avoids making a new default ticker on each redraw.
        axis->setTicker(ticker);
    } else if (axis->ticker().dynamicCast<QCPAxisTickerFixed>()) {
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    }
    if (a.precision >= 0) {
        // Fixed notation makes the precision a count of decimals; in the automatic format below, 6
        // counts significant digits.
        axis->setNumberFormat(QStringLiteral("f"));
        axis->setNumberPrecision(a.precision);
    } else {
        axis->setNumberFormat(QStringLiteral("gb"));
        axis->setNumberPrecision(6);
    }
    if (a.color >= 0) {
        QColor col = toQColor(a.color);
        axis->setBasePen(QPen(col));
        axis->setTickPen(QPen(col));
        axis->setSubTickPen(QPen(col));
        axis->setTickLabelColor(col);
        axis->setLabelColor(col);
    }
    axis->grid()->setVisible(a.grid);
    if (g->gridColor >= 0)
        axis->grid()->setPen(QPen(toQColor(g->gridColor), 0, Qt::DotLine));
}

// Does nothing while refresh is off unless force is set, so stored axis settings wait for
// UI_RefreshGraph or another forced call.
static void redraw(GraphState *g, bool force)
{
    if (!g->plot || !(g->autoRefresh || force))
        return;
    applyAxis(g, UI_AXIS_X);
    applyAxis(g, UI_AXIS_Y);
    // The viewport normally follows the widget's resize event, which may not have arrived yet, for
    // instance while the window is hidden. Without this the layout would be computed for the old
    // size and the pixel mapping would be off.
    if (g->plot->viewport() != g->plot->rect())
        g->plot->setViewport(g->plot->rect());
    g->plot->replot(QCustomPlot::rpImmediateRefresh);
}

static Qt::PenStyle penStyle(int lineStyle)
{
    switch (lineStyle) {
    case UI_LINE_DASH: return Qt::DashLine;
    case UI_LINE_DOT: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

static QCPScatterStyle scatterStyle(int pointStyle, const QColor &color)
{
    QCPScatterStyle::ScatterShape shape;
    switch (pointStyle) {
    case UI_POINT_SQUARE: shape = QCPScatterStyle::ssSquare; break;
    case UI_POINT_CIRCLE: shape = QCPScatterStyle::ssCircle; break;
    case UI_POINT_CROSS: shape = QCPScatterStyle::ssCross; break;
    case UI_POINT_DISC: shape = QCPScatterStyle::ssDisc; break;
    default: return QCPScatterStyle(QCPScatterStyle::ssNone);
    }
    return QCPScatterStyle(shape, color, 6);
}

// Translates an entry's settings to whichever QCustomPlot object it holds. It does not replot, so
// callers follow it with redraw.
static void applyPlotStyle(PlotEntry &e)
{
    QColor color = toQColor(e.color);
    // Thick line sets a floor and not a fixed width: thickness 1 is drawn 3 wide, thickness 5
    // stays 5.
    int width = e.plotStyle == UI_PLOT_THICK_LINE ? std::max(3, e.thickness) : e.thickness;
    QPen pen(color, width, penStyle(e.lineStyle));
    int point = e.pointStyle;
    // These two styles would show no points without a marker, so UI_POINT_NONE becomes a square or
    // a disc. Only the local variable changes; the entry still holds UI_POINT_NONE and goes back
    // to no marker when the plot style changes.
    if (e.plotStyle == UI_PLOT_CONNECTED_POINTS && point == UI_POINT_NONE)
        point = UI_POINT_SQUARE;
    if (e.plotStyle == UI_PLOT_SCATTER && point == UI_POINT_NONE)
        point = UI_POINT_DISC;
    bool line = e.plotStyle != UI_PLOT_SCATTER;
    // qobject_cast gives null for a null pointer or another class, so the chain passes over an
    // empty plottable and reaches the item. Segments take just the pen and texts just the colour,
    // whatever else the entry holds.
    if (QCPGraph *g = qobject_cast<QCPGraph *>(e.plottable.data())) {
        g->setPen(pen);
        g->setLineStyle(line ? QCPGraph::lsLine : QCPGraph::lsNone);
        g->setScatterStyle(scatterStyle(point, color));
    } else if (QCPCurve *c = qobject_cast<QCPCurve *>(e.plottable.data())) {
        c->setPen(pen);
        c->setLineStyle(line ? QCPCurve::lsLine : QCPCurve::lsNone);
        c->setScatterStyle(scatterStyle(point, color));
    } else if (QCPItemLine *l = qobject_cast<QCPItemLine *>(e.item.data())) {
        l->setPen(pen);
    } else if (QCPItemText *t = qobject_cast<QCPItemText *>(e.item.data())) {
        t->setColor(color);
    }
    if (e.plottable)
        e.plottable->setVisible(e.visible);
    if (e.item)
        e.item->setVisible(e.visible);
}

// Returns the widget, owned by parent, and attaches fresh state to the control. g->plot has to be
// assigned before applyAxis, which reaches the axes through it. Applying the defaults replaces
// QCustomPlot's own initial range with 0 to 10.
QWidget *createGraph(Control *c, QWidget *parent)
{
    c->graph.reset(new GraphState);
    GraphState *g = c->graph.get();
    QCustomPlot *plot = new QCustomPlot(parent);
    g->plot = plot;
    plot->setNoAntialiasingOnDrag(true);
    applyAxis(g, UI_AXIS_X);
    applyAxis(g, UI_AXIS_Y);
    return plot;
}

void setGraphEnabled(Control *c, bool enabled)
{
    if (c->graph && c->graph->plot)
        c->graph->plot->setEnabled(enabled);
}

// Checks a value before storing it, so a rejected call changes nothing. Axis and grid settings are
// only stored here and take effect through applyAxis in the redraw at the end; backgrounds and
// margins go to the plot directly and show at the next replot.
int setGraphInt(Control *c, int attribute, int value)
{
    GraphState *g = c->graph.get();
    if (!g || !g->plot)
        return UI_ERR_WRONG_KIND;
    switch (attribute) {
    case UI_ATTR_BGCOLOR:
        g->bgColor = value;
        g->plot->setBackground(QBrush(toQColor(value)));
        break;
    case UI_ATTR_PLOT_BGCOLOR:
        g->plotBgColor = value;
        g->plot->axisRect()->setBackground(QBrush(toQColor(value)));
        break;
    case UI_ATTR_XAXIS_COLOR: g->x.color = value; break;
    case UI_ATTR_YAXIS_COLOR: g->y.color = value; break;
    case UI_ATTR_XPRECISION:
    case UI_ATTR_YPRECISION:
        if (value < 0 || value > 15)
            return UI_ERR_INVALID_VALUE;
        (attribute == UI_ATTR_XPRECISION ? g->x : g->y).precision = value;
        break;
    case UI_ATTR_XDIVISIONS:
    case UI_ATTR_YDIVISIONS:
        if (value < 0 || value > 100)
            return UI_ERR_INVALID_VALUE;
        (attribute == UI_ATTR_XDIVISIONS ? g->x : g->y).divisions = value;
        break;
    case UI_ATTR_GRID_COLOR: g->gridColor = value; break;
    case UI_ATTR_XGRID_VISIBLE: g->x.grid = value != 0; break;
    case UI_ATTR_YGRID_VISIBLE: g->y.grid = value != 0; break;
    // Returns before the redraw: switching refresh back on does not itself draw what was
    // collected. The next change or UI_RefreshGraph does.
    case UI_ATTR_REFRESH_GRAPH: g->autoRefresh = value != 0; return UI_OK;
    case UI_ATTR_PLOT_AREA_MARGIN:
        if (value < 0 || value > 200)
            return UI_ERR_INVALID_VALUE;
        g->margin = value;
        // The axes' own room still counts where it is larger.
        g->plot->axisRect()->setMinimumMargins(QMargins(value, value, value, value));
        break;
    default: return UI_ERR_INVALID_ATTRIBUTE;
    }
    redraw(g, false);
    return UI_OK;
}

// Reports stored settings without consulting the widget. Colours never set come back as white for
// backgrounds, black for axes and light grey for the grid; a precision never set comes back as -1,
// which the setter does not accept.
int getGraphInt(Control *c, int attribute, int *value)
{
    GraphState *g = c->graph.get();
    if (!g || !g->plot)
        return UI_ERR_WRONG_KIND;
    switch (attribute) {
    case UI_ATTR_BGCOLOR: *value = g->bgColor >= 0 ? g->bgColor : 0xFFFFFF; return UI_OK;
    case UI_ATTR_PLOT_BGCOLOR: *value = g->plotBgColor >= 0 ? g->plotBgColor : 0xFFFFFF; return UI_OK;
    case UI_ATTR_XAXIS_COLOR: *value = g->x.color >= 0 ? g->x.color : 0; return UI_OK;
    case UI_ATTR_YAXIS_COLOR: *value = g->y.color >= 0 ? g->y.color : 0; return UI_OK;
    case UI_ATTR_XPRECISION: *value = g->x.precision; return UI_OK;
    case UI_ATTR_YPRECISION: *value = g->y.precision; return UI_OK;
    case UI_ATTR_XDIVISIONS: *value = g->x.divisions; return UI_OK;
    case UI_ATTR_YDIVISIONS: *value = g->y.divisions; return UI_OK;
    case UI_ATTR_GRID_COLOR: *value = g->gridColor >= 0 ? g->gridColor : 0xC8C8C8; return UI_OK;
    case UI_ATTR_XGRID_VISIBLE: *value = g->x.grid ? 1 : 0; return UI_OK;
    case UI_ATTR_YGRID_VISIBLE: *value = g->y.grid ? 1 : 0; return UI_OK;
    case UI_ATTR_REFRESH_GRAPH: *value = g->autoRefresh ? 1 : 0; return UI_OK;
    case UI_ATTR_PLOT_AREA_MARGIN: *value = g->margin; return UI_OK;
    default: return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// Any attribute other than UI_ATTR_XNAME addresses the Y label, so the caller has to pass only the
// two axis names. The text lives in the QCPAxis alone; getGraphString reads it back from there.
int setGraphString(Control *c, int attribute, const char *value)
{
    GraphState *g = c->graph.get();
    if (!g || !g->plot)
        return UI_ERR_WRONG_KIND;
    axisOf(g, attribute == UI_ATTR_XNAME ? UI_AXIS_X : UI_AXIS_Y)->setLabel(toQString(value));
    redraw(g, false);
    return UI_OK;
}

int getGraphString(Control *c, int attribute, char *buffer, size_t bufferSize)
{
    GraphState *g = c->graph.get();
    if (!g || !g->plot)
        return UI_ERR_WRONG_KIND;
    return copyOut(axisOf(g, attribute == UI_ATTR_XNAME ? UI_AXIS_X : UI_AXIS_Y)->label(), buffer, bufferSize);
}

// The range tests depend on each family of constants being consecutive, with the named ends as its
// lowest and highest values.
static bool validStyles(int plotStyle, int pointStyle, int lineStyle)
{
    return plotStyle >= UI_PLOT_THIN_LINE && plotStyle <= UI_PLOT_SCATTER && pointStyle >= UI_POINT_NONE &&
           pointStyle <= UI_POINT_DISC && lineStyle >= UI_LINE_SOLID && lineStyle <= UI_LINE_DOT;
}

// Last step of each plotting call. Styling the local copy is enough because the copy stored in the
// map points to the same QCustomPlot object. The counter is raised before use, so the first handle
// is 1, and the handle becomes the result of the plotting call.
static int addEntry(GraphState *g, PlotEntry e)
{
    int handle = ++gLastPlot;
    applyPlotStyle(e);
    g->plots[handle] = e;
    redraw(g, false);
    return handle;
}

} // namespace uiimpl

using namespace uiimpl;

// Adds the graph checks to onControl, so the lambdas may use g->plot without testing it.
// Everything is captured by value because a call with wait false may run after the caller has
// returned. Functions that return a handle or write through the caller's pointers must pass true.
template <typename F>
static int onGraph(bool wait, int panel, int control, F f)
{
    return onControl(wait, panel, control, [=](Control *c) {
        // The casts to int give each return the same type, which the deduced lambda result
        // requires.
        if (c->kind != UI_CTRL_GRAPH || !c->graph || !c->graph->plot)
            return (int)UI_ERR_WRONG_KIND;
        return f(c->graph.get());
    });
}

int UI_PlotWaveform(int panel, int control, const void *y, int count, int dataType, double yGain, double yOffset,
                    double x0, double dx, int plotStyle, int pointStyle, int lineStyle, int color)
{
    if (!y || count < 0 || !validStyles(plotStyle, pointStyle, lineStyle))
        return UI_ERR_INVALID_ARGUMENT;
    if (dataType != UI_DATA_UINT8 && dataType != UI_DATA_INT && dataType != UI_DATA_DOUBLE)
        return UI_ERR_INVALID_ARGUMENT;
    // Samples are converted on the calling thread, and the lambda carries the finished vectors. A
    // count of 0 is accepted and yields an empty plot with a valid handle.
    QVector<double> keys(count), values(count);
    for (int i = 0; i < count; i++) {
        double sample = dataType == UI_DATA_UINT8 ? ((const unsigned char *)y)[i]
                        : dataType == UI_DATA_INT ? ((const int *)y)[i]
                                                  : ((const double *)y)[i];
        // With x0 = 1 and dx = 0.5 sample 3 lands at x = 2.5; a raw value of 128 with gain 0.5 and
        // offset -10 gives y = 54.
        keys[i] = x0 + i * dx;
        values[i] = sample * yGain + yOffset;
    }
    return onGraph(true, panel, control, [=](GraphState *g) {
        QCPGraph *graph = g->plot->addGraph(g->plot->xAxis, g->plot->yAxis);
        // The last argument promises keys in ascending order, which holds only for dx of 0 or
        // more. For a negative dx QCPGraph sorts them, so UI_GetPlotData then returns the samples
        // by rising x and not in input order.
        graph->setData(keys, values, dx >= 0);
        PlotEntry e;
        e.kind = PLOT_WAVEFORM;
        e.plottable = graph;
        e.color = color;
        e.plotStyle = plotStyle;
        e.pointStyle = pointStyle;
        e.lineStyle = lineStyle;
        return addEntry(g, e);
    });
}

int UI_PlotXY(int panel, int control, const double *x, const double *y, int count, int plotStyle, int pointStyle,
              int lineStyle, int color)
{
    if (!x || !y || count < 0 || !validStyles(plotStyle, pointStyle, lineStyle))
        return UI_ERR_INVALID_ARGUMENT;
    QVector<double> xs(x, x + count), ys(y, y + count);
    return onGraph(true, panel, control, [=](GraphState *g) {
        // A QCPCurve keeps the points in the order given, so x may run backwards or repeat, as in
        // a closed loop; a QCPGraph would sort them by x. The constructor registers the curve with
        // the plot, which then owns it.
        QCPCurve *curve = new QCPCurve(g->plot->xAxis, g->plot->yAxis);
        curve->setData(xs, ys);
        PlotEntry e;
        e.kind = PLOT_XY;
        e.plottable = curve;
        e.color = color;
        e.plotStyle = plotStyle;
        e.pointStyle = pointStyle;
        e.lineStyle = lineStyle;
        return addEntry(g, e);
    });
}

int UI_PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int width, int color)
{
    return onGraph(true, panel, control, [=](GraphState *g) {
        // The item registers itself with the plot, which owns it. Its ends are in axis
        // coordinates, so the segment moves with the ranges but does not widen an autoscaled one.
        QCPItemLine *line = new QCPItemLine(g->plot);
        line->start->setCoords(x1, y1);
        line->end->setCoords(x2, y2);
        PlotEntry e;
        e.kind = PLOT_LINE;
        e.item = line;
        e.color = color;
        // A width of 0 or less is raised to 1 instead of being rejected.
        e.thickness = std::max(1, width);
        return addEntry(g, e);
    });
}

int UI_PlotText(int panel, int control, double x, double y, const char *text, int pointSize, int textColor,
                int backColor)
{
    if (!text)
        return UI_ERR_INVALID_ARGUMENT;
    // The lambda holds its own copy of the text and not the caller's pointer.
    std::string t(text);
    return onGraph(true, panel, control, [=](GraphState *g) {
        QCPItemText *item = new QCPItemText(g->plot);
        item->position->setCoords(x, y);
        // Makes position the top-left corner of the text, so it extends to the right of and below
        // the given point.
        item->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        item->setText(toQString(t.c_str()));
        if (pointSize > 0) {
            QFont font = item->font();
            font.setPointSize(pointSize);
            item->setFont(font);
        }
        item->setBrush(backColor == UI_COLOR_TRANSPARENT ? QBrush(Qt::NoBrush) : QBrush(toQColor(backColor)));
        PlotEntry e;
        e.kind = PLOT_TEXT;
        e.item = item;
        e.color = textColor;
        return addEntry(g, e);
    });
}

// Deletes the QCustomPlot object but leaves the map entry to the caller. An object that has
// already gone is skipped through its null QPointer.
static void removeEntry(GraphState *g, PlotEntry &e)
{
    if (e.plottable)
        g->plot->removePlottable(e.plottable.data());
    if (e.item)
        g->plot->removeItem(e.item.data());
}

int UI_DeleteGraphPlot(int panel, int control, int plot)
{
    return onGraph(false, panel, control, [=](GraphState *g) {
        if (plot == UI_ALL_PLOTS) {
            // Entries are erased only after the loop, so the iteration stays valid. On a graph
            // without plots this succeeds, while an unknown single handle is an error.
            for (auto &entry : g->plots)
                removeEntry(g, entry.second);
            g->plots.clear();
        } else {
            auto it = g->plots.find(plot);
            if (it == g->plots.end())
                return (int)UI_ERR_INVALID_PLOT;
            removeEntry(g, it->second);
            g->plots.erase(it);
        }
        redraw(g, false);
        return (int)UI_OK;
    });
}

// Changes the stored entry in place, then restyles and redraws. Each bad value or attribute
// returns before anything is assigned, so the plot keeps its look.
int UI_SetPlotAttributeInt(int panel, int control, int plot, int attribute, int value)
{
    return onGraph(false, panel, control, [=](GraphState *g) {
        auto it = g->plots.find(plot);
        if (it == g->plots.end())
            return (int)UI_ERR_INVALID_PLOT;
        PlotEntry &e = it->second;
        switch (attribute) {
        case UI_ATTR_VISIBLE: e.visible = value != 0; break;
        case UI_ATTR_TRACE_COLOR: e.color = value; break;
        case UI_ATTR_LINE_STYLE:
            if (value < UI_LINE_SOLID || value > UI_LINE_DOT)
                return (int)UI_ERR_INVALID_VALUE;
            e.lineStyle = value;
            break;
        case UI_ATTR_PLOT_STYLE:
            if (value < UI_PLOT_THIN_LINE || value > UI_PLOT_SCATTER)
                return (int)UI_ERR_INVALID_VALUE;
            e.plotStyle = value;
            break;
        case UI_ATTR_POINT_STYLE:
            if (value < UI_POINT_NONE || value > UI_POINT_DISC)
                return (int)UI_ERR_INVALID_VALUE;
            e.pointStyle = value;
            break;
        case UI_ATTR_PLOT_THICKNESS:
            if (value < 1 || value > 20)
                return (int)UI_ERR_INVALID_VALUE;
            e.thickness = value;
            break;
        default:
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
        applyPlotStyle(e);
        redraw(g, false);
        return (int)UI_OK;
    });
}

int UI_GetPlotAttributeInt(int panel, int control, int plot, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    // Has to wait, since the lambda writes to the caller's variable, which may no longer exist
    // after a queued call.
    return onGraph(true, panel, control, [=](GraphState *g) {
        auto it = g->plots.find(plot);
        if (it == g->plots.end())
            return (int)UI_ERR_INVALID_PLOT;
        const PlotEntry &e = it->second;
        switch (attribute) {
        case UI_ATTR_VISIBLE: *value = e.visible ? 1 : 0; break;
        case UI_ATTR_TRACE_COLOR: *value = e.color; break;
        case UI_ATTR_LINE_STYLE: *value = e.lineStyle; break;
        case UI_ATTR_PLOT_STYLE: *value = e.plotStyle; break;
        case UI_ATTR_POINT_STYLE: *value = e.pointStyle; break;
        case UI_ATTR_PLOT_THICKNESS: *value = e.thickness; break;
        default: return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
        return (int)UI_OK;
    });
}

int UI_GetNumGraphPlots(int panel, int control, int *count)
{
    if (!count)
        return UI_ERR_INVALID_ARGUMENT;
    return onGraph(true, panel, control, [=](GraphState *g) {
        *count = (int)g->plots.size();
        return (int)UI_OK;
    });
}

int UI_GetPlotData(int panel, int control, int plot, double *x, double *y, int maxCount)
{
    if (maxCount < 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onGraph(true, panel, control, [=](GraphState *g) {
        auto it = g->plots.find(plot);
        if (it == g->plots.end())
            return (int)UI_ERR_INVALID_PLOT;
        int n = 0;
        if (QCPGraph *graph = qobject_cast<QCPGraph *>(it->second.plottable.data())) {
            // The loop runs through all points even when the arrays are full, because n is also
            // the result. With 5 points and maxCount 3, three are copied and 5 is returned;
            // maxCount 0 just counts.
            for (auto p = graph->data()->constBegin(); p != graph->data()->constEnd(); ++p, ++n) {
                if (n < maxCount) {
                    if (x)
                        x[n] = p->key;
                    if (y)
                        y[n] = p->value;
                }
            }
        } else if (QCPCurve *curve = qobject_cast<QCPCurve *>(it->second.plottable.data())) {
            for (auto p = curve->data()->constBegin(); p != curve->data()->constEnd(); ++p, ++n) {
                if (n < maxCount) {
                    if (x)
                        x[n] = p->key;
                    if (y)
                        y[n] = p->value;
                }
            }
        } else {
            return (int)UI_ERR_WRONG_KIND;
        }
        return n;
    });
}

int UI_RefreshGraph(int panel, int control)
{
    return onGraph(false, panel, control, [=](GraphState *g) {
        redraw(g, true);
        return (int)UI_OK;
    });
}

int UI_SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max)
{
    if (axis != UI_AXIS_X && axis != UI_AXIS_Y)
        return UI_ERR_INVALID_ARGUMENT;
    if (mode != UI_AXIS_MANUAL && mode != UI_AXIS_AUTOSCALE)
        return UI_ERR_INVALID_ARGUMENT;
    // Written as a negated condition so that NaN, for which every comparison is false, is rejected
    // too. Autoscale skips the test because it ignores both numbers.
    if (mode == UI_AXIS_MANUAL && !(min < max && std::isfinite(min) && std::isfinite(max)))
        return UI_ERR_INVALID_VALUE;
    return onGraph(false, panel, control, [=](GraphState *g) {
        AxisState &a = axis == UI_AXIS_X ? g->x : g->y;
        a.mode = mode;
        if (mode == UI_AXIS_MANUAL) {
            a.min = min;
            a.max = max;
            // Set directly as well as through redraw, so with refresh off the coordinate
            // conversions already use the new range.
            axisOf(g, axis)->setRange(min, max);
        }
        redraw(g, false);
        return (int)UI_OK;
    });
}

int UI_GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max)
{
    if (axis != UI_AXIS_X && axis != UI_AXIS_Y)
        return UI_ERR_INVALID_ARGUMENT;
    return onGraph(true, panel, control, [=](GraphState *g) {
        AxisState &a = axis == UI_AXIS_X ? g->x : g->y;
        if (mode)
            *mode = a.mode;
        // Fits the axis now without replotting, so plots added while refresh was off count in the
        // answer.
        if (a.mode == UI_AXIS_AUTOSCALE)
            applyAxis(g, axis);
        // A manual range is read from the stored values, an autoscaled one from the axis itself,
        // where the fit has just put it.
        QCPRange r = a.mode == UI_AXIS_MANUAL ? QCPRange(a.min, a.max) : axisOf(g, axis)->range();
        if (min)
            *min = r.lower;
        if (max)
            *max = r.upper;
        return (int)UI_OK;
    });
}

int UI_GetGraphCoordsFromPoint(int panel, int control, int x, int y, double *graphX, double *graphY)
{
    if (!graphX || !graphY)
        return UI_ERR_INVALID_ARGUMENT;
    return onGraph(true, panel, control, [=](GraphState *g) {
        Panel *p = findPanel(panel);
        // The mapping depends on the axis rectangle that a replot lays out. If the widget has
        // changed size or was never laid out, a forced redraw comes first, even with refresh off.
        if (g->plot->viewport() != g->plot->rect() || g->plot->axisRect()->rect().isEmpty())
            redraw(g, true);
        // Panel client pixels become plot widget pixels. The axes then interpolate: on an X axis
        // of 0 to 10 spread over 200 pixels, a point 100 pixels from its left end gives 5. Points
        // beyond the ends are extrapolated.
        QPoint local = g->plot->mapFrom(p->client, QPoint(x, y));
        *graphX = g->plot->xAxis->pixelToCoord(local.x());
        *graphY = g->plot->yAxis->pixelToCoord(local.y());
        // Inside when both coordinates lie within the axes (their ends included).
        bool inside = g->plot->xAxis->range().contains(*graphX) && g->plot->yAxis->range().contains(*graphY);
        return inside ? 1 : 0;
    });
}

int UI_GetPointFromGraphCoords(int panel, int control, double graphX, double graphY, int *x, int *y)
{
    // Infinite or NaN coordinates have no pixel position and could not be rounded to integers
    // below.
    if (!x || !y || !std::isfinite(graphX) || !std::isfinite(graphY))
        return UI_ERR_INVALID_ARGUMENT;
    return onGraph(true, panel, control, [=](GraphState *g) {
        Panel *p = findPanel(panel);
        // Same need for a current layout as in the opposite conversion.
        if (g->plot->viewport() != g->plot->rect() || g->plot->axisRect()->rect().isEmpty())
            redraw(g, true);
        QPointF local(g->plot->xAxis->coordToPixel(graphX), g->plot->yAxis->coordToPixel(graphY));
        QPoint point = g->plot->mapTo(p->client, local.toPoint());
        *x = point.x();
        *y = point.y();
        // Tests the coordinates passed in and not the rounded pixel, so a value just past an axis
        // end counts as outside even if it rounds onto the edge.
        bool inside = g->plot->xAxis->range().contains(graphX) && g->plot->yAxis->range().contains(graphY);
        return inside ? 1 : 0;
    });
}
