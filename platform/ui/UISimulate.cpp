// Operator actions for tests, through the same paths as the real ones.
#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"

#include <QHeaderView>
#include <QTableView>

using namespace uiimpl;

// Drives panels and controls by id as an operator would, running their callbacks before it
// returns. The lookup in simulated refuses any thread but the main one before it touches a
// control; the helpers then pass the Control to an operator or table routine, send events through
// dispatchCtrl, or do both. A table press, a resize or a new column width is applied before its
// event goes out, so the callback meets the new state. Events are sent by id, and a Control
// pointer has to be looked up again after a callback, which may have discarded the control.
static Control *simulated(int panel, int control, int *err)
{
    if (!onMainThread()) {
        *err = UI_ERR_NOT_MAIN_THREAD;
        return nullptr;
    }
    return resolveControl(panel, control, err);
}

int UI_SimulateClick(int panel, int control)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    return c ? operatorClick(c) : err;
}

int UI_SimulateCommit(int panel, int control)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    return c ? operatorCommit(c) : err;
}

int UI_SimulateTyping(int panel, int control, const char *text)
{
    if (!text)
        return UI_ERR_INVALID_ARGUMENT;
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    return c ? operatorType(c, toQStringLines(text)) : err;
}

// UI_OK says only that the control was found and the event sent; the callback's own result is
// dropped, unlike in UI_SimulateEvent.
int UI_SimulateKey(int panel, int control, int keyCode)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    if (!c)
        return err;
    dispatchCtrl(panel, control, UI_EVENT_KEYPRESS, keyCode, 0);
    return UI_OK;
}

int UI_SimulateEvent(int panel, int control, int event, int eventData1, int eventData2)
{
    if (!onMainThread())
        return UI_ERR_NOT_MAIN_THREAD;
    // Control 0 means the panel itself, so it has to branch off before resolveControl.
    if (control == 0) {
        if (!findPanel(panel))
            return UI_ERR_INVALID_PANEL;
        return dispatchPanel(panel, event, eventData1, eventData2);
    }
    int err = UI_OK;
    Control *c = resolveControl(panel, control, &err);
    if (!c)
        return err;
    // c served only to prove that the control exists. The event code is not checked, so any number
    // goes through.
    return dispatchCtrl(panel, control, event, eventData1, eventData2);
}

int UI_SimulateTimerTick(int panel, int control)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    if (!c)
        return err;
    if (c->kind != UI_CTRL_TIMER)
        return UI_ERR_WRONG_KIND;
    dispatchCtrl(panel, control, UI_EVENT_TIMER_TICK, 0, 0);
    return UI_OK;
}

int UI_SimulatePanelClose(int panel)
{
    if (!onMainThread())
        return UI_ERR_NOT_MAIN_THREAD;
    Panel *p = findPanel(panel);
    if (!p)
        return UI_ERR_INVALID_PANEL;
    operatorClose(p);
    return UI_OK;
}

int UI_SimulatePanelResize(int panel, int width, int height)
{
    if (!onMainThread())
        return UI_ERR_NOT_MAIN_THREAD;
    Panel *p = findPanel(panel);
    if (!p)
        return UI_ERR_INVALID_PANEL;
    // Zero is accepted. The panel is looked up first, so an unknown panel with a negative size
    // gives UI_ERR_INVALID_PANEL.
    if (width < 0 || height < 0)
        return UI_ERR_INVALID_ARGUMENT;
    operatorResize(p, width, height);
    dispatchPanel(panel, UI_EVENT_PANEL_SIZE, 0, 0);
    return UI_OK;
}

// Works in panel client coordinates with integer division: left 10 and width 25 give x = 10 + 12 =
// 22.
static QPoint centreOf(Control *c)
{
    return QPoint(c->left + c->width / 2, c->top + c->height / 2);
}

int UI_SimulateCtrlMenuItem(int panel, int control, int x, int y, int menuItem)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    if (!c)
        return err;
    // One negative coordinate is enough: (-1, 40) gives the centre, not a centred x with y 40.
    QPoint point = (x < 0 || y < 0) ? centreOf(c) : QPoint(x, y);
    if (c->kind == UI_CTRL_TABLE) {
        Panel *p = findPanel(panel);
        QTableView *view = tableView(c);
        if (view && p)
            tableRightPress(c, view->viewport()->mapFrom(p->client, point));
    }
    dispatchCtrl(panel, control, UI_EVENT_RIGHT_CLICK, point.x(), point.y());
    // The callback may have discarded the control or switched its menu off, so c is fetched afresh
    // before popupMenuEnabled is read.
    c = findControl(panel, control);
    if (!c || !c->popupMenuEnabled || menuItem == 0)
        return UI_OK;
    return chooseCtrlMenuItem(panel, control, menuItem);
}

int UI_SimulateMouse(int panel, int control, int event, int x, int y)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    if (!c)
        return err;
    switch (event) {
    case UI_EVENT_LEFT_CLICK:
    case UI_EVENT_LEFT_CLICK_UP:
    case UI_EVENT_LEFT_DOUBLE_CLICK:
    case UI_EVENT_RIGHT_CLICK:
    case UI_EVENT_MOUSE_MOVE:
        break;
    default:
        return UI_ERR_INVALID_ARGUMENT;
    }
    // Only the two presses go to the table first; release, double click and move just send their
    // event.
    if (c->kind == UI_CTRL_TABLE && (event == UI_EVENT_LEFT_CLICK || event == UI_EVENT_RIGHT_CLICK)) {
        Panel *p = findPanel(panel);
        QTableView *view = tableView(c);
        if (view && p)
            tableRightPress(c, view->viewport()->mapFrom(p->client, QPoint(x, y)));
    }
    dispatchCtrl(panel, control, event, x, y);
    return UI_OK;
}

int UI_SimulateTableCellPoint(int panel, int control, int row, int column, int *x, int *y)
{
    if (!x || !y)
        return UI_ERR_INVALID_ARGUMENT;
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    if (!c)
        return err;
    QTableView *view = tableView(c);
    Panel *p = findPanel(panel);
    if (!view || !p)
        return UI_ERR_WRONG_KIND;
    QAbstractItemModel *model = view->model();
    if (row < 1 || row > model->rowCount() || column < 1 || column > model->columnCount())
        return UI_ERR_OUT_OF_RANGE;
    // Rows and columns count from 1 here and from 0 in the Qt model: cell (1, 3) is index (0, 2).
    QModelIndex index = model->index(row - 1, column - 1);
    // Scrolling comes first because visualRect depends on the scroll position.
    view->scrollTo(index);
    QRect r = view->visualRect(index);
    // A hidden row or column has an empty rectangle. In that case x and y stay as the caller had
    // them.
    if (r.isEmpty() || !view->viewport()->rect().intersects(r))
        return UI_ERR_OUT_OF_RANGE;
    QPoint point = view->viewport()->mapTo(p->client, r.center());
    *x = point.x();
    *y = point.y();
    return UI_OK;
}

int UI_SimulateTableDoubleClick(int panel, int control, int row, int column)
{
    int x = 0, y = 0;
    int err = UI_SimulateTableCellPoint(panel, control, row, column, &x, &y);
    if (err != UI_OK)
        return err;
    // UI_SimulateTableCellPoint has just proved that the panel, the control and its table view
    // exist, so none is tested again.
    Control *c = findControl(panel, control);
    Panel *p = findPanel(panel);
    tableRightPress(c, tableView(c)->viewport()->mapFrom(p->client, QPoint(x, y)));
    dispatchCtrl(panel, control, UI_EVENT_LEFT_CLICK, x, y);
    dispatchCtrl(panel, control, UI_EVENT_LEFT_CLICK_UP, x, y);
    dispatchCtrl(panel, control, UI_EVENT_LEFT_DOUBLE_CLICK, x, y);
    return UI_OK;
}

int UI_SimulateColumnDrag(int panel, int control, int column, int width)
{
    int err = UI_OK;
    Control *c = simulated(panel, control, &err);
    if (!c)
        return err;
    QTableView *view = tableView(c);
    if (!view)
        return UI_ERR_WRONG_KIND;
    if (column < 1 || column > view->model()->columnCount() || width < 0)
        return UI_ERR_OUT_OF_RANGE;
    // As at the end of a drag: the width is in place, then one event.
    tableOperatorWidth(c, column, width);
    dispatchCtrl(panel, control, UI_EVENT_COLUMN_SIZE_CHANGE, 0, column);
    return UI_OK;
}
