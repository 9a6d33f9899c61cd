#include "core/TemperatureList.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

// A cell's number as the interpolation reads it: the text parsed and stored
// as a double. nullopt for an empty text, a text that is not a number and a
// value beyond the double range; why goes into reason.
std::optional<double> CellValue(const std::u16string& text, int col, std::u16string& reason) {
    const std::u16string heading(pt::Heading(col));
    if (text.empty()) {
        reason = heading + u": пустая ячейка";
        return std::nullopt;
    }
    const std::optional<Extended> value = ParseFloatExt(text);
    if (!value) {
        reason = heading + u": " + pt::Quoted(text) + u" не является числом";
        return std::nullopt;
    }
    try {
        return StoreDouble(*value);
    } catch (const EOverflow&) {
        reason = heading + u": " + pt::Quoted(text) + u" вне диапазона чисел";
        return std::nullopt;
    }
}

struct RowPoint {
    double temperature;
    double yield;
    double tensile;
    int row;
};

std::u16string RowsText(int first, int second) { return u"строки " + IntToStr(first) + u" и " + IntToStr(second); }

}  // namespace

PropertyCurve::PropertyCurve(const CellStore& table) {
    std::vector<RowPoint> points;
    points.reserve(static_cast<std::size_t>(std::max(0, table.RowCount() - 1)));
    for (int r = 1; r < table.RowCount(); ++r) {
        const std::u16string& temperatureText = table.Cell(pt::kTemperatureColumn, r);
        const std::u16string& yieldText = table.Cell(pt::kYieldColumn, r);
        const std::u16string& tensileText = table.Cell(pt::kTensileColumn, r);
        if (temperatureText.empty() && yieldText.empty() && tensileText.empty()) {
            skipped_.push_back({r, u"пустая строка"});
            continue;
        }
        std::u16string reason;
        const std::optional<double> temperature = CellValue(temperatureText, pt::kTemperatureColumn, reason);
        const std::optional<double> yield = temperature ? CellValue(yieldText, pt::kYieldColumn, reason) : std::nullopt;
        const std::optional<double> tensile = yield ? CellValue(tensileText, pt::kTensileColumn, reason) : std::nullopt;
        if (!tensile) {
            skipped_.push_back({r, std::move(reason)});
            continue;
        }
        points.push_back({*temperature, *yield, *tensile, r});
    }
    // One sort; rows at the same temperature keep their table order.
    std::stable_sort(points.begin(), points.end(),
                     [](const RowPoint& a, const RowPoint& b) { return a.temperature < b.temperature; });
    for (const RowPoint& p : points) {
        if (!nodes_.empty() && nodes_.back().temperature == p.temperature) {
            CurveNode& node = nodes_.back();
            if (node.conflictRow == 0 && (node.yield != p.yield || node.tensile != p.tensile)) node.conflictRow = p.row;
            continue;
        }
        nodes_.push_back({p.temperature, p.yield, p.tensile, p.row, 0});
    }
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

SafetyFactors ParseSafetyFactors(std::u16string_view yieldFactor, std::u16string_view tensileFactor) {
    SafetyFactors factors;
    const std::optional<Extended> np = ParseFloatExt(yieldFactor);
    const std::optional<Extended> nm = ParseFloatExt(tensileFactor);
    if (!np || !nm) return factors;
    try {
        factors.yield = StoreDouble(*np);
        factors.tensile = StoreDouble(*nm);
    } catch (const EOverflow&) {
        return {};
    }
    factors.accepted = factors.yield > 0.0 && factors.tensile > 0.0;
    return factors;
}

TemperatureLine FiguresAt(const PropertyCurve& curve, const SafetyFactors& factors, std::u16string_view temperature,
                          char16_t separator) {
    TemperatureLine line;
    line.temperature = std::u16string(temperature);
    if (temperature.empty()) return line;
    const std::optional<Extended> parsed = ParseFloatExt(temperature);
    if (!parsed) {
        line.note = pt::Quoted(temperature) + u" не является числом";
        return line;
    }
    double t = 0.0;
    try {
        t = StoreDouble(*parsed);
    } catch (const EOverflow&) {
        line.note = pt::Quoted(temperature) + u" вне диапазона чисел";
        return line;
    }
    line.isNumber = true;
    line.temperatureValue = t;
    line.figures = curve.At(t);
    const std::vector<CurveNode>& nodes = curve.Nodes();
    switch (line.figures.status) {
        case FigureStatus::OutOfRange:
            line.yield = line.tensile = line.stress = kOutOfRangeText;
            line.note = nodes.empty() ? std::u16string(u"в таблице нет строк с числами")
                                      : u"таблица от " + FloatToStr(nodes.front().temperature, separator) + u" до " +
                                            FloatToStr(nodes.back().temperature, separator) + u" град";
            return line;
        case FigureStatus::Conflict:
            line.note = RowsText(line.figures.lowerRow, line.figures.upperRow) + u": одна температура, разные значения";
            return line;
        case FigureStatus::AtRow: line.note = u"строка " + IntToStr(line.figures.lowerRow); break;
        case FigureStatus::Interpolated: line.note = RowsText(line.figures.lowerRow, line.figures.upperRow); break;
    }
    line.hasFigures = true;
    line.yield = FloatToStr(line.figures.yield, separator);
    line.tensile = FloatToStr(line.figures.tensile, separator);
    if (factors.accepted) {
        line.quotients =
            AllowableStressQuotients(line.figures.yield, line.figures.tensile, factors.yield, factors.tensile);
        line.stress = FloatToStr(
            AllowableStress(line.figures.yield, line.figures.tensile, factors.yield, factors.tensile), separator);
    } else {
        line.stress = u"нет коэффициентов";
    }
    return line;
}

TemperatureTable ComputeTemperatureTable(const CellStore& table, std::u16string_view yieldFactor,
                                         std::u16string_view tensileFactor,
                                         const std::vector<std::u16string>& temperatures, char16_t separator) {
    const PropertyCurve curve(table);
    TemperatureTable out;
    out.factors = AcceptedFactors(table, yieldFactor, tensileFactor);
    out.lines.reserve(temperatures.size());
    for (const std::u16string& text : temperatures) out.lines.push_back(FiguresAt(curve, out.factors, text, separator));
    out.skipped = curve.Skipped();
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
