/*
 * Implements the hint rules declared in DataChecks.h. Each rule walks the parsed rows or the
 * curve's nodes and appends DataWarning entries to out, with numbers written using the given
 * separator. CheckData runs the rules in a fixed order over one TableNumbers and the PropertyCurve
 * built from it, so the hints come out grouped by rule in that order. The rule for interpolated
 * rows takes one of two paths: a mark with recorded sources is compared with those source rows,
 * and an older mark is compared with its nearest unmarked neighbours; through reach it reports the
 * temperatures it read. WarningLines and WarningsByCell turn a finished list into text lines and
 * per-cell tooltips, while SkippedPointHint reads raw cells instead of parsed rows.
 */
#include "core/DataChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Errors.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

// Prefixes for a hint about one row or a pair of rows; every hint that names rows starts with one
// of them.
std::u16string Row(int row) { return u"Строка " + IntToStr(row) + u": "; }
std::u16string Rows(int first, int second) { return u"Строки " + IntToStr(first) + u" и " + IntToStr(second) + u": "; }

// "предел текучести" / "предел прочности" as the hints name them.
std::u16string StrengthName(int column) {
    // Any column other than yield is named as tensile, so callers pass only strength columns here.
    return column == pt::kYieldColumn ? u"предел текучести" : u"предел прочности";
}

// A checked column's number, its state and its text in a mark's source row,
// by the column's identity.
double ValueIn(const RowNumbers& r, int column) {
    // Same fall-through for all three accessors: any column that is neither temperature nor yield
    // reads the tensile field, so column 4 gives r.tensile.
    return column == pt::kTemperatureColumn ? r.temperature : column == pt::kYieldColumn ? r.yield : r.tensile;
}
double ValueIn(const CurveNode& n, int column) {
    return column == pt::kTemperatureColumn ? n.temperature : column == pt::kYieldColumn ? n.yield : n.tensile;
}
CellNumber StateIn(const RowNumbers& r, int column) {
    return column == pt::kTemperatureColumn ? r.temperatureState
           : column == pt::kYieldColumn     ? r.yieldState
                                            : r.tensileState;
}
// Has no temperature branch; it is only called with kStrengthColumns.
std::u16string TextIn(const SourceRow& r, int column) { return column == pt::kYieldColumn ? r.yield : r.tensile; }

}  // namespace

void CheckYieldAboveTensile(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out) {
    for (const RowNumbers& r : rows) {
        // A row missing either strength is skipped, and equal strengths give no hint because the
        // test is a strict greater-than.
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
        for (const int column : pt::kStrengthColumns) {
            const double value = ValueIn(r, column);
            // Only parsed numbers are checked; empty and unparsed cells are left to
            // CheckNumberTexts. A strength of exactly 0.0 is hinted.
            if (StateIn(r, column) != CellNumber::Number || value > 0.0) continue;
            out.push_back({CheckKind::NotPositive, r.row, 0, column,
                           Row(r.row) + StrengthName(column) + u" " + FloatToStr(value, separator) +
                               u": прочность должна быть больше 0"});
        }
    }
}

void CheckSameTemperature(const CurveNode& node, char16_t separator, std::vector<DataWarning>& out) {
    // conflictRow 0 means no second row at this node's temperature.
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
    // Starting at 1 checks each adjacent pair (i-1, i) once; a curve with fewer than two nodes
    // gives no hint.
    for (std::size_t i = 1; i < nodes.size(); ++i) CheckStrengthJump(nodes[i - 1], nodes[i], separator, out);
}

void CheckStrengthJump(const CurveNode& a, const CurveNode& b, char16_t separator, std::vector<DataWarning>& out) {
    for (const int column : pt::kStrengthColumns) {
        const double va = ValueIn(a, column);
        const double vb = ValueIn(b, column);
        // A strength of 0 or below has its own hint; a ratio to it means nothing.
        if (!(va > 0.0) || !(vb > 0.0)) continue;
        const double low = std::min(va, vb);
        const double high = std::max(va, vb);
        // The ratio is symmetric and strict. For example, 240 next to 24 gives high 240 > 2 * 24 =
        // 48, so a hint; 240 next to 120 is exactly twice and gives none.
        if (!(high > kJumpFactor * low)) continue;
        out.push_back({CheckKind::StrengthJump, a.row, b.row, column,
                       Rows(a.row, b.row) + StrengthName(column) + u" меняется с " + FloatToStr(va, separator) +
                           u" до " + FloatToStr(vb, separator) + u" между " + FloatToStr(a.temperature, separator) +
                           u" и " + FloatToStr(b.temperature, separator) + u" град, более чем в " +
                           FloatToStr(kJumpFactor, separator) + u" раза: не потеряна ли или не лишняя ли цифра?"});
    }
}

// Rows without all three values, and rows with a strength of 0 or below, are skipped. A single
// temperature outside the steel range, or a positive strength of 100 or more, returns at once with
// no hint, so one row against the rule clears it. Example: 20 °C with 24/42 and 500 °C with 18/30
// gives the range 20..500 and a hint, since 20 ≤ 450; the 500 °C row alone gives none.
void CheckKgfUnits(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out) {
    bool any = false;
    bool strongSteelRange = false;
    double lowest = 0.0;
    double highest = 0.0;
    for (const RowNumbers& r : rows) {
        if (!r.HasTemperature() || !r.HasYield() || !r.HasTensile()) continue;
        if (r.temperature < kSteelWorkLowest || r.temperature > kSteelWorkHighest) return;
        if (!(r.yield > 0.0) || !(r.tensile > 0.0)) continue;  // told by its own hint
        // The negated test makes a strength of exactly 100 count against the rule.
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

namespace {

// A cell's number as a hint names it.
std::u16string NumberText(CellNumber state, double value, char16_t separator) {
    switch (state) {
        case CellNumber::Number: return FloatToStr(value, separator);
        case CellNumber::Empty: return u"пусто";
        case CellNumber::NotNumber:
        case CellNumber::OutOfRange: break;
    }
    // NotNumber and OutOfRange both fall out of the switch and are named as no number.
    return u"не число";
}

std::u16string RowAt(const RowNumbers& r, char16_t separator) {
    return IntToStr(r.row) + u" (" + FloatToStr(r.temperature, separator) + u" град)";
}

const char16_t kRunAgain[] = u": выполните «Интерполировать» заново";

void CheckSourcedMark(const std::vector<RowNumbers>& rows, const MarkedRow& m, char16_t separator,
                      std::vector<DataWarning>& out) {
    // m.row counts from 1; CheckInterpolatedRow has already checked that it lies within rows.
    const RowNumbers& own = rows[static_cast<std::size_t>(m.row - 1)];
    const std::u16string origin = InterpolationOrigin(rows, m, separator);
    bool gone = false;
    int otherRow = 0;
    int column = 0;
    std::u16string changed;
    // Each recorded source is looked up with FindSourceRow: row 0 means it is gone, and same means
    // its cells still match. Otherwise each strength is compared by parse state and, for numbers,
    // by exact value against the recorded text.
    for (const SourceRow& from : m.mark->from) {
        const SourceRowNow now = FindSourceRow(rows, from, m.row);
        if (now.row == 0) {
            gone = true;
            continue;
        }
        if (now.same) continue;
        const RowNumbers& r = rows[static_cast<std::size_t>(now.row - 1)];
        for (const int c : pt::kStrengthColumns) {
            const ParsedCell was = ParseCell(TextIn(from, c));
            if (was.state == StateIn(r, c) && (was.state != CellNumber::Number || was.value == ValueIn(r, c))) continue;
            if (!changed.empty()) changed += u"; ";
            changed += u"в строке " + IntToStr(r.row) + u" " + StrengthName(c) + u" теперь " +
                       NumberText(StateIn(r, c), ValueIn(r, c), separator) + u" (был " +
                       NumberText(was.state, was.value, separator) + u")";
            // The first differing row and column become the hint's otherRow and column, so the
            // tooltip lands on that cell.
            if (otherRow == 0) otherRow = r.row;
            if (column == 0) column = c;
        }
    }
    // A gone or changed source ends the check here; the own-value comparison below runs only when
    // every source is as recorded.
    if (gone || !changed.empty()) {
        out.push_back({CheckKind::StaleInterpolation, m.row, otherRow, column,
                       origin + (changed.empty() ? u"" : u", но " + changed) + kRunAgain});
        return;
    }
    // The sources are as they were: the row's own values must still be what they give.
    const std::optional<double> t1 = CellValueOf(m.mark->from[0].temperature);
    const std::optional<double> t2 = CellValueOf(m.mark->from[1].temperature);
    // Without parseable recorded temperatures there is no line to check the row against.
    if (!t1 || !t2) return;
    std::u16string off;
    for (const int c : pt::kStrengthColumns) {
        const std::optional<double> v1 = CellValueOf(TextIn(m.mark->from[0], c));
        const std::optional<double> v2 = CellValueOf(TextIn(m.mark->from[1], c));
        if (!v1 || !v2) continue;
        const std::u16string expected = FloatToStr(InterpolateValue(*t1, *t2, own.temperature, *v1, *v2), separator);
        const std::u16string now = NumberText(StateIn(own, c), ValueIn(own, c), separator);
        // The check compares the text FloatToStr writes, not doubles; an own cell that is not a
        // number always counts as off.
        if (StateIn(own, c) == CellNumber::Number && now == expected) continue;
        if (!off.empty()) off += u", ";
        off += StrengthName(c) + u" " + now + u" вместо " + expected;
        if (column == 0) column = c;
    }
    if (off.empty()) return;
    out.push_back(
        {CheckKind::StaleInterpolation, m.row, 0, column, origin + u", но не следует из них: " + off + kRunAgain});
}

// A mark of an older file: the nearest rows below and above in temperature
// with both strengths that no mark names are the line it must lie on.
void CheckMarkAgainstNeighbours(const std::vector<RowNumbers>& rows, const MarkedRow& m,
                                const std::vector<int>& markedRows, char16_t separator, std::vector<DataWarning>& out,
                                std::vector<TemperatureRange>* reach) {
    const RowNumbers& own = rows[static_cast<std::size_t>(m.row - 1)];
    const RowNumbers* below = nullptr;
    const RowNumbers* above = nullptr;
    for (const RowNumbers& r : rows) {
        if (!r.HasTemperature() || !r.HasYield() || !r.HasTensile()) continue;
        // binary_search needs markedRows ascending, which CheckInterpolatedRows ensures by
        // sorting. Rows at the mark's own temperature are neither below nor above.
        if (std::binary_search(markedRows.begin(), markedRows.end(), r.row)) continue;
        if (r.temperature < own.temperature && (below == nullptr || r.temperature > below->temperature)) below = &r;
        if (r.temperature > own.temperature && (above == nullptr || r.temperature < above->temperature)) above = &r;
    }
    // A row between the two (or beyond, where one is missing) could take
    // either's place; one at their very temperature, too, ahead of it.
    if (reach != nullptr)
        reach->push_back({below == nullptr ? -std::numeric_limits<double>::infinity() : below->temperature,
                          above == nullptr ? std::numeric_limits<double>::infinity() : above->temperature});
    const std::u16string head = Row(m.row) + u"отмечена как полученная командой «Интерполировать», но ";
    const std::u16string t = FloatToStr(own.temperature, separator);
    // With a neighbour missing on either side there is no line; the hint's column 0 marks the
    // row's temperature cell.
    if (below == nullptr || above == nullptr) {
        const std::u16string side = below == nullptr && above == nullptr ? u"ниже и выше "
                                    : below == nullptr                   ? u"ниже "
                                                                         : u"выше ";
        out.push_back({CheckKind::StaleInterpolation, m.row, 0, 0,
                       head + u"в таблице нет строки со значениями при температуре " + side + t + u" град"});
        return;
    }
    std::u16string off;
    int column = 0;
    for (const int c : pt::kStrengthColumns) {
        // Here an own cell that is not a number is skipped, unlike in the sourced check, which
        // reports it.
        if (StateIn(own, c) != CellNumber::Number) continue;
        // Example: below is 20 °C at 240, above is 100 °C at 200, and own is 60 °C, so the line is
        // 220. A value of 220.004 passes, while 220.01 differs by 0.01 > 0.005 + 2.2e-7 and is
        // listed.
        const double line = StoreDouble(InterpolateUnrounded(below->temperature, above->temperature, own.temperature,
                                                             ValueIn(*below, c), ValueIn(*above, c)));
        // Within half a hundredth (the rounding the command does), with room
        // for the binary form of a decimal such as 243.12 next to 243.125.
        if (std::fabs(ValueIn(own, c) - line) <= 0.005 + 1e-9 * std::max(1.0, std::fabs(line))) continue;
        if (!off.empty()) off += u", ";
        off += StrengthName(c) + u" " + FloatToStr(ValueIn(own, c), separator) + u", по прямой " +
               FloatToStr(InterpolateValue(below->temperature, above->temperature, own.temperature, ValueIn(*below, c),
                                           ValueIn(*above, c)),
                          separator);
        if (column == 0) column = c;
    }
    if (off.empty()) return;
    out.push_back({CheckKind::StaleInterpolation, m.row, 0, column,
                   head + u"не лежит на прямой между строками " + RowAt(*below, separator) + u" и " +
                       RowAt(*above, separator) + u": " + off});
}

}  // namespace

void CheckInterpolatedRow(const std::vector<RowNumbers>& rows, const MarkedRow& m, const std::vector<int>& markedRows,
                          char16_t separator, std::vector<DataWarning>& out, std::vector<TemperatureRange>* reach) {
    // A null mark, or a row outside 1..rows.size(), adds neither a hint nor a reach range.
    if (m.mark == nullptr || m.row < 1 || static_cast<std::size_t>(m.row) > rows.size()) return;
    // The row's temperature is what the command read; a mark on a row
    // without one is no interpolation to check.
    if (!rows[static_cast<std::size_t>(m.row - 1)].HasTemperature()) return;
    if (m.mark->HasSources()) {
        // The source rows are found at their recorded temperatures alone.
        if (reach != nullptr)
            for (const SourceRow& from : m.mark->from)
                if (const std::optional<double> t = CellValueOf(from.temperature)) reach->push_back({*t, *t});
        CheckSourcedMark(rows, m, separator, out);
    } else {
        CheckMarkAgainstNeighbours(rows, m, markedRows, separator, out, reach);
    }
}

void CheckInterpolatedRows(const std::vector<RowNumbers>& rows, const std::vector<MarkedRow>& marked,
                           char16_t separator, std::vector<DataWarning>& out) {
    std::vector<int> markedRows;
    for (const MarkedRow& m : marked) markedRows.push_back(m.row);
    // Sorted once here for the binary_search in CheckMarkAgainstNeighbours.
    std::sort(markedRows.begin(), markedRows.end());
    for (const MarkedRow& m : marked) CheckInterpolatedRow(rows, m, markedRows, separator, out);
}

void CheckNumberTexts(const std::vector<RowNumbers>& rows, std::vector<DataWarning>& out) {
    for (const RowNumbers& r : rows) {
        for (const int column : pt::kCheckedColumns) {
            const CellNumber state = StateIn(r, column);
            if (state != CellNumber::NotNumber && state != CellNumber::OutOfRange) continue;
            const std::u16string name = column == pt::kTemperatureColumn ? u"температура" : StrengthName(column);
            out.push_back(
                {CheckKind::NotNumber, r.row, 0, column,
                 Row(r.row) + name +
                     (state == CellNumber::NotNumber ? u" не является числом (нужны только цифры, без букв и единиц)"
                                                     : u" вне диапазона чисел")});
        }
    }
}

// The order of these calls is the order of the returned hints; the incremental table lists its
// hints in the same order.
std::vector<DataWarning> CheckData(const TableNumbers& numbers, const PropertyCurve& curve, char16_t separator,
                                   const std::vector<MarkedRow>& marked) {
    std::vector<DataWarning> out;
    const std::vector<RowNumbers>& rows = numbers.rows;
    CheckYieldAboveTensile(rows, separator, out);
    CheckSameTemperature(curve, separator, out);
    CheckStrengthJumps(curve, separator, out);
    CheckPhysicalRange(rows, separator, out);
    CheckKgfUnits(rows, separator, out);
    CheckInterpolatedRows(rows, marked, separator, out);
    CheckNumberTexts(rows, out);
    return out;
}

std::vector<DataWarning> CheckData(const CellStore& table, char16_t separator,
                                   const std::vector<InterpolatedRow>& marks) {
    // The table is parsed once, and the curve is built from those same numbers.
    const TableNumbers numbers = ReadTableNumbers(table);
    const PropertyCurve curve(table, numbers);
    return CheckData(numbers, curve, separator, MarkedRows(table, marks));
}

std::vector<std::u16string> WarningLines(const std::vector<DataWarning>& warnings, std::size_t maxListed) {
    std::vector<std::u16string> lines;
    // Example: 12 hints with maxListed 10 give ten texts, then "… и ещё 2". With maxListed 0 only
    // that last line appears.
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
        // Whole-table hints (row 0) mark no cell, and column 0 maps to the temperature cell. A
        // pair hint marks the same column in both rows, and texts on one cell are joined by line
        // breaks in list order.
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
        // Rows below 1, and rows at or beyond RowCount, count as having no temperature, and the
        // hint is then empty.
        return row >= 1 && row < table.RowCount() ? CellValueOf(table.InTable(pt::kTemperatureColumn, row))
                                                  : std::nullopt;
    };
    const std::optional<double> t1 = temperatureOf(firstRow);
    const std::optional<double> t2 = temperatureOf(secondRow);
    if (!t1 || !t2) return {};
    const double low = std::min(*t1, *t2);
    const double high = std::max(*t1, *t2);
    // Rows are scanned in table order and the first match wins. The test is strictly between, so a
    // row at either end temperature does not count.
    for (int r = 1; r < table.RowCount(); ++r) {
        if (r == firstRow || r == secondRow || r == resultRow) continue;
        const std::optional<double> t = CellValueOf(table.InTable(pt::kTemperatureColumn, r));
        if (!t || !(*t > low && *t < high)) continue;
        // A measured point needs its strengths; a row of a temperature alone is no point.
        if (std::none_of(pt::kStrengthColumns.begin(), pt::kStrengthColumns.end(),
                         [&](int c) { return CellValueOf(table.InTable(c, r)).has_value(); }))
            continue;
        return u"Между строками " + IntToStr(firstRow) + u" и " + IntToStr(secondRow) + u" есть строка " + IntToStr(r) +
               u" (" + FloatToStr(*t, separator) + u" град): прямая пропускает эту точку";
    }
    return {};
}

}  // namespace core
