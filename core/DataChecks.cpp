#include "core/DataChecks.h"

#include <algorithm>
#include <optional>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

std::u16string Row(int row) { return u"Строка " + IntToStr(row) + u": "; }
std::u16string Rows(int first, int second) { return u"Строки " + IntToStr(first) + u" и " + IntToStr(second) + u": "; }

// "предел текучести" / "предел прочности" as the hints name them.
std::u16string StrengthName(int column) {
    return column == pt::kYieldColumn ? u"предел текучести" : u"предел прочности";
}

}  // namespace

void CheckYieldAboveTensile(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out) {
    for (const RowNumbers& r : rows) {
        if (!r.HasYield() || !r.HasTensile() || !(r.yield > r.tensile)) continue;
        out.push_back({CheckKind::YieldAboveTensile, r.row, 0, pt::kYieldColumn,
                       Row(r.row) + u"предел текучести " + FloatToStr(r.yield, separator) +
                           u" больше предела прочности " + FloatToStr(r.tensile, separator)});
    }
}

void CheckPhysicalRange(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out) {
    for (const RowNumbers& r : rows) {
        if (r.HasTemperature() && r.temperature < kAbsoluteZero) {
            out.push_back({CheckKind::BelowAbsoluteZero, r.row, 0, pt::kTemperatureColumn,
                           Row(r.row) + u"температура " + FloatToStr(r.temperature, separator) +
                               u" град ниже абсолютного нуля (" + FloatToStr(kAbsoluteZero, separator) + u" град)"});
        }
        for (const int column : {pt::kYieldColumn, pt::kTensileColumn}) {
            const bool has = column == pt::kYieldColumn ? r.HasYield() : r.HasTensile();
            const double value = column == pt::kYieldColumn ? r.yield : r.tensile;
            if (!has || value > 0.0) continue;
            out.push_back({CheckKind::NotPositive, r.row, 0, column,
                           Row(r.row) + StrengthName(column) + u" " + FloatToStr(value, separator) +
                               u": прочность должна быть больше 0"});
        }
    }
}

void CheckSameTemperature(const CurveNode& node, char16_t separator, std::vector<DataWarning>& out) {
    if (node.conflictRow == 0) return;
    out.push_back({CheckKind::SameTemperature, node.row, node.conflictRow, pt::kTemperatureColumn,
                   Rows(node.row, node.conflictRow) + u"одна температура " + FloatToStr(node.temperature, separator) +
                       u" град, разные значения"});
}

void CheckSameTemperature(const PropertyCurve& curve, char16_t separator, std::vector<DataWarning>& out) {
    for (const CurveNode& node : curve.Nodes()) CheckSameTemperature(node, separator, out);
}

void CheckStrengthJumps(const PropertyCurve& curve, char16_t separator, std::vector<DataWarning>& out) {
    const std::vector<CurveNode>& nodes = curve.Nodes();
    for (std::size_t i = 1; i < nodes.size(); ++i) CheckStrengthJump(nodes[i - 1], nodes[i], separator, out);
}

void CheckStrengthJump(const CurveNode& a, const CurveNode& b, char16_t separator, std::vector<DataWarning>& out) {
    for (const int column : {pt::kYieldColumn, pt::kTensileColumn}) {
        const double va = column == pt::kYieldColumn ? a.yield : a.tensile;
        const double vb = column == pt::kYieldColumn ? b.yield : b.tensile;
        // A strength of 0 or below has its own hint; a ratio to it means nothing.
        if (!(va > 0.0) || !(vb > 0.0)) continue;
        const double low = std::min(va, vb);
        const double high = std::max(va, vb);
        if (!(high > kJumpFactor * low)) continue;
        out.push_back({CheckKind::StrengthJump, a.row, b.row, column,
                       Rows(a.row, b.row) + StrengthName(column) + u" меняется с " + FloatToStr(va, separator) +
                           u" до " + FloatToStr(vb, separator) + u" между " + FloatToStr(a.temperature, separator) +
                           u" и " + FloatToStr(b.temperature, separator) + u" град, более чем в " +
                           FloatToStr(kJumpFactor, separator) + u" раза: не потеряна ли или не лишняя ли цифра?"});
    }
}

void CheckKgfUnits(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out) {
    bool any = false;
    bool strongSteelRange = false;
    double lowest = 0.0;
    double highest = 0.0;
    for (const RowNumbers& r : rows) {
        if (!r.HasTemperature() || !r.HasYield() || !r.HasTensile()) continue;
        if (r.temperature < kSteelWorkLowest || r.temperature > kSteelWorkHighest) return;
        if (!(r.yield > 0.0) || !(r.tensile > 0.0)) continue;  // told by its own hint
        if (!(r.yield < kKgfSuspectBelow) || !(r.tensile < kKgfSuspectBelow)) return;
        if (!any || r.temperature < lowest) lowest = r.temperature;
        if (!any || r.temperature > highest) highest = r.temperature;
        any = true;
        strongSteelRange = strongSteelRange || r.temperature <= kSteelAlwaysStrongUpTo;
    }
    if (!any || !strongSteelRange) return;
    out.push_back({CheckKind::LooksLikeKgf, 0, 0, 0,
                   u"Все значения прочности меньше " + FloatToStr(kKgfSuspectBelow, separator) +
                       u" при температурах от " + FloatToStr(lowest, separator) + u" до " +
                       FloatToStr(highest, separator) + u" град: похоже, таблица набрана в кгс/мм² " +
                       u"(1 кгс/мм² = " + FloatToStr(kMpaPerKgfMm2, separator) + u" МПа), а программа считает в МПа"});
}

std::vector<DataWarning> CheckData(const TableNumbers& numbers, const PropertyCurve& curve, char16_t separator) {
    std::vector<DataWarning> out;
    const std::vector<RowNumbers>& rows = numbers.rows;
    CheckYieldAboveTensile(rows, separator, out);
    CheckSameTemperature(curve, separator, out);
    CheckStrengthJumps(curve, separator, out);
    CheckPhysicalRange(rows, separator, out);
    CheckKgfUnits(rows, separator, out);
    return out;
}

std::vector<DataWarning> CheckData(const CellStore& table, char16_t separator) {
    const TableNumbers numbers = ReadTableNumbers(table);
    const PropertyCurve curve(table, numbers);
    return CheckData(numbers, curve, separator);
}

std::vector<std::u16string> WarningLines(const std::vector<DataWarning>& warnings, std::size_t maxListed) {
    std::vector<std::u16string> lines;
    const std::size_t listed = std::min(warnings.size(), maxListed);
    for (std::size_t i = 0; i < listed; ++i) lines.push_back(warnings[i].text);
    if (listed < warnings.size())
        lines.push_back(u"… и ещё " + IntToStr(static_cast<std::int32_t>(warnings.size() - listed)));
    return lines;
}

std::map<std::pair<int, int>, std::u16string> WarningsByCell(const std::vector<DataWarning>& warnings) {
    std::map<std::pair<int, int>, std::u16string> cells;
    const auto mark = [&cells](int col, int row, const std::u16string& text) {
        std::u16string& tip = cells[{col, row}];
        if (!tip.empty()) tip += u'\n';
        tip += text;
    };
    for (const DataWarning& w : warnings) {
        if (w.row == 0) continue;
        const int column = w.column == 0 ? pt::kTemperatureColumn : w.column;
        mark(column, w.row, w.text);
        if (w.otherRow != 0) mark(column, w.otherRow, w.text);
    }
    return cells;
}

std::u16string SkippedPointHint(const CellStore& table, int firstRow, int secondRow, int resultRow,
                                char16_t separator) {
    const auto temperatureOf = [&table](int row) {
        return row >= 1 && row < table.RowCount() ? CellValueOf(table.Cell(pt::kTemperatureColumn, row)) : std::nullopt;
    };
    const std::optional<double> t1 = temperatureOf(firstRow);
    const std::optional<double> t2 = temperatureOf(secondRow);
    if (!t1 || !t2) return {};
    const double low = std::min(*t1, *t2);
    const double high = std::max(*t1, *t2);
    for (int r = 1; r < table.RowCount(); ++r) {
        if (r == firstRow || r == secondRow || r == resultRow) continue;
        const std::optional<double> t = CellValueOf(table.Cell(pt::kTemperatureColumn, r));
        if (!t || !(*t > low && *t < high)) continue;
        // A measured point needs its strengths; a row of a temperature alone is no point.
        if (!CellValueOf(table.Cell(pt::kYieldColumn, r)) && !CellValueOf(table.Cell(pt::kTensileColumn, r))) continue;
        return u"Между строками " + IntToStr(firstRow) + u" и " + IntToStr(secondRow) + u" есть строка " + IntToStr(r) +
               u" (" + FloatToStr(*t, separator) + u" град): прямая пропускает эту точку";
    }
    return {};
}

}  // namespace core
