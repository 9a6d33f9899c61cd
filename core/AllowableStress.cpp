#include "core/AllowableStress.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/SafetyFactors.h"
#include "core/TableNumbers.h"

namespace core {

namespace {

constexpr int kCopiedColumns = 3;  // row number, grade, temperature
constexpr int kYieldColumn = property_table::kYieldColumn;
constexpr int kTensileColumn = property_table::kTensileColumn;
constexpr int kStressColumn = 3;
constexpr int kTenths = -1;

// Whether every strength of row r is empty: such a row has no stress to explain.
bool StrengthsEmpty(const CellStore& prop, int r) {
    return std::all_of(property_table::kStrengthColumns.begin(), property_table::kStrengthColumns.end(),
                       [&](int c) { return prop.InTable(c, r).empty(); });
}

// A text's number as stored, nullopt when it is not one. A number beyond the
// double range throws EOverflow as StrToFloat does.
std::optional<double> StoredNumber(std::u16string_view text) {
    const std::optional<Extended> value = ParseFloatExt(text);
    if (!value) return std::nullopt;
    return StoreDouble(*value);
}

// A row's strengths as stored; missingColumn names the first that is not a
// number, 0 when both are. A strength beyond the double range throws EOverflow.
struct RowStrengths {
    double yield = 0.0;
    double tensile = 0.0;
    int missingColumn = 0;
};

RowStrengths ReadStrengths(std::u16string_view yieldText, std::u16string_view tensileText) {
    const std::optional<double> yield = StoredNumber(yieldText);
    if (!yield) return {0.0, 0.0, kYieldColumn};
    const std::optional<double> tensile = StoredNumber(tensileText);
    if (!tensile) return {0.0, 0.0, kTensileColumn};
    return {*yield, *tensile, 0};
}

}  // namespace

void SetUpSigma(CellStore& sigma) {
    sigma.SetCell(1, 0, property_table::kGradeHeading);
    sigma.SetCell(2, 0, property_table::kTemperatureHeading);
    sigma.SetCell(kStressColumn, 0, property_table::kStressHeading);
}

StressQuotients AllowableStressQuotients(double yield, double tensile, double yieldFactor, double tensileFactor) {
    // The quotients stay in extended precision up to the rounding: 303 / 2.4
    // is a hair above 126.25 there (the double 2.4 lies below 2.4) and rounds
    // to 126.3, where a quotient cut to a double would be 126.25 and give 126.2.
    const Extended qy = static_cast<Extended>(yield) / static_cast<Extended>(yieldFactor);
    const Extended qt = static_cast<Extended>(tensile) / static_cast<Extended>(tensileFactor);
    Governs governs = Governs::None;
    if (yield != 0.0 && tensile != 0.0) {
        governs = qt < qy ? Governs::Tensile : Governs::Yield;
    } else if (tensile != 0.0) {
        governs = Governs::Tensile;
    } else if (yield != 0.0) {
        governs = Governs::Yield;
    }
    return {qy, qt, governs};
}

double AllowableStress(double yield, double tensile, double yieldFactor, double tensileFactor) {
    const StressQuotients q = AllowableStressQuotients(yield, tensile, yieldFactor, tensileFactor);
    const Extended chosen = q.governs == Governs::Yield     ? q.yield
                            : q.governs == Governs::Tensile ? q.tensile
                                                            : Extended(0.0);
    return StoreDouble(RoundTo(chosen, kTenths));
}

std::u16string NoNumberReason(std::u16string_view text, int col) {
    const std::u16string heading(property_table::Heading(col));
    if (text.empty()) return heading + u": пустая ячейка";
    return heading + u": " + property_table::Quoted(text) + u" не является числом";
}

RowStress AllowableStressOfRow(std::u16string_view yieldText, std::u16string_view tensileText, double yieldFactor,
                               double tensileFactor) {
    const RowStrengths row = ReadStrengths(yieldText, tensileText);
    if (row.missingColumn != 0) return {std::nullopt, row.missingColumn};
    return {AllowableStress(row.yield, row.tensile, yieldFactor, tensileFactor), 0};
}

namespace {

// Gives take(row, stress, missingColumn) the allowable stress of each data row
// of prop, none for a row whose strengths are not numbers (missingColumn the
// first that is not); false at the first stress beyond the double range (the
// factors are refused then). A strength beyond the double range throws
// EOverflow as StrToFloat does.
template <class Take>
bool EachStress(const CellStore& prop, double np, double nm, Take&& take) {
    for (int r = 1; r < prop.RowCount(); ++r) {
        // The check throws nothing, so a table of empty rows costs no exceptions.
        const RowStrengths row = ReadStrengths(prop.InTable(kYieldColumn, r), prop.InTable(kTensileColumn, r));
        std::optional<double> stress;
        if (row.missingColumn == 0) {
            try {
                stress = AllowableStress(row.yield, row.tensile, np, nm);
            } catch (const EOverflow&) {
                return false;
            }
        }
        take(r, stress, row.missingColumn);
    }
    return true;
}

}  // namespace

SafetyFactors AcceptedFactors(const CellStore& table, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor) {
    return AcceptedFactors(ReadTableNumbers(table), yieldFactor, tensileFactor);
}

SafetyFactors AcceptedFactors(const TableNumbers& numbers, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor) {
    SafetyFactors factors = ParseSafetyFactors(yieldFactor, tensileFactor);
    if (!factors.accepted) return factors;
    // The rows a row-by-row reading reaches: it stops at the first strength
    // beyond the double range (yield, or tensile after a yield that is a
    // number), which is the table's fault, not the factors'.
    std::size_t end = 0;
    double largestYield = 0.0;
    double largestTensile = 0.0;
    for (; end < numbers.rows.size(); ++end) {
        const RowNumbers& n = numbers.rows[end];
        if (n.yieldState == CellNumber::OutOfRange) break;
        if (!n.HasYield()) continue;
        if (n.tensileState == CellNumber::OutOfRange) break;
        if (!n.HasTensile()) continue;
        largestYield = std::max(largestYield, std::fabs(n.yield));
        largestTensile = std::max(largestTensile, std::fabs(n.tensile));
    }
    // A stress is one of the two quotients rounded to tenths, so it is no
    // larger than the largest quotient (plus 0.05): when both largest
    // quotients lie far inside the double range, no row's stress leaves it,
    // and the rows need not be computed one by one.
    const Extended kSafelyInside(1e300);
    if (static_cast<Extended>(largestYield) / static_cast<Extended>(factors.yield) < kSafelyInside &&
        static_cast<Extended>(largestTensile) / static_cast<Extended>(factors.tensile) < kSafelyInside)
        return factors;
    for (std::size_t i = 0; i < end; ++i) {
        const RowNumbers& n = numbers.rows[i];
        if (!n.HasYield() || !n.HasTensile()) continue;
        try {
            static_cast<void>(AllowableStress(n.yield, n.tensile, factors.yield, factors.tensile));
        } catch (const EOverflow&) {
            factors.accepted = false;
            return factors;
        }
    }
    return factors;
}

std::u16string NoStressOfEmptyRow() { return NoNumberReason(u"", kYieldColumn); }

bool RebuildAllowableStresses(const CellStore& prop, CellStore& sigma, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor, char16_t separator,
                              std::map<int, std::u16string>* noStress) {
    const SafetyFactors factors = ParseSafetyFactors(yieldFactor, tensileFactor);
    // Figures of earlier factors would read as results of these: a refusal,
    // and a failure midway, clear them.
    const auto clear = [&] {
        sigma.ClearColumn(kStressColumn, 1, prop.RowCount());
        if (noStress != nullptr) noStress->clear();
    };
    if (noStress != nullptr) noStress->clear();
    bool accepted = factors.accepted;
    try {
        accepted = accepted && EachStress(prop, factors.yield, factors.tensile,
                                          [&](int r, const std::optional<double>& stress, int missingColumn) {
                                              for (int c = 0; c < kCopiedColumns; ++c)
                                                  sigma.SetCell(c, r, prop.InTable(c, r));
                                              sigma.SetCell(kStressColumn, r,
                                                            stress ? FloatToStr(*stress, separator) : std::u16string());
                                              if (stress || noStress == nullptr) return;
                                              const std::u16string& text = prop.InTable(missingColumn, r);
                                              if (text.empty() && StrengthsEmpty(prop, r)) return;
                                              noStress->emplace(r, NoNumberReason(text, missingColumn));
                                          });
    } catch (...) {
        clear();
        throw;
    }
    if (!accepted) clear();
    return accepted;
}

}  // namespace core
