#pragma once
// The property table's numbers, its curve and the hints of the checks on it
// (core::CheckData), kept up to date as cells change: an edit of a few cells
// parses those cells, moves the curve's nodes at their temperatures and runs
// again only the rules that can see them, so that it costs what it changes,
// not what the table holds.
//
// Which rules run again after an edit of row r:
// - the rules of one row (yield above tensile, the physical range): on r;
// - the rules of the curve (one temperature, a jump between neighbouring
//   temperatures): at r's old and new temperature and their neighbours;
// - the rule over the whole table (kgf/mm²): kept as counts of the rows for
//   and against it, run over the rows only while the counts say it applies;
// - the rule of the interpolated rows (marks): for each mark whose row is r,
//   or whose hint read rows at r's old or new temperature (its source rows,
//   or the rows around it in temperature); for every mark when the marked
//   rows or their marks changed.
// A rule that reads other rows than these must be added here too, or the
// results part from CheckData: the test of random edits compares the two.
//
// Warnings() lists the hints in CheckData's order. Numbers() and Curve() are
// what the third tab and the report read.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/CellStore.h"
#include "core/DataChecks.h"
#include "core/TableNumbers.h"
#include "core/PropertyCurve.h"

namespace core {

class CheckedTable {
public:
    // An edit of more rows than this reads the table whole.
    static constexpr int kMostRowsUpdated = 4096;

    // Reads the whole table: every cell parsed, the curve sorted, every rule
    // run; marks: the data source's (core::MarkedRows places them).
    void Rebuild(const CellStore& table, char16_t separator, const std::vector<InterpolatedRow>& marks = {});
    // Data rows first .. last had cells changed (none when first is 0), and
    // the marks may have changed; the counts are as at the last Rebuild.
    // Rows outside the table are ignored.
    void Update(const CellStore& table, int first, int last, const std::vector<InterpolatedRow>& marks = {});

    const TableNumbers& Numbers() const { return numbers_; }
    const PropertyCurve& Curve() const { return curve_; }
    const std::vector<DataWarning>& Warnings() const { return warnings_; }
    // Counts the Rebuilds and Updates. Who saw Version() - 1 follows the last
    // change alone when it was an Update: the curve's nodes changed at the
    // temperatures LastTouched() lists and nowhere else.
    std::uint64_t Version() const { return version_; }
    bool LastRebuilt() const { return lastRebuilt_; }
    const std::vector<double>& LastTouched() const { return touched_; }
    // The rows that hold a mark, ascending.
    const std::vector<int>& MarkedRowNumbers() const { return markedRows_; }

private:
    // Which side of the kgf rule a row is on.
    enum class KgfSide : unsigned char { None, OutOfRange, Strong, Weak };
    static KgfSide KgfSideOf(const RowNumbers& n);

    void RowHints(const RowNumbers& n);
    // The marks as they are placed in table now; true when they differ from
    // the ones kept.
    bool TakeMarks(const CellStore& table, const std::vector<InterpolatedRow>& marks);
    void MarkHints(std::size_t i);
    void CurveHints(double temperature);
    void Assemble();

    char16_t separator_ = u'.';
    TableNumbers numbers_;
    PropertyCurve curve_;
    struct RowHintSet {
        std::vector<DataWarning> yieldAboveTensile;
        std::vector<DataWarning> physicalRange;
        std::vector<DataWarning> notNumber;
    };
    // A marked row, its mark (kept here, as the data source may change), and
    // what its hint read at the last check.
    struct Mark {
        int row;
        InterpolatedRow mark;
        std::vector<DataWarning> hints;
        std::vector<TemperatureRange> reach;
    };
    std::map<int, RowHintSet> rowHints_;                // by row, only rows with hints
    std::map<double, DataWarning> sameTemperature_;     // by the node's temperature
    std::map<double, std::vector<DataWarning>> jumps_;  // by the lower node's temperature
    long long kgfRows_[4] = {};                         // rows on each KgfSide
    std::vector<Mark> marks_;                           // by row, ascending
    std::vector<int> markedRows_;                       // their rows
    std::uint64_t version_ = 0;
    bool lastRebuilt_ = true;
    std::vector<double> touched_;  // ascending
    std::vector<DataWarning> warnings_;
};

}  // namespace core
