// Benchmarks of the calculation core, each beside a baseline measured in the
// same run: the number rules against strtod/snprintf, the allowable-stress
// rebuild (also of rows without numbers) and a failing interpolation against
// plain strtod loops, and the row commands against
// rotating a vector of row handles.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Harness.h"
#include "core/AllowableStress.h"
#include "core/CellStore.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace {

using bench::Compare;
using bench::Report;
using bench::Require;

// Typical texts of a property table: temperatures, strengths with two decimals.
std::vector<std::string> TypicalTexts(std::size_t n) {
    std::vector<std::string> texts;
    texts.reserve(n);
    unsigned seed = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        char buffer[32];
        switch (i % 3) {
            case 0: std::snprintf(buffer, sizeof buffer, "%u", 20 + seed % 600); break;
            case 1: std::snprintf(buffer, sizeof buffer, "%u.%02u", 150 + seed % 400, (seed >> 8) % 100); break;
            default: std::snprintf(buffer, sizeof buffer, "%u.%u", 300 + seed % 500, (seed >> 8) % 10); break;
        }
        texts.emplace_back(buffer);
    }
    return texts;
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

bool NumberRules() {
    constexpr std::size_t kCalls = 1'000'000;
    const auto texts = TypicalTexts(kCalls);
    std::vector<std::u16string> wide;
    wide.reserve(kCalls);
    for (const auto& t : texts) wide.push_back(Widen(t));

    // Same values both ways before timing.
    for (std::size_t i = 0; i < 1000; ++i)
        Require(core::StrToFloat(wide[i]) == std::strtod(texts[i].c_str(), nullptr) ||
                    std::abs(core::StrToFloat(wide[i]) - std::strtod(texts[i].c_str(), nullptr)) < 1e-12,
                "StrToFloat agrees with strtod on typical texts");

    std::vector<double> values(kCalls);
    const auto parse = [&] {
        for (std::size_t i = 0; i < kCalls; ++i) values[i] = core::StrToFloat(wide[i]);
        benchmark::DoNotOptimize(values.data());
    };
    const auto parseBase = [&] {
        for (std::size_t i = 0; i < kCalls; ++i) values[i] = std::strtod(texts[i].c_str(), nullptr);
        benchmark::DoNotOptimize(values.data());
    };
    bool ok = Report("StrToFloat, per call", "strtod, per call", Compare(parse, parseBase, 7), 2.0, "ns", 1e9 / kCalls);

    std::u16string out;
    const auto format = [&] {
        std::size_t total = 0;
        for (std::size_t i = 0; i < kCalls; ++i) total += core::FloatToStr(values[i], u'.').size();
        benchmark::DoNotOptimize(total);
    };
    const auto formatBase = [&] {
        std::size_t total = 0;
        char buffer[40];
        for (std::size_t i = 0; i < kCalls; ++i)
            total += static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.17g", values[i]));
        benchmark::DoNotOptimize(total);
    };
    Require(core::FloatToStr(243.12, u'.') == u"243.12", "FloatToStr gives 243.12");
    ok &= Report("FloatToStr, per call", "snprintf(\"%.17g\"), per call", Compare(format, formatBase, 7), 2.0, "ns",
                 1e9 / kCalls);
    return ok;
}

bool Rebuild() {
    constexpr int kRows = 1'000'000;
    core::CellStore prop(5, kRows + 1);
    const auto texts = TypicalTexts(3 * static_cast<std::size_t>(kRows));
    std::vector<std::string> yield(kRows + 1), tensile(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        prop.SetCell(0, r, core::IntToStr(r));
        prop.SetCell(1, r, u"09Г2С");
        prop.SetCell(2, r, Widen(texts[static_cast<std::size_t>(3 * (r - 1))]));
        yield[static_cast<std::size_t>(r)] = texts[static_cast<std::size_t>(3 * (r - 1) + 1)];
        tensile[static_cast<std::size_t>(r)] = texts[static_cast<std::size_t>(3 * (r - 1) + 2)];
        prop.SetCell(3, r, Widen(yield[static_cast<std::size_t>(r)]));
        prop.SetCell(4, r, Widen(tensile[static_cast<std::size_t>(r)]));
    }
    core::CellStore sigma(4, kRows + 1);

    Require(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.'), "rebuild accepts the factors");
    Require(!sigma.Cell(3, 1).empty() && sigma.Cell(0, kRows) == core::IntToStr(kRows), "rebuild fills every row");

    std::vector<std::string> results(kRows + 1);
    const auto rebuild = [&] { static_cast<void>(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.')); };
    const auto baseline = [&] {
        const double np = std::strtod("1.5", nullptr), nm = std::strtod("2.6", nullptr);
        char buffer[40];
        for (std::size_t r = 1; r <= static_cast<std::size_t>(kRows); ++r) {
            const double d = std::strtod(yield[r].c_str(), nullptr);
            const double f = std::strtod(tensile[r].c_str(), nullptr);
            const double q = std::min(d / np, f / nm);
            std::snprintf(buffer, sizeof buffer, "%.17g", std::nearbyint(q * 10) / 10);
            results[r] = buffer;
        }
        benchmark::DoNotOptimize(results.data());
    };
    return Report("Allowable-stress rebuild, 1,000,000 rows", "strtod + snprintf loop", Compare(rebuild, baseline, 5),
                  2.0);
}

// Texts that are not numbers: empty cells mostly, and typos.
std::string Unparsable(std::size_t i) {
    switch (i % 4) {
        case 0: return "26a5";
        case 1: return "38five";
        default: return "";
    }
}

// Rows whose strengths do not parse: the rebuild checks them without an
// exception per cell (one exception per cell cost 5 s for 1,000,000 rows).
bool RebuildUnparsable() {
    constexpr int kRows = 1'000'000;
    core::CellStore prop(5, kRows + 1);
    std::vector<std::string> yield(kRows + 1), tensile(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        prop.SetCell(0, r, core::IntToStr(r));
        prop.SetCell(2, r, u"20");
        yield[i] = Unparsable(i);
        tensile[i] = Unparsable(i + 1);
        prop.SetCell(3, r, Widen(yield[i]));
        prop.SetCell(4, r, Widen(tensile[i]));
    }
    core::CellStore sigma(4, kRows + 1);
    Require(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.'), "rebuild accepts the factors");
    Require(sigma.Cell(3, 1) == u"0" && sigma.Cell(3, kRows) == u"0", "rows without numbers give 0");

    std::vector<std::string> results(kRows + 1);
    const auto rebuild = [&] { static_cast<void>(core::RebuildAllowableStresses(prop, sigma, u"1.5", u"2.6", u'.')); };
    const auto baseline = [&] {
        char buffer[40];
        for (std::size_t r = 1; r <= static_cast<std::size_t>(kRows); ++r) {
            char* end = nullptr;
            const double d = std::strtod(yield[r].c_str(), &end);
            const bool ok = !yield[r].empty() && *end == '\0';
            const double f = std::strtod(tensile[r].c_str(), &end);
            std::snprintf(buffer, sizeof buffer, "%.17g", ok && *end == '\0' ? std::min(d, f) : 0.0);
            results[r] = buffer;
        }
        benchmark::DoNotOptimize(results.data());
    };
    return Report("Rebuild, 1,000,000 rows without numbers", "strtod + snprintf loop", Compare(rebuild, baseline, 5),
                  2.0);
}

// A failing "Интерполировать" reads a few cells and stops: nothing scans the
// table any more (the input repair that parsed every cell of columns 2 to 4
// is gone). Against a strtod loop over those columns of the same table.
bool FailingInterpolation() {
    constexpr int kRows = 1'000'000;
    core::CellStore prop(5, kRows + 1);
    std::vector<std::string> texts(3 * static_cast<std::size_t>(kRows));
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 2; c <= 4; ++c) {
            std::string& text = texts[3 * static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 2)];
            text = Unparsable(static_cast<std::size_t>(r + c));
            prop.SetCell(c, r, Widen(text));
        }
    }
    const auto fails = [&] {
        const core::InterpolationResult result = core::Interpolate(prop, u"1", u"3", u"2", u'.');
        Require(result.outcome == core::InterpolationOutcome::BadInput, "the interpolation reports the input");
        benchmark::DoNotOptimize(result.message.data());
    };
    fails();
    Require(prop.Cell(2, 1) == Widen(texts[0]), "the failing interpolation changes no cell");
    const auto baseline = [&] {
        double sum = 0;
        for (const std::string& text : texts) sum += std::strtod(text.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    };
    return Report("Failing interpolation, 1,000,000 rows", "strtod over columns 2 to 4", Compare(fails, baseline, 5),
                  2.0);
}

// A property table of n data rows with typical short texts.
std::unique_ptr<core::CellStore> Table(int n) {
    auto table = std::make_unique<core::CellStore>(5, n + 1);
    core::property_table::SetUp(*table);
    for (int r = 1; r <= n; ++r) {
        table->SetCell(0, r, core::IntToStr(r));
        table->SetCell(1, r, u"12Х18Н10Т");
        table->SetCell(2, r, u"350");
        table->SetCell(3, r, u"196.5");
        table->SetCell(4, r, u"441.25");
    }
    return table;
}

struct RowFigures {
    double add;
    double del;
    double rotate;
};

RowFigures RowCommands(int n) {
    auto table = Table(n);
    table->SetCell(1, 1, u"first");
    // Add after row 1, then delete row 1: the table is as before after each pair.
    const auto add = [&] {
        table->SetRowCount(table->RowCount() + 1);
        core::property_table::InsertCopyAfter(*table, 1);
        core::property_table::Renumber(*table);
    };
    const auto del = [&] {
        core::property_table::DeleteShift(*table, 1);
        table->SetRowCount(table->RowCount() - 1);
        core::property_table::Renumber(*table);
    };
    add();
    Require(table->Cell(1, 2) == u"first" && table->Cell(0, n + 1) == core::IntToStr(n + 1), "add copies row 1");
    del();
    Require(table->Cell(1, 1) == u"first" && table->Cell(1, 2) == u"12Х18Н10Т" && table->RowCount() == n + 1,
            "delete restores the table");

    std::vector<void*> handles(static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i < handles.size(); ++i) handles[i] = &handles[i];
    const auto rotate = [&] {
        std::rotate(handles.begin() + 2, handles.end() - 1, handles.end());
        benchmark::DoNotOptimize(handles.data());
    };
    // One command takes well under a millisecond: each sample times ten of
    // them (and ten rotations), so that clock and scheduler noise stay small.
    constexpr int kPerSample = 10;
    const auto times = [](const auto& fn) {
        return [&fn] {
            for (int i = 0; i < kPerSample; ++i) fn();
        };
    };
    const auto p = Compare(times(add), times(rotate), 11);
    const auto q = Compare(times(del), times(rotate), 11);
    return {p.subject / kPerSample, q.subject / kPerSample, std::min(p.baseline, q.baseline) / kPerSample};
}

bool Rows() {
    const RowFigures small = RowCommands(100'000);
    const RowFigures large = RowCommands(1'000'000);
    bool ok = true;
    ok &= Report("Add after row 1, 1,000,000 rows", "std::rotate of 1,000,000 handles", {large.add, large.rotate}, 3.0);
    ok &= Report("Delete row 1, 1,000,000 rows", "std::rotate of 1,000,000 handles", {large.del, large.rotate}, 3.0);
    ok &= Report("Add, 1,000,000 rows", "Add, 100,000 rows (growth)", {large.add, small.add}, 12.0);
    ok &= Report("Delete, 1,000,000 rows", "Delete, 100,000 rows (growth)", {large.del, small.del}, 12.0);
    // The commands cost what moving the handles costs; how that move itself
    // grows (0.8 MB of handles stay in the cache, 8 MB do not) tells whether
    // a missed growth figure is the algorithm's or the memory's.
    std::printf("    note: std::rotate itself grows %.1fx from 100,000 to 1,000,000 handles\n",
                large.rotate / small.rotate);
    return ok;
}

}  // namespace

int main() {
    bool ok = true;
    ok &= NumberRules();
    ok &= Rebuild();
    ok &= RebuildUnparsable();
    ok &= FailingInterpolation();
    ok &= Rows();
    return ok ? 0 : 1;
}
