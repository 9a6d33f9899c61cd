/*
 * Builds the hand-checkable trace texts for one design-temperature line of the report. It reads
 * the row values back from the table cells, writes the interpolation in the form it was evaluated
 * with the numbers substituted, then shows both quotients, the one that governs and the [σ]20/[σ]t
 * ratio. CalculationSteps only formats figures already held on the TemperatureLine; it does not
 * recompute the allowable stress. StressAt20Of is computed per curve and passed into both
 * CalculationSteps and StressRatioText. OrderedDesignTemperatures and WithKgfPerMm2 are separate
 * formatting helpers for the same report.
 */
#include "core/CalculationSteps.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/AllowableStress.h"
#include "core/DataChecks.h"
#include "core/Errors.h"
#include "core/Interpolation.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

namespace pt = property_table;

// Significant digits for unrounded intermediate values in traces: the interpolation result before
// rounding and both quotients.
constexpr int kTraceDigits = 6;
// [σ]20/[σ]t goes into test pressures: four significant digits, trailing zeros kept.
constexpr int kRatioDigits = 4;

// A row's cell as the curve took it (the row is on the curve, so it parses).
double RowValue(const CellStore& table, int col, int row) {
    // The zero fallback is used only if the cell fails to parse.
    return StoreDouble(ParseFloatExt(table.InTable(col, row)).value_or(Extended(0.0)));
}

// A number inside a formula: a negative one in brackets, so that "−" stays the operator.
std::u16string Term(double value, char16_t separator) {
    const std::u16string text = FloatToStr(value, separator);
    // With a negative value, a term such as t2 − t stays readable as subtraction of a bracketed
    // negative number.
    return value < 0.0 ? u"(" + text + u")" : text;
}

// binary_search requires rows in ascending order.
bool IsInterpolated(const std::vector<int>& rows, int row) { return std::binary_search(rows.begin(), rows.end(), row); }

// One strength between rows lo and hi: the form InterpolateValue evaluates
// (from the smaller value towards the larger), substituted, unrounded, rounded.
std::u16string InterpolationLine(std::u16string_view symbol, double t1, double t2, double t, double v1, double v2,
                                 char16_t separator) {
    const std::u16string s(symbol);
    // Equal values give no formula, because the result is the value itself.
    if (v1 == v2) {
        return s + u" = " + s + u"1 = " + s + u"2 = " + FloatToStr(v1, separator) + u" МПа";
    }
    // Both the unrounded and the rounded figure come from the interpolation functions, so the
    // trace shows exactly what was computed.
    const Extended unrounded = InterpolateUnrounded(t1, t2, t, v1, v2);
    const std::u16string rounded =
        WithDecimals(FloatToStr(InterpolateValue(t1, t2, t, v1, v2), separator), 2, separator);
    std::u16string formula;
    std::u16string substituted;
    // The trace starts from the smaller value. With t1 = 100, t2 = 200, t = 150, v1 = 300 and v2 =
    // 280, it reads 280 + (300 − 280)·(200 − 150)/(200 − 100) = 290.
    if (v1 > v2) {
        formula = s + u"2 + (" + s + u"1 − " + s + u"2)·(t2 − t)/(t2 − t1)";
        substituted = Term(v2, separator) + u" + (" + Term(v1, separator) + u" − " + Term(v2, separator) + u")·(" +
                      Term(t2, separator) + u" − " + Term(t, separator) + u")/(" + Term(t2, separator) + u" − " +
                      Term(t1, separator) + u")";
    } else {
        formula = s + u"1 + (" + s + u"2 − " + s + u"1)·(t − t1)/(t2 − t1)";
        substituted = Term(v1, separator) + u" + (" + Term(v2, separator) + u" − " + Term(v1, separator) + u")·(" +
                      Term(t, separator) + u" − " + Term(t1, separator) + u")/(" + Term(t2, separator) + u" − " +
                      Term(t1, separator) + u")";
    }
    return s + u" = " + formula + u" = " + substituted + u" = " + SignificantText(unrounded, kTraceDigits, separator) +
           u" → " + rounded + u" МПа";
}

}  // namespace

std::u16string SignificantText(Extended x, int digits, char16_t separator) {
    // Zero and non-finite values skip log10, which would give −inf or NaN here.
    if (x == Extended(0.0) || !IsFinite(x)) return FloatToStr(StoreDouble(x), separator);
    const double magnitude = std::fabs(StoreDouble(x));
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // The place is the power of ten rounded to. For 123.456 with 4 digits, the exponent is 2 and
    // the place is −1, so the result is 123.5.
    const int place = exponent - (digits - 1);
    // Outside ±20 places the value is written without rounding.
    if (place < -20 || place > 20) return FloatToStr(StoreDouble(x), separator);
    return FloatToStr(StoreDouble(RoundTo(x, place)), separator);
}

StressAt20 StressAt20Of(const PropertyCurve& curve, const SafetyFactors& factors) {
    StressAt20 out;
    if (!factors.accepted) return out;
    const PointFigures at = curve.At(20.0);
    // 20 °C must fall on a row or between two rows; any other status leaves has false, and every
    // ratio then shows "—".
    if (at.status != FigureStatus::AtRow && at.status != FigureStatus::Interpolated) return out;
    out.has = true;
    out.value = AllowableStress(at.yield, at.tensile, factors.yield, factors.tensile);
    return out;
}

std::u16string StressRatioText(const StressAt20& at20, const TemperatureLine& line, char16_t separator) {
    if (!at20.has || !line.hasFigures || !line.quotients) return u"—";
    const double stress = StrToFloat(line.stress);
    // The negated comparison also rejects zero and NaN, so the division below never has a zero
    // divisor.
    if (!(stress > 0.0)) return u"—";
    const std::u16string text =
        SignificantText(static_cast<Extended>(at20.value) / static_cast<Extended>(stress), kRatioDigits, separator);
    // The rounded text is parsed back so its magnitude is taken after rounding, which can carry,
    // for example 9.9996 to 10.
    const double rounded = StrToFloat(text);
    if (!(rounded > 0.0) || !std::isfinite(rounded)) return text;
    const int exponent = static_cast<int>(std::floor(std::log10(rounded)));
    // The number of decimals keeps four significant digits with trailing zeros. A ratio of 1.5 has
    // exponent 0, so it gets 3 decimals: "1,500".
    return WithDecimals(text, kRatioDigits - 1 - exponent, separator);
}

CalculationStepsAt CalculationSteps(const TemperatureLine& line, const CellStore& table, const SafetyFactors& factors,
                                    const StressAt20& at20, const std::vector<int>& interpolatedRows,
                                    char16_t separator) {
    CalculationStepsAt out;
    // A temperature that is not a number is shown as typed and gets no unit.
    const std::u16string t = line.isNumber ? FloatToStr(line.temperatureValue, separator) : line.temperature;
    out.title = u"t = " + t + (line.isNumber ? u" град" : u"");
    if (!line.hasFigures) {
        // A line without figures stops after its note.
        out.lines.push_back(line.note.empty() ? std::u16string(u"не вычисляется") : line.note + u": не вычисляется");
        return out;
    }
    const PointFigures& f = line.figures;
    std::vector<int> used;
    // The design temperature matches one row, so that single row's values are the figures.
    if (f.status == FigureStatus::AtRow) {
        const int r = f.lowerRow;
        used.push_back(r);
        out.lines.push_back(u"Температура строки " + IntToStr(r) + u": Rp = " +
                            FloatToStr(RowValue(table, pt::kYieldColumn, r), separator) + u" МПа, Rm = " +
                            FloatToStr(RowValue(table, pt::kTensileColumn, r), separator) + u" МПа" +
                            // A row "Интерполировать" wrote says so below, instead.
                            (IsInterpolated(interpolatedRows, r) ? u"" : u" (без интерполирования)"));
    } else {
        // Otherwise lo and hi are the rows bracketing the temperature, and both strengths are
        // interpolated between them.
        const int lo = f.lowerRow;
        const int hi = f.upperRow;
        used = {lo, hi};
        const double t1 = RowValue(table, pt::kTemperatureColumn, lo);
        const double t2 = RowValue(table, pt::kTemperatureColumn, hi);
        const auto rowText = [&](std::u16string_view index, int row, double temperature) {
            return u"строка " + IntToStr(row) + u": t" + std::u16string(index) + u" = " +
                   FloatToStr(temperature, separator) + u" град, Rp" + std::u16string(index) + u" = " +
                   FloatToStr(RowValue(table, pt::kYieldColumn, row), separator) + u" МПа, Rm" + std::u16string(index) +
                   u" = " + FloatToStr(RowValue(table, pt::kTensileColumn, row), separator) + u" МПа";
        };
        out.lines.push_back(u"Строки по температуре: " + rowText(u"1", lo, t1) + u"; " + rowText(u"2", hi, t2));
        out.lines.push_back(InterpolationLine(u"Rp", t1, t2, line.temperatureValue,
                                              RowValue(table, pt::kYieldColumn, lo),
                                              RowValue(table, pt::kYieldColumn, hi), separator));
        out.lines.push_back(InterpolationLine(u"Rm", t1, t2, line.temperatureValue,
                                              RowValue(table, pt::kTensileColumn, lo),
                                              RowValue(table, pt::kTensileColumn, hi), separator));
        // The rounding rule is printed with the given separator, as in "0,01".
        out.lines.push_back(u"Округление до 0" + std::u16string(1, separator) +
                            u"01 МПа, к ближайшему (половина — к четному)");
    }
    for (const int r : used) {
        // Each row used gets its own note if "Интерполировать" wrote it. This is why the first
        // AtRow line omits "(без интерполирования)" for such a row.
        if (IsInterpolated(interpolatedRows, r))
            out.lines.push_back(u"Строка " + IntToStr(r) +
                                u" получена командой «Интерполировать», а не взята из источника");
    }

    if (!line.quotients) {
        // Without quotients, the stress text is shown as it stands and the trace ends.
        out.lines.push_back(u"[σ]: " + line.stress);
        return out;
    }
    const StressQuotients& q = *line.quotients;
    const std::u16string np = FloatToStr(factors.yield, separator);
    const std::u16string nm = FloatToStr(factors.tensile, separator);
    // Computed figures with their rounding's places: strengths to hundredths, stresses to tenths.
    const bool computed = f.status == FigureStatus::Interpolated;
    // A figure taken at a row shows the cell text unchanged.
    const std::u16string yield = computed ? WithDecimals(line.yield, 2, separator) : line.yield;
    const std::u16string tensile = computed ? WithDecimals(line.tensile, 2, separator) : line.tensile;
    const std::u16string stress = WithDecimals(line.stress, 1, separator);
    out.lines.push_back(u"Rp/np = " + yield + u" / " + np + u" = " + SignificantText(q.yield, kTraceDigits, separator) +
                        u" МПа; Rm/nm = " + tensile + u" / " + nm + u" = " +
                        SignificantText(q.tensile, kTraceDigits, separator) + u" МПа");
    // Governs::None covers the case where both strength limits are zero.
    switch (q.governs) {
        case Governs::Yield:
        case Governs::Tensile: {
            const bool byYield = q.governs == Governs::Yield;
            out.lines.push_back(std::u16string(u"[σ] = min(Rp/np; Rm/nm) = ") + (byYield ? u"Rp/np" : u"Rm/nm") +
                                u" = " + SignificantText(byYield ? q.yield : q.tensile, kTraceDigits, separator) +
                                u" → " + stress + u" МПа (округление до 0" + std::u16string(1, separator) + u"1 МПа)");
            break;
        }
        case Governs::None: out.lines.push_back(u"[σ] = 0 МПа: оба предела равны 0"); break;
    }
    // The numerator is shown to tenths, like the stress in the denominator.
    out.lines.push_back(at20.has ? u"[σ]20/[σ]t = " + WithDecimals(FloatToStr(at20.value, separator), 1, separator) +
                                       u" / " + stress + u" = " + StressRatioText(at20, line, separator)
                                 : std::u16string(u"[σ]20/[σ]t: — (20 град вне таблицы)"));
    return out;
}

std::vector<std::u16string> OrderedDesignTemperatures(const std::vector<std::u16string>& texts) {
    std::vector<std::pair<double, std::u16string>> numbers;
    std::vector<std::u16string> others;
    std::set<std::u16string> seenOthers;
    for (const std::u16string& text : texts) {
        if (text.empty()) continue;
        std::optional<double> value;
        if (const std::optional<Extended> parsed = ParseFloatExt(text)) {
            // A value beyond the double range throws. The text is then treated as a non-number and
            // listed after the numbers.
            try {
                value = StoreDouble(*parsed);
            } catch (const EOverflow&) {
            }
        }
        if (value) {
            numbers.emplace_back(*value, text);
        } else if (seenOthers.insert(text).second) {
            others.push_back(text);
        }
    }
    // Stable: of equal values the first typed is the one kept.
    std::stable_sort(numbers.begin(), numbers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Equal values typed differently, such as "20" and "20,0", keep only the first typed,
        // because the sort above is stable.
        if (i > 0 && numbers[i].first == numbers[i - 1].first) continue;
        out.push_back(numbers[i].second);
    }
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

std::u16string WithKgfPerMm2(std::u16string_view mpaText, char16_t separator) {
    // An empty text is not parsed and comes back as it is.
    const std::optional<Extended> mpa = mpaText.empty() ? std::nullopt : ParseFloatExt(mpaText);
    if (!mpa) return std::u16string(mpaText);
    const Extended kgf = *mpa / static_cast<Extended>(kMpaPerKgfMm2);
    try {
        // Rounded to hundredths, so shown with them: "100 (10,20)", as a computed MPa figure shows its places.
        const std::u16string shown = WithDecimals(FloatToStr(StoreDouble(RoundTo(kgf, -2)), separator), 2, separator);
        return std::u16string(mpaText) + u" (" + shown + u")";
    } catch (const EOverflow&) {
        return std::u16string(mpaText);  // beyond the double range: no figure to convert
    }
}

}  // namespace core
