// Refilling a table control of ten columns with 5,000 rows, hidden while it
// is filled, each row written with one range call and one coloured cell per
// row: what the survey grid does after every change to a large survey. The
// anchor is the same refill done on Qt alone, with its standard item model
// and table view, in the same run.
#include "BenchCollect.h"
#include "BenchReport.h"
#include "BenchTableFill.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 5000;
// Goes before the application does.
std::unique_ptr<QTableView> gView;

void BM_TableRefill5000Rows(benchmark::State &state)
{
    int panel = bench::TablePanel();
    for (auto _ : state)
        bench::FillLayerTable(panel, kRows);
}
BENCHMARK(BM_TableRefill5000Rows)->Unit(benchmark::kMillisecond);

// The same rows straight into a QStandardItemModel shown by a QTableView.
void BM_QtTableRefill5000Rows(benchmark::State &state)
{
    static QStandardItemModel *model = nullptr;
    if (!gView) {
        gView.reset(new QTableView);
        model = new QStandardItemModel(0, bench::kTableColumns, gView.get());
        gView->setModel(model);
        gView->resize(900, 500);
        gView->show();
        QApplication::processEvents();
    }
    const QBrush grey(QColor(0x40, 0x40, 0x40)), green(QColor(0x00, 0xFF, 0x00)), white(Qt::white);
    for (auto _ : state) {
        gView->setVisible(false);
        model->removeRows(0, model->rowCount());
        for (int r = 1; r <= kRows; r++) {
            QList<QStandardItem *> items;
            for (int c = 0; c < bench::kTableColumns; c++) {
                QStandardItem *item = new QStandardItem(QString::fromStdString(bench::CellText(r, c)));
                item->setBackground(c == 7 ? green : grey);
                item->setForeground(white);
                items.append(item);
            }
            model->appendRow(items);
            model->setHeaderData(r - 1, Qt::Vertical, QString::number(r));
        }
        gView->setCurrentIndex(model->index(kRows - 1, 0));
        gView->setVisible(true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_QtTableRefill5000Rows)->Unit(benchmark::kMillisecond);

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
    gView.reset();
    double layer = runs.Ms("BM_TableRefill5000Rows"), qt = runs.Ms("BM_QtTableRefill5000Rows");
    if (layer > 0 && qt > 0)
        bench::Report("table control refill, 5,000 rows x 10 columns", layer, "ms",
                      "the same refill on Qt's item model and view", qt, "none set", -1);
    return 0;
}
