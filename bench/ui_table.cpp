// Refilling a table control of ten columns with 5,000 rows, hidden while it
// is filled, each row written with one range call and one coloured cell per
// row: what the survey grid does after every change to a large survey.
#include "platform/ui/UI.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 10;

const UIControlDef kControls[] = {
    {2, UI_CTRL_TABLE, "", 10, 10, 900, 500},
};
const UIPanelDef kPanels[] = {
    {1, "Table bench", 0, 0, 920, 520, nullptr, kControls, UI_COUNT(kControls)},
};

int Panel()
{
    static int panel = [] {
        UI_RegisterPanelFile("BenchTableUI", kPanels, UI_COUNT(kPanels));
        int p = UI_LoadPanel(0, "BenchTableUI", 1);
        UI_InsertTableColumns(p, 2, UI_TABLE_END, kColumns);
        UI_SetTableColumnAttributeInt(p, 2, UI_TABLE_ALL, UI_ATTR_TEXT_BGCOLOR, 0x404040);
        UI_SetTableColumnAttributeInt(p, 2, UI_TABLE_ALL, UI_ATTR_TEXT_COLOR, 0xFFFFFF);
        UI_DisplayPanel(p);
        UI_ProcessSystemEvents();
        return p;
    }();
    return panel;
}

void BM_TableRefill5000Rows(benchmark::State &state)
{
    int panel = Panel();
    std::vector<std::string> texts(kColumns);
    std::vector<const char *> values(kColumns);
    for (auto _ : state) {
        UI_SetCtrlAttributeInt(panel, 2, UI_ATTR_VISIBLE, 0);
        UI_DeleteTableRows(panel, 2, 1, UI_TABLE_ALL);
        for (int r = 1; r <= kRows; r++) {
            UI_InsertTableRows(panel, 2, UI_TABLE_END, 1);
            UI_SetTableRowAttributeString(panel, 2, r, UI_ATTR_LABEL_TEXT, std::to_string(r).c_str());
            for (int c = 0; c < kColumns; c++) {
                texts[(size_t)c] = "Location " + std::to_string(r) + "/" + std::to_string(c);
                values[(size_t)c] = texts[(size_t)c].c_str();
            }
            UI_SetTableCellRangeVals(panel, 2, r, 1, 1, kColumns, values.data());
            UI_SetTableCellAttributeInt(panel, 2, r, 8, UI_ATTR_TEXT_BGCOLOR, 0x00FF00);
        }
        UI_SetActiveTableCell(panel, 2, kRows, 1);
        UI_SetCtrlAttributeInt(panel, 2, UI_ATTR_VISIBLE, 1);
        UI_ProcessDrawEvents();
    }
}
BENCHMARK(BM_TableRefill5000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
