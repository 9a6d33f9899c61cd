#include "core/AllowableStress.h"

#include <optional>

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"

namespace core {

namespace {

constexpr int kCopiedColumns = 3;  // row number, grade, temperature
constexpr int kYieldColumn = property_table::kYieldColumn;
constexpr int kTensileColumn = property_table::kTensileColumn;
constexpr int kStressColumn = 3;
constexpr int kTenths = -1;

// A text's number as stored, nullopt when it is not one. A number beyond the
// double range throws EOverflow as StrToFloat does.
std::optional<double> StoredNumber(std::u16string_view text) {
    const std::optional<Extended> value = ParseFloatExt(text);
    if (!value) return std::nullopt;
    return StoreDouble(*value);
}

}  // namespace

void SetUpSigma(CellStore& sigma) {
    sigma.SetCell(1, 0, property_table::kGradeHeading);
    sigma.SetCell(2, 0, property_table::kTemperatureHeading);
    sigma.SetCell(3, 0, u"Доп. напряжение, МПа");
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
    const std::optional<double> yield = StoredNumber(yieldText);
    if (!yield) return {std::nullopt, kYieldColumn};
    const std::optional<double> tensile = StoredNumber(tensileText);
    if (!tensile) return {std::nullopt, kTensileColumn};
    return {AllowableStress(*yield, *tensile, yieldFactor, tensileFactor), 0};
}

bool RebuildAllowableStresses(const CellStore& prop, CellStore& sigma, std::u16string_view yieldFactor,
                              std::u16string_view tensileFactor, char16_t separator) {
    const std::optional<double> np = StoredNumber(yieldFactor);
    const std::optional<double> nm = np ? StoredNumber(tensileFactor) : std::nullopt;
    if (!np || !nm || !(*np > 0.0) || !(*nm > 0.0)) {
        // Figures of earlier factors would read as results of these: clear them.
        sigma.ClearColumn(kStressColumn, 1, prop.RowCount());
        return false;
    }

    for (int r = 1; r < prop.RowCount(); ++r) {
        for (int c = 0; c < kCopiedColumns; ++c) sigma.SetCell(c, r, prop.Cell(c, r));
        // The check throws nothing, so a table of empty rows costs no exceptions.
        const RowStress row = AllowableStressOfRow(prop.Cell(kYieldColumn, r), prop.Cell(kTensileColumn, r), *np, *nm);
        sigma.SetCell(kStressColumn, r, row.stress ? FloatToStr(*row.stress, separator) : std::u16string());
    }
    return true;
}

}  // namespace core
