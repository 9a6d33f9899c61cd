#pragma once
// The property table's data rows as a curve over temperature.
//
// The data rows are parsed and sorted by temperature once (PropertyCurve);
// each temperature then costs one binary search. The two rows that bracket a
// temperature give its values by InterpolateValue, the very formula, 80-bit
// arithmetic and rounding of "Интерполировать"; a temperature equal to a
// row's gives that row's values. Rows that share a temperature with different
// values are a conflict that is reported, never averaged. Outside the table's
// range nothing is extrapolated.

#include <cstddef>
#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/TableNumbers.h"

namespace core {

// A data row of the table left out of the curve, and why.
struct SkippedRow {
    int row;
    std::u16string reason;
};

// One distinct temperature of the table. row is the first data row with that
// temperature (in table order); conflictRow, when not 0, a later row at the
// same temperature whose strengths differ from row's.
struct CurveNode {
    double temperature;
    double yield;
    double tensile;
    int row;
    int conflictRow = 0;
};

enum class FigureStatus {
    Interpolated,  // strictly between the temperatures of two rows
    AtRow,         // equal to a row's temperature
    OutOfRange,    // below the lowest or above the highest temperature, or no rows
    Conflict,      // a row it needs shares its temperature with a row of other values
};

// The values at one temperature. For Interpolated, lowerRow and upperRow are
// the bracketing rows; for AtRow both name the row; for Conflict they name
// the two rows that disagree.
struct PointFigures {
    FigureStatus status = FigureStatus::OutOfRange;
    double yield = 0.0;
    double tensile = 0.0;
    int lowerRow = 0;
    int upperRow = 0;
};

// The table's data rows as a curve over temperature.
class PropertyCurve {
public:
    // Reads data rows 1 .. RowCount - 1: a row whose temperature, yield or
    // tensile strength is empty, not a number or beyond the double range is
    // skipped and listed. Throws nothing.
    explicit PropertyCurve(const CellStore& table);
    // The same from the table's numbers, read before (ReadTableNumbers of
    // table); only a skipped row's texts are read again, for its reason.
    PropertyCurve(const CellStore& table, const TableNumbers& numbers);

    // Distinct temperatures, ascending.
    const std::vector<CurveNode>& Nodes() const { return nodes_; }
    // In table order.
    const std::vector<SkippedRow>& Skipped() const { return skipped_; }

    PointFigures At(double temperature) const;

private:
    std::vector<CurveNode> nodes_;
    std::vector<SkippedRow> skipped_;
};

// "Пропущены строки …" for the note under the list, naming at most maxListed
// rows and the count of the rest; empty when nothing was skipped.
std::u16string SkippedRowsNote(const std::vector<SkippedRow>& skipped, std::size_t maxListed);

}  // namespace core
