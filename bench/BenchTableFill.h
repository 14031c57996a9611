// The bare table refill that the table benchmarks share: a table control of
// the platform layer with ten columns refilled with rows of text, hidden
// while it is filled, each row written with one range call and one coloured
// cell, as the survey grid writes its rows.
#ifndef ORVFMD_BENCHTABLEFILL_H
#define ORVFMD_BENCHTABLEFILL_H

#include "platform/ui/UI.h"

#include <string>
#include <vector>

namespace bench {

constexpr int kTableColumns = 10;

// A panel of its own with the table as control 2, shown; made once.
inline int TablePanel()
{
    static const UIControlDef controls[] = {
        {2, UI_CTRL_TABLE, "", 10, 10, 900, 500},
    };
    static const UIPanelDef panels[] = {
        {1, "Table bench", 0, 0, 920, 520, nullptr, controls, UI_COUNT(controls)},
    };
    static int panel = [] {
        UI_RegisterPanelFile("BenchTableUI", panels, UI_COUNT(panels));
        int p = UI_LoadPanel(0, "BenchTableUI", 1);
        UI_InsertTableColumns(p, 2, UI_TABLE_END, kTableColumns);
        UI_SetTableColumnAttributeInt(p, 2, UI_TABLE_ALL, UI_ATTR_TEXT_BGCOLOR, 0x404040);
        UI_SetTableColumnAttributeInt(p, 2, UI_TABLE_ALL, UI_ATTR_TEXT_COLOR, 0xFFFFFF);
        UI_DisplayPanel(p);
        UI_ProcessSystemEvents();
        return p;
    }();
    return panel;
}

// The text of a cell, the same in every benchmark that fills a table.
inline std::string CellText(int row, int column)
{
    return "Location " + std::to_string(row) + "/" + std::to_string(column);
}

// Refills the table with rows rows and draws it.
inline void FillLayerTable(int panel, int rows)
{
    std::vector<std::string> texts(kTableColumns);
    std::vector<const char *> values(kTableColumns);
    UI_SetCtrlAttributeInt(panel, 2, UI_ATTR_VISIBLE, 0);
    UI_DeleteTableRows(panel, 2, 1, UI_TABLE_ALL);
    for (int r = 1; r <= rows; r++) {
        UI_InsertTableRows(panel, 2, UI_TABLE_END, 1);
        UI_SetTableRowAttributeString(panel, 2, r, UI_ATTR_LABEL_TEXT, std::to_string(r).c_str());
        for (int c = 0; c < kTableColumns; c++) {
            texts[(size_t)c] = CellText(r, c);
            values[(size_t)c] = texts[(size_t)c].c_str();
        }
        UI_SetTableCellRangeVals(panel, 2, r, 1, 1, kTableColumns, values.data());
        UI_SetTableCellAttributeInt(panel, 2, r, 8, UI_ATTR_TEXT_BGCOLOR, 0x00FF00);
    }
    UI_SetActiveTableCell(panel, 2, rows, 1);
    UI_SetCtrlAttributeInt(panel, 2, UI_ATTR_VISIBLE, 1);
    UI_ProcessDrawEvents();
}

} // namespace bench

#endif
