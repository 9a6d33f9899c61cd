#pragma once
// The command "Интерполировать": linear interpolation of columns 3 and 4 of
// the result row between a first and a second row, by temperature.

#include <string_view>

#include "core/CellStore.h"

namespace core {

inline constexpr char16_t kCheckInputMessage[] = u"Проверьте исходные данные";

// Reads the three selector texts and the table, writes cells (3, rR) and
// (4, rR). Returns true when a conversion failure stopped it: the caller then
// shows kCheckInputMessage and afterwards calls RepairInputs. Index failures
// (EListError) and overflows (EOverflow) are not caught.
bool Interpolate(CellStore& table, std::u16string_view firstRow, std::u16string_view secondRow,
                 std::u16string_view resultRow, char16_t separator);

// Writes "0" into every cell of columns 2..4, rows 1 .. RowCount - 1, whose
// text does not parse (empty cells included).
void RepairInputs(CellStore& table, char16_t separator);

// The interpolation formula for one column, exposed for tests: the result R
// as stored (a double), given the parsed values.
double InterpolateValue(double t1, double t2, double tr, double v1, double v2);

}  // namespace core
