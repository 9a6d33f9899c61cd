#include "core/PropertyCurve.h"

#include <algorithm>

#include "core/AllowableStress.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

// Why a cell of a skipped row gives no number (its state as ReadTableNumbers found it).
std::u16string NoNumberWhy(const std::u16string& text, int col, CellNumber state) {
    if (state == CellNumber::OutOfRange)
        return std::u16string(pt::Heading(col)) + u": " + pt::Quoted(text) + u" вне диапазона чисел";
    return NoNumberReason(text, col);
}

}  // namespace

PropertyCurve::PropertyCurve(const CellStore& table) : PropertyCurve(table, ReadTableNumbers(table)) {}

PropertyCurve::PropertyCurve(const CellStore& table, const TableNumbers& numbers) {
    // The rows with all three numbers, as nodes; those at one temperature
    // are joined below, in place.
    std::vector<CurveNode>& points = nodes_;
    points.reserve(numbers.rows.size());
    for (const RowNumbers& n : numbers.rows) {
        if (n.HasTemperature() && n.HasYield() && n.HasTensile()) {
            points.push_back({n.temperature, n.yield, n.tensile, n.row, 0});
            continue;
        }
        if (n.Blank()) {
            skipped_.push_back({n.row, u"пустая строка"});
            continue;
        }
        // Why: the first cell that is no number, quoted from its text.
        const int col = !n.HasTemperature() ? pt::kTemperatureColumn
                        : !n.HasYield()     ? pt::kYieldColumn
                                            : pt::kTensileColumn;
        const CellNumber state = col == pt::kTemperatureColumn ? n.temperatureState
                                 : col == pt::kYieldColumn     ? n.yieldState
                                                               : n.tensileState;
        skipped_.push_back({n.row, NoNumberWhy(table.Cell(col, n.row), col, state)});
    }
    const auto byTemperature = [](const CurveNode& a, const CurveNode& b) { return a.temperature < b.temperature; };
    // One sort; rows at the same temperature keep their table order. A table
    // typed in temperature order (the usual one) needs none.
    if (!std::is_sorted(points.begin(), points.end(), byTemperature))
        std::stable_sort(points.begin(), points.end(), byTemperature);
    // Each temperature keeps its first row; a later row of other values there is its conflict.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurveNode p = points[i];
        if (kept > 0 && points[kept - 1].temperature == p.temperature) {
            CurveNode& node = points[kept - 1];
            if (node.conflictRow == 0 && (node.yield != p.yield || node.tensile != p.tensile)) node.conflictRow = p.row;
            continue;
        }
        points[kept++] = p;
    }
    points.resize(kept);
}

PointFigures PropertyCurve::At(double temperature) const {
    PointFigures out;
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), temperature,
                                     [](const CurveNode& n, double t) { return n.temperature < t; });
    const auto conflict = [&out](const CurveNode& n) {
        out.status = FigureStatus::Conflict;
        out.lowerRow = n.row;
        out.upperRow = n.conflictRow;
        return out;
    };
    if (it != nodes_.end() && it->temperature == temperature) {
        if (it->conflictRow != 0) return conflict(*it);
        out.status = FigureStatus::AtRow;
        out.yield = it->yield;
        out.tensile = it->tensile;
        out.lowerRow = out.upperRow = it->row;
        return out;
    }
    if (it == nodes_.begin() || it == nodes_.end()) return out;  // OutOfRange
    const CurveNode& lo = *(it - 1);
    const CurveNode& hi = *it;
    if (lo.conflictRow != 0) return conflict(lo);
    if (hi.conflictRow != 0) return conflict(hi);
    // lo.temperature < temperature < hi.temperature: the strict bounds under
    // which "Интерполировать" computes, with lo as its first row.
    out.status = FigureStatus::Interpolated;
    out.yield = InterpolateValue(lo.temperature, hi.temperature, temperature, lo.yield, hi.yield);
    out.tensile = InterpolateValue(lo.temperature, hi.temperature, temperature, lo.tensile, hi.tensile);
    out.lowerRow = lo.row;
    out.upperRow = hi.row;
    return out;
}

std::u16string SkippedRowsNote(const std::vector<SkippedRow>& skipped, std::size_t maxListed) {
    if (skipped.empty()) return {};
    std::u16string note = skipped.size() == 1 ? u"Пропущена строка " : u"Пропущены строки ";
    const std::size_t listed = std::min(skipped.size(), maxListed);
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0) note += u"; ";
        note += IntToStr(skipped[i].row) + u" (" + skipped[i].reason + u")";
    }
    if (listed < skipped.size()) {
        note += u" и ещё " + IntToStr(static_cast<std::int32_t>(skipped.size() - listed));
    }
    return note;
}

}  // namespace core
