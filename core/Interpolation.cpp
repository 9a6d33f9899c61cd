#include "core/Interpolation.h"

#include <cstdint>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace core {

namespace {

constexpr int kTemperatureColumn = 2;
constexpr int kFirstValueColumn = 3;
constexpr int kLastValueColumn = 4;
constexpr int kHundredths = -2;

// The number in a cell: 0 for the empty text, else the parsed text stored as
// a double. A text of spaces only is not empty and fails to parse.
double CellNumber(const CellStore& table, int col, int row, char16_t separator) {
    const std::u16string& text = table.Cell(col, row);
    if (text.empty()) return 0.0;
    return StrToFloat(text, separator);
}

}  // namespace

double InterpolateValue(double t1, double t2, double tr, double v1, double v2) {
    if (!(tr > t1 && tr < t2)) return 0.0;
    if (v1 == v2) return v1;
    // Every step in extended precision, in this order: the two differences,
    // their product, the division, then the base value; RoundTo receives the
    // extended sum. Cutting the sum to a double first would move results that
    // lie next to a half of a hundredth (278.775 would become 278.77).
    const Extended T1 = t1;
    const Extended T2 = t2;
    const Extended TR = tr;
    const Extended V1 = v1;
    const Extended V2 = v2;
    Extended sum = 0.0;
    if (v1 > v2) {
        sum = V2 + ((V1 - V2) * (T2 - TR)) / (T2 - T1);
    } else {
        sum = V1 + ((V2 - V1) * (TR - T1)) / (T2 - T1);
    }
    return StoreDouble(RoundTo(sum, kHundredths));
}

bool Interpolate(CellStore& table, std::u16string_view firstRow, std::u16string_view secondRow,
                 std::u16string_view resultRow, char16_t separator) {
    try {
        const std::int32_t r1 = StrToInt(firstRow);
        const std::int32_t r2 = StrToInt(secondRow);
        const std::int32_t rR = StrToInt(resultRow);
        const double t1 = CellNumber(table, kTemperatureColumn, r1, separator);
        const double t2 = CellNumber(table, kTemperatureColumn, r2, separator);
        const double tr = CellNumber(table, kTemperatureColumn, rR, separator);
        for (int c = kFirstValueColumn; c <= kLastValueColumn; ++c) {
            const double v1 = CellNumber(table, c, r1, separator);
            const double v2 = CellNumber(table, c, r2, separator);
            // Written before the next column is read: a failure there keeps it.
            table.SetCell(c, rR, FloatToStr(InterpolateValue(t1, t2, tr, v1, v2), separator));
        }
    } catch (const EConvertError&) {
        return true;
    }
    return false;
}

void RepairInputs(CellStore& table, char16_t separator) {
    for (int r = 1; r < table.RowCount(); ++r) {
        for (int c = kTemperatureColumn; c <= kLastValueColumn; ++c) {
            try {
                // Only whether the text is a number matters here; nothing is
                // stored, so a number beyond the double range stays as typed.
                static_cast<void>(StrToFloatExt(table.Cell(c, r), separator));
            } catch (const EConvertError&) {
                table.SetCell(c, r, u"0");
            }
        }
    }
}

}  // namespace core
