// Table controls: rows and columns of text cells, display only (nothing the
// operator does changes a cell). Rows and columns are 1-based. The model keeps
// the cells; a hidden table (UI_ATTR_VISIBLE 0) draws nothing while it is
// refilled.
//
// Colours: each cell shows its own colour when one was set
// (UI_SetTableCellAttributeInt), else its row's (UI_SetTableRowAttributeInt),
// else its column's, else the table's (UI_SetCtrlAttributeInt with
// UI_ATTR_TEXT_BGCOLOR / UI_ATTR_TEXT_COLOR). Setting a column's or the
// whole table's colours clears the cell colours beneath it; setting a row's
// clears the cell colours of that row.
//
// Events to the control callback: UI_EVENT_LEFT_CLICK, UI_EVENT_LEFT_DOUBLE_CLICK,
// UI_EVENT_RIGHT_CLICK (then the context menu), UI_EVENT_KEYPRESS,
// UI_EVENT_ACTIVE_CELL_CHANGE (the operator moved the active cell; data row,
// column), UI_EVENT_COLUMN_SIZE_CHANGE (after the operator dragged a column
// edge; eventData2 = the column). Setting cells, the active cell or widths
// from code raises no event.
#ifndef ORVFMD_UITABLE_H
#define ORVFMD_UITABLE_H

#include "platform/ui/UIConstants.h"

#define UI_TABLE_END (-1)        // index: after the last row / column
#define UI_TABLE_ALL (-1)        // count: every row / column from the index on; column/row: all of them

// Inserts count empty rows (columns) before index (UI_TABLE_END appends).
int UI_InsertTableRows(int panel, int control, int index, int count);
int UI_InsertTableColumns(int panel, int control, int index, int count);

// Deletes count rows (columns) from index on (UI_TABLE_ALL: to the end).
int UI_DeleteTableRows(int panel, int control, int index, int count);
int UI_DeleteTableColumns(int panel, int control, int index, int count);

int UI_GetNumTableRows(int panel, int control, int *rows);
int UI_GetNumTableColumns(int panel, int control, int *columns);

// Column attributes (column UI_TABLE_ALL: every column): UI_ATTR_WIDTH,
// UI_ATTR_VISIBLE, UI_ATTR_TEXT_BGCOLOR, UI_ATTR_TEXT_COLOR,
// UI_ATTR_USE_LABEL_TEXT (int), UI_ATTR_LABEL_TEXT (string, the heading).
int UI_SetTableColumnAttributeInt(int panel, int control, int column, int attribute, int value);
int UI_SetTableColumnAttributeString(int panel, int control, int column, int attribute, const char *value);
int UI_GetTableColumnAttributeInt(int panel, int control, int column, int attribute, int *value);
int UI_GetTableColumnAttributeString(int panel, int control, int column, int attribute, char *buffer,
                                     size_t bufferSize);

// Row attributes (row UI_TABLE_ALL: every row): UI_ATTR_TEXT_BGCOLOR,
// UI_ATTR_TEXT_COLOR, UI_ATTR_USE_LABEL_TEXT (int), UI_ATTR_LABEL_TEXT
// (string, the row label).
int UI_SetTableRowAttributeInt(int panel, int control, int row, int attribute, int value);
int UI_SetTableRowAttributeString(int panel, int control, int row, int attribute, const char *value);
int UI_GetTableRowAttributeString(int panel, int control, int row, int attribute, char *buffer,
                                  size_t bufferSize);

// Cell attributes: UI_ATTR_TEXT_BGCOLOR, UI_ATTR_TEXT_COLOR.
int UI_SetTableCellAttributeInt(int panel, int control, int row, int column, int attribute, int value);
// The colour in force for the cell (after the rules above).
int UI_GetTableCellAttributeInt(int panel, int control, int row, int column, int attribute, int *value);

// One cell's text.
int UI_SetTableCellVal(int panel, int control, int row, int column, const char *value);
int UI_GetTableCellVal(int panel, int control, int row, int column, char *buffer, size_t bufferSize);

// Writes rowCount x columnCount cells from (row, column) at once, values in
// row-major order (null entries leave "").
int UI_SetTableCellRangeVals(int panel, int control, int row, int column, int rowCount, int columnCount,
                             const char *const *values);

// The active cell: row and column 0 when the table has none.
int UI_GetActiveTableCell(int panel, int control, int *row, int *column);
int UI_SetActiveTableCell(int panel, int control, int row, int column);

// The narrowest column width (pixels) in which text shows whole in a cell of
// the table: its font, the cell's text margins and the grid line.
int UI_GetTableTextWidth(int panel, int control, const char *text, int *width);

// The cell under a point of the panel's client area (0, 0 when none).
int UI_GetTableCellFromPoint(int panel, int control, int x, int y, int *row, int *column);

#endif
