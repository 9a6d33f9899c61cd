// The checks on the data over a 1,000,000-row table (a fixed limit, curve
// included), and the OpenDocument report of a 1,000-row table beside the PDF
// report of the same data.

#include <QGuiApplication>
#include <QTemporaryDir>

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
    return bench::ReportLimit("Checks, 1,000,000-row table", bench::Median(times) * 1e3, "ms", 200);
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

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    bool ok = Checks();
    ok &= OdtReport();
    return ok ? 0 : 1;
}
