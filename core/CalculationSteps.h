#pragma once
// The steps behind each figure at a design temperature, as texts a reviewer
// can recompute by hand: the two rows used (numbers, temperatures, values),
// the interpolation formula in the form the program evaluates it with the
// numbers substituted, the result before rounding (6 significant digits) and
// after, both quotients of the allowable stress, the one that governs and its
// rounding, and the ratio [σ]20/[σ]t used for test pressures.
//
// Numbers are written with the separator given; every value is the one the
// figures were computed from (the cells parsed and stored as doubles).

#include <string>
#include <string_view>
#include <vector>

#include "core/CellStore.h"
#include "core/Extended.h"
#include "core/TemperatureList.h"

namespace core {

// x rounded to digits significant digits and written as FloatToStr writes
// (no trailing zeros); the rounding is RoundTo's, in extended precision.
std::u16string SignificantText(Extended x, int digits, char16_t separator);

// The allowable stress at 20 °C, the numerator of every ratio.
struct StressAt20 {
    bool has = false;  // 20 °C lies within the table and the factors are accepted
    double value = 0.0;
};
StressAt20 StressAt20Of(const PropertyCurve& curve, const SafetyFactors& factors);

// [σ]20 / [σ]t to 4 significant digits, trailing zeros kept ("1,000"), or "—" when either is missing (20 °C
// outside the table, no figures at t, refused factors, [σ]t of 0).
std::u16string StressRatioText(const StressAt20& at20, const TemperatureLine& line, char16_t separator);

struct CalculationStepsAt {
    std::u16string title;               // "t = 37,5 град"
    std::vector<std::u16string> lines;  // in the order a reviewer follows them
};

// The steps of one line of the temperature list. interpolatedRows (ascending)
// are the rows "Интерполировать" wrote: a step that uses one says so.
CalculationStepsAt CalculationSteps(const TemperatureLine& line, const CellStore& table, const SafetyFactors& factors,
                                    const StressAt20& at20, const std::vector<int>& interpolatedRows,
                                    char16_t separator);

// The design temperatures as the report lists them: numbers in ascending
// order, each value once (whichever mark it was typed with), then texts that
// are not numbers, each once, in the order typed; empty texts left out.
std::vector<std::u16string> OrderedDesignTemperatures(const std::vector<std::u16string>& texts);

// A figure in MPa with its value in kgf/mm² in brackets, as documents under
// the older codes print them: "186,8 (19,05)" (÷ 9.80665 in extended
// precision, rounded to hundredths and shown with both places: "100 (10,20)").
// A text that is not a number is returned as it is. Display only: nothing is
// computed from the bracketed value.
std::u16string WithKgfPerMm2(std::u16string_view mpaText, char16_t separator);

}  // namespace core
