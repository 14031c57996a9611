// Refilling the survey grid of the main window with 5,000 tests (offscreen):
// what every change to a large survey costs the operator. Every column is
// shown, the results vary so the Result cells take their colours, and one
// row carries the insert cursor. The anchor, in the same run, is a bare table
// control of the platform layer refilled with as many rows of ten texts.
#include "BenchCollect.h"
#include "BenchReport.h"
#include "BenchSamples.h"
#include "BenchTableFill.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "panels/MainWindowUI.h"
#include "panels/PanelFiles.h"
#include "platform/lists/List.h"
#include "platform/ui/UI.h"
#include "surveys/SurveyGrid.h"
#include "surveys/Surveys.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTests = 5000;

void SetUpGrid()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    PANELS_RegisterAll();
    APPSETTINGS_Init();
    APPSETTINGS_SetDefaultValues();
    ghMainPanel = UI_LoadPanel(0, MAINWINDOWUI_FILE, MAINPANEL);
    UI_DisplayPanel(ghMainPanel);
    SurveyViews quiet = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SURVEYS_SetViews(&quiet);
    SURVEYS_Init();
    SURVEYGRID_CreateSurveyTreeView();
    int list = SURVEYS_GetTestList();
    for (int i = 1; i <= kTests; i++) {
        FMDTestRecord t = bench::SampleTest(i, i % FMD_RESULT__COUNT, i);
        LIST_InsertItem(list, &t, LIST_END);
    }
    SURVEYS_InsertCursor_SetPosition(kTests / 2);
    UI_ProcessSystemEvents();
}

void BM_SurveyGridRefill5000Tests(benchmark::State &state)
{
    SetUpGrid();
    int list = SURVEYS_GetTestList();
    for (auto _ : state) {
        SURVEYGRID_PopulateTable(list);
        UI_ProcessDrawEvents();
    }
}
BENCHMARK(BM_SurveyGridRefill5000Tests)->Unit(benchmark::kMillisecond);

void BM_LayerTableRefill5000Rows(benchmark::State &state)
{
    SetUpGrid();
    int panel = bench::TablePanel();
    for (auto _ : state)
        bench::FillLayerTable(panel, kTests);
}
BENCHMARK(BM_LayerTableRefill5000Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::Collector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();
    double grid = runs.Ms("BM_SurveyGridRefill5000Tests"), table = runs.Ms("BM_LayerTableRefill5000Rows");
    if (grid > 0 && table > 0)
        bench::Report("survey grid refill, 5,000 tests", grid, "ms", "bare table control refill, 5,000 rows", table,
                      "none set", -1);
    return 0;
}
