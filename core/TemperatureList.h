#pragma once
// Properties at design temperatures: for each temperature of a list, the
// yield strength, the tensile strength and the allowable stress, found from
// the property table without choosing rows, over one curve of its data rows
// (core/PropertyCurve.h) and the safety factors (core/SafetyFactors.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AllowableStress.h"
#include "core/CellStore.h"
#include "core/PropertyCurve.h"
#include "core/SafetyFactors.h"

namespace core {

inline constexpr char16_t kOutOfRangeText[] = u"вне диапазона";

// One temperature of the list with its figures as texts (FloatToStr with the
// given separator). note says where the figures come from or why there are none.
struct TemperatureLine {
    std::u16string temperature;     // as typed
    bool isNumber = false;          // the text is a number within the double range
    double temperatureValue = 0.0;  // that number
    bool hasFigures = false;        // yield and tensile are figures (and stress when the factors are accepted)
    PointFigures figures;
    std::optional<StressQuotients> quotients;  // when hasFigures and the factors are accepted
    std::u16string yield;
    std::u16string tensile;
    std::u16string stress;
    std::u16string note;
};

struct TemperatureTable {
    std::vector<TemperatureLine> lines;
    std::vector<SkippedRow> skipped;  // the curve's first ones
    std::size_t skippedCount = 0;     // all of them
    SafetyFactors factors;
};

// The figures of every temperature text over one curve built from table. An
// empty temperature text gives an empty line (no figures, no note).
TemperatureTable ComputeTemperatureTable(const CellStore& table, std::u16string_view yieldFactor,
                                         std::u16string_view tensileFactor,
                                         const std::vector<std::u16string>& temperatures, char16_t separator);
TemperatureLine FiguresAt(const PropertyCurve& curve, const SafetyFactors& factors, std::u16string_view temperature,
                          char16_t separator);

// A line's figures in MPa as the report's table, its plot, the window's plot
// and --at show them: at a row's temperature the row's values as typed (the
// decimal mark the separator), else interpolated to hundredths with both
// places ("253,50"); the stress to tenths with its place ("169,0"). Texts
// that are no figures ("вне диапазона", "нет коэффициентов") stay as they are.
struct ShownFigures {
    std::u16string yield;
    std::u16string tensile;
    std::u16string stress;
};
ShownFigures ShownFiguresOf(const TemperatureLine& line, const CellStore& table, char16_t separator);

}  // namespace core
