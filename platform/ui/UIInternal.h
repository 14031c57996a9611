// Internal to the user-interface layer (and its own tests; the workbook layer
// shares its text conversion): the registry of
// panels and controls, the main-thread marshalling, text conversion and the
// dispatch of callbacks. Everything here runs on the main thread unless it
// says otherwise.
//
// Lifetime: a panel's widgets belong to its window. Discarding a panel
// removes it from the registry at once (so every later call with its handle
// fails and no further callback reaches it) and hides the window; the window
// is deleted once no callback is running (dispatch depth 0), so a callback
// may discard its own panel. Widget signal handlers capture (panel, control)
// ids, never pointers, and look them up again.
#ifndef ORVFMD_UIINTERNAL_H
#define ORVFMD_UIINTERNAL_H

#include "platform/ui/UI.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTimer;
class QMenuBar;
class QMenu;
class QAction;
class QCustomPlot;
class QTableView;

namespace uiimpl {

// ---------------------------------------------------------------- threads
bool onMainThread();
bool haveApplication();
// Runs f on the main thread and waits for its result (directly when called there).
int callBlocking(const std::function<int()> &f);
// Runs f on the main thread later without waiting (directly when called there).
int callQueued(std::function<int()> f);

// ---------------------------------------------------------------- texts
QString toQString(const char *text);            // UTF-8, else Windows-1252
QString toQStringLines(const char *text);       // the same, "\r\n" and "\r" made "\n"
int copyOut(const QString &text, char *buffer, size_t bufferSize);  // UTF-8, cut on a character boundary
int utf8Length(const QString &text);
QString menuLabel(const char *label);            // "__X" access keys to Qt's "&X"
QColor toQColor(int rgb);
int fromQColor(const QColor &color);

// ---------------------------------------------------------------- dispatch
// Counts the callbacks (and modal loops) running, so discarded windows are
// deleted only when nothing of theirs can be on the stack.
class DispatchGuard {
public:
    DispatchGuard();
    ~DispatchGuard();
    DispatchGuard(const DispatchGuard &) = delete;
    DispatchGuard &operator=(const DispatchGuard &) = delete;
};
void deleteWhenIdle(QObject *object);
void collectGarbage();
// No callback, modal loop or event pass of the layer is running.
bool layerIdle();

// ---------------------------------------------------------------- registry
struct CtrlMenuItem {
    int id = 0;
    bool separator = false;
    QString label;
    bool dimmed = false;
    bool checked = false;
    bool visible = true;
    UICtrlMenuCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
};

struct GraphState;
struct TableState;
// Defined beside the states (UIGraph.cpp, UITable.cpp).
struct GraphStateDeleter {
    void operator()(GraphState *state) const;
};
struct TableStateDeleter {
    void operator()(TableState *state) const;
};

struct Control {
    int id = 0;
    int kind = 0;
    int panel = 0;
    QPointer<QWidget> widget;  // null for timers
    QPointer<QLabel> label;    // separate label, or null
    QTimer *timer = nullptr;   // timers
    UICtrlCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    int mode = UI_CTRL_MODE_HOT;
    bool dimmed = false;

    // geometry as set (the widget may be hidden)
    int left = 0, top = 0, width = 0, height = 0;
    bool labelPlaced = false;  // an explicit label rectangle was set

    // colours; -1 = the style's own
    int textColor = -1, textBgColor = -1, frameColor = -1, bgColor = -1;
    int labelColor = -1, labelBgColor = -1;
    int onColor = 0x00FF00, offColor = 0x000000;
    int buttonColor = -1;

    // values
    int intValue = 0;           // LED, check box, toggle, radio, ring
    double numValue = 0.0;      // numeric, progress bar
    double minValue = 0.0, maxValue = 100.0, incrValue = 1.0;
    int precision = 2;
    int dataType = UI_DATA_DOUBLE;
    int maxEntryLength = 0;
    bool settingValue = false;  // programmatic change in progress: no events
    QString pictureFile;

    // timers
    double interval = 1.0;
    bool enabled = true;

    // context menu
    std::vector<CtrlMenuItem> menuItems;
    int nextMenuItemId = 1;
    bool hideBuiltIns = false;
    bool popupMenuEnabled = true;

    std::unique_ptr<GraphState, GraphStateDeleter> graph;
    std::unique_ptr<TableState, TableStateDeleter> table;

    Control();
    ~Control();
};

struct Panel {
    int handle = 0;
    int parent = 0;
    const UIPanelDef *def = nullptr;
    QPointer<QWidget> window;  // the panel's window (a PanelWindow)
    QPointer<QWidget> client;
    std::map<int, std::unique_ptr<Control>> controls;
    UIPanelCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    int menuBar = 0;
    int bgColor = -1;
    bool popup = false;
    bool sizable = true;
    int setWidth = 0, setHeight = 0;  // client size as last set by code
};

Panel *findPanel(int handle);
Control *findControl(int panel, int control);
// Resolves (panel, control) or returns the error code through err.
Control *resolveControl(int panel, int control, int *err);

// Called by the panel code when a panel goes away.
void forgetMenuBarsOfPanel(int panel);
void discardControlExtras(Control *control);  // graph/table state before the widgets go

// Dispatches an event to a control's callback / a panel's callback.
int dispatchCtrl(int panel, int control, int event, int eventData1, int eventData2);
int dispatchPanel(int panel, int event, int eventData1, int eventData2);

// Point of a widget in its panel's client area.
QPoint toPanelPoint(const Control *control, QWidget *source, const QPoint &point);
QWidget *eventTarget(Control *control);  // the widget that gets the mouse (viewport of scroll areas)

// Runs f(control) on the main thread, waiting for its result (wait) or
// queued; an unknown panel or control gives its error code instead.
template <typename F>
int onControl(bool wait, int panel, int control, F f)
{
    auto run = [=]() {
        int err = UI_OK;
        Control *c = resolveControl(panel, control, &err);
        return c ? f(c) : err;
    };
    return wait ? callBlocking(run) : callQueued(run);
}

// ---------------------------------------------------------------- kinds
// UIControls.cpp
int createControl(Panel *panel, const UIControlDef &def);
void applyGeometry(Control *control);
void applyStyle(Control *control);
int setCtrlInt(Control *control, int attribute, int value);
int setCtrlDouble(Control *control, int attribute, double value);
int setCtrlString(Control *control, int attribute, const char *value);
int getCtrlInt(Control *control, int attribute, int *value);
int getCtrlDouble(Control *control, int attribute, double *value);
int getCtrlString(Control *control, int attribute, char *buffer, size_t bufferSize);
int setValueInt(Control *control, int value);
int setValueDouble(Control *control, double value);
int setValueString(Control *control, const char *value);
int attributeType(int attribute);  // 'i', 'd', 's' or 0
int initialValueType(int kind);    // 'i', 'd', 's' or 0

// UIMenus.cpp
int buildMenuBar(Panel *panel, const UIMenuBarDef *def);
bool showCtrlContextMenu(Control *control, const QPoint &globalPos);
int chooseCtrlMenuItem(int panel, int control, int menuItem);
QWidget *menuBarWidget(int menuBar);

// UIGraph.cpp
QWidget *createGraph(Control *control, QWidget *parent);
int setGraphInt(Control *control, int attribute, int value);
int getGraphInt(Control *control, int attribute, int *value);
int setGraphString(Control *control, int attribute, const char *value);
int getGraphString(Control *control, int attribute, char *buffer, size_t bufferSize);
void setGraphEnabled(Control *control, bool enabled);

// UITable.cpp
QWidget *createTable(Control *control, QWidget *parent);
int setTableInt(Control *control, int attribute, int value);
int getTableInt(Control *control, int attribute, int *value);
int setTableString(Control *control, int attribute, const char *value);
int getTableString(Control *control, int attribute, char *buffer, size_t bufferSize);
void tableRightPress(Control *control, const QPoint &viewportPos);
bool tableHasCell(Control *control, const QPoint &viewportPos);
QTableView *tableView(Control *control);
void tableOperatorWidth(Control *control, int column, int width);  // as the operator's drag, without its event

// UIPanels.cpp: operator actions shared with the simulation helpers
void operatorResize(Panel *panel, int width, int height);
void operatorClose(Panel *panel);

// UIControls.cpp: operator actions shared with the simulation helpers
int operatorClick(Control *control);
int operatorCommit(Control *control);
int operatorType(Control *control, const QString &text);

} // namespace uiimpl

#endif
