// The checks on the data over a 1,000,000-row table (a fixed limit, curve
// included), the OpenDocument report of a 1,000-row table beside the PDF
// report of the same data, and the PDF report of a table whose grade is a
// text of 300,000 characters without a blank, beside one of 50,000 (the
// layout costs time in proportion to the length) and against a fixed limit.

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "bench/Harness.h"
#include "core/CellStore.h"
#include "core/DataChecks.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "report/OdtReport.h"
#include "report/Report.h"

namespace {

// A table of rows rising by 0.5 °C with smoothly falling strengths and, every
// 10,000 rows, a lost digit: the checks have work to report.
core::CellStore Table(int rows) {
    core::CellStore table(core::property_table::kColumns, rows + 1);
    core::property_table::SetUp(table);
    core::property_table::Renumber(table);
    for (int r = 1; r <= rows; ++r) {
        table.SetCell(1, r, u"09Г2С");
        table.SetCell(2, r, core::FloatToStr(20 + 0.5 * r, u'.'));
        const double yield = 345 - 0.0001 * r;
        table.SetCell(3, r, core::FloatToStr(r % 10'000 == 5'000 ? yield / 10 : yield, u'.'));
        table.SetCell(4, r, core::FloatToStr(490 - 0.0001 * r, u'.'));
    }
    return table;
}

bool Checks() {
    const core::CellStore table = Table(1'000'000);
    std::vector<double> times;
    std::size_t found = 0;
    for (int i = 0; i < 5; ++i) {
        times.push_back(bench::Seconds([&] { found = core::CheckData(table, u'.').size(); }));
        // Each lost digit is a jump down and a jump back up.
        bench::Require(found == 200, "the checks find every lost digit");
    }
    return bench::ReportLimit("Checks, 1,000,000-row table", bench::Median(times) * 1e3, "ms", 100);
}

bool OdtReport() {
    const core::CellStore table = Table(1'000);
    std::vector<std::u16string> temperatures;
    for (int t = 25; t < 520; t += 25) temperatures.push_back(core::FloatToStr(t, u'.'));
    QTemporaryDir dir;
    const QString odt = dir.filePath(QStringLiteral("r.odt"));
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    const auto make = [&] {
        return report::MakeReportData(table, u"1.5", u"2.6", temperatures, QString(), u'.', QDateTime());
    };
    bench::Require(report::WriteReportOdt(odt, make()), "the ODT report is written");
    const bench::Pair p =
        bench::Compare([&] { report::WriteReportOdt(odt, make()); }, [&] { report::WriteReportPdf(pdf, make()); }, 3);
    return bench::Report("ODT report, 1,000-row table", "PDF report, same data", p, 2.0);
}

// A three-row table whose first grade is length characters without a blank.
core::CellStore LongCellTable(int length) {
    core::CellStore table = Table(3);
    std::u16string grade;
    grade.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) grade += static_cast<char16_t>(u'0' + i % 10);
    table.SetCell(1, 1, grade);
    return table;
}

bool LongCellPdf() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    const auto report = [&](int length) {
        const auto table = std::make_shared<const core::CellStore>(LongCellTable(length));
        return [table, pdf] {
            bench::Require(report::WriteReportPdf(
                               pdf, report::MakeReportData(*table, u"1.5", u"2.6", {}, QString(), u'.', QDateTime())),
                           "the PDF report of a long cell is written");
        };
    };
    const auto longer = report(300'000);
    const auto shorter = report(50'000);
    // The whole text is laid out: the longer cell fills more pages.
    shorter();
    const qint64 shorterSize = QFileInfo(pdf).size();
    longer();
    bench::Require(QFileInfo(pdf).size() > 3 * shorterSize, "the whole long cell is in the report");
    const bench::Pair p = bench::Compare(longer, shorter, 1);
    bool ok = bench::Report("PDF report, a cell of 300,000 chars", "the same, 50,000 chars", p, 9.0, "s ", 1.0);
    ok &= bench::ReportLimit("  the 300,000-char cell's PDF", p.subject, "s", 20);
    return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    bool ok = Checks();
    ok &= OdtReport();
    ok &= LongCellPdf();
    return ok ? 0 : 1;
}
