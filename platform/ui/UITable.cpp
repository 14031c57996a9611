// Table controls: a model of text cells with colours, shown by a QTableView.
// Display only; the operator's clicks, keys and column drags are events.
#include "platform/ui/UIInternal.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <set>

namespace uiimpl {

// Holds the table's texts and settings as one rectangle: cells has an entry for each of rowLines,
// and each row in it an entry for each of colLines. The insert and remove methods change both
// sides together, and the colour lookups index without a check because of that. Indices are
// 0-based here; the UI_ functions take 1-based ones and subtract 1.
class TableModel : public QAbstractTableModel {
public:
    // A colour of -1 means none of its own, so the row, the column or the table decides. 0 can't
    // serve for that, as it is black.
    struct Cell {
        QString text;
        int bg = -1, fg = -1;
    };
    struct Line {  // a row's or a column's own settings
        QString label;
        // The label is kept while this is false, but the heading shows the line's number.
        bool useLabel = false;
        int bg = -1, fg = -1;
        // Stored apart from the header's section size, so a hidden column still knows its width;
        // applyColumnLayout passes it and visible on to the view.
        int width = 80;
        bool visible = true;
    };

    explicit TableModel(QObject *parent) : QAbstractTableModel(parent) {}

    // A valid parent is a cell, and cells of a flat table have no children, hence 0. Counting
    // rowLines rather than cells in a row lets a table have rows before it has columns.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : (int)rowLines.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : (int)colLines.size();
    }
    // Leaves out the editable flag, so the operator can select a cell but not change its text.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // The first colour set wins, in the order cell, row, column, table; -1 comes back if none is
    // set. With a row at 0xFF0000 and a column at 0x00FF00, the cell where they cross gives
    // 0xFF0000, whichever of the two was set last. r and c must lie inside the table.
    int background(int r, int c) const
    {
        const Cell &cell = cells[(size_t)r][(size_t)c];
        if (cell.bg >= 0)
            return cell.bg;
        if (rowLines[(size_t)r].bg >= 0)
            return rowLines[(size_t)r].bg;
        if (colLines[(size_t)c].bg >= 0)
            return colLines[(size_t)c].bg;
        return tableBg;
    }
    // Takes the same order as background(), but looks at the text colours alone, so a cell may get
    // its background from the row and its text colour from the column.
    int foreground(int r, int c) const
    {
        const Cell &cell = cells[(size_t)r][(size_t)c];
        if (cell.fg >= 0)
            return cell.fg;
        if (rowLines[(size_t)r].fg >= 0)
            return rowLines[(size_t)r].fg;
        if (colLines[(size_t)c].fg >= 0)
            return colLines[(size_t)c].fg;
        return tableFg;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return cells[(size_t)r][(size_t)c].text;
        case Qt::BackgroundRole: {
            int bg = background(r, c);
            // An empty variant leaves the brush to the view's palette and style; a brush made from
            // -1 would paint a colour nobody set.
            return bg >= 0 ? QVariant(QBrush(toQColor(bg))) : QVariant();
        }
        case Qt::ForegroundRole: {
            int fg = foreground(r, c);
            return fg >= 0 ? QVariant(QBrush(toQColor(fg))) : QVariant();
        }
        default:
            return QVariant();
        }
    }

    // Serves both headers and also UI_GetTableRowAttributeString, which calls it to get the text
    // on show. Section 4 without useLabel gives "5".
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || section < 0)
            return QVariant();
        const std::vector<Line> &lines = orientation == Qt::Horizontal ? colLines : rowLines;
        if ((size_t)section >= lines.size())
            return QVariant();
        const Line &line = lines[(size_t)section];
        return line.useLabel ? line.label : QString::number(section + 1);
    }

    // index may equal the row count, which appends. count must be 1 or more: Qt wants the last new
    // row inclusive, so index 2 and count 3 announce rows 2 to 4, and a count of 0 would announce
    // a range that ends before it starts. Callers return early on 0.
    void insertRowsAt(int index, int count)
    {
        beginInsertRows(QModelIndex(), index, index + count - 1);
        rowLines.insert(rowLines.begin() + index, (size_t)count, Line());
        // New rows get a cell for each present column, which keeps the rectangle whole.
        cells.insert(cells.begin() + index, (size_t)count, std::vector<Cell>(colLines.size()));
        endInsertRows();
    }
    // The whole range must exist and count be at least 1. The data is erased between the begin and
    // end calls, so the view can adjust its selection and header to the same change.
    void removeRowsAt(int index, int count)
    {
        beginRemoveRows(QModelIndex(), index, index + count - 1);
        rowLines.erase(rowLines.begin() + index, rowLines.begin() + index + count);
        cells.erase(cells.begin() + index, cells.begin() + index + count);
        endRemoveRows();
    }
    void insertColumnsAt(int index, int count)
    {
        beginInsertColumns(QModelIndex(), index, index + count - 1);
        colLines.insert(colLines.begin() + index, (size_t)count, Line());
        // A column has no storage of its own in cells, so each row gets the new cells at the same
        // place.
        for (auto &row : cells)
            row.insert(row.begin() + index, (size_t)count, Cell());
        endInsertColumns();
    }
    void removeColumnsAt(int index, int count)
    {
        // Later columns move down by count, and their widths, labels and colours move with them,
        // as colLines and each row are cut at the same index.
        beginRemoveColumns(QModelIndex(), index, index + count - 1);
        colLines.erase(colLines.begin() + index, colLines.begin() + index + count);
        for (auto &row : cells)
            row.erase(row.begin() + index, row.begin() + index + count);
        endRemoveColumns();
    }
    // Takes inclusive 0-based corners. Callers pass the count minus 1 as the last line, so an
    // empty table gives -1 here and no signal goes out with invalid indexes.
    void cellsChanged(int r0, int c0, int r1, int c1)
    {
        if (r0 <= r1 && c0 <= c1)
            emit dataChanged(index(r0, c0), index(r1, c1));
    }
    // As with cellsChanged, a span whose last is below its first, as for "all" lines of an empty
    // table, sends nothing.
    void headerChanged(Qt::Orientation o, int first, int last)
    {
        if (first <= last)
            emit headerDataChanged(o, first, last);
    }

    // Written directly by the functions below, so whoever changes a text or colour must call
    // cellsChanged afterwards, or the view keeps showing the old one until something else repaints
    // it.
    std::vector<std::vector<Cell>> cells;  // [row][column]
    std::vector<Line> rowLines, colLines;
    // Last in the colour order; -1 leaves the choice to the view's palette.
    int tableBg = -1, tableFg = -1;
};

// Keeps the cell colours visible on the active row: the selection is drawn
// as a frame, not a fill.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        bool selected = o.state & QStyle::State_Selected;
        // With these flags left in, the style would fill the cell with the highlight colour and
        // draw a focus mark over its own colours. The flag is read before this, since the copy
        // loses it.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, o, index);
        if (selected) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            // One pixel inwards at top and bottom, so that the two-pixel pen stays within the
            // cell. The left and right edges are left alone, so the lines of neighbouring cells
            // join along the row.
            QRect r = option.rect.adjusted(0, 1, 0, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->restore();
        }
    }
};

// Cells keep a narrower text margin than the style's own, so that short
// texts fit the columns they are made for.
class TableCellStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Qt's common style derives the text margin of an item from this metric. UI_GetTableTextWidth
    // asks the same style object, so measured and drawn widths follow this value together.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_FocusFrameHMargin)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// What a table control needs beyond its widget. The view and model are QPointers, which turn null
// when Qt deletes the objects; functions therefore test view before use, and the state may outlive
// the widget.
struct TableState {
    QPointer<QTableView> view;
    QPointer<TableModel> model;
    // A counter, not a flag, because the guards nest: UI_InsertTableColumns holds one while
    // applyColumnLayout takes a second, so it goes 1, 2, 1, 0 and events stay off until the outer
    // one ends.
    int quiet = 0;                  // changes made by code: no events
    std::set<int> draggedColumns;   // widths changed during the current drag
    // The view's own background, set by style sheet; the model's tableBg colours the cells
    // instead. -1 is unset.
    int bgColor = -1;
    QString fontFamilies;           // "" the default
    int pixelSize = 0;              // 0 the default
    int rowHeight = 0;              // 0 from the font
};

// Placed where TableState is a complete type, which delete needs to run its destructor. The view
// isn't touched: the QPointers don't own it.
void TableStateDeleter::operator()(TableState *state) const
{
    delete state;
}

// Turns events off for a scope and on again at any return from it. It works because the view's
// signals run their handlers directly, while the guard still lives. The state must outlive the
// guard.
struct Quiet {
    explicit Quiet(TableState *t) : t(t) { t->quiet++; }
    ~Quiet() { t->quiet--; }
    TableState *t;
};

// Watches the header for the end of a column drag.
class HeaderFilter : public QObject {
public:
    // Keeps the numbers of the panel and control, not a pointer, and looks the control up at each
    // event, so a control that has gone is simply not found.
    HeaderFilter(int panel, int control, QObject *parent) : QObject(parent), panel(panel), control(control) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override;

private:
    int panel, control;
};

// column is 1-based. The zero timer runs the dispatch from the event loop, after the header has
// finished with the resize or the mouse release. The application is its context, so the event
// still goes out if the view is deleted in between.
static void postColumnSizeEvent(int panel, int control, int column)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [panel, control, column]() {
        dispatchCtrl(panel, control, UI_EVENT_COLUMN_SIZE_CHANGE, 0, column);
    });
}

bool HeaderFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    Control *c = findControl(panel, control);
    if (!c || !c->table)
        return false;
    // Swapping empties the stored set at once, so the next release without a drag reports nothing.
    // The header signals each step of a drag, but a set holds a column once: thirty steps on index
    // 2 end as one event for column 3.
    std::set<int> columns;
    columns.swap(c->table->draggedColumns);
    for (int column : columns)
        postColumnSizeEvent(panel, control, column + 1);
    // The header must still get the release, or it would not end its own drag.
    return false;
}

// Null for a control that isn't a table and also for a table whose view has been destroyed.
QTableView *tableView(Control *c)
{
    return c->table ? c->table->view.data() : nullptr;
}

// The cells' and headings' font, and the row height that goes with it.
static void applyTableFont(TableState *t)
{
    QTableView *view = t->view;
    // Starts from the application's font each time, not the view's present one, so an empty family
    // list or a pixel size of 0 brings the default back.
    QFont font = QApplication::font(view);
    QStringList families;
    // The names are comma-separated and tried in order by Qt: "A, B" gives "A" and "B", trimmed of
    // the blank.
    for (const QString &family : t->fontFamilies.split(QChar(','), Qt::SkipEmptyParts))
        families << family.trimmed();
    if (!families.isEmpty())
        font.setFamilies(families);
    if (t->pixelSize > 0)
        font.setPixelSize(t->pixelSize);
    view->setFont(font);
    view->horizontalHeader()->setFont(font);
    view->verticalHeader()->setFont(font);
    // A height set by code wins. Otherwise it follows the font, so a font 17 pixels high gives
    // rows of 21.
    int height = t->rowHeight > 0 ? t->rowHeight : QFontMetrics(font).height() + 4;
    // The header's own minimum comes from font and style and may exceed a small height asked for.
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(height);
}

// Builds the widget and its state. The order matters: applyTableFont reads t->view, so that is set
// first, and the selection model is connected after setModel, which replaces it. Style, model,
// delegate and filter are children of the view and go with it.
QWidget *createTable(Control *c, QWidget *parent)
{
    c->table.reset(new TableState);
    TableState *t = c->table.get();
    QTableView *view = new QTableView(parent);
    TableCellStyle *style = new TableCellStyle();
    // setStyle doesn't take ownership, so the parent is what gets the style deleted.
    style->setParent(view);
    view->setStyle(style);
    TableModel *model = new TableModel(view);
    view->setModel(model);
    view->setItemDelegate(new CellDelegate(view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click selects the whole row, while the current index still tells which cell of it is
    // active.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    // Lets a column be as narrow as a width of 0, which the column setter accepts.
    view->horizontalHeader()->setMinimumSectionSize(0);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->view = view;
    applyTableFont(t);
    t->model = model;

    // Copied for the handlers below, which find the control anew by these numbers instead of
    // holding a pointer that could go stale.
    int panel = c->panel, id = c->id;
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [panel, id](const QModelIndex &current, const QModelIndex &) {
                         Control *ctl = findControl(panel, id);
                         // quiet is above 0 while code moves the active cell. The current index is
                         // invalid when there is no active cell left, and there is then no
                         // position to report.
                         if (!ctl || !ctl->table || ctl->table->quiet || !current.isValid())
                             return;
                         dispatchCtrl(panel, id, UI_EVENT_ACTIVE_CELL_CHANGE, current.row() + 1, current.column() + 1);
                     });
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized, view,
                     [panel, id](int logical, int, int newSize) {
                         Control *ctl = findControl(panel, id);
                         // Hiding a column makes the header report a size of 0. applyColumnLayout
                         // is quiet at that moment, so the stored width isn't overwritten and is
                         // there when the column is shown again.
                         if (!ctl || !ctl->table || ctl->table->quiet)
                             return;
                         // Keeps the stored width in step with the operator's change, so the width
                         // getter returns what is on screen.
                         TableModel *m = ctl->table->model;
                         if (m && logical >= 0 && (size_t)logical < m->colLines.size())
                             m->colLines[(size_t)logical].width = newSize;
                         if (QGuiApplication::mouseButtons() & Qt::LeftButton)
                             ctl->table->draggedColumns.insert(logical);  // reported when the drag ends
                         else
                             postColumnSizeEvent(panel, id, logical + 1);
                     });
    // Mouse events of a scroll area arrive at its viewport, so a filter on the header itself would
    // not see the release.
    view->horizontalHeader()->viewport()->installEventFilter(new HeaderFilter(panel, id, view));
    return view;
}

static void applyTableColours(TableState *t)
{
    QTableView *view = t->view;
    QString css;
    // Six hex digits with leading zeros, which the style sheet needs: 0xFF becomes #0000ff. While
    // the colour is unset the sheet is empty and the default background stays.
    if (t->bgColor >= 0)
        css = QStringLiteral("QTableView{background-color:#%1;}").arg(t->bgColor & 0xFFFFFF, 6, 16, QChar('0'));
    view->setStyleSheet(css);
    view->viewport()->update();
}

// Sets what belongs to the table as a whole. Ranges are checked before anything is stored, so a
// refused value leaves the table as it was.
int setTableInt(Control *c, int attribute, int value)
{
    TableState *t = c->table.get();
    if (!t || !t->view)
        return UI_ERR_WRONG_KIND;
    TableModel *m = t->model;
    switch (attribute) {
    case UI_ATTR_ROW_LABELS_VISIBLE:
        t->view->verticalHeader()->setVisible(value != 0);
        return UI_OK;
    case UI_ATTR_COLUMN_LABELS_VISIBLE:
        t->view->horizontalHeader()->setVisible(value != 0);
        return UI_OK;
    case UI_ATTR_TEXT_BGCOLOR:
    case UI_ATTR_TEXT_COLOR:
        if (value < 0 || value > 0xFFFFFF)
            return UI_ERR_INVALID_VALUE;
        // The whole table: every cell, row and column takes it.
        for (auto &row : m->cells)
            for (auto &cell : row)
                (attribute == UI_ATTR_TEXT_BGCOLOR ? cell.bg : cell.fg) = -1;
        // Rows and columns are cleared as well as cells, since they come before tableBg and
        // tableFg in the lookup and would hide the new colour.
        for (auto &line : m->rowLines)
            (attribute == UI_ATTR_TEXT_BGCOLOR ? line.bg : line.fg) = -1;
        for (auto &line : m->colLines)
            (attribute == UI_ATTR_TEXT_BGCOLOR ? line.bg : line.fg) = -1;
        (attribute == UI_ATTR_TEXT_BGCOLOR ? m->tableBg : m->tableFg) = value;
        m->cellsChanged(0, 0, m->rowCount() - 1, m->columnCount() - 1);
        return UI_OK;
    // Changes the view behind the cells and leaves the cells' own colours alone.
    case UI_ATTR_BGCOLOR:
        if (value < 0 || value > 0xFFFFFF)
            return UI_ERR_INVALID_VALUE;
        t->bgColor = value;
        applyTableColours(t);
        return UI_OK;
    case UI_ATTR_TEXT_PIXEL_SIZE:
    case UI_ATTR_ROW_HEIGHT:
        // 0 is allowed and means the default: the application's font size, or a row height taken
        // from the font.
        if (value < 0 || value > 200)
            return UI_ERR_INVALID_VALUE;
        (attribute == UI_ATTR_TEXT_PIXEL_SIZE ? t->pixelSize : t->rowHeight) = value;
        applyTableFont(t);
        return UI_OK;
    default:
        return UI_ERR_INVALID_ATTRIBUTE;
    }
}

int setTableString(Control *c, int attribute, const char *value)
{
    TableState *t = c->table.get();
    if (!t || !t->view)
        return UI_ERR_WRONG_KIND;
    if (attribute != UI_ATTR_TEXT_FONT)
        return UI_ERR_INVALID_ATTRIBUTE;
    // Null counts as the empty string, so it returns the table to the default font family. The
    // text is kept as given and split in applyTableFont.
    t->fontFamilies = toQString(value ? value : "");
    applyTableFont(t);
    return UI_OK;
}

int getTableString(Control *c, int attribute, char *buffer, size_t bufferSize)
{
    TableState *t = c->table.get();
    if (!t || !t->view)
        return UI_ERR_WRONG_KIND;
    if (attribute != UI_ATTR_TEXT_FONT)
        return UI_ERR_INVALID_ATTRIBUTE;
    // Gives back the list as it was set, not the family Qt picked from it; an empty string means
    // the default font.
    return copyOut(t->fontFamilies, buffer, bufferSize);
}

// Colours that were never set are reported as white for backgrounds and black for text, so -1
// stays internal.
int getTableInt(Control *c, int attribute, int *value)
{
    TableState *t = c->table.get();
    if (!t || !t->view)
        return UI_ERR_WRONG_KIND;
    switch (attribute) {
    // isHidden tells whether the header itself was hidden. isVisible would also be false while the
    // panel around it isn't shown.
    case UI_ATTR_ROW_LABELS_VISIBLE: *value = t->view->verticalHeader()->isHidden() ? 0 : 1; return UI_OK;
    case UI_ATTR_COLUMN_LABELS_VISIBLE: *value = t->view->horizontalHeader()->isHidden() ? 0 : 1; return UI_OK;
    case UI_ATTR_TEXT_BGCOLOR: *value = t->model->tableBg >= 0 ? t->model->tableBg : 0xFFFFFF; return UI_OK;
    case UI_ATTR_TEXT_COLOR: *value = t->model->tableFg >= 0 ? t->model->tableFg : 0x000000; return UI_OK;
    case UI_ATTR_BGCOLOR: *value = t->bgColor >= 0 ? t->bgColor : 0xFFFFFF; return UI_OK;
    // QFontInfo resolves the size in use. The font's own pixelSize() is -1 when the size was given
    // in points, as a default font's may be.
    case UI_ATTR_TEXT_PIXEL_SIZE: *value = QFontInfo(t->view->font()).pixelSize(); return UI_OK;
    case UI_ATTR_ROW_HEIGHT: *value = t->view->verticalHeader()->defaultSectionSize(); return UI_OK;
    default: return UI_ERR_INVALID_ATTRIBUTE;
    }
}

// Sets a width by code without raising an event. column is 1-based and must exist. Model and view
// are both written here, because the resize handler that normally copies the width is silenced by
// the guard.
void tableOperatorWidth(Control *c, int column, int width)
{
    TableState *t = c->table.get();
    if (!t || !t->view)
        return;
    Quiet q(t);
    t->model->colLines[(size_t)column - 1].width = width;
    t->view->setColumnWidth(column - 1, width);
}

// viewportPos is relative to the view's viewport, without the headers. Space past the last row or
// column is no cell.
bool tableHasCell(Control *c, const QPoint &viewportPos)
{
    QTableView *view = tableView(c);
    return view && view->indexAt(viewportPos).isValid();
}

// No Quiet is taken here, so currentChanged reports the move like a left click. A press on the
// active cell or on empty space changes nothing and sends nothing.
void tableRightPress(Control *c, const QPoint &viewportPos)
{
    QTableView *view = tableView(c);
    if (!view)
        return;
    QModelIndex index = view->indexAt(viewportPos);
    // The operator's right click moves the active cell (an event), so a
    // context-menu action works on the row that was clicked.
    if (index.isValid() && index != view->currentIndex())
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
}

} // namespace uiimpl

using namespace uiimpl;

// Runs f with the table's state once the control is known to be a table with a live view. Getters
// pass wait as true because they write through the caller's pointers, which must still be valid
// then; setters pass false and capture copies of what they need. f must return int, hence the
// casts in the lambdas: all returns of a lambda need one type.
template <typename F>
static int onTable(bool wait, int panel, int control, F f)
{
    return onControl(wait, panel, control, [=](Control *c) {
        if (c->kind != UI_CTRL_TABLE || !c->table || !c->table->view)
            return (int)UI_ERR_WRONG_KIND;
        return f(c->table.get());
    });
}

// Resolves (index, count) against n lines: index 1-based or UI_TABLE_END for
// inserts; count UI_TABLE_ALL for "to the end". Gives a 0-based start.
static int insertRange(int n, int index, int count, int *start)
{
    // A count of 0 passes; the callers then return UI_OK without touching the model.
    if (count < 0)
        return UI_ERR_INVALID_ARGUMENT;
    // With 5 lines, index 6 is still valid and gives start 5, the same as UI_TABLE_END; index 7 is
    // out of range.
    if (index == UI_TABLE_END)
        *start = n;
    else if (index >= 1 && index <= n + 1)
        *start = index - 1;
    else
        return UI_ERR_OUT_OF_RANGE;
    return UI_OK;
}

// Gives a 0-based start and a number of lines. With 10 lines, index 4 and UI_TABLE_ALL give start
// 3 and number 7; index 9 with count 3 is refused, as 8 + 3 passes 10, and nothing is cut short.
static int deleteRange(int n, int index, int count, int *start, int *number)
{
    // Deleting everything from an empty table succeeds with number 0, so code can clear a table
    // without asking for its size first. start isn't set in that case.
    if (index < 1 || index > n)
        return n == 0 && count == UI_TABLE_ALL ? (*number = 0, UI_OK) : UI_ERR_OUT_OF_RANGE;
    *start = index - 1;
    if (count == UI_TABLE_ALL)
        *number = n - *start;
    else if (count >= 0 && *start + count <= n)
        *number = count;
    else
        return UI_ERR_OUT_OF_RANGE;
    return UI_OK;
}

int UI_InsertTableRows(int panel, int control, int index, int count)
{
    return onTable(false, panel, control, [=](TableState *t) {
        int start = 0;
        int err = insertRange(t->model->rowCount(), index, count, &start);
        if (err != UI_OK || count == 0)
            return err;
        // Changing the rows can move the view's active cell; the guard keeps that from reaching
        // the program as an act of the operator.
        Quiet q(t);
        t->model->insertRowsAt(start, count);
        return (int)UI_OK;
    });
}

int UI_DeleteTableRows(int panel, int control, int index, int count)
{
    return onTable(false, panel, control, [=](TableState *t) {
        int start = 0, number = 0;
        int err = deleteRange(t->model->rowCount(), index, count, &start, &number);
        if (err != UI_OK || number == 0)
            return err;
        // If the active row is among those removed, the view picks another current index, and this
        // isn't reported either.
        Quiet q(t);
        t->model->removeRowsAt(start, number);
        return (int)UI_OK;
    });
}

// Copies the stored width and visibility of columns first to last, 0-based and inclusive, to the
// view. An empty span, last below first, does nothing.
static void applyColumnLayout(TableState *t, int first, int last)
{
    Quiet q(t);
    for (int i = first; i <= last; i++) {
        const TableModel::Line &line = t->model->colLines[(size_t)i];
        t->view->setColumnWidth(i, line.width);
        t->view->setColumnHidden(i, !line.visible);
    }
}

int UI_InsertTableColumns(int panel, int control, int index, int count)
{
    return onTable(false, panel, control, [=](TableState *t) {
        int start = 0;
        int err = insertRange(t->model->columnCount(), index, count, &start);
        if (err != UI_OK || count == 0)
            return err;
        Quiet q(t);
        t->model->insertColumnsAt(start, count);
        // The header gives new sections its own default size, so the model's width must be applied
        // for both to agree.
        applyColumnLayout(t, start, start + count - 1);
        return (int)UI_OK;
    });
}

int UI_DeleteTableColumns(int panel, int control, int index, int count)
{
    return onTable(false, panel, control, [=](TableState *t) {
        int start = 0, number = 0;
        int err = deleteRange(t->model->columnCount(), index, count, &start, &number);
        if (err != UI_OK || number == 0)
            return err;
        Quiet q(t);
        t->model->removeColumnsAt(start, number);
        return (int)UI_OK;
    });
}

// Measures a text as a cell would draw it, so code can pick a column width that shows it whole. It
// asks the style and changes nothing in the table.
int UI_GetTableTextWidth(int panel, int control, const char *text, int *width)
{
    if (!width || !text)
        return UI_ERR_INVALID_ARGUMENT;
    QString value = toQString(text);
    return onTable(true, panel, control, [=](TableState *t) {
        QTableView *view = t->view;
        // What the cells are drawn with: the style's item size for the text
        // (its margins included), and the grid line each cell gives up.
        QStyleOptionViewItem option;
        // Takes palette, state and direction from the viewport; the font is then replaced by the
        // view's, which applyTableFont sets.
        option.initFrom(view->viewport());
        option.font = view->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = value;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = view->textElideMode();
        // The style works the size out from the option's text and font, so no contents size is
        // given. An item 44 pixels wide gives 45 when the grid is shown.
        QSize size = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
        *width = size.width() + (view->showGrid() ? 1 : 0);
        return (int)UI_OK;
    });
}

int UI_GetNumTableRows(int panel, int control, int *rows)
{
    if (!rows)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        *rows = t->model->rowCount();
        return (int)UI_OK;
    });
}

int UI_GetNumTableColumns(int panel, int control, int *columns)
{
    if (!columns)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        *columns = t->model->columnCount();
        return (int)UI_OK;
    });
}

// Lines from / to (0-based) for a 1-based line or UI_TABLE_ALL.
static int lineSpan(int n, int line, int *first, int *last)
{
    // On an empty table this gives 0 and -1: the callers' loops then run no times, the change
    // signals are held back, and the call succeeds.
    if (line == UI_TABLE_ALL) {
        *first = 0;
        *last = n - 1;
        return UI_OK;
    }
    if (line < 1 || line > n)
        return UI_ERR_OUT_OF_RANGE;
    *first = *last = line - 1;
    return UI_OK;
}

// Refuses -1 too, so callers can't store the internal "unset" mark as a colour.
static bool validColour(int value)
{
    return value >= 0 && value <= 0xFFFFFF;
}

int UI_SetTableColumnAttributeInt(int panel, int control, int column, int attribute, int value)
{
    return onTable(false, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        int first = 0, last = -1;
        int err = lineSpan(m->columnCount(), column, &first, &last);
        if (err != UI_OK)
            return err;
        switch (attribute) {
        case UI_ATTR_WIDTH:
            // Only a negative width is refused; hiding is better left to the visible attribute,
            // which keeps the width.
            if (value < 0)
                return (int)UI_ERR_INVALID_VALUE;
            for (int i = first; i <= last; i++)
                m->colLines[(size_t)i].width = value;
            applyColumnLayout(t, first, last);
            return (int)UI_OK;
        case UI_ATTR_VISIBLE:
            for (int i = first; i <= last; i++)
                m->colLines[(size_t)i].visible = value != 0;
            applyColumnLayout(t, first, last);
            return (int)UI_OK;
        case UI_ATTR_TEXT_BGCOLOR:
        case UI_ATTR_TEXT_COLOR: {
            if (!validColour(value))
                return (int)UI_ERR_INVALID_VALUE;
            bool bg = attribute == UI_ATTR_TEXT_BGCOLOR;
            for (int i = first; i <= last; i++) {
                (bg ? m->colLines[(size_t)i].bg : m->colLines[(size_t)i].fg) = value;
                // The cells' own colours would hide the column's, so they are cleared, for the one
                // kind of colour being set. Row colours stay, and still come before the column's.
                for (size_t r = 0; r < m->cells.size(); r++)
                    (bg ? m->cells[r][(size_t)i].bg : m->cells[r][(size_t)i].fg) = -1;
            }
            m->cellsChanged(0, first, m->rowCount() - 1, last);
            return (int)UI_OK;
        }
        case UI_ATTR_USE_LABEL_TEXT:
            for (int i = first; i <= last; i++)
                m->colLines[(size_t)i].useLabel = value != 0;
            m->headerChanged(Qt::Horizontal, first, last);
            return (int)UI_OK;
        default:
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
    });
}

// Heading of columns or label of rows (line UI_TABLE_ALL: every one).
static int setLineLabels(bool columns, int panel, int control, int line, int attribute, const char *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    // Copied before the work is handed on, since the caller's buffer may be gone when the lambda
    // runs.
    std::string text(value);
    return onTable(false, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        std::vector<TableModel::Line> &lines = columns ? m->colLines : m->rowLines;
        int first = 0, last = -1;
        int err = lineSpan((int)lines.size(), line, &first, &last);
        if (err != UI_OK)
            return err;
        if (attribute != UI_ATTR_LABEL_TEXT)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        // Storing a label doesn't show it: the heading keeps its number until
        // UI_ATTR_USE_LABEL_TEXT is set for the line.
        for (int i = first; i <= last; i++)
            lines[(size_t)i].label = toQString(text.c_str());
        m->headerChanged(columns ? Qt::Horizontal : Qt::Vertical, first, last);
        return (int)UI_OK;
    });
}

int UI_SetTableColumnAttributeString(int panel, int control, int column, int attribute, const char *value)
{
    return setLineLabels(true, panel, control, column, attribute, value);
}

int UI_GetTableColumnAttributeInt(int panel, int control, int column, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (column < 1 || column > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        const TableModel::Line &line = m->colLines[(size_t)column - 1];
        switch (attribute) {
        // The stored width, so a hidden column reports its width when shown and not 0.
        case UI_ATTR_WIDTH: *value = line.width; return (int)UI_OK;
        case UI_ATTR_VISIBLE: *value = line.visible ? 1 : 0; return (int)UI_OK;
        // The column's colour, or else the table's, or else white. Rows and cells aren't looked
        // at, so a cell in the column may show another colour.
        case UI_ATTR_TEXT_BGCOLOR: *value = line.bg >= 0 ? line.bg : (m->tableBg >= 0 ? m->tableBg : 0xFFFFFF); return (int)UI_OK;
        case UI_ATTR_TEXT_COLOR: *value = line.fg >= 0 ? line.fg : (m->tableFg >= 0 ? m->tableFg : 0); return (int)UI_OK;
        case UI_ATTR_USE_LABEL_TEXT: *value = line.useLabel ? 1 : 0; return (int)UI_OK;
        default: return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
    });
}

int UI_GetTableColumnAttributeString(int panel, int control, int column, int attribute, char *buffer,
                                     size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (column < 1 || column > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        if (attribute != UI_ATTR_LABEL_TEXT)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        // Returns the stored label even while the heading shows the number, unlike the row getter
        // below, which returns the text on show.
        return copyOut(m->colLines[(size_t)column - 1].label, buffer, bufferSize);
    });
}

int UI_SetTableRowAttributeInt(int panel, int control, int row, int attribute, int value)
{
    return onTable(false, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        int first = 0, last = -1;
        int err = lineSpan(m->rowCount(), row, &first, &last);
        if (err != UI_OK)
            return err;
        switch (attribute) {
        case UI_ATTR_TEXT_BGCOLOR:
        case UI_ATTR_TEXT_COLOR: {
            if (!validColour(value))
                return (int)UI_ERR_INVALID_VALUE;
            bool bg = attribute == UI_ATTR_TEXT_BGCOLOR;
            for (int r = first; r <= last; r++) {
                (bg ? m->rowLines[(size_t)r].bg : m->rowLines[(size_t)r].fg) = value;
                // Clears the cells' colours of this kind so the row's shows across its whole
                // length; it also comes before any column colour.
                for (auto &cell : m->cells[(size_t)r])
                    (bg ? cell.bg : cell.fg) = -1;
            }
            m->cellsChanged(first, 0, last, m->columnCount() - 1);
            return (int)UI_OK;
        }
        case UI_ATTR_USE_LABEL_TEXT:
            for (int r = first; r <= last; r++)
                m->rowLines[(size_t)r].useLabel = value != 0;
            m->headerChanged(Qt::Vertical, first, last);
            return (int)UI_OK;
        default:
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
    });
}

int UI_SetTableRowAttributeString(int panel, int control, int row, int attribute, const char *value)
{
    return setLineLabels(false, panel, control, row, attribute, value);
}

// A row without a label in use returns its number, so row 5 gives "5" even if a label text has
// been stored for it.
int UI_GetTableRowAttributeString(int panel, int control, int row, int attribute, char *buffer,
                                  size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (row < 1 || row > m->rowCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        if (attribute != UI_ATTR_LABEL_TEXT)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        // What the row label shows.
        return copyOut(m->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString(), buffer, bufferSize);
    });
}

int UI_SetTableCellAttributeInt(int panel, int control, int row, int column, int attribute, int value)
{
    return onTable(false, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (row < 1 || row > m->rowCount() || column < 1 || column > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        if (attribute != UI_ATTR_TEXT_BGCOLOR && attribute != UI_ATTR_TEXT_COLOR)
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        if (!validColour(value))
            return (int)UI_ERR_INVALID_VALUE;
        // The cell's colour comes first in the lookup and holds until the row, column or table is
        // given a colour of the same kind, which clears it.
        TableModel::Cell &cell = m->cells[(size_t)row - 1][(size_t)column - 1];
        (attribute == UI_ATTR_TEXT_BGCOLOR ? cell.bg : cell.fg) = value;
        m->cellsChanged(row - 1, column - 1, row - 1, column - 1);
        return (int)UI_OK;
    });
}

// Reports the colour the cell takes from the cell, row, column, table order, not just its own
// setting.
int UI_GetTableCellAttributeInt(int panel, int control, int row, int column, int attribute, int *value)
{
    if (!value)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (row < 1 || row > m->rowCount() || column < 1 || column > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        if (attribute == UI_ATTR_TEXT_BGCOLOR) {
            int v = m->background(row - 1, column - 1);
            *value = v >= 0 ? v : 0xFFFFFF;
        } else if (attribute == UI_ATTR_TEXT_COLOR) {
            int v = m->foreground(row - 1, column - 1);
            *value = v >= 0 ? v : 0x000000;
        } else {
            return (int)UI_ERR_INVALID_ATTRIBUTE;
        }
        return (int)UI_OK;
    });
}

// A block of one by one. The array may live on this stack, because the range function converts the
// texts before it returns. A null value empties the cell.
int UI_SetTableCellVal(int panel, int control, int row, int column, const char *value)
{
    const char *values[1] = {value};
    return UI_SetTableCellRangeVals(panel, control, row, column, 1, 1, values);
}

int UI_GetTableCellVal(int panel, int control, int row, int column, char *buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (row < 1 || row > m->rowCount() || column < 1 || column > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        return copyOut(m->cells[(size_t)row - 1][(size_t)column - 1].text, buffer, bufferSize);
    });
}

int UI_SetTableCellRangeVals(int panel, int control, int row, int column, int rowCount, int columnCount,
                             const char *const *values)
{
    if (!values || rowCount < 0 || columnCount < 0)
        return UI_ERR_INVALID_ARGUMENT;
    // Converted here, so a worker's buffers may change once the call returns.
    std::vector<QString> texts;
    texts.reserve((size_t)rowCount * (size_t)columnCount);
    // values runs row by row and must hold rowCount * columnCount pointers; a null one stands for
    // an empty text.
    for (int i = 0; i < rowCount * columnCount; i++)
        texts.push_back(toQString(values[i] ? values[i] : ""));
    return onTable(false, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        // The whole block has to fit or no cell is written: with 10 rows, row 9 and rowCount 3
        // give 8 + 3 = 11 and are refused.
        if (row < 1 || column < 1 || row - 1 + rowCount > m->rowCount() || column - 1 + columnCount > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        for (int r = 0; r < rowCount; r++)
            for (int c = 0; c < columnCount; c++)
                m->cells[(size_t)(row - 1 + r)][(size_t)(column - 1 + c)].text =
                    texts[(size_t)r * (size_t)columnCount + (size_t)c];
        // The last line is inclusive and 0-based: row 2 with 3 rows covers 1 to 3. With a count of
        // 0 the last falls below the first and cellsChanged sends nothing.
        m->cellsChanged(row - 1, column - 1, row - 2 + rowCount, column - 2 + columnCount);
        return (int)UI_OK;
    });
}

// Gives 0 for both row and column when no cell is active, which can't be mistaken for a cell since
// they count from 1.
int UI_GetActiveTableCell(int panel, int control, int *row, int *column)
{
    if (!row || !column)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        QModelIndex index = t->view->currentIndex();
        *row = index.isValid() ? index.row() + 1 : 0;
        *column = index.isValid() ? index.column() + 1 : 0;
        return (int)UI_OK;
    });
}

int UI_SetActiveTableCell(int panel, int control, int row, int column)
{
    return onTable(false, panel, control, [=](TableState *t) {
        TableModel *m = t->model;
        if (row < 1 || row > m->rowCount() || column < 1 || column > m->columnCount())
            return (int)UI_ERR_OUT_OF_RANGE;
        // Without the guard this move would come back to the program as an active-cell event.
        Quiet q(t);
        QModelIndex index = m->index(row - 1, column - 1);
        t->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
        // Brings the cell into view if it has been scrolled out of sight.
        t->view->scrollTo(index);
        return (int)UI_OK;
    });
}

int UI_GetTableCellFromPoint(int panel, int control, int x, int y, int *row, int *column)
{
    if (!row || !column)
        return UI_ERR_INVALID_ARGUMENT;
    return onTable(true, panel, control, [=](TableState *t) {
        QTableView *view = t->view;
        Panel *p = findPanel(panel);
        // x and y are relative to the panel's client widget and are mapped to the viewport, where
        // indexAt expects them. Points outside the cells give 0 and 0 with UI_OK.
        QModelIndex index = view->indexAt(view->viewport()->mapFrom(p->client, QPoint(x, y)));
        *row = index.isValid() ? index.row() + 1 : 0;
        *column = index.isValid() ? index.column() + 1 : 0;
        return (int)UI_OK;
    });
}
