#pragma once
// Checks on the property table's data: hints about the faults that are common
// in typed tables (a lost or extra digit, yield above tensile strength, a
// table typed in kgf/mm²). They never block a command and never change a
// cell: the window marks the cells and lists the hints, the report prints
// them, the command line writes them on stderr.
//
// Each rule is a plain function over the rows it needs, so that each has its
// own table of cases; CheckData runs them all in the order they are listed,
// over the numbers of one parse of the table (TableNumbers) and the curve
// built from them.
// Numbers in the texts are written with the separator given.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/CellStore.h"
#include "core/DataSource.h"
#include "core/PropertyCurve.h"
#include "core/TableNumbers.h"

namespace core {

// 1 kgf/mm² in MPa (9.80665 N over 1 mm², the standard acceleration of gravity).
inline constexpr double kMpaPerKgfMm2 = 9.80665;
// The lowest temperature there is, in °C.
inline constexpr double kAbsoluteZero = -273.15;
// Neighbouring strengths more than this many times apart look like a lost or extra digit.
inline constexpr double kJumpFactor = 2.0;
// A table whose strengths all lie below this looks typed in kgf/mm² ...
inline constexpr double kKgfSuspectBelow = 100.0;
// ... when its temperatures are those of steel at work (every steel of
// pressure equipment is stronger than 100 MPa at or below 450 °C).
inline constexpr double kSteelWorkLowest = kAbsoluteZero;
inline constexpr double kSteelWorkHighest = 1000.0;
inline constexpr double kSteelAlwaysStrongUpTo = 450.0;

enum class CheckKind {
    YieldAboveTensile,
    SameTemperature,  // two rows at one temperature with different values
    StrengthJump,
    NotPositive,
    BelowAbsoluteZero,
    LooksLikeKgf,
    StaleInterpolation,  // an interpolated row whose source rows changed, or that lies off its neighbours' line
    NotNumber,           // a text in a number column that does not parse, or a number beyond the double range
};

// One hint. row (and otherRow for a pair) name data rows from 1; column is
// the cell to mark in the property table (2 temperature, 3 yield, 4 tensile),
// 0 for the whole row, and row 0 means the whole table.
struct DataWarning {
    CheckKind kind;
    int row = 0;
    int otherRow = 0;
    int column = 0;
    std::u16string text;
};

// The rules, each over what it needs.
void CheckYieldAboveTensile(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out);
void CheckPhysicalRange(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out);
// Two rows at one temperature with different values: the rows the curve
// refuses to interpolate between (CurveNode::conflictRow), so that the third
// tab and the hints follow one rule.
void CheckSameTemperature(const PropertyCurve& curve, char16_t separator, std::vector<DataWarning>& out);
// Between distinct temperatures neighbouring on the curve, each strength.
void CheckStrengthJumps(const PropertyCurve& curve, char16_t separator, std::vector<DataWarning>& out);
// The same for one node and for one pair of neighbouring nodes (a below b):
// what core::CheckedTable runs again where an edit changed the curve.
void CheckSameTemperature(const CurveNode& node, char16_t separator, std::vector<DataWarning>& out);
void CheckStrengthJump(const CurveNode& a, const CurveNode& b, char16_t separator, std::vector<DataWarning>& out);
void CheckKgfUnits(const std::vector<RowNumbers>& rows, char16_t separator, std::vector<DataWarning>& out);
// Each row "Интерполировать" wrote (marked) against the rows it came from: a
// source row that no longer holds the values the mark recorded, or is gone,
// or the row's own values no longer following from them. A mark without its
// sources (from an older file) against the rows around it in temperature
// that no mark names: it must lie on their line, within the rounding to
// hundredths. Unlike the rules above it reads rows other than the one it
// marks: a change of any row can change its hints.
void CheckInterpolatedRows(const std::vector<RowNumbers>& rows, const std::vector<MarkedRow>& marked,
                           char16_t separator, std::vector<DataWarning>& out);
// The same for one marked row m; markedRows: the rows of all marks,
// ascending. The temperatures at which it read other rows are added to reach
// as closed ranges: a change of a row whose temperature was and is outside
// them all (other than m's own row) leaves the hint as it is.
struct TemperatureRange {
    double lowest;
    double highest;
};
void CheckInterpolatedRow(const std::vector<RowNumbers>& rows, const MarkedRow& m, const std::vector<int>& markedRows,
                          char16_t separator, std::vector<DataWarning>& out,
                          std::vector<TemperatureRange>* reach = nullptr);
// Each cell of the temperature and strength columns whose text is no number
// ("2l5", "Rp0,2", "245 МПа") or a number beyond the double range: every
// command skips or refuses it, so it is hinted where it was typed.
void CheckNumberTexts(const std::vector<RowNumbers>& rows, std::vector<DataWarning>& out);

// Every rule over the table's numbers and the curve built from them, and
// the interpolated rows (MarkedRows) when given. The window keeps the same
// hints up to date edit by edit (core::CheckedTable): a rule added here is
// added there too, where its test of random edits checks that both give the
// same hints.
std::vector<DataWarning> CheckData(const TableNumbers& numbers, const PropertyCurve& curve, char16_t separator,
                                   const std::vector<MarkedRow>& marked = {});
// The same over a table, each cell parsed once, with the data source's marks.
std::vector<DataWarning> CheckData(const CellStore& table, char16_t separator,
                                   const std::vector<InterpolatedRow>& marks = {});

// The hints as lines, at most maxListed of them, then "… и ещё N".
std::vector<std::u16string> WarningLines(const std::vector<DataWarning>& warnings, std::size_t maxListed);

// The hint texts by the cell of the property table they mark ({column, row}),
// joined by line breaks: what the table's tooltips show. A hint for a whole
// row marks its temperature cell; a hint for the whole table marks nothing.
std::map<std::pair<int, int>, std::u16string> WarningsByCell(const std::vector<DataWarning>& warnings);
// The same as an index, no text copied: the cells that hints mark, each with
// the hints that mark it (their places in warnings), ordered by column, row
// and place; CellHint joins one cell's texts as WarningsByCell does.
struct HintedCell {
    int column;
    int row;
    std::size_t warning;
};
std::vector<HintedCell> HintedCells(const std::vector<DataWarning>& warnings);
std::u16string CellHint(const std::vector<HintedCell>& cells, const std::vector<DataWarning>& warnings, int column,
                        int row);

// "Интерполировать" with a row whose temperature lies strictly between the
// first and the second row's: the new row's line skips that measured point.
// The hint names the first such row (in table order); empty when there is
// none or the three temperatures are not numbers.
std::u16string SkippedPointHint(const CellStore& table, int firstRow, int secondRow, int resultRow, char16_t separator);

}  // namespace core
