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

// A data row of the table left out of the curve, and why. The curve keeps
// the first kSkippedRowsKept of them and counts the rest, so that a table of
// millions of empty rows costs no memory or time per row for its note.
inline constexpr std::size_t kSkippedRowsKept = 100;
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
    // No rows.
    PropertyCurve() = default;
    // Reads data rows 1 .. RowCount - 1: a row whose temperature, yield or
    // tensile strength is empty, not a number or beyond the double range is
    // skipped and listed. Throws nothing.
    explicit PropertyCurve(const CellStore& table);
    // The same from the table's numbers, read before (ReadTableNumbers of
    // table); only a skipped row's texts are read again, for its reason.
    PropertyCurve(const CellStore& table, const TableNumbers& numbers);

    // Distinct temperatures, ascending.
    const std::vector<CurveNode>& Nodes() const { return nodes_; }
    // The first kSkippedRowsKept skipped rows, in table order.
    const std::vector<SkippedRow>& Skipped() const { return skipped_; }
    // All the skipped rows.
    std::size_t SkippedCount() const { return skippedCount_; }

    PointFigures At(double temperature) const;

    // Data row before.row now holds what numbers says (it held before; the
    // counts are as they were): the nodes at its old and new temperature and
    // the skipped rows follow. Costs a search and a move of the nodes above
    // the place, not a sort; the rows are read again only for a temperature
    // that several rows share, when its first or its conflicting row changed.
    // The temperatures whose nodes changed, came or went are added to touched.
    void UpdateRow(const CellStore& table, const TableNumbers& numbers, const RowNumbers& before,
                   std::vector<double>& touched);

private:
    std::size_t Find(double temperature) const;
    void Remove(const TableNumbers& numbers, const RowNumbers& before);
    void Add(const TableNumbers& numbers, const RowNumbers& now);
    // Node i again from every row at its temperature.
    void Rescan(const TableNumbers& numbers, std::size_t i);
    void UpdateSkipped(const CellStore& table, const TableNumbers& numbers, int row, bool wasSkipped, bool isSkipped);

    std::vector<CurveNode> nodes_;
    std::vector<int> counts_;  // the rows at each node's temperature
    std::vector<SkippedRow> skipped_;
    std::size_t skippedCount_ = 0;
};

// "Пропущены строки …" for the note under the list, naming at most maxListed
// rows of skipped (the first of count skipped rows) and the count of the
// rest; empty when nothing was skipped.
std::u16string SkippedRowsNote(const std::vector<SkippedRow>& skipped, std::size_t count, std::size_t maxListed);

}  // namespace core
