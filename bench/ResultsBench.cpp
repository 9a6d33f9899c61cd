// Benchmarks of the results: the figures of the tab "Свойства при
// температурах" for 1,000 temperatures over a 1,000,000-row table after an
// edit of the list (the table read before, a binary search per temperature;
// limit 100 ms; the time after an edit of the table is printed beside it), a paint of the tab with
// its plot for 1,000,000 rows against one for 1,000 rows (goal 3x: the plot's
// lines are reduced to pixel columns), and the command line's --report for a
// 1,000-row table, the whole program run (limit 2 s), and the print preview
// of a 50,000-row table as the user waits for it against the PDF report of
// 1,000 rows (goal 60x for 50x the rows: the preview at the PDF writer's pace).

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "bench/Harness.h"
#include "bench/WindowFixture.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/TableNumbers.h"
#include "core/TemperatureList.h"
#include "files/TableTarget.h"
#include "report/Report.h"
#include "ui/DataChecker.h"
#include "ui/ReportCommands.h"
#include "ui/TemperaturePage.h"
#include "ui/TextGrid.h"
#include "ui/U_Main.h"

namespace {

using bench::Require;

// Data rows in shuffled temperature order, values falling with temperature
// and staying those of a sound table (the checks find nothing to report).
void FillTable(core::CellStore& cells, int rows) {
    core::property_table::Renumber(cells);
    for (int r = 1; r <= rows; ++r) {
        const int t = static_cast<int>((static_cast<long long>(r) * 7919) % rows);
        cells.SetCell(1, r, u"09Г2С");
        cells.SetCell(2, r, core::IntToStr(t));
        cells.SetCell(3, r, core::FloatToStr(400.0 - t * 0.0001, u'.'));
        cells.SetCell(4, r, core::FloatToStr(600.0 - t * 0.00015, u'.'));
    }
}

std::vector<std::u16string> Temperatures(int count, int range) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(core::FloatToStr(0.5 + i * (range - 1.0) / count, u'.'));
    return texts;
}

bool TabFigures() {
    constexpr int kRows = 1'000'000;
    constexpr int kTemperatures = 1'000;
    auto form = bench::NewWindow();
    form->sg_prop->SetRowCount(kRows + 1);
    form->sg_prop->EditCells([](core::CellStore& cells) { FillTable(cells, kRows); });
    const std::vector<std::u16string> temperatures = Temperatures(kTemperatures, kRows);
    form->TS_Temp->SetTemperatures(temperatures);
    form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    form->TS_Temp->Refresh();

    // The tab's figures are the core's for the same table.
    const core::TemperatureTable expected =
        core::ComputeTemperatureTable(form->sg_prop->Store(), u"1.5", u"2.6", temperatures, form->DecimalSeparator());
    const ui::TextGrid& grid = *form->TS_Temp->grid;
    Require(grid.RowCount() == kTemperatures + 1, "one row per temperature");
    for (int r = 1; r <= kTemperatures; r += 37) {
        const core::TemperatureLine& line = expected.lines[static_cast<std::size_t>(r - 1)];
        Require(line.figures.status == core::FigureStatus::Interpolated, "temperatures lie between rows");
        Require(grid.Cells(ui::TemperaturePage::kYieldColumn, r) == line.yield &&
                    grid.Cells(ui::TemperaturePage::kStressColumn, r) == line.stress,
                "the tab shows the core's figures");
    }

    // An edit of the list: the table read before, a search per temperature.
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        form->TS_Temp->InvalidateList();
        times.push_back(bench::Seconds([&] { form->TS_Temp->Refresh(); }));
    }
    // An edit of one cell of the table, as the cell editor writes it (the
    // yield strength of the middle row, to and fro): the checks and the tab
    // follow it, the checks included in the time.
    std::vector<double> whole;
    const int edited = kRows / 2;
    const std::u16string kept = form->sg_prop->Cells(3, edited);
    for (int i = 0; i < 9; ++i) {
        const std::u16string yield = i % 2 == 0 ? core::FloatToStr(399.5, u'.') : kept;
        form->sg_prop->SetCell(3, edited, yield);
        whole.push_back(bench::Seconds([&] { form->TS_Temp->Refresh(); }));
        const ui::DataChecker::Result& checks = form->Checks->Current();
        Require(checks.curve && checks.curve->Nodes().size() == kRows && checks.warnings->empty() &&
                    checks.numbers->rows[static_cast<std::size_t>(edited - 1)].yield == core::CellValueOf(yield),
                "the checks read the edited table");
    }
    const bool editMet =
        bench::ReportLimit("Third tab after one cell edit, 1,000,000 rows", bench::Median(whole) * 1e3, "ms", 20);
    std::vector<double> core;
    for (int i = 0; i < 9; ++i) {
        core.push_back(bench::Seconds([&] {
            const core::TemperatureTable t =
                core::ComputeTemperatureTable(form->sg_prop->Store(), u"1.5", u"2.6", temperatures, u'.');
            Require(t.lines.size() == kTemperatures, "all lines");
        }));
    }
    std::printf("    note: the core's part (parse, sort, 1,000 searches) takes %.3f ms\n", bench::Median(core) * 1e3);
    return bench::ReportLimit("Tab figures, 1,000 temps x 1,000,000 rows", bench::Median(times) * 1e3, "ms", 100) &&
           editMet;
}

// A window showing the tab over rows rows and 20 design temperatures, its figures computed.
std::unique_ptr<TForm1> TabWindow(int rows) {
    auto form = bench::NewWindow();
    form->sg_prop->SetRowCount(rows + 1);
    form->sg_prop->EditCells([&](core::CellStore& cells) { FillTable(cells, rows); });
    form->TS_Temp->SetTemperatures(Temperatures(20, rows));
    form->PageControl1->setCurrentWidget(form->TS_Temp);
    QApplication::processEvents();
    form->TS_Temp->Refresh();
    Require(form->TS_Temp->plot->Data().points == static_cast<std::size_t>(rows), "the plot holds every row");
    return form;
}

bool TabPaint() {
    const auto large = TabWindow(1'000'000);
    const auto small = TabWindow(1'000);
    QImage image(large->TS_Temp->size(), QImage::Format_ARGB32);
    const auto paint = [&](TForm1& form) {
        return [&] {
            image.fill(Qt::white);
            form.TS_Temp->render(&image);
        };
    };
    const bench::Pair p = bench::Compare(paint(*large), paint(*small), 9);
    return bench::Report("Paint of the tab, 1,000,000 rows", "the same for 1,000 rows", p, 3.0);
}

bool CommandLineReport() {
    constexpr int kRows = 1'000;
    QTemporaryDir dir;
    const QString ani = dir.filePath(QStringLiteral("table.ani"));
    {
        files::TableTarget target;
        target.texts = {u"1.5", u"2.6", u"1", u"3", u"2"};
        target.table.SetRowCount(kRows + 1);
        FillTable(target.table, kRows);
        target.temperatures = Temperatures(20, kRows);
        files::SavePropertyFile(QFile::encodeName(ani).toStdString(), target);
    }
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const auto run = [&] {
        QFile::remove(pdf);
        QProcess process;
        process.start(QStringLiteral(INTERP_PROGRAM), {QStringLiteral("--report"), pdf, ani});
        Require(process.waitForFinished(60000) && process.exitCode() == 0, "--report succeeds");
    };
    run();
    Require(QFile(pdf).size() > 10'000, "a report was written");
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) times.push_back(bench::Seconds(run));
    return bench::ReportLimit("--report, 1,000-row table (whole program)", bench::Median(times), "s", 2);
}

// --at 20 on a file of a few bytes that names 4,194,304 rows and holds none:
// the whole program, its time and its peak memory, against fixed limits.
bool CommandLineEmptyRows() {
    QTemporaryDir dir;
    const QString ani = dir.filePath(QStringLiteral("rows.ani"));
    {
        QFile file(ani);
        Require(
            file.open(QIODevice::WriteOnly) && file.write("1.0\r\n1.5\r\n2.6\r\n1\r\n3\r\n2\r\n4\r\n4194304\r\n") > 0,
            "the file is written");
    }
    const auto run = [&] {
        QProcess process;
        process.start(QStringLiteral(INTERP_PROGRAM), {QStringLiteral("--at"), QStringLiteral("20"), ani});
        Require(process.waitForFinished(120000), "--at ends");
        const QString err = QString::fromUtf8(process.readAllStandardError());
        Require(err.contains(QStringLiteral("и ещё 4194283")), "the note lists a screenful and counts the rest");
    };
    run();
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) times.push_back(bench::Seconds(run));
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    bool ok = bench::ReportLimit("--at 20, a file naming 4,194,304 rows", bench::Median(times), "s", 1);
    ok &= bench::ReportLimit("  its peak memory (largest child so far)", static_cast<double>(usage.ru_maxrss) / 1024,
                             "MB", 300);
    return ok;
}

// A window over rows rows and 20 design temperatures, as the report reads it.
std::unique_ptr<TForm1> ReportWindow(int rows) {
    auto form = bench::NewWindow();
    form->sg_prop->SetRowCount(rows + 1);
    form->sg_prop->EditCells([&](core::CellStore& cells) { FillTable(cells, rows); });
    form->TS_Temp->SetTemperatures(Temperatures(20, rows));
    return form;
}

bool PrintPreview() {
    const auto large = ReportWindow(50'000);
    const report::ReportData data = ui::ReportDataOf(*large);
    // From the command to the first page on the screen, as "Печать…" opens it.
    int pages = 0;
    const auto preview = [&] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog dialog(&printer, large.get());
        ui::ConnectReportPreview(dialog, data, large.get());
        dialog.show();
        QApplication::processEvents();
        pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
        dialog.hide();
    };
    const auto small = ReportWindow(1'000);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const auto write = [&] { Require(report::WriteReportPdf(pdf, ui::ReportDataOf(*small)), "the PDF is written"); };
    std::vector<double> previews;
    std::vector<double> writes;
    for (int i = 0; i < 2; ++i) {
        previews.push_back(bench::Seconds(preview));
        Require(pages > 3'000, "the preview holds every page");
    }
    write();
    for (int i = 0; i < 5; ++i) writes.push_back(bench::Seconds(write));
    return bench::Report("Print preview, 50,000-row table", "PDF report, 1,000-row table",
                         {bench::Median(previews), bench::Median(writes)}, 60.0);
}

}  // namespace

int main(int argc, char* argv[]) {
    bench::UseOffscreenUnlessTold();
    QApplication application(argc, argv);
    bench::DropOffscreenWarnings();
    // Figures named on the command line only (tab, paint, rows, report, preview); all without.
    const QStringList only = QApplication::arguments().mid(1);
    const auto run = [&only](const char* name, bool (*figure)()) {
        return !only.isEmpty() && !only.contains(QLatin1StringView(name)) ? true : figure();
    };
    bool ok = true;
    ok &= run("tab", TabFigures);
    ok &= run("paint", TabPaint);
    ok &= run("rows", CommandLineEmptyRows);
    ok &= run("report", CommandLineReport);
    ok &= run("preview", PrintPreview);
    return ok ? 0 : 1;
}
