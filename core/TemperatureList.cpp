/*
 * Parses the table's numbers once, builds one curve and the accepted factors from them, then turns
 * each temperature text into a line. A line ends empty, with a note (not a number, beyond the
 * double range, outside the curve, conflicting rows), or with figures and a note naming their row
 * or rows. ShownFiguresOf reformats a finished line for display, reading the table cell back when
 * the figures sit on a row.
 */
#include "core/TemperatureList.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

std::u16string RowsText(int first, int second) { return u"строки " + IntToStr(first) + u" и " + IntToStr(second); }

}  // namespace

TemperatureLine FiguresAt(const PropertyCurve& curve, const SafetyFactors& factors, std::u16string_view temperature,
                          char16_t separator) {
    TemperatureLine line;
    line.temperature = std::u16string(temperature);
    // An empty text leaves isNumber false and the note empty, as the header promises.
    if (temperature.empty()) return line;
    const std::optional<Extended> parsed = ParseFloatExt(temperature);
    if (!parsed) {
        line.note = pt::Quoted(temperature) + u" не является числом";
        return line;
    }
    double t = 0.0;
    try {
        // StoreDouble throws EOverflow beyond the double range; catching it here keeps one bad
        // text from failing the whole list.
        t = StoreDouble(*parsed);
    } catch (const EOverflow&) {
        line.note = pt::Quoted(temperature) + u" вне диапазона чисел";
        return line;
    }
    line.isNumber = true;
    line.temperatureValue = t;
    line.figures = curve.At(t);
    const std::vector<CurveNode>& nodes = curve.Nodes();
    // Only AtRow and Interpolated fall through to set figures; OutOfRange and Conflict return with
    // hasFigures false.
    switch (line.figures.status) {
        case FigureStatus::OutOfRange:
            line.yield = line.tensile = line.stress = kOutOfRangeText;
            // The note names the temperatures of the curve's first and last nodes, or says no row
            // has numbers.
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
    // quotients are set only here, so ShownFiguresOf can use them to tell that stress holds a
    // number.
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

ShownFigures ShownFiguresOf(const TemperatureLine& line, const CellStore& table, char16_t separator) {
    const auto strength = [&](const std::u16string& text, int column) {
        if (!line.hasFigures) return text;
        // At a row, the cell text as typed is shown, with only its decimal mark changed, rather
        // than the double re-printed.
        if (line.figures.status == FigureStatus::AtRow)
            return WithDecimalMark(table.InTable(column, line.figures.lowerRow), separator);
        return WithDecimals(text, 2, separator);
    };
    return {strength(line.yield, pt::kYieldColumn), strength(line.tensile, pt::kTensileColumn),
            line.quotients ? WithDecimals(line.stress, 1, separator) : line.stress};
}

TemperatureTable ComputeTemperatureTable(const CellStore& table, std::u16string_view yieldFactor,
                                         std::u16string_view tensileFactor,
                                         const std::vector<std::u16string>& temperatures, char16_t separator) {
    // The curve and the factors read the same parsed numbers, so each cell is parsed once.
    const TableNumbers numbers = ReadTableNumbers(table);
    const PropertyCurve curve(table, numbers);
    TemperatureTable out;
    out.factors = AcceptedFactors(numbers, yieldFactor, tensileFactor);
    out.lines.reserve(temperatures.size());
    // One line per text, in list order, empty texts included.
    for (const std::u16string& text : temperatures) out.lines.push_back(FiguresAt(curve, out.factors, text, separator));
    out.skipped = curve.Skipped();
    out.skippedCount = curve.SkippedCount();
    return out;
}

}  // namespace core
