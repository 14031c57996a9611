// Tables: columns and rows, whole rows written at once, colours, labels, the
// active cell, and the operator's events (double click, Delete, moving the
// active cell, dragging a column edge, the context menu).
#include "UITestPanels.h"

#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"

#include <QApplication>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <string>

namespace {

// The fixture keeps a direct pointer to the Qt view behind the table control, so a test can write
// through the UI_ functions and check the result both through them and in the widget. Rows and
// columns count from 1 in the UI_ calls but from 0 in Qt: table cell (2, 3) is index(1, 2) in the
// view's model.
class UITableTest : public UIPanelFixture {
protected:
    void SetUp() override
    {
        // The base loads the panel and sets its number, so it has to run before the control can be
        // looked up.
        UIPanelFixture::SetUp();
        view = uiimpl::tableView(uiimpl::findControl(panel, UITEST_TABLE));
        ASSERT_NE(nullptr, view);
    }
    // A grid of rows x 3 columns, "r<row>c<column>" in each cell, written one
    // whole row at a time.
    void fill(int rows)
    {
        // Every fill starts from zero rows, so a test may call it again to rebuild the table at
        // another size. The assertions in here are fatal to this helper only: after a failure the
        // calling test goes on.
        UI_DeleteTableRows(panel, UITEST_TABLE, 1, UI_TABLE_ALL);
        int columns = 0;
        UI_GetNumTableColumns(panel, UITEST_TABLE, &columns);
        // Columns are inserted just when the table has none; a second fill in the same test could
        // otherwise leave 6 columns instead of 3.
        if (columns == 0) {
            ASSERT_EQ(UI_OK, UI_InsertTableColumns(panel, UITEST_TABLE, UI_TABLE_END, 3));
        }
        // The table was emptied above, so each append lands on row r: the third pass adds row 3
        // and then writes to it.
        for (int r = 1; r <= rows; r++) {
            ASSERT_EQ(UI_OK, UI_InsertTableRows(panel, UITEST_TABLE, UI_TABLE_END, 1));
            // cells owns the text and values only points into it, so the strings must stay alive
            // and unchanged until the range call below has returned.
            std::string cells[3];
            const char *values[3];
            for (int c = 0; c < 3; c++) {
                cells[c] = "r" + std::to_string(r) + "c" + std::to_string(c + 1);
                values[c] = cells[c].c_str();
            }
            // The range starts at row r, column 1, and is 1 row high and 3 columns wide, which
            // takes exactly the three values.
            ASSERT_EQ(UI_OK, UI_SetTableCellRangeVals(panel, UITEST_TABLE, r, 1, 1, 3, values));
        }
    }
    std::string cell(int row, int column)
    {
        // The "?" lets a failed read that leaves the buffer alone show up as such; an empty buffer
        // would look like the blank cells some tests expect.
        char buffer[64] = "?";
        EXPECT_EQ(UI_OK, UI_GetTableCellVal(panel, UITEST_TABLE, row, column, buffer, sizeof buffer));
        return buffer;
    }
    int colour(int row, int column, int attribute)
    {
        // The start value is no valid colour, so a read that stores nothing cannot match an
        // expected one.
        int v = -1;
        EXPECT_EQ(UI_OK, UI_GetTableCellAttributeInt(panel, UITEST_TABLE, row, column, attribute, &v));
        return v;
    }
    std::pair<int, int> active()
    {
        // The start value differs from (0, 0), which is what a table without an active cell
        // reports.
        int r = -1, c = -1;
        EXPECT_EQ(UI_OK, UI_GetActiveTableCell(panel, UITEST_TABLE, &r, &c));
        return {r, c};
    }
    QTableView *view = nullptr;
};

// Each step builds on the table left by the one before, so the expected numbers change along the
// way: 4 rows become 2 after the delete and 3 after the insert, and the error cases are chosen
// against that 3 x 3 state.
TEST_F(UITableTest, RowsAndColumnsAreInsertedDeletedAndWrittenWhole)
{
    fill(4);
    int rows = 0, columns = 0;
    UI_GetNumTableRows(panel, UITEST_TABLE, &rows);
    UI_GetNumTableColumns(panel, UITEST_TABLE, &columns);
    EXPECT_EQ(4, rows);
    EXPECT_EQ(3, columns);
    EXPECT_EQ("r4c3", cell(4, 3));

    // A column inserted at 2 moves the later ones right; the cells go along.
    ASSERT_EQ(UI_OK, UI_InsertTableColumns(panel, UITEST_TABLE, 2, 1));
    EXPECT_EQ("r1c1", cell(1, 1));
    EXPECT_EQ("", cell(1, 2));
    EXPECT_EQ("r1c2", cell(1, 3));
    // Taking out the blank column moves the later ones back left, so "r1c2" is at column 2 again.
    ASSERT_EQ(UI_OK, UI_DeleteTableColumns(panel, UITEST_TABLE, 2, 1));
    EXPECT_EQ("r1c2", cell(1, 2));

    // The arguments are the first row and a count: rows 2 and 3 go, and the old row 4 becomes row
    // 2.
    ASSERT_EQ(UI_OK, UI_DeleteTableRows(panel, UITEST_TABLE, 2, 2));
    EXPECT_EQ("r4c1", cell(2, 1));
    // Inserting at 1 pushes the others down, which leaves a blank row, then the old rows 1 and 4.
    ASSERT_EQ(UI_OK, UI_InsertTableRows(panel, UITEST_TABLE, 1, 1));
    EXPECT_EQ("", cell(1, 1));
    EXPECT_EQ("r1c1", cell(2, 1));

    const char *const three[3] = {"a", "b", "c"};
    // The calls run in the listed order while the array is being built; the loop below only
    // compares the stored results. With 3 rows and 3 columns, row 4 and column 4 are the first
    // ones outside. The range starts at column 2 and is 3 wide, so it would reach column 4, and
    // deleting 5 rows from row 2 would reach row 6.
    struct Case {
        const char *name;
        int result;
    } errors[] = {
        {"row 0", UI_SetTableCellVal(panel, UITEST_TABLE, 0, 1, "x")},
        {"past the last row", UI_SetTableCellVal(panel, UITEST_TABLE, 4, 1, "x")},
        {"past the last column", UI_SetTableCellVal(panel, UITEST_TABLE, 1, 4, "x")},
        {"range past the end",
         UI_SetTableCellRangeVals(panel, UITEST_TABLE, 3, 2, 1, 3, three)},
        {"delete past the end", UI_DeleteTableRows(panel, UITEST_TABLE, 2, 5)},
        {"insert beyond", UI_InsertTableRows(panel, UITEST_TABLE, 9, 1)},
    };
    for (const Case &e : errors)
        EXPECT_EQ(UI_ERR_OUT_OF_RANGE, e.result) << e.name;
    // A control that exists but is no table gives its own error, distinct from a bad row or
    // column.
    EXPECT_EQ(UI_ERR_WRONG_KIND, UI_InsertTableRows(panel, UITEST_GRAPH, UI_TABLE_END, 1));

    ASSERT_EQ(UI_OK, UI_DeleteTableRows(panel, UITEST_TABLE, 1, UI_TABLE_ALL));
    UI_GetNumTableRows(panel, UITEST_TABLE, &rows);
    EXPECT_EQ(0, rows);
    EXPECT_EQ(UI_OK, UI_DeleteTableRows(panel, UITEST_TABLE, 1, UI_TABLE_ALL));  // an empty table stays empty
    // With no rows left there is no active cell, which is reported as row 0, column 0.
    EXPECT_EQ(std::make_pair(0, 0), active());
}

TEST_F(UITableTest, ColumnWidthsHeadingsAndRowLabels)
{
    fill(3);
    // UI_TABLE_ALL in place of a column number sets the flag on all three columns in one call.
    ASSERT_EQ(UI_OK, UI_SetTableColumnAttributeInt(panel, UITEST_TABLE, UI_TABLE_ALL, UI_ATTR_USE_LABEL_TEXT, 1));
    const char *headings[3] = {"Location", "ID", "Size"};
    const int widths[3] = {80, 40, 50};
    for (int c = 1; c <= 3; c++) {
        ASSERT_EQ(UI_OK, UI_SetTableColumnAttributeString(panel, UITEST_TABLE, c, UI_ATTR_LABEL_TEXT, headings[c - 1]));
        ASSERT_EQ(UI_OK, UI_SetTableColumnAttributeInt(panel, UITEST_TABLE, c, UI_ATTR_WIDTH, widths[c - 1]));
    }
    // The values are read back in a second loop, after every column has been set, so a setter that
    // disturbed a neighbouring column would be noticed.
    for (int c = 1; c <= 3; c++) {
        int w = 0;
        ASSERT_EQ(UI_OK, UI_GetTableColumnAttributeInt(panel, UITEST_TABLE, c, UI_ATTR_WIDTH, &w));
        EXPECT_EQ(widths[c - 1], w);
        EXPECT_EQ(widths[c - 1], view->columnWidth(c - 1));
        EXPECT_EQ(QString(headings[c - 1]), view->model()->headerData(c - 1, Qt::Horizontal).toString());
    }
    // Row labels: the row number, or the text given (the insert cursor row).
    EXPECT_EQ(QStringLiteral("2"), view->model()->headerData(1, Qt::Vertical).toString());
    UI_SetTableRowAttributeString(panel, UITEST_TABLE, 2, UI_ATTR_LABEL_TEXT, "2*");
    UI_SetTableRowAttributeInt(panel, UITEST_TABLE, 2, UI_ATTR_USE_LABEL_TEXT, 1);
    char label[16];
    ASSERT_EQ(UI_OK, UI_GetTableRowAttributeString(panel, UITEST_TABLE, 2, UI_ATTR_LABEL_TEXT, label, sizeof label));
    EXPECT_STREQ("2*", label);
    // Row 3 was given no text, so its label reads back as its own number.
    ASSERT_EQ(UI_OK, UI_GetTableRowAttributeString(panel, UITEST_TABLE, 3, UI_ATTR_LABEL_TEXT, label, sizeof label));
    EXPECT_STREQ("3", label);
}

// Reading a cell's colour gives the one in effect, not just one set on that cell. The order of the
// steps matters, because a colour set on a whole row or column replaces what was set on its cells
// before.
TEST_F(UITableTest, CellColoursFollowCellThenRowThenColumnThenTable)
{
    fill(3);
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_TEXT_BGCOLOR, 0x404040));
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_TEXT_COLOR, 0xFFFFFF));
    // Nothing was set on this cell, so the table's colour comes through.
    EXPECT_EQ(0x404040, colour(1, 1, UI_ATTR_TEXT_BGCOLOR));
    // The result cell of a Dry test.
    UI_SetTableCellAttributeInt(panel, UITEST_TABLE, 2, 3, UI_ATTR_TEXT_BGCOLOR, 0x00FF00);
    UI_SetTableCellAttributeInt(panel, UITEST_TABLE, 2, 3, UI_ATTR_TEXT_COLOR, 0x000000);
    EXPECT_EQ(0x00FF00, colour(2, 3, UI_ATTR_TEXT_BGCOLOR));
    EXPECT_EQ(0x000000, colour(2, 3, UI_ATTR_TEXT_COLOR));
    // The neighbour in the same row still shows the table's colour: a cell's colour stays with
    // that cell.
    EXPECT_EQ(0x404040, colour(2, 2, UI_ATTR_TEXT_BGCOLOR));
    // The cursor row in yellow, over the result colour as well.
    for (int c = 1; c <= 3; c++)
        UI_SetTableCellAttributeInt(panel, UITEST_TABLE, 2, c, UI_ATTR_TEXT_BGCOLOR, 0xFFFF00);
    // The green set on this cell earlier gives way to the later yellow.
    EXPECT_EQ(0xFFFF00, colour(2, 3, UI_ATTR_TEXT_BGCOLOR));
    EXPECT_EQ(0xFFFF00, colour(2, 1, UI_ATTR_TEXT_BGCOLOR));
    // What the view is given to paint.
    QModelIndex index = view->model()->index(1, 2);
    // Row 2, column 3 in Qt's counting from 0. The model hands out a brush, and 0xFFFF00 must
    // arrive there as red 255, green 255, blue 0.
    EXPECT_EQ(QColor(0xFF, 0xFF, 0x00), index.data(Qt::BackgroundRole).value<QBrush>().color());
    // A row's colour replaces its cells' own; a column's replaces the cells beneath.
    UI_SetTableRowAttributeInt(panel, UITEST_TABLE, 2, UI_ATTR_TEXT_BGCOLOR, 0xC0C0C0);
    EXPECT_EQ(0xC0C0C0, colour(2, 3, UI_ATTR_TEXT_BGCOLOR));
    UI_SetTableCellAttributeInt(panel, UITEST_TABLE, 3, 1, UI_ATTR_TEXT_BGCOLOR, 0xFF0000);
    UI_SetTableColumnAttributeInt(panel, UITEST_TABLE, 1, UI_ATTR_TEXT_BGCOLOR, 0x123456);
    // Cell (3, 1) was red until column 1 got its colour; (3, 2) lies outside that column and keeps
    // the table's.
    EXPECT_EQ(0x123456, colour(3, 1, UI_ATTR_TEXT_BGCOLOR));
    EXPECT_EQ(0x404040, colour(3, 2, UI_ATTR_TEXT_BGCOLOR));
    // A negative number is refused as a colour.
    EXPECT_EQ(UI_ERR_INVALID_VALUE, UI_SetTableCellAttributeInt(panel, UITEST_TABLE, 1, 1, UI_ATTR_TEXT_BGCOLOR, -5));
}

TEST_F(UITableTest, ActiveCellSetByCodeRaisesNoEvent)
{
    fill(12);
    ASSERT_EQ(UI_OK, UI_SetActiveTableCell(panel, UITEST_TABLE, 12, 1));
    EXPECT_EQ(std::make_pair(12, 1), active());
    // SetUp cleared the recorder, so a zero here covers the fill as well as the move to row 12.
    EXPECT_EQ(0, UITEST_Count(UITEST_TABLE, UI_EVENT_ACTIVE_CELL_CHANGE));
    // A refill that cuts the table leaves no active cell past the end.
    fill(8);
    // Row 12 no longer exists after the refill. The test leaves open where the active cell goes:
    // no cell at all, reported as row 0, passes as well as a row up to 8.
    std::pair<int, int> a = active();
    EXPECT_LE(a.first, 8);
    EXPECT_EQ(0, UITEST_Count(UITEST_TABLE, UI_EVENT_ACTIVE_CELL_CHANGE));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, UI_SetActiveTableCell(panel, UITEST_TABLE, 9, 1));
}

TEST_F(UITableTest, OperatorEventsReachTheCallback)
{
    fill(5);
    // The fixture loads the panel hidden. It is shown and its events are processed first, so that
    // the view is laid out before points are taken from it and it can take the focus.
    UI_DisplayPanel(panel);
    UI_ProcessSystemEvents();

    // A double click on a row: the cell becomes active, then the double click.
    int x = 0, y = 0;
    ASSERT_EQ(UI_OK, UI_SimulateTableCellPoint(panel, UITEST_TABLE, 3, 2, &x, &y));
    // The point comes back relative to the panel's client widget, while mouse events need the
    // viewport's own coordinates. mapFrom requires the client to be an ancestor of the viewport.
    QPoint inView = view->viewport()->mapFrom(uiimpl::findPanel(panel)->client, QPoint(x, y));
    // The window system sends a press and release before the double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inView);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inView);
    EXPECT_EQ(std::make_pair(3, 2), active());
    // At least one change must be reported, whereas the double click itself must be reported
    // exactly once.
    EXPECT_GE(UITEST_Count(UITEST_TABLE, UI_EVENT_ACTIVE_CELL_CHANGE), 1);
    EXPECT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_LEFT_DOUBLE_CLICK));
    EXPECT_TRUE(view->viewport()->findChildren<QLineEdit *>().isEmpty());  // display only: no editor opened

    // The Delete key, as a key press with its code.
    UITEST_ClearEvents();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    // This one is fatal because the loop below would check nothing if no key press had been
    // recorded.
    ASSERT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_KEYPRESS));
    for (const UITestEvent &e : UITEST_Events()) {
        if (e.event == UI_EVENT_KEYPRESS) {
            EXPECT_EQ(UI_KEY_DELETE, e.data1);
        }
    }

    // Moving the active cell with the keyboard is the operator's move too.
    UITEST_ClearEvents();
    // The start is cell (3, 2), left active by the double click above, so one step down gives (4,
    // 2).
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(std::make_pair(4, 2), active());
    ASSERT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_ACTIVE_CELL_CHANGE));
    for (const UITestEvent &e : UITEST_Events())
        if (e.event == UI_EVENT_ACTIVE_CELL_CHANGE) {
            // For this event data1 carries the row and data2 the column.
            EXPECT_EQ(4, e.data1);
            EXPECT_EQ(2, e.data2);
        }
}

TEST_F(UITableTest, ColumnWidthDraggedIsOneEventWithTheColumn)
{
    fill(2);
    UI_SetTableColumnAttributeInt(panel, UITEST_TABLE, UI_TABLE_ALL, UI_ATTR_WIDTH, 60);
    UI_DisplayPanel(panel);
    UI_ProcessSystemEvents();
    EXPECT_EQ(0, UITEST_Count(UITEST_TABLE, UI_EVENT_COLUMN_SIZE_CHANGE));  // code's widths are no events

    // The drag helper: the width is in place when the callback reads it.
    int widthSeen = -1;
    // panel is a member of the fixture; a local copy lets the hook capture the number by value
    // instead of holding on to the fixture.
    int p = panel;
    // The hook sits in a global but writes to a local of this test. TearDown clears it before
    // discarding the panel, so an event raised there cannot reach the dead variable. It stays set
    // during the real drag below too.
    gUITestControlHook = [&widthSeen, p](int, int control, int event) {
        if (control == UITEST_TABLE && event == UI_EVENT_COLUMN_SIZE_CHANGE)
            UI_GetTableColumnAttributeInt(p, UITEST_TABLE, 2, UI_ATTR_WIDTH, &widthSeen);
    };
    ASSERT_EQ(UI_OK, UI_SimulateColumnDrag(panel, UITEST_TABLE, 2, 0));
    // The drag asked for width 0. As widthSeen started at -1, a 0 shows both that the hook ran and
    // that the new width could already be read.
    EXPECT_EQ(0, widthSeen);
    ASSERT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_COLUMN_SIZE_CHANGE));
    EXPECT_EQ(2, UITEST_Events().back().data2);

    // A real drag of the edge between columns 1 and 2 in the header.
    UITEST_ClearEvents();
    // The helper left column 2 at width 0, so the widths are set back first. The events were
    // cleared just before, so the count of 1 further down also shows that this call raised none.
    UI_SetTableColumnAttributeInt(panel, UITEST_TABLE, UI_TABLE_ALL, UI_ATTR_WIDTH, 60);
    QHeaderView *header = view->horizontalHeader();
    // Column 1 is section 0 in Qt. With a width of 60 and no scrolling this is 0 + 60 - 1 = 59,
    // the section's last pixel, where the header lets the edge be grabbed.
    int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    int mid = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, mid));
    // Six moves, from 5 to 30 pixels, are sent while the button is down; together with the release
    // they must add up to a single event.
    for (int dx = 5; dx <= 30; dx += 5)
        QTest::mouseMove(header->viewport(), QPoint(edge + dx, mid));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 30, mid));
    UI_ProcessSystemEvents();
    int w = 0;
    UI_GetTableColumnAttributeInt(panel, UITEST_TABLE, 1, UI_ATTR_WIDTH, &w);
    EXPECT_GT(w, 60);
    EXPECT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_COLUMN_SIZE_CHANGE));
    // The count above is not fatal, so the list may be empty here, and back() on an empty vector
    // is undefined.
    if (!UITEST_Events().empty()) {
        EXPECT_EQ(1, UITEST_Events().back().data2);
    }
}

// Packs the chosen item and the active row into one number: item 3 with row 5 active gives 3005,
// which stays readable for rows below 1000. data must point to a vector of int that outlives the
// menu items.
void cbGridMenu(int panel, int control, int item, void *data)
{
    std::vector<int> *rows = (std::vector<int> *)data;
    int r = 0, c = 0;
    UI_GetActiveTableCell(panel, control, &r, &c);
    rows->push_back(item * 1000 + r);
}

TEST_F(UITableTest, RightClickMakesTheRowActiveBeforeTheMenuActs)
{
    fill(6);
    UI_DisplayPanel(panel);
    UI_ProcessSystemEvents();
    std::vector<int> seen;
    int viewItem = UI_NewCtrlMenuItem(panel, UITEST_TABLE, "__View Result", -1, cbGridMenu, &seen);
    int sep = UI_NewCtrlMenuSeparator(panel, UITEST_TABLE, -1);
    int del = UI_NewCtrlMenuItem(panel, UITEST_TABLE, "__Delete", -1, cbGridMenu, &seen);
    ASSERT_GT(sep, 0);
    UI_HideBuiltInCtrlMenuItem(panel, UITEST_TABLE, UI_BUILTIN_MENU_ALL);
    // The active cell starts on another row, so a 5 seen by the callback can only come from the
    // right click. Setting it by code raises no event, which leaves the single change counted
    // below to the click.
    UI_SetActiveTableCell(panel, UITEST_TABLE, 1, 1);

    int x = 0, y = 0;
    ASSERT_EQ(UI_OK, UI_SimulateTableCellPoint(panel, UITEST_TABLE, 5, 1, &x, &y));
    ASSERT_EQ(UI_OK, UI_SimulateCtrlMenuItem(panel, UITEST_TABLE, x, y, del));
    ASSERT_EQ(1u, seen.size());
    // The id returned when the item was created is the same one the callback receives.
    EXPECT_EQ(del * 1000 + 5, seen[0]);
    EXPECT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_ACTIVE_CELL_CHANGE));

    // The real menu shows our items only, with the dimming set.
    UI_SetCtrlMenuAttributeInt(panel, UITEST_TABLE, viewItem, UI_ATTR_DIMMED, 1);
    QStringList texts;
    QList<bool> enabled;
    // The texts are compared straight after sendEvent returns, so the menu has to run its own
    // event loop inside that call. This timer, armed beforehand, fires in that loop, reads the
    // entries and closes the menu; without the close the menu would wait for an operator.
    QTimer::singleShot(50, QCoreApplication::instance(), [&]() {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions()) {
            // A separator has no text of its own, so a bar stands for it and its position shows in
            // the comparison.
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
            enabled << a->isEnabled();
        }
        menu->close();
    });
    ASSERT_EQ(UI_OK, UI_SimulateTableCellPoint(panel, UITEST_TABLE, 2, 1, &x, &y));
    QPoint inView = view->viewport()->mapFrom(uiimpl::findPanel(panel)->client, QPoint(x, y));
    QContextMenuEvent event(QContextMenuEvent::Mouse, inView, view->viewport()->mapToGlobal(inView));
    QApplication::sendEvent(view->viewport(), &event);
    // The "__" before a letter in our labels arrives as Qt's "&" shortcut mark.
    EXPECT_EQ((QStringList{QStringLiteral("&View Result"), QStringLiteral("|"), QStringLiteral("&Delete")}), texts);
    // Fatal, because the next lines index into the list, which stays empty if no menu came up.
    ASSERT_EQ(3, enabled.size());
    EXPECT_FALSE(enabled[0]);
    EXPECT_TRUE(enabled[2]);
    EXPECT_EQ(1u, seen.size());  // closed without a choice
}

TEST_F(UITableTest, TheToolkitsOwnEntryShowsUnlessHidden)
{
    fill(2);
    UI_DisplayPanel(panel);
    UI_ProcessSystemEvents();
    QStringList texts;
    QTimer::singleShot(50, QCoreApplication::instance(), [&]() {
        if (QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                texts << a->text();
            menu->close();
        }
    });
    // No particular cell matters here, so a point just inside the viewport's corner will do.
    QPoint inView(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inView, view->viewport()->mapToGlobal(inView));
    QApplication::sendEvent(view->viewport(), &event);
    // No items were added to this control and nothing was hidden, so the built-in entry stands
    // alone.
    EXPECT_EQ(QStringList{QStringLiteral("Copy")}, texts);
}

TEST_F(UITableTest, AHiddenTableIsRefilledAndShownAgain)
{
    // Qt calls a widget visible only when its window is shown too, so the panel has to be
    // displayed for the checks on the view to mean anything.
    UI_DisplayPanel(panel);
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_VISIBLE, 0));
    EXPECT_FALSE(view->isVisible());
    // The rows are written while the table is hidden and must all be in place once it shows again,
    // without another write.
    fill(50);
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_VISIBLE, 1));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(50, view->model()->rowCount());
    EXPECT_EQ("r50c3", cell(50, 3));
}

} // namespace

namespace {

TEST_F(UITableTest, ACallbackMayDiscardThePanelOnARightClick)
{
    fill(3);
    UI_DisplayPanel(panel);
    UI_ProcessSystemEvents();
    // The panel goes away while its own view is still handling the mouse press. The hook captures
    // nothing and uses the panel number it is given.
    gUITestControlHook = [](int p, int control, int event) {
        if (control == UITEST_TABLE && event == UI_EVENT_RIGHT_CLICK)
            UI_DiscardPanel(p);
    };
    int x = 0, y = 0;
    ASSERT_EQ(UI_OK, UI_SimulateTableCellPoint(panel, UITEST_TABLE, 2, 1, &x, &y));
    QPoint inView = view->viewport()->mapFrom(uiimpl::findPanel(panel)->client, QPoint(x, y));
    QTest::mousePress(view->viewport(), Qt::RightButton, Qt::NoModifier, inView);
    // The event was recorded before the hook ran, so it is counted although the panel is gone. The
    // view pointer must not be used from here on.
    EXPECT_EQ(1, UITEST_Count(UITEST_TABLE, UI_EVENT_RIGHT_CLICK));
    EXPECT_EQ(UI_ERR_INVALID_PANEL, UI_DisplayPanel(panel));
    // Work still queued for the discarded panel runs here, inside the test. TearDown will then
    // discard the same number once more.
    UI_ProcessSystemEvents();
}

// The table's font and row height, and the width a text needs in its cells:
// a text wider than the column is elided when drawn, one that needs no more
// than the column is not.
TEST_F(UITableTest, FontRowHeightAndTheWidthATextNeeds)
{
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeString(panel, UITEST_TABLE, UI_ATTR_TEXT_FONT, "No Such Face, DejaVu Sans"));
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_TEXT_PIXEL_SIZE, 10));
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_ROW_HEIGHT, 19));
    char family[64] = "";
    UI_GetCtrlAttributeString(panel, UITEST_TABLE, UI_ATTR_TEXT_FONT, family, sizeof family);
    // The list of faces reads back as it was given, although its first face does not exist.
    EXPECT_STREQ("No Such Face, DejaVu Sans", family);
    int pixels = 0, height = 0;
    UI_GetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_TEXT_PIXEL_SIZE, &pixels);
    UI_GetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_ROW_HEIGHT, &height);
    EXPECT_EQ(10, pixels);
    EXPECT_EQ(19, height);
    // QFontInfo describes the font Qt really picked, not just the one asked for.
    EXPECT_EQ(10, QFontInfo(view->font()).pixelSize());
    EXPECT_EQ(19, view->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(UI_ERR_INVALID_VALUE, UI_SetCtrlAttributeInt(panel, UITEST_TABLE, UI_ATTR_ROW_HEIGHT, -1));

    int shortWidth = 0, longWidth = 0;
    ASSERT_EQ(UI_OK, UI_GetTableTextWidth(panel, UITEST_TABLE, "Dry", &shortWidth));
    ASSERT_EQ(UI_OK, UI_GetTableTextWidth(panel, UITEST_TABLE, "Flooded Overridden", &longWidth));
    // A cell needs more than the bare text, so the result must exceed the plain advance of the
    // letters.
    EXPECT_GT(shortWidth, QFontMetrics(view->font()).horizontalAdvance("Dry"));
    EXPECT_GT(longWidth, shortWidth);
    EXPECT_EQ(UI_ERR_INVALID_ARGUMENT, UI_GetTableTextWidth(panel, UITEST_TABLE, nullptr, &shortWidth));

    // In a column of exactly that width the text is whole; one pixel less elides it.
    fill(1);
    ASSERT_EQ(UI_OK, UI_SetTableCellVal(panel, UITEST_TABLE, 1, 1, "Flooded Overridden"));
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.fontMetrics = QFontMetrics(view->font());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Flooded Overridden");
    // Qt's item delegate leaves this much free on each side of a cell's text: the style's focus
    // margin plus one pixel.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, view) + 1;
    // With a longWidth of 100 and a margin of 3, for example, the text gets 100 - 1 - 6 = 93
    // pixels.
    const int room = longWidth - 1 - 2 * margin; // the grid line, both margins
    EXPECT_EQ(option.fontMetrics.elidedText(option.text, Qt::ElideRight, room), option.text);
    // One pixel less has to cut the text, which shows that the reported width is the least that
    // will do and not a padded guess.
    EXPECT_NE(option.fontMetrics.elidedText(option.text, Qt::ElideRight, room - 1), option.text);
}

} // namespace
