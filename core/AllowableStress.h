#pragma once
// The allowable-stress table: for each data row the smaller of yield strength
// over its factor and tensile strength over its factor, rounded to tenths.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/CellStore.h"
#include "core/Extended.h"

namespace core {

inline constexpr char16_t kCheckFactorsMessage[] = u"Проверьте значения коэффициентов запаса!";

inline constexpr int kSigmaColumns = 4;
// The columns holding numbers: the row's temperature (as typed) and its stress.
inline constexpr int kSigmaTemperatureColumn = 2;
inline constexpr int kSigmaStressColumn = 3;

// Headers of columns 1..3 (column widths are the window's).
void SetUpSigma(CellStore& sigma);

struct SafetyFactors;
struct TableNumbers;

// The one rule for the factors, on every tab and in every command: both are
// numbers greater than 0 (ParseSafetyFactors) that give every data row of
// table whose strengths are numbers an allowable stress within the double
// range. Refused factors give no stress anywhere.
SafetyFactors AcceptedFactors(const CellStore& table, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor);
// The same over the table's numbers, read before.
SafetyFactors AcceptedFactors(const TableNumbers& numbers, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor);

// Steps after the row count: takes the factors by AcceptedFactors and fills
// rows 1 .. RowCount - 1 of sigma from prop. The caller has set sigma's row
// count to prop's first. Returns false when the factors are refused: the
// caller shows kCheckFactorsMessage, and the stress column of rows
// 1 .. RowCount - 1 has been cleared. A row whose strengths are not both
// numbers gets an empty stress cell (AllowableStressOfRow). A strength beyond
// the double range throws EOverflow, after clearing the column as well.
// noStress, when given, gets why each data row without a stress has none
// (NoNumberReason of its first strength that is no number), except the rows
// whose strengths are both empty (NoStressOfEmptyRow); it is emptied first,
// and after a refusal or a failure it holds nothing.
[[nodiscard]] bool RebuildAllowableStresses(const CellStore& prop, CellStore& sigma, std::u16string_view yieldFactor,
                                            std::u16string_view tensileFactor, char16_t separator,
                                            std::map<int, std::u16string>* noStress = nullptr);
// Why a row whose strengths are both empty has no stress.
std::u16string NoStressOfEmptyRow();

// The allowable stress of one row from its parsed values (as stored).
double AllowableStress(double yield, double tensile, double yieldFactor, double tensileFactor);

// Why a strength text gives no number: "<heading>: пустая ячейка" or
// "<heading>: «text» не является числом", for column col of the property table.
std::u16string NoNumberReason(std::u16string_view text, int col);

// The allowable stress of one row from its strength texts. A strength that is
// empty or not a number gives no figure (never 0, which would read as a
// result) and names the strength; numbers keep the rule of AllowableStress, a
// strength of 0 included. A number beyond the double range throws EOverflow.
struct RowStress {
    std::optional<double> stress;
    int missingColumn = 0;  // when there is no stress: the strength's column (NoNumberReason says why)
};
RowStress AllowableStressOfRow(std::u16string_view yieldText, std::u16string_view tensileText, double yieldFactor,
                               double tensileFactor);

// Which quotient the allowable stress takes: the smaller of the two when both
// strengths are non-zero (the yield one when they are equal), else the one of
// the non-zero strength; None when both strengths are 0.
enum class Governs { Yield, Tensile, None };
struct StressQuotients {
    Extended yield;    // yield strength / yield factor, extended, unrounded
    Extended tensile;  // tensile strength / tensile factor, extended, unrounded
    Governs governs;
};
StressQuotients AllowableStressQuotients(double yield, double tensile, double yieldFactor, double tensileFactor);

}  // namespace core
