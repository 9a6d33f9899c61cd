#pragma once
// The property table's set-up and the table work of its row commands. The
// window sequences these with its own events (current-row moves, selector
// refills); nothing here knows about a window.

#include <string>
#include <string_view>

#include "core/CellStore.h"

namespace core::property_table {

inline constexpr int kColumns = 5;
inline constexpr int kInitialRows = 4;
inline constexpr int kMinRowsForDelete = 5;  // delete is refused at 4 rows or fewer
inline constexpr int kRowNumberColumnWidth = 25;

// The columns of a data row and their headings (row 0). The allowable-stress
// table shares the grade and temperature headings.
inline constexpr int kGradeColumn = 1;
inline constexpr int kTemperatureColumn = 2;
inline constexpr int kYieldColumn = 3;
inline constexpr int kTensileColumn = 4;
inline constexpr char16_t kGradeHeading[] = u"Марка стали";
inline constexpr char16_t kTemperatureHeading[] = u"Температура, град";
inline constexpr char16_t kYieldHeading[] = u"Предел текучести, МПа";
inline constexpr char16_t kTensileHeading[] = u"Предел прочности, МПа";
// The heading of column col of the property table; empty for any other column.
std::u16string_view Heading(int col);
// A cell text or heading as the messages about the table quote it: «text».
std::u16string Quoted(std::u16string_view text);

// Header texts and row numbers 1..3 (the column width is the window's).
void SetUp(CellStore& table);

// Cell (0, r) := IntToStr(r) for r in 1 .. RowCount - 1.
void Renumber(CellStore& table);

// Add after row current: the caller has already raised RowCount by one.
// Copies rows down so that row current + 1 becomes a copy of row current.
void InsertCopyAfter(CellStore& table, int current);

// Delete row current when allowed: copies rows up. Returns false (nothing
// done) when RowCount < kMinRowsForDelete. Otherwise the caller then lowers
// RowCount by one and renumbers.
bool DeleteShift(CellStore& table, int current);

// The selector lists follow the table: "1" .. rowCount - 1, described by their
// count so that a list of a million row numbers need not be built.
int SelectorItemCount(int rowCount);

// Texts the selectors are reset to after a row is added: first, second, result.
inline constexpr char16_t kSelectorFirst[] = u"1";
inline constexpr char16_t kSelectorSecond[] = u"3";
inline constexpr char16_t kSelectorResult[] = u"2";

}  // namespace core::property_table
