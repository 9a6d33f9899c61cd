/*
 * Sets up the property table and does the table work of its row commands on a CellStore, taking
 * every column fact from kColumnList; the lookups answer empty or false for a column outside 0 ..
 * kColumns - 1. The row commands only move cell texts: the caller changes RowCount around them and
 * renumbers.
 */
#include "core/PropertyTable.h"

#include <cstdint>

#include "core/NumberText.h"

namespace core::property_table {

void SetUp(CellStore& table) {
    // A mark of "Интерполировать" is on what the command read and wrote.
    std::uint64_t read = std::uint64_t{1} << kTemperatureColumn;
    for (const int col : kStrengthColumns) read |= std::uint64_t{1} << col;
    table.SetTagColumns(read);
    // SetCell takes the column first: these put 1 .. 3 into column 0 of rows 1 to 3, and the loop
    // below fills row 0 with the headings.
    table.SetCell(0, 1, u"1");
    table.SetCell(0, 2, u"2");
    table.SetCell(0, 3, u"3");
    for (int col = 1; col < kColumns; ++col) table.SetCell(col, 0, std::u16string(Heading(col)));
}

std::u16string_view Heading(int col) { return col >= 0 && col < kColumns ? kColumnList[col].heading : u""; }

bool IsInterpolated(int col) { return col >= 0 && col < kColumns && kColumnList[col].interpolated; }

std::u16string_view Status(int col) { return col >= 0 && col < kColumns ? kColumnList[col].status : u""; }

std::vector<int> NumberColumns() {
    std::vector<int> columns;
    for (int col = 0; col < kColumns; ++col)
        if (kColumnList[col].number) columns.push_back(col);
    return columns;
}

std::u16string PasteOutsideDataMessage() {
    // With the five listed columns this names columns 1–4.
    return u"Вставка возможна только в ячейки данных: выберите ячейку в столбцах 1–" + IntToStr(kColumns - 1) +
           u" и строках от 1.";
}

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(u"«").append(text).append(u"»");
    return quoted;
}

void Renumber(CellStore& table) { table.SetRowNumbers(1, table.RowCount()); }

void InsertCopyAfter(CellStore& table, int current) {
    // For k from RowCount - 1 down to current + 1: row k := row k - 1.
    table.ShiftRowsDown(current, table.RowCount() - 1);
}

bool DeleteShift(CellStore& table, int current) {
    // A RowCount of 4 (the header and three data rows) is refused; at 5 the shift runs.
    if (table.RowCount() < kMinRowsForDelete) return false;
    // For i from current to RowCount - 2: row i := row i + 1.
    table.ShiftRowsUp(current, table.RowCount() - 1);
    return true;
}

// Row 0 is the header, so rowCount rows offer rowCount - 1 items, and a count of 1 or less offers
// none.
int SelectorItemCount(int rowCount) { return rowCount > 1 ? rowCount - 1 : 0; }

}  // namespace core::property_table
